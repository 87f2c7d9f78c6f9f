#pragma once
// Styled text to and from the program's small HTML subset: <b>, <i>, <u>,
// <font name = '...' size = ... color = &RRGGBB> and <color=...>, with
// "<ENDOFLINE>" for a line end. Roll templates, quoted texts in dice
// expressions and the roll displays that scripts receive pass through it.
#include "model/fontinfoclass.h"
#include "platform/styledtext.h"

#include <QString>

namespace StringManipulation {

// Every run as its opening tags, its text unescaped and its closing tags;
// the empty string for a nil or empty styled text.
QString StyledTextToHTML(const StyledTextPtr &text);

// A new styled text read from markup. font is the record to start from (a
// default one when nil); on return it holds the font in force at the end of
// the text, so a caller reading a text in pieces carries the font from one
// piece to the next. Unknown tags vanish; a "<" without ">" ends the text.
StyledTextPtr HTMLToStyledText(const QString &html, FontInfoPtr &font);

// A run of text in the record's name, size and colour; nil for empty text.
StyleRunPtr FormatStyleRun(const QString &text, const FontInfoClass &font, bool bold, bool italic, bool underline);

} // namespace StringManipulation
