#pragma once
// The note pane's text field: the program's styled field with the keys the
// pane wants first (Return with modifiers adds notes, Shift-Tab goes back to
// the outline).
#include "ui/controls/selectalleditfield.h"

#include <QKeyEvent>

#include <functional>

class NoteEditField : public SelectAllEditField
{
    Q_OBJECT
public:
    using SelectAllEditField::SelectAllEditField;

    // The owner's answer to a key; True: consumed.
    std::function<bool(QKeyEvent *event)> KeyDown;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (KeyDown && KeyDown(event)) {
            event->accept();
            return;
        }
        SelectAllEditField::keyPressEvent(event);
    }
};
