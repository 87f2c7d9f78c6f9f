/*
 * Hands the chat fields' line ends, copies and pastes to DisplayPieces, which knows the document's
 * pieces.
 */
#include "ui/chat/chattextfield.h"

#include "ui/controls/displaypieces.h"

ChatTextField::ChatTextField(QWidget *parent) : SelectAllEditField_Generic(parent)
{
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void ChatTextField::InsertLineEnd()
{
    DisplayPieces::InsertLineEnd(*this);
}

QMimeData *ChatTextField::createMimeDataFromSelection() const
{
    return DisplayPieces::SelectionMimeData(textCursor());
}

void ChatTextField::insertFromMimeData(const QMimeData *source)
{
    // The qualified base call keeps the paste from coming back into this override.
    DisplayPieces::Paste(*this, [&] { SelectAllEditField_Generic::insertFromMimeData(source); });
}
