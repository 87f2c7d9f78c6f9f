#pragma once
// Where the program's data lie on disk: the data folder "VellomarData" beside
// the application, its data sets ("Main_Data", "User_Data" and any further
// visible sub-folder) and the folder of each kind of data inside a set.
//
// Nothing is held between calls: every function looks the data folder up
// again and returns a new item, or nil. Relative paths are folder names
// joined by ":" ("Scripts:Libraries").
#include "platform/folderitem.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class VariantListClass;

namespace FileNames_PathsModule {

// --- The data folder and the data sets ---------------------------------

// The recorded location, else "VellomarData" beside the application. When
// neither exists the user is told twice and the application is asked to quit;
// the item (nil or missing) is still returned.
FolderItemPtr VellomarDataFolder();
// Records the folder beside the application as the data folder's location.
void VellomarDataFolder_SETUP();

// The names of the two data sets every data folder has.
inline const QString kMainData = QStringLiteral("Main_Data");
inline const QString kUserData = QStringLiteral("User_Data");

FolderItemPtr MainDataFolder();
FolderItemPtr UserDataFolder();
// "Main_Data" and "User_Data" (any letter case) are created when missing;
// any other set is only found, never created.
FolderItemPtr DataSetFolder(const QString &setName);

// --- The folder of each kind, created when missing inside an existing set ---

FolderItemPtr TableDataFolder(const QString &setName);
FolderItemPtr GeneratorsDataFolder(const QString &setName);
FolderItemPtr DiceSetsFolder();
FolderItemPtr NotesFolder();
// An empty set name means "User_Data" for these three.
FolderItemPtr ScriptsFolder(const QString &setName);
FolderItemPtr ScriptsLibrariesFolder(const QString &setName);
FolderItemPtr ButtonsFolder(const QString &setName);
FolderItemPtr SoundsFolder(const QString &setName);
FolderItemPtr ImageFolder(const QString &setName);
FolderItemPtr MiscDataFolder(const QString &setName);
FolderItemPtr LootFolder(const QString &setName);
FolderItemPtr FilesLibraryFolder(const QString &setName);
FolderItemPtr DocumentationFolder(const QString &setName);
// The folder for received files, named by the preference
// "FileDestinationFolder" relative to the application's folder.
FolderItemPtr GetFileFolder();

// --- Relative paths ----------------------------------------------------

// The folder at a colon path below an existing folder; only the last
// component is created (with create True). A child that cannot be formed is
// reported, each enclosing call reporting again with its own path.
FolderItemPtr GetSubFolder(const FolderItemPtr &folder, const QString &path, bool create);
// The item at a colon path from start; with create True every folder on the
// way is created, the last item is not. The item need not exist.
FolderItemPtr GetRelativeFolderItem(const FolderItemPtr &start, const QString &path, bool create);
// The colon path of item from base's own name down (the updater's form).
QString GetRelativePath(const FolderItemPtr &item, const FolderItemPtr &base);
// Every "\" replaced by ":".
QString FixPath(const QString &path);

// --- Lists of data sets ----------------------------------------------------

// The visible data-set folders in listing order, the two fixed ones only
// when asked for.
QList<FolderItemPtr> GetDataSets(bool includeMainAndUser);
// The default search order: "User_Data", "Main_Data", then every other
// visible item of the data folder.
std::shared_ptr<VariantListClass> GetDataSets_VariantList();
// "Main_Data", "User_Data": the shipped set first.
std::shared_ptr<VariantListClass> MainAndUserDataSetNames();

// --- Hooks -------------------------------------------------------------

// Asking the application to quit when the data folder is missing. The shell
// may install its own; the default ends the event loop once it runs.
void setQuitRequestHook(std::function<void(int exitCode)> quit);

} // namespace FileNames_PathsModule
