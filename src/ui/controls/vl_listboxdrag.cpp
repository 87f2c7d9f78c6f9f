// VL_ListBox: reordering rows by dragging them inside the list. The drag
// is the list's own mouse handling (no drag-and-drop session), so a drop
// can say both where the row goes and which folder row receives it.
#include "ui/controls/vl_listbox.h"

#include "ui/controls/vl_listboxroles.h"

#include <QApplication>
#include <QPainter>

void VL_ListBox::dragMove(const QPoint &v)
{
    if (!mDragging && (v - mDragStart).manhattanLength() < QApplication::startDragDistance())
        return;
    mDragging = true;
    mDrop = dropPlace(v);
    viewport()->update();
}

// The drop under the point: onto the middle of a folder row (into that
// folder, as its first row), or into the gap between two rows, where the row
// above decides the parent: an expanded folder receives the row, any other
// row passes on its own parent. A row never goes into its own subtree.
VL_ListBox::DropPlace VL_ListBox::dropPlace(const QPoint &v) const
{
    DropPlace place;
    const int from = mDragRow.row();
    if (from < 0)
        return place;
    const int end = subtreeEnd(from);
    const QModelIndex under = indexAt(v);
    int gap = ListCount();
    int parent = -1;
    bool onFolder = false;
    if (under.isValid()) {
        const int r = under.row();
        const QRect rect = visualRect(under);
        const int band = rect.height() / 4;
        onFolder = mHierarchical && RowIsFolder(r) && v.y() > rect.top() + band && v.y() < rect.bottom() - band;
        gap = onFolder || v.y() >= rect.center().y() ? r + 1 : r;
        parent = onFolder ? r : -1;
    } else if (v.y() < 0) {
        gap = 0;
    }
    if (!onFolder) {
        const int above = gap - 1 == from ? from - 1 : gap - 1;
        if (above >= 0 && RowIsFolder(above) && Expanded(above)) {
            parent = above;
        } else if (above >= 0) {
            for (int r = above - 1; r >= 0 && parent < 0; --r)
                if (RowDepth(r) < RowDepth(above))
                    parent = r;
        }
    }
    if ((gap > from && gap < end) || (parent >= from && parent < end))
        return place;
    place.valid = true;
    place.intoFolder = onFolder;
    place.gap = gap;
    place.parentOriginal = parent;
    place.newPosition = gap > from ? gap - 1 : gap;
    place.parentRow = parent > from ? parent - 1 : parent;
    return place;
}

void VL_ListBox::finishDrag(const QPoint &v)
{
    const int from = mDragRow.row();
    const DropPlace place = dropPlace(v);
    if (!place.valid)
        return;
    if (DragReorderRows && DragReorderRows(place.newPosition, place.parentRow))
        return;
    moveRows(from, place);
}

// The list's own move: the row and the rows beneath it go to the drop place,
// their depths following the new parent. Rows dropped into a collapsed folder
// would vanish with nothing left to show them again, so that drop is refused.
void VL_ListBox::moveRows(int from, const DropPlace &place)
{
    const int parent = place.parentOriginal;
    if (parent >= 0 && !Expanded(parent))
        return;
    const int end = subtreeEnd(from);
    const int shift = (parent >= 0 ? RowDepth(parent) + 1 : 0) - RowDepth(from);
    QList<QTreeWidgetItem *> moved;
    for (int r = end - 1; r >= from; --r)
        moved.prepend(takeTopLevelItem(r));
    const int first = place.gap > from ? place.gap - static_cast<int>(moved.size()) : place.gap;
    int at = first;
    for (QTreeWidgetItem *item : moved) {
        item->setData(0, VL_ListBoxRoles::RowDepth, item->data(0, VL_ListBoxRoles::RowDepth).toInt() + shift);
        insertTopLevelItem(at++, item);
    }
    SetListIndex(first);
}

void VL_ListBox::paintEvent(QPaintEvent *event)
{
    QTreeWidget::paintEvent(event);
    if (!mDragging || !mDrop.valid)
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    const int columns = std::max(columnCount(), 1);
    const QRect first = visualRect(model()->index(std::min(mDrop.gap, ListCount() - 1), 0));
    const int right = visualRect(model()->index(0, columns - 1)).right();
    if (mDrop.intoFolder) {
        const QRect folder = visualRect(model()->index(mDrop.parentOriginal, 0));
        painter.drawRect(QRect(folder.topLeft(), QPoint(right, folder.bottom())).adjusted(1, 1, -1, -1));
        return;
    }
    const int y = mDrop.gap < ListCount() ? first.top() : first.bottom() + 1;
    painter.drawLine(first.left(), y, right, y);
}
