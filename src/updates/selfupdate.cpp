/*
 * Replaces the installed program in two stages that run in two different programs.
 * Version_StartAppUpdate unpacks the downloaded archive into InstallerBackups, starts the updater
 * found in it and quits. Version_Do_Installation then runs in that updater: it checks its own
 * place and age, installs the data files listed beside it, swaps the program by renaming, records
 * the build and starts the result. The stages share no memory, so they meet through agreed names
 * in InstallerBackups and the same system version test.
 */
#include "updates/selfupdate.h"

#include "core/globalmodule.h"
#include "storage/datafolders.h"
#include "storage/trash.h"
#include "updates/installitems.h"
#include "updates/updatepaths.h"
#include "updates/updateplatform.h"
#include "updates/updatesite.h"
#include "updates/updatesmodule.h"
#include "updates/updateverify.h"
#include "updates/versiondatabases.h"
#include "updates/ziparchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace Updates {

namespace {

// Both stages compare osVersion() with this value. At or below it the first makes an extra copy of
// the updater under UpdaterCopyName(), and the second installs from that copy, so the two tests
// must stay alike.
constexpr int kOlderSystem = 0x1039;
constexpr int kAttempts = 10;
// The pause also follows the last failed attempt, so a step that keeps failing costs 10 × 500 ms,
// or 5 seconds, on top of its own time.
constexpr int kAttemptPauseMs = 500;

const QString kStartError = QStringLiteral(
    "Error!!!\r\rThere was an error while attempting to install the new version!  We were unable to complete the "
    "process.  Please pay close attention to the error messages displayed to resolve the issue and/or report these "
    "errors to the developer!  You can retry the update by choosing the \"Check For New Version\" Menu Item.");

// The exact report goes to xERROR and the user sees one general text. It does not quit: the
// installed program stays open and the update can be tried again.
void startFailed(const QString &report)
{
    GlobalModule::xERROR(report);
    ModalMessage(kStartError);
}

// The program file inside a program folder, by which its age is judged.
QString programFile(const QString &appFolder)
{
    // The installed name is tried first, then the updater's. If neither is a file, the folder
    // itself is returned and its own date is used for the comparison.
    for (const QString &name : {ExecutableName(), UpdaterExecutableName()}) {
        const QString path = QDir(appFolder).filePath(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return appFolder;
}

// Repeats step up to kAttempts times, kAttemptPauseMs apart, or until the user cancels.
bool retried(const std::function<bool()> &step)
{
    // A step may run several times, so it must cope with what its earlier attempt left behind.
    // Cancelling is looked at only after a failed attempt.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (step())
            return true;
        if (platform().cancelKeyDown())
            return false;
        platform().pause(kAttemptPauseMs);
    }
    return false;
}

// Returns true when nothing is left at the path, including when nothing was there to begin with.
bool removeTree(const QString &path)
{
    const QFileInfo info(path);
    // A link to a folder goes to the file branch, which removes the link itself; recursing would
    // delete the contents of the folder it points to.
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    // exists() follows links and is false for one whose target is gone. The extra isSymLink() test
    // has such a link removed instead of being taken for an absent path.
    return !info.exists() && !info.isSymLink() ? true : QFile::remove(path);
}

// Asks the program to quit but still comes back, so callers must return straight after it.
void installationError(const QString &text)
{
    ModalMessage(QStringLiteral("Installation Error!\n\n") + text);
    platform().quit();
}

// Canonical paths have links and ".." resolved, and are empty when the path does not exist, which
// gives false for a missing backups folder. The added slash demands a whole folder name:
// ".../InstallerBackups/x" passes, ".../InstallerBackups2/x" does not.
bool runsFromBackups(const FolderItemPtr &install)
{
    const QString backups = QFileInfo(QDir(install->AbsolutePath()).filePath(QStringLiteral("InstallerBackups"))).canonicalFilePath();
    const QString running = QFileInfo(RunningAppFolder()).canonicalFilePath();
    return !backups.isEmpty() && running.startsWith(backups + QLatin1Char('/'));
}

// Without a database file beside the updater there is nothing to install and nothing is reported.
// A bad item is reported and skipped, and the rest still go in.
void installDataFiles()
{
    const FolderItemPtr running = FolderItem::fromPath(RunningAppFolder());
    const FolderItemPtr file = running->Child(QStringLiteral("FilesVersionDatabase.xml"));
    if (!file || !file->Exists())
        return;
    const FilesVersionDataPtr record = ReadFilesVersionDataXML(file);
    if (!record) {
        GlobalModule::xERROR(QStringLiteral("Updates.Version_Do_Installation: No FilesVersionDatabase!"));
        return;
    }
    // UBound() is the last index, not the count, hence the "<=".
    for (int i = 0; i <= record->myFilesList->UBound(); ++i) {
        const UpdateItemPtr u = record->itemAt(i);
        if (!u) {
            GlobalModule::xERROR(QStringLiteral("Updates.Version_Do_Installation : u was NIL!"));
            continue;
        }
        QString why;
        const FolderItemPtr newFile = ResolveBelow(running, u->Path_From(), false, false, &why);
        if (!newFile) {
            GlobalModule::xERROR(QStringLiteral("Updates.Version_Do_Installation : newFile was NIL! (") + why + QLatin1Char(')'));
            continue;
        }
        if (!newFile->Exists()) {
            GlobalModule::xERROR(QStringLiteral("Updates.Version_Do_Installation : newFile doesn't exist!"));
            continue;
        }
        // Size and hash are compared before the file is handed on, so one that differs from its
        // record never reaches its target.
        if (!FileMatches(newFile, u->FileSize, u->SHA256)) {
            GlobalModule::xERROR(QStringLiteral("Updates.Version_Do_Installation : ")
                                 + HTTPerrorCodeToString(2) + QStringLiteral(" ( ") + u->Path_From() + QStringLiteral(" )"));
            continue;
        }
        // The item is recorded after its install succeeded; the other way round, a failed file
        // would be listed as present.
        if (Version_HandleUpdateItem(u, newFile))
            Version_SyncUpdateItem(u);
        else
            GlobalModule::xERROR(QStringLiteral("Updates.Version_Do_Installation : There was an error trying to handle "
                                                "this Update Item! ( ")
                                 + u->Path_From() + QStringLiteral(" )"));
    }
}

// The new program copied beside the old one, the old one set aside, the new
// one renamed into place; on a failure the old one returns.
bool replaceProgram(const QString &running, const FolderItemPtr &install, const FolderItemPtr &backups)
{
    const QString target = QDir(install->AbsolutePath()).filePath(InstalledAppName());
    // The temporary copy lies in the same folder as the target, so the last step is a rename
    // within one folder. The installed program stays untouched during the long copy.
    const QString temporary = target + QStringLiteral(".new");
    const bool copied = retried([&] {
        // CopyTree refuses a target that exists, so the remains of an earlier attempt must go
        // first.
        removeTree(temporary);
        if (!CopyTree(running, temporary))
            return false;
        // The updater's program takes the installed program's name.
        const QString updater = QDir(temporary).filePath(UpdaterExecutableName());
        const QString program = QDir(temporary).filePath(ExecutableName());
        // QFile::rename does not overwrite, so a file already holding the program's name is
        // removed first. A copy without the updater's file needs no renaming and counts as done.
        return !QFileInfo::exists(updater) || (removeTree(program) && QFile::rename(updater, program));
    });
    if (!copied) {
        removeTree(temporary);
        GlobalModule::xERROR(QStringLiteral("Updates.Version_Do_Installation : runningApp could not be copied: While "
                                            "trying to copy the new App!"));
        return false;
    }
    const QString aside = QDir(backups->AbsolutePath()).filePath(FileNames_PathsModule::FreeNameInFolder(backups, InstalledAppName()));
    // The old program starts the updater before it quits, so it may still be closing at this
    // point; the retries give it time to let go of its folder.
    if (!retried([&] { return QDir().rename(target, aside); })) {
        removeTree(temporary);
        GlobalModule::xERROR(QStringLiteral("Updates.Version_Do_Installation : oldFile could not be moved: While trying "
                                            "to trash to old App file!"));
        return false;
    }
    if (!retried([&] { return QDir().rename(temporary, target); })) {
        // The target's name is free at this point, so the old program can be renamed straight back
        // from the backups.
        QDir().rename(aside, target);
        removeTree(temporary);
        GlobalModule::xERROR(QStringLiteral("Updates.Version_Do_Installation : newApp could not be put in place: While "
                                            "trying to copy the new App!"));
        return false;
    }
    return true;
}

} // namespace

// Never writes over anything: an existing target fails, and so does a link anywhere in the tree. A
// failure part-way leaves what was already copied, which replaceProgram clears away.
bool CopyTree(const QString &from, const QString &to)
{
    const QFileInfo source(from);
    if (source.isSymLink() || QFileInfo::exists(to))
        return false;
    if (!source.isDir())
        return QFile::copy(from, to) && QFile::setPermissions(to, source.permissions());
    // mkdir makes a single level, so the folder that is to hold the copy must already exist.
    if (!QDir().mkdir(to))
        return false;
    // Hidden and system entries must be asked for by name, or the listing leaves them out and the
    // copy would lack them without an error.
    const QFileInfoList entries = QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries)
        if (!CopyTree(entry.absoluteFilePath(), QDir(to).filePath(entry.fileName())))
            return false;
    return true;
}

