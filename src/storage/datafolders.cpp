/*
 * Turns the name of a data set and a kind of data into a folder on disk, one level at a time: the
 * data folder, the set inside it, then the kind inside the set. The set and kind functions call
 * the level above them, so each look-up that finds the data folder missing raises the alerts and
 * the quit request again. GetSubFolder does the descent and the creating. The quit hook is the one
 * thing kept here; the recorded location lives in the preferences, written by
 * VellomarDataFolder_SETUP and read back by VellomarDataFolder.
 */
#include "storage/datafolders.h"

#include "core/prompts.h"
#include "core/promptbackend.h"
#include "core/xmlpreferences.h"
#include "platform/apppaths.h"
#include "platform/dictionary.h"
#include "platform/text.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace FileNames_PathsModule {

namespace {

const QString kLocationKey = QStringLiteral("VellomarData_Location");

// Held in a function-local static, so the hook exists from its first use, whatever the order in
// which static objects are built.
std::function<void(int)> &quitHook()
{
    static std::function<void(int)> hook;
    return hook;
}

void requestQuit(int exitCode)
{
    // An installed hook replaces the default entirely: nothing here ends the event loop after it
    // has been called.
    if (quitHook()) {
        quitHook()(exitCode);
        return;
    }
    // Queued, so that a request made during start-up ends the loop once it runs.
    if (auto *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
}

// The platform's alert that waits for the user, not the message console:
// the program is about to quit and the console would never be seen.
void modalAlert(const QString &message)
{
    PromptBackend::Alert alert;
    alert.icon = PromptBackend::Icon::Caution;
    alert.message = message;
    alert.actionCaption = QStringLiteral("OK");
    Prompts::backend().showAlert(alert);
}

FolderItemPtr dataFolderBesideApplication()
{
    return FolderItem::fromPath(AppPaths::installFolder())->Child(QStringLiteral("VellomarData"));
}

QString setOrUserData(const QString &setName)
{
    return setName.isEmpty() ? kUserData : setName;
}

// Only the last level is sure to be created. DataSetFolder merely finds a set other than the two
// fixed ones, so a misspelt set name does not leave a new set behind.
FolderItemPtr kindFolder(const QString &setName, const QString &kind)
{
    return GetSubFolder(DataSetFolder(setName), kind, true);
}

} // namespace

void setQuitRequestHook(std::function<void(int)> quit)
{
    quitHook() = std::move(quit);
}

FolderItemPtr VellomarDataFolder()
{
    // A plain file of that name is no data folder: it is missing as well.
    FolderItemPtr folder = XMLPreferences::GetPrefFolderItem(kLocationKey, nullptr);
    // The recorded place wins while it is still a folder. A stale record falls through to the
    // folder beside the application and is left as it stands in the preferences.
    if (folder && folder->Directory())
        return folder;
    folder = dataFolderBesideApplication();
    if (!folder || !folder->Directory()) {
        const QString eol = Text::EndOfLine();
        modalAlert(QStringLiteral("The VellomarData Folder is missing!") + eol + eol
                   + QStringLiteral("The VellomarData Folder contains all the data required to run Vellomar Vado.  "
                                    "Please locate your copy of this folder and place it in the same directory "
                                    "containing the application file."));
        modalAlert(QStringLiteral("VL will now quit!"));
        // This does not stop the call: by default the loop ends later, so callers carry on with
        // the item returned below and have to cope with nil or a folder that is not there.
        requestQuit(0);
    }
    return folder;
}

void VellomarDataFolder_SETUP()
{
    // Every start-up passes here: the file is written only when the folder moved.
    const FolderItemPtr folder = dataFolderBesideApplication();
    const DictionaryPtr prefs = XMLPreferences::prefs();
    const FolderItemPtr stored = prefs ? prefs->value(kLocationKey).as<FolderItem>() : nullptr;
    // A missing record counts as a move, so a first start-up writes the file. With
    // "/a/VellomarData" stored and "/b/VellomarData" found this is true; with the same path on
    // both sides it is false. The nil tests come first because both items are dereferenced after
    // them.
    const bool moved = !folder || !stored || stored->NativePath() != folder->NativePath();
    XMLPreferences::SetPrefFolderItem(kLocationKey, folder, moved);
}

FolderItemPtr MainDataFolder()
{
    return GetSubFolder(VellomarDataFolder(), kMainData, true);
}

FolderItemPtr UserDataFolder()
{
    return GetSubFolder(VellomarDataFolder(), kUserData, true);
}

FolderItemPtr DataSetFolder(const QString &setName)
{
    // The constant's own spelling goes to disk: "user_data" is looked up as "User_Data", so no
    // second folder differing only in letter case is made.
    if (Text::Equals(setName, kMainData))
        return MainDataFolder();
    if (Text::Equals(setName, kUserData))
        return UserDataFolder();
    return GetSubFolder(VellomarDataFolder(), setName, false);
}

FolderItemPtr TableDataFolder(const QString &setName) { return kindFolder(setName, QStringLiteral("TableData")); }

FolderItemPtr GeneratorsDataFolder(const QString &setName)
{
    // Two look-ups and not one colon path, since GetSubFolder creates only the last component:
    // "TableData" has to be made before "Generators" can be.
    return GetSubFolder(TableDataFolder(setName), QStringLiteral("Generators"), true);
}

FolderItemPtr DiceSetsFolder()
{
    return GetSubFolder(TableDataFolder(kUserData), QStringLiteral("DiceSets"), true);
}

FolderItemPtr NotesFolder() { return kindFolder(kUserData, QStringLiteral("Notes")); }

FolderItemPtr ScriptsFolder(const QString &setName)
{
    return kindFolder(setOrUserData(setName), QStringLiteral("Scripts"));
}

FolderItemPtr ScriptsLibrariesFolder(const QString &setName)
{
    // ScriptsFolder settles an empty set name, so that one ends at "User_Data:Scripts:Libraries".
    return GetSubFolder(ScriptsFolder(setName), QStringLiteral("Libraries"), true);
}

FolderItemPtr ButtonsFolder(const QString &setName)
{
    return kindFolder(setOrUserData(setName), QStringLiteral("Buttons"));
}

// From here on the set name is passed as given: an empty one is not turned into "User_Data" as it
// is for scripts and buttons.
FolderItemPtr SoundsFolder(const QString &setName) { return kindFolder(setName, QStringLiteral("Sounds")); }
FolderItemPtr ImageFolder(const QString &setName) { return kindFolder(setName, QStringLiteral("Images")); }
FolderItemPtr MiscDataFolder(const QString &setName) { return kindFolder(setName, QStringLiteral("MiscellaneousData")); }
FolderItemPtr LootFolder(const QString &setName) { return kindFolder(setName, QStringLiteral("Loot")); }
FolderItemPtr FilesLibraryFolder(const QString &setName) { return kindFolder(setName, QStringLiteral("FilesLibrary")); }
FolderItemPtr DocumentationFolder(const QString &setName) { return kindFolder(setName, QStringLiteral("Documentation")); }

FolderItemPtr GetFileFolder()
{
    // The preference may be a colon path, of which only the last component is created: for
    // "In:Files" the folder "In" must exist already. The data folder plays no part, so its alerts
    // cannot come from here.
    const QString path = XMLPreferences::GetPrefString(QStringLiteral("FileDestinationFolder"),
                                                       QStringLiteral("Received Files"));
    return GetSubFolder(FolderItem::fromPath(AppPaths::installFolder()), path, true);
}

} // namespace FileNames_PathsModule
