// The script editor's shipped syntax definition, loaded as the program
// loads it and tried on a sample script.
#include "editortestsupport.h"

#include "editor/highlightdefinition.h"

#include <QFile>

namespace {

using EditorTest::s;

const QString kPath = QStringLiteral(VL_SHIPPED_DATA_DIR "/Main_Data/MiscellaneousData/ScriptSyntax.xml");

class ShippedSyntax : public ::testing::Test
{
protected:
    // A definition that fails to load ends the test here: a fatal failure in SetUp keeps the test
    // body from running on an empty definition.
    void SetUp() override { ASSERT_TRUE(def.loadFromFile(kPath)) << def.errorString().toStdString(); }

    // The colour of the segment that holds the character at column.
    Color colourAt(const QString &line, int column)
    {
        std::vector<TextSegment> segs;
        // The line goes in with a carriage return, as a line of a document would. It stands at the
        // end, so the columns named by the cases stay the same.
        def.highlight(line + u'\r', segs, nullptr);
        for (const TextSegment &seg : segs)
            if (seg.inRange(column))
                return seg.textColor;
        // A column no segment covers counts as a failure of its own instead of passing for some
        // colour. ADD_FAILURE lets the function still return a value, which ASSERT could not do
        // here.
        ADD_FAILURE() << "no segment at " << column;
        return Color();
    }

