/*
 * Keeps one replaceable function for both calls: IsDown asks it when set, and the keyboard
 * otherwise.
 */
#include "ui/windows/optionkey.h"

#include <QGuiApplication>

namespace OptionKey {
namespace {
std::function<bool()> &reader()
{
    static std::function<bool()> f;
    return f;
}
} // namespace

bool IsDown()
{
    if (reader())
        return reader()();
    // Asks for the state now, not as of the last event received.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

void SetReader(std::function<bool()> f)
{
    reader() = std::move(f);
}

} // namespace OptionKey
