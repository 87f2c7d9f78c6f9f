#include "editor/widgets/caretblinker.h"

#include "editor/widgets/codeeditfield.h"
#include "platform/idlework.h"

CaretBlinker::CaretBlinker(CodeEditField *field) : mField(field)
{
    mTimer.setInterval(500);
    // A blink only draws: keys gathered for a table wait on through it.
    IdleWork::WatchQuiet(&mTimer);
    QObject::connect(&mTimer, &QTimer::timeout, [this] { Action(); });
    mTimer.start();
}

void CaretBlinker::setMode(int mode)
{
    if (mode == 0)
        mTimer.stop();
    else if (!mTimer.isActive())
        mTimer.start();
}

void CaretBlinker::Reset()
{
    if (mTimer.isActive())
        mTimer.start();
}

void CaretBlinker::Action()
{
    if (mField)
        mField->Redraw(true);
}
