#pragma once
// What a dice set's file held when this program last read or wrote the set:
// a write that would put the same text back is skipped (the file keeps its
// time), and a file written since by another copy of the program or another
// window is told apart from one only this program wrote.
#include "dice/sets/dicesetclass.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace DiceSetFileSeen {

QByteArray Digest(const QByteArray &text);
// The set was read from file, whose bytes were bytes; ownText gives the
// text the set, as read, would write. The set is noted by that text, not by
// the bytes: the same values in another layout (the table editor names the
// elements otherwise) are no change made here. ownText is called only for
// bytes this program has not written or read at that path before.
void NoteRead(DiceSetClass &set, const FolderItemPtr &file, const QByteArray &bytes,
              const std::function<QString()> &ownText);
// The set was written into file as text.
void NoteWritten(DiceSetClass &set, const FolderItemPtr &file, const QByteArray &digest);
// Whether file, as it is now, holds text of that digest as this program saw
// it last: the set has not changed since, and nothing wrote the file since.
bool Holds(const DiceSetClass &set, const FolderItemPtr &file, const QByteArray &digest);
// Whether the set would write text of that digest into file where it was
// last read from or written into, unchanged in this program since then.
bool Unchanged(const DiceSetClass &set, const FolderItemPtr &file, const QByteArray &digest);
// Whether file was written by someone else since this program last read or
// wrote it for the set (False for a file gone, or never seen).
bool WrittenElsewhere(const DiceSetClass &set, const FolderItemPtr &file);

// The file's time and size now, to hold a choice made about it to that state.
struct Stamp {
    QDateTime time;
    qint64 bytes = -1;
    bool operator==(const Stamp &) const = default;
};
Stamp StampOf(const FolderItemPtr &file);

} // namespace DiceSetFileSeen
