#pragma once
// The header of a data file: every data file is an XML document carrying a
// general-info object whose FileType names the kind of file ("TableFile",
// "MultiTableFile", "NoteFile", "ScriptFile"); the extension does not decide.
#include "platform/folderitem.h"
#include "platform/variant.h"

#include <memory>

class GeneralinfoClass;

namespace FileTypeModule {

// The file's header: the first element, in document order at any depth, whose
// "Type" is "GeneralInfo", read as a header object (given parent as owner).
// Nil when the file is nil, missing, unreadable or not XML (each with its
// message), or holds no header (with the invalid-file warning only when
// warnIfInvalid is True).
std::shared_ptr<GeneralinfoClass> GetGeneralInfo(const FolderItemPtr &file, bool warnIfInvalid, const Variant &parent);

} // namespace FileTypeModule
