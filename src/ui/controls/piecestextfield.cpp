/*
 * Sends a text field's copying, pasting and plain Return through DisplayPieces, and leaves other
 * keys to QTextEdit.
 */
#include "ui/controls/piecestextfield.h"

#include <QKeyEvent>

PiecesTextField::PiecesTextField(QWidget *parent) : QTextEdit(parent)
{
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

QMimeData *PiecesTextField::createMimeDataFromSelection() const
{
    return DisplayPieces::SelectionMimeData(textCursor());
}

void PiecesTextField::insertFromMimeData(const QMimeData *source)
{
    // The base class is named explicitly, as an unqualified call would enter this override again.
    DisplayPieces::Paste(*this, [&] { QTextEdit::insertFromMimeData(source); });
}

void PiecesTextField::keyPressEvent(QKeyEvent *event)
{
    const bool lineEnd = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Shift+Return is a line break inside the paragraph, as in any field.
    const Qt::KeyboardModifiers others = event->modifiers() & ~Qt::KeypadModifier;
    // The keypad's Enter counts as plain, since its modifier is masked out above.
    if (lineEnd && others == Qt::NoModifier && !isReadOnly()) {
        DisplayPieces::InsertLineEnd(*this);
        ensureCursorVisible();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}
