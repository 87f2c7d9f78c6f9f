#pragma once
// The typed roll field with its history list. QComboBox also reports a row
// as activated when editing ends (Return, or the field losing its focus) on a
// text that matches a row; only a row the user chose from the open list is
// reported here.
#include <QComboBox>

class RollHistoryBox : public QComboBox
{
    Q_OBJECT
public:
    explicit RollHistoryBox(QWidget *parent = nullptr);
    void hidePopup() override;

signals:
    // The user chose this row from the open list.
    void rowChosen(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Set while the list closes on a choice, up to the next turn of the event loop.
    bool mListClosing = false;
};
