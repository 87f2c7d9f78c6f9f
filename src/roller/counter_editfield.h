#pragma once
// The typing field on a counter button's face: Return or Enter takes the
// focus away, and losing the focus hands the typed text to its button.
#include "ui/controls/selectalleditfield.h"

#include <QPointer>

class Button_vl;

class Counter_EditField : public SelectAllEditField
{
    Q_OBJECT
public:
    explicit Counter_EditField(QWidget *parent = nullptr);

    QPointer<Button_vl> MyButton;
    QString Text() const { return toPlainText(); }
    void setText(const QString &text);
    // Aligns the text in the field; a right-aligned text shows its end.
    void AlignText(Qt::Alignment alignment);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
