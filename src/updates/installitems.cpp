#include "updates/installitems.h"

#include "core/globalmodule.h"
#include "core/preferencekeys.h"
#include "core/prompts.h"
#include "platform/apppaths.h"
#include "platform/savefile.h"
#include "platform/text.h"
#include "storage/datafolders.h"
#include "storage/trash.h"
#include "updates/updatepaths.h"
#include "updates/updateplatform.h"
#include "updates/updatescan.h"
#include "updates/updateverify.h"
#include "updates/versiondatabases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Updates {

namespace {

const QString kCaller = QStringLiteral("Updates.Version_HandleUpdateItem : ");

bool report(const QString &text)
{
    GlobalModule::xERROR(kCaller + text);
    return false;
}

FolderItemPtr dataFolderForInstall()
{
    FolderItemPtr folder = PreferenceKeys::VellomarDataLocation.value();
    if (folder)
        return folder;
    if (platform().isInstaller())
        return Prompts::SelectFolderPrompt(QStringLiteral("Error!!! Can't find VellomarData!"),
                                           QStringLiteral("Please locate your copy of the VellomarData folder"), nullptr);
    folder = FileNames_PathsModule::VellomarDataFolder();
    PreferenceKeys::VellomarDataLocation.set(folder, true);
    return folder;
}

// A whole copy of the file in backups under a free name; false when none was made.
bool backUp(const FolderItemPtr &file, const FolderItemPtr &backups)
{
    if (!backups || !backups->Directory())
        return false;
    const QString copy = QDir(backups->AbsolutePath()).filePath(FileNames_PathsModule::FreeNameInFolder(backups, file->Name()));
    if (!QFile::copy(file->AbsolutePath(), copy))
        return false;
    if (QFileInfo(copy).size() != file->Length()) {
        QFile::remove(copy);
        return false;
    }
    return true;
}

bool writeOver(const FolderItemPtr &target, const FolderItemPtr &theFile)
{
    const std::optional<QByteArray> bytes = theFile->ReadAllBytes();
    if (!bytes)
        return report(QStringLiteral("the downloaded file could not be read!"));
    const SaveFile::Outcome outcome = SaveFile::Replace(target->AbsolutePath(), *bytes);
    if (!outcome.ok)
        return report(QStringLiteral("the file could not be written: ") + outcome.errorString + QStringLiteral(" (")
                      + target->AbsolutePath() + QLatin1Char(')'));
    QFile::remove(theFile->AbsolutePath());
    return true;
}

} // namespace

QString RunningAppFolder()
{
    return AppPaths::installFolder();
}

bool Version_HandleUpdateItem(const UpdateItemPtr &u, const FolderItemPtr &theFile)
{
    const FolderItemPtr dataFolder = dataFolderForInstall();
    const FolderItemPtr installFolder = dataFolder ? dataFolder->Parent() : nullptr;
    bool ok = true;
    if (!u)
        ok = report(QStringLiteral("u was Nil!"));
    if (!theFile)
        ok = report(QStringLiteral("theFile was Nil!"));
    if (!installFolder)
        ok = report(QStringLiteral("currentVLlocation was Nil!"));
    else if (!installFolder->Exists())
        ok = report(QStringLiteral("currentVLlocation does not exist!"));
    if (!ok)
        return false;

    const QString action = u->Action;
    const bool known = Text::Equals(action, QStringLiteral("Add - Replace"))
        || Text::Equals(action, QStringLiteral("Add - Don't Replace")) || Text::Equals(action, QStringLiteral("Move File"))
        || Text::Equals(action, QStringLiteral("Do Not Update")) || Text::Equals(action, QStringLiteral("Remove"));
    if (!known)
        return report(QStringLiteral("u.Action unknown!"));

    const FolderItemPtr backups = installFolder->Child(QStringLiteral("InstallerBackups"));
    if (backups && !backups->Exists() && !Text::Equals(action, QStringLiteral("Do Not Update")))
        backups->CreateAsFolder();

    const bool changesFiles = Text::Equals(action, QStringLiteral("Add - Replace"))
        || Text::Equals(action, QStringLiteral("Add - Don't Replace")) || Text::Equals(action, QStringLiteral("Remove"));
    QString why;
    const FolderItemPtr target = ResolveBelow(dataFolder, u->Path_Target(), true, changesFiles, &why);
    if (!target) {
        GlobalModule::xERROR(kCaller + QStringLiteral("targetf was nil! (") + why + QLatin1Char(')'));
        return false;
    }
    if (QFileInfo(target->AbsolutePath()).isDir())
        return report(QStringLiteral("the target is a folder! (") + target->AbsolutePath() + QLatin1Char(')'));

    if (Text::Equals(action, QStringLiteral("Add - Don't Replace"))) {
        return target->Exists() ? true : writeOver(target, theFile);
    }
    if (Text::Equals(action, QStringLiteral("Add - Replace"))) {
        // The old file stays until a whole copy of it is in the backups.
        if (target->Exists() && !backUp(target, backups))
            return report(QStringLiteral("the old file could not be copied into InstallerBackups! (")
                          + target->AbsolutePath() + QLatin1Char(')'));
        return writeOver(target, theFile);
    }
    if (Text::Equals(action, QStringLiteral("Remove")) && target->Exists()) {
        if (!backups || !backups->Directory())
            return report(QStringLiteral("InstallerBackups could not be made!"));
        FileNames_PathsModule::MoveFileToTrash(target, backups);
    }
    return true;
}

void Version_SyncUpdateItem(const UpdateItemPtr &u)
{
    if (!u)
        return;
    const FilesVersionDataPtr record = OpenCurrentVersionDatabase(true);
    if (!record) {
        GlobalModule::xERROR(QStringLiteral("Updates.Version_SyncUpdateItem : The Files Version Database file didn't "
                                            "exist! This should not happen at this point."));
        return;
    }
    bool matched = false;
    for (int i = 0; i <= record->myFilesList->UBound() && !matched; ++i) {
        const UpdateItemPtr entry = record->itemAt(i);
        if (!entry || !Text::Equals(entry->Path_Target(), u->Path_From()))
            continue;
        entry->DataSourceLocation = u->DataSourceLocation;
        entry->DataSourceType = u->DataSourceType;
        entry->FileSize = u->FileSize;
        entry->FileVersion = u->FileVersion;
        entry->InstallMessage = u->InstallMessage;
        entry->setPath_From(u->storedPath_From());
        entry->setPath_Target(u->storedPath_Target());
        entry->Status = u->Status;
        entry->VersionChanges = u->VersionChanges;
        entry->SHA256 = u->SHA256;
        matched = true;
    }
    if (!matched)
        record->myFilesList->Append(Variant(u));
    if (!WriteFilesVersionDataXML(record, false))
        GlobalModule::xERROR(QStringLiteral("Updates.Version_SyncUpdateItem : Error writing the FilesVersionDataClass!"));
}

} // namespace Updates
