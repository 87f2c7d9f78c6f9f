#include "ui/shell/keymodifierinfoclass.h"

#include "ui/shell/modifierkeys.h"

KeyModifierInfoClass::KeyModifierInfoClass()
{
    Update();
    Update();
}

void KeyModifierInfoClass::Update()
{
    const Qt::KeyboardModifiers keys = ModifierKeys::Now();
    altLast = AltDown;
    AltDown = keys.testFlag(Qt::AltModifier);
    controlLast = controlDown;
    controlDown = keys.testFlag(Qt::MetaModifier);
    // Option is the Alt key: the two fields read the same key.
    optionLast = optionDown;
    optionDown = keys.testFlag(Qt::AltModifier);
    shiftLast = shiftDown;
    shiftDown = keys.testFlag(Qt::ShiftModifier);
}
