/*
 * Turns mouse, key and menu-bar input into the owner's callbacks and signals. A press is offered
 * to one stage after another (area below the rows, MouseDown, contextual menu, CellClick,
 * toggling) and reaches Qt's selection and cell editing only if none takes it. The press also
 * notes the clicked cell and a possible drag row, which the double click, move and release
 * handlers use later. Both contextual menus run through ListMenus::PopUp, with one function to
 * fill the menu and one to report the choice.
 */
#include "ui/controls/vl_listbox.h"

#include "core/globalmodule.h"
#include "ui/controls/listmenus.h"
#include "ui/controls/vl_clipboard_module.h"
#include "ui/controls/vl_listboxdelegate.h"
#include "ui/windows/undowindowclass.h"
#include "ui/windows/windowstuffmodule.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QLineEdit>
#include <QScrollBar>

VL_ListBox::VL_ListBox(QWidget *parent) : QTreeWidget(parent)
{
    setItemDelegate(new VL_ListBoxStripes(this));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setFrameShape(QFrame::NoFrame);
    // Without tracking, the hover signals of mouseMoveEvent would come only while a button is
    // held.
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    header()->setFixedHeight(kHeadingHeight);
    header()->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    setPalette(p);
    // The point is relative to the heading, whose top is the list's y = 0, so it needs no
    // listPoint conversion.
    connect(header(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { listMenu(at, header()->mapToGlobal(at)); });
    connect(this, &QTreeWidget::itemSelectionChanged, this, &VL_ListBox::Change);
    // An open cell editor ends, with its events, before its row goes away.
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex &, int first, int last) {
        if (mEditedCell.isValid() && mEditedCell.row() >= first && mEditedCell.row() <= last)
            endCellEdit();
    });
    connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, &VL_ListBox::endCellEdit);
    connect(header(), &QHeaderView::sectionCountChanged, this, &VL_ListBox::applyColumnWidths);
    // The editor lies over its cell as a separate widget, so column resizing and scrolling both
    // have to reposition it.
    connect(header(), &QHeaderView::sectionResized, this, &VL_ListBox::placeEditor);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &VL_ListBox::placeEditor);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &VL_ListBox::placeEditor);
}

QColor VL_ListBox::StripeColor(int row, int rowCount)
{
    // With 5 rows, rows 0, 2 and 4 are lavender; row 6 is even but past the end, so it is white.
    return (row % 2 == 0 && row <= rowCount - 1) ? QColor(230, 230, 245) : QColor(255, 255, 255);
}

int VL_ListBox::ListIndex() const
{
    // Takes the minimum because selectedRows() promises no order: with 7 and 3 selected the answer
    // is 3.
    int first = -1;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        if (first < 0 || index.row() < first)
            first = index.row();
    return first;
}

void VL_ListBox::AddUndoItem(const UndoItemPtr &item)
{
    if (UndoWindowClass *window = WindowStuffModule::GetParentUndoWindow(this))
        window->AddUndoItem(item);
    else
        GlobalModule::xERROR(QStringLiteral("VL_ListBox.AddUndoItem: v was NOT a UndoWindowClass!"));
}

bool VL_ListBox::MenuAction(const QString &name)
{
    // The menu bar asks the focused control first, so the list has the focus here.
    switch (ListMenus::EditMenuCommand(name)) {
    case ListMenus::EditCommand::Paste: emit vl_Paste(VL_Clipboard_Module::PasteFromClipboard()); break;
    case ListMenus::EditCommand::Cut: emit vl_Cut(); break;
    case ListMenus::EditCommand::Copy: emit vl_Copy(); break;
    case ListMenus::EditCommand::None: break;
    }
    // False even after a signal went out, so the result does not tell the caller that a command
    // was handled.
    return false;
}

void VL_ListBox::BuildStandardCM(QMenu &menu)
{
    QAction *remove = menu.addAction(QStringLiteral("Delete"));
    remove->setEnabled(ListIndex() >= 0);
}

bool VL_ListBox::HandleStandardCM(const QString &item, int row, int column)
{
    // Must match the text given in BuildStandardCM, apart from case, as the item is recognised by
    // its text alone.
    if (item.compare(QLatin1String("Delete"), Qt::CaseInsensitive) != 0)
        return false;
    emit vl_RowDeleted(row, column);
    return true;
}

