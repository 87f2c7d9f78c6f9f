/*
 * Paints buttons, progress bars and labelled object rows, and fits captions to the room they have.
 * Faces are built from plain fills and HSV gradients laid over one another, so the order of the
 * drawing calls decides what stays visible. The functions that return a drawn picture give a null
 * one when a side is below 1, and the callers here test for that. DrawRoundedButton() takes the
 * face made by DrawButton() and cuts it to a pill. Captions pass through FitCaption(), which can
 * shrink only a font set in pixels.
 */
#include "ui/controls/globalgraphics.h"

#include "ui/controls/controlpictures.h"
#include "ui/shell/colors.h"

#include <QFontMetricsF>
#include <QPalette>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace GlobalGraphics {
namespace {

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kFrameGrey(150, 150, 150);
const QColor kLightGrey(218, 218, 218);
const QColor kEdgeGrey(119, 119, 119);
const QColor kBackgroundGrey(204, 204, 204);

// Keeps sums and accumulated gradient steps within the range QColor::fromHsvF() accepts.
double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

struct Hsv {
    double h, s, v;
};

Hsv hsvOf(const QColor &c)
{
    float h, s, v;
    c.getHsvF(&h, &s, &v);
    // Qt gives greys a hue of -1, which would upset the arithmetic of a gradient; 0 replaces it.
    return {h < 0 ? 0.0 : double(h), double(s), double(v)};
}

QColor fromHsv(double h, double s, double v) { return QColor::fromHsvF(clamp01(h), clamp01(s), clamp01(v)); }

Color deepShade(Color c) { return ShiftValue(c, -0.4); }

QImage newPicture(int width, int height)
{
    if (width < 1 || height < 1)
        return QImage();
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    picture.fill(Qt::transparent);
    return picture;
}

// Text at a baseline, cut to the wrap width when it is wider.
void drawFitted(QPainter &p, double x, double baseline, const QString &text, int wrapWidth)
{
    // A wrap width of 0 or less means that the text is not cut.
    const QString shown =
        wrapWidth > 0 ? QFontMetricsF(p.font()).elidedText(text, Qt::ElideRight, wrapWidth) : text;
    p.drawText(QPointF(int(x), int(baseline)), shown);
}

// The caption of a face or bar: centred, at least 4 from the left, drawn in
// first then one pixel up and left in second, in a smaller font if it must.
void drawCaption(QPainter &p, int x, int y, int width, int height, const QString &caption, const QColor &first,
                 const QColor &second)
{
    // Leaves 4 pixels free on both sides. The font and pen set here stay on the painter, so a
    // caller who needs its own must save them.
    const GlobalGraphics::FittedCaption fitted = GlobalGraphics::FitCaption(p.font(), caption, width - 8);
    p.setFont(fitted.font);
    const QFontMetricsF fm(fitted.font);
    const double left = std::max((width - fm.horizontalAdvance(fitted.text)) / 2.0, 4.0);
    // Turns the top of the centred line into a baseline: height 20, line height 12 and ascent 9
    // give 4 + 9 = 13.
    const double base = (height - fm.height()) / 2.0 + fm.ascent();
    p.setPen(first);
    p.drawText(QPointF(int(x + left), int(y + base)), fitted.text);
    p.setPen(second);
    p.drawText(QPointF(int(left + x - 1), int(y + base - 1)), fitted.text);
}

// Sets the size in pixels because FitCaption() reads pixelSize(), which is -1 for a font set in
// points.
QFont captionFont(const QFont &base, bool bold, int size)
{
    QFont f = base;
    f.setPixelSize(std::max(size, 1));
    f.setBold(bold);
    return f;
}

} // namespace

// Shifts only the brightness, held within 0 to 1: a value of 0.8 shifted by -0.4 becomes 0.4, and
// 0.3 becomes 0.
Color ShiftValue(Color colour, double delta)
{
    const Hsv c = hsvOf(colour.toQColor());
    return Color::fromQColor(fromHsv(c.h, c.s, c.v + delta));
}

FittedCaption FitCaption(const QFont &font, const QString &caption, int width)
{
    // Pixel sizes: a caption font is set in pixels.
    constexpr int kSmallestPixels = 7;
    QFont fitted = font;
    // Shrinking comes before cutting: a 10 pixel font is tried at 9, 8 and 7, and only a caption
    // still too wide then gets an ellipsis.
    while (QFontMetricsF(fitted).horizontalAdvance(caption) > width && fitted.pixelSize() > kSmallestPixels)
        fitted.setPixelSize(fitted.pixelSize() - 1);
    const QString shown = width > 0 ? QFontMetricsF(fitted).elidedText(caption, Qt::ElideRight, width) : caption;
    return {fitted, shown};
}

// Uses the size, weight and margin of DrawButton(), so a caller can learn how a caption will be
// fitted without drawing it.
FittedCaption FaceCaption(const QString &caption, int width, bool active)
{
    return FitCaption(captionFont(QFont(), active, 10), caption, width - 8);
}

