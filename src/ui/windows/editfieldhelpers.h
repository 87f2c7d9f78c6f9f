#pragma once
// The global module's helpers for edit fields: putting styled text into a
// field run by run and scrolling a field to its last line (shared with the
// dice engine's targets, below the windows), and setting a field's text
// without recording an undo step.
#include "core/widgets/editfieldoutput.h"

class SelectAllEditField;

namespace GlobalModule {

// Sets the field's whole text without an undo step; its AllowUndo stays.
void SetText_NoUndo(SelectAllEditField *field, const QString &text);

} // namespace GlobalModule
