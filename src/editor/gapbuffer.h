#pragma once
// The text of one code-editor field: its characters with one movable hole
// (the gap) at the place of the last edit, so typing and deleting near the
// caret only moves the characters between the previous and the new place.
// Offsets, counts and lengths count characters (code points) from 0.
//
// The text is held as its UTF-16 units, a character beyond the Basic
// Multilingual Plane as its pair of surrogates, and a text loaded shares the
// string it came from until its first edit: loading megabytes copies none
// of them. The places of the pairs, few in all but rare texts, are kept
// aside, so that a character's offset tells its unit's at once.
#include "platform/spareblocks.h"

#include <QString>
#include <string>
#include <utility>
#include <vector>

class GapBuffer
{
public:
    GapBuffer() = default;
    // A text of at least copiedLaterLeast units, shared still at its first
    // edit, takes a block of the buffer's own then, its units copied there
    // later (see copyUnderWay); a shorter one is copied at once. A million
    // by default.
    explicit GapBuffer(int copiedLaterLeast) : mCopiedLaterLeast(copiedLaterLeast) {}

    int Length() const { return storageSize() - GapLength() - astralCount(); }
    // In UTF-16 units, as the store and the gap are.
    int GapLength() const { return mGapEnd - mGapStart; }
    // Diagnostic line: physical size, logical length, gap length, last op.
    QString Stats() const;
    int storageSize() const { return int(mUnits.size()); }
    // The character the gap stands before.
    int gapStart() const { return mGapStart - int(mAstralBefore.size()); }

    // Loads a whole text; the gap is left empty in its middle. The text is
    // shared, not copied, unless it holds a lone surrogate.
    void setText(const QString &text);
    // The same, told whether text holds surrogates (known from a pass made
    // elsewhere).
    void setText(const QString &text, bool surrogates);
    // The same, told the places of the text's surrogate pairs (the index of
    // each first unit, in order), found elsewhere, and that it holds no
    // lone surrogate: a text of megabytes is not read again to find them.
    void setText(const QString &text, std::vector<int> pairs);
    // Replaces count characters at offset (a count past the end stops at the
    // end). An offset outside 0 … Length is reported and changes nothing.
    // A text that replaces all there is is loaded as by setText.
    bool replace(int offset, int count, const QString &text);
    bool insert(int offset, const QString &text) { return replace(offset, 0, text); }
    // False, with nothing changed, for an offset outside 0 … Length or an
    // empty buffer.
    bool remove(int offset, int count);

    // count characters from offset, shortened at the end; "" for a count
    // below 1 or an empty buffer; an offset outside 0 … Length is reported.
    QString getText(int offset, int count) const;
    // The whole text. It shares the buffer's block instead of copying it
    // (the gap is moved to the end first): the buffer takes a block of its
    // own again at its next edit, or before through takeOwnBlock.
    QString wholeText();
    // One character as text; "" outside 0 … Length - 1.
    QString getCharAt(int offset) const;
    // The character's code modulo 256; 0 outside 0 … Length - 1.
    int getByteAt(int offset) const;
    // The character's whole code; 0 outside 0 … Length - 1.
    char32_t charAt(int offset) const
    {
        if (offset < 0 || offset >= Length())
            return 0;
        if (astralCount() > 0 || copyUnderWay())
            return charAtUnit(astralCount() > 0 ? unitOf(offset) : offset);
        const int at = offset < mGapStart ? offset : offset + GapLength();
        return char32_t(mUnits.constData()[at].unicode());
    }
    // Copies up to count characters from offset to out, shortened at the
    // end of the text; gives how many it copied (0 outside the text).
    int copyChars(int offset, int count, char32_t *out) const;
    // The UTF-16 units of count characters from offset as one run of
    // memory, read where they lie; null when the run holds a character
    // beyond the plane (count characters are more units then) or crosses
    // the gap or the end.
    const char16_t *unitsRun(int offset, int count) const
    {
        if (offset < 0 || count < 0 || offset > Length() - count)
            return nullptr;
        int from = offset;
        if (astralCount() > 0) {
            from = unitOf(offset);
            if (unitOf(offset + count) - from != count)
                return nullptr;
        }
        if (copyUnderWay())
            return runOf(from, count);
        const auto *data = reinterpret_cast<const char16_t *>(mUnits.constData());
        if (from + count <= mGapStart)
            return data + from;
        return from >= mGapStart ? data + from + GapLength() : nullptr;
    }
    // The first offset in [from, to) holding CR or LF; to when none does.
    int findLineEnd(int from, int to) const;
    // The largest count of characters that may be removed at offset.
    int clampCount(int offset, int count) const;
    // UTF-16 units of the first count characters, and the characters in the
    // first units units (a unit inside a pair counts its character in),
    // each clamped to the text. Without characters beyond the Basic
    // Multilingual Plane, the usual case, both are the number itself, and
    // with a few a search among their places: a caret's place in a text of
    // megabytes is told without reading it.
    int utf16Length(int count) const;
    int codePointsIn(int units) const;

