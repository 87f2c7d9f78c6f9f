#pragma once
// Which items are data files, how a file name is shown and cleaned before
// saving, how a file operation's error becomes a message, and how a byte count
// is shown.
#include "platform/folderitem.h"

#include <QString>

namespace FileNames_PathsModule {

// True for a visible item whose name ends in ".xml", ".html", ".htm", ".png",
// ".jpg" or ".gif" (letter case ignored). Folders are not excluded.
bool UseFile(const FolderItemPtr &item);
// True for an item whose name begins with "." or that is marked not visible.
bool InvisibleFile(const FolderItemPtr &item);

// The name cut before its first ".xml", else ".html", else ".htm", trimmed.
QString GetFileNameWOExtension(const FolderItemPtr &item);
QString GetFileNameWOExtension(const QString &name);

// The item to save to: the item itself when its name needs no change, else its
// sibling under the cleaned name (asking before replacing an existing file).
// Nil when nothing is to be saved.
FolderItemPtr FixFileName(const FolderItemPtr &item);
// The same for a name the user typed, looked up in folder only once it is
// cleaned, so "Session 1/2" is saved as Session_12.xml in that folder.
FolderItemPtr FixTypedFileName(const FolderItemPtr &folder, const QString &typed);
// The name a file is saved under (CleanedFileName): the characters a file
// name cannot hold removed, the leading dots and blanks that would hide the
// file from the data menus dropped, blanks turned into "_", ".xml" appended
// when the name holds none. Empty when nothing usable is left.
QString CleanedFileName(const QString &name);
// The name without \ / : * ? " < > | ( ) "," and NUL.
QString RemoveInvalidCharactersForFileName(const QString &name);
// The name without the leading dots and blanks that would hide its file, or
// its item in the data menus.
QString WithoutHidingLead(const QString &name);

// True when the item's last operation failed (or the item is nil); with
// showMessage the file system's message goes to the message console.
bool TestFolderItemLastError(const FolderItemPtr &item, bool showMessage);
// The message of a last error code; empty for 0.
QString FolderItemErrorMessage(int code);

// "1.00 MB", "1.0 KB" or "1024 Bytes".
QString FileSizeToString(qint64 bytes);

} // namespace FileNames_PathsModule
