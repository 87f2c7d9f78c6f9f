#pragma once
// Table files: one random table (TableClass) or one collection of named tables
// (MultiTableClass) stored with the general-info header of every data file,
// as a "Root" element holding an "Object" for each. Tables are found by bare
// name in the "TableData" folders of "User_Data", then "Main_Data", at any
// depth. A successful write refreshes the cache its header names.
#include "platform/folderitem.h"
#include "platform/variant.h"

#include <memory>

class GeneralinfoClass;
class MultiTableClass;
class TableClass;

namespace FileNames_PathsModule {

using GeneralinfoPtr = std::shared_ptr<GeneralinfoClass>;
using MultiTablePtr = std::shared_ptr<MultiTableClass>;
using TablePtr = std::shared_ptr<TableClass>;

// Read a table or multi-table file. table / generalInfo receive the objects
// read (each left as it was when the file holds none). True when the file
// loaded and table then holds a table. Objects made get parent as owner.
bool ReadTable(const FolderItemPtr &file, TablePtr &table, GeneralinfoPtr &generalInfo, const Variant &parent);
// The same for a multi-table, which then also records the file it came from.
bool ReadMultiTable(const FolderItemPtr &file, MultiTablePtr &multiTable, GeneralinfoPtr &generalInfo,
                    const Variant &parent);

// The table file of that name: the name reduced to a plain name, searched in
// "User_Data" then "Main_Data"; a name without any "." is tried again with
// ".xml". Nil when none is found.
FolderItemPtr FindTableFile(const QString &name);

// Finds the file by name and reads it as its header's FileType says: the
// TableClass or MultiTableClass, or nil. generalInfo receives the found file's
// header, file the file found.
Variant GetTable(const QString &name, GeneralinfoPtr &generalInfo, FolderItemPtr &file, const Variant &parent);
Variant GetTable(const QString &name, GeneralinfoPtr &generalInfo, const Variant &parent);

// Write into folder under the header's Name (a table) or under the name of
// the file the multi-table was read from, replacing a file of that name.
// The file written, or nil after a message in the console.
FolderItemPtr WriteTable(const FolderItemPtr &folder, const TablePtr &table, const GeneralinfoPtr &generalInfo);
FolderItemPtr WriteMultiTable(const FolderItemPtr &folder, const MultiTablePtr &multiTable,
                              const GeneralinfoPtr &generalInfo);

} // namespace FileNames_PathsModule
