#pragma once
// The version data of a data file's general-info header, read for the scan
// of the data folder as every reader of data files reads the header, but
// without a report: a large file whose start holds its header, as data
// files carry it near their top, is read only that far, so a large data
// folder scans quickly; any other file gives its header only when all of it
// is well formed. No DTD is read; a file without a header gives nothing.
#include "model/generalinfoclass.h"
#include "platform/folderitem.h"

namespace Updates {

std::shared_ptr<GeneralinfoClass> ReadHeaderVersion(const FolderItemPtr &file);

} // namespace Updates
