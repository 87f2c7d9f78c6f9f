/*
 * Answers which modifiers are held by asking the innermost living EventScope first, then a
 * replacement source, and the window system last.
 */
#include "ui/shell/modifierkeys.h"

#include <QGuiApplication>

namespace ModifierKeys {

namespace {
std::function<Qt::KeyboardModifiers()> &source()
{
    static std::function<Qt::KeyboardModifiers()> s;
    return s;
}
const EventScope *gScope = nullptr;
} // namespace

EventScope::EventScope(Qt::KeyboardModifiers modifiers) : mOuter(gScope), mModifiers(modifiers) { gScope = this; }

// Scopes must end in the reverse order of their making, or gScope would point at a dead one.
EventScope::~EventScope() { gScope = mOuter; }

Qt::KeyboardModifiers Now()
{
    if (gScope)
        return gScope->mModifiers;
    if (source())
        return source()();
    // Asks the window system, not the last event.
    return QGuiApplication::queryKeyboardModifiers();
}

void SetSource(std::function<Qt::KeyboardModifiers()> s)
{
    source() = std::move(s);
}

} // namespace ModifierKeys
