#pragma once
// The serialised style runs of a text field, kept with its text in undo
// items and set back together with it. One line per run of equal character
// format ("start length bold italic underline size rgb family") and one per
// block that is not left-aligned ("A block alignment"). Reading the runs
// costs one pass over the document's fragments, not over its characters.
#include <QString>

class QTextDocument;

namespace FieldStyleData {

QString Capture(const QTextDocument &document);
// Replaces the document's text by text and applies the runs.
void Apply(QTextDocument &document, const QString &text, const QString &data);

} // namespace FieldStyleData
