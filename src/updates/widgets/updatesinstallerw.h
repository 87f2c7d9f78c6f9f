#pragma once
// The updater's one window: the program's icon, a bold title, an
// explanation, a progress wheel and one button, written by the version
// check. When the file list arrives it grows, animated, to hold the file
// list pane, and shrinks back when the application archive is unpacked.
#include "ui/windows/modifieddotwindowclass.h"
#include "updates/updatewindowhooks.h"

#include <QPointer>

#include <memory>

namespace Updates {
class FilesComparison;
class SlicedWork;
}

class ExplanationText;
class QLabel;
class QPushButton;
class ProgressWheel;
class UpdateInstaller_Container;

class UpdatesInstallerW : public ModifiedDotWindowClass, public Updates::UpdateWindowHooks
{
    Q_OBJECT
public:
    UpdatesInstallerW();
    ~UpdatesInstallerW() override;

    // UpdateWindowHooks
    void setTitle(const QString &text) override;
    void setExplanation(const QString &text) override;
    QString explanation() const override;
    void setButtonCaption(const QString &caption) override;
    void setButtonVisible(bool visible) override;
    void setButtonEnabled(bool enabled) override;
    void setWheelVisible(bool visible) override;
    void setBetaVersion(bool beta) override { isBetaVersion = beta; }
    void setForcedUpdate(bool forced) override { isForcedUpdate = forced; }
    void setDownloadedAppVersionData(const AppVersionDataPtr &record) override { myDownloadedAppVersionData = record; }
    void NewVersionDetected_SetupContainer(const FilesVersionDataPtr &database) override;
    Updates::UpdatePaneHooks *pane() override;
    void ShrinkWindow() override;
    void closeWindow() override;
    // Shows it now, or, while a modal dialog or a question is open, in front
    // once that is answered: over the dialog it would take neither clicks
    // nor keys. The check goes on meanwhile.
    void ShowUnasked();

    // The downloaded database is being compared or its list filled.
    bool isPreparingList() const;

    void Embedd_UpdaterContainer();
    void SetWindow_Resize(bool resizable);
    void AlternateB_Action();

    QLabel *Canvas1 = nullptr;
    QLabel *TitleST = nullptr;
    ExplanationText *ExplainationST = nullptr;
    QPushButton *AlternateB = nullptr;
    ProgressWheel *ProgressWheel1 = nullptr;

    QPointer<UpdateInstaller_Container> myUpdateContainer;
    AppVersionDataPtr myDownloadedAppVersionData;
    bool IsInstalling = false;
    int myOldHeight = 200;
    FolderItemPtr myAppUpdateFile;
    bool isForcedUpdate = false;
    bool isBetaVersion = false;

protected:
    void Open() override;
    bool CancelClose() override;
    void EnableClassItems() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Redraws now and lets the event loop run one pass before an animation.
    void settle();
    // Hands the compared database to the pane, which lists it.
    void showFileList(const FilesVersionDataPtr &database);

    bool mGrowing = false;
    bool mShowWaits = false;
    std::unique_ptr<Updates::FilesComparison> mComparison;
    std::unique_ptr<Updates::SlicedWork> mComparisonRun;
};
