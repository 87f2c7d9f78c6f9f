#include "dice/sets/dicesetfileseen.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>

namespace DiceSetFileSeen {

namespace {

QString pathOf(const FolderItemPtr &file) { return file ? file->AbsolutePath() : QString(); }

bool samePath(const DiceSetClass &set, const FolderItemPtr &file)
{
    return file && set.fileSeen && set.fileSeen->path == pathOf(file);
}

void note(DiceSetClass &set, const FolderItemPtr &file, const QByteArray &digest)
{
    const Stamp now = StampOf(file);
    set.fileSeen = DiceSetClass::FileSeen{pathOf(file), now.time, now.bytes, digest};
}

// By file, the digest of its bytes when this program last wrote or read it,
// and of the text the set read from those bytes writes: a set read again
// from the same bytes (each load reads every file) is not laid out again.
struct Known {
    QByteArray bytes;
    QByteArray own;
};
QHash<QString, Known> &known()
{
    static QHash<QString, Known> byPath;
    return byPath;
}

} // namespace

QByteArray Digest(const QByteArray &text) { return QCryptographicHash::hash(text, QCryptographicHash::Sha256); }

Stamp StampOf(const FolderItemPtr &file)
{
    const QFileInfo info(pathOf(file));
    if (!file || !info.isFile())
        return {};
    return {info.lastModified(), info.size()};
}

void NoteRead(DiceSetClass &set, const FolderItemPtr &file, const QByteArray &bytes,
              const std::function<QString()> &ownText)
{
    const QByteArray digest = Digest(bytes);
    Known &seen = known()[pathOf(file)];
    if (seen.bytes != digest || seen.own.isEmpty())
        seen = {digest, Digest(ownText().toUtf8())};
    note(set, file, seen.own);
}

void NoteWritten(DiceSetClass &set, const FolderItemPtr &file, const QByteArray &digest)
{
    // The set's own text is what a set read back from the file writes.
    known()[pathOf(file)] = {digest, digest};
    note(set, file, digest);
}

bool Unchanged(const DiceSetClass &set, const FolderItemPtr &file, const QByteArray &digest)
{
    return samePath(set, file) && set.fileSeen->digest == digest;
}

bool WrittenElsewhere(const DiceSetClass &set, const FolderItemPtr &file)
{
    if (!samePath(set, file))
        return false;
    const Stamp now = StampOf(file);
    return now.time.isValid() && set.fileSeen->time.isValid()
           && (now.time != set.fileSeen->time || now.bytes != set.fileSeen->bytes);
}

bool Holds(const DiceSetClass &set, const FolderItemPtr &file, const QByteArray &digest)
{
    return Unchanged(set, file, digest) && StampOf(file).time.isValid();
}

} // namespace DiceSetFileSeen
