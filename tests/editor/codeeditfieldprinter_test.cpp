// Printing blocks of an editor field's lines onto a surface.
#include "codeedittestsupport.h"
#include "recordingcanvas.h"

#include "editor/widgets/codeeditfieldprinter.h"

#include <QDir>
#include <QPainter>

using namespace CodeEditTest;

namespace {

// Rows 12 pixels high with an ascent of 9.
class RowCanvas : public EditorTest::RecordingCanvas
{
public:
    // Together these put the baseline of row n at 12 * n + 9, the figures that the block heights
    // below are chosen for.
    double textAscent() const override { return 9; }
    double textHeight() const override { return 12; }
};

class PrinterTest : public FieldTest
{
protected:
    // Pieces of one row share a baseline and are drawn one after another, so dropping consecutive
    // repeats leaves one entry for each row.
    std::vector<int> baselines(const RowCanvas &canvas) const
    {
        std::vector<int> out;
        for (const auto &d : canvas.drawn)
            if (out.empty() || out.back() != d.y)
                out.push_back(d.y);
        return out;
    }
};

TEST_F(PrinterTest, ABlockEndsWhenTheNextBaselineFallsBelowIt)
{
    field->setText(s("zero\rone\rtwo\rthree\rfour\rfive\rsix"));
    RowCanvas canvas;
    CodeEditFieldPrinter printer(&canvas, field->TextStorage(), field->lines(), Color(), false);
    // Baselines 9 and 21 fit into a height of 30 but the next, 33, does not. The result is the
    // index of the last line printed, not a count.
    EXPECT_EQ(printer.DrawBlock(0, 0, 300, 30, std::nullopt, false, false), 1);
    EXPECT_EQ(baselines(canvas), (std::vector<int>{9, 21}));

    canvas.drawn.clear();
    // The first line is printed even when its baseline is below the block, so a caller that goes
    // on from the result still advances.
    EXPECT_EQ(printer.DrawBlock(0, 0, 300, 0, std::nullopt, false, false), 0);
    EXPECT_EQ(canvas.texts(), QStringList{s("zero")});

    canvas.drawn.clear();
    EXPECT_EQ(printer.DrawBlock(0, 0, 300, 1000, DataRange(2, 3), false, false), 5);
    EXPECT_EQ(canvas.texts(), (QStringList{s("two"), s("three"), s("four"), s("five")}));
    EXPECT_EQ(printer.DrawBlock(0, 0, 300, 1000, std::nullopt, false, false), 6);
    // Seven lines end at index 6, yet a range reaching past them returns its own end, 7.
    EXPECT_EQ(printer.DrawBlock(0, 0, 300, 1000, DataRange(0, 7), false, false), 7);

    CodeEditFieldPrinter none(nullptr, field->TextStorage(), field->lines(), Color(), false);
    // Without a surface nothing is printed and the result is -1, which no line index can be.
    EXPECT_EQ(none.DrawBlock(0, 0, 100, 100, std::nullopt, false, false), -1);
}

TEST_F(PrinterTest, LineNumbersStandBeforeTheText)
{
    QStringList twelve;
    for (int i = 0; i < 12; ++i)
        twelve << QStringLiteral("l%1").arg(i);
    field->setText(twelve.join(QLatin1Char('\r')));
    RowCanvas canvas;
    CodeEditFieldPrinter printer(&canvas, field->TextStorage(), field->lines(), Color(), false);
    printer.DrawBlock(0, 0, 300, 1000, std::nullopt, false, true);
    // The column is "11." (30 pixels) plus 4; the label "1" ends a "." and 2 pixels before the text.
    const QStringList texts = canvas.texts();
    // Each row draws its text before its number, hence "l0" ahead of "1" and "12" as the very last
    // piece.
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts.at(0), s("l0"));
    EXPECT_EQ(canvas.drawn.at(0).x, 34);
    EXPECT_EQ(texts.at(1), s("1"));
    // The label and its full stop take 10 pixels each, which puts "1" at x = 12.
    EXPECT_EQ(canvas.drawn.at(1).x, 34 - 20 - 2);
    EXPECT_EQ(texts.last(), s("12"));
}

TEST_F(PrinterTest, APrintedPageScreenshot)
{
    field->setSyntaxDefinition(testDefinition());
    field->setText(s("// Greets the table\rSub Greet(name As String)\r\tPrint \"Hello \" + name + \" and welcome to "
                     "the table, where the dice are ready\"\rEnd Sub\r"));
    // Highlighting runs from the event loop, so it needs time to finish before the page is printed
    // in colour.
    settle();
    QImage page(420, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        auto printer = field->CodeEditFieldPrinter(page);
        EXPECT_EQ(printer->DrawBlock(20, 20, 380, 260, std::nullopt, true, true), 4);
    }
    const QString dir = QStringLiteral(VL_SCREENS_DIR);
    QDir().mkpath(dir);
    // The scope above has ended the printer by now, so it no longer works on the image being
    // saved.
    EXPECT_TRUE(page.save(QDir(dir).filePath(QStringLiteral("code_edit_printed_page.png"))));
}

} // namespace
