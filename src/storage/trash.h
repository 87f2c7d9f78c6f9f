#pragma once
// Moving a file to the trash under a name that is free there.
#include "platform/folderitem.h"

namespace FileNames_PathsModule {

// Moves item into trash, numbering the name ("Weapons001.xml") while the
// trash holds one of that name. A nil trash means the desktop trash. A trash
// that is given but unusable makes the file be deleted for good, and says so.
// The first name, from name itself, that folder does not hold yet; a number
// of three digits goes before the extension ("Weapons001.xml").
QString FreeNameInFolder(const FolderItemPtr &folder, const QString &name);

void MoveFileToTrash(const FolderItemPtr &item, const FolderItemPtr &trash);

} // namespace FileNames_PathsModule
