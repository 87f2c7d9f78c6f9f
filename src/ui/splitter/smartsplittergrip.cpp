// The grip in the middle of the bar: a row of grooves or of embossed
// dimples, dimmed when the window is inactive or the bar disabled, and the
// frame that keeps a deferred drag's outline visible.
#include "ui/splitter/smartsplitter.h"

#include "ui/splitter/splittergreys.h"

#include <QPainter>

namespace {

void line(QPainter &p, Color colour, int x1, int y1, int x2, int y2)
{
    p.setPen(QPen(colour.toQColor(), 1));
    p.drawLine(x1, y1, x2, y2);
}

void pixel(QPainter &p, double brightness, int x, int y)
{
    p.fillRect(x, y, 1, 1, SplitterGreys::grey(brightness).toQColor());
}

} // namespace

// Type 0 picks a style from the frame and the bar's size, 1 to 4 are fixed styles, and any other
// value sets the count to 0, for which drawHandle() draws no marks. Type 0 is evaluated only at
// this call, so a later change of the bar's size does not change the style.
void SmartSplitter::setHandleType(int type)
{
    initializeSmartSplitter();
    switch (type) {
    case 0: {
        const int barThickness = isVertical ? self.width() : self.height();
        const int length = isVertical ? self.height() : self.width();
        const SplitterControl *parent = self.parent();
        handleDimple = window.frameKind() == SplitterOwner::kTexturedFrame
            && !(parent && parent->kind() == SplitterControlKind::TabPanel);
        handleLarge = false;
        handleCount = 3;
        if (handleDimple) {
            // A bar 6 thick and 21 long gets one large dimple; a thinner or shorter one keeps the
            // three small ones.
            if (barThickness >= 6 && length > 20) {
                handleLarge = true;
                handleCount = 1;
            }
        } else if (barThickness >= 13 && length > 120) {
            // Grooves by thickness: from 13, with a length over 120, two large ones; below 10, two
            // small ones; otherwise the three small ones set above.
            handleLarge = true;
            handleCount = 2;
        } else if (barThickness < 10) {
            handleCount = 2;
        }
        break;
    }
    case 1: handleDimple = false; handleLarge = false; handleCount = 3; break;
    case 2: handleDimple = false; handleLarge = true; handleCount = 2; break;
    case 3: handleDimple = true; handleLarge = false; handleCount = 3; break;
    case 4: handleDimple = true; handleLarge = true; handleCount = 1; break;
    default: handleCount = 0; break;
    }
    if (view.redraw)
        view.redraw();
}

void SmartSplitter::drawHandle(QPainter &painter, bool active) const
{
    if (conceal)
        return;
    // Before set-up has finished the bar always shows its normal look.
    const bool normalLook = active || !initializedSmartSplitter;
    const int w = self.width();
    const int h = self.height();
    const int cx = w / 2;
    const int cy = h / 2;
    painter.setRenderHint(QPainter::Antialiasing, false);
    // During a deferred drag only the bar moves, so it is drawn as an empty frame. A one pixel pen
    // reaches one pixel beyond the given width and height, hence w - 1 and h - 1.
    if (DisableLiveDrag && mouseDownTriggered) {
        painter.eraseRect(1, 1, w - 2, h - 2);
        painter.setPen(QPen(colorMedium.toQColor(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(0, 0, w - 1, h - 1);
    }
    const int n = handleCount;
    // s is half the distance between two marks, which centres the row. Three small dimples (s = 3)
    // give k = -6, 0, 6, and the next value, 12, exceeds 9. Two large grooves (s = 1.5) start at
    // -1 after truncation and continue at 2.
    const double s = handleDimple ? (handleLarge ? 5.0 : 3.0) : (handleLarge ? 1.5 : 1.0);
    for (int k = int(s * (1 - n)); n > 0 && k <= n * s; k = int(k + 2 * s)) {
        if (handleDimple)
            isVertical ? drawDimple(painter, cx, cy - k, normalLook) : drawDimple(painter, cx - k, cy, normalLook);
        else
            isVertical ? drawBar(painter, cx + k, cy, normalLook) : drawBar(painter, cx, cy + k, normalLook);
    }
}

void SmartSplitter::drawBar(QPainter &p, int x, int y, bool normalLook) const
{
    // Half the groove's length: with the middle pixel the line covers 19 or 11 pixels.
    const int v = handleLarge ? 9 : 5;
    const Color light = normalLook ? colorLight : colorLightDisabled;
    const Color medium = normalLook ? colorMedium : colorMediumDisabled;
    const Color dark = normalLook ? colorDark : colorDarkDisabled;
    if (isVertical) {
        if (!handleLarge) {
            line(p, dark, x, y - v, x, y + v);
            return;
        }
        // The light line goes first, because the medium end caps then overwrite its two end
        // pixels.
        line(p, light, x, y - v, x, y + v);
        line(p, medium, x - 1, y - v, x - 1, y + v);
        line(p, medium, x - 1, y - v, x, y - v);
        line(p, medium, x - 1, y + v, x, y + v);
    } else {
        if (!handleLarge) {
            line(p, dark, x - v, y, x + v, y);
            return;
        }
        line(p, light, x - v, y, x + v, y);
        line(p, medium, x - v, y - 1, x + v, y - 1);
        line(p, medium, x - v, y - 1, x - v, y);
        line(p, medium, x + v, y - 1, x + v, y);
    }
}

void SmartSplitter::drawDimple(QPainter &p, int x, int y, bool normalLook) const
{
    p.setRenderHint(QPainter::Antialiasing, false);
    if (handleLarge) {
        // The table is indexed from 1, column first, and its middle entry (3, 3) lands on (x, y).
        // A negative entry leaves the background showing.
        const DimpleTable &table = normalLook ? dimplePixelValue : dimplePixelValueDisabled;
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 5; ++c)
                if (table[c][r] >= 0)
                    pixel(p, table[c][r], x - 3 + c, y - 3 + r);
        return;
    }
    // The oval inscribed in a 3 by 3 square is its four edge midpoints; the
    // one in a 2 by 2 square fills it. Both start at (x, y).
    const double e = normalLook ? 0.0 : 0.2;
    const double outer = (backgroundDark ? 0.68 : 0.8) + e;
    pixel(p, outer, x + 1, y);
    pixel(p, outer, x, y + 1);
    pixel(p, outer, x + 2, y + 1);
    pixel(p, outer, x + 1, y + 2);
    const double inner = 0.55 + e;
    // Drawn last on purpose: the square covers the top and left outer pixels, so only the right
    // and bottom ones remain as a rim.
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
            pixel(p, inner, x + dx, y + dy);
}