QString PercentText(double fraction)
{
    // Rounds to the nearest whole percent and stops at 0 below, but has no upper bound: 0.456
    // gives 46%, -0.1 gives 0% and 1.2 gives 120%.
    const long long percent = std::llround(fraction * 100.0);
    return QString::number(std::max(percent, 0LL)) + QLatin1Char('%');
}

void DrawGradientRect(QPainter *g, int x, int y, int width, int height, Color top, Color bottom)
{
    if (!g || height < 1)
        return;
    const Hsv from = hsvOf(top.toQColor());
    const Hsv to = hsvOf(bottom.toQColor());
    // The step per row. The first row has the top colour and the last stays one step short of the
    // bottom one: values from 1.0 to 0.6 over 4 rows are 1.0, 0.9, 0.8 and 0.7.
    const double dh = (to.h - from.h) / height, ds = (to.s - from.s) / height, dv = (to.v - from.v) / height;
    double h = from.h, s = from.s, v = from.v;
    QColor current = top.toQColor();
    for (int i = 0; i < height; ++i) {
        g->fillRect(x, y + i, width, 1, current);
        h += dh;
        s += ds;
        v += dv;
        current = fromHsv(h, s, v);
    }
}

QImage DrawButton(int x, int y, int width, int height, const QString &caption, bool active, Color colour)
{
    QImage picture = newPicture(width, height);
    if (picture.isNull())
        return picture;
    QPainter p(&picture);
    if (active) {
        DrawGradientRect(&p, x, y, width, height, colour, deepShade(colour));
        // Covers the lower half of the first gradient and brightens downwards again. At height 20
        // it fills rows 9 to 17, and rows 18 and 19 keep the dark end of the first.
        DrawGradientRect(&p, x, int(y + height / 2.0 - 1), width, int(height / 2.0 - 1), deepShade(colour), colour);
    } else {
        p.fillRect(x, y, width, height, kWhite);
        DrawGradientRect(&p, x, y + height / 2, width, height / 2, Color(218, 218, 218), Color(255, 255, 255));
    }
    p.setPen(kFrameGrey);
    // A one pixel outline reaches one pixel beyond the given size, hence the - 1.
    p.drawRect(x, y, width - 1, height - 1);
    p.setFont(captionFont(p.font(), active, 10));
    const QColor textColour = QPalette().color(QPalette::Text);
    if (active)
        drawCaption(p, x, y, width, height, caption, textColour, kWhite);
    else
        drawCaption(p, x, y, width, height, caption, kWhite, kBlack);
    return picture;
}

void DrawButton(QPainter *g, int x, int y, int width, int height, const QString &caption, bool active, Color colour)
{
    // Drawn at 0, 0 because the picture is only as large as the face; the position applies when it
    // is placed.
    const QImage face = DrawButton(0, 0, width, height, caption, active, colour);
    if (g && !face.isNull())
        g->drawImage(x, y, face);
}

void DrawRoundedButton(QPainter *g, int x, int y, int width, int height, const QString &caption, bool active,
                       Color colour)
{
    QImage face = DrawButton(0, 0, width, height, caption, active, colour);
    if (!g || face.isNull())
        return;
    // The corner diameter, halved below for the radius: height 20 gives 17 and a radius of 8.5.
    const int arc = int(0.85 * height);
    QPainterPath pill;
    pill.addRoundedRect(QRectF(0, 0, width, height), arc / 2.0, arc / 2.0);
    QImage shaped = newPicture(width, height);
    {
        // The scope ends this painter before the picture is drawn to g.
        QPainter p(&shaped);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipPath(pill);
        p.drawImage(0, 0, face);
        // The outline is centred on the path, so the clip would cut off its outer half.
        p.setClipping(false);
        p.setPen(kFrameGrey);
        p.drawPath(pill);
    }
    g->drawImage(x, y, shaped);
}

void DrawProgressBar(QPainter *g, int x, int y, int width, int height, double fraction, Color colour)
{
    if (!g)
        return;
    // The filled part; a bar 200 wide at 0.25 has 50 filled and 150 left. The fraction is not
    // clamped here, so it should lie within 0 to 1.
    const double done = width * fraction;
    const double rest = width - done;
    DrawGradientRect(g, x, y, int(done), height, colour, deepShade(colour));
    DrawGradientRect(g, x, int(y + height / 2.0 - 1), int(done), int(height / 2.0), deepShade(colour), colour);
    g->fillRect(int(done + x), y, int(rest), height, kWhite);
    DrawGradientRect(g, int(done + x), int(y + height / 2.0 - 1), int(rest), int(height / 2.0), Color(218, 218, 218),
                     Color(255, 255, 255));
    // The dividing line is left out within 2 pixels of either end, where it would run into the
    // frame.
    if (done >= 2 && done < width - 2) {
        g->fillRect(int(done + x + 1), y, 1, height, kWhite);
        g->fillRect(int(done + x), y, 1, height, kFrameGrey);
    }
    // The pen, brush and font change on the caller's own painter, so they are restored at the end.
    g->save();
    g->setPen(kFrameGrey);
    g->setBrush(Qt::NoBrush);
    g->drawRect(x, y, width - 1, height - 1);
    g->setFont(captionFont(g->font(), false, 10));
    drawCaption(*g, x, y, width, height, PercentText(fraction), kWhite, kBlack);
    g->restore();
}

