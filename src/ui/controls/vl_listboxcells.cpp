// VL_ListBox: cell texts, types, check boxes, tags, alignment, pictures,
// selection and column widths. Rows or columns outside the list are ignored;
// reading them gives empty values.
#include "ui/controls/vl_listbox.h"

#include "core/globalmodule.h"
#include "ui/controls/vl_columnwidths.h"
#include "ui/controls/vl_listboxdelegate.h"
#include "ui/controls/vl_listboxroles.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidgetItem>

#include <memory>

namespace {

using TagPtr = std::shared_ptr<const Variant>;

// Each tag in its own holder: item data skips values equal to the old one,
// and Variant equality (case-blind texts, 1 equal to "1") would drop a change.
QVariant tagData(const Variant &tag)
{
    return QVariant::fromValue(std::make_shared<const Variant>(tag));
}

// A cell with no tag yields an invalid QVariant, from which value() makes a null pointer; that
// case is read as an empty Variant.
Variant tagOf(const QVariant &data)
{
    const TagPtr tag = data.value<TagPtr>();
    return tag ? *tag : Variant();
}

// Grows the list with zeros up to the column: setting column 3 on an empty list leaves four
// entries, 0, 0, 0 and the value. The column is not held against columnCount(), so a setting may
// come before its column exists.
void setColumnSetting(QList<int> &settings, int column, int value)
{
    if (column < 0)
        return;
    while (settings.size() <= column)
        settings << 0;
    settings[column] = value;
}

} // namespace

QString VL_ListBox::Cell(int r, int column) const
{
    const QTreeWidgetItem *item = rowItem(r);
    return item ? item->text(column) : QString();
}

void VL_ListBox::SetCell(int r, int column, const QString &text)
{
    // A larger column needs no check: the tree item grows its own data to hold it, even beyond
    // columnCount().
    if (QTreeWidgetItem *item = rowItem(r); item && column >= 0)
        item->setText(column, text);
}

int VL_ListBox::CellType(int r, int column) const
{
    const QTreeWidgetItem *item = rowItem(r);
    // A cell that was never given a type has no data, which toInt() reads as 0. The fallback in
    // effectiveCellType() therefore needs TypeDefault to stay 0.
    return item ? item->data(column, VL_ListBoxRoles::CellType).toInt() : TypeDefault;
}

void VL_ListBox::SetCellType(int r, int column, int type)
{
    if (QTreeWidgetItem *item = rowItem(r); item && column >= 0)
        item->setData(column, VL_ListBoxRoles::CellType, type);
}

void VL_ListBox::SetColumnType(int column, int type)
{
    setColumnSetting(mColumnTypes, column, type);
    // Column settings live in the list and not in the items, so no item change triggers a repaint;
    // it is asked for here.
    viewport()->update();
}

int VL_ListBox::effectiveCellType(int r, int column) const
{
    const int own = CellType(r, column);
    return own != TypeDefault ? own : ColumnType(column);
}

bool VL_ListBox::CellCheck(int r, int column) const
{
    const QTreeWidgetItem *item = rowItem(r);
    return item && item->data(column, VL_ListBoxRoles::CellCheck).toBool();
}

// Kept under the list's own role, not Qt::CheckStateRole; the delegate turns it into a check
// indicator for cells of the check-box type. CellAction is not called from here, but from
// toggleClick() after a user's click.
void VL_ListBox::SetCellCheck(int r, int column, bool checked)
{
    if (QTreeWidgetItem *item = rowItem(r); item && column >= 0)
        item->setData(column, VL_ListBoxRoles::CellCheck, checked);
}

Variant VL_ListBox::CellTag(int r, int column) const
{
    const QTreeWidgetItem *item = rowItem(r);
    return item ? tagOf(item->data(column, VL_ListBoxRoles::CellTag)) : Variant();
}

void VL_ListBox::SetCellTag(int r, int column, const Variant &tag)
{
    if (QTreeWidgetItem *item = rowItem(r); item && column >= 0)
        item->setData(column, VL_ListBoxRoles::CellTag, tagData(tag));
}

// Pairs rows and tags by position. A row beyond the end of the tags gets an empty tag, and surplus
// tags are ignored. Outside an expansion the rows go in with one insertion instead of one per row.
void VL_ListBox::AddRows(const QList<QStringList> &rows, const QList<Variant> &tags)
{
    if (insertionDepth() > 0) { // beneath a folder being expanded: one by one
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // AddRow() works out place and depth anew for each row and leaves the row's number in
            // mLastIndex, which the tag call then uses.
            AddRow(rows.at(i));
            SetRowTag(mLastIndex, tags.value(i));
        }
        return;
    }
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    // Rows of one width are copies of one stand-in row given their texts: the
    // copy shares the row's columns, which a new row would grow one by one.
    // The stand-in's texts are no empty ones, so that an empty text is still
    // set as it is given (null or not).
    qsizetype width = -1;
    std::unique_ptr<QTreeWidgetItem> standIn;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringList &texts = rows.at(i);
        if (texts.size() != width) {
            width = texts.size();
            standIn = std::make_unique<QTreeWidgetItem>(QStringList(width, QStringLiteral(" ")));
        }
        auto *item = new QTreeWidgetItem(*standIn);
        for (qsizetype column = 0; column < width; ++column)
            item->setText(int(column), texts.at(column));
        // Set while the item is still outside the list, so that it causes no change signal of its
        // own.
        item->setData(0, VL_ListBoxRoles::RowTag, tagData(tags.value(i)));
        items.append(item);
    }
    if (items.isEmpty())
        return;
    // No folder is being expanded at this point, so this is the end of the list.
    const int first = insertionRow();
    insertTopLevelItems(first, items);
    // The last new row, as after a single AddRow(): three rows added to a list of four go to 4, 5
    // and 6, and this becomes 6.
    mLastIndex = first + int(items.size()) - 1;
}

