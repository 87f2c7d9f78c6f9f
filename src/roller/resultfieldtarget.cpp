/*
 * Routes text for the result field either straight to the base class or, when the field is shown
 * in pieces, through DisplayPieces::Put, which receives the actual insertion as a callback.
 */
#include "roller/resultfieldtarget.h"

#include "ui/controls/displaypieces.h"

#include <QTextCursor>
#include <QTextEdit>

void ResultFieldTarget::PutStyledText(const StyledText &text, bool append)
{
    QTextEdit *field = Field();
    if (!DisplayPieces::ShownInPieces(field)) {
        EditFieldTarget::PutStyledText(text, append);
        return;
    }
    DisplayPieces::Put(*field->document(), append, [&] { EditFieldTarget::PutStyledText(text, append); });
}

void ResultFieldTarget::SetText(const QString &text)
{
    QTextEdit *field = Field();
    if (!DisplayPieces::ShownInPieces(field)) {
        EditFieldTarget::SetText(text);
        return;
    }
    // The insertion replaces nothing: a new cursor starts at the document's beginning, so the old
    // text has to go first.
    field->clear();
    DisplayPieces::Put(*field->document(), false, [&] { QTextCursor(field->document()).insertText(text); });
}
