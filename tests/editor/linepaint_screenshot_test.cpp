// Paints a few lines of a script coloured by the shipped definition, one
// with invisible characters shown, and saves the picture for people to look at.
#include "editortestsupport.h"

#include "editor/editfieldglobals.h"
#include "editor/highlightdefinition.h"
#include "editor/paintercanvas.h"

#include <QDir>
#include <QFontDatabase>
#include <QPainter>

namespace {

// Counts the pixels whose red, green and blue match the colour exactly, with alpha masked off.
// Glyph edges blended into the white background do not count, so the test, after highlighting and
// painting the script, asks only for a few pixels of each colour.
int pixelsOf(const QImage &image, Color colour)
{
    int n = 0;
    const QRgb want = qRgb(colour.red(), colour.green(), colour.blue());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF);
    return n;
}

TEST(LinePainting, HighlightedScriptLinesScreenshot)
{
    HighlightDefinition def;
    ASSERT_TRUE(def.loadFromFile(QStringLiteral(VL_SHIPPED_DATA_DIR "/Main_Data/MiscellaneousData/ScriptSyntax.xml")));
    const QString script = QStringLiteral(
        "// Rolls a die and reports it\n"
        "Sub Report(n As Integer)\n"
        "\tDim text As String = \"Rolled \" + Str(n) // not \"// a comment\"\n"
        "\tIf n >= &h10 Then\n"
        "\t\tPrint text + \" high\"\n"
        "\tEnd If\n"
        "End Sub\n");
    auto buffer = std::make_shared<GapBuffer>();
    buffer->setText(script);
    auto lines = std::make_shared<LineManager>(buffer, 4);
    // Only a length is passed, so the buffer must already hold the script.
    lines->setText(buffer->Length());

    QImage image(720, 10 * 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(11);
    {
        // The canvas is destroyed at the end of this block, before the image is saved and read.
        PainterCanvas canvas(image, font);
        const Color glyphs = EditFieldGlobals::DarkerColor(Color(128, 160, 220), 50);
        HighlightContextPtr context;
        for (int i = 0; i < lines->Count(); ++i) {
            const TextLinePtr line = lines->getLine(i);
            // Each line starts from the context returned for the line above, null for the first,
            // so lines must be highlighted in order.
            context = line->Highlight(&def, *buffer, context, Color());
            const bool invisibles = i == 2;
            line->Paint(*buffer, canvas, 8, 20 * (i + 1), Color(), glyphs, invisibles, true);
        }
    }
    const QString dir = QStringLiteral(VL_SCREENS_DIR);
    QDir().mkpath(dir);
    ASSERT_TRUE(image.save(QDir(dir).filePath(QStringLiteral("editor_highlighted_lines.png"))));
    // The picture is already saved, so it can be looked at even when a colour is missing.
    EXPECT_GT(pixelsOf(image, Color::fromRgb(0x0000C0)), 20); // keywords
    EXPECT_GT(pixelsOf(image, Color::fromRgb(0xA31515)), 20); // strings
    EXPECT_GT(pixelsOf(image, Color::fromRgb(0x7F7F7F)), 20); // comments
    // The script's only number is &h10, hence the lower bound.
    EXPECT_GT(pixelsOf(image, Color::fromRgb(0x098658)), 5);  // numbers
}

} // namespace
