// Where the message console goes while a modal dialog is open: clear of the
// dialog (and so of its buttons) wherever the screen has room.
#include "ui/windows/placeclear.h"

#include <gtest/gtest.h>

namespace {

TEST(PlaceClear, ConsoleGoesWhereTheScreenHoldsItWithoutCoveringTheDialog)
{
    const QRect screen(0, 0, 800, 600);
    const QSize console(502, 211);
    const struct {
        const char *state;
        QRect dialog;
        QPoint expected;
    } cases[] = {
        {"room below", QRect(200, 100, 377, 201), QPoint(200, 309)},
        {"room above only", QRect(200, 350, 377, 201), QPoint(200, 131)},
        {"near the right edge, slid back along the bottom", QRect(500, 60, 280, 180), QPoint(298, 248)},
        {"a tall dialog, room on neither side: the top of the screen", QRect(150, 40, 500, 540), QPoint(150, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        const QPoint at = PlaceClear::Of(c.dialog, console, screen);
        EXPECT_EQ(at, c.expected);
        EXPECT_TRUE(screen.contains(QRect(at, console)));
    }
    // Wherever there is room below or above, none of the dialog is covered.
    for (int top = 0; top + 201 <= 600; top += 37) {
        if (top > 180 && top < 219)
            continue; // neither below (up to 180) nor above (from 219) holds it
        for (int left = 0; left + 377 <= 800; left += 41) {
            const QRect dialog(left, top, 377, 201);
            const QRect placed(PlaceClear::Of(dialog, console, screen), console);
            EXPECT_FALSE(placed.intersects(dialog)) << left << "," << top;
        }
    }
}

} // namespace
