#pragma once
// Data files are referred to by bare names. A name is looked for under one
// folder at any depth, or across the data sets in a fixed order. Every name is
// first reduced to a plain name, so a look-up never leaves the folder searched.
#include "platform/folderitem.h"

#include <QString>
#include <memory>

class VariantListClass;

namespace FileNames_PathsModule {

// The first file of that name (in any letter case, the exact name first in
// each folder) under folder, depth-first: at each level the
// folder's own child before any sub-folder, sub-folders in listing order.
// Nil for a nil, missing or non-folder start.
FolderItemPtr vl_GetFile(const FolderItemPtr &folder, const QString &name);
bool vl_FileExists(const FolderItemPtr &folder, const QString &name);

// The first file of that name across the data sets in list order, searched in
// each set's sub-folder (a colon path, or empty for the set itself). A nil
// list means the default order of GetDataSets_VariantList.
FolderItemPtr vl_GetFileFromDataSets(const std::shared_ptr<VariantListClass> &sets, const QString &name,
                                     const QString &subFolder);
// True at the first set that holds the file; False for a nil or empty list.
bool vl_FileExistsFromDataSets(const std::shared_ptr<VariantListClass> &sets, const QString &name,
                               const QString &subFolder);

} // namespace FileNames_PathsModule
