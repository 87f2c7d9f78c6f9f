/*
 * Shows the rows of an item model in a table view whose delegate lets the owner's callbacks paint
 * backgrounds and texts. At most one in-place editor is open: both ways of editing go through
 * openEditor(), which sets mEditor, and editorClosed() clears it before reporting CellLostFocus.
 * Editor callbacks compare their widget with mEditor, so late events of a closed editor are
 * dropped. A mouse press closes the editor, selects, and notes the row from which a later move and
 * release make a drag. Row moves are left to the DragReorderRows handler.
 */
#include "ui/controls/vl_modellistbox.h"

#include "platform/textstart.h"
#include "ui/controls/celllineedit.h"
#include "ui/controls/celltextfield.h"
#include "ui/controls/listmenus.h"
#include "ui/controls/listkeys.h"
#include "ui/controls/vl_columnwidths.h"
#include "ui/controls/vl_listbox.h"
#include "ui/shell/copiedtextdata.h"
#include "ui/shell/menubar.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <limits>

namespace {
constexpr int kCheckWidth = 20;     // the part of a check-box cell that toggles it
constexpr int kTextMargin = 3;
} // namespace

// Stripe, the owner's background, then the owner's text colour (or its own
// drawing) and the cell's text or check box. Only rows in view are painted,
// so nothing here is done for rows the user does not see.
class VL_ModelListDelegate : public QStyledItemDelegate
{
public:
    explicit VL_ModelListDelegate(VL_ModelListBox *list) : QStyledItemDelegate(list), mList(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cell's painting is a function of its own because it returns early in several cases,
        // and the focus frame below has to follow each of them.
        paintCell(painter, option, index);
        // A list that frames whole rows draws that frame itself; else the
        // focused cell is framed as VL_ListBox's style frames it.
        if ((option.state & QStyle::State_HasFocus) && !mList->allColumnsShowFocus()) {
            QStyleOptionFocusRect focus;
            // Copies just the common part (rectangle, state, palette), so that the option keeps
            // its own type as a focus rectangle.
            focus.QStyleOption::operator=(option);
            // Some styles draw the frame only when the focus is marked as moved by the keyboard.
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            focus.backgroundColor = option.palette.color(
                (option.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
            mList->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, mList);
        }
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return QSize(40, mList->DefaultRowHeight());
    }

private:
    void paintCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        const QRect cell = option.rect;
        const int row = index.row();
        const int column = index.column();
        painter->fillRect(cell, VL_ListBox::StripeColor(row, mList->ListCount()));
        bool backgroundDone = false;
        if (mList->CellBackgroundPaint) {
            painter->save();
            backgroundDone = mList->CellBackgroundPaint(*painter, row, column, cell);
            painter->restore();
        }
        // An owner that painted the background also replaces the selection colour, and the text
        // then keeps its plain colour.
        if (!backgroundDone && (option.state & QStyle::State_Selected))
            painter->fillRect(cell, option.palette.highlight());
        QColor textColor = (option.state & QStyle::State_Selected) && !backgroundDone
                               ? option.palette.highlightedText().color()
                               : option.palette.text().color();
        if (mList->CellTextPaint) {
            painter->save();
            // The handler draws with the cell's top left corner at 0, 0, whereas VL_ListBox hands
            // its handlers the cell in viewport coordinates. Painter changes end with restore();
            // the text below uses textColor and the option's font.
            painter->translate(cell.topLeft());
            const bool drawn = mList->CellTextPaint(*painter, row, column, QRect(QPoint(0, 0), cell.size()), textColor);
            painter->restore();
            if (drawn)
                return;
        }
        const QVariant check = index.data(Qt::CheckStateRole);
        // A cell whose model gives it a check state shows the box alone; its text is not drawn.
        if (check.isValid()) {
            QStyleOptionViewItem box(option);
            // A box of 13 pixels, centred in the height: a row of 19 leaves 3 pixels above it.
            box.rect = QRect(cell.left() + 3, cell.top() + (cell.height() - 13) / 2, 13, 13);
            // The state is set anew, so selection and focus do not change the look of the box. Any
            // state other than checked is drawn as off.
            box.state = QStyle::State_Enabled
                        | (check.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
            QApplication::style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, mList);
            return;
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        // The cell under the open editor stays without text, which could otherwise show around the
        // editor.
        if (text.isEmpty() || (mList->ActiveEditor() && mList->editRow() == row && mList->editColumn() == column))
            return;
        const QVariant align = index.data(Qt::TextAlignmentRole);
        const int flags = (align.isValid() ? align.toInt() : int(Qt::AlignLeft)) | Qt::AlignVCenter;
        painter->save();
        painter->setPen(textColor);
        painter->setFont(option.font);
        const QRect textRect = cell.adjusted(kTextMargin, 0, -kTextMargin, 0);
        // One line per cell: the first line, cut with an ellipsis. Only what
        // the cell can show is measured, however long the text.
        const QString line = TextStart::FirstLine(text, TextStart::ColumnsIn(textRect.width()));
        painter->drawText(textRect, flags, option.fontMetrics.elidedText(line, Qt::ElideRight, textRect.width()));
        painter->restore();
    }

    VL_ModelListBox *mList;
};

VL_ModelListBox::VL_ModelListBox(QWidget *parent) : QTableView(parent)
{
    setItemDelegate(new VL_ModelListDelegate(this));
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false); // Tab leaves the list, as it leaves the program's other lists
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Without tracking, moves would arrive only with a button held, and CellMouseMove would stay
    // silent while the mouse hovers.
    setMouseTracking(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView *rows = verticalHeader();
    rows->hide();
    // Lets rows be lower than the style's usual minimum.
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(mRowHeight);
    QHeaderView *columns = horizontalHeader();
    columns->setStretchLastSection(false);
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setHighlightSections(false);
    // Otherwise a click on a header would select its column.
    columns->setSectionsClickable(false);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    setPalette(p);
}

// The base class makes a new selection model for a new model, so the connection to Change has to
// follow that call.
void VL_ModelListBox::setModel(QAbstractItemModel *m)
{
    QTableView::setModel(m);
    if (selectionModel())
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &VL_ModelListBox::Change);
    if (m) {
        connect(m, &QAbstractItemModel::modelReset, this, [this] {
            // The edit ends here without CellLostFocus, since its row and column mean nothing
            // after a reset.
            mEditor = nullptr; // the view deletes open editors' parents with the reset
            applyColumnWidths();
        });
        // New columns need widths too, and they change how the widths of all columns are resolved.
        connect(m, &QAbstractItemModel::columnsInserted, this, &VL_ModelListBox::applyColumnWidths);
    }
    applyColumnWidths();
}

