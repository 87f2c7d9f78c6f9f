#include "roller/counter_editfield.h"

#include "roller/button_vl.h"

#include <QKeyEvent>
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QtMath>
#include <QTextDocument>

Counter_EditField::Counter_EditField(QWidget *parent)
    : SelectAllEditField(parent)
{
    // A count is no change to a document: the roller holds none to save.
    AllowModifiedFlagging = false;
    setFrameStyle(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::NoWrap);
    setAcceptRichText(false);
    setViewportMargins(0, -3, 0, -3);
    QFont f = font();
    f.setPointSize(10);
    setFont(f);
    AlignText(Qt::AlignHCenter);
    // Every change may make the text outgrow the field or fit it again.
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (MyButton)
            MyButton->EditField_CallTextChange();
    });
}

void Counter_EditField::setText(const QString &text)
{
    if (toPlainText() == text)
        return;
    setPlainText(text);
    // Placing the text moved the view back to its start: align it again.
    if (MyButton)
        MyButton->SetEditFieldAlignment();
}

void Counter_EditField::AlignText(Qt::Alignment alignment)
{
    // The document's own option: no format change, so nothing for undo.
    QTextOption option = document()->defaultTextOption();
    if (option.alignment() != alignment) {
        option.setAlignment(alignment);
        document()->setDefaultTextOption(option);
    }
    // The text scrolls sideways to its end; the range is taken from the
    // laid-out text, which the field itself measures only later.
    QScrollBar *across = horizontalScrollBar();
    const int overhang = qCeil(document()->documentLayout()->documentSize().width()) - viewport()->width();
    across->setRange(0, qMax(0, overhang));
    across->setValue(alignment & Qt::AlignRight ? across->maximum() : across->minimum());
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
