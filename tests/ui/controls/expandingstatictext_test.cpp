// The label that wraps its words and sizes itself.
#include "platform/text.h"
#include "ui/controls/expandingstatictext.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace {

// Every character 10 pixels wide.
double tenEach(const QString &s) { return 10.0 * s.size(); }

// WrapLines takes the measuring function as a parameter, so tenEach can stand in for a font and
// make each width exact: a line of eight characters is 80 wide. Lines break after a space and keep
// that space at their end.
TEST(ExpandingStaticText, WrapsAtSpacesAndEndsOnWordsWiderThanTheLine)
{
    struct Case {
        const char *name;
        QString text;
        double available;
        QStringList lines;
    };
    const QString eol = Text::EndOfLine();
    // At width 80, "aaa bbb " with its space measures 80 and reaches the limit, so "bbb" moves
    // down; at 90 it stays. A text that ends without a space may fill the width exactly, as "aaaa
    // bbbbb" does at 100. A word wider than the line is never cut but gets a line to itself, and
    // empty text still gives one empty line.
    const std::vector<Case> cases = {
        {"fits exactly", "aaaa bbbbb", 100, {"aaaa bbbbb"}},
        {"line and space reach the width", "aaa bbb ccc", 80, {"aaa ", "bbb ccc"}},
        {"two lines", "aaa bbb ccc", 90, {"aaa bbb ", "ccc"}},
        {"paragraphs", "a" + eol + "b", 100, {"a", "b"}},
        {"empty paragraph", "a" + eol + eol + "b", 100, {"a", "", "b"}},
        {"empty text", "", 100, {""}},
        {"long word alone", "abcdefghijkl", 50, {"abcdefghijkl"}},
        {"long word first", "abcdefghijkl xy", 50, {"abcdefghijkl ", "xy"}},
        {"long word inside", "ab abcdefghijkl xy", 50, {"ab ", "abcdefghijkl ", "xy"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExpandingStaticText::WrapLines(c.text, c.available, tenEach), c.lines);
    }
}

TEST(ExpandingStaticText, HeightIsTextHeightPerLinePlusTen)
{
    ExpandingStaticText label;
    label.resize(310, 5);
    // The font height is cut to a whole number before it is multiplied by the number of lines, so
    // the expected value must do the same.
    const int lineHeight = int(QFontMetricsF(label.font()).height());
    label.setText(QStringLiteral("a") + Text::EndOfLine() + QStringLiteral("b"));
    EXPECT_EQ(label.height(), 2 * lineHeight + 10);
    // Empty text counts as one line, so the label never shrinks to the bare ten pixels.
    label.setText(QString());
    EXPECT_EQ(label.height(), lineHeight + 10);
    label.Alignment = 5; // draws nothing, still sized
    label.setText(QStringLiteral("one"));
    EXPECT_EQ(label.height(), lineHeight + 10);
    EXPECT_EQ(label.Text(), QStringLiteral("one"));
}

TEST(ExpandingStaticText, WrappedLinesStayNarrowerThanTheLabel)
{
    ExpandingStaticText label;
    label.resize(310, 5);
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("word%1 ").arg(i);
    label.setText(text);
    const QFontMetricsF fm(label.font());
    // 304 is the label's width of 310 less 3 pixels on each side. The height check at the end ties
    // this wrapping to the label's own, since both must arrive at the same number of lines.
    const QStringList lines =
        ExpandingStaticText::WrapLines(text, 304, [&](const QString &s) { return fm.horizontalAdvance(s); });
    EXPECT_GT(lines.size(), 3);
    for (const QString &line : lines)
        EXPECT_LT(fm.horizontalAdvance(line.trimmed()), 304) << line.toStdString();
    EXPECT_EQ(label.height(), int(fm.height()) * int(lines.size()) + 10);
}

TEST(ExpandingStaticText, LinesAreAsFullAsTheRealFontAllows)
{
    // Measured whole in the prompts' bold 12-point font: every line fits, and
    // would not fit with the first word of the line after it.
    QFont bold;
    bold.setBold(true);
    bold.setPointSize(12);
    const QFontMetricsF fm(bold);
    const double available = 304;
    // The texts stress different measurements: letter pairs that a font may kern, long runs of
    // narrow characters, and a word wider than the line. Widths added up word by word can differ
    // from the width of the whole line.
    const QStringList texts = {
        QStringLiteral("Type the name of the new dice set. A set with that name already exists in the Dice Sets "
                       "folder, so choose another one: AVATAR, Tavern, \"Yoke\", LT-7, WAVE, Ty, To, Vy. "),
        QStringLiteral("i ii iii iiii l ll lll . , ; : ' ! | i ii iii iiii l ll lll . , ; : ' ! | i ii iii iiii "
                       "l ll lll . , ; : ' ! | i ii iii iiii l ll lll"),
        QStringLiteral("Wide MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM words WWWWW WWWWW WWWWW WWWWW WWWWW WWWWW WWWWW"),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QStringList lines =
            ExpandingStaticText::WrapLines(text, available, [&](const QString &s) { return fm.horizontalAdvance(s); });
        ASSERT_GT(lines.size(), 1);
        // Spaces stay at the ends of the lines, so joining the lines must give back the text with
        // nothing lost or doubled.
        EXPECT_EQ(lines.join(QString()), text);
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            const QString &line = lines.at(i);
            const QString &after = lines.at(i + 1);
            // The word is measured with the space after it, as in the wrapping. Without a space,
            // the whole next line is the word.
            const qsizetype space = after.indexOf(QLatin1Char(' '));
            const QString firstWord = space < 0 ? after : after.left(space + 1);
            // A line of one word is exempt, because an overlong word is kept whole and may exceed
            // the width.
            if (line.trimmed().contains(QLatin1Char(' ')))
                EXPECT_LT(fm.horizontalAdvance(line), available) << line.toStdString();
            EXPECT_GE(fm.horizontalAdvance(line + firstWord), available) << line.toStdString();
        }
    }
}

// The x of the leftmost and rightmost dark pixel of the label's first line.
std::pair<int, int> inkSpan(ExpandingStaticText &label)
{
    const QImage image = label.grab().toImage();
    // These starting values also serve as the answer for an empty picture: with no dark pixel,
    // right stays -1, which the alignment test relies on.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

TEST(ExpandingStaticText, AlignmentPlacesEachTrimmedLine)
{
    ExpandingStaticText label;
    label.resize(200, 5);
    QPalette p = label.palette();
    // A white background that the label fills itself leaves the letters as the only dark pixels
    // for inkSpan to find.
    p.setColor(QPalette::Window, Qt::white);
    label.setPalette(p);
    label.setAutoFillBackground(true);
    // The uneven spaces around the word would shift the ink if the line were not trimmed before
    // being placed.
    label.setText(QStringLiteral("  Wide   "));
    const auto left = inkSpan(label);
    // The text starts 3 pixels from the edge; the tolerance of 2 allows for the blank margin that
    // a glyph carries in its own cell.
    EXPECT_LE(std::abs(left.first - 3), 2);
    // Going by the checks here, 2 aligns right, 1 centres and 5 draws nothing, while the label
    // starts out aligned left.
    label.Alignment = 2;
    label.update();
    const auto right = inkSpan(label);
    EXPECT_LE(std::abs(right.second - (200 - 3)), 2);
    label.Alignment = 1;
    label.update();
    const auto centre = inkSpan(label);
    EXPECT_LE(std::abs((centre.first + centre.second) / 2 - 100), 2);
    label.Alignment = 5;
    label.update();
    EXPECT_EQ(inkSpan(label).second, -1); // nothing drawn
}

} // namespace