int VL_ModelListBox::ListCount() const { return model() ? model()->rowCount() : 0; }
int VL_ModelListBox::ColumnCount() const { return model() ? model()->columnCount() : 0; }

// Goes by the selection and not by the current index, so it is -1 when nothing is selected even if
// a row is current.
int VL_ModelListBox::ListIndex() const
{
    if (!selectionModel())
        return -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// A row outside the list clears the selection but leaves the current index as it was.
void VL_ModelListBox::setListIndex(int row)
{
    if (!selectionModel())
        return;
    if (row < 0 || row >= ListCount()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = model()->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int VL_ModelListBox::SelCount() const { return selectionModel() ? int(selectionModel()->selectedRows().size()) : 0; }

QString VL_ModelListBox::Cell(int row, int column) const
{
    // An index outside the model is invalid and has no data, which reads as an empty text.
    return model() ? model()->index(row, column).data(Qt::DisplayRole).toString() : QString();
}

bool VL_ModelListBox::CellCheck(int row, int column) const
{
    // A cell without a check state reads as 0, which is unchecked.
    return model() && model()->index(row, column).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void VL_ModelListBox::setHeaderHidden(bool hide) { horizontalHeader()->setHidden(hide); }

void VL_ModelListBox::setAllColumnsShowFocus(bool whole)
{
    mAllColumnsShowFocus = whole;
    viewport()->update();
}

void VL_ModelListBox::setDefaultRowHeight(int height)
{
    if (height == mRowHeight)
        return;
    mRowHeight = height;
    // Rows have a fixed size and follow the default, so this changes the existing rows as well.
    verticalHeader()->setDefaultSectionSize(height);
}

// Opens a line edit over the cell and returns it, or null when the cell does not exist. The editor
// belongs to the view, which deletes it on closing, so callers must not keep the pointer beyond
// that.
QLineEdit *VL_ModelListBox::EditCell(int row, int column)
{
    // Comes before the range check and before the index is taken, because the CellLostFocus
    // handler of the old edit may change the model. An edit that is open ends even if the new one
    // is refused.
    CloseEditor();
    if (!model() || row < 0 || row >= ListCount() || column < 0 || column >= ColumnCount())
        return nullptr;
    const QModelIndex index = model()->index(row, column);
    auto *editor = new CellLineEdit(viewport());
    editor->setFrame(false);
    // A line edit cuts its text at 32,767 characters unless told otherwise;
    // a cell's text is kept whole, however long.
    editor->setMaxLength(std::numeric_limits<int>::max());
    // Filled before textChanged is connected, so that opening the editor does not count as a
    // change by the user.
    editor->setText(index.data(Qt::EditRole).toString());
    editor->OpenedWith = editor->text();
    editor->installEventFilter(this);
    editor->Inserting = [this, editor](const QString &text) {
        // False when this editor is no longer the open one or no handler is set.
        return editor == mEditor && CellInserting && CellInserting(mEditRow, mEditColumn, text);
    };
    connect(editor, &QLineEdit::textChanged, this, [this, editor] { editorTextChanged(editor); });
    mEditRow = row;
    mEditColumn = column;
    openEditor(index, editor);
    return editor;
}

// Like EditCell(), but with a field made by the caller, which the list takes over: it becomes a
// child of the viewport, and it is deleted at once when the cell does not exist.
CellTextField *VL_ModelListBox::EditCellWith(int row, int column, CellTextField *field)
{
    CloseEditor();
    if (!field)
        return nullptr;
    if (!model() || row < 0 || row >= ListCount() || column < 0 || column >= ColumnCount()) {
        delete field;
        return nullptr;
    }
    const QModelIndex index = model()->index(row, column);
    // The viewport is the parent because openEditor() places the field by visualRect(), which is
    // in viewport coordinates.
    field->setParent(viewport());
    // As in EditCell(), the text goes in before the handlers, so it is not reported as a change.
    field->setText(index.data(Qt::EditRole).toString());
    field->KeyDown = [this, field](const QString &key) { return field == mEditor && editorKey(key); };
    field->LostFocus = [this, field] {
        if (field == mEditor)
            editorFocusLost();
    };
    field->TextChanged = [this, field] { editorTextChanged(field); };
    field->TextEdited = [this, field](int start, int removed, const QString &inserted) {
        // The owner is offered the exact edit first (start, count removed, text inserted). If it
        // returns true nothing more is sent; otherwise the edit is reported as a plain
        // CellTextChange.
        if (field == mEditor && CellTextEdited && CellTextEdited(mEditRow, mEditColumn, start, removed, inserted))
            return;
        editorTextChanged(field);
    };
    mEditRow = row;
    mEditColumn = column;
    openEditor(index, field);
    return field;
}

void VL_ModelListBox::openEditor(const QModelIndex &index, QWidget *editor)
{
    // Scrolled first, since visualRect() below depends on the scroll position.
    scrollTo(index);
    // Set before the editor is shown and focused, so that events raised by those steps already
    // find it as the open editor.
    mEditor = editor;
    editor->setGeometry(visualRect(index));
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    // Repaints the cell, now without its text.
    viewport()->update();
}

// Null as well when the open editor is not a line edit.
QLineEdit *VL_ModelListBox::ActiveCell() const { return qobject_cast<QLineEdit *>(mEditor); }

void VL_ModelListBox::CloseEditor()
{
    if (mEditor)
        editorClosed();
}

// While on, losing the focus does not close the editor. Turning it off makes up for a loss that
// was passed over: if the focus is by then neither in the editor nor in a child of it, the edit
// ends.
void VL_ModelListBox::KeepEditor(bool keep)
{
    mKeepEditor = keep;
    if (keep || !mEditor)
        return;
    // The window's focus, not the application's: a window not in front
    // keeps its editor open for when it comes back.
    const QWidget *focus = mEditor->window()->focusWidget();
    if (focus != mEditor && !mEditor->isAncestorOf(focus))
        editorClosed();
}

// Ends the edit without writing to the model; the text reaches the owner through the editor's own
// signals and callbacks. The caller must have checked that an editor is open.
void VL_ModelListBox::editorClosed()
{
    QWidget *editor = mEditor;
    const int row = mEditRow;
    const int column = mEditColumn;
    // Cleared before hide(), which moves the focus: the focus-out that follows then finds no open
    // editor and cannot close it a second time.
    mEditor = nullptr;
    editor->removeEventFilter(this);
    editor->hide();
    // Deleted later because this can run inside one of the editor's own events; it also stays
    // alive during the CellLostFocus handlers.
    editor->deleteLater();
    emit CellLostFocus(row, column);
    // The delegate left out the text while the editor was open, so the cell is painted again.
    InvalidateCell(row, column);
}

void VL_ModelListBox::InvalidateCell(int row, int column)
{
    if (model())
        update(model()->index(row, column));
}

void VL_ModelListBox::SetColumnWidths(const QString &widths)
{
    mColumnWidths = widths;
    applyColumnWidths();
}

void VL_ModelListBox::applyColumnWidths()
{
    if (mColumnWidths.isEmpty())
        return;
    const QList<int> widths =
        ResolveColumnWidths(ParseColumnWidths(mColumnWidths).items, ColumnCount(), viewport()->width());
    // A resolved width of 0 becomes 1, so that each column keeps a section that is at least a
    // pixel wide.
    for (int c = 0; c < widths.size(); ++c)
        header()->resizeSection(c, std::max(1, widths.at(c)));
}

int VL_ModelListBox::ScrollPositionX() const { return horizontalScrollBar()->value(); }
void VL_ModelListBox::setScrollPositionX(int x) { horizontalScrollBar()->setValue(x); }

// Does what a user's drag of a row would do. The handler is told just the target, so the dragged
// row is selected first for it to find through ListIndex(). The -1 stands for no parent row, as
// rows here have no folders.
void VL_ModelListBox::DragRow(int from, int to)
{
    if (from < 0 || to < 0 || from >= ListCount() || to >= ListCount())
        return;
    setListIndex(from);
    if (DragReorderRows)
        DragReorderRows(to, -1);
}

QString VL_ModelListBox::textToCopy() const { return CopiedText ? CopiedText() : QString(); }

// Turns Copy on when there is text to copy, but does not turn it off.
void VL_ModelListBox::MenuEnable()
{
    if (QAction *copy = MenuBarItems::EditCopy(); copy && !textToCopy().isEmpty())
        copy->setEnabled(true);
}

// True only when a copy has put text on the clipboard. Cut and paste are passed on as signals and
// still return false.
bool VL_ModelListBox::MenuAction(const QString &name)
{
    switch (ListMenus::EditMenuCommand(name)) {
    case ListMenus::EditCommand::Paste: emit vl_Paste(); break;
    case ListMenus::EditCommand::Cut: emit vl_Cut(); break;
    case ListMenus::EditCommand::Copy: {
        const QString text = textToCopy();
        // An empty text leaves the clipboard's contents alone, yet vl_Copy is sent all the same.
        // The clipboard takes ownership of the data object.
        if (!text.isEmpty())
            QGuiApplication::clipboard()->setMimeData(new CopiedTextData(text, CopiedTextData::LineEnds::AsGiven));
        emit vl_Copy();
        return !text.isEmpty();
    }
    case ListMenus::EditCommand::None: break;
    }
    return false;
}

bool VL_ModelListBox::eventFilter(QObject *watched, QEvent *event)
{
    if (mEditor && watched == mEditor) {
        if (event->type() == QEvent::KeyPress) {
            // A key the owner's handler has used stops here; others go on to the editor as usual.
            if (editorKey(ListKeys::KeyText(static_cast<QKeyEvent *>(event))))
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            editorFocusLost();
        }
    }
    return QTableView::eventFilter(watched, event);
}

void VL_ModelListBox::editorTextChanged(const QWidget *editor)
{
    if (editor == mEditor)
        emit CellTextChange(mEditRow, mEditColumn);
}

bool VL_ModelListBox::editorKey(const QString &key)
{
    return CellKeyDown && CellKeyDown(mEditRow, mEditColumn, key);
}

void VL_ModelListBox::editorFocusLost()
{
    // Queued, because the new focus is not settled while the focus-out is being delivered. By the
    // time this runs, the focus may be back, KeepEditor() may be on, or another editor may be
    // open; the captured pointer tells that last case apart.
    QMetaObject::invokeMethod(this, [this, editor = mEditor] {
        if (editor == mEditor && !editor->hasFocus() && !mKeepEditor)
            editorClosed();
    }, Qt::QueuedConnection);
}

void VL_ModelListBox::keyPressEvent(QKeyEvent *event)
{
    // Tested before KeyDown, so with a row selected the owner's handler does not see the delete
    // key.
    if (ListMenus::IsDeleteKey(*event) && ListIndex() >= 0) {
        event->accept(); // a row deletion request, which the owners here leave alone
        return;
    }
    if (KeyDown && KeyDown(ListKeys::KeyText(event))) {
        event->accept();
        return;
    }
    // The copy key does what Edit > Copy does, or nothing where Copy is off
    // (the view's own would copy what the first cell of the row shows, which
    // may be only the start of a long text).
    if (event->matches(QKeySequence::Copy)) {
        // The key is accepted even if nothing was copied, which keeps it from the view's own
        // copying.
        MenuAction(QStringLiteral("EditCopy"));
        event->accept();
        return;
    }
    // The undo keys are the window's Undo and Redo, as in its text fields,
    // even where no menu enabling has followed the last change yet.
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        MenuDispatch::Run(event->matches(QKeySequence::Undo) ? QStringLiteral("EditUndo") : QStringLiteral("EditRedo"),
                          window());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool VL_ModelListBox::belowRows(const QPoint &v) const { return ListMenus::BelowRows(*this, v); }

bool VL_ModelListBox::listMenu(const QPoint &at, const QPoint &screen)
{
    setFocus(Qt::MouseFocusReason);
    return ListMenus::PopUp(
        screen, [&](QMenu &menu) { emit vl_ContextualMenuClick(&menu, at.x(), at.y()); },
        [&](const QString &item) { emit vl_ContextualMenuAction(item, at.x(), at.y()); });
}

// Returns whether a menu was shown; the press handler goes on with the click if not.
bool VL_ModelListBox::cellMenu(int row, int column, const QPoint &screen)
{
    setFocus(Qt::MouseFocusReason);
    const bool shown = ListMenus::PopUp(
        screen, [&](QMenu &menu) { emit vl_CellContextualMenuClick(&menu, row, column); },
        [&](const QString &item) { emit vl_CellContextualMenuAction(item, row, column); });
    if (!shown)
        setListIndex(row); // no menu here: the click selects, then goes on as a plain click
    return shown;
}

// The order decides who gets the click: the area below the rows, then a cell menu, then the
// owner's CellClick, then selection and check box. Each may end the handling, and the later ones
// then do not happen.
void VL_ModelListBox::mousePressEvent(QMouseEvent *event)
{
    const QPoint v = event->position().toPoint();
    const bool contextual = event->button() == Qt::RightButton;
    event->accept();
    CloseEditor();
    // Reset before any of the returns below, so that a press handled elsewhere cannot continue as
    // a drag of an earlier row.
    mPressRow = -1;
    mDragging = false;
    if (!isEnabled())
        return;
    if (belowRows(v)) {
        if (contextual)
            listMenu(v, event->globalPosition().toPoint());
        return;
    }
    QModelIndex index = indexAt(v);
    // Right of the last column there is no cell, so the row is looked up at the left edge and the
    // column is given as one past the last. With three columns such a click reports column 3, at
    // offset 0, 0.
    const int row = index.isValid() ? index.row() : indexAt(QPoint(1, v.y())).row();
    const int column = index.isValid() ? index.column() : ColumnCount();
    // Noted before menus and handlers may return, because a double-click compares itself with this
    // cell.
    mClickedRow = row;
    mClickedColumn = column;
    if (contextual && index.isValid() && cellMenu(row, column, event->globalPosition().toPoint()))
        return;
    const QRect cell = index.isValid() ? visualRect(index) : QRect(v, QSize(1, 1));
    if (CellClick && CellClick(row, column, v.x() - cell.left(), v.y() - cell.top()))
        return;
    if (!index.isValid())
        return;
    setFocus(Qt::MouseFocusReason);
    setListIndex(row);
    // Set after the returns above, so a drag can start only from a press that selected its row.
    mPressRow = row;
    mPressAt = v;
    const QVariant check = index.data(Qt::CheckStateRole);
    // Both the place and the model have to agree: the click lies within the first 20 pixels of the
    // cell, and the item is marked as one the user may check.
    if (check.isValid() && v.x() - cell.left() < kCheckWidth && (model()->flags(index) & Qt::ItemIsUserCheckable)) {
        const Qt::CheckState next = check.toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
        // The model is changed first, so that a CellAction handler reads the new state.
        model()->setData(index, next, Qt::CheckStateRole);
        emit CellAction(row, column);
    }
}

void VL_ModelListBox::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint v = event->position().toPoint();
    // The distance is the sum of both directions: with a limit of 10, moving 6 across and 4 down
    // is enough. Once started, the drag lasts until the button is released, even back at the
    // start.
    if ((event->buttons() & Qt::LeftButton) && mPressRow >= 0
        && (v - mPressAt).manhattanLength() >= QApplication::startDragDistance())
        mDragging = true;
    const QModelIndex index = indexAt(v);
    if (index.isValid()) {
        const QRect cell = visualRect(index);
        emit CellMouseMove(index.row(), index.column(), v.x() - cell.left(), v.y() - cell.top());
    } else {
        // Sent for each move outside the cells, not just the first.
        emit CellMouseExit();
    }
}

void VL_ModelListBox::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint v = event->position().toPoint();
    if (mDragging && mPressRow >= 0 && ListCount() > 0) {
        // Looked up at the left edge, so a release beside the columns still finds its row.
        const QModelIndex index = indexAt(QPoint(1, v.y()));
        // Above the list means the first row, below the rows the last one. Dropping on the row
        // itself does nothing.
        const int target = index.isValid() ? index.row() : (v.y() < 0 ? 0 : ListCount() - 1);
        if (target != mPressRow && DragReorderRows)
            DragReorderRows(target, -1);
    }
    mDragging = false;
    mPressRow = -1;
    event->accept();
}

void VL_ModelListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double-click away from the cell last pressed (or with no press seen)
    // presses first, as VL_ListBox's view does, so it reports the cell under
    // the mouse.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || index.row() != mClickedRow || index.column() != mClickedColumn) {
        // The made-up press runs the whole press handling, including selection and CellClick, and
        // notes the cell that DoubleClick then reports.
        QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->scenePosition(), event->globalPosition(),
                          event->button(), event->buttons(), event->modifiers());
        mousePressEvent(&press);
    }
    event->accept();
    emit DoubleClick(mClickedRow, mClickedColumn);
}

