#include "editor/linemanager.h"

#include "editor/gapbuffer.h"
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
    return self && MessageCenter::hasRegistry()
        && MessageCenter::hasReceivers(Variant(std::const_pointer_cast<Object>(self)));
}

void LineManager::send(int code, const Variant &info2, const Variant &info3, const Variant &info4)
{
    if (!listened())
        return;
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
    lineAt(index);
    const TextLinePtr &line = mLines[size_t(index)].line;
    line->offset = mStarts.at(index);
    return line;
}

TextLine &LineManager::lineAt(int index, int length) const
{
    Slot &slot = mLines[size_t(index)];
    if (!slot.line) {
        slot.line = std::make_shared<TextLine>(mStarts.at(index), length >= 0 ? length : lineLength(index),
                                               slot.delimiter, mTabWidth);
        slot.line->isDirty = !slot.clean;
    }
    return *slot.line;
}

int LineManager::lineLength(int index) const
{
    if (const TextLine *line = madeLine(index))
        return line->length();
    const int end = index + 1 < Count() ? mStarts.at(index + 1) : mBuffer->Length();
    return end - mStarts.at(index);
}

void LineManager::clear()
{
    RemoveLineSymbols(0, Count() - 1);
    mLines.clear();
    mStarts.clear();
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
    // The lines go straight into the table, with room for lines of 32
    // characters on average: a text of a million lines touches no more
    // memory than the table takes.
    mLines.reserve(size_t(length / 32 + 1));
    mStarts.reserve(length / 32 + 1);
    scanLines(0, length, true, [this](int start, int delimiter) {
        mLines.push_back(Slot{nullptr, delimiter});
        mStarts.append(start);
    });
    NotifyLinesChanged(0, Count());
    for (int i = 0; i < Count(); ++i) {
        if (const int lineLength = this->lineLength(i); lineLength > mLongestLength) {
            mLongestIndex = i;
            mLongestLength = lineLength;
            NotifyMaxLineLengthChanged(i);
        }
    }
    NotifyLineCountChanged();
    NotifyMaxLineLengthChanged(mLongestIndex);
}

template<class Found>
void LineManager::scanLines(int start, int length, bool atTextEnd, Found &&found)
{
    const GapBuffer &buffer = *mBuffer;
    const int end = start + length;
    int s = start;
    // The text's line ending is the last one scanned.
    char32_t lastEnd = 0;
    int lastLength = 0;
    for (int p = buffer.findLineEnd(start, end); p < end; p = buffer.findLineEnd(p + 1, end)) {
        const char32_t c = buffer.charAt(p);
        int l = 1;
        if (c == U'\r' && p + 1 < end && buffer.charAt(p + 1) == U'\n')
            l = 2;
        lastEnd = c;
        lastLength = l;
        found(s, l);
        p += l - 1;
        s = p + 1;
    }
    if (lastEnd != 0)
        lineEnding = lastLength == 2 ? QStringLiteral("\r\n")
                                     : (lastEnd == U'\r' ? QStringLiteral("\r") : QStringLiteral("\n"));
    if (atTextEnd || s < end)
        found(s, 0);
}

std::vector<LineManager::Span> LineManager::scanLines(int start, int length, bool atTextEnd)
{
    std::vector<Span> made;
    // Room for lines of 32 characters on average: growing by doubling moved
    // every line found so far and touched twice the memory.
    made.reserve(size_t(length / 32 + 1));
    scanLines(start, length, atTextEnd, [&made](int s, int delimiter) { made.push_back(Span{s, delimiter}); });
    return made;
}

