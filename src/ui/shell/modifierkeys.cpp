#include "ui/shell/modifierkeys.h"

#include <QGuiApplication>

namespace ModifierKeys {

namespace {
std::function<Qt::KeyboardModifiers()> &source()
{
    static std::function<Qt::KeyboardModifiers()> s;
    return s;
}
} // namespace

Qt::KeyboardModifiers Now()
{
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
