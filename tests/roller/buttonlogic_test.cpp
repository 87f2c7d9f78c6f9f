/*
 * Checks the button rules that can be worked out without a window: arrow zones, mouse state, the
 * style a button ends up with, picture file names, the counter's field and the colours derived
 * from a main colour. The click and drag tests call Press with a point and the button's size, then
 * Up or Drag, which depend on what Press stored. Hover has its own call, whose result depends on
 * the flags left by the call before. Table-driven cases stream their inputs, so a failure names
 * its row.
 */
#include "roller/buttonlogic.h"

#include <gtest/gtest.h>

namespace {

using namespace ButtonLogic;
using Release = MouseState::Release;

// The arrows fill the right strip, x from 104 to 115 with both ends included. The height of 18
// splits after its half: y 0 to 9 is the up arrow, y 10 to 18 the down arrow.
TEST(ButtonLogic, CounterArrowZonesOfA115By18Button)
{
    const struct {
        int x, y;
        Arrow arrow;
    } cases[] = {
        {103, 5, Arrow::None}, {104, 0, Arrow::Up}, {115, 9, Arrow::Up}, {104, 10, Arrow::Down},
        {110, 18, Arrow::Down}, {116, 5, Arrow::None}, {110, 19, Arrow::None}, {110, -1, Arrow::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ArrowAt(c.x, c.y, 115, 18), c.arrow) << c.x << "," << c.y;
}

TEST(ButtonLogic, ReleaseInsideIncludesTheFarEdges)
{
    const struct {
        int x, y;
        Release expected;
    } cases[] = {{115, 18, Release::Pressed}, {0, 0, Release::Pressed}, {116, 10, Release::Nothing},
                 {50, -1, Release::Nothing}};
    for (const auto &c : cases) {
        MouseState m;
        ASSERT_TRUE(m.Press(50, 9, 115, 18, false, false));
        EXPECT_EQ(m.Up(c.x, c.y, 115, 18, false), c.expected) << c.x << "," << c.y;
        // The press ends with the release even when the pointer has left the button; otherwise the
        // button would stay down.
        EXPECT_FALSE(m.mouseIsDown);
    }
}

// The fifth argument of Press and Up marks a counter. Press and release must fall in the same zone
// but not on the same point: pressed at y 14 and released at y 18 still counts as the down arrow.
// One MouseState serves all four clicks, so each Up must leave nothing behind for the next.
TEST(ButtonLogic, CounterPushesOnlyWhenReleasedOnThePressedArrow)
{
    MouseState m;
    m.Press(110, 3, 115, 18, true, false);
    EXPECT_EQ(m.Up(110, 4, 115, 18, true), Release::UpArrow);

    m.Press(110, 14, 115, 18, true, false);
    EXPECT_EQ(m.Up(112, 18, 115, 18, true), Release::DownArrow);

    // Up pressed, released on the lower arrow: nothing, and the hover follows the pointer.
    m.Press(110, 3, 115, 18, true, false);
    EXPECT_EQ(m.Up(110, 15, 115, 18, true), Release::Nothing);
    EXPECT_FALSE(m.mouseDownTop);
    EXPECT_FALSE(m.mouseDownBottom);
    EXPECT_TRUE(m.mouseOverBottom);

    // The counter's body never pushes.
    m.Press(40, 9, 115, 18, true, false);
    // Unlike a contextual press, one on the body is taken as a press. It yields nothing because x
    // 40 lies left of the arrow strip, which begins at 104.
    EXPECT_TRUE(m.mouseIsDown);
    EXPECT_EQ(m.Up(40, 9, 115, 18, true), Release::Nothing);
}

// Press refuses a contextual click by returning false, yet stores the start point. The release on
// that same point then gives no click.
TEST(ButtonLogic, ContextualPressKeepsItsPlaceButStartsNothing)
{
    MouseState m;
    EXPECT_FALSE(m.Press(20, 7, 115, 18, false, true));
    EXPECT_EQ(m.startX, 20);
    EXPECT_EQ(m.startY, 7);
    EXPECT_EQ(m.Up(20, 7, 115, 18, false), Release::Nothing);
}

TEST(ButtonLogic, DragStartsAfterMoreThanFivePixels)
{
    const struct {
        int dx, dy;
        // A contextual drag starts only by sideways movement: (0, 6) does nothing while (6, 0)
        // starts. With enable off, even (9, 9) starts nothing.
        bool contextual, enable, starts;
    } cases[] = {
        {5, 0, false, true, false}, {0, 5, false, true, false}, {6, 0, false, true, true},
        {0, 6, false, true, true},  {0, 6, true, true, false},  {6, 0, true, true, true},
        {9, 9, false, false, false},
    };
    for (const auto &c : cases) {
        MouseState m;
        bool dragging = false;
        m.Press(50, 9, 115, 18, false, false);
        EXPECT_EQ(m.Drag(50 + c.dx, 9 + c.dy, c.contextual, c.enable, dragging), c.starts) << c.dx << "," << c.dy;
        // Drag raises the caller's flag itself and ends the press, so mouseIsDown is true exactly
        // in the cases where no drag began.
        EXPECT_EQ(dragging, c.starts);
        EXPECT_EQ(m.mouseIsDown, !c.starts);
    }
    // A second drag waits until the shared flag is cleared.
    MouseState m;
    bool dragging = true;
    m.Press(50, 9, 115, 18, false, false);
    EXPECT_FALSE(m.Drag(70, 9, false, true, dragging));
}

// The order of calls matters, as each result compares with the flags before it. Moving from (108,
// 5) to (109, 6) stays on the up arrow and gives false; (109, 12) swaps both flags and gives true
// once; (-1, -1) clears the last one.
TEST(ButtonLogic, HoverRepaintsOnlyWhenAnArrowFlagChanges)
{
    MouseState m;
    EXPECT_FALSE(m.CheckMouseXY(30, 5, 115, 18));
    EXPECT_TRUE(m.CheckMouseXY(108, 5, 115, 18));
    EXPECT_FALSE(m.CheckMouseXY(109, 6, 115, 18));
    EXPECT_TRUE(m.CheckMouseXY(109, 12, 115, 18));
    EXPECT_TRUE(m.mouseOverBottom);
    EXPECT_FALSE(m.mouseOverTop);
    EXPECT_TRUE(m.CheckMouseXY(-1, -1, 115, 18));
    EXPECT_FALSE(m.mouseOverBottom);
}

// A known style is kept as written, here in lower case. An unknown one gives way to the preferred
// style if that is known, else to Style 2. A picture button without its picture skips the
// preferred Style 4 and goes straight to Style 2.
TEST(ButtonLogic, EffectiveStyle)
{
    const QString picture = QStringLiteral("Picture Button") + kPictureSeparator + QStringLiteral("dragon.png");
    const struct {
        QString style;
        bool hasPicture;
        QString preferred, expected;
    } cases[] = {
        {QStringLiteral("counter"), false, QString(), QStringLiteral("counter")},
        {QStringLiteral("Fancy"), false, QStringLiteral("Style 3"), QStringLiteral("Style 3")},
        {QStringLiteral("Fancy"), false, QStringLiteral("Bold"), QStringLiteral("Style 2")},
        {QString(), false, QString(), QStringLiteral("Style 2")},
        {picture, false, QStringLiteral("Style 4"), QStringLiteral("Style 2")},
        {picture, true, QStringLiteral("Style 4"), QStringLiteral("Picture Button")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EffectiveStyle(c.style, c.hasPicture, c.preferred), c.expected) << c.style.toStdString();
}

// Only the last part of a path survives, whichever slash it uses. A bare ".." leaves no name, and
// neither does a style that is not a picture.
TEST(ButtonLogic, PictureFileNameIsAPlainNameInsideItsFolder)
{
    const auto style = [](const char *file) {
        return QStringLiteral("Picture Button") + kPictureSeparator + QString::fromUtf8(file);
    };
    EXPECT_EQ(PictureFileName(style("dragon.png")), QStringLiteral("dragon.png"));
    EXPECT_EQ(PictureFileName(style("../../secret.png")), QStringLiteral("secret.png"));
    EXPECT_EQ(PictureFileName(style("C:\\x\\y.bmp")), QStringLiteral("y.bmp"));
    EXPECT_EQ(PictureFileName(style("..")), QString());
    EXPECT_EQ(PictureFileName(QStringLiteral("Style 1")), QString());
}

// Forty percent of 115 is 46, so the field starts at 431 + 115 - 46 = 500. Taking off the 11
// pixels before the arrow strip at 104 leaves a width of 35. Two pixels go at top and bottom: 69 +
// 2 = 71 and 18 - 4 = 14.
TEST(ButtonLogic, CounterFieldSitsInTheRightFortyPercentBeforeTheArrows)
{
    EXPECT_EQ(CounterFieldRect(QRect(431, 69, 115, 18)), QRect(500, 71, 35, 14));
}

} // namespace

#include "roller/buttoncolors.h"

namespace {

// Brightness alone does not decide: red, blue, yellow and cyan all have the full HSV value, yet
// the first two count as dark. Among greys the limit lies between 0x77 and 0xCC.
TEST(ButtonColors, DarkColoursWantWhiteCaptionsLightOnesBlack)
{
    const struct {
        QRgb rgb;
        bool dark;
    } cases[] = {{0xFF0000, true},  {0x0000FF, true},  {0x777777, true},
                 {0xFFFF00, false}, {0x00FFFF, false}, {0xCCCCCC, false}, {0xFFFFFF, false}};
    for (const auto &c : cases)
        EXPECT_EQ(ButtonColors::Setup(QColor(c.rgb)).isDark, c.dark) << std::hex << c.rgb;
}

TEST(ButtonColors, ShadesMoveTheValueOnly)
{
    const ButtonColors::Derived d = ButtonColors::Setup(QColor(0xCCCCCC));
    EXPECT_EQ(d.main, QColor(0xCCCCCC));
    // 0xCC is 204 of 255, a value of 0.8. The dark shade lies 0.25 below it and the highlight 0.15
    // above; the tolerance allows for rounding in QColor.
    EXPECT_NEAR(d.dark.valueF(), 0.8 - 0.25, 0.01);
    EXPECT_NEAR(d.highlight.valueF(), 0.95, 0.01);
    EXPECT_EQ(ButtonColors::Setup(Qt::white).highlight, QColor(Qt::white)); // kept within range
}

} // namespace
