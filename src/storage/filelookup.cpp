#include "storage/filelookup.h"

#include "model/variantlistclass.h"
#include "storage/datafolders.h"
#include "storage/plainfilename.h"

#include <QFileInfo>

namespace FileNames_PathsModule {

namespace {

// Deeper than any data folder is nested; a longer chain is a link cycle.
constexpr int kMaxDepth = 64;

bool isFile(const FolderItemPtr &item)
{
    return item && item->Exists() && !item->Directory();
}

// A folder reached through a link that points at the folder being searched
// or one of its ancestors would be searched for ever.
bool leadsBackUp(const QFileInfo &folder, const QString &canonicalParent)
{
    if (!folder.isSymLink())
        return false;
    const QString target = folder.canonicalFilePath();
    return target.isEmpty() || canonicalParent == target || canonicalParent.startsWith(target + u'/');
}

FolderItemPtr findUnder(const FolderItemPtr &folder, const QString &plainName, const QString &canonicalPath,
                        int depth)
{
    if (FolderItemPtr child = folder->Child(plainName); isFile(child))
        return child;
    if (depth >= kMaxDepth)
        return nullptr;
    const int count = folder->Count();
    for (int i = 1; i <= count; ++i) {
        const FolderItemPtr item = folder->Item(i);
        if (!item || !item->Directory())
            continue;
        const QFileInfo info(item->AbsolutePath());
        if (leadsBackUp(info, canonicalPath))
            continue;
        // Resolving a path costs a system call per component: only links need it.
        const QString canonicalItem = info.isSymLink() ? info.canonicalFilePath()
                                                       : canonicalPath + u'/' + item->Name();
        if (FolderItemPtr found = findUnder(item, plainName, canonicalItem, depth + 1))
            return found;
    }
    return nullptr;
}

FolderItemPtr setFolder(const QString &setName, const QString &subFolder)
{
    const FolderItemPtr set = DataSetFolder(setName);
    return subFolder.isEmpty() ? set : GetSubFolder(set, subFolder, false);
}

} // namespace

FolderItemPtr vl_GetFile(const FolderItemPtr &folder, const QString &name)
{
    const QString plainName = PlainFileName(name);
    if (!folder || !folder->Directory() || plainName.isEmpty())
        return nullptr;
    return findUnder(folder, plainName, QFileInfo(folder->AbsolutePath()).canonicalFilePath(), 0);
}

bool vl_FileExists(const FolderItemPtr &folder, const QString &name)
{
    return vl_GetFile(folder, name) != nullptr;
}

FolderItemPtr vl_GetFileFromDataSets(const std::shared_ptr<VariantListClass> &sets, const QString &name,
                                     const QString &subFolder)
{
    const auto order = sets ? sets : GetDataSets_VariantList();
    for (const Variant &setName : order->ListData) {
        if (FolderItemPtr found = vl_GetFile(setFolder(setName.toString(), subFolder), name))
            return found;
    }
    return nullptr;
}

bool vl_FileExistsFromDataSets(const std::shared_ptr<VariantListClass> &sets, const QString &name,
                               const QString &subFolder)
{
    if (!sets)
        return false;
    for (const Variant &setName : sets->ListData) {
        if (vl_FileExists(setFolder(setName.toString(), subFolder), name))
            return true;
    }
    return false;
}

} // namespace FileNames_PathsModule
