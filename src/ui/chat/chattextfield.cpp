#include "ui/chat/chattextfield.h"

#include "ui/chat/displaypieces.h"

#include <QTextBlock>
#include <QTextCursor>

ChatTextField::ChatTextField(QWidget *parent) : SelectAllEditField_Generic(parent)
{
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void ChatTextField::InsertLineEnd()
{
    QTextCursor cursor = textCursor();
    // A line end typed into a piece starts a paragraph of its own.
    QTextBlockFormat format = cursor.blockFormat();
    format.clearProperty(DisplayPieces::kContinuesProperty);
    cursor.insertBlock(format);
    setTextCursor(cursor);
}

QMimeData *ChatTextField::createMimeDataFromSelection() const
{
    return DisplayPieces::SelectionMimeData(textCursor());
}

void ChatTextField::insertFromMimeData(const QMimeData *source)
{
    QTextCursor edit = textCursor();
    const int from = edit.selectionStart();
    // One change, laid out once the long paragraphs are in pieces.
    edit.beginEditBlock();
    SelectAllEditField_Generic::insertFromMimeData(source);
    DisplayPieces::Cut(*document(), from, textCursor().position());
    edit.endEditBlock();
}
