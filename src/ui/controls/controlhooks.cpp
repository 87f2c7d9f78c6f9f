/*
 * Sends menus and colour picking to an installed hook, or to Qt's own menu and dialog when there
 * is none. Each hook is a function-local static, made on first use, and setting an empty function
 * brings Qt's version back.
 */
#include "ui/controls/controlhooks.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QStyleHints>

namespace ControlHooks {
namespace {
MenuPopup &popupHook()
{
    static MenuPopup hook;
    return hook;
}
ColorPicker &pickerHook()
{
    static ColorPicker hook;
    return hook;
}
} // namespace

void SetMenuPopup(MenuPopup popup) { popupHook() = std::move(popup); }

QAction *PopUp(QMenu &menu, const QPoint &screenPos)
{
    if (menu.actions().isEmpty())
        return nullptr;
    if (popupHook()) {
        // As a menu shown on screen does, the chosen item performs its command.
        QAction *chosen = popupHook()(menu, screenPos);
        if (chosen)
            chosen->trigger();
        return chosen;
    }
    // exec() triggers the chosen action itself; another trigger here would perform the command
    // twice.
    return menu.exec(screenPos);
}

void SetColorPicker(ColorPicker picker) { pickerHook() = std::move(picker); }

bool PickColor(Color start, const QString &prompt, Color &chosen)
{
    if (pickerHook())
        return pickerHook()(start, prompt, chosen);
    const QColor picked = QColorDialog::getColor(start.toQColor(), nullptr, prompt);
    // A cancelled dialog returns an invalid colour, and chosen keeps its value.
    if (!picked.isValid())
        return false;
    chosen = Color::fromQColor(picked);
    return true;
}

// An interval of 400 ms gives 400 * 60 / 1000 = 24 ticks.
qint64 DoubleClickTicks() { return qint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()) * 60 / 1000; }

} // namespace ControlHooks
