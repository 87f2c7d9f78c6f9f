#pragma once
// The download sequence of the file list: the checked rows one after the
// other, each data file installed and recorded as it arrives, each row's
// progress and outcome in its Progress cell, and at the end the new files
// version recorded and either the completion shown or the archive handed to
// the self-update. The pane gives it its rows and controls.
#include "platform/folderitem.h"
#include "platform/variant.h"
#include "updates/filesversiondataclass.h"
#include "updates/installitems.h"
#include "updates/slicedwork.h"
#include "updates/updatewindowhooks.h"

#include <memory>

namespace Updates {

enum DownloadState { kDownload_None = 0, kDownload_Downloading = 1, kDownload_Done = 2, kDownload_Error = 3 };

// What the sequence needs of the pane and its window.
class DownloadView
{
public:
    virtual ~DownloadView() = default;
    virtual int rowCount() const = 0;
    virtual bool rowChecked(int row) const = 0;
    virtual Variant rowRecord(int row) const = 0;
    virtual void setRowState(int row, int state) = 0;
    virtual void scrollToRow(int row) = 0;
    // Redraws the Progress cell of the row.
    virtual void refreshProgress(int row) = 0;
    // "Show all files", Cancel and Update together.
    virtual void setControlsEnabled(bool enabled) = 0;
    virtual void setCancelEnabled(bool enabled) = 0;
    virtual void hideCancelAndUpdate() = 0;
    virtual void setClipboardText(const QString &text) = 0;
    virtual void setInstalling(bool installing) = 0;
    virtual UpdateWindowHooks *window() = 0;
};

class DownloadSequence : public UpdatePaneHooks
{
public:
    explicit DownloadSequence(DownloadView &view) : mView(view) {}

    void Download_START();
    void Download_FILE(const Variant &record);
    void Download_App(const AppVersionDataPtr &data);
    void Download_Progress(qint64 bytesReceived, qint64 totalBytes) override;
    void Download_Receive(const FolderItemPtr &file) override;
    void Download_Error(int code, const QString &url) override;
    void Download_NEXT(bool hadError);
    void Download_END();

    FilesVersionDataPtr myFilesVersionDatabase;
    int myCurrentDownloadIndex = -1;
    double myCurrentDownloadPercent = 0;
    FolderItemPtr myAppUpdateFile;
    bool HadErrorWithFile = false;

    // Whether a downloaded file is being installed.
    bool installing() const;

private:
    // The next checked row from row on, or -1.
    int nextChecked(int row) const;
    qint64 currentRecordSize() const;
    void installed(const UpdateItemPtr &item, bool ok);

    DownloadView &mView;
    // The install of the file that came in, a slice per turn of the event loop.
    std::unique_ptr<InstallItemJob> mInstall;
    std::unique_ptr<SlicedWork> mInstallRun;
};

} // namespace Updates
