#include "ui/windows/windowslayer.h"

#include "core/prompts.h"
#include "ui/windows/msgconsolew.h"
#include "ui/windows/windowinfoclass.h"

namespace WindowsLayer {

void Install()
{
    WindowInfoClass::RegisterClassTag();
    Prompts::setConsoleHook([] { MsgConsoleW::Console()->ShowWindow(); });
}

} // namespace WindowsLayer
