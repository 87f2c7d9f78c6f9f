#pragma once
// The application replacing itself in two processes. Normal mode unpacks the
// downloaded archive into InstallerBackups, starts the updater it holds and
// quits; the updater, finding the marker beside itself, runs as the
// installer: it installs the archive's data files, puts itself in place of
// the installed program and starts it.
#include "platform/folderitem.h"

namespace Updates {

void Version_StartAppUpdate(const FolderItemPtr &theAppUpdateFile);
bool Version_DateCheck();
void Version_Do_Installation();
void Version_Do_Installation_DLLs();
FolderItemPtr Version_GetOldAppFile();
FolderItemPtr Version_GetCurrentRunningAppFile();
// The install folder: the folder that holds the data folder.
FolderItemPtr InstallFolder();

// Copies a file or a whole folder, keeping permissions; never replaces.
bool CopyTree(const QString &from, const QString &to);

} // namespace Updates
