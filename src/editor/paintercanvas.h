#pragma once
// A LineCanvas drawing with QPainter on any paint device (an image, a
// widget, a printer) in one font family and size; widths come from
// QFontMetricsF of the font in each style, in that device's metrics.
#include "editor/linecanvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <array>
#include <optional>

struct CharAdvances;

class PainterCanvas : public LineCanvas
{
public:
    PainterCanvas(QPaintDevice &device, const QFont &font);

    QString fontName() const override { return mFont.family(); }
    int fontSize() const override { return mFont.pointSize(); }
    double stringWidth(const QString &text, bool bold, bool italic, bool underline) override;
    // From a table kept per font and style for the program's run.
    double charWidth(char32_t c, bool bold, bool italic) override;
    double textAscent() const override;
    double textHeight() const override;
    // In the device's own units (logical pixels, points on a printer).
    int width() const override;
    int height() const override;
    void drawText(const QString &text, int x, int y, Color color, bool bold, bool italic, bool underline) override;
    void fillRect(int x, int y, int w, int h, Color color) override;
    void drawImage(int x, int y, const QImage &image) override;
    // The painter, for shapes the line interface has no call for.
    QPainter &painter() { return mPainter; }
    const QFont &font() const { return mFont; }

private:
    QFont styled(bool bold, bool italic, bool underline) const;
    const QFontMetricsF &metrics(bool bold, bool italic);

    QPaintDevice &mDevice;
    QPainter mPainter;
    QFont mFont;
    std::array<std::optional<QFontMetricsF>, 4> mMetrics;
    std::array<CharAdvances *, 4> mAdvances{};
};
