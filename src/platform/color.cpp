/*
 * Converts to and from QColor; alpha is dropped on the way in.
 */
#include "platform/color.h"

#include <QColor>

Color Color::fromQColor(const QColor &c)
{
    return Color(c.red(), c.green(), c.blue());
}

QColor Color::toQColor() const
{
    return QColor(mRed, mGreen, mBlue);
}