// The program is installed beside the data folder, so the data folder's parent is the install
// folder; null when there is no data folder.
FolderItemPtr InstallFolder()
{
    const FolderItemPtr data = FileNames_PathsModule::VellomarDataFolder();
    return data ? data->Parent() : nullptr;
}

// The item returned need not exist on disk, so callers check both for null and with Exists().
FolderItemPtr Version_GetOldAppFile()
{
    const FolderItemPtr install = InstallFolder();
    return install ? install->Child(InstalledAppName()) : nullptr;
}

FolderItemPtr Version_GetCurrentRunningAppFile()
{
    return FolderItem::fromPath(RunningAppFolder())->Child(UpdaterAppName());
}

void Version_Do_Installation_DLLs() {}

// Answers whether the updater about to be installed is at least as new as the installed program.
// Anything that keeps the two from being compared is reported and counts as no.
bool Version_DateCheck()
{
    const FolderItemPtr oldFile = Version_GetOldAppFile();
    if (!oldFile) {
        GlobalModule::xERROR(QStringLiteral("Updates.Version_DateCheck : oldFile is NIL!"));
        return false;
    }
    if (!oldFile->Exists()) {
        GlobalModule::xERROR(QStringLiteral("Updates.Version_DateCheck : oldFile does not exist!"));
        return false;
    }
    const FolderItemPtr runningApp = Version_GetCurrentRunningAppFile();
    if (!runningApp) {
        GlobalModule::xERROR(QStringLiteral("Updates.Version_DateCheck : runningApp was NIL!"));
        return false;
    }
    if (!runningApp->Exists()) {
        GlobalModule::xERROR(QStringLiteral("Updates.Version_DateCheck : runningApp does not Exist!"));
        return false;
    }
    const qint64 newer = QFileInfo(programFile(runningApp->AbsolutePath())).lastModified().toSecsSinceEpoch();
    const qint64 older = QFileInfo(programFile(oldFile->AbsolutePath())).lastModified().toSecsSinceEpoch();
    // Equal times pass, so the same build can be installed again. Whole seconds are compared:
    // 100.2 against 100.9 becomes 100 against 100 and passes.
    return newer >= older;
}

