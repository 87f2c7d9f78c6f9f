#pragma once
// An edit of a cell made in place and ended, on the window's undo stack: the
// in-place editor's own history goes with it, and the grid's Undo puts back
// what the cell held before. Applied, it answers the item that puts back
// what it replaced (Redo).
#include "platform/blockstretch.h"
#include "platform/variant.h"
#include "ui/windows/undoitemclass.h"

#include <QString>
#include <functional>
#include <optional>
#include <utility>

// What an undo step puts into a cell: a whole value, or in a long text the
// one stretch an edit changed (a whole text of megabytes held for the undo
// was a copy beside the cell's and its field's), its units shared with
// the text that holds them where it can be.
struct CellChange {
    // The whole value, when stretch is false.
    Variant value;
    bool stretch = false;
    // The text is size units long and holds out at start: in is put there
    // in its place. A text found otherwise was changed since, and is left.
    qsizetype start = 0;
    qsizetype size = 0;
    BlockStretch out;
    BlockStretch in;

    static CellChange Whole(Variant value)
    {
        CellChange change;
        change.value = std::move(value);
        return change;
    }
};

class CellUndoItem : public UndoItemClass
{
public:
    // Puts change into the list cell, taking its texts; the change that
    // undoes it, or nothing when the cell is no longer there or no longer
    // as the change expects.
    using PutChange = std::function<std::optional<CellChange>(int row, int column, CellChange change)>;

    CellUndoItem(const Variant &window, int row, int column, CellChange change, PutChange put);

    QString className() const override { return QStringLiteral("CellUndoItem"); }
    UndoItemPtr Undo() override;

private:
    int mRow;
    int mColumn;
    CellChange mChange;
    PutChange mPut;
};
