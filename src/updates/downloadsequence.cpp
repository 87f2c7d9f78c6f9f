/*
 * Works through the checked rows one at a time as a chain of calls. Download_START finds the first
 * row and Download_FILE requests its file; the transfer answers through Download_Receive or
 * Download_Error, and Download_NEXT closes the row and starts the following one until
 * Download_END. myCurrentDownloadIndex ties these calls together and is -1 while no row is in
 * work. HadErrorWithFile gathers failures over the run and decides whether the new files version
 * is recorded. An application archive is held in myAppUpdateFile until the end, so the self-update
 * starts after the other rows.
 */
#include "updates/downloadsequence.h"

#include "core/globalmodule.h"
#include "core/promptbackend.h"
#include "core/prompts.h"
#include "platform/text.h"
#include "storage/plainfilename.h"
#include "updates/installitems.h"
#include "updates/selfupdate.h"
#include "updates/updatescan.h"
#include "updates/updatesmodule.h"
#include "updates/updateplatform.h"
#include "updates/versiondatabases.h"

namespace Updates {

namespace {

// Given to Download_Error for an entry refused before any transfer was started.
constexpr int kCodeVerification = 2;

} // namespace

// The given row is itself a candidate, so moving on means passing the current index plus 1. With
// rows 1 and 3 checked, 2 gives 3 and 4 gives -1.
int DownloadSequence::nextChecked(int row) const
{
    for (; row < mView.rowCount(); ++row)
        if (mView.rowChecked(row))
            return row;
    return -1;
}

void DownloadSequence::Download_START()
{
    if (!Prompts::OKtoProceed(QStringLiteral("Update Now?"),
                              QStringLiteral("Please make sure all open files have been saved before proceeding with the update!")))
        return;
    // Cleared for every run, since a failure left from an earlier one would keep this run's files
    // version from being recorded.
    HadErrorWithFile = false;
    mView.setInstalling(true);
    mView.setControlsEnabled(false);
    myCurrentDownloadIndex = nextChecked(0);
    if (myCurrentDownloadIndex >= 0) {
        Download_FILE(mView.rowRecord(myCurrentDownloadIndex));
        return;
    }
    // Reached when no row is checked: the controls and the installing flag set above are put back,
    // as no later step will do it.
    ModalMessage(QStringLiteral("Please check items you wish to download!\n\nYou must place a checkmark next to items "
                                "you wish to update. Nothing was updated!"));
    myCurrentDownloadIndex = -1;
    mView.setControlsEnabled(true);
    mView.setInstalling(false);
}

void DownloadSequence::Download_FILE(const Variant &record)
{
    // Uses myCurrentDownloadIndex, not the record, to find the row, so the index must be set
    // before this method is called.
    mView.setRowState(myCurrentDownloadIndex, kDownload_Downloading);
    mView.scrollToRow(myCurrentDownloadIndex);
    if (const auto item = record.as<UpdateItemClass>()) {
        // A SHA-256 written in hex has 64 characters. Only the length is tested here; an entry
        // that fails goes to the error prompt without a transfer.
        const QString name = FileNames_PathsModule::PlainFileName(item->FileName);
        // Nothing is fetched that could not be checked or has no plain name.
        if (name.isEmpty() || item->SHA256.size() != 64) {
            Download_Error(kCodeVerification, item->Path_Target_URL());
            return;
        }
        Version_DownloadFile_Get(name, item->Path_Target_URL(), item->FileSize, item->SHA256);
    } else if (const auto app = record.as<AppVersionDataClass>()) {
        Download_App(app);
    }
}

void DownloadSequence::Download_App(const AppVersionDataPtr &data)
{
    // Takes what follows the last slash of the address: "files/mac/app.zip" gives "app.zip".
    const QString name = FileNames_PathsModule::PlainFileName(data->myMacURL.section(QLatin1Char('/'), -1));
    if (name.isEmpty() || data->myMacSHA256.size() != 64) {
        Download_Error(kCodeVerification, data->myMacURL);
        return;
    }
    Version_DownloadFile_GetApp(name, data->myMacURL, data->myMacFileSize, data->myMacSHA256);
}

qint64 DownloadSequence::currentRecordSize() const
{
    const Variant record = mView.rowRecord(myCurrentDownloadIndex);
    if (const auto item = record.as<UpdateItemClass>())
        return item->FileSize;
    if (const auto app = record.as<AppVersionDataClass>())
        return app->myMacFileSize;
    return 0;
}

void DownloadSequence::Download_Progress(qint64 bytesReceived, qint64 totalBytes)
{
    // Reports that come in while no row is in work are dropped, as there is no cell to redraw.
    if (myCurrentDownloadIndex < 0)
        return;
    // A download of unknown length is measured against the record's size.
    if (totalBytes <= 0)
        totalBytes = currentRecordSize();
    // 50 of 200 bytes gives 0.25. The clamp holds the value at 1.0 when more bytes arrive than the
    // record's size promised, and with no known size it stays 0.
    myCurrentDownloadPercent = totalBytes > 0 ? std::clamp(double(bytesReceived) / double(totalBytes), 0.0, 1.0) : 0.0;
    mView.refreshProgress(myCurrentDownloadIndex);
}

void DownloadSequence::Download_Receive(const FolderItemPtr &file)
{
    const Variant record = mView.rowRecord(myCurrentDownloadIndex);
    if (const auto item = record.as<UpdateItemClass>()) {
        // A checked row whose record says not to update, or is already current, is switched to
        // "Add - Replace" before the job is made. An item with the status "Update File is Older!"
        // keeps its action.
        if ((Text::Equals(item->Action, QStringLiteral("Do Not Update"))
             || Text::Equals(item->Status, QStringLiteral("File is Current")))
            && !Text::Equals(item->Status, QStringLiteral("Update File is Older!")))
            item->Action = QStringLiteral("Add - Replace");
        // A large file is written in slices; the pane's buttons stay off meanwhile.
        mInstall = std::make_unique<InstallItemJob>(item, file);
        // Both callbacks reach the job through this, so it is held in a member and outlives this
        // call. The method then returns without Download_NEXT: the next row is started from
        // installed() when the slices are finished.
        mInstallRun = std::make_unique<SlicedWork>([this] { return mInstall->step(); },
                                                   [this, item] { installed(item, mInstall->ok()); });
        mInstallRun->start();
        return;
    }
    // The archive is only kept here; Download_END hands it on once no checked rows are left.
    myAppUpdateFile = file;
    Download_NEXT(false);
}

bool DownloadSequence::installing() const
{
    return mInstallRun && mInstallRun->running();
}

void DownloadSequence::installed(const UpdateItemPtr &item, bool ok)
{
    // The item is synchronised only after a successful install, so a failed file is not noted as
    // present.
    if (ok) {
        Version_SyncUpdateItem(item);
        Download_NEXT(false);
    } else {
        // A file that did not install counts as skipped: the files version is not recorded.
        HadErrorWithFile = true;
        Download_NEXT(true);
    }
}

// Closes the current row before looking for another. The search starts one row further on, so a
// failed row is not tried again by itself; Retry in Download_Error is the way to repeat it.
void DownloadSequence::Download_NEXT(bool hadError)
{
    mView.setRowState(myCurrentDownloadIndex, hadError ? kDownload_Error : kDownload_Done);
    // Reset before the redraw, so the next row does not start with this one's fraction.
    myCurrentDownloadPercent = 0;
    mView.refreshProgress(myCurrentDownloadIndex);
    myCurrentDownloadIndex = nextChecked(myCurrentDownloadIndex + 1);
    if (myCurrentDownloadIndex < 0)
        Download_END();
    else
        Download_FILE(mView.rowRecord(myCurrentDownloadIndex));
}

void DownloadSequence::Download_Error(int code, const QString &url)
{
    const QString text = HTTPerrorCodeToString(code);
    // Copied before the alert is shown, because its text tells the user that the address is
    // already on the clipboard.
    mView.setClipboardText(text + QLatin1Char('\n') + url);
    PromptBackend::Alert alert;
    alert.icon = PromptBackend::Icon::Caution;
    alert.message = QStringLiteral("Error Downloading this file!");
    alert.explanation = text + QStringLiteral("\n\nYou can try again, skip this file or cancel the update...\n\n") + url
        + QStringLiteral("\n(This Bad URL has been copied to the Clipboard so you can paste it in an email to the developer.)");
    alert.actionCaption = QStringLiteral("Retry");
    alert.alternateShown = true;
    alert.alternateCaption = QStringLiteral("Continue (Skip)");
    alert.cancelShown = true;
    switch (Prompts::backend().showAlert(alert)) {
    case PromptBackend::Button::Action:
        // Retry keeps the index and leaves HadErrorWithFile alone, so a file that arrives at the
        // second attempt does not stop the files version from being recorded.
        Download_FILE(mView.rowRecord(myCurrentDownloadIndex));
        return;
    case PromptBackend::Button::Alternate:
        HadErrorWithFile = true;
        Download_NEXT(true);
        return;
    default:
        // Cancel stops the chain: neither Download_NEXT nor Download_END is called, so later rows
        // are not fetched and no files version is recorded.
        HadErrorWithFile = true;
        // The transfer slot is free again; Cancel closes the window.
        ReleaseSocket();
        mView.setCancelEnabled(true);
        return;
    }
}

void DownloadSequence::Download_END()
{
    myCurrentDownloadIndex = -1;
    mView.setInstalling(false);
    // One skipped or failed file is enough to leave the local files version as it was. Otherwise
    // the downloaded database's number goes into both local records, the files database and the
    // application version, and a failure to save one is logged without stopping the other.
    if (!HadErrorWithFile && myFilesVersionDatabase) {
        const qint32 version = myFilesVersionDatabase->myFilesVersion;
        if (const FilesVersionDataPtr fv = OpenCurrentVersionDatabase(true)) {
            fv->myFilesVersion = version;
            if (!WriteFilesVersionDataXML(fv, false))
                GlobalModule::xERROR(QStringLiteral("UpdateInstaller_Container.Download_END : Error saving the FilesVersionDataClass!!!"));
        } else {
            GlobalModule::xERROR(QStringLiteral("UpdateInstaller_Container.Download_END : fv was NIL!. The FilesVersion "
                                                "Database should exist at this point!"));
        }
        if (const AppVersionDataPtr av = OpenCurrentAppVersionDatabase()) {
            av->myFilesVersion = version;
            if (!WriteAppVersionDataXML(av, false))
                GlobalModule::xERROR(QStringLiteral("UpdateInstaller_Container.Download_END : Error saving the AppVersionDataClass!!!"));
        } else {
            GlobalModule::xERROR(QStringLiteral("UpdateInstaller_Container.Download_END : av was NIL!"));
        }
    }
    // With an archive waiting, the self-update takes over and the completion text below is not
    // shown.
    if (myAppUpdateFile) {
        Version_StartAppUpdate(myAppUpdateFile);
        return;
    }
    if (UpdateWindowHooks *window = mView.window()) {
        window->setExplanation(QStringLiteral("The File Update has been completed!  You may now close this window by "
                                              "hitting the \"OK\" button."));
        window->setTitle(QStringLiteral("Update Complete..."));
        mView.hideCancelAndUpdate();
        window->setButtonCaption(QStringLiteral("OK"));
        window->setButtonVisible(true);
        window->setButtonEnabled(true);
    }
}

} // namespace Updates
