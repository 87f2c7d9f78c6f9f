/*
 * Carries out the action of one update item on the data folder, in steps short enough to run
 * between other work. begin checks the input, resolves the target and picks the path: a
 * replacement goes through backing up and then writing, a new file straight to writing, and the
 * other actions end at once. The old file is replaced only when the new one is committed, after
 * its backup is complete. A separate function records the item in the files version database.
 */
#include "updates/installitems.h"

#include "core/globalmodule.h"
#include "core/preferencekeys.h"
#include "core/prompts.h"
#include "platform/apppaths.h"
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
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace Updates {

namespace {

const QString kCaller = QStringLiteral("Updates.Version_HandleUpdateItem : ");

// Returns false so that a check can report and clear its flag in one assignment.
bool report(const QString &text)
{
    GlobalModule::xERROR(kCaller + text);
    return false;
}

// The saved location comes first. Without one, the installer asks the user and does not store the
// answer here, while the application takes its default folder and stores it.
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

// Pieces of a large file are copied one per step.
constexpr qint64 kPieceBytes = 2 * 1024 * 1024;

// Outside Unix nothing is forced to the disk, and the caller's flush has to do.
bool syncToDisk(QFileDevice &file)
{
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return true;
#endif
}

} // namespace

QString RunningAppFolder()
{
    return AppPaths::installFolder();
}

// The state of one job between steps. from serves twice, first for the old file and then for the
// downloaded one, so it must be closed before startWrite gives it a new name.
struct InstallItemJob::State {
    enum class Phase { Start, BackUp, Write, Ended };
    UpdateItemPtr u;
    FolderItemPtr theFile;
    FolderItemPtr target;
    Phase phase = Phase::Start;
    bool ok = false;
    QFile from;
    QFile backup;       // the copy of the old file being made
    QSaveFile written;  // the new file being written over the target
    QByteArray piece;

    // The phase methods return true for "finished", not for "succeeded": a failure returns true as
    // well, with ok left false.
    bool end(bool result)
    {
        ok = result;
        phase = Phase::Ended;
        return true;
    }
    bool fail(const QString &text) { return end(report(text)); }
    bool begin();
    bool startBackUp(const FolderItemPtr &backups);
    bool backUpPiece();
    bool startWrite();
    bool writePiece();
};

bool InstallItemJob::State::begin()
{
    const FolderItemPtr dataFolder = dataFolderForInstall();
    const FolderItemPtr installFolder = dataFolder ? dataFolder->Parent() : nullptr;
    // The checks do not stop at the first problem, so one run reports each missing input. They
    // must come before u->Action, which needs a non-null u.
    bool good = true;
    if (!u)
        good = report(QStringLiteral("u was Nil!"));
    if (!theFile)
        good = report(QStringLiteral("theFile was Nil!"));
    if (!installFolder)
        good = report(QStringLiteral("currentVLlocation was Nil!"));
    else if (!installFolder->Exists())
        good = report(QStringLiteral("currentVLlocation does not exist!"));
    if (!good)
        return end(false);

    const QString action = u->Action;
    const bool known = Text::Equals(action, QStringLiteral("Add - Replace"))
        || Text::Equals(action, QStringLiteral("Add - Don't Replace")) || Text::Equals(action, QStringLiteral("Move File"))
        || Text::Equals(action, QStringLiteral("Do Not Update")) || Text::Equals(action, QStringLiteral("Remove"));
    // An unknown action ends here, before the backups folder is made or the target looked at.
    if (!known)
        return fail(QStringLiteral("u.Action unknown!"));

    // The backups lie beside the data folder, in its parent. Whether the folder could be made is
    // checked later, by the actions that need it.
    const FolderItemPtr backups = installFolder->Child(QStringLiteral("InstallerBackups"));
    if (backups && !backups->Exists() && !Text::Equals(action, QStringLiteral("Do Not Update")))
        backups->CreateAsFolder();

    const bool changesFiles = Text::Equals(action, QStringLiteral("Add - Replace"))
        || Text::Equals(action, QStringLiteral("Add - Don't Replace")) || Text::Equals(action, QStringLiteral("Remove"));
    QString why;
    // A nil target means the path was not accepted; why then carries the reason into the error.
    target = ResolveBelow(dataFolder, u->Path_Target(), true, changesFiles, &why);
    if (!target) {
        GlobalModule::xERROR(kCaller + QStringLiteral("targetf was nil! (") + why + QLatin1Char(')'));
        return end(false);
    }
    // A folder of the target's name is refused for each action, before anything is backed up,
    // moved or written.
    if (QFileInfo(target->AbsolutePath()).isDir())
        return fail(QStringLiteral("the target is a folder! (") + target->AbsolutePath() + QLatin1Char(')'));

    // An existing target counts as success and stays untouched, and so does the downloaded file.
    if (Text::Equals(action, QStringLiteral("Add - Don't Replace")))
        return target->Exists() ? end(true) : startWrite();
    if (Text::Equals(action, QStringLiteral("Add - Replace"))) {
        // The old file stays until a whole copy of it is in the backups.
        return target->Exists() ? startBackUp(backups) : startWrite();
    }
    if (Text::Equals(action, QStringLiteral("Remove")) && target->Exists()) {
        if (!backups || !backups->Directory())
            return fail(QStringLiteral("InstallerBackups could not be made!"));
        FileNames_PathsModule::MoveFileToTrash(target, backups);
    }
    return end(true);
}

bool InstallItemJob::State::startBackUp(const FolderItemPtr &backups)
{
    const QString refused = QStringLiteral("the old file could not be copied into InstallerBackups! (")
        + target->AbsolutePath() + QLatin1Char(')');
    if (!backups || !backups->Directory())
        return fail(refused);
    from.setFileName(target->AbsolutePath());
    // The free name keeps earlier backups of a file with the same name. NewOnly below makes the
    // opening fail if that name has been taken since, rather than overwrite the file.
    backup.setFileName(QDir(backups->AbsolutePath()).filePath(FileNames_PathsModule::FreeNameInFolder(backups, target->Name())));
    if (!from.open(QIODevice::ReadOnly) || !backup.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        from.close();
        return fail(refused);
    }
    phase = Phase::BackUp;
    return false;
}

// Copies one piece per call. A file of 5 MiB takes four calls: 2, 2 and 1 MiB, then a read of 0
// that closes the copy and goes on to the writing.
bool InstallItemJob::State::backUpPiece()
{
    piece.resize(kPieceBytes);
    const qint64 read = from.read(piece.data(), kPieceBytes);
    if (read < 0 || (read > 0 && backup.write(piece.constData(), read) != read)) {
        from.close();
        backup.close();
        // Only the incomplete copy is removed; the old file has merely been read.
        backup.remove();
        return fail(QStringLiteral("the old file could not be copied into InstallerBackups! (") + target->AbsolutePath()
                    + QLatin1Char(')'));
    }
    if (read > 0)
        return false;
    from.close();
    // A copy is whole only at the old file's full size.
    const bool whole = backup.flush() && backup.size() == target->Length();
    backup.close();
    if (!whole) {
        backup.remove();
        return fail(QStringLiteral("the old file could not be copied into InstallerBackups! (") + target->AbsolutePath()
                    + QLatin1Char(')'));
    }
    return startWrite();
}

// Reached from begin when there is nothing to back up, otherwise from the last call of
// backUpPiece.
bool InstallItemJob::State::startWrite()
{
    from.setFileName(theFile->AbsolutePath());
    if (!from.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("the downloaded file could not be read!"));
    // QSaveFile writes to a temporary file and puts it in the target's place on commit, so a job
    // dropped halfway leaves the target as it was.
    written.setFileName(target->AbsolutePath());
    if (!written.open(QIODevice::WriteOnly)) {
        from.close();
        return fail(QStringLiteral("the file could not be written: ") + written.errorString() + QStringLiteral(" (")
                    + target->AbsolutePath() + QLatin1Char(')'));
    }
    phase = Phase::Write;
    return false;
}

bool InstallItemJob::State::writePiece()
{
    // The caller builds the text, with errorString in it, before this runs, so cancelling cannot
    // change the message.
    auto failed = [this](const QString &text) {
        from.close();
        written.cancelWriting();
        return fail(text);
    };
    piece.resize(kPieceBytes);
    const qint64 read = from.read(piece.data(), kPieceBytes);
    if (read < 0)
        return failed(QStringLiteral("the downloaded file could not be read!"));
    if (read > 0) {
        // Each piece goes to the disk in its own step, so that the commit
        // has little left to wait for.
        if (written.write(piece.constData(), read) != read || !written.flush() || !syncToDisk(written))
            return failed(QStringLiteral("the file could not be written: ") + written.errorString()
                          + QStringLiteral(" (") + target->AbsolutePath() + QLatin1Char(')'));
        return false;
    }
    from.close();
    if (!written.commit())
        return fail(QStringLiteral("the file could not be written: ") + written.errorString() + QStringLiteral(" (")
                    + target->AbsolutePath() + QLatin1Char(')'));
    // The downloaded file goes only after the commit, so a failed installation can be tried again
    // with it.
    QFile::remove(theFile->AbsolutePath());
    return end(true);
}

InstallItemJob::InstallItemJob(const UpdateItemPtr &u, const FolderItemPtr &theFile) : d(std::make_unique<State>())
{
    d->u = u;
    d->theFile = theFile;
}

InstallItemJob::~InstallItemJob() = default;

// Does one piece of work per call. Calling it again after the end is harmless and returns true.
bool InstallItemJob::step()
{
    switch (d->phase) {
    case State::Phase::Start:
        return d->begin();
    case State::Phase::BackUp:
        return d->backUpPiece();
    case State::Phase::Write:
        return d->writePiece();
    case State::Phase::Ended:
        return true;
    }
    return true;
}

// False while the job is still running, so it says something only once step has returned true.
bool InstallItemJob::ok() const
{
    return d->phase == State::Phase::Ended && d->ok;
}

// Runs the whole job in one call and blocks until it ends.
bool Version_HandleUpdateItem(const UpdateItemPtr &u, const FolderItemPtr &theFile)
{
    InstallItemJob job(u, theFile);
    while (!job.step()) {
    }
    return job.ok();
}

void Version_SyncUpdateItem(const UpdateItemPtr &u)
{
    if (!u)
        return;
    const FilesVersionDataPtr record = OpenCurrentVersionDatabase(true);
    if (!record) {
        GlobalModule::xERROR(QStringLiteral("Updates.Version_SyncUpdateItem : The Files Version Database file didn't "
                                            "exist! This should not happen at this point."));
        // The function has no result, so a caller learns of this failure, or of a failed write
        // below, only from the error report.
        return;
    }
    bool matched = false;
    for (int i = 0; i <= record->myFilesList->UBound() && !matched; ++i) {
        const UpdateItemPtr entry = record->itemAt(i);
        if (!entry || !Text::Equals(entry->Path_Target(), u->Path_From()))
            continue;
        // The fields are copied into the existing entry, which keeps its place in the list and the
        // values not named here, such as Action.
        entry->DataSourceLocation = u->DataSourceLocation;
        entry->DataSourceType = u->DataSourceType;
        entry->FileSize = u->FileSize;
        entry->FileVersion = u->FileVersion;
        entry->InstallMessage = u->InstallMessage;
        // The paths are copied in their stored form, not as Path_From and Path_Target give them.
        entry->setPath_From(u->storedPath_From());
        entry->setPath_Target(u->storedPath_Target());
        entry->Status = u->Status;
        entry->VersionChanges = u->VersionChanges;
        entry->SHA256 = u->SHA256;
        matched = true;
    }
    // Without a match the list takes u itself, not a copy, and is then written with it.
    if (!matched)
        record->myFilesList->Append(Variant(u));
    if (!WriteFilesVersionDataXML(record, false))
        GlobalModule::xERROR(QStringLiteral("Updates.Version_SyncUpdateItem : Error writing the FilesVersionDataClass!"));
}

} // namespace Updates