void VL_ListBox::keyPressEvent(QKeyEvent *event)
{
    // Delete is tested before KeyDown, so the owner's handler sees that key only when no row is
    // selected. The signal names just the first selected row, with column 0.
    if (ListMenus::IsDeleteKey(*event) && ListIndex() >= 0) {
        emit vl_RowDeleted(ListIndex(), 0);
        event->accept();
        return;
    }
    if (KeyDown && KeyDown(event->text())) {
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

// Viewport points start below the heading: with it shown, (5, 0) becomes (5, 17).
QPoint VL_ListBox::listPoint(const QPoint &v) const { return QPoint(v.x(), v.y() + headingHeight()); }

bool VL_ListBox::belowRows(const QPoint &v) const { return ListMenus::BelowRows(*this, v); }

bool VL_ListBox::listMenu(const QPoint &at, const QPoint &screen)
{
    setFocus(Qt::MouseFocusReason);
    return ListMenus::PopUp(
        screen, [&](QMenu &menu) { emit vl_ContextualMenuClick(&menu, at.x(), at.y()); },
        [&](const QString &item) { emit vl_ContextualMenuAction(item, at.x(), at.y()); });
}

bool VL_ListBox::cellMenu(int row, int column, const QPoint &screen)
{
    setFocus(Qt::MouseFocusReason);
    const QModelIndexList selected = selectionModel()->selectedRows();
    const bool rowSelected = std::any_of(selected.begin(), selected.end(),
                                         [row](const QModelIndex &i) { return i.row() == row; });
    // A menu on an unselected row selects that row, unless several rows are selected. With only
    // row 2 selected, a click on row 5 moves the selection there; with rows 2 and 3 selected, it
    // leaves both as they are.
    if (selected.size() <= 1 && !rowSelected)
        setCurrentItem(topLevelItem(row), column, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return ListMenus::PopUp(
        screen,
        [&](QMenu &menu) {
            emit vl_CellContextualMenuClick(&menu, row, column);
            if (Show_Delete)
                BuildStandardCM(menu);
        },
        [&](const QString &item) {
            if (!HandleStandardCM(item, row, column))
                emit vl_CellContextualMenuAction(item, row, column);
        });
}

void VL_ListBox::mousePressEvent(QMouseEvent *event)
{
    const QPoint v = event->position().toPoint();
    const QPoint at = listPoint(v);
    const bool contextual = event->button() == Qt::RightButton;
    event->accept();
    // Closes an open editor before any handler runs, so its edit is over when the owner hears of
    // the click.
    endCellEdit();
    mDragRow = QPersistentModelIndex();
    if (belowRows(v)) {
        if (contextual && listMenu(at, event->globalPosition().toPoint()))
            return;
        return; // below the rows: dealt with, selects nothing
    }
    if (MouseDown && MouseDown(at.x(), at.y()))
        return;
    const QModelIndex index = indexAt(v);
    if (!index.isValid())
        return QTreeWidget::mousePressEvent(event);
    // Stored before the menu and the callbacks, so handlers that ask for the clicked cell get this
    // one.
    CellClickedRow = index.row();
    CellClickedColumn = index.column();
    if (contextual && cellMenu(index.row(), index.column(), event->globalPosition().toPoint()))
        return;
    if (CellClick && CellClick(index.row(), index.column(), at.x(), at.y()))
        return;
    if (!contextual && toggleClick(v))
        return;
    // Persistent, because the base call can change the selection and so run owner code that adds
    // or removes rows. The index follows its row, and turns invalid if the row is gone, in which
    // case no editor opens.
    const QPersistentModelIndex pressed(index);
    if (EnableDragReorder && event->button() == Qt::LeftButton) {
        mDragRow = QPersistentModelIndex(index.siblingAtColumn(0));
        mDragStart = v;
    }
    QTreeWidget::mousePressEvent(event);
    if (!contextual && pressed.isValid() && effectiveCellType(pressed.row(), pressed.column()) == TypeEditable)
        EditCell(pressed.row(), pressed.column());
}

void VL_ListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    // Reports the cell stored by the last press that hit one, not the cell under this event.
    emit DoubleClick(CellClickedRow, CellClickedColumn);
}

void VL_ListBox::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint v = event->position().toPoint();
    const QPoint at = listPoint(v);
    const QModelIndex index = indexAt(v);
    if (index.isValid() && index.column() < columnCount()) {
        const int left = header()->sectionViewportPosition(index.column());
        // With the heading shown and 16-pixel rows, a viewport y of 20 gives at.y() = 37, then (37
        // - 17) % 16 = 4, and the signal carries 5.
        const int inRow = (isHeaderHidden() ? at.y() - 1 : at.y() - kHeadingHeight) % mRowHeight;
        emit CellMouseMove(index.row(), index.column(), v.x() - left - 1, inRow + 1);
    } else {
        emit CellMouseExit();
    }
    emit MouseMove(at.x(), at.y());
    // While a drag row is held the base class gets no moves, since it would extend the selection
    // over the rows passed.
    if (mDragRow.isValid() && (event->buttons() & Qt::LeftButton)) {
        dragMove(v);
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void VL_ListBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The flag is cleared before finishDrag runs, while mDragRow stays set until that call has
    // returned.
    const bool dragged = mDragging;
    mDragging = false;
    if (!dragged) {
        mDragRow = QPersistentModelIndex();
        QTreeWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // The base release handler, which normally resets the view's state, is skipped after a drag.
    setState(NoState);
    viewport()->update();
    finishDrag(event->position().toPoint());
    mDragRow = QPersistentModelIndex();
}

void VL_ListBox::leaveEvent(QEvent *event)
{
    QTreeWidget::leaveEvent(event);
    if (MouseExit)
        MouseExit();
}

bool VL_ListBox::viewportEvent(QEvent *event)
{
    const bool result = QTreeWidget::viewportEvent(event);
    // The viewport also changes size when a scroll bar appears or goes, so percentages and shares
    // are worked out again then too.
    if (event->type() == QEvent::Resize)
        applyColumnWidths();
    return result;
}
