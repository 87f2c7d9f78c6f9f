#include "ui/controls/expandingstatictext.h"

#include "platform/text.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <vector>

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

// A paragraph cut into words, each with the spaces after it, and the running
// total of their widths: the width of the text between two word boundaries
// is the difference of two totals, so a paragraph is measured word by word
// once. A text measured whole can differ from the sum of its words by the
// kerning across the spaces; where that could decide a line, near the
// available width, the text is measured whole.
class MeasuredParagraph
{
public:
    MeasuredParagraph(const QString &paragraph, double available,
                      const std::function<double(const QString &)> &widthOf)
        : mText(paragraph), mAvailable(available), mWidthOf(widthOf)
    {
        mBounds.push_back(0);
        mTotals.push_back(0);
        const int size = int(paragraph.size());
        int from = 0;
        while (from < size) {
            const int space = int(paragraph.indexOf(QLatin1Char(' '), from));
            const int to = space < 0 ? size : space + 1;
            mTotals.push_back(mTotals.back() + widthOf(paragraph.mid(from, to - from)));
            mBounds.push_back(to);
            from = to;
        }
    }

    // The number of words; word k runs from bound k to bound k + 1.
    int words() const { return int(mBounds.size()) - 1; }
    // True when word k ends with a space.
    bool endsWithSpace(int k) const { return mText.at(mBounds[size_t(k) + 1] - 1) == QLatin1Char(' '); }
    QString text(int from, int to) const { return mText.mid(mBounds[size_t(from)], mBounds[size_t(to)] - mBounds[size_t(from)]); }

    // The sign of the width of the words from..to-1 less the available width.
    int compare(int from, int to) const
    {
        const double estimate = mTotals[size_t(to)] - mTotals[size_t(from)];
        const double tolerance = kSlack + kSlackPerWord * (to - from);
        if (estimate < mAvailable - tolerance)
            return -1;
        if (estimate > mAvailable + tolerance)
            return 1;
        const double measured = mWidthOf(text(from, to));
        return measured < mAvailable ? -1 : (measured > mAvailable ? 1 : 0);
    }

private:
    // How far the sum of the words may stray from the width measured whole.
    static constexpr double kSlack = 2.0;
    static constexpr double kSlackPerWord = 1.0;

    const QString &mText;
    double mAvailable;
    const std::function<double(const QString &)> &mWidthOf;
    std::vector<int> mBounds;
    std::vector<double> mTotals;
};

void wrapParagraph(const QString &paragraph, double available, const std::function<double(const QString &)> &widthOf,
                   QStringList &lines)
{
    const MeasuredParagraph p(paragraph, available, widthOf);
    const int end = p.words();
    if (p.compare(0, end) <= 0) {
        lines.append(paragraph);
        return;
    }
    // The line being built starts at word `start`; `last` is the word boundary
    // after which it would end (`start` while it holds no word yet).
    int start = 0;
    int last = 0;
    while (true) {
        const bool hasNext = last < end && p.endsWithSpace(last);
        if ((hasNext && p.compare(start, last + 1) >= 0) || (!hasNext && last > start)) {
            // A word that does not fit alone ends a line of its own.
            const int cut = last > start ? last : last + 1;
            lines.append(p.text(start, cut));
            start = last = cut;
        } else if (!hasNext) {
            lines.append(p.text(start, end)); // the last word, alone and too wide
            return;
        } else {
            ++last;
        }
        if (start == end)
            return;
        if (p.compare(start, end) < 0) {
            lines.append(p.text(start, end));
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

const QStringList &ExpandingStaticText::wrappedLines(const QFont &f, const QFontMetricsF &fm, double available)
{
    // Wrapped again only when the text, the font or the width changed.
    if (!mWrapped || mWrappedText != myText || mWrappedFont != f || mWrappedWidth != available) {
        mLines = WrapLines(myText, available, [&fm](const QString &s) { return fm.horizontalAdvance(s); });
        mWrappedText = myText;
        mWrappedFont = f;
        mWrappedWidth = available;
        mWrapped = true;
    }
    return mLines;
}

void ExpandingStaticText::DrawTheText(QPainter *g)
{
    const QFont f = drawingFont();
    const QFontMetricsF fm(f);
    const double available = width() - 6;
    const QStringList &lines = wrappedLines(f, fm, available);
    const int textHeight = int(fm.height());
    const int newHeight = textHeight * int(lines.size()) + 10;
    if (height() != newHeight)
        resize(width(), newHeight);
    if (!g)
        return;
    g->setFont(f);
    g->setPen(palette().color(QPalette::WindowText));
    // Only the lines that reach into the area being painted are drawn.
    const QRectF area = g->hasClipping() ? g->clipBoundingRect() : QRectF(rect());
    const int descent = int(std::ceil(fm.descent()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int y = textHeight * int(i + 1);
        if (y + descent < area.top())
            continue;
        if (y - textHeight > area.bottom())
            break;
        const QString line = lines.at(i).trimmed();
        const double lineWidth = fm.horizontalAdvance(line);
        if (Alignment == 0)
            g->drawText(QPointF(3, y), line);
        else if (Alignment == 1)
            g->drawText(QPointF(int((width() - lineWidth) / 2), y), line);
        else if (Alignment == 2)
            g->drawText(QPointF(int(width() - lineWidth - 3), y), line);
    }
}

void ExpandingStaticText::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setClipRect(event->rect());
    DrawTheText(&p);
}