void VL_ModelListBox::leaveEvent(QEvent *event)
{
    emit MouseExit();
    QTableView::leaveEvent(event);
}

void VL_ModelListBox::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // Resolved again because the widths depend on the viewport's width.
    applyColumnWidths();
}

void VL_ModelListBox::paintEvent(QPaintEvent *event)
{
    // The view paints first, so that the frame and the area below the rows lie on top of it.
    QTableView::paintEvent(event);
    QPainter painter(viewport());
    const QModelIndex current = currentIndex();
    if (mAllColumnsShowFocus && hasFocus() && current.isValid()) {
        const QRect cell = visualRect(current);
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.state |= QStyle::State_KeyboardFocusChange;
        const bool selected = selectionModel() && selectionModel()->isSelected(current);
        focus.backgroundColor = palette().color(selected ? QPalette::Highlight : QPalette::Window);
        // Spans all columns and moves with sideways scrolling: with columns 200 wide in all,
        // scrolled by 30, it runs from -30 to 170.
        focus.rect = QRect(-horizontalOffset(), cell.top(), horizontalHeader()->length(), cell.height());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    // The area under the last row belongs to no row; the owner may colour it.
    const int rows = ListCount();
    // Without rows the area starts at the top. If the last row ends at or below the viewport's
    // edge there is nothing left to colour, and the handler is not called.
    const int top = rows == 0 ? 0 : visualRect(model()->index(rows - 1, 0)).bottom() + 1;
    if (!CellBackgroundPaint || top >= viewport()->height())
        return;
    // The row passed is one past the last, which is how the handler can tell this area from a
    // cell. Its answer is not used.
    CellBackgroundPaint(painter, rows, 0, QRect(0, top, viewport()->width(), viewport()->height() - top));
}

QModelIndex VL_ModelListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // A list's keys: Home and End go to the first and the last row, in the
    // column that has the focus; Left and Right scroll sideways, the row
    // staying current.
    switch (action) {
    case MoveHome:
    case MoveEnd: {
        // The view's plain Home and End move within the row; with Ctrl they go to the first or
        // last row. The column is then put back to the current one.
        const QModelIndex row = QTableView::moveCursor(action, modifiers | Qt::ControlModifier);
        const QModelIndex current = currentIndex();
        return row.isValid() && current.isValid() ? model()->index(row.row(), current.column()) : row;
    }
    case MoveLeft:
    case MoveRight: {
        QScrollBar *bar = horizontalScrollBar();
        bar->setValue(bar->value() + (action == MoveLeft ? -bar->singleStep() : bar->singleStep()));
        // Returning the unchanged index tells the view that the cursor stays where it is.
        return currentIndex();
    }
    default:
        return QTableView::moveCursor(action, modifiers);
    }
}

// The view repaints only the current cell when the current row or the focus
// changes; a frame around the whole row needs the rows repainted.
void VL_ModelListBox::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (mAllColumnsShowFocus)
        viewport()->update();
}

void VL_ModelListBox::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    if (mAllColumnsShowFocus)
        viewport()->update();
}

void VL_ModelListBox::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    if (mAllColumnsShowFocus)
        viewport()->update();
}
