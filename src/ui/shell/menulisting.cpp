// Whether a menu listed from folders would show anything else if it were
// built again. Each build notes the folders it read, with their modification
// times and what it found in them. At the next menu enabling a folder whose
// time has not moved, and had settled before it was read, needs no look;
// any other folder is read again, and the menu is built again only when its
// entries differ. Folders that start-up or an editor's save just touched
// therefore cost a directory listing, not a menu of thousands of items.
#include "ui/shell/menumodule.h"

#include "ui/shell/keymodifierinfoclass.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <algorithm>

namespace MenuModule {

namespace {

// A folder changed this recently may change again within the file system's
// time resolution without its time moving: its time alone is not trusted.
constexpr qint64 kUnsettledMs = 200;

struct ListedFolder {
    QString path;
    QString only; // when set, the one entry of that name is all the build looked at
    qint64 changed = -1; // modification time in ms; -1 for a missing folder
    qint64 readAt = 0;   // when its entries were read
    QByteArray entries;  // digest of the names and kinds read then
};

struct Listing {
    QString root;
    bool shift = false; // Shift turns script captions into "Edit ..."
    QList<ListedFolder> folders;
};

} // namespace
} // namespace MenuModule

Q_DECLARE_METATYPE(MenuModule::Listing)

namespace MenuModule {

namespace {

const char *const kListing = "vl_listing";

QList<ListedFolder> *gReading = nullptr; // the folders the build under way reads

qint64 changedMs(const QString &folder)
{
    const QDateTime changed = QFileInfo(folder).lastModified();
    return changed.isValid() ? changed.toMSecsSinceEpoch() : -1;
}

QFileInfoList entriesOf(const QString &folder)
{
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                      QDir::NoSort);
}

QByteArray digestOf(bool exists, const QFileInfoList &entries, const QString &only)
{
    QStringList names;
    names.reserve(entries.size());
    for (const QFileInfo &info : entries)
        if (only.isEmpty() || info.fileName().compare(only, Qt::CaseInsensitive) == 0)
            names.append(info.fileName() + (info.isDir() ? QStringLiteral("/") : QString()));
    std::sort(names.begin(), names.end());
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(exists ? QByteArrayView("+") : QByteArrayView("-"));
    for (const QString &name : names) {
        hash.addData(name.toUtf8());
        hash.addData(QByteArrayView("\n"));
    }
    return hash.result();
}

// The folder as it is now; times are taken before the entries are read, so
// that a change during the read shows as a change next time.
ListedFolder readNow(const QString &path, const QString &only, QFileInfoList *entries)
{
    ListedFolder folder;
    folder.path = path;
    folder.only = only;
    folder.changed = changedMs(path);
    folder.readAt = QDateTime::currentMSecsSinceEpoch();
    const QFileInfoList read = folder.changed < 0 ? QFileInfoList() : entriesOf(path);
    folder.entries = digestOf(folder.changed >= 0, read, only);
    if (entries)
        *entries = read;
    return folder;
}

bool stillShows(Listing &listing, const QString &root)
{
    if (listing.root != root || listing.shift != KeyModifierInfoClass().shiftDown)
        return false;
    for (ListedFolder &folder : listing.folders) {
        const qint64 changed = changedMs(folder.path);
        if (changed >= 0 && changed == folder.changed && changed < folder.readAt - kUnsettledMs)
            continue;
        ListedFolder now = readNow(folder.path, folder.only, nullptr);
        if (now.entries != folder.entries)
            return false;
        folder = now;
    }
    return true;
}

} // namespace

QFileInfoList ReadFolderForMenu(const QString &folder, const QString &only)
{
    QFileInfoList entries;
    ListedFolder read = readNow(folder, only, &entries);
    if (gReading)
        gReading->append(std::move(read));
    return entries;
}

void BuildWhenChanged(QMenu *menu, const QString &root, const std::function<void()> &build)
{
    const QVariant stored = menu->property(kListing);
    if (stored.isValid()) {
        Listing listing = stored.value<Listing>();
        if (stillShows(listing, root)) {
            menu->setProperty(kListing, QVariant::fromValue(listing)); // the folders read again now count as read
            return;
        }
    }
    Listing listing;
    listing.root = root;
    listing.shift = KeyModifierInfoClass().shiftDown;
    gReading = &listing.folders;
    build();
    gReading = nullptr;
    menu->setProperty(kListing, QVariant::fromValue(listing));
}

} // namespace MenuModule
