#pragma once
// The file a typed document name stands for inside the folder it is saved
// in: the name cleaned by the data folders' rules (which ask before a
// cleaned name replaces a file), and the question before a typed name that
// needed no cleaning replaces another file. Whatever was typed, the file
// lies in that folder under a visible name.
#include "platform/folderitem.h"

namespace SaveNames {

// Null when the name is empty, cleans down to nothing (said in the message
// console), or the user keeps the existing file. ownFile, the file the
// document already has, is replaced without asking.
FolderItemPtr ChildToSave(const FolderItemPtr &folder, const QString &name, const FolderItemPtr &ownFile = nullptr);

} // namespace SaveNames
