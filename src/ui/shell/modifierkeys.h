#pragma once
// The modifier keys held at this moment, not at the event being handled. The
// Mac's Command key is Qt's Control, Option is Alt and the Mac's Control key
// is Qt's Meta. Tests replace the keyboard with a source of their own.
#include <Qt>
#include <functional>

namespace ModifierKeys {

Qt::KeyboardModifiers Now();
// An empty source restores the keyboard.
void SetSource(std::function<Qt::KeyboardModifiers()> source);

// While one lives, Now() gives the modifiers a key event carries, for the
// handling of that key: a busy program reads Ctrl+V after Control may have
// been let go, and the key is still Ctrl+V. Scopes nest.
class EventScope
{
public:
    explicit EventScope(Qt::KeyboardModifiers modifiers);
    ~EventScope();
    EventScope(const EventScope &) = delete;
    EventScope &operator=(const EventScope &) = delete;

private:
    const EventScope *mOuter;
    Qt::KeyboardModifiers mModifiers;
    friend Qt::KeyboardModifiers Now();
};

inline bool OptionDown() { return Now().testFlag(Qt::AltModifier); }
inline bool ShiftDown() { return Now().testFlag(Qt::ShiftModifier); }
inline bool ControlDown() { return Now().testFlag(Qt::MetaModifier); }

} // namespace ModifierKeys
