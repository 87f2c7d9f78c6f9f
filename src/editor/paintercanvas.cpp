/*
 * Measures and draws text, rectangles and images through one QPainter, which is opened on the
 * device in the constructor and held as long as the canvas lives. Metrics are built for a bold and
 * italic pair at its first use. Widths of single characters come from tables that canvases with
 * the same font, style and horizontal resolution share, so a second canvas on a like device finds
 * them already measured.
 */
#include "editor/paintercanvas.h"

#include <QHash>
#include <unordered_map>
#include <vector>

// The advances of the characters met so far in one font and style on one
// kind of device: a flat table for the common range, a hash beyond it.
struct CharAdvances {
    // Characters below this index the flat table directly, where -1 means not measured yet; 0x3000
    // itself already goes to the hash.
    static constexpr char32_t kFlat = 0x3000;
    std::vector<float> flat = std::vector<float>(kFlat, -1.0f);
    QHash<char32_t, float> other;
};

namespace {

CharAdvances &advancesFor(const QFont &font, const QPaintDevice &device)
{
    // Entries are never removed, so a canvas may keep the returned reference as a plain pointer.
    static std::unordered_map<QString, std::unique_ptr<CharAdvances>> tables;
    const QString key = font.key() + QLatin1Char('@') + QString::number(device.logicalDpiX());
    std::unique_ptr<CharAdvances> &slot = tables[key];
    if (!slot)
        slot = std::make_unique<CharAdvances>();
    return *slot;
}

} // namespace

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
    // Slot 0 is plain, 1 bold, 2 italic and 3 both; underline has no slot, as it does not change
    // an advance.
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

double PainterCanvas::charWidth(char32_t c, bool bold, bool italic)
{
    const size_t style = size_t((bold ? 1 : 0) + (italic ? 2 : 0));
    // A reference into mAdvances: the lookup by font key, which builds a string, runs once per
    // style and canvas.
    CharAdvances *&table = mAdvances[style];
    if (!table)
        table = &advancesFor(styled(bold, italic, false), mDevice);
    if (c < CharAdvances::kFlat) {
        float &w = table->flat[c];
        // A character of width 0 counts as measured, since only negative entries are filled.
        if (w < 0)
            w = float(metrics(bold, italic).horizontalAdvance(QString::fromUcs4(&c, 1)));
        return w;
    }
    const auto it = table->other.constFind(c);
    if (it != table->other.constEnd())
        return *it;
    const auto w = float(metrics(bold, italic).horizontalAdvance(QString::fromUcs4(&c, 1)));
    table->other.insert(c, w);
    return w;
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
    // With a point, QPainter takes y as the baseline, not the top of the text.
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
