#pragma once
// What a line needs of a drawing surface: text measurement in the surface's
// font (per style) and drawing. PainterCanvas serves it with QPainter on a
// QImage; tests use fixed advances and record what is drawn.
#include "platform/color.h"

#include <QString>

class QImage;

class TextMeasure
{
public:
    virtual ~TextMeasure() = default;
    virtual QString fontName() const = 0;
    virtual int fontSize() const = 0;
    virtual double stringWidth(const QString &text, bool bold, bool italic, bool underline) = 0;
    // One character's advance; long runs of text are measured this way, a
    // character at a time, so that no width costs a pass over a whole line.
    virtual double charWidth(char32_t c, bool bold, bool italic)
    {
        return stringWidth(QString::fromUcs4(&c, 1), bold, italic, false);
    }
    virtual double textAscent() const = 0;
    virtual double textHeight() const = 0;
};

class LineCanvas : public TextMeasure
{
public:
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void drawText(const QString &text, int x, int y, Color color, bool bold, bool italic, bool underline) = 0;
    virtual void fillRect(int x, int y, int w, int h, Color color) = 0;
    virtual void drawImage(int x, int y, const QImage &image) = 0;
};
