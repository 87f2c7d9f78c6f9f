#pragma once
// The line table of one code-editor field: the start of every line of the
// text in the field's GapBuffer, following every edit incrementally, with the
// longest line, the text's line ending, the tab width and block folding. A
// line's TextLine is made when it is first asked for: a text of hundreds of
// thousands of short lines costs one pass and a few bytes a line until its
// lines are shown or coloured.
// Changes are told on the editor's message bus with the table as type and
// sender: 1 line count, 2 line changed, 3 longest line, 4 symbols removed.
// Lines made together (a new text, a paste) are told in one code 2 notice:
// info 2 the first line, info 3 that line, info 4 how many lines from it
// (absent for one).
#include "editor/linestarts.h"
#include "editor/madelines.h"
#include "editor/textline.h"
#include "platform/object.h"

#include <QHash>
#include <memory>
#include <vector>

class GapBuffer;

// Made with std::make_shared: the shared object is its message type.
class LineManager : public Object
{
public:
    LineManager(std::shared_ptr<GapBuffer> buffer, int tabWidth);
    QString className() const override { return QStringLiteral("LineManager"); }

    int Count() const { return int(mEnds.size()); }
    // Rebuilds the table for the first length characters of the buffer.
    void setText(int length);
    void clear();
    // Brings the table in step with the same edit already made in the buffer.
    void replace(int offset, int length, const QString &text);
    // The same, told the text's count of characters: a paste of megabytes
    // is not counted a second time.
    void replace(int offset, int length, const QString &text, int chars);
    void insert(int offset, const QString &text) { replace(offset, 0, text); }
    void remove(int offset, int length) { replace(offset, length, QString()); }

    // The line with its offset brought up to date; null outside the table.
    TextLinePtr getLine(int index) const;
    // The length of a line, line end included, without making its TextLine.
    int lineLength(int index) const;
    int lineStart(int index) const { return mStarts.at(index); }
    int getLineNumberForOffset(int offset, int extra = 0) const;
    TextLinePtr getLongestLine() const { return getLine(mLongestIndex); }
    int longestLineIndex() const { return mLongestIndex; }
    int longestLineLength() const { return mLongestLength; }
    void MarkAllLinesAsChanged();
    void clearDirtyLines();
    int TabWidth() const { return mTabWidth; }
    void setTabWidth(int tabWidth);

    QString lineEnding = QStringLiteral("\r");

    // Folding and visibility.
    int invisibleLines();
    int toggleLineFolding(int line);
    void foldAll();
    void unfoldAll();
    void revealLine(int line);
    int nextBlockEndLine(int line, bool fromAnyLine) const;
    int previousBlockStartLine(int line, bool fromAnyLine) const;
    int nextVisibleLine(int line);
    int previousVisibleLine(int line);
    int getNumberOfLinesNeededToView(int row);
    int getNumberOfVisibleLinesUpToLine(int line);

private:
    // A line's byte in mEnds: the length of its line end (0 to 2) and
    // kClean: not made yet, and unchanged since the lines were last marked
    // unchanged, so that it is made unchanged too. A line costs this byte
    // and its start: a paste of a million lines writes 5 MB, not 36.
    static constexpr quint8 kDelimiter = 3;
    static constexpr quint8 kClean = 4;
    int delimiterOf(int index) const { return mEnds[size_t(index)] & kDelimiter; }
    // The lines of the buffer's [start, end) in place of the removeCount
    // lines at first, each start and end written straight into the table;
    // the rest after the last line end makes a line of its own at the end
    // of the text. Gives how many lines it wrote.
    int scanInto(int first, int removeCount, int start, int end, bool atTextEnd);
    // Room for the lines of length more characters, at 32 characters a line
    // on average, taken before a scan: growing as lines were found moved
    // every line found so far and touched twice the memory. It grows by
    // half at least, so that lines added one at a time are not all moved
    // each time.
    void reserveFor(int length);
    // Puts the lines of [regionStart, end) in place of removeCount lines at
    // first; the lines after them move by delta.
    void spliceLines(int first, int removeCount, int regionStart, int end, bool atTextEnd, int delta);
    // The room from a line's start to the next one's, or to the text's end.
    int spanLength(int index) const;
    // The line's TextLine, made if it was not yet, length long when given
    // (in the middle of an edit the buffer is ahead of the table).
    const TextLinePtr &lineAt(int index, int length = -1) const;
    // Calls f with the TextLine of each line of [first, last], made if it
    // was not yet.
    template<class F>
    void eachLine(int first, int last, F &&f);
    // The line's TextLine if it was made, else null (a plain visible line).
    const TextLine *madeLine(int index) const { return mMade.find(index); }
    void rescanLengths();
    void RemoveLineSymbols(int first, int last);
    int calcInvisibleLines();
    bool isLineEnd(int offset) const;

    void NotifyLineCountChanged();
    void NotifyLineChanged(int index);
    void NotifyLinesChanged(int first, int count);
    void NotifyMaxLineLengthChanged(int index);
    bool listened() const;
    void send(int code, const Variant &info2, const Variant &info3 = Variant(), const Variant &info4 = Variant());

    std::shared_ptr<GapBuffer> mBuffer;
    std::vector<quint8> mEnds;
    LineStarts mStarts;
    mutable MadeLines mMade;
    int mLongestIndex = -1;
    int mLongestLength = 0;
    bool mNeedsLongestRescan = false;
    int mTabWidth = 4;
    int mInvisible = -1;
    QHash<int, int> mNeededCache;
    QHash<int, int> mVisibleCache;
};

using LineManagerPtr = std::shared_ptr<LineManager>;
