#include "updates/updatepaths.h"

#include "platform/text.h"
#include "storage/folderlistings.h"
#include "storage/plainfilename.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <optional>

namespace Updates {

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// Whether path, links followed as far as they exist, lies inside root.
bool staysInside(const QString &canonicalRoot, const QString &path)
{
    QFileInfo info(path);
    // The deepest part that exists decides where links lead.
    QString existing = info.absoluteFilePath();
    QString rest;
    while (!QFileInfo(existing).exists() && !QFileInfo(existing).isSymLink()) {
        const QFileInfo step(existing);
        rest = rest.isEmpty() ? step.fileName() : step.fileName() + QLatin1Char('/') + rest;
        existing = step.absolutePath();
        if (existing == QStringLiteral("/"))
            break;
    }
    QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty()) // a dangling link leads nowhere we can vouch for
        return false;
    if (!rest.isEmpty())
        canonical += QLatin1Char('/') + rest;
    return canonical == canonicalRoot || canonical.startsWith(canonicalRoot + QLatin1Char('/'));
}

} // namespace

bool IsPlainComponent(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && FileNames_PathsModule::PlainFileName(name) == name && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

namespace {

// The components below the root, or nothing with *error set.
std::optional<QStringList> checkedParts(const QString &path, bool skipFirst, QString *error)
{
    QStringList parts = path.split(QLatin1Char(':'));
    for (const QString &part : parts)
        if (!IsPlainComponent(part)) {
            fail(error, QStringLiteral("the path \"") + path + QStringLiteral("\" holds a name that is not plain"));
            return std::nullopt;
        }
    if (skipFirst) {
        if (parts.size() < 2) {
            fail(error, QStringLiteral("the path \"") + path + QStringLiteral("\" names no file in the data folder"));
            return std::nullopt;
        }
        if (Text::Equals(parts.at(1), QStringLiteral("User_Data"))) {
            fail(error, QStringLiteral("the path \"") + path + QStringLiteral("\" leads into User_Data"));
            return std::nullopt;
        }
        parts.removeFirst();
    }
    return parts;
}

} // namespace

FolderItemPtr ResolveBelow(const FolderItemPtr &root, const QString &path, bool skipFirst, bool createFolders,
                           QString *error)
{
    if (!root || !root->Directory()) {
        fail(error, QStringLiteral("the folder to install into does not exist"));
        return nullptr;
    }
    const std::optional<QStringList> checked = checkedParts(path, skipFirst, error);
    if (!checked)
        return nullptr;
    const QStringList &parts = *checked;
    const QString canonicalRoot = QFileInfo(root->AbsolutePath()).canonicalFilePath();
    QString current = root->AbsolutePath();
    for (int i = 0; i < parts.size(); ++i) {
        current = QDir(current).filePath(parts.at(i));
        if (!staysInside(canonicalRoot, current)) {
            fail(error, QStringLiteral("the path \"") + path + QStringLiteral("\" leads out of its folder"));
            return nullptr;
        }
        const bool last = i == parts.size() - 1;
        if (last || !createFolders)
            continue;
        const QFileInfo info(current);
        if (info.isDir())
            continue;
        if (info.exists() || !QDir().mkdir(current)) {
            fail(error, QStringLiteral("the folder \"") + current + QStringLiteral("\" could not be made"));
            return nullptr;
        }
    }
    return FolderItem::fromPath(current);
}

// A folder met by a look-up: where it is reached through the root (empty when
// it is missing or leaves the root) and what it holds.
struct PathLookup::Folder {
    enum class Entry { File, Folder, Other };
    QString path;
    QHash<QString, Entry> entries; // Other: a link or an item of unknown kind
    // The names in any letter case, for file systems that ignore it.
    QSet<QString> foldedNames;

    // Whether the file system may still hold an item of this name that the
    // entries do not: an empty or unreadable listing cannot tell a missing
    // item from one it failed to read.
    bool mayHold(const QString &name) const
    {
        return entries.isEmpty() || foldedNames.contains(Text::Fold(name));
    }
};

PathLookup::PathLookup(const FolderItemPtr &root, bool skipFirst)
    : mRoot(root ? root->AbsolutePath() : QString()),
      mCanonicalRoot(root ? QFileInfo(root->AbsolutePath()).canonicalFilePath() : QString()),
      mSkipFirst(skipFirst)
{
}

PathLookup::~PathLookup() = default;

bool PathLookup::exists(const QString &path) const
{
    if (mCanonicalRoot.isEmpty())
        return false;
    // The items of a folder met before need only their own name checked.
    const qsizetype cut = path.lastIndexOf(QLatin1Char(':'));
    FolderPtr folder = cut > 0 ? mByPrefix.value(path.left(cut)) : nullptr;
    const QString name = path.mid(cut + 1);
    if (folder ? !IsPlainComponent(name) : !(folder = folderOf(path)))
        return false;
    if (folder->path.isEmpty())
        return false;
    const auto entry = folder->entries.constFind(name);
    if (entry != folder->entries.cend() && *entry != Folder::Entry::Other)
        return true;
    if (entry == folder->entries.cend() && !folder->mayHold(name))
        return false;
    // Links, and names the listing cannot vouch for, are asked of the disk.
    const QFileInfo info(folder->path + QLatin1Char('/') + name);
    return info.exists() && info.canonicalFilePath().startsWith(mCanonicalRoot + QLatin1Char('/'));
}

PathLookup::FolderPtr PathLookup::folderOf(const QString &path) const
{
    const std::optional<QStringList> parts = checkedParts(path, mSkipFirst, nullptr);
    if (!parts)
        return nullptr;
    if (!mRootFolder)
        mRootFolder = readFolder(mRoot);
    FolderPtr folder = mRootFolder;
    QString relative;
    for (qsizetype i = 0; i + 1 < parts->size(); ++i) {
        const QString &name = parts->at(i);
        relative += (i ? QStringLiteral("/") : QString()) + name;
        folder = subFolder(folder, name, relative);
    }
    // Only a folder below the root: an item of the root itself has its whole
    // path checked each time, as the user's own set sits there.
    if (parts->size() > 1)
        mByPrefix.insert(path.left(path.lastIndexOf(QLatin1Char(':'))), folder);
    return folder;
}

PathLookup::FolderPtr PathLookup::subFolder(const FolderPtr &parent, const QString &name,
                                            const QString &relative) const
{
    if (const auto found = mFolders.constFind(relative); found != mFolders.cend())
        return *found;
    FolderPtr folder = std::make_shared<Folder>();
    if (!parent->path.isEmpty()) {
        const QString path = parent->path + QLatin1Char('/') + name;
        const auto entry = parent->entries.constFind(name);
        const bool listed = entry != parent->entries.cend();
        if (listed && *entry == Folder::Entry::Folder)
            folder = readFolder(path);
        else if ((listed ? *entry == Folder::Entry::Other : parent->mayHold(name)) && folderInside(path))
            folder = readFolder(path);
    }
    mFolders.insert(relative, folder);
    return folder;
}

bool PathLookup::folderInside(const QString &path) const
{
    return staysInside(mCanonicalRoot, path) && QFileInfo(path).isDir();
}

PathLookup::FolderPtr PathLookup::readFolder(const QString &path)
{
    auto folder = std::make_shared<Folder>();
    folder->path = path;
    const FileNames_PathsModule::FolderListings::Listing listing = FileNames_PathsModule::FolderListings::read(path);
    for (const QString &name : listing.folders)
        folder->entries.insert(name, Folder::Entry::Folder);
    for (const QString &name : listing.files)
        folder->entries.insert(name, Folder::Entry::File);
    for (const QString &name : listing.others)
        folder->entries.insert(name, Folder::Entry::Other);
    for (auto it = folder->entries.cbegin(); it != folder->entries.cend(); ++it)
        folder->foldedNames.insert(Text::Fold(it.key()));
    return folder;
}

} // namespace Updates
