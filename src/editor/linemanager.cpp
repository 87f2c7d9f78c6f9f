/*
 * Keeps a table of line starts and line-end bytes in step with a text buffer that has already been
 * edited, and tells listeners on the message bus what changed. setText() scans from nothing.
 * replace() adjusts one line for a single plain character, and otherwise has spliceLines() rescan
 * the touched lines and move the later ones. The starts, the end bytes and the made lines share
 * one numbering, so a change in the count of lines must reach all three. A lost longest line is
 * only flagged during an edit and looked for again at its end.
 */
#include "editor/linemanager.h"

#include "editor/gapbuffer.h"
#include "editor/lineendscan.h"
#include "editor/messagecenter.h"

#include <algorithm>
#include <tuple>

namespace {

bool eol(char32_t c)
{
    return c == U'\r' || c == U'\n';
}

} // namespace

LineManager::LineManager(std::shared_ptr<GapBuffer> buffer, int tabWidth)
    : mBuffer(std::move(buffer)), mTabWidth(tabWidth)
{
}

bool LineManager::listened() const
{
    // A table not owned by a shared pointer has no type on the bus.
    const std::shared_ptr<const Object> self = weak_from_this().lock();
    // The bus matches objects by identity, so the type asked about here must be the same object
    // that send() gives as the type.
    return self && MessageCenter::hasRegistry()
        && MessageCenter::hasReceivers(Variant(std::const_pointer_cast<Object>(self)));
}

void LineManager::send(int code, const Variant &info2, const Variant &info3, const Variant &info4)
{
    if (!listened())
        return;
    // listened() has also shown that a shared pointer owns the table; without an owner
    // shared_from_this() would throw.
    Message m(Variant(shared_from_this()), shared_from_this());
    m.addInfo(1, code);
    m.addInfo(2, info2);
    if (!info3.isNil())
        m.addInfo(3, info3);
    if (!info4.isNil())
        m.addInfo(4, info4);
    MessageCenter::sendMessage(m);
}

void LineManager::NotifyLineCountChanged()
{
    send(1, Count());
}

void LineManager::NotifyLineChanged(int index)
{
    // Tested before getLine(), which would otherwise make a TextLine that nobody receives.
    if (listened())
        send(2, index, Variant(getLine(index)));
}

void LineManager::NotifyLinesChanged(int first, int count)
{
    // One notice for the run: a new text of a million lines would otherwise
    // send a million messages before its first frame.
    if (count == 1)
        NotifyLineChanged(first);
    else if (count > 1 && listened())
        send(2, first, Variant(getLine(first)), count);
}

void LineManager::NotifyMaxLineLengthChanged(int index)
{
    send(3, index);
}

void LineManager::RemoveLineSymbols(int first, int last)
{
    if (!listened())
        return;
    // Used as a set: a name found on several lines is told once.
    auto names = std::make_shared<Dictionary>();
    for (int i = std::max(first, 0); i <= last && i < Count(); ++i) {
        const TextLine *line = madeLine(i);
        const DictionaryPtr symbols = line ? line->LineSymbols : nullptr;
        if (!symbols)
            continue;
        for (int k = 0; k < symbols->count(); ++k)
            names->setValue(symbols->key(k), Variant());
    }
    if (names->count() == 0)
        return;
    auto m = std::make_shared<Message>(Variant(shared_from_this()), shared_from_this());
    m->addInfo(1, 4);
    m->addInfo(2, Variant(names));
    if (last - first > 2)
        MessageCenter::queueMessage(m);
    else
        MessageCenter::sendMessage(*m);
}

TextLinePtr LineManager::getLine(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    const TextLinePtr &line = lineAt(index);
    // Edits move only mStarts, so the offset in a line made earlier may be out of date until it is
    // asked for here.
    line->offset = mStarts.at(index);
    return line;
}

// The index must lie in the table. The reference points into the storage of mMade, so making
// another line or a splice can invalidate it; copy the pointer to keep the line longer.
const TextLinePtr &LineManager::lineAt(int index, int length) const
{
    if (const TextLinePtr *made = mMade.findShared(index))
        return *made;
    auto line = std::make_shared<TextLine>(mStarts.at(index), length >= 0 ? length : spanLength(index),
                                           delimiterOf(index), mTabWidth);
    // A scan writes the end byte without kClean, so a newly found line is made dirty, and one
    // covered by clearDirtyLines() is made unchanged.
    line->isDirty = (mEnds[size_t(index)] & kClean) == 0;
    return mMade.add(index, std::move(line));
}