    HighlightDefinition def;
};

// These repeat the colours of the shipped file. Changing one there makes the sample script test
// fail until it is changed here as well.
const Color keyword = Color::fromRgb(0x0000C0);
const Color string = Color::fromRgb(0xA31515);
const Color comment = Color::fromRgb(0x7F7F7F);
const Color number = Color::fromRgb(0x098658);
const Color plain = Color::fromRgb(0);

TEST_F(ShippedSyntax, FileIsWhatTheWriterWrites)
{
    QFile file(kPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // toXml ends without a line feed while the file ends with one, so one is added to give both
    // texts the same number of pieces.
    const QStringList written = (def.toXml() + u'\n').split(u'\n');
    const QStringList shipped = text.split(u'\n');
    // The loop below indexes both lists by the size of the first, so unequal sizes must stop the
    // test before it.
    ASSERT_EQ(written.size(), shipped.size());
    for (qsizetype i = 0; i < written.size(); ++i)
        EXPECT_EQ(written[i].toStdString(), shipped[i].toStdString()) << "line " << i + 1;
    EXPECT_EQ(def.Name, s("RBScript"));
    EXPECT_FALSE(def.CaseSensitive());
}

TEST_F(ShippedSyntax, SampleScriptInItsColours)
{
    struct Case {
        const char *line;
        int column;
        Color colour;
    };
    // Columns count from 0. In the first line the name starts at 4, Integer at 13 and 42 at 23.
    // The later lines pair rules that could collide: slashes, doubled quotes and Then inside a
    // string stay string, a quote inside a remark stays comment, and the 1 of x1 is part of a
    // name, not a number.
    const Case cases[] = {
        {"Dim total As Integer = 42", 0, keyword},
        {"Dim total As Integer = 42", 4, plain},
        {"Dim total As Integer = 42", 13, keyword},
        {"Dim total As Integer = 42", 23, number},
        {"dim x as integer", 0, keyword},
        {"x = &hFF + &b1010 + &o17 + 1.5 + 2e-3", 4, number},
        {"x = &hFF + &b1010 + &o17 + 1.5 + 2e-3", 11, number},
        {"x = &hFF + &b1010 + &o17 + 1.5 + 2e-3", 27, number},
        {"x = &hFF + &b1010 + &o17 + 1.5 + 2e-3", 33, number},
        {"c = &cFF8000", 6, number},
        {"s = \"// text\"", 6, string},
        {"s = \"say \"\"hi\"\" now\"", 16, string},
        {"s = \"open string to the end", 20, string},
        {"x = 1 // note", 9, comment},
        {"x = 1 ' note", 8, comment},
        {"Rem a remark", 6, comment},
        {"' \"not a string\"", 4, comment},
        {"x1 = total", 1, plain},
        {"Print \"Then\"", 7, string},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(colourAt(s(c.line), c.column).rgb(), c.colour.rgb()) << "column " << c.column;
    }
}

TEST_F(ShippedSyntax, BlocksOpenAndClose)
{
    // The number is the indent the line adds, 0 when it opens nothing. An If with a statement
    // after Then is complete on its line and gives 0, while a comment after Then still leaves the
    // block open. Double must not be taken for Do.
    const std::pair<const char *, int> starts[] = {
        {"Sub Main()", 1},           {"  Function F(a As Integer) As Integer", 1},
        {"Class Dog", 1},            {"If x > 1 Then", 1},
        {"If x > 1 Then // note", 1}, {"If x > 1 Then Print \"y\"", 0},
        {"Select Case n", 1},        {"For i = 1 To 10", 1},
        {"While x < 3", 1},          {"Do Until done", 1},
        {"Try", 1},                  {"End Sub", 0},
        {"Double = 2", 0},           {"Private Sub Hidden()", 1},
    };
    for (const auto &[line, indent] : starts)
        EXPECT_EQ(def.isBlockStart(s(line)), indent) << line;
    for (const char *line : {"End Sub", "  end if", "Next i", "Wend", "Loop Until x", "End"})
        EXPECT_TRUE(def.isBlockEnd(s(line))) << line;
    // Ending begins with End and Exit For names a loop, yet neither closes a block.
    for (const char *line : {"Sub Main()", "Ending = 1", "Exit For"})
        EXPECT_FALSE(def.isBlockEnd(s(line))) << line;
}

TEST_F(ShippedSyntax, MethodsAndClassesAreSymbols)
{
    const DictionaryPtr sub = def.ScanSymbols(s("Sub Roll(n As Integer)"));
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->value(s("Roll")).as<DocumentSymbol>()->Type, s("Method"));
    // The offset is where the name starts in the line, not where the declaration does: "Sub "
    // takes columns 0 to 3.
    EXPECT_EQ(sub->value(s("Roll")).as<DocumentSymbol>()->Offset, 4);
    const DictionaryPtr klass = def.ScanSymbols(s("Class Dog"));
    ASSERT_TRUE(klass);
    EXPECT_EQ(klass->value(s("Dog")).as<DocumentSymbol>()->Type, s("class"));
    // A line without a symbol gives null, not an empty dictionary, so callers have to test the
    // pointer.
    EXPECT_EQ(def.ScanSymbols(s("End Sub")), nullptr);
    EXPECT_EQ(def.ScanSymbols(s("Function Twice(x As Integer) As Integer"))->keys(), QStringList{s("Twice")});
}

TEST_F(ShippedSyntax, NamesAreFoundAfterAnyRunOfBlanks)
{
    // Each blank counts as one column, a tab included: Private Function ends at column 15, the
    // three blanks take 16 to 18, and Twice starts at 19.
    const struct {
        const char *line;
        const char *name;
        const char *type;
        int offset;
    } cases[] = {
        {"Sub   Roll(n As Integer)", "Roll", "Method", 6},
        {"Sub\tRoll", "Roll", "Method", 4},
        {"Private Function \t Twice(x As Integer) As Integer", "Twice", "Method", 19},
        {"Class  \tDog", "Dog", "class", 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const DictionaryPtr found = def.ScanSymbols(s(c.line));
        ASSERT_TRUE(found);
        EXPECT_EQ(found->keys(), QStringList{s(c.name)});
        EXPECT_EQ(found->value(s(c.name)).as<DocumentSymbol>()->Type, s(c.type));
        EXPECT_EQ(found->value(s(c.name)).as<DocumentSymbol>()->Offset, c.offset);
    }
    // A name on the next line is not the method's.
    EXPECT_EQ(def.ScanSymbols(s("Sub\nRoll")), nullptr);
}

} // namespace
