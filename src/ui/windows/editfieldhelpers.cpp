/*
 * Replaces a field's text with its undo recording switched off for the duration of the change.
 */
#include "ui/windows/editfieldhelpers.h"

#include "core/globalmodule.h"
#include "ui/controls/selectalleditfield.h"

namespace GlobalModule {

void SetText_NoUndo(SelectAllEditField *field, const QString &text)
{
    if (!field) {
        xERROR(QStringLiteral("GlobalModule.SetText_NoUndo() : e = Nil"));
        return;
    }
    // Restored afterwards, so a field that had undo off keeps it off.
    const bool allowed = field->AllowUndo();
    field->setAllowUndo(false);
    field->setPlainText(text);
    field->setAllowUndo(allowed);
}

} // namespace GlobalModule
