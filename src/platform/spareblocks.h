#pragma once
// Blocks of long texts an owner let go of, kept for its next long text.
// Memory new to the process is dear where every page is cleared on its
// first touch (a text of 50 MB copied into a fresh block holds the window
// for a third of a second, into a block touched before for a tenth of
// that). A block handed on (to an undo step, a cell, the clipboard) is
// kept by reference and taken again only once no one else holds it.
// At most two blocks are kept, the larger ones.
#include <QString>
#include <array>

class SpareBlocks
{
public:
    // Blocks of fewer characters are cheap to make again, and not kept.
    static constexpr qsizetype kLeast = qsizetype(1) << 20;

    // Keeps the block under text. A null or short one changes nothing, nor
    // one the text fills (as read from a file): too small for the text
    // grown by a key, it would never serve, and the system may reuse it.
    void keep(const QString &text);
    // An empty string in a kept block with room for at least capacity
    // characters that no one else holds; a null string when there is none
    // (or capacity is short: a short text takes no long text's block).
    QString take(qsizetype capacity);
    // An empty text with room for size characters and extra more: a kept
    // block when one serves, else a new one with a quarter more room.
    QString takeOrMake(qsizetype size, qsizetype extra);
    // Lets go of text's block if it is kept: its owner holds it again.
    void release(const QString &text);
    // Lets go of every block kept.
    void clear() { mBlocks = {}; }
    bool isEmpty() const;

private:
    std::array<QString, 2> mBlocks;
};