void Version_StartAppUpdate(const FolderItemPtr &theAppUpdateFile)
{
    if (!theAppUpdateFile) {
        startFailed(QStringLiteral("Updates.Version_StartAppUpdate : theAppUpdateFile was NIL!"));
        return;
    }
    const FolderItemPtr backups = FolderItem::fromPath(RunningAppFolder())->Child(QStringLiteral("InstallerBackups"));
    if (!backups) {
        startFailed(QStringLiteral("Updates.Version_StartAppUpdate : tempf was NIL!"));
        return;
    }
    if (!backups->Exists())
        backups->CreateAsFolder();
    const std::shared_ptr<UpdateWindowHooks> window = myUpdateWindow();
    if (!window) {
        startFailed(QStringLiteral("Updates.Version_StartAppUpdate : myUpdateWindow was NIL!"));
        return;
    }
    window->ShrinkWindow();
    window->setTitle(QStringLiteral("Unzipping the file."));
    window->setExplanation(QStringLiteral("Unzipping the update archive..."));
    window->setWheelVisible(true);

    const QString archiveName = theAppUpdateFile->Name();
    // Keeps what stands before the first dot, not the last: "App.1.2.zip" gives "App". The same
    // name is given to the unpacking and used below to find the unpacked folder.
    const QString baseName = archiveName.section(QLatin1Char('.'), 0, 0);
    const UnzipResult unzip = UnpackArchive(theAppUpdateFile->AbsolutePath(), backups->AbsolutePath(), baseName);
    window->setExplanation(QStringLiteral("Unzipping the update archive...\n") + unzip.output);
    window->setExplanation(QStringLiteral("Unzipping the update archive...\n\nClick \"Continue\" to install the new update."));
    if (unzip.status != 0) {
        // The message quotes just the last line of the output. Trimming comes first, since a
        // closing line break would make the last section empty.
        startFailed(QStringLiteral("Updates.Version_StartAppUpdate : There was an error trying to extract the zip file: "
                                   "Error Code: ")
                    + QString::number(unzip.status) + QStringLiteral(" (") + unzip.output.trimmed().section(QLatin1Char('\n'), -1)
                    + QLatin1Char(')'));
        return;
    }
    window->setButtonCaption(QStringLiteral("Continue"));
    window->setButtonEnabled(true);

    const FolderItemPtr unpacked = backups->Child(baseName);
    const FolderItemPtr updater = unpacked ? unpacked->Child(UpdaterAppName()) : nullptr;
    if (!updater) {
        startFailed(QStringLiteral("Updates.Version_StartAppUpdate : While trying to target the new Updater App, tempf was NIL!"));
        return;
    }
    if (!updater->Exists()) {
        startFailed(QStringLiteral("Updates.Version_StartAppUpdate : While trying to target the new Updater App, tempf "
                                   "doesn't exist!"));
        return;
    }
    const int version = platform().osVersion();
    // Zero means the version could not be read. That is reported without stopping, and as 0 is
    // below kOlderSystem the extra copy is made too.
    if (version == 0)
        GlobalModule::xERROR(QStringLiteral("Updates.Version_StartAppUpdate: System.Gestalt Failed!"));
    if (version <= kOlderSystem) {
        const QString copy = QDir(unpacked->AbsolutePath()).filePath(UpdaterCopyName());
        // Trouble with the extra copy is reported but does not keep the updater from being
        // started.
        if (QFileInfo::exists(copy))
            GlobalModule::xERROR(QStringLiteral("Updates.Version_StartAppUpdate: dest_copy already exists!"));
        else if (!CopyTree(updater->AbsolutePath(), copy))
            GlobalModule::xERROR(QStringLiteral("Updates.Version_StartAppUpdate: Error copying copyfrom to dest_copy! "
                                                "(Shell Error: 1)"));
    }
    // Quitting comes after a successful start; if the updater cannot be started, this program
    // stays open.
    if (!platform().startProgram(updater->AbsolutePath())) {
        startFailed(QStringLiteral("Updates.Version_StartAppUpdate : the new Updater App could not be started!"));
        return;
    }
    platform().quit();
}

