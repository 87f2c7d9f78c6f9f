#pragma once
// Installing one downloaded data file by its item's action, with what it
// replaces or removes set aside in InstallerBackups, and recording the item
// in the local files version database.
#include "updates/updateitemclass.h"

namespace Updates {

// The folder that holds the running program (the bundle's parent when the
// program runs from a ".app" folder).
QString RunningAppFolder();

bool Version_HandleUpdateItem(const UpdateItemPtr &u, const FolderItemPtr &theFile);
void Version_SyncUpdateItem(const UpdateItemPtr &u);

} // namespace Updates
