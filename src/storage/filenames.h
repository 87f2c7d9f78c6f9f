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
// The name without \ / : * ? " < > | ( ) and ",".
QString RemoveInvalidCharactersForFileName(const QString &name);

// True when the item's last operation failed (or the item is nil); with
// showMessage the file system's message goes to the message console.
bool TestFolderItemLastError(const FolderItemPtr &item, bool showMessage);
// The message of a last error code; empty for 0.
QString FolderItemErrorMessage(int code);

// "1.00 MB", "1.0 KB" or "1024 Bytes".
QString FileSizeToString(qint64 bytes);

} // namespace FileNames_PathsModule