// Right only while table and buffer agree. In the middle of replace() the last line would be
// measured against the edited text.
int LineManager::spanLength(int index) const
{
    const int end = index + 1 < Count() ? mStarts.at(index + 1) : mBuffer->Length();
    return end - mStarts.at(index);
}

int LineManager::lineLength(int index) const
{
    if (const TextLine *line = madeLine(index))
        return line->length();
    return spanLength(index);
}

void LineManager::clear()
{
    // Comes first because the names are read from the made lines, which are dropped below.
    RemoveLineSymbols(0, Count() - 1);
    mEnds.clear();
    mStarts.clear();
    mMade.clear();
    mLongestIndex = -1;
    mLongestLength = 0;
    lineEnding = QStringLiteral("\r");
    mInvisible = -1;
    mNeededCache.clear();
    mVisibleCache.clear();
}

void LineManager::setText(int length)
{
    clear();
    // Nothing is replaced, so every line is appended. The text "ab\rc" gives starts 0 and 3 with
    // end bytes 1 and 0; an empty text still gives one empty line.
    scanInto(0, 0, 0, length, true);
    NotifyLinesChanged(0, Count());
    for (int i = 0; i < Count(); ++i) {
        if (const int lineLength = spanLength(i); lineLength > mLongestLength) {
            mLongestIndex = i;
            mLongestLength = lineLength;
            NotifyMaxLineLengthChanged(i);
        }
    }
    NotifyLineCountChanged();
    // For an empty text this tells -1, since a length of 0 does not beat the starting 0.
    NotifyMaxLineLengthChanged(mLongestIndex);
}

void LineManager::reserveFor(int length)
{
    const size_t wanted = mEnds.size() + size_t(length / 32 + 1);
    if (wanted <= mEnds.capacity())
        return;
    // With a capacity of 100 and 101 wanted, this takes 150.
    const size_t room = std::max(wanted, mEnds.capacity() + mEnds.capacity() / 2);
    mEnds.reserve(room);
    mStarts.reserve(int(room));
}

int LineManager::scanInto(int first, int removeCount, int start, int end, bool atTextEnd)
{
    const int oldCount = Count();
    reserveFor(end - start);
    // The first lines found take the places of the lines replaced, the
    // others are appended and then moved into place.
    int k = 0;
    // Appended starts stand behind later lines until they are moved below, so the table must not
    // be searched before that.
    const auto found = [&](int lineStart, int delimiter) {
        if (k < removeCount) {
            mStarts.set(first + k, lineStart);
            mEnds[size_t(first + k)] = quint8(delimiter);
        } else {
            mStarts.append(lineStart);
            mEnds.push_back(quint8(delimiter));
        }
        ++k;
    };
    int lineStart = start;
    // The text's line ending is the last one scanned.
    int lastEnd = -1;
    int lastLength = 0;
    LineEndScan::forEach(*mBuffer, start, end, [&](int at, int length) {
        found(lineStart, length);
        lineStart = at + length;
        lastEnd = at;
        lastLength = length;
    });
    // Without a line end in the range the earlier lineEnding stays.
    if (lastEnd >= 0) {
        lineEnding = lastLength == 2 ? QStringLiteral("\r\n")
                                     : (mBuffer->charAt(lastEnd) == U'\r' ? QStringLiteral("\r") : QStringLiteral("\n"));
    }
    // At the end of the text the rest is a line even when empty: "ab\r" gives a second line at 3.
    // Elsewhere an empty rest is just the start of the line that follows.
    if (atTextEnd || lineStart < end)
        found(lineStart, 0);
    // With first 2, one line replaced, three found and five lines before, the two appended at 5
    // and 6 move to 3 and 4. Both stores are rotated alike so that each start keeps its end byte.
    // If no lines follow, the appended ones already stand right.
    if (k > removeCount && first + removeCount < oldCount) {
        mStarts.moveTail(first + removeCount, k - removeCount);
        std::rotate(mEnds.begin() + first + removeCount, mEnds.begin() + oldCount, mEnds.end());
    } else if (k < removeCount) {
        mStarts.erase(first + k, removeCount - k);
        mEnds.erase(mEnds.begin() + first + k, mEnds.begin() + first + removeCount);
    }
    return k;
}

