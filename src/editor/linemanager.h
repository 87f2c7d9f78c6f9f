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

    int Count() const { return int(mLines.size()); }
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
    // A line: its TextLine once asked for, and the length of its line end.
    // clean: not made yet, and unchanged since the lines were last marked
    // unchanged, so that it is made unchanged too.
    struct Slot {
        TextLinePtr line;
        int delimiter = 0;
        bool clean = false;
    };
    // A line found by a scan: where it starts and the length of its end.
    struct Span {
        int start = 0;
        int delimiter = 0;
    };
    // The lines of a range of the buffer; the rest after the last line end
    // makes a line of its own at the end of the text.
    std::vector<Span> scanLines(int start, int length, bool atTextEnd);
    // The same, each line given to found(start, delimiter) as it is found.
    template<class Found>
    void scanLines(int start, int length, bool atTextEnd, Found &&found);
    // Puts made (ending at end) in place of removeCount lines at first,
    // reusing their slots; the lines after them move by delta.
    void spliceLines(int first, int removeCount, const std::vector<Span> &made, int end, int delta);
    // The line's TextLine, made if it was not yet, length long when given
    // (in the middle of an edit the buffer is ahead of the table).
    TextLine &lineAt(int index, int length = -1) const;
    // The line's TextLine if it was made, else null (a plain visible line).
    const TextLine *madeLine(int index) const { return mLines[size_t(index)].line.get(); }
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
    mutable std::vector<Slot> mLines;
    LineStarts mStarts;
    int mLongestIndex = -1;
    int mLongestLength = 0;
    bool mNeedsLongestRescan = false;
    int mTabWidth = 4;
    int mInvisible = -1;
    QHash<int, int> mNeededCache;
    QHash<int, int> mVisibleCache;
};

using LineManagerPtr = std::shared_ptr<LineManager>;
