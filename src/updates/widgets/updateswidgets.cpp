/*
 * Plugs the Qt windows into the updater through two factories, so the update code works with
 * interfaces alone. Both factories hand out owning smart pointers, and the window goes away when
 * the last of them is dropped, so callers need no separate closing step.
 */
#include "updates/widgets/updateswidgets.h"

#include "ui/windows/progressw.h"
#include "updates/updatescan.h"
#include "updates/updatesmodule.h"
#include "updates/widgets/updatesinstallerw.h"

namespace UpdatesWidgets {

namespace {

class ScanProgressWindow : public Updates::ScanProgress
{
public:
    explicit ScanProgressWindow(const FolderItemPtr &folder) : mWindow(new ProgressW(folder)) { mWindow->show(); }
    ~ScanProgressWindow() override
    {
        mWindow->close();
        // Deletion waits for the event loop, so this destructor may run while one of the window's
        // own handlers is still on the stack.
        mWindow->deleteLater();
    }
    void advance() override { mWindow->IncFile(1); }

private:
    ProgressW *mWindow;
};

} // namespace

void Install()
{
    Updates::setWindowFactory([](Updates::Opening opening) {
        auto *window = new UpdatesInstallerW;
        if (opening == Updates::Opening::Unasked)
            window->ShowUnasked();
        else
            window->show();
        // Letting go of the window closes it.
        return std::shared_ptr<Updates::UpdateWindowHooks>(window, [](Updates::UpdateWindowHooks *hooks) {
            static_cast<UpdatesInstallerW *>(hooks)->closeWindow();
        });
    });
    Updates::setScanProgressFactory([](const FolderItemPtr &folder) -> std::unique_ptr<Updates::ScanProgress> {
        return std::make_unique<ScanProgressWindow>(folder);
    });
}

} // namespace UpdatesWidgets
