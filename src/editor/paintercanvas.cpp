#include "editor/paintercanvas.h"

PainterCanvas::PainterCanvas(QImage &image, const QFont &font) : mImage(image), mPainter(&image), mFont(font)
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
        slot.emplace(styled(bold, italic, false), &mImage);
    return *slot;
}

double PainterCanvas::stringWidth(const QString &text, bool bold, bool italic, bool)
{
    return metrics(bold, italic).horizontalAdvance(text);
}

double PainterCanvas::textAscent() const
{
    return QFontMetricsF(mFont, &mImage).ascent();
}

double PainterCanvas::textHeight() const
{
    return QFontMetricsF(mFont, &mImage).height();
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
