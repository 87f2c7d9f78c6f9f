#pragma once
// A text field that grows downwards, line by line, as its text gets longer
// and tells its window by how much, so that the window can move the
// controls below it and grow too. It never shrinks.
#include "ui/controls/selectalleditfield.h"

class ExpandingEditField : public SelectAllEditField
{
    Q_OBJECT
public:
    explicit ExpandingEditField(QWidget *parent = nullptr);

    // Growth is considered while PreviousRows is below it; below 1: no limit.
    int MaxLines = 0;
    int previousRows() const { return PreviousRows; }

    // The number of the line (from 0, wrapped lines included) that holds the
    // position after the last character, plus 1.
    int LineCount() const;

signals:
    void EditfieldExpanded(int amount);
    // The field is shown for the first time.
    void Open();

protected:
    void textChangeHandled() override;
    void showEvent(QShowEvent *event) override;

    int PreviousRows = 1; // the field counts one line from the start

private:
    bool mOpened = false;
};
