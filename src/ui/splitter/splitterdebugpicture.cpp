/*
 * Draws debug marks off screen into two images of equal size, one for the colours and one for the
 * opacity. Lines, frames and label boxes go into both, and composeRegion() joins the two into one
 * image with transparency. The images are made by clearP() once debug is set; until then the
 * marking methods return without drawing. drawRect() alone widens the marked bounds, and these
 * limit what paint() and composed() copy.
 */
#include "ui/splitter/splitterdebugpicture.h"

#include "core/prompts.h"
#include "ui/splitter/smartsplitter.h"
#include "ui/splitter/splittergreys.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace {

const QColor kGreen(0, 150, 0);
const QColor kBlue(0, 0, 150);
const QColor kRed(200, 0, 0);
// Mask greys become opacity in composeRegion(): 68 gives an alpha of 255 - 68 = 187 for lines and
// frames, 34 gives 221 for label boxes, which therefore hide more of what lies beneath.
const QColor kMaskLine(68, 68, 68);
const QColor kMaskLabel(34, 34, 34);

QFont labelFont()
{
    // "Geneva" where it is installed; the default family stands in otherwise.
    QFont font(QStringLiteral("Geneva"));
    // A size in pixels, not points, keeps the text in step with the fixed height of the label box.
    font.setPixelSize(9);
    font.setBold(true);
    return font;
}

void preparePainter(QPainter &painter, QColor colour)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(colour, 2);
    // A square cap adds half the pen's width, 1 pixel here, beyond each end of a line.
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
}

} // namespace

SplitterDebugPicture::SplitterDebugPicture(QSize pictureSize)
    : screenSize(pictureSize)
{
    // A default QSize is invalid and means the main screen's size. With no application or screen
    // it stays invalid, and createP() then makes no images.
    if (!screenSize.isValid() && qGuiApp && QGuiApplication::primaryScreen())
        screenSize = QGuiApplication::primaryScreen()->size();
}

bool SplitterDebugPicture::createP()
{
    if (debug && picture.isNull() && screenSize.isValid()) {
        // Four bytes a pixel here and one in the mask: a 1920 x 1080 screen takes about 8.3 MB and
        // 2.1 MB.
        picture = QImage(screenSize, QImage::Format_RGB32);
        mask = QImage(screenSize, QImage::Format_Grayscale8);
        if (picture.isNull() || mask.isNull()) {
            // Both are dropped if either failed, so that picture.isNull() answers for the pair. A
            // later clearP() tries again, but the message appears only once.
            picture = QImage();
            mask = QImage();
            if (!alreadyWarned) {
                alreadyWarned = true;
                Prompts::MsgBox_vl(QStringLiteral(
                    "CanvasSmartSplitterDebugger can not be initialized.   Not enough available memory."));
            }
        } else {
            picture.fill(Qt::white);
            mask.fill(Qt::white);
        }
    }
    return picture.isNull();
}

void SplitterDebugPicture::clearP()
{
    if (createP())
        return;
    const QRect area(QPoint(0, 0), overlay);
    QPainter(&picture).fillRect(area, Qt::white);
    QPainter(&mask).fillRect(area, Qt::white);
    // The minimums start at the far edge and the maximums at 0, so the first frame replaces them.
    // In an 800 x 600 overlay, a 200 x 30 frame at (100, 50) gives bounds from (100, 50) to (300,
    // 80).
    minXdrawn = overlay.width();
    minYdrawn = overlay.height();
    maxXdrawn = 0;
    maxYdrawn = 0;
}

QRect SplitterDebugPicture::markedRegion() const
{
    // True while no frame has been drawn, both with the initial zeros and after clearP().
    if (maxXdrawn <= minXdrawn || maxYdrawn <= minYdrawn)
        return QRect();
    return QRect(minXdrawn, minYdrawn, maxXdrawn - minXdrawn, maxYdrawn - minYdrawn);
}

// Leaves the marked bounds alone: a line shows only where it lies within the area the frames span.
void SplitterDebugPicture::drawLine(int x1, int y1, int x2, int y2)
{
    if (picture.isNull())
        return;
    QPainter p(&picture);
    preparePainter(p, currentColour);
    p.drawLine(x1, y1, x2, y2);
    QPainter m(&mask);
    preparePainter(m, kMaskLine);
    m.drawLine(x1, y1, x2, y2);
}

void SplitterDebugPicture::drawRect(int x, int y, int width, int height)
{
    if (picture.isNull())
        return;
    QPainter p(&picture);
    preparePainter(p, currentColour);
    p.drawRect(x, y, width - 1, height - 1);
    QPainter m(&mask);
    preparePainter(m, kMaskLine);
    m.drawRect(x, y, width - 1, height - 1);
    minXdrawn = std::min(minXdrawn, x);
    minYdrawn = std::min(minYdrawn, y);
    maxXdrawn = std::max(maxXdrawn, x + width);
    maxYdrawn = std::max(maxYdrawn, y + height);
}

void SplitterDebugPicture::fillBox(int x, int y, int width, int height, QColor colour, QColor maskGrey)
{
    QPainter(&picture).fillRect(x, y, width, height, colour);
    QPainter(&mask).fillRect(x, y, width, height, maskGrey);
}

void SplitterDebugPicture::drawBoxedString(const QString &text, int x, int y, int alignment)
{
    if (picture.isNull())
        return;
    const QFont font = labelFont();
    const int w = int(QFontMetricsF(font).horizontalAdvance(text) + 2);
    // Alignment says what x is: 0 the left edge, 1 the centre, 2 the right edge. A box 60 wide at
    // x = 200 starts at 200, 170 or 140.
    if (alignment == 1)
        x -= w / 2;
    else if (alignment == 2)
        x -= w;
    fillBox(x, y, w, boxHeight, currentColour, kMaskLabel);
    QPainter p(&picture);
    p.setFont(font);
    p.setPen(SplitterGreys::grey(0.94).toQColor());
    // The y given to drawText() is the baseline, so 9 of the 11 rows lie above it. The text needs
    // no mask of its own, since its box has already set the opacity.
    p.drawText(x + 1, y + 9, text);
}

