#pragma once
// The Font menu's two pieces of state, kept by the styled text fields, and
// the separator helper of the menu builders.
#include <QPointer>
#include <QString>

class QMenu;
class QTextEdit;

namespace MenuModule {

// The styled field that the Font menu acts on: set by a field when it takes
// the focus, cleared when it loses it. Null while no field takes font commands.
QPointer<QTextEdit> &FontTargetField();
// The font of that field's selection; the Font menu ticks the item of that
// name (letter case ignored).
QString &EF_SelFont();

// Appends a separator (caption "-") to the menu or submenu.
void AddMenuSeparator(QMenu *menu);

} // namespace MenuModule
