#include "editor/widgets/caretblinker.h"

#include "editor/widgets/codeeditfield.h"

CaretBlinker::CaretBlinker(CodeEditField *field) : mField(field)
{
    mTimer.setInterval(500);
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
