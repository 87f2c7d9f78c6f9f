/*
 * Tries four spots in a fixed order, each slid into the screen first, and returns the first that
 * fits whole without overlapping the dialog.
 */
#include "ui/windows/placeclear.h"

#include <algorithm>

namespace PlaceClear {

QPoint Of(const QRect &dialog, const QSize &window, const QRect &screen)
{
    constexpr int kGap = 8;
    // QRect's bottom() is the last row inside: with top 100 and height 200 it is 299, so the
    // window starts at 308.
    const QPoint candidates[] = {
        {dialog.left(), dialog.bottom() + 1 + kGap},
        {dialog.left(), dialog.top() - kGap - window.height()},
        {dialog.right() + 1 + kGap, dialog.top()},
        {dialog.left() - kGap - window.width(), dialog.top()},
    };
    // The inner max keeps clamp's upper bound from falling below its lower one when the window is
    // larger than the screen.
    for (const QPoint &at : candidates) {
        // Slid along the dialog's edge into the screen, where that is enough.
        const QPoint slid(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - window.width())),
                          std::clamp(at.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - window.height())));
        const QRect placed(slid, window);
        if (screen.contains(placed) && !placed.intersects(dialog))
            return slid;
    }
    const int left = std::clamp(dialog.left(), screen.left(), std::max(screen.left(), screen.right() + 1 - window.width()));
    return {left, screen.top()};
}

} // namespace PlaceClear
