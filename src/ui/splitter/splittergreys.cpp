/*
 * Clamps the brightness before making the colour, since fromHsvF() rejects values outside 0 to 1.
 */
#include "ui/splitter/splittergreys.h"

#include <QColor>
#include <algorithm>

namespace SplitterGreys {

Color grey(double brightness)
{
    return Color::fromQColor(QColor::fromHsvF(0.0f, 0.0f, float(std::clamp(brightness, 0.0, 1.0))));
}

} // namespace SplitterGreys
