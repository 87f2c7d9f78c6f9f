#pragma once
// The system clipboard as the code editor sees it: whether it holds text,
// known from the clipboard's change notices instead of asked at every change
// of a selection (on X each ask is a round trip to the server, and an Undo
// of thousands of edits asked thousands of times), and the text that leaves
// the editor through the clipboard or a drag, with the line feeds other
// programs expect, alongside the editor's own text for its own fields.
#include <QString>
#include <functional>

class QMimeData;
class QObject;

namespace ClipboardText {

// Whether the clipboard holds a text to paste, one that is not empty; asked
// once after each change of it. Another program's text is not read for it
// (megabytes of it would hold the window): it counts as held until a paste
// reads it and finds it empty.
bool held();
// A paste read the clipboard's text and found it empty.
void foundEmpty();
// Calls react after each change of the clipboard, once held() follows the
// change, for as long as context lives.
void onChange(const QObject *context, std::function<void()> react);

// Data that carries the text with line feeds as plain text, and the text as
// the field keeps it for a code editor field that takes it in.
QMimeData *dataFor(const QString &text);
// Whether data carries the editor's own text (from a field of this kind,
// here or in another copy of the program).
bool carriesEditorText(const QMimeData &data);
// The text a code editor field takes in: its own text from one of its kind,
// else the plain text as it comes.
QString textOf(const QMimeData &data);

} // namespace ClipboardText
