#include "ui/controls/expandingstatictext.h"

#include "platform/text.h"

#include <QFontMetricsF>
#include <QPainter>

ExpandingStaticText::ExpandingStaticText(QWidget *parent) : QWidget(parent) {}

void ExpandingStaticText::setText(const QString &text)
{
    myText = text;
    DrawTheText(nullptr);
    update();
}

QFont ExpandingStaticText::drawingFont() const
{
    QFont f = font();
    f.setBold(Bold);
    f.setItalic(Italic);
    f.setUnderline(Underline);
    if (TextSize > 0)
        f.setPointSize(TextSize);
    return f;
}

namespace {

void wrapParagraph(const QString &paragraph, double available, const std::function<double(const QString &)> &widthOf,
                   QStringList &lines)
{
    if (widthOf(paragraph) <= available) {
        lines.append(paragraph);
        return;
    }
    QString rest = paragraph;
    int last = 0; // the space (counted from 1) after which the line being built ends
    while (true) {
        const int next = rest.indexOf(QLatin1Char(' '), last) + 1;
        if ((next > 0 && widthOf(rest.left(next)) >= available) || (next == 0 && last > 0)) {
            // A word that does not fit alone ends a line of its own.
            const int cut = last > 0 ? last : next;
            lines.append(rest.left(cut));
            rest = rest.mid(cut);
            last = 0;
        } else if (next == 0) {
            lines.append(rest); // the last word, alone and too wide
            return;
        } else {
            last = next;
        }
        if (rest.isEmpty())
            return;
        if (widthOf(rest) < available) {
            lines.append(rest);
            return;
        }
    }
}

} // namespace

QStringList ExpandingStaticText::WrapLines(const QString &text, double available,
                                           const std::function<double(const QString &)> &widthOf)
{
    QStringList lines;
    for (const QString &paragraph : text.split(Text::EndOfLine()))
        wrapParagraph(paragraph, available, widthOf, lines);
    return lines;
}

void ExpandingStaticText::DrawTheText(QPainter *g)
{
    const QFont f = drawingFont();
    const QFontMetricsF fm(f);
    const double available = width() - 6;
    const QStringList lines =
        WrapLines(myText, available, [&fm](const QString &s) { return fm.horizontalAdvance(s); });
    const int textHeight = int(fm.height());
    const int newHeight = textHeight * int(lines.size()) + 10;
    if (height() != newHeight)
        resize(width(), newHeight);
    if (!g)
        return;
    g->setFont(f);
    g->setPen(palette().color(QPalette::WindowText));
    int y = textHeight;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        const double lineWidth = fm.horizontalAdvance(line);
        if (Alignment == 0)
            g->drawText(QPointF(3, y), line);
        else if (Alignment == 1)
            g->drawText(QPointF(int((width() - lineWidth) / 2), y), line);
        else if (Alignment == 2)
            g->drawText(QPointF(int(width() - lineWidth - 3), y), line);
        y += textHeight;
    }
}

void ExpandingStaticText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    DrawTheText(&p);
}
