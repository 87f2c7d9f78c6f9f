#include "ui/tableeditor/cellundoitem.h"

CellUndoItem::CellUndoItem(const Variant &window, int row, int column, const Variant &value, PutValue put)
    : UndoItemClass(window, QStringLiteral("Cell"), nullptr), mRow(row), mColumn(column), mValue(value),
      mPut(std::move(put))
{
}

UndoItemPtr CellUndoItem::Undo()
{
    const Variant replaced = mPut ? mPut(mRow, mColumn, mValue) : Variant();
    if (replaced.isNil())
        return nullptr;
    return std::make_shared<CellUndoItem>(Control(), mRow, mColumn, replaced, mPut);
}
