#pragma once
// The global module's helpers that put text into an edit field: styled text
// run by run, and scrolling the field to its last line. They sit below the
// windows, so that the dice engine's targets and the windows use the same.
#include "platform/styledtext.h"

class QTextEdit;

namespace GlobalModule {

// Replaces the field's text by the styled text (append false), or adds it
// after a blank line at the chat text size (append true; a text without
// characters adds nothing), as one undo step, then shows the field's first
// line. Every run takes the alignment of the text's first paragraph.
void QuickPutStyleText(QTextEdit *field, const StyledText &text, bool append);
// The same; a nil text empties the field (append false) or adds nothing.
void QuickPutStyleText(QTextEdit *field, const StyledTextPtr &text, bool append);
// Makes the field's last line its first visible one, as far as it goes.
void ScrollToBottomMac(QTextEdit *field);
void ScrollToBottom(QTextEdit *field);

} // namespace GlobalModule
