#include "ui/shell/colors.h"

#include <QColor>
#include <algorithm>

namespace Colors {
namespace {

// The value leaves 0..1 for very dark or very light colours; the conversion
// keeps it at the nearest end, as a colour cannot be darker than black.
Color shiftedValue(Color colour, double delta)
{
    const QColor c = colour.toQColor();
    float h = 0, s = 0, v = 0;
    c.getHsvF(&h, &s, &v);
    if (h < 0) // achromatic
        h = 0;
    const double value = std::clamp(double(v) + delta, 0.0, 1.0);
    return Color::fromQColor(QColor::fromHsvF(h, s, float(value)));
}

} // namespace

Color GetDarkColor(Color colour)
{
    return shiftedValue(colour, -0.25);
}

Color GetHighlightColor(Color colour)
{
    return shiftedValue(colour, 0.15);
}

} // namespace Colors
