/*
 * Finds data files by bare name, in one folder or across data sets. The data-set functions turn
 * each set name into a folder with setFolder and hand it to the single-folder look-up, stopping at
 * the first hit, so the order of the list decides which of two files with the same name wins.
 */
#include "storage/filelookup.h"

#include "model/variantlistclass.h"
#include "storage/datafolders.h"
#include "storage/folderwalk.h"
#include "storage/plainfilename.h"

namespace FileNames_PathsModule {

namespace {

FolderItemPtr setFolder(const QString &setName, const QString &subFolder)
{
    const FolderItemPtr set = DataSetFolder(setName);
    // The sub-folder is only looked for, not created. A set without it gives no folder, which
    // vl_GetFile answers with nil, and the search moves on to the next set.
    return subFolder.isEmpty() ? set : GetSubFolder(set, subFolder, false);
}

} // namespace

FolderItemPtr vl_GetFile(const FolderItemPtr &folder, const QString &name)
{
    const QString plainName = PlainFileName(name);
    if (!folder || !folder->Directory() || plainName.isEmpty())
        return nullptr;
    const QString found = FolderWalk::findFile(folder->AbsolutePath(), plainName);
    return found.isEmpty() ? nullptr : FolderItem::fromPath(found);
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
    // No default order here, unlike vl_GetFileFromDataSets: a nil list finds nothing.
    if (!sets)
        return false;
    for (const Variant &setName : sets->ListData) {
        if (vl_FileExists(setFolder(setName.toString(), subFolder), name))
            return true;
    }
    return false;
}

} // namespace FileNames_PathsModule
