// The caret and the selection under the arrow keys and their modifiers, the
// scroll clamps, and the mapping between offsets and pixels.
#include "codeedittestsupport.h"

using namespace CodeEditTest;

namespace {

using CaretTest = FieldTest;

TEST_F(CaretTest, ArrowKeysMoveByCharacterWordAndLine)
{
    // The first line holds offsets 0 to 6 with its CR at 7, and the second starts at 8 and ends at
    // 11. Down from column 1 thus lands on 8 + 1 = 9.
    field->setText(s("foo bar\rbaz"));
    struct Case {
        const char *name;
        int start;
        Qt::KeyboardModifiers mods;
        int code;
        int caret;
    };
    const std::vector<Case> cases{
        {"left at start", 0, {}, 28, 0},
        {"right at end", 11, {}, 29, 11},
        {"option left", 7, Qt::AltModifier, 28, 4},
        {"option left after space", 4, Qt::AltModifier, 28, 0},
        {"option right", 3, Qt::AltModifier, 29, 7},
        {"command left", 6, Qt::ControlModifier, 28, 0},
        {"command right", 1, Qt::ControlModifier, 29, 7},
        {"up on first line", 2, {}, 30, 0},
        {"down on last line", 9, {}, 31, 11},
        {"down keeps the column", 1, {}, 31, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        field->setSelStart(c.start);
        // Up and Down aim for a remembered column. It is reset after the caret is placed, so that
        // a case does not inherit the column of the one before.
        field->updateDesiredColumn(-1);
        // Key codes 28 to 31 are left, right, up and down. Qt reports the Command key of macOS as
        // the Control modifier, which is why the "command" cases use that one.
        withModifiers(c.mods, [&] { key(c.code); });
        EXPECT_EQ(field->CaretPos(), c.caret);
        EXPECT_EQ(field->SelLength(), 0);
    }
}

TEST_F(CaretTest, ShiftMovesTheEdgeAwayFromTheAnchor)
{
    field->setText(s("abcdefghij"));
    field->setSelStart(5);
    withModifiers(Qt::ShiftModifier, [&] {
        key(29);
        key(29);
    });
    EXPECT_EQ(field->SelStart(), 5);
    EXPECT_EQ(field->SelLength(), 2);
    // The selection now covers 5 to 7, but CaretPos stays at the anchor 5. The next Shift+Left
    // therefore takes one character off the end.
    EXPECT_EQ(field->CaretPos(), 5);
    withModifiers(Qt::ShiftModifier, [&] { key(28); });
    EXPECT_EQ(field->SelLength(), 1);

    // After Select All the anchor stays inside: Shift+Left shrinks the end,
    // Shift+Right shrinks the start.
    field->setSelStart(4);
    field->SelectAll();
    EXPECT_EQ(field->CaretPos(), 4);
    withModifiers(Qt::ShiftModifier, [&] { key(28); });
    EXPECT_EQ(field->SelStart(), 0);
    EXPECT_EQ(field->SelLength(), 9);
    withModifiers(Qt::ShiftModifier, [&] { key(29); });
    EXPECT_EQ(field->SelStart(), 1);
    EXPECT_EQ(field->SelLength(), 8);
}

TEST_F(CaretTest, TheCaretNeverRestsInsideCrLf)
{
    field->setText(s("ab\r\ncd"));
    field->setSelStart(2);
    // The CR is at 2 and the LF at 3. One step to the right jumps from 2 to 4, and one step to the
    // left goes back over both.
    key(29);
    EXPECT_EQ(field->CaretPos(), 4);
    key(28);
    EXPECT_EQ(field->CaretPos(), 2);
    field->setSelStart(3);
    EXPECT_NE(field->CaretPos(), 3);
    const int x = field->width() - 2;
    // A point far to the right of the first line maps to 2, in front of the whole line ending and
    // not between its two characters.
    EXPECT_EQ(field->CharPosAtXY(x, 2), 2);
}

TEST_F(CaretTest, NegativeLengthsSelectBackwards)
{
    field->setText(s("0123456789abcdef"));
    // A negative length reaches back from the start: 10 and -4 select 6 to 10. The text has 16
    // characters, so 14 with length 40 is cut to 2.
    field->changeSelection(10, -4);
    EXPECT_EQ(field->SelStart(), 6);
    EXPECT_EQ(field->SelLength(), 4);
    field->changeSelection(14, 40);
    EXPECT_EQ(field->SelStart(), 14);
    EXPECT_EQ(field->SelLength(), 2);
    field->changeSelection(-5, 0);
    EXPECT_EQ(field->SelStart(), 0);
}

TEST_F(CaretTest, ScrollingClampsToTheText)
{
    QStringList many;
    for (int i = 0; i < 200; ++i)
        many << QStringLiteral("line %1").arg(i);
    field->setText(many.join(QLatin1Char('\r')));
    const int rows = field->MaxVisibleLines();
    ASSERT_GT(rows, 5);
    int vertical = 0;
    field->VerticalScrollValueChanged = [&] { ++vertical; };
    field->setScrollPosition(-5);
    EXPECT_EQ(field->ScrollPosition(), 0);
    // The handler runs once even though the position asked for was out of range and was clamped to
    // 0.
    EXPECT_EQ(vertical, 1);
    field->ScrollEnd();
    // The last position shows a full screen of lines, and the scroll bar's maximum must agree with
    // it.
    EXPECT_EQ(field->ScrollPosition(), 200 - rows);
    EXPECT_EQ(host->vertical->maximum(), 200 - rows);
    field->PageUp();
    EXPECT_EQ(field->ScrollPosition(), 200 - 2 * rows);
    field->setScrollPositionX(-40);
    EXPECT_EQ(field->ScrollPositionX(), 0);
    field->handleMouseWheel(0, 3);
    EXPECT_EQ(field->ScrollPosition(), 200 - 2 * rows + 3);

    // Moving the caret onto the last drawn row scrolls by one.
    field->ScrollHome();
    // Grabbing paints the widget, so the count of lines on screen read next belongs to the view
    // after ScrollHome.
    field->grab();
    const int last = field->linesOnScreen() - 1;
    field->setSelStart(field->CharPosAtLineNum(last - 1));
    EXPECT_EQ(field->ScrollPosition(), 0);
    field->setSelStart(field->CharPosAtLineNum(last));
    EXPECT_EQ(field->ScrollPosition(), 1);
}

TEST_F(CaretTest, PointsMapToTheNearestCharacterBoundary)
{
    field->setText(s("mmmm\rab"));
    int x0 = 0;
    int y = 0;
    field->XYAtCharPos(0, x0, y);
    int x1 = 0;
    field->XYAtCharPos(1, x1, y);
    const int mid = (x0 + x1) / 2;
    // The first point is half the width of the first character, rounded up, from its left edge and
    // belongs to the boundary after it. One pixel left of the middle belongs to the boundary
    // before.
    EXPECT_EQ(field->CharPosAtXY(x0 + (x1 - x0 + 1) / 2, 1), 1);
    EXPECT_EQ(field->CharPosAtXY(mid - 1, 1), 0);
    EXPECT_EQ(field->CharPosAtXY(-30, 1), 0);
    EXPECT_EQ(field->CharPosAtXY(900, 1), 4);
    // Below the last line the end of the text answers: 4 + 1 + 2 = 7. To the right of the first
    // line it is 4, before its CR.
    EXPECT_EQ(field->CharPosAtXY(900, 900), 7);
    EXPECT_EQ(field->CharPosAtLineNum(-1), -1);
    EXPECT_EQ(field->CharPosAtLineNum(2), -1);
}

TEST_F(CaretTest, SelectLineSelectsItsTextOrBeeps)
{
    field->setText(s("one\rtwo\rthree"));
    field->SelectLine(1, true);
    EXPECT_EQ(field->SelText(), s("two"));
    field->SelectLine(2, false);
    EXPECT_EQ(field->SelText(), s("three"));
    field->SelectLine(3, false);
    field->SelectLine(-1, false);
    // Line numbers start at 0, so 3 is one past the last line. Both refusals beep and leave the
    // earlier selection standing.
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(field->SelText(), s("three"));
}

} // namespace
