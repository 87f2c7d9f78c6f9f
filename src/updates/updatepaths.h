#pragma once
// Turning the colon paths of update items into files without leaving the
// folder they belong to. Every component must be a plain name; the first
// component of a target stands for the data folder whatever that folder is
// called, and the user's own set "User_Data" is never a target. With links
// followed, the result must still lie inside its root.
#include "platform/folderitem.h"

namespace Updates {

// A name that needs no reducing: not empty, no separator, not "." or "..".
bool IsPlainComponent(const QString &name);

// The item at path below root. skipFirst: the first component names root
// itself. createFolders: folders on the way are made, and one that cannot be
// made fails. Nil with *error set when the path is refused or fails.
FolderItemPtr ResolveBelow(const FolderItemPtr &root, const QString &path, bool skipFirst, bool createFolders,
                           QString *error);
// Many look-ups below one root without creating anything: the root is
// resolved once. Nil for a refused path or a path that leaves the root.
class PathLookup
{
public:
    PathLookup(const FolderItemPtr &root, bool skipFirst);
    // Whether an item exists at the path inside the root.
    bool exists(const QString &path) const;

private:
    QString mRoot;
    QString mCanonicalRoot;
    bool mSkipFirst;
};

} // namespace Updates
