#pragma once
// The style a text field's selection shows, whichever end the caret is at:
// what the Text commands, the format bar and the Font menu read and toggle.
#include <QTextCharFormat>

class QTextEdit;

namespace SelectionFormat {

// That of the selection's last character, a paragraph end passed over, or
// of the line end itself when that is all it holds; without a selection,
// the caret's own (the style typing goes on in). The caret's format alone
// is that of the character before it, outside a selection made backwards.
QTextCharFormat Of(const QTextEdit &field);

} // namespace SelectionFormat
