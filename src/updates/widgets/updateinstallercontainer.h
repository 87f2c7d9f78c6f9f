#pragma once
// The file list pane of the update window: a row for a newer application
// and one per update item that needs attention (every item with "Show all
// files"), check boxes that choose what to download, the selected row's
// details below a splitter, and the Update and Cancel buttons. Update runs
// the download sequence, which reports each row's state in the Progress
// column.
#include "updates/downloadsequence.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;
class SmartSplitterWidget;
class UpdatesInstallerW;
class VL_ListBox;

class UpdateInstaller_Container : public QWidget, public Updates::DownloadView
{
    Q_OBJECT
public:
    explicit UpdateInstaller_Container(QWidget *parent = nullptr);
    ~UpdateInstaller_Container() override;

    void setFilesVersionDatabase(const FilesVersionDataPtr &database) { mSequence.myFilesVersionDatabase = database; }
    FilesVersionDataPtr filesVersionDatabase() const { return mSequence.myFilesVersionDatabase; }
    Updates::DownloadSequence &sequence() { return mSequence; }

    // Refills the list, a slice of rows per turn of the event loop.
    void PutFilesVersionDataToListbox();
    bool isFilling() const;
    void PutUpdateItemToField(const UpdateItemPtr &item);
    void PutUpdateAppToField(const AppVersionDataPtr &app);
    // Draws the completion mark of a row: "Done" on green or "Error" on red.
    static void Draw_CompletedGraphic(QPainter &g, int x, int y, int width, int height, bool isError);

    QCheckBox *ShowAllFilesCB() const { return mShowAll; }
    QLabel *BetaVersionST() const { return mBeta; }
    QLabel *VersionsST() const { return mVersions; }
    VL_ListBox *FileListLB() const { return mList; }
    QTextEdit *InstallMessageEF() const { return mDetails; }
    QPushButton *UpdateB() const { return mUpdate; }
    QPushButton *CancelB() const { return mCancel; }

    QPointer<UpdatesInstallerW> myParentWindow;

    // DownloadView
    int rowCount() const override;
    bool rowChecked(int row) const override;
    Variant rowRecord(int row) const override;
    void setRowState(int row, int state) override;
    void scrollToRow(int row) override;
    void refreshProgress(int row) override;
    void setControlsEnabled(bool enabled) override;
    void setCancelEnabled(bool enabled) override;
    void hideCancelAndUpdate() override;
    void setClipboardText(const QString &text) override;
    void setInstalling(bool installing) override;
    Updates::UpdateWindowHooks *window() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void FileListLB_Change();
    bool FileListLB_CellTextPaint(QPainter &g, int row, int column, const QRect &cell);
    void CancelB_Action();
    bool fillSlice(const FilesVersionDataPtr &database);
    void filled();

    Updates::DownloadSequence mSequence{*this};
    std::unique_ptr<Updates::SlicedWork> mFill;
    int mFillNext = 0;
    QSize mLaidOut{578, 480}; // the size the controls are placed for
    QCheckBox *mShowAll = nullptr;
    QLabel *mBeta = nullptr;
    VL_ListBox *mList = nullptr;
    SmartSplitterWidget *mSplitter = nullptr;
    QTextEdit *mDetails = nullptr;
    QLabel *mVersions = nullptr;
    QPushButton *mCancel = nullptr;
    QPushButton *mUpdate = nullptr;
};
