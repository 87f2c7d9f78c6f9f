#pragma once
// The modal pieces the controls ask the platform for: popping a menu up at a
// screen point and the system colour picker. Tests install choosers that
// answer at once, so no test ever waits on a menu or a dialog.
#include "platform/color.h"

#include <QPoint>
#include <QString>
#include <functional>

class QAction;
class QMenu;

namespace ControlHooks {

// Shows the menu at the screen point; the chosen action, or null when it was
// dismissed. Menus with no action are never shown.
using MenuPopup = std::function<QAction *(QMenu &menu, const QPoint &screenPos)>;
void SetMenuPopup(MenuPopup popup);
QAction *PopUp(QMenu &menu, const QPoint &screenPos);

// The colour picker: True with the chosen colour when the user confirmed.
using ColorPicker = std::function<bool(Color start, const QString &prompt, Color &chosen)>;
void SetColorPicker(ColorPicker picker);
bool PickColor(Color start, const QString &prompt, Color &chosen);

// The system's double-click interval in ticks (1/60 s).
qint64 DoubleClickTicks();

} // namespace ControlHooks
