#pragma once
// What the updater's logic needs of its windows: the update window's texts,
// button and wheel, and the file list pane's download handlers. The window
// library fills these; tests fake them.
#include "platform/folderitem.h"
#include "updates/appversiondataclass.h"
#include "updates/filesversiondataclass.h"

#include <functional>
#include <memory>

namespace Updates {

class UpdatePaneHooks
{
public:
    virtual ~UpdatePaneHooks() = default;
    virtual void Download_Receive(const FolderItemPtr &file) = 0;
    virtual void Download_Error(int code, const QString &url) = 0;
    virtual void Download_Progress(qint64 bytesReceived, qint64 totalBytes) = 0;
};

class UpdateWindowHooks
{
public:
    virtual ~UpdateWindowHooks() = default;
    virtual void setTitle(const QString &text) = 0;
    virtual void setExplanation(const QString &text) = 0;
    virtual QString explanation() const = 0;
    virtual void setButtonCaption(const QString &caption) = 0;
    virtual void setButtonVisible(bool visible) = 0;
    virtual void setButtonEnabled(bool enabled) = 0;
    virtual void setWheelVisible(bool visible) = 0;
    virtual void setBetaVersion(bool beta) = 0;
    virtual void setForcedUpdate(bool forced) = 0;
    virtual void setDownloadedAppVersionData(const AppVersionDataPtr &record) = 0;
    // Grows the window, embeds the pane and shows the marked file list.
    virtual void NewVersionDetected_SetupContainer(const FilesVersionDataPtr &database) = 0;
    // myUpdateContainer; nil before the file list and after ShrinkWindow.
    virtual UpdatePaneHooks *pane() = 0;
    virtual void ShrinkWindow() = 0;
    // Closes the window for good (the module has let it go).
    virtual void closeWindow() = 0;
};

// A window the user asked for (a menu check, the installer) shows at once;
// one that comes on its own (the check at start) waits for any dialog the
// user has open.
enum class Opening { Asked, Unasked };
using WindowFactory = std::function<std::shared_ptr<UpdateWindowHooks>(Opening)>;
void setWindowFactory(WindowFactory make);

} // namespace Updates