namespace {

void drawBar(QPainter &p, int left, int barWidth, int height, Color colour, int edgeX, int lightX)
{
    p.fillRect(left, 0, barWidth, height, colour.toQColor());
    DrawGradientRect(&p, left, int(height / 2.0), barWidth, int(height / 2.0), Colors::GetDarkColor(colour), colour);
    // These two lines go over the fills. The edge lies just outside the bar and the light line on
    // its inner column: the left bar covers 1 to 8, with light at 8 and edge at 9.
    p.fillRect(edgeX, 0, 1, height, kEdgeGrey);
    p.fillRect(lightX, 0, 1, height, Colors::GetHighlightColor(colour).toQColor());
}

QImage labelTag(const QString &label, Color colour, int height)
{
    QFont font(QStringLiteral("System"));
    font.setBold(true);
    font.setPixelSize(std::max(height - 6, 1));
    const QFontMetricsF fm(font);
    // At least as wide as it is high: a row of 24 gives a tag 18 high and 18 or more wide.
    const int tagWidth = int(std::max<double>(height - 6, fm.horizontalAdvance(label) + 3));
    QImage tag = newPicture(tagWidth, height - 6);
    if (tag.isNull())
        return tag;
    // A copy that detaches when painted on, so tag stays transparent and its corners remain clear
    // after the clipped drawing.
    QImage face = tag;
    {
        QPainter p(&face);
        DrawGradientRect(&p, 0, 0, tagWidth, tag.height(), colour, Colors::GetDarkColor(colour));
        p.setFont(font);
        p.setPen(kWhite);
        p.drawText(QPointF(int((tagWidth - fm.horizontalAdvance(label)) / 2),
                           int((tag.height() - fm.height()) / 2 + fm.ascent())),
                   label);
    }
    QPainter p(&tag);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    const double arc = int(tagWidth / 3.0) / 2.0;
    rounded.addRoundedRect(QRectF(0, 0, tagWidth, tag.height()), arc, arc);
    p.setClipPath(rounded);
    p.drawImage(0, 0, face);
    return tag;
}

} // namespace

QImage DrawEditableObject(const QString &label, const QString &typeName, Color colour, int width, int height,
                          bool selected)
{
    QImage picture = newPicture(width, height);
    if (picture.isNull())
        return picture;
    // The right bar is 16 wide when selected, to hold the 12 pixel magnifier with 2 on both sides.
    const int W = width, H = height, P = selected ? 16 : 8;
    QPainter p(&picture);
    DrawGradientRect(&p, 0, 0, W, H, Color(255, 255, 255), Color(204, 204, 204));
    p.setPen(kWhite);
    p.drawRect(1, 1, W - 3, H - 3);
    drawBar(p, 1, 8, H, colour, 9, 8);
    drawBar(p, W - P - 1, P, H, colour, W - P - 2, W - P - 1);
    if (selected) {
        const QImage magnifier = ControlPictures::WhiteThroughMask(QStringLiteral("MagnifyMask"), 12, 12);
        p.drawImage(int((W - P) + (P - 12) / 2.0), int((H - 12) / 2.0), magnifier);
    }
    DrawGradientRect(&p, 10, 0, H + 2, H, Color(204, 204, 204), Colors::GetDarkColor(Color(204, 204, 204)));
    p.fillRect(H + 12, 0, 1, H, kEdgeGrey);
    p.fillRect(H + 13, 0, 1, H, kWhite);
    const QImage tag = labelTag(label, colour, H);
    if (!tag.isNull())
        p.drawImage(14, int((H - tag.height()) / 2.0), tag);
    QFont font(QStringLiteral("System"));
    font.setPixelSize(int(std::max(H - 6, 10)));
    p.setFont(font);
    const QFontMetricsF fm(font);
    const int b = int((H - fm.height()) / 2 + fm.ascent());
    p.setPen(kWhite);
    // The white copy goes first, one pixel lower and to the right, with the black text over it.
    // The width ends at the right bar: W 200, H 24 and P 8 leave 150 pixels, from 40 to 190.
    drawFitted(p, H + 17, b + 1, typeName, W - H - P - 18);
    p.setPen(kBlack);
    drawFitted(p, H + 16, b, typeName, W - H - P - 18);
    p.setPen(kEdgeGrey);
    // Drawn last, because the bars and gradients reach the border.
    p.drawRect(0, 0, W - 1, H - 1);
    return picture;
}

QImage OpenImageFile(const FolderItemPtr &file)
{
    // No file gives a null picture, as does a file QImage cannot read, so one isNull() test covers
    // both.
    if (!file)
        return QImage();
    QImage picture(file->NativePath());
    return picture;
}

} // namespace GlobalGraphics
