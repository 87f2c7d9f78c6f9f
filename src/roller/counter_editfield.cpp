#include "roller/counter_editfield.h"

#include "roller/button_vl.h"

#include <QKeyEvent>

Counter_EditField::Counter_EditField(QWidget *parent)
    : SelectAllEditField(parent)
{
    setFrameStyle(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::NoWrap);
    setAcceptRichText(false);
    setViewportMargins(0, -3, 0, -3);
    QFont f = font();
    f.setPointSize(10);
    setFont(f);
}

void Counter_EditField::setText(const QString &text)
{
    if (toPlainText() == text)
        return;
    setPlainText(text);
    setAlignment(Qt::AlignCenter);
}

void Counter_EditField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The value is taken when the field loses the focus.
        if (MyButton)
            clearFocus();
        event->accept();
        return;
    }
    SelectAllEditField::keyPressEvent(event);
}

void Counter_EditField::focusOutEvent(QFocusEvent *event)
{
    SelectAllEditField::focusOutEvent(event);
    if (MyButton)
        MyButton->EditField_EvaluateText();
}
