#pragma once
// A LineCanvas drawing with QPainter on a QImage in one font family and
// size; widths come from QFontMetricsF of the font in each style.
#include "editor/linecanvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <array>
#include <optional>

class PainterCanvas : public LineCanvas
{
public:
    PainterCanvas(QImage &image, const QFont &font);

    QString fontName() const override { return mFont.family(); }
    int fontSize() const override { return mFont.pointSize(); }
    double stringWidth(const QString &text, bool bold, bool italic, bool underline) override;
    double textAscent() const override;
    double textHeight() const override;
    int width() const override { return mImage.width(); }
    int height() const override { return mImage.height(); }
    void drawText(const QString &text, int x, int y, Color color, bool bold, bool italic, bool underline) override;
    void fillRect(int x, int y, int w, int h, Color color) override;
    void drawImage(int x, int y, const QImage &image) override;

private:
    QFont styled(bool bold, bool italic, bool underline) const;
    const QFontMetricsF &metrics(bool bold, bool italic);

    QImage &mImage;
    QPainter mPainter;
    QFont mFont;
    std::array<std::optional<QFontMetricsF>, 4> mMetrics;
};