void LineManager::spliceLines(int first, int removeCount, int regionStart, int end, bool atTextEnd, int delta)
{
    const int last = first + removeCount - 1;
    // Must run while the old lines are still in mMade.
    RemoveLineSymbols(first, last);
    const int oldLongest = mLongestLength;
    // The first line of a re-created region keeps its fold and block state;
    // lines split off a hidden line stay hidden with it. Plain lines keep no
    // state and stay unmade.
    const TextLinePtr *was = mMade.findShared(first);
    // A copy of the pointer, because the splice below drops the table's own.
    const TextLinePtr old = was && removeCount > 0 ? *was : nullptr;
    const int k = scanInto(first, removeCount, regionStart, end, atTextEnd);
    // The rescanned lines already hold their new starts; only those behind them still hold the old
    // ones.
    mStarts.shiftAfter(first + k - 1, delta);
    // Has to precede any lineAt() here, which would otherwise find an old line under a reused
    // index.
    mMade.splice(first, removeCount, k);
    // A longest line inside the region is gone, while one behind it only changes its number: three
    // lines replaced by one lower it by 2.
    if (mLongestIndex >= first && mLongestIndex <= last)
        mNeedsLongestRescan = true;
    else if (mLongestIndex > last)
        mLongestIndex += k - removeCount;
    if (old && k > 0) {
        if (old->folded || old->isBlockStart || old->isBlockEnd || old->icon || !old->visible) {
            // A visible line passes its state to the first new line only; a hidden line split in
            // three gives three hidden lines.
            for (int i = 0; i < (old->visible ? 1 : k); ++i)
                lineAt(first + i)->visible = old->visible;
            TextLine &front = *lineAt(first);
            front.folded = old->folded;
            front.isBlockStart = old->isBlockStart;
            front.isBlockEnd = old->isBlockEnd;
            front.icon = old->icon;
        }
    }
    if (removeCount > 0 && k > 0 && k != removeCount)
        mInvisible = -1;
    // Told after starts, end bytes and fold state agree, since receivers may ask for lines
    // straight away.
    NotifyLinesChanged(first, k);
    for (int index = first; index < first + k; ++index) {
        const int len = spanLength(index);
        // A line as long as the one it replaced keeps the longest place
        // without a rescan.
        if (len > mLongestLength || (mNeedsLongestRescan && len >= oldLongest)) {
            mNeedsLongestRescan = false;
            mLongestIndex = index;
            mLongestLength = len;
            NotifyMaxLineLengthChanged(index);
        }
    }
}

int LineManager::getLineNumberForOffset(int offset, int extra) const
{
    if (offset == 0)
        return 0;
    if (offset == mBuffer->Length() + extra) {
        if (mEnds.empty())
            return 0;
        // A last line with a line end of its own puts the text's end on the line after it, one
        // past the table.
        return delimiterOf(Count() - 1) > 0 ? Count() : Count() - 1;
    }
    return mStarts.find(offset);
}

bool LineManager::isLineEnd(int offset) const
{
    return eol(mBuffer->charAt(offset));
}

void LineManager::replace(int offset, int length, const QString &text)
{
    // Offsets count code points, while a QString holds UTF-16: a character above U+FFFF is one
    // here but two in text.size().
    replace(offset, length, text, GapBuffer::codePointCount(text));
}

