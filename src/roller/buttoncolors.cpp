#include "roller/buttoncolors.h"

#include <QtGlobal>

namespace ButtonColors {

namespace {
QColor fromHsv(float h, float s, float v)
{
    return QColor::fromHsvF(h, s, qBound(0.0f, v, 1.0f)).toRgb();
}
} // namespace

Derived Setup(const QColor &color)
{
    Derived d;
    d.main = color.toRgb();
    float h = 0, s = 0, v = 0;
    d.main.getHsvF(&h, &s, &v);
    // A grey has no hue; it counts as hue 0, which only matters with saturation.
    const float hue = h < 0 ? 0.0f : h;
    d.dark = fromHsv(h, s, v - 0.25f);
    d.highlight = fromHsv(h, s, v + 0.15f);
    d.isDark = v < 0.6f || (s > 0.6f && (hue < 0.1f || hue > 0.55f));
    return d;
}

} // namespace ButtonColors
