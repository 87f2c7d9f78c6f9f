// Very large texts load, take edits, highlight, fold and paint without
// deep recursion or a hang.
#include "editortestsupport.h"
#include "recordingcanvas.h"

#include "editor/highlightdefinition.h"

namespace {

// Loads the syntax definition from a data folder set at build time. EXPECT does not stop the
// function, so a failed load marks the test as failed and the definition is still returned.
HighlightDefinition shipped()
{
    HighlightDefinition def;
    EXPECT_TRUE(def.loadFromFile(QStringLiteral(VL_SHIPPED_DATA_DIR "/Main_Data/MiscellaneousData/ScriptSyntax.xml")));
    return def;
}

TEST(LargeText, TenMegabyteSingleLine)
{
    const HighlightDefinition def = shipped();
    auto buffer = std::make_shared<GapBuffer>();
    buffer->setText(QString(10 * 1000 * 1000, u'x'));
    auto lines = std::make_shared<LineManager>(buffer, 4);
    lines->setText(buffer->Length());
    ASSERT_EQ(lines->Count(), 1);
    // The buffer changes first, then the line manager is told the same edit; highlighting and
    // painting below read the characters from the buffer.
    buffer->replace(5000000, 0, QStringLiteral(" If "));
    lines->replace(5000000, 0, QStringLiteral(" If "));
    const TextLinePtr line = lines->getLine(0);
    EXPECT_EQ(line->length(), 10000004);
    line->Highlight(&def, *buffer, nullptr, Color());
    // The five words are the x run, a space, If, a space and the second x run, so index 2 is If.
    ASSERT_EQ(line->words().size(), 5u);
    EXPECT_EQ(line->words()[2].textColor, Color::fromRgb(0x0000C0));
    EditorTest::RecordingCanvas canvas;
    line->Paint(*buffer, canvas, 0, 20, Color(), Color(), false, true);
    // Two characters count 12 units and the other 10000002 count 10.
    EXPECT_EQ(line->TotalWidth(), 10000004 * 10 - 2 * 10 + 2 * 12);
}

TEST(LargeText, MillionLines)
{
    const HighlightDefinition def = shipped();
    QString text;
    text.reserve(8 * 1000 * 1000);
    for (int i = 0; i < 1000000; ++i)
        text += (i % 1000 == 0) ? QStringLiteral("Sub s\n") : (i % 1000 == 999) ? QStringLiteral("End\n") : QStringLiteral("x = 1\n");
    auto buffer = std::make_shared<GapBuffer>();
    buffer->setText(text);
    auto lines = std::make_shared<LineManager>(buffer, 4);
    lines->setText(buffer->Length());
    ASSERT_EQ(lines->Count(), 1000001);
    // Splits "Sub s" into "Sub" and " s", which moves the lines below down by one.
    buffer->replace(3, 0, QStringLiteral("\n"));
    lines->replace(3, 0, QStringLiteral("\n"));
    ASSERT_EQ(lines->Count(), 1000002);
    // Line 999999 was line 999998: 999,998 lines of 6 characters, 999 of them
    // 2 shorter, and the inserted line end.
    EXPECT_EQ(lines->getLine(999999)->offset, 999998 * 6 - 999 * 2 + 1);
    HighlightContextPtr context;
    // Each line starts from the context the line before it ended in, so the lines must be
    // highlighted in order.
    for (int i = 0; i <= 3000; ++i)
        context = lines->getLine(i)->Highlight(&def, *buffer, context, Color());
    // Three blocks: lines 0 to 1000 (the split made it one longer), 1001 to
    // 2000 and 2001 to 3000.
    lines->foldAll();
    EXPECT_EQ(lines->invisibleLines(), 1000 + 999 + 999);
    EXPECT_EQ(lines->getNumberOfLinesNeededToView(5), 3003);
    EXPECT_EQ(lines->getNumberOfVisibleLinesUpToLine(999000), 999000 - 2998);
    lines->unfoldAll();
    EXPECT_EQ(lines->invisibleLines(), 0);
}

} // namespace