void Version_Do_Installation()
{
    const std::shared_ptr<UpdateWindowHooks> window = OpenUpdateWindow();
    // The window just shows progress here, so the installation goes on without one. In
    // Version_StartAppUpdate a missing window ends the update.
    if (window) {
        window->setTitle(QStringLiteral("Installing new Application and Files"));
        window->setExplanation(QStringLiteral("The Installer is currently updating your Application.  Please wait..."));
        window->setWheelVisible(true);
        window->setButtonVisible(true);
        window->setButtonEnabled(false);
    }
    const FolderItemPtr install = InstallFolder();
    // This check, the one for the old program and the date check all come before the first change
    // to installed files, so a refusal leaves the installation as it was.
    if (!install || !install->Directory() || !runsFromBackups(install)) {
        GlobalModule::xERROR(QStringLiteral("Updates.Version_Do_Installation : the installer does not run from the "
                                            "InstallerBackups folder of the installed copy!"));
        installationError(QStringLiteral("The Installation could not take place!  The installer must be started from "
                                         "the InstallerBackups folder beside the installed copy of Vellomar Vado."));
        return;
    }
    const FolderItemPtr oldApp = Version_GetOldAppFile();
    if (!oldApp || !oldApp->Exists()) {
        GlobalModule::xERROR(QStringLiteral("Updates.Version_Do_Installation : oldFile doesn't exist!"));
        installationError(QStringLiteral("The Installation could not take place!  No installed copy of Vellomar Vado "
                                         "was found beside your VellomarData folder."));
        return;
    }
    if (!Version_DateCheck()) {
        installationError(QStringLiteral("The Installation could not take place!  The New Application you were about to "
                                         "install is OLDER than current copy.  Please make sure you are using the latest "
                                         "updater!"));
        return;
    }
    // Returns no result: items that failed were reported inside, and the program is replaced
    // regardless.
    installDataFiles();

    const FolderItemPtr backups = install->Child(QStringLiteral("InstallerBackups"));
    const int version = platform().osVersion();
    if (version == 0)
        GlobalModule::xERROR(QStringLiteral("Updates.Version_Do_Installation: System.Gestalt Failed!"));
    // Picks the source by the rule used when the updater was started: above kOlderSystem the
    // updater itself, otherwise its extra copy. An unreadable version gives null, which ends the
    // installation just below.
    const FolderItemPtr running = version == 0 ? nullptr
        : version > kOlderSystem               ? Version_GetCurrentRunningAppFile()
                                               : FolderItem::fromPath(RunningAppFolder())->Child(UpdaterCopyName());
    if (!running || !running->Exists()) {
        GlobalModule::xERROR(QStringLiteral("Updates.Version_Do_Installation : runningApp didn't exist: While trying to "
                                            "copy the new App!"));
        installationError(QStringLiteral("The Installation could not take place!  There is no new Application to "
                                         "install."));
        return;
    }
    if (!replaceProgram(running->AbsolutePath(), install, backups)) {
        installationError(QStringLiteral("The Installation could not take place!  Your copy of Vellomar Vado was left as "
                                         "it was."));
        return;
    }
    Version_Do_Installation_DLLs();
    ModalMessage(QStringLiteral("Installation Success!\n\nYour old data and application have been moved to the "
                                "Trash/Recycle Bin. They are located in a folder called \"InstallerBackups\"."));
    // The old program was set aside in this folder, so it may go to the trash only after
    // replaceProgram succeeded.
    FileNames_PathsModule::MoveFileToTrash(backups, nullptr);
    if (const AppVersionDataPtr av = OpenCurrentAppVersionDatabase()) {
        // kAppBuild is the constant built into the running updater, so the build recorded is the
        // updater's own. Failing to record it is reported and no more, as the new program is
        // already in place.
        av->myAppVersion = kAppBuild;
        if (!WriteAppVersionDataXML(av, false))
            GlobalModule::xERROR(QStringLiteral("Updates.Version_Do_Installation : Error saving the AppVersionDataClass!!!"));
    } else {
        GlobalModule::xERROR(QStringLiteral("Updates.Version_Do_Installation : av was NIL!"));
    }
    // A failed start is reported and the updater still quits, since the installation itself is
    // complete.
    if (!platform().startProgram(QDir(install->AbsolutePath()).filePath(InstalledAppName())))
        GlobalModule::xERROR(QStringLiteral("Updates.Version_Do_Installation : the new App could not be started!"));
    platform().quit();
}

} // namespace Updates