void SplitterDebugPicture::drawX(const SplitterControl &c)
{
    const int l = c.left(), t = c.top(), w = c.width(), h = c.height();
    drawLine(l, t, l + w - 2, t + h - 2);
    drawLine(l, t + h - 2, l + w - 2, t);
}

void SplitterDebugPicture::drawBox(const SplitterControl &c)
{
    drawRect(c.left(), c.top(), c.width(), c.height());
    if (!c.visible())
        drawX(c);
}

void SplitterDebugPicture::markControl(const SplitterControl &control)
{
    if (picture.isNull())
        return;
    currentColour = kRed;
    drawBox(control);
}

void SplitterDebugPicture::markSplitter(const SmartSplitter &bar, int minimum, int maximum, bool vertical)
{
    if (picture.isNull())
        return;
    const SplitterControl &c = bar.control();
    // The drawing methods take their colour from currentColour, so it must be set before each
    // group of marks.
    currentColour = kGreen;
    drawBox(c);
    currentColour = kBlue;
    const QString minOffset = QStringLiteral("minLOffset=") + QString::number(bar.MinLimitOffset);
    const QString maxOffset = QStringLiteral("maxLOffset=") + QString::number(bar.MaxLimitOffset);
    const QString minLabel = QStringLiteral("minLimit=") + QString::number(minimum);
    const QString maxLabel = QStringLiteral("maxLimit=") + QString::number(maximum);
    if (vertical) {
        const int t = c.top(), h = c.height();
        // With limits 100 and 500 and offsets 30 and 40, the blue lines stand at 130 and 460
        // inside a green frame from 100 to 500.
        const int x1 = minimum + bar.MinLimitOffset;
        drawLine(x1, t, x1, t + h - 2);
        // This label ends just above the bar's middle and the other offset label starts at it, so
        // they do not overlap even when the lines are close.
        drawBoxedString(minOffset, x1, t + h / 2 - boxHeight, 0);
        const int x2 = maximum - bar.MaxLimitOffset;
        drawLine(x2, t, x2, t + h - 2);
        drawBoxedString(maxOffset, x2, t + h / 2, 2);
        currentColour = kGreen;
        // This frame widens the marked bounds to the whole limit range; without it the lines and
        // labels away from the bar would not be copied.
        drawRect(minimum, t, maximum - minimum, h);
        drawLine(minimum + 20, t, maximum - 22, t + h - 2);
        drawBoxedString(minLabel, minimum, t, 0);
        drawBoxedString(maxLabel, maximum, t + h - boxHeight, 2);
    } else {
        const int l = c.left(), w = c.width();
        const int cx = l + w / 2;
        const int y1 = minimum + bar.MinLimitOffset;
        drawLine(l, y1, l + w - 2, y1);
        drawBoxedString(minOffset, cx, y1, 1);
        const int y2 = maximum - bar.MaxLimitOffset;
        drawLine(l, y2, l + w - 2, y2);
        // The box covers the rows from y2 - 9 to y2 + 1, so the label sits across its line.
        drawBoxedString(maxOffset, cx, y2 - boxHeight + 2, 1);
        currentColour = kGreen;
        drawRect(l, minimum, w, maximum - minimum);
        drawLine(l + 20, minimum, l + w - 22, maximum - 2);
        drawBoxedString(minLabel, l, minimum, 0);
        drawBoxedString(maxLabel, l + w, maximum - boxHeight, 2);
    }
}

// The marks of one region of the picture over transparency, as large as the region.
QImage SplitterDebugPicture::composeRegion(const QRect &region) const
{
    // The region must lie inside both images, because the loop reads raw scan lines without a
    // check; shownRegion() sees to that.
    QImage out(region.size(), QImage::Format_ARGB32);
    for (int y = 0; y < region.height(); ++y) {
        // Both pointers are typed to one element a pixel, so adding region.left() skips the same
        // number of columns in each image.
        const QRgb *src = reinterpret_cast<const QRgb *>(picture.constScanLine(region.top() + y)) + region.left();
        const uchar *m = mask.constScanLine(region.top() + y) + region.left();
        QRgb *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < region.width(); ++x)
            dst[x] = qRgba(qRed(src[x]), qGreen(src[x]), qBlue(src[x]), 255 - m[x]);
    }
    return out;
}

QRect SplitterDebugPicture::shownRegion() const
{
    if (!debug || picture.isNull())
        return QRect();
    // Controls can reach past the overlay or have negative positions, so the bounds are cut to the
    // overlay and to the image.
    return markedRegion().intersected(QRect(QPoint(0, 0), overlay)).intersected(picture.rect());
}

QImage SplitterDebugPicture::composed() const
{
    QImage out(overlay, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and those outside the region are not written later.
    out.fill(Qt::transparent);
    const QRect region = shownRegion();
    if (!region.isEmpty())
        QPainter(&out).drawImage(region.topLeft(), composeRegion(region));
    return out;
}

void SplitterDebugPicture::paint(QPainter &painter)
{
    const QRect region = shownRegion();
    if (!region.isEmpty())
        painter.drawImage(region.topLeft(), composeRegion(region));
    // The old marks are drawn before this clears them. The last size starts at 0 x 0, so the first
    // paint of an overlay that is not empty clears as well.
    if (overlay.width() != lastWidth || overlay.height() != lastHeight)
        clearP();
    lastWidth = overlay.width();
    lastHeight = overlay.height();
}
