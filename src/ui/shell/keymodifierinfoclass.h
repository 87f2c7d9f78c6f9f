#pragma once
// A snapshot of the four modifier keys together with the snapshot before it,
// so that a caller can ask which keys changed between two updates. Menu items
// take one when they are made and again when they are chosen.
class KeyModifierInfoClass
{
public:
    // Reads the keys twice: right after construction nothing has changed.
    KeyModifierInfoClass();

    bool optionDown = false;
    bool shiftDown = false;
    bool AltDown = false;
    bool controlDown = false;

    // The present state of each key moves to its previous field, then each
    // key is read again, in the order Alt, Control, Option, Shift.
    void Update();

    bool AltChanged() const { return AltDown != altLast; }
    bool ControlChanged() const { return controlDown != controlLast; }
    bool OptionChanged() const { return optionDown != optionLast; }
    bool ShiftChanged() const { return shiftDown != shiftLast; }

    // A copy that answers every query as this one does.
    KeyModifierInfoClass Duplicate() const { return *this; }

protected:
    bool controlLast = false;
    bool altLast = false;
    bool optionLast = false;
    bool shiftLast = false;
};
