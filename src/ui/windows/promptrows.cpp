/*
 * Builds a ready-set edit field for a prompt row, its font resized on a copy.
 */
#include "ui/windows/promptrows.h"

#include "ui/controls/expandingeditfield.h"

#include <QFont>

namespace PromptRows {

QFont Sized(QFont font, int points)
{
    font.setPointSize(points);
    return font;
}

ExpandingEditField *NewPromptEF(QWidget *window)
{
    auto *field = new ExpandingEditField(window);
    field->resize(310, 22);
    field->MaxLines = 10;
    field->setTextSize(12);
    // Starting from the field's own font keeps its family and style; only the size changes.
    field->setFont(Sized(field->font(), 12));
    field->setStyled(false);
    field->setAllowUndo(true);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setTabChangesFocus(true);
    field->SelectAllOnTab = true;
    // 2 pixels above and below leave at most 22 - 4 = 18 of the starting height for text.
    field->document()->setDocumentMargin(2);
    return field;
}

} // namespace PromptRows