    // A loaded text still shared with its string, or a text shared out by
    // wholeText, is copied, up to units at a time, into a block of the
    // buffer's own with room to type and paste into, so that the next edit
    // of megabytes copies nothing. True once the text has such a block (or
    // needs none), false while steps remain.
    bool takeOwnBlock(int units);
    // Whether units of the text are still read from the text loaded: an
    // edit came before the copy into the buffer's own block was done, and
    // took the block with the rest left to copy (the first key typed into a
    // text of megabytes just opened copies none of them). takeOwnBlock goes
    // on with them.
    bool copyUnderWay() const { return !mPendingBefore.empty() || !mPendingAfter.empty(); }
    // Whether takeOwnBlock has begun to fill a block and not finished.
    bool ownBlockBegun() const { return !mOwnBlock.isNull(); }
    // Lets go of the blocks of long texts the buffer let go of, kept for
    // its next long text (a short text loaded anew needs none).
    void dropSpareBlocks() { mSpare.clear(); }
    // Takes same, a copy of loaded, in the place of loaded, shared: the
    // owner of the text loaded made a copy of its own, and the buffer's own
    // copy is made from that one, the text loaded let go of at once rather
    // than kept for a later copy (three whole copies of a text of megabytes
    // were held). False, with nothing changed, once the buffer was edited
    // or has its own block, or holds another text than loaded.
    bool shareEqualText(const QString &loaded, const QString &same);
    // The owner of text goes on editing it where it lies: a buffer still
    // reading it (loaded, or its own copy of it under way) finishes its copy
    // now, and neither it nor its spare blocks hold text after. (Held on,
    // it made the owner's next edit copy megabytes again.)
    void letGoOf(const QString &text);

    // Converts a QString to code points: a lone surrogate becomes U+FFFD.
    static std::u32string toCodePoints(const QString &text);
    static int codePointCount(const QString &text);

private:
    bool checkBounds(int offset) const;
    // Whether the buffer holds text in a block of its own, not shared.
    bool holdsOwnCopyOf(const QString &text) const;
    // Moves the gap to a unit place between characters.
    void placeGap(int unit);
    // Whether an edit of count at offset putting n in takes the whole text's
    // place, so that the new text is loaded instead.
    bool replacesAll(int offset, int count, int n) const;
    void ensureBufferSize(int need);

    int astralCount() const { return int(mAstralBefore.size() + mAstralAfter.size()); }
    // The unit place, the gap left out, of the index-th character beyond
    // the plane in the text.
    int astralUnit(int index) const;
    // The unit place, the gap left out, of the character at offset
    // (0 … Length).
    int unitOf(int offset) const;
    // The characters beyond the plane that start before the unit place.
    int astralsBefore(int unit) const;
    // The character starting at a unit place, the gap left out.
    char32_t charAtUnit(int unit) const;
    // Notes the pairs of the n units just written at the gap, the gap's
    // first place, and turns lone surrogates there into U+FFFD.
    void notePutUnits(int n);

    // Unit places with the gap left out, as unitOf gives them.
    int unitLength() const { return storageSize() - GapLength(); }
    // Units read where they lie: the first at units, the run going on up
    // to the unit place end (the gap, a stretch still to copy, or the end).
    struct Run {
        const char16_t *units = nullptr;
        int end = 0;
    };
    // The run at unit (0 … unitLength - 1).
    Run runAt(int unit) const;
    // Calls f(units, n) for the runs of unit places [from, to) in order,
    // while it gives true.
    template<class F>
    void forEachRun(int from, int to, F f) const;
    // count units from unit as one run of memory, or null.
    const char16_t *runOf(int unit, int count) const;
    // The places in the store (start, count) of the units of [from, to)
    // copied there already: those a move or a new block carries.
    std::vector<std::pair<int, int>> copiedRuns(int from, int to) const;
    // mOwnBlock made a block with room for the text and a gap, unless it is.
    void prepareOwnBlock();
    // Once no stretch is left to copy, lets go of the text loaded.
    void letGoOfSourceOnceCopied();
    // Takes a block of the buffer's own for the text still shared, with
    // what the copy under way has not reached left to read from the text.
    void adoptBlock();
    // Splits the stretch still to copy that holds unit inside, so that
    // none straddles the gap placed there.
    void splitPendingAt(int unit);
    // Copies up to units units still to copy (a pair whole).
    void copyPending(int units);

    // The text as UTF-16 units: shared with the string loaded until the
    // first edit gives it its own.
    QString mUnits;
    // The block takeOwnBlock fills, its first places copied so far.
    QString mOwnBlock;
    // Blocks of long texts let go of (or handed on and let go of since),
    // whose pages are touched already: the next block of the text's size
    // is taken from them rather than fresh from the system.
    SpareBlocks mSpare;
    // The stretch of offsets unitOf found last: those after from up to to
    // (the offset of the next character beyond the plane, or past the end)
    // have pairs such characters before them. A gap moving keeps it true,
    // an edit voids it.
    struct Stretch {
        int from = -1;
        int to = -1;
        int pairs = 0;
    };
    mutable Stretch mStretch;
    // The places of the characters beyond the plane (their high surrogate):
    // before the gap as unit places, in order; after it as distances from
    // the store's end, in order, the nearest to the gap last. An edit at the
    // gap, its growth and its moves touch only the places they pass.
    std::vector<int> mAstralBefore;
    std::vector<int> mAstralAfter;
    int mGapStart = 0;
    int mGapEnd = 0;
    // A stretch of the store not copied into it yet, read from mSource:
    // count units from source there. Before the gap, at is its first unit
    // place; after it, the distance of its first unit from the store's end,
    // as for the pairs. Neither list's stretches straddle the gap; they are
    // in the pairs' order, the nearest to the gap last.
    struct Pending {
        int at = 0;
        int count = 0;
        int source = 0;
    };
    std::vector<Pending> mPendingBefore;
    std::vector<Pending> mPendingAfter;
    // The text the stretches are read from, shared, not copied.
    QString mSource;
    // Whether the text loaded is kept as a spare block once copied: not
    // one its owner goes on editing where it lies (a cell's copy with room),
    // which a spare reference would make it copy again.
    bool mKeepLoaded = true;
    int mCopiedLaterLeast = 1 << 20;
};