Variant VL_ListBox::RowTag(int r) const
{
    const QTreeWidgetItem *item = rowItem(r);
    return item ? tagOf(item->data(0, VL_ListBoxRoles::RowTag)) : Variant();
}

void VL_ListBox::SetRowTag(int r, const Variant &tag)
{
    if (QTreeWidgetItem *item = rowItem(r))
        item->setData(0, VL_ListBoxRoles::RowTag, tagData(tag));
}

void VL_ListBox::SetColumnAlignment(int column, int alignment)
{
    setColumnSetting(mColumnAlignments, column, alignment);
    viewport()->update();
}

int VL_ListBox::CellAlignment(int r, int column) const
{
    const QTreeWidgetItem *item = rowItem(r);
    return item ? item->data(column, VL_ListBoxRoles::CellAlignment).toInt() : AlignDefault;
}

void VL_ListBox::SetCellAlignment(int r, int column, int alignment)
{
    if (QTreeWidgetItem *item = rowItem(r); item && column >= 0)
        item->setData(column, VL_ListBoxRoles::CellAlignment, alignment);
}

QPixmap VL_ListBox::RowPicture(int r) const
{
    const QTreeWidgetItem *item = rowItem(r);
    return item ? item->data(0, Qt::DecorationRole).value<QPixmap>() : QPixmap();
}

void VL_ListBox::SetRowPicture(int r, const QPixmap &picture)
{
    // A null picture is stored as no value at all. A null pixmap inside a valid QVariant would
    // still count as a decoration when the cell is laid out.
    if (QTreeWidgetItem *item = rowItem(r))
        item->setData(0, Qt::DecorationRole, picture.isNull() ? QVariant() : QVariant(picture));
}

// A negative row or column stands for all of them: row 2 with column -1 in a list of four columns
// repaints cells 0 to 3 of that row. A column past the end gives an invalid index, whose empty
// rectangle repaints nothing.
void VL_ListBox::InvalidateCell(int r, int column)
{
    const int firstRow = r < 0 ? 0 : r;
    const int lastRow = r < 0 ? ListCount() - 1 : std::min(r, ListCount() - 1);
    const int firstColumn = column < 0 ? 0 : column;
    const int lastColumn = column < 0 ? columnCount() - 1 : column;
    for (int i = firstRow; i <= lastRow; ++i)
        for (int c = firstColumn; c <= lastColumn; ++c)
            viewport()->update(visualRect(model()->index(i, c)));
}

void VL_ListBox::SetDefaultRowHeight(int pixels)
{
    // Stored before the layout below, because the delegate's sizeHint() answers with this height.
    // Values under 1 become 1.
    mRowHeight = std::max(pixels, 1);
    // The uniform row height is measured again from the delegate.
    setUniformRowHeights(false);
    setUniformRowHeights(true);
    doItemsLayout();
}

int VL_ListBox::ScrollPositionX() const { return horizontalScrollBar()->value(); }

void VL_ListBox::SetScrollPositionX(int pixels)
{
    // Columns widened in the same turn of the event loop are not laid out yet.
    updateGeometries();
    // The bar cuts the value to its range, so against the range from before the widening a far
    // position would be lost.
    horizontalScrollBar()->setValue(pixels);
}

int VL_ListBox::SelCount() const { return static_cast<int>(selectionModel()->selectedRows().size()); }

bool VL_ListBox::Selected(int r) const
{
    const QTreeWidgetItem *item = rowItem(r);
    return item && item->isSelected();
}

// Changes the selection but not the current item; SetListIndex() sets both and drops the other
// selected rows.
void VL_ListBox::SetSelected(int r, bool selected)
{
    if (QTreeWidgetItem *item = rowItem(r))
        item->setSelected(selected);
}

// A row outside the list clears the selection, while the current item stays where it was.
void VL_ListBox::SetListIndex(int r)
{
    if (QTreeWidgetItem *item = rowItem(r))
        setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        clearSelection();
}

void VL_ListBox::SetColumnWidths(const QString &widths)
{
    mColumnWidths = widths;
    const VL_ColumnWidthsText parsed = ParseColumnWidths(widths);
    if (!parsed.ok)
        GlobalModule::xERROR(QStringLiteral("VL_ListBox.ColumnWidths: \"%1\" is not a column width").arg(parsed.badItem));
    applyColumnWidths();
}

// Parses the stored text on each call, since the resolved widths depend on the column count and
// the viewport's width at that moment. An empty text leaves the columns as they are.
void VL_ListBox::applyColumnWidths()
{
    if (mColumnWidths.isEmpty())
        return;
    // A stretched last section would override the width resolved for the last column.
    header()->setStretchLastSection(false);
    const QList<int> widths =
        ResolveColumnWidths(ParseColumnWidths(mColumnWidths).items, columnCount(), viewport()->width());
    for (int c = 0; c < widths.size(); ++c)
        header()->resizeSection(c, widths.at(c));
}

// Finds the box by asking the style with the same option values that paint() uses, so that a click
// is tested against the place where the box was drawn.
QRect VL_ListBox::checkBoxRect(int r, int column) const
{
    const QModelIndex index = model()->index(r, column);
    QRect cell = visualRect(index);
    // The same shift as in paint(): at depth 2 in a hierarchical list the content starts 48 pixels
    // into the cell.
    if (column == 0)
        cell.setLeft(cell.left() + contentLeft(r));
    // The unchecked cast relies on the list keeping a VL_ListBoxStripes as its item delegate.
    const auto *delegate = static_cast<const VL_ListBoxStripes *>(itemDelegate());
    const QStyleOptionViewItem opt = delegate->cellOption(index, cell);
    return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, this);
}
