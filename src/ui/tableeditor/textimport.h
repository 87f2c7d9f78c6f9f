#pragma once
// A semicolon-separated text file as a table: each line a row, each ";"
// field a String cell, no quoting; lines with fewer fields are filled with
// empty texts. The text is read as UTF-8, else as Latin-1, and the table is
// sized once from the counted lines and fields, so that a file too large for
// a table is refused before anything is allocated.
#include "platform/folderitem.h"

#include <QString>
#include <memory>

class TableClass;

namespace TextImport {

// The table, or nil after a message when the file cannot be read or is too large.
std::shared_ptr<TableClass> Read(const FolderItemPtr &file);
std::shared_ptr<TableClass> FromText(const QString &text);

} // namespace TextImport
