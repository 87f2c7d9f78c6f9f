#include "roller/rollhistorybox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>

RollHistoryBox::RollHistoryBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    lineEdit()->installEventFilter(this);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int row) {
        if (!mListClosing)
            return;
        mListClosing = false;
        emit rowChosen(row);
    });
}

// The list reports its choice right after it closes itself; an activation
// without the list closing just before comes from the end of editing.
void RollHistoryBox::hidePopup()
{
    const bool open = view() && view()->isVisible();
    QComboBox::hidePopup();
    if (!open)
        return;
    mListClosing = true;
    QTimer::singleShot(0, this, [this] { mListClosing = false; });
}

// The field losing its focus ends its editing: a list closed by the same
// click is no choice.
bool RollHistoryBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::FocusOut)
        mListClosing = false;
    return QComboBox::eventFilter(watched, event);
}
