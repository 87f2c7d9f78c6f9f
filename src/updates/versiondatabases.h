#pragma once
// The two version database files: reading a local or downloaded copy into
// its record, writing the local copies in Main_Data's FilesLibrary, and the
// installed files version. Downloaded copies are read only after their
// signature verified (UpdateHttpSocket); every copy is read without DTDs,
// with capped sizes and only the updater's class tags.
#include "platform/folderitem.h"
#include "updates/appversiondataclass.h"
#include "updates/filesversiondataclass.h"

namespace Updates {

// Largest database file that is read at all.
constexpr qint64 kMaxDatabaseBytes = 64 * 1024 * 1024;
// Most update items a files database may list; far more than any data folder holds.
constexpr int kMaxUpdateItems = 100000;

// Whether the file is there and small enough to be read as a version
// database; what keeps it from being read is reported for caller.
bool UsableDatabaseFile(const FolderItemPtr &file, const QString &caller);

// Registers "UpdateItem", "FilesVersionData" and "AppVersionData" (once).
void RegisterClassTags();

AppVersionDataPtr ReadAppVersionDataXML(const FolderItemPtr &file);
FilesVersionDataPtr ReadFilesVersionDataXML(const FolderItemPtr &file);

// beta True also writes the beta copy; the result is the main file's.
bool WriteAppVersionDataXML(const AppVersionDataPtr &record, bool beta);
bool WriteFilesVersionDataXML(const FilesVersionDataPtr &record, bool beta);
bool WriteFilesVersionDataXML(const FilesVersionDataPtr &record, const FolderItemPtr &file);
bool WriteAppVersionDataXML(const AppVersionDataPtr &record, const FolderItemPtr &file);

// The local AppVersionDatabase.xml; a new record when it does not exist.
AppVersionDataPtr OpenCurrentAppVersionDatabase();
// The installed files version: 0 without a record.
qint32 myFilesVersion();

// The document text a record is written as (tests compare it).
QString DatabaseText(const std::shared_ptr<Object> &record, const QString &tag);

} // namespace Updates