void LineManager::spliceLines(int first, int removeCount, const std::vector<Span> &made, int end, int delta)
{
    const int last = first + removeCount - 1;
    RemoveLineSymbols(first, last);
    const int oldLongest = mLongestLength;
    if (mLongestIndex >= first && mLongestIndex <= last)
        mNeedsLongestRescan = true;
    else if (mLongestIndex > last)
        mLongestIndex += int(made.size()) - removeCount;
    const int k = int(made.size());
    const auto spanLength = [&](int i) { return (i + 1 < k ? made[size_t(i + 1)].start : end) - made[size_t(i)].start; };
    // The first line of a re-created region keeps its fold and block state;
    // lines split off a hidden line stay hidden with it. Plain lines keep no
    // state and stay unmade.
    std::vector<TextLinePtr> kept;
    if (removeCount > 0 && k > 0) {
        if (const TextLine *old = madeLine(first); old
            && (old->folded || old->isBlockStart || old->isBlockEnd || old->icon || !old->visible)) {
            for (int i = 0; i < (old->visible ? 1 : k); ++i) {
                auto line = std::make_shared<TextLine>(made[size_t(i)].start, spanLength(i), made[size_t(i)].delimiter,
                                                       mTabWidth);
                line->visible = old->visible;
                kept.push_back(std::move(line));
            }
            TextLine &front = *kept.front();
            front.folded = old->folded;
            front.isBlockStart = old->isBlockStart;
            front.isBlockEnd = old->isBlockEnd;
            front.icon = old->icon;
        }
        if (k != removeCount)
            mInvisible = -1;
    }
    const auto slot = [&](int i) {
        return Slot{size_t(i) < kept.size() ? kept[size_t(i)] : nullptr, made[size_t(i)].delimiter};
    };
    const int common = std::min(k, removeCount);
    for (int i = 0; i < common; ++i) {
        mLines[size_t(first + i)] = slot(i);
        mStarts.set(first + i, made[size_t(i)].start);
    }
    if (k > removeCount) {
        if (size_t(first + common) == mLines.size()) {
            mLines.reserve(size_t(first + k));
            for (int i = common; i < k; ++i)
                mLines.push_back(slot(i));
        } else {
            mLines.insert(mLines.begin() + first + common, size_t(k - common), Slot{});
            for (int i = common; i < k; ++i)
                mLines[size_t(first + i)] = slot(i);
        }
        mStarts.insertRun(first + common, made, common);
    } else if (k < removeCount) {
        mLines.erase(mLines.begin() + first + k, mLines.begin() + first + removeCount);
        mStarts.erase(first + k, removeCount - k);
    }
    mStarts.shiftAfter(first + k - 1, delta);
    NotifyLinesChanged(first, k);
    for (int i = 0; i < k; ++i) {
        const int index = first + i;
        const int len = spanLength(i);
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
        if (mLines.empty())
            return 0;
        return mLines.back().delimiter > 0 ? Count() : Count() - 1;
    }
    return mStarts.find(offset);
}

bool LineManager::isLineEnd(int offset) const
{
    return eol(mBuffer->charAt(offset));
}

void LineManager::replace(int offset, int length, const QString &text)
{
    replace(offset, length, text, GapBuffer::codePointCount(text));
}

void LineManager::replace(int offset, int length, const QString &text, int n)
{
    if (mLines.empty()) {
        setText(mBuffer->Length());
        return;
    }
    const int oldLength = mBuffer->Length() - n + length;
    length = std::clamp(length, 0, std::max(oldLength - offset, 0));
    const int h = std::max(mStarts.find(offset), 0);
    const int c0 = Count();
    const int fStart = mStarts.at(h);
    // The line as it was: the buffer already holds the edit.
    const int fLength = h + 1 < c0 ? mStarts.at(h + 1) - fStart : oldLength - fStart;
    TextLine &f = lineAt(h, fLength);
    const bool nearLineEnd = (offset > 0 && isLineEnd(offset - 1)) || isLineEnd(offset + n);
    const bool typedPlain = length == 0 && n == 1 && !eol(text.at(0).unicode()) && !nearLineEnd;
    const bool deletedPlain = length == 1 && n == 0 && offset < fStart + f.length() - f.delimiterLength && !nearLineEnd;
    if (typedPlain || deletedPlain) {
        RemoveLineSymbols(h, h);
        f.shiftWords(offset - fStart, typedPlain ? 1 : -1);
        f.setLength(f.length() + (typedPlain ? 1 : -1));
        mStarts.shiftAfter(h, typedPlain ? 1 : -1);
        NotifyLineChanged(h);
        if (f.length() > mLongestLength) {
            mLongestIndex = h;
            mLongestLength = f.length();
            NotifyMaxLineLengthChanged(h);
        } else if (deletedPlain && h == mLongestIndex) {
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
        const HighlightContextPtr carried = lastLine ? lastLine->Context : nullptr;
        const int regionStart = mStarts.at(first);
        const int regionEnd = last + 1 < c0 ? mStarts.at(last + 1) : oldLength;
        const bool atTextEnd = last == Count() - 1;
        const int newEnd = regionEnd - length + n;
        spliceLines(first, last - first + 1, scanLines(regionStart, newEnd - regionStart, atTextEnd), newEnd,
                    n - length);
        if (carried) {
            lineAt(first).Context = carried;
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
    for (Slot &slot : mLines) {
        if (slot.line)
            slot.line->isDirty = false;
        else
            slot.clean = true;
    }
}

void LineManager::setTabWidth(int tabWidth)
{
    mTabWidth = tabWidth;
    for (const Slot &slot : mLines)
        if (slot.line)
            slot.line->setTabWidth(tabWidth);
}
