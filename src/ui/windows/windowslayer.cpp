#include "ui/windows/windowslayer.h"

#include "core/prompts.h"
#include "model/datanotifierroutes.h"
#include "model/editinghooks.h"
#include "ui/windows/basecontainerclass.h"
#include "ui/shell/shellhooks.h"
#include "ui/windows/htmlviewerw.h"
#include "ui/windows/msgconsolew.h"
#include "ui/windows/multiprompter.h"
#include "ui/windows/windowinfoclass.h"
#include "ui/windows/windowstuffmodule.h"

namespace WindowsLayer {

void Install()
{
    WindowInfoClass::RegisterClassTag();
    Prompts::setConsoleHook([] { MsgConsoleW::Console()->ShowWindow(); });
    DataNotifierRoutes::SetWidgetRoute<BaseContainerClass>(DataNotifierRoutes::Order::BaseContainerClass,
                                                           &BaseContainerClass::Call_DataAvailable);
    EditingHooks::SetIsEditingData([](const Variant &value) -> EditingWindow * {
        return dynamic_cast<EditingWindow *>(WindowStuffModule::IsEditingData(value));
    });
    // The menus' name prompts (new, renamed and duplicated dice sets, new
    // loot): a new prompt window each time, gone once answered.
    ShellHooks::Get().prompter.ShowMultiPrompter = [](const VariantListPtr &prompts, const VariantListPtr &values,
                                                      const DataNotifierPtr &token, const QString &message) {
        MultiPrompter::ShowNew(prompts, values, token, message);
    };
    // The shipped help pages need no browser: they show in the program's viewer.
    ShellHooks::Get().documents.ShowHtmlPage = &HtmlViewerW::ShowPage;
}

} // namespace WindowsLayer
