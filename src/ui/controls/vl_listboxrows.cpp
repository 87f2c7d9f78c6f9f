// VL_ListBox: adding and removing rows, and the folder rows of a
// hierarchical list (depth, expanding, collapsing, the disclosure triangle).
#include "ui/controls/vl_listbox.h"

#include "core/globalmodule.h"
#include "ui/controls/vl_listboxroles.h"

namespace {
// Expansions nest when a folder's handler expands a folder beneath it; a
// tree that names itself would otherwise never stop.
constexpr int kMaxExpandDepth = 64;
} // namespace

// Folder rows have no child items: each row is a top-level item, and the hierarchy is just the
// depth number. Depth 0 is not stored, as a missing depth reads as 0. The row must lie between 0
// and ListCount().
QTreeWidgetItem *VL_ListBox::insertRowItem(int r, const QStringList &cells, int depth)
{
    auto *item = new QTreeWidgetItem(cells);
    if (depth > 0)
        item->setData(0, VL_ListBoxRoles::RowDepth, depth);
    insertTopLevelItem(r, item);
    mLastIndex = r;
    return item;
}

// The row after the last one beneath the given row, found by walking on while the depth is
// greater. With depths 0, 1, 2, 1, 0 it is 4 for row 0 and 3 for row 1.
int VL_ListBox::subtreeEnd(int r) const
{
    const int depth = RowDepth(r);
    int end = r + 1;
    while (end < ListCount() && RowDepth(end) > depth)
        ++end;
    return end;
}

// During an expansion new rows go after those already beneath the innermost folder, so they keep
// the order in which they are added.
int VL_ListBox::insertionRow() const
{
    // The index turns invalid if the handler removes the folder; rows then go to the end of the
    // list, and insertionDepth() gives 0 to match.
    if (mExpanding.isEmpty() || !mExpanding.last().isValid())
        return ListCount();
    return subtreeEnd(mExpanding.last().row());
}

int VL_ListBox::insertionDepth() const
{
    if (mExpanding.isEmpty() || !mExpanding.last().isValid())
        return 0;
    return RowDepth(mExpanding.last().row()) + 1;
}

void VL_ListBox::AddRow(const QStringList &cells) { insertRowItem(insertionRow(), cells, insertionDepth()); }

void VL_ListBox::AddFolder(const QString &text)
{
    insertRowItem(insertionRow(), {text}, insertionDepth())->setData(0, VL_ListBoxRoles::RowFolder, true);
}

void VL_ListBox::InsertRow(int r, const QString &text, int depth)
{
    insertRowItem(std::clamp(r, 0, ListCount()), {text}, std::max(depth, 0));
}

void VL_ListBox::RemoveRow(int r)
{
    if (!rowItem(r))
        return;
    // From the bottom up, so that the rows still to be taken keep their numbers. Taking an item
    // hands over its ownership, hence the delete.
    for (int i = subtreeEnd(r) - 1; i >= r; --i)
        delete takeTopLevelItem(i);
}

bool VL_ListBox::RowIsFolder(int r) const
{
    const QTreeWidgetItem *item = rowItem(r);
    return item && item->data(0, VL_ListBoxRoles::RowFolder).toBool();
}

void VL_ListBox::SetRowIsFolder(int r, bool folder)
{
    QTreeWidgetItem *item = rowItem(r);
    if (!item)
        return;
    item->setData(0, VL_ListBoxRoles::RowFolder, folder);
    if (!folder)
        item->setData(0, VL_ListBoxRoles::RowExpanded, false);
}

int VL_ListBox::RowDepth(int r) const
{
    const QTreeWidgetItem *item = rowItem(r);
    return item ? item->data(0, VL_ListBoxRoles::RowDepth).toInt() : 0;
}

bool VL_ListBox::Expanded(int r) const
{
    const QTreeWidgetItem *item = rowItem(r);
    return item && item->data(0, VL_ListBoxRoles::RowExpanded).toBool();
}

// Collapsing deletes the rows beneath the folder, so ExpandRow has to add them afresh at each
// expansion. Rows that are no folders, and calls that change nothing, are ignored.
void VL_ListBox::SetExpanded(int r, bool expanded)
{
    QTreeWidgetItem *item = rowItem(r);
    if (!item || !RowIsFolder(r) || Expanded(r) == expanded)
        return;
    if (!expanded) {
        for (int i = subtreeEnd(r) - 1; i > r; --i)
            delete takeTopLevelItem(i);
        // Set before CollapseRow, so that the handler already sees the new state.
        item->setData(0, VL_ListBoxRoles::RowExpanded, false);
        if (CollapseRow)
            CollapseRow(r);
        return;
    }
    // Refused before the flag is set, so the folder stays collapsed.
    if (mExpanding.size() >= kMaxExpandDepth) {
        GlobalModule::xERROR(QStringLiteral("VL_ListBox.Expanded: folders nested too deeply"));
        return;
    }
    item->setData(0, VL_ListBoxRoles::RowExpanded, true);
    // While this entry is last, AddRow() and AddFolder() insert beneath this folder. Being
    // persistent, it follows the folder when the handler adds rows above it.
    mExpanding << QPersistentModelIndex(indexFromItem(item));
    if (ExpandRow)
        ExpandRow(r);
    mExpanding.removeLast();
}

void VL_ListBox::SetHierarchical(bool on)
{
    mHierarchical = on;
    viewport()->update();
}

int VL_ListBox::contentLeft(int r) const
{
    return mHierarchical ? (RowDepth(r) + 1) * VL_ListBoxRoles::kIndent : 0;
}

// The square in which the delegate draws the triangle; at depth 2 it begins 32 pixels into the
// cell.
QRect VL_ListBox::disclosureRect(int r) const
{
    const QRect cell = visualRect(model()->index(r, 0));
    return QRect(cell.left() + RowDepth(r) * VL_ListBoxRoles::kIndent, cell.top(), VL_ListBoxRoles::kIndent,
                 cell.height());
}

// Returns true for a click on the triangle alone. A toggled check box returns false, although the
// cell has changed.
bool VL_ListBox::toggleClick(const QPoint &v)
{
    const QModelIndex index = indexAt(v);
    const int r = index.row();
    const int column = index.column();
    if (column == 0 && mHierarchical && RowIsFolder(r) && disclosureRect(r).contains(v)) {
        SetExpanded(r, !Expanded(r));
        return true;
    }
    if (effectiveCellType(r, column) == TypeCheckBox && checkBoxRect(r, column).contains(v)) {
        // Stored before CellAction, so that the handler reads the new state.
        SetCellCheck(r, column, !CellCheck(r, column));
        if (CellAction)
            CellAction(r, column);
    }
    return false;
}
