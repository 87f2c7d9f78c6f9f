/*
 * Compares the wrapped line count with the highest count so far at a text change, enlarges the
 * field by the difference, and emits Open at the first show only.
 */
#include "ui/controls/expandingeditfield.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

ExpandingEditField::ExpandingEditField(QWidget *parent) : SelectAllEditField(parent) {}

int ExpandingEditField::LineCount() const
{
    QTextDocument *doc = document();
    doc->setTextWidth(viewport()->width());
    int lines = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        doc->documentLayout()->blockBoundingRect(block); // lays the block out
        const QTextLayout *layout = block.layout();
        const int count = layout ? layout->lineCount() : 1;
        lines += std::max(count, 1);
    }
    return std::max(lines, 1);
}

void ExpandingEditField::showEvent(QShowEvent *event)
{
    SelectAllEditField::showEvent(event);
    if (mOpened)
        return;
    mOpened = true;
    emit Open();
}

void ExpandingEditField::textChangeHandled()
{
    const int size = TextSize() > 0 ? TextSize() : selTextSize();
    // The limit is tested before growing, so one change can pass it: with MaxLines 3 and
    // PreviousRows 2, a paste making 6 lines adds 4 rows.
    if (PreviousRows < MaxLines || MaxLines < 1) {
        const int lines = LineCount();
        if (lines > PreviousRows) {
            // From 1 line to 3 at size 12 this is 2 * (12 + 3) = 30 pixels.
            const int amount = (lines - PreviousRows) * (size + 3);
            resize(width(), height() + amount);
            verticalScrollBar()->setValue(0);
            PreviousRows = lines;
            emit EditfieldExpanded(amount);
        }
    }
    SelectAllEditField::textChangeHandled();
}
