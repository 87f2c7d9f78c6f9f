#pragma once
// The global module's helpers for edit fields: putting styled text into a
// field run by run, scrolling a field to its last line, and setting a
// field's text without recording an undo step.
#include "platform/styledtext.h"

class QTextEdit;
class SelectAllEditField;

namespace GlobalModule {

// Replaces the field's text by the styled text (append false), or adds it
// after a blank line (append true; a text without characters adds nothing),
// then shows the field's first line. Every run takes the alignment of the
// text's first paragraph.
void QuickPutStyleText(QTextEdit *field, const StyledTextPtr &text, bool append);
// Makes the field's last line its first visible one, as far as it goes.
void ScrollToBottomMac(QTextEdit *field);
void ScrollToBottom(QTextEdit *field);
// Sets the field's whole text without an undo step; its AllowUndo stays.
void SetText_NoUndo(SelectAllEditField *field, const QString &text);

} // namespace GlobalModule
