#include "editor/paintercanvas.h"

PainterCanvas::PainterCanvas(QPaintDevice &device, const QFont &font)
    : mDevice(device), mPainter(&device), mFont(font)
{
    mPainter.setRenderHint(QPainter::TextAntialiasing);
}

QFont PainterCanvas::styled(bool bold, bool italic, bool underline) const
{
    QFont font = mFont;
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

const QFontMetricsF &PainterCanvas::metrics(bool bold, bool italic)
{
    std::optional<QFontMetricsF> &slot = mMetrics[size_t((bold ? 1 : 0) + (italic ? 2 : 0))];
    if (!slot)
        slot.emplace(styled(bold, italic, false), &mDevice);
    return *slot;
}

int PainterCanvas::width() const
{
    return int(mDevice.width() / mDevice.devicePixelRatioF());
}

int PainterCanvas::height() const
{
    return int(mDevice.height() / mDevice.devicePixelRatioF());
}

double PainterCanvas::stringWidth(const QString &text, bool bold, bool italic, bool)
{
    return metrics(bold, italic).horizontalAdvance(text);
}

double PainterCanvas::textAscent() const
{
    return QFontMetricsF(mFont, &mDevice).ascent();
}

double PainterCanvas::textHeight() const
{
    return QFontMetricsF(mFont, &mDevice).height();
}

void PainterCanvas::drawText(const QString &text, int x, int y, Color color, bool bold, bool italic, bool underline)
{
    mPainter.setFont(styled(bold, italic, underline));
    mPainter.setPen(color.toQColor());
    mPainter.drawText(QPointF(x, y), text);
}

void PainterCanvas::fillRect(int x, int y, int w, int h, Color color)
{
    mPainter.fillRect(x, y, w, h, color.toQColor());
}

void PainterCanvas::drawImage(int x, int y, const QImage &image)
{
    mPainter.drawImage(x, y, image);
}
