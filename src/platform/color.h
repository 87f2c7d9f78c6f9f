/*
 * A small value type whose constructor clamps each component, so the accessors and the packed form
 * can rely on the range.
 */
#pragma once
// An RGB colour with components 0-255, as the original framework's Color.
#include <QtGlobal>

class QColor;

class Color
{
public:
    constexpr Color() = default;
    constexpr Color(int red, int green, int blue)
        : mRed(clamp(red)), mGreen(clamp(green)), mBlue(clamp(blue)) {}

    // From the packed form &hRRGGBB.
    static constexpr Color fromRgb(quint32 rgb)
    {
        // 0xFF8000 gives 255, 128, 0; bits above the lowest 24 are ignored.
        return Color(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
    }
    static Color fromQColor(const QColor &c);

    constexpr int red() const { return mRed; }
    constexpr int green() const { return mGreen; }
    constexpr int blue() const { return mBlue; }
    // No component exceeds 8 bits, so the shifted parts cannot overlap.
    constexpr quint32 rgb() const { return quint32(mRed) << 16 | quint32(mGreen) << 8 | quint32(mBlue); }
    QColor toQColor() const;

    constexpr bool operator==(const Color &o) const = default;

private:
    // Out-of-range values go to the nearest end: -5 becomes 0, 300 becomes 255.
    static constexpr int clamp(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
    int mRed = 0;
    int mGreen = 0;
    int mBlue = 0;
};
