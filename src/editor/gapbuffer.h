#pragma once
// The text of one code-editor field: its characters with one movable hole
// (the gap) at the place of the last edit, so typing and deleting near the
// caret only moves the characters between the previous and the new place.
// Offsets, counts and lengths count characters (code points) from 0.
//
// A text within the Basic Multilingual Plane, by far the usual case, is held
// as its UTF-16 units, and a text loaded shares the string it came from until
// its first edit: loading megabytes copies none of them. The first character
// beyond that plane turns the store to 32-bit characters.
#include "platform/spareblocks.h"

#include <QString>
#include <memory>
#include <vector>

// Leaves new characters unset: the buffer writes every place it grows by
// before reading it, so zero-filling megabytes first would only cost time.
template<class T>
struct UninitializedAllocator : std::allocator<T> {
    template<class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template<class U>
    UninitializedAllocator(const UninitializedAllocator<U> &) noexcept {}
    template<class U>
    void construct(U *p) noexcept
    {
        ::new (static_cast<void *>(p)) U;
    }
    template<class U, class... Args>
    void construct(U *p, Args &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
};

using CodePoints = std::vector<char32_t, UninitializedAllocator<char32_t>>;

class GapBuffer
{
public:
    GapBuffer() = default;

    int Length() const { return storageSize() - GapLength(); }
    int GapLength() const { return mGapEnd - mGapStart; }
    // Diagnostic line: physical size, logical length, gap length, last op.
    QString Stats() const;
    int storageSize() const { return mWide ? int(mStorage.size()) : int(mUnits.size()); }
    int gapStart() const { return mGapStart; }

    // Loads a whole text; the gap is left empty in its middle. A text without
    // surrogates is shared, not copied.
    void setText(const QString &text);
    // The same, told whether text holds surrogates (known from a pass made
    // elsewhere).
    void setText(const QString &text, bool surrogates);
    // A text holding surrogates as the buffer keeps it, one place a
    // character with room to grow: made ahead, off the window's thread, for
    // the setText below.
    struct WideText {
        CodePoints chars;
        int astral = 0;
    };
    static WideText wideTextOf(const QString &text);
    void setText(WideText wide);
    // Replaces count characters at offset (a count past the end stops at the
    // end). An offset outside 0 … Length is reported and changes nothing.
    // A text that replaces all there is is loaded as by setText.
    bool replace(int offset, int count, const QString &text);
    bool replace(int offset, int count, const char32_t *chars, int n);
    bool insert(int offset, const QString &text) { return replace(offset, 0, text); }
    // False, with nothing changed, for an offset outside 0 … Length or an
    // empty buffer.
    bool remove(int offset, int count);

    // count characters from offset, shortened at the end; "" for a count
    // below 1 or an empty buffer; an offset outside 0 … Length is reported.
    QString getText(int offset, int count) const;
    // The whole text. Within the plane it shares the buffer's block instead
    // of copying it (the gap is moved to the end first): the buffer takes a
    // block of its own again at its next edit, or before through
    // takeOwnBlock.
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
        const size_t at = size_t(offset < mGapStart ? offset : offset + GapLength());
        return mWide ? mStorage[at] : char32_t(mUnits.constData()[at].unicode());
    }
    // Copies up to count characters from offset to out, shortened at the
    // end of the text; gives how many it copied (0 outside the text).
    int copyChars(int offset, int count, char32_t *out) const;
    // The UTF-16 units of count characters from offset as one run of
    // memory, read where they lie; null when the text is held as 32-bit
    // characters or the run crosses the gap or the end.
    const char16_t *unitsRun(int offset, int count) const
    {
        if (mWide || offset < 0 || count < 0 || offset > Length() - count)
            return nullptr;
        const auto *data = reinterpret_cast<const char16_t *>(mUnits.constData());
        if (offset + count <= mGapStart)
            return data + offset;
        return offset >= mGapStart ? data + offset + GapLength() : nullptr;
    }
    // The first offset in [from, to) holding CR or LF; to when none does.
    int findLineEnd(int from, int to) const;
    // The largest count of characters that may be removed at offset.
    int clampCount(int offset, int count) const;
    // UTF-16 units of the first count characters, and the characters in the
    // first units units (a unit inside a pair counts its character in),
    // each clamped to the text. Without characters beyond the Basic
    // Multilingual Plane, the usual case, both are the number itself: a
    // caret's place in a text of megabytes is told without reading it.
    int utf16Length(int count) const;
    int codePointsIn(int units) const;

    // A loaded text still shared with its string, or a text shared out by
    // wholeText, is copied, up to units at a time, into a block of the
    // buffer's own with room to type and paste into, so that the next edit
    // of megabytes copies nothing. True once the text has such a block (or
    // needs none), false while steps remain.
    bool takeOwnBlock(int units);
    // Lets go of the blocks of long texts the buffer let go of, kept for
    // its next long text (a short text loaded anew needs none).
    void dropSpareBlocks() { mSpare.clear(); }

    // Converts a QString to code points: a lone surrogate becomes U+FFFD.
    static CodePoints toCodePoints(const QString &text);
    static int codePointCount(const QString &text);

private:
    bool checkBounds(int offset) const;
    void placeGap(int offset);
    // Whether an edit of count at offset putting n in takes the whole text's
    // place, so that the new text is loaded instead.
    bool replacesAll(int offset, int count, int n) const;
    void ensureBufferSize(int need);
    // Characters beyond the Basic Multilingual Plane in [from, to).
    int astralIn(int from, int to) const;
    // The replace of n UTF-16 units without surrogates.
    bool replaceUnits(int offset, int count, const char16_t *units, int n);
    // The store turned to 32-bit characters, the gap where it was.
    void widen();
    // Bytes a place takes, and the places' first byte.
    size_t unitBytes() const { return mWide ? sizeof(char32_t) : sizeof(char16_t); }
    const char *bytes() const;
    char *writableBytes();

    // The text as UTF-16 units while it is within the plane (mWide false):
    // shared with the string loaded until the first edit gives it its own.
    QString mUnits;
    // The block takeOwnBlock fills, its first places copied so far.
    QString mOwnBlock;
    // Blocks of long texts let go of (or handed on and let go of since),
    // whose pages are touched already: the next block of the text's size
    // is taken from them rather than fresh from the system.
    SpareBlocks mSpare;
    // The text as 32-bit characters once one is beyond the plane.
    CodePoints mStorage;
    bool mWide = false;
    // Characters held beyond the Basic Multilingual Plane.
    int mAstral = 0;
    int mGapStart = 0;
    int mGapEnd = 0;
};
