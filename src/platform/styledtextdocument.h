#pragma once
// StyledText to and from QTextDocument, so that the widgets can show and edit
// what the program keeps as style runs. Paragraph alignments travel as block
// alignments. Runs of equal style may come back merged, and a line end comes
// back at the end of the run before it; the text and the style of every
// character survive the round trip.
#include "platform/styledtext.h"

#include <QTextCharFormat>

class QTextDocument;

namespace StyledTextDocument {

// Replaces the document's content with the styled text.
void Write(const StyledText &text, QTextDocument &document);
StyledTextPtr Read(const QTextDocument &document);

// One run's style as a character format, and back (the text is left empty).
QTextCharFormat CharFormat(const StyleRun &run);
StyleRun RunStyle(const QTextCharFormat &format);

} // namespace StyledTextDocument
