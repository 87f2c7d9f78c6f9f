#pragma once
// The updater's module state (the one HTTP client and its transfer slot, the
// open update window) and the version check: the application version
// database first, then, when something is newer, the files version
// database, which the update window compares and lists. Caller codes: 0 menu
// check, 1 automatic check, 2 forced check, 3 a data file or the archive,
// 4 the files version database.
#include "platform/folderitem.h"
#include "updates/updatehttpsocket.h"
#include "updates/updatewindowhooks.h"

namespace Updates {

std::shared_ptr<UpdateWindowHooks> myUpdateWindow();
UpdateHttpSocket *myUpdateSocket();
// Closes the client and frees the slot.
void ReleaseSocket();
// Frees the slot and lets the window go without closing it (the pane's Cancel
// and the window's own button close it themselves).
void ClearState();
// Makes and stores a new update window.
std::shared_ptr<UpdateWindowHooks> OpenUpdateWindow(Opening opening = Opening::Asked);

void Version_CheckAppVersion_Get(int caller);
void Version_CheckAppVersion_Receive(int caller, const FolderItemPtr &file);
void Version_CheckAppVersion_Error(int code, const QString &url);
void Version_CheckFileDatabase_Get();
void Version_CheckFileDatabase_Receive(const FolderItemPtr &file);
void Version_CheckFileDatabase_Error(int code, const QString &url);

// The record's size and checksum are what the body must match.
void Version_DownloadFile_Get(const QString &fileName, const QString &path, qint64 size, const QString &sha256);
void Version_DownloadFile_GetApp(const QString &fileName, const QString &url, qint64 size, const QString &sha256);
void Version_DownloadFile_Receive(const FolderItemPtr &file);
void Version_DownloadFile_Error(int code, const QString &url);
void Version_DownloadFile_Progress(qint64 bytesReceived, qint64 totalBytes);

QString HTTPerrorCodeToString(int code);

} // namespace Updates
