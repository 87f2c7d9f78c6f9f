#pragma once
// The header of a data file: every data file is an XML document carrying a
// general-info object whose FileType names the kind of file ("TableFile",
// "MultiTableFile", "NoteFile", "ScriptFile"); the extension does not decide.
#include "platform/folderitem.h"
#include "platform/variant.h"

#include <functional>
#include <memory>

class GeneralinfoClass;

namespace FileTypeModule {

// The file's header: the first element, in document order at any depth, whose
// "Type" is "GeneralInfo", read as a header object (given parent as owner).
// Nil when the file is nil, missing, unreadable or not XML (each with its
// message), or holds no header (with the invalid-file warning only when
// warnIfInvalid is True).
std::shared_ptr<GeneralinfoClass> GetGeneralInfo(const FolderItemPtr &file, bool warnIfInvalid, const Variant &parent);
// GetGeneralInfo(file, false, parent) handed to done: at once, or, for a
// large file whose start does not hold the header, from the event loop once
// the file is checked and read in steps up to it.
void GetGeneralInfoThen(const FolderItemPtr &file, const Variant &parent,
                        std::function<void(std::shared_ptr<GeneralinfoClass>)> done);
// Whether the header of that file (of any file, when nil) is being read in
// steps.
bool ReadingGeneralInfo(const FolderItemPtr &file = nullptr);

} // namespace FileTypeModule
