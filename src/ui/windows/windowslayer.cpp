#include "ui/windows/windowslayer.h"

#include "core/prompts.h"
#include "model/datanotifierroutes.h"
#include "model/editinghooks.h"
#include "ui/windows/basecontainerclass.h"
#include "ui/windows/msgconsolew.h"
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
}

} // namespace WindowsLayer
