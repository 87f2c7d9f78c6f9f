#pragma once
// Blocks for the long texts of a document about to be read, made ready a
// slice at a time: their pages touched before the read takes them. A cell
// of fifty megabytes read into fresh memory held the window for a quarter
// of a second in one step where pages are cleared on their first touch
// (a program just started has no memory it touched before).
#include <QByteArray>
#include <QString>
#include <vector>

namespace XMLmodule::detail {

class TextBlocks
{
public:
    // Looks for the long texts of bytes, a document's.
    explicit TextBlocks(QByteArray bytes);

    // One slice of the work; false once the blocks are ready.
    bool step();
    // The blocks, empty, each with room for one long text of the document
    // (as many characters as its bytes, and one more).
    std::vector<QString> take() { return std::move(mBlocks); }
    // How far the work has come, from 0 to 1 (the look through the bytes
    // its first half).
    double fraction() const;

    // A text of this many bytes or more is long.
    static constexpr qsizetype kLong = qsizetype(4) << 20;
    // Bytes looked through a step, and characters made ready a step (some
    // 4 MB, a few milliseconds even where pages are dear).
    static constexpr qsizetype kSlice = qsizetype(8) << 20;
    static constexpr qsizetype kReadySlice = qsizetype(2) << 20;

private:
    QByteArray mBytes;
    qsizetype mScanned = 0;
    // Where the last markup began: a text runs up to the next.
    qsizetype mMarkup = 0;
    std::vector<qsizetype> mLengths;
    std::vector<QString> mBlocks;
    // The block being touched, and how far.
    size_t mBlock = 0;
    qsizetype mTouched = 0;
    qsizetype mSize = 0;
    qsizetype mRoom = 0; // of all blocks
    qsizetype mReady = 0; // of the blocks made ready
};

} // namespace XMLmodule::detail
