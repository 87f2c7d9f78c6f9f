/*
 * Resolves style texts to looks and turns mouse positions into button events. The style functions
 * ignore case and cut a picture style at kPictureSeparator. MouseState carries one press from
 * Press through Drag to Up: Press notes where it began and which part is held, Drag may turn it
 * into a drag, and Up raises an event when the release lands on the part that was pressed, then
 * clears the press flags. The hover flags are separate and follow the pointer through
 * CheckMouseXY.
 */
#include "roller/buttonlogic.h"

#include <QStringList>
#include <QtMath>

namespace ButtonLogic {

const QString kPictureSeparator = QStringLiteral("*/*\\*");

namespace {
const QStringList &namedStyles()
{
    static const QStringList names = {QStringLiteral("Style 1"), QStringLiteral("Style 2"),
                                      QStringLiteral("Style 3"), QStringLiteral("Style 4"),
                                      QStringLiteral("Display Button"), QStringLiteral("Counter")};
    return names;
}

bool upperHalf(int y, int height)
{
    // The middle counts as upper: at height 25, y = 12 is upper (12 <= 12.5) and y = 13 is lower.
    return y <= height / 2.0;
}
} // namespace

bool IsCounter(const QString &styleText)
{
    return styleText.compare(QStringLiteral("Counter"), Qt::CaseInsensitive) == 0;
}

bool IsPictureStyle(const QString &styleText)
{
    return styleText.section(kPictureSeparator, 0, 0).compare(QStringLiteral("Picture Button"), Qt::CaseInsensitive)
           == 0;
}

QString PictureFileName(const QString &styleText)
{
    if (!IsPictureStyle(styleText))
        return QString();
    QString name = styleText.section(kPictureSeparator, 1, 1);
    // A style text comes from a shared dice set: never let it name a path.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Index -1 takes the text after the last slash: "a/b.png" gives "b.png", a plain name stays
    // whole, and a text ending in a slash gives "".
    name = name.section(QLatin1Char('/'), -1);
    if (name == QStringLiteral(".") || name == QStringLiteral(".."))
        return QString();
    return name;
}

bool IsNamedStyle(const QString &styleText)
{
    return namedStyles().contains(styleText, Qt::CaseInsensitive);
}

QString EffectiveStyle(const QString &styleText, bool hasPicture, const QString &preferredStyle)
{
    if (IsNamedStyle(styleText))
        return styleText;
    if (IsPictureStyle(styleText))
        return hasPicture ? QStringLiteral("Picture Button") : QStringLiteral("Style 2");
    return IsNamedStyle(preferredStyle) ? preferredStyle : QStringLiteral("Style 2");
}

bool InArrowZone(int x, int width)
{
    // Both ends belong to the zone: at width 100 it runs from x = 89 to x = 100.
    return x >= width - kArrowZone && x <= width;
}

Arrow ArrowAt(int x, int y, int width, int height)
{
    if (!InArrowZone(x, width) || y < 0 || y > height)
        return Arrow::None;
    return upperHalf(y, height) ? Arrow::Up : Arrow::Down;
}

QRect CounterFieldRect(const QRect &button)
{
    // For a button at left 10 and 100 wide, split is 70 and the field is 110 - 70 - 11 = 29 wide,
    // so it ends where the arrows begin.
    const int split = button.left() + int(0.6 * button.width());
    return QRect(split, button.top() + 2, button.left() + button.width() - split - kArrowZone, button.height() - 4);
}

bool MouseState::Press(int x, int y, int width, int height, bool counter, bool contextual)
{
    // Stored before the contextual return, because Drag measures from here for contextual moves
    // too.
    startX = x;
    startY = y;
    if (contextual)
        return false;
    if (!counter || x < width - kArrowZone) {
        mouseIsDown = true;
    } else {
        const bool top = upperHalf(y, height);
        mouseDownTop = top;
        mouseDownBottom = !top;
    }
    return true;
}

MouseState::Release MouseState::Up(int x, int y, int width, int height, bool counter)
{
    Release out = Release::Nothing;
    if (!counter) {
        const bool inside = x >= 0 && x <= width && y >= 0 && y <= height;
        if (inside && mouseIsDown)
            out = Release::Pressed;
        dragIsOver = false;
    } else if (InArrowZone(x, width)) {
        // Press and release must fall in the same half: pressing the upper arrow and letting go
        // over the lower one raises nothing.
        if (y >= 0 && upperHalf(y, height) && mouseDownTop)
            out = Release::UpArrow;
        else if (!upperHalf(y, height) && y <= height && mouseDownBottom)
            out = Release::DownArrow;
    }
    mouseDownTop = mouseDownBottom = false;
    if (counter)
        CheckMouseXY(x, y, width, height);
    mouseIsDown = false;
    return out;
}

bool MouseState::Drag(int x, int y, bool contextual, bool enableDrag, bool &dragging)
{
    // Vertical travel counts for plain presses only. From x = 20, x = 25 is still a press and x =
    // 26 is far enough for a drag.
    const bool far = qAbs(x - startX) > kDragDistance || (qAbs(y - startY) > kDragDistance && !contextual);
    if (!far || !enableDrag || dragging)
        return false;
    // The flag belongs to the caller and blocks a second start; clearing mouseIsDown keeps a later
    // Up from raising Pressed as well.
    dragging = true;
    mouseIsDown = false;
    return true;
}

bool MouseState::CheckMouseXY(int x, int y, int width, int height)
{
    // Moving about within one half returns false, so a repaint is asked for only when the pointer
    // enters or leaves an arrow.
    switch (ArrowAt(x, y, width, height)) {
    case Arrow::Up:
        if (mouseOverTop)
            return false;
        mouseOverTop = true;
        mouseOverBottom = false;
        return true;
    case Arrow::Down:
        if (mouseOverBottom)
            return false;
        mouseOverBottom = true;
        mouseOverTop = false;
        return true;
    case Arrow::None:
        break;
    }
    if (!mouseOverTop && !mouseOverBottom)
        return false;
    mouseOverTop = mouseOverBottom = false;
    return true;
}

} // namespace ButtonLogic