void LineManager::replace(int offset, int length, const QString &text, int n)
{
    if (mEnds.empty()) {
        setText(mBuffer->Length());
        return;
    }
    // The text's length before the edit: 12 characters now, with 3 put in for 1, were 10.
    const int oldLength = mBuffer->Length() - n + length;
    length = std::clamp(length, 0, std::max(oldLength - offset, 0));
    const int h = std::max(mStarts.find(offset), 0);
    const int c0 = Count();
    const int fStart = mStarts.at(h);
    // The line as it was: the buffer already holds the edit.
    const int fLength = h + 1 < c0 ? mStarts.at(h + 1) - fStart : oldLength - fStart;
    TextLine &f = *lineAt(h, fLength);
    // Looks at both neighbours of the edit in the new text. A character typed between CR and LF
    // splits one line end into two, so such edits take the rescan below.
    const bool nearLineEnd = (offset > 0 && isLineEnd(offset - 1)) || isLineEnd(offset + n);
    const bool typedPlain = length == 0 && n == 1 && !eol(text.at(0).unicode()) && !nearLineEnd;
    // The removed character must lie before the line end: a line at 10 of length 6 with a
    // one-character end allows offsets 10 to 14.
    const bool deletedPlain = length == 1 && n == 0 && offset < fStart + f.length() - f.delimiterLength && !nearLineEnd;
    if (typedPlain || deletedPlain) {
        RemoveLineSymbols(h, h);
        f.shiftWords(offset - fStart, typedPlain ? 1 : -1,
                     typedPlain && text.at(0) != u' ' && text.at(0) != u'\t');
        f.setLength(f.length() + (typedPlain ? 1 : -1));
        // No line end changed, so the later starts are all that must follow.
        mStarts.shiftAfter(h, typedPlain ? 1 : -1);
        NotifyLineChanged(h);
        if (f.length() > mLongestLength) {
            mLongestIndex = h;
            mLongestLength = f.length();
            NotifyMaxLineLengthChanged(h);
        } else if (deletedPlain && h == mLongestIndex) {
            // Another line may be the longest now; rescanLengths() settles it below.
            mNeedsLongestRescan = true;
        }
    } else {
        // A line end typed or removed next to a CR may join that CR's line.
        int first = h;
        if (h > 0 && offset == fStart && mBuffer->charAt(offset - 1) == U'\r')
            first = h - 1;
        const int last = length > 0 ? std::max(h, mStarts.find(std::min(offset + length, oldLength))) : h;
        // Pasting at the end of a folded line's text unfolds it; typing one
        // character there does not.
        if (f.folded && offset == fStart + f.length() - f.delimiterLength && !(length == 0 && n == 1))
            toggleLineFolding(h);
        if (last > first && mInvisible > 0)
            mInvisible = -1;
        const TextLine *lastLine = madeLine(last);
        // Taken before the splice drops the line, and handed to the first new line.
        const HighlightContextPtr carried = lastLine ? lastLine->Context : nullptr;
        const int regionStart = mStarts.at(first);
        const int regionEnd = last + 1 < c0 ? mStarts.at(last + 1) : oldLength;
        const bool atTextEnd = last == Count() - 1;
        // The region's end in the edited text: an old end of 20 with 3 removed and 5 put in
        // becomes 22.
        const int newEnd = regionEnd - length + n;
        spliceLines(first, last - first + 1, regionStart, newEnd, atTextEnd, n - length);
        if (carried) {
            lineAt(first)->Context = carried;
            // spliceLines() told of this line before it had its context, so it is told again.
            NotifyLineChanged(first);
        }
    }
    if (mNeedsLongestRescan)
        rescanLengths();
    if (Count() != c0)
        NotifyLineCountChanged();
}

void LineManager::rescanLengths()
{
    // From the starts alone: the table and the buffer are in step here.
    std::tie(mLongestIndex, mLongestLength) = mStarts.widest(mBuffer->Length());
    mNeedsLongestRescan = false;
    // An empty table gives -1 here, and the length goes back to 0 for later comparisons.
    if (mLongestIndex >= 0)
        NotifyMaxLineLengthChanged(mLongestIndex);
    else
        mLongestLength = 0;
}

void LineManager::MarkAllLinesAsChanged()
{
    for (int i = 0; i < Count(); ++i)
        NotifyLineChanged(i);
}

void LineManager::clearDirtyLines()
{
    // Unmade lines stay unmade: a text of a million short lines would
    // otherwise make a million records each time an undo reaches the saved
    // state.
    for (quint8 &end : mEnds)
        end |= kClean;
    // Made lines carry their own flag; the byte is read only when a line is made.
    for (const MadeLines::Entry &made : mMade)
        made.line->isDirty = false;
}

void LineManager::setTabWidth(int tabWidth)
{
    mTabWidth = tabWidth;
    // Lines not made yet take the new width from mTabWidth in lineAt(). No notice is sent from
    // here.
    for (const MadeLines::Entry &made : mMade)
        made.line->setTabWidth(tabWidth);
}
