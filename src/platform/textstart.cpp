#include "platform/textstart.h"

#include <algorithm>

namespace TextStart {

namespace {

// The line ends after a point, each kind found once with the fast search and
// looked for again only once the point passes it.
class LineEnds
{
public:
    explicit LineEnds(QStringView text) : mText(text) {}
    // The first "\r" or "\n" at or after from, or -1.
    qsizetype after(qsizetype from)
    {
        if (mReturn == kUnsought || (mReturn >= 0 && mReturn < from))
            mReturn = mText.indexOf(u'\r', from);
        if (mNewLine == kUnsought || (mNewLine >= 0 && mNewLine < from))
            mNewLine = mText.indexOf(u'\n', from);
        if (mReturn < 0)
            return mNewLine;
        return mNewLine < 0 ? mReturn : std::min(mReturn, mNewLine);
    }

private:
    static constexpr qsizetype kUnsought = -2;
    QStringView mText;
    qsizetype mReturn = kUnsought; // -1 once there is none further
    qsizetype mNewLine = kUnsought;
};

// At most columns characters of a line, one less where the last would be
// the first half of a pair.
qsizetype keptOf(QStringView line, qsizetype columns)
{
    if (line.size() <= columns)
        return line.size();
    qsizetype kept = std::max<qsizetype>(columns, 0);
    if (kept > 0 && line.at(kept - 1).isHighSurrogate())
        --kept;
    return kept;
}

} // namespace

Start Lines(const QString &text, qsizetype lines, qsizetype columns, QChar lineEnd)
{
    Start start;
    LineEnds ends(text);
    QString joined;
    qsizetype from = 0;
    for (qsizetype line = 0; line < lines; ++line) {
        const qsizetype end = ends.after(from);
        const QStringView whole = QStringView(text).mid(from, (end < 0 ? text.size() : end) - from);
        const qsizetype kept = keptOf(whole, columns);
        start.lineCut = start.lineCut || kept < whole.size();
        if (line > 0)
            joined += lineEnd;
        joined += whole.first(kept);
        if (end < 0)
            break;
        from = end + (text.at(end) == u'\r' && end + 1 < text.size() && text.at(end + 1) == u'\n' ? 2 : 1);
        if (line + 1 == lines)
            start.linesLeftOut = true;
    }
    start.text = joined;
    return start;
}

bool HasLineOver(QStringView text, qsizetype columns)
{
    if (text.size() <= columns)
        return false;
    LineEnds ends(text);
    for (qsizetype from = 0;;) {
        const qsizetype end = ends.after(from);
        if ((end < 0 ? text.size() : end) - from > columns)
            return true;
        if (end < 0)
            return false;
        from = end + 1; // the "\n" of a "\r\n" ends an empty line
    }
}

QString FirstLine(const QString &text, qsizetype columns)
{
    // Only the characters kept, and one past them, are looked at.
    const QStringView head = QStringView(text).first(std::min(text.size(), std::max<qsizetype>(columns, 0) + 1));
    qsizetype end = head.indexOf(u'\n');
    const qsizetype ret = head.indexOf(u'\r');
    if (ret >= 0 && (end < 0 || ret < end))
        end = ret;
    return end >= 0 ? text.first(end) : Cut(text, columns);
}

QString Cut(const QString &text, qsizetype columns)
{
    const qsizetype kept = keptOf(text, columns);
    return kept == text.size() ? text : text.first(kept) + QChar(0x2026);
}

} // namespace TextStart
