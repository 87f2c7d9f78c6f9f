#pragma once
// An edit of a cell made in place and ended, on the window's undo stack: the
// in-place editor's own history goes with it, and the grid's Undo puts the
// value the cell held before back whole. Applied, it answers the item that
// puts back the value it replaced (Redo). A long text is held, not copied.
#include "platform/variant.h"
#include "ui/windows/undoitemclass.h"

#include <functional>

class CellUndoItem : public UndoItemClass
{
public:
    // Puts value into the list cell; the value it replaced, or nil when the
    // cell is no longer there to change.
    using PutValue = std::function<Variant(int row, int column, const Variant &value)>;

    CellUndoItem(const Variant &window, int row, int column, const Variant &value, PutValue put);

    QString className() const override { return QStringLiteral("CellUndoItem"); }
    UndoItemPtr Undo() override;

private:
    int mRow;
    int mColumn;
    Variant mValue;
    PutValue mPut;
};
