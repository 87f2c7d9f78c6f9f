/*
 * Lists a folder's children as plain sub-folders, plain files and others, and keeps the listings
 * in one table keyed by folder path. read() stamps the folder first, answers from the table when
 * the stamp still matches, and otherwise reads the directory and keeps the result if the folder
 * has settled. The Listing methods work from these lists and ask the disk only about the others.
 */
#include "storage/folderlistings.h"

#include "platform/clock.h"
#include "platform/folderentries.h"
#include "platform/text.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <memory>
#include <dirent.h>
#include <sys/stat.h>

namespace FileNames_PathsModule::FolderListings {

namespace {

// Seconds a folder must have stood unchanged before its listing is kept.
constexpr qint64 kSettleSeconds = 2;
// Beyond this many folders every kept listing is dropped.
constexpr qsizetype kMaxKept = 20000;

// Device and inode notice another folder put under the same path. The change time is compared too,
// because a program can set the modification time back but not this one.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const Stamp &o) const
    {
        return device == o.device && inode == o.inode && modified.tv_sec == o.modified.tv_sec
               && modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec
               && changed.tv_nsec == o.changed.tv_nsec;
    }
};

struct Kept {
    Stamp stamp;
    Listing listing;
};

// Held through pointers: the table's first block of entries stays small
// (a start-up lists a handful of folders).
QHash<QString, std::shared_ptr<const Kept>> &kept()
{
    static QHash<QString, std::shared_ptr<const Kept>> listings;
    return listings;
}

// Fails for a missing path and for anything but a folder. stat follows links, so a path that is a
// link is stamped by its target.
bool stampOf(const QByteArray &path, Stamp &stamp)
{
    struct stat st;
    if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    stamp = {st.st_dev, st.st_ino, st.st_mtim, st.st_ctim};
    return true;
}

// Works in whole seconds with a strict comparison: a folder last changed at second 100 is not
// settled at 102 but is at 103. A time stamp in the future gives a negative age and so counts as
// unsettled.
bool settled(const Stamp &stamp)
{
    const qint64 now = Clock::currentMSecsSinceEpoch() / 1000;
    const qint64 last = std::max(stamp.modified.tv_sec, stamp.changed.tv_sec);
    return now - last > kSettleSeconds;
}

Listing readFolder(const QByteArray &path)
{
    Listing listing;
    const bool opened = FolderEntries::ForEach(path, [&listing](const char *entryName, unsigned char kind) {
        const QString name = QFile::decodeName(entryName);
        // The kind describes the entry itself, so a link lands in others even when it points to a
        // folder. Some file systems report no kind, and those entries go there too.
        if (kind == DT_DIR)
            listing.folders.append(name);
        else if (kind == DT_REG)
            listing.files.insert(name);
        else
            listing.others.append(name);
    });
    if (!opened)
        return listing;
    for (const QString &name : std::as_const(listing.files)) {
        // A new key starts as an empty string, which the first name replaces. The set has no fixed
        // order, so listedBefore picks the winner: of "Map.xml" and "map.xml" it is "Map.xml".
        QString &first = listing.foldedFiles[Text::Fold(name)];
        if (first.isEmpty() || listedBefore(name, first))
            first = name;
    }
    std::sort(listing.folders.begin(), listing.folders.end(), listedBefore);
    std::sort(listing.others.begin(), listing.others.end(), listedBefore);
    return listing;
}

// Status of a link or an entry of unknown kind, following links.
bool statChild(const QString &folderPath, const QString &name, struct stat &st)
{
    return ::stat(QFile::encodeName(folderPath + u'/' + name).constData(), &st) == 0;
}

bool isLink(const QString &folderPath, const QString &name)
{
    struct stat st;
    return ::lstat(QFile::encodeName(folderPath + u'/' + name).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

} // namespace

// The exact comparison breaks ties, so names differing only in case still have a fixed order:
// "A.xml" comes before "a.xml".
bool listedBefore(const QString &a, const QString &b)
{
    const int folded = Text::Compare(a, b);
    return folded != 0 ? folded < 0 : a < b;
}

QString Listing::fileNamed(const QString &folderPath, const QString &name) const
{
    if (files.contains(name))
        return name;
    struct stat st;
    // A link whose target is gone fails the status call and so does not count as a file.
    const auto isFile = [&](const QString &other) { return statChild(folderPath, other, st) && !S_ISDIR(st.st_mode); };
    if (others.contains(name) && isFile(name))
        return name;
    QString found = foldedFiles.value(Text::Fold(name));
    // Links come in listing order: the first that matches may precede the plain file.
    for (const QString &other : others) {
        // Both orders agree, so once a link no longer precedes the plain file, no later one can.
        // Asked for "a.XML" with a link "A.xml" and a plain "a.xml", the link is returned.
        if (!found.isEmpty() && !listedBefore(other, found))
            break;
        if (Text::Equals(other, name) && isFile(other))
            return other;
    }
    return found;
}

QList<SubFolder> Listing::subFolders(const QString &folderPath) const
{
    QList<SubFolder> result;
    result.reserve(folders.size());
    for (const QString &name : folders)
        result.append({name, false});
    if (others.isEmpty())
        return result;
    for (const QString &name : others) {
        struct stat st;
        // An entry of unknown kind may be an ordinary folder, so isLink is asked separately;
        // FolderWalk::enter resolves and checks only links.
        if (statChild(folderPath, name, st) && S_ISDIR(st.st_mode))
            result.append({name, isLink(folderPath, name)});
    }
    std::sort(result.begin(), result.end(),
              [](const SubFolder &a, const SubFolder &b) { return listedBefore(a.name, b.name); });
    return result;
}

Listing read(const QString &folderPath)
{
    const QByteArray path = QFile::encodeName(folderPath);
    Stamp stamp;
    // The stamp is taken before the directory is read. A change during the reading then leaves the
    // older stamp with the listing, and the next call reads again.
    if (!stampOf(path, stamp))
        return Listing();
    const auto found = kept().constFind(folderPath);
    if (found != kept().constEnd() && (*found)->stamp == stamp)
        return (*found)->listing;
    Listing listing = readFolder(path);
    if (settled(stamp)) {
        if (kept().size() >= kMaxKept)
            kept().clear();
        kept().insert(folderPath, std::make_shared<const Kept>(Kept{stamp, listing}));
    } else {
        // The kept listing did not match the stamp, so it is dropped rather than left until the
        // folder settles.
        kept().remove(folderPath);
    }
    return listing;
}

void clear()
{
    kept().clear();
}

} // namespace FileNames_PathsModule::FolderListings
