#pragma once
// Turning the colon paths of update items into files without leaving the
// folder they belong to. Every component must be a plain name; the first
// component of a target stands for the data folder whatever that folder is
// called, and the user's own set "User_Data" is never a target. With links
// followed, the result must still lie inside its root.
#include "platform/folderitem.h"

#include <QHash>

#include <memory>

namespace Updates {

// A name that needs no reducing: not empty, no separator, not "." or "..".
bool IsPlainComponent(const QString &name);

// The item at path below root. skipFirst: the first component names root
// itself. createFolders: folders on the way are made, and one that cannot be
// made fails. Nil with *error set when the path is refused or fails.
FolderItemPtr ResolveBelow(const FolderItemPtr &root, const QString &path, bool skipFirst, bool createFolders,
                           QString *error);
// Many look-ups below one root without creating anything: the root is
// resolved once, and each folder on the way is read once for the lookup's
// life, so only links are followed one by one. A refused path, or one that
// leaves the root, does not exist.
class PathLookup
{
public:
    PathLookup(const FolderItemPtr &root, bool skipFirst);
    ~PathLookup();
    // Whether an item exists at the path inside the root.
    bool exists(const QString &path) const;

private:
    struct Folder;
    using FolderPtr = std::shared_ptr<const Folder>;
    // The folder that holds the item at path, after the whole path was
    // checked; nil for a refused path.
    FolderPtr folderOf(const QString &path) const;
    FolderPtr subFolder(const FolderPtr &parent, const QString &name, const QString &relative) const;
    // Whether path, links followed, is a folder at or below the root.
    bool folderInside(const QString &path) const;
    static FolderPtr readFolder(const QString &path);

    QString mRoot;
    QString mCanonicalRoot;
    bool mSkipFirst;
    mutable FolderPtr mRootFolder;
    // Folders by their path below the root ("/" between names), and by the
    // colon path a look-up names them with, once its names were checked.
    mutable QHash<QString, FolderPtr> mFolders;
    mutable QHash<QString, FolderPtr> mByPrefix;
};

} // namespace Updates
