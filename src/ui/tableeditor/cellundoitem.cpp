#include "ui/tableeditor/cellundoitem.h"

CellUndoItem::CellUndoItem(const Variant &window, int row, int column, CellChange change, PutChange put)
    : UndoItemClass(window, QStringLiteral("Cell"), nullptr), mRow(row), mColumn(column), mChange(std::move(change)),
      mPut(std::move(put))
{
}

UndoItemPtr CellUndoItem::Undo()
{
    // Undone once: the change's texts go into the cell without a copy.
    std::optional<CellChange> replaced = mPut ? mPut(mRow, mColumn, std::move(mChange)) : std::nullopt;
    if (!replaced)
        return nullptr;
    return std::make_shared<CellUndoItem>(Control(), mRow, mColumn, std::move(*replaced), mPut);
}
