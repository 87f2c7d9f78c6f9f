// VL_ListBox: the in-place text editor that the program opens over a cell.
#include "ui/controls/vl_listbox.h"

#include "ui/controls/vl_listboxdelegate.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>

namespace {

// The key as owners compare it: the old control characters for the keys
// that have them (Return 13, Tab 9, Backspace 8, Delete 127, the arrows
// 28 to 31), Enter (3) apart from Return.
QString keyString(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Escape: return QString(QChar(27));
    case Qt::Key_Backspace: return QString(QChar(8));
    case Qt::Key_Delete: return QString(QChar(127));
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QString(QChar(9));
    case Qt::Key_Return: return QString(QChar(13));
    case Qt::Key_Enter: return QString(QChar(3));
    case Qt::Key_Left: return QString(QChar(28));
    case Qt::Key_Right: return QString(QChar(29));
    case Qt::Key_Up: return QString(QChar(30));
    case Qt::Key_Down: return QString(QChar(31));
    default: return event.text();
    }
}

bool endsEditing(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab
           || key == Qt::Key_Escape;
}

} // namespace

void VL_ListBox::EditCell(int r, int column)
{
    QTreeWidgetItem *item = rowItem(r);
    if (!item || column < 0 || column >= columnCount())
        return;
    endCellEdit();
    scrollToItem(item);
    mEditedCell = QPersistentModelIndex(indexFromItem(item, column));
    auto *editor = new QLineEdit(item->text(column), viewport());
    editor->setFrame(false);
    editor->installEventFilter(this);
    mEditor = editor;
    placeEditor();
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    connect(editor, &QLineEdit::textChanged, this, [this] {
        if (CellTextChange && mEditedCell.isValid())
            CellTextChange(mEditedCell.row(), mEditedCell.column());
    });
    if (CellGotFocus)
        CellGotFocus(r, column);
}

VL_ListBox::~VL_ListBox()
{
    // The base class empties the model and deletes the children after this
    // object's members are gone: nothing of that may reach them.
    disconnect(model(), nullptr, this, nullptr);
    disconnect(header(), nullptr, this, nullptr);
    disconnect(horizontalScrollBar(), nullptr, this, nullptr);
    disconnect(verticalScrollBar(), nullptr, this, nullptr);
    // Let go of the editor before deleting it: its destructor gives up the
    // focus, and the focus-out must not end an edit of a list going away.
    if (QLineEdit *editor = mEditor.data()) {
        mEditor = nullptr;
        editor->removeEventFilter(this);
        editor->disconnect(this);
        delete editor;
    }
}

QLineEdit *VL_ListBox::ActiveCell() const { return mEditor; }

void VL_ListBox::placeEditor()
{
    if (!mEditor || !mEditedCell.isValid())
        return;
    QRect cell = visualRect(mEditedCell);
    if (mEditedCell.column() == 0)
        cell.setLeft(cell.left() + contentLeft(mEditedCell.row()));
    const auto *delegate = static_cast<const VL_ListBoxStripes *>(itemDelegate());
    const QStyleOptionViewItem opt = delegate->cellOption(mEditedCell, cell);
    QRect text = style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, this);
    // The style sizes the text's place to the text: an empty or short name
    // would get an editor a few pixels wide. The editor runs to the cell's end.
    text.setRight(cell.right());
    text.setTop(cell.top());
    text.setBottom(cell.bottom());
    mEditor->setGeometry(text);
}

void VL_ListBox::endCellEdit()
{
    if (!mEditor)
        return;
    // Cleared first: hiding the editor moves the focus, which comes back here.
    QLineEdit *editor = mEditor;
    const QPersistentModelIndex cell = mEditedCell;
    mEditor = nullptr;
    mEditedCell = QPersistentModelIndex();
    editor->removeEventFilter(this);
    editor->disconnect(this);
    const QString text = editor->text();
    if (editor->hasFocus())
        setFocus(Qt::OtherFocusReason);
    editor->hide();
    editor->deleteLater();
    if (!cell.isValid())
        return;
    itemFromIndex(cell)->setText(cell.column(), text);
    if (CellLostFocus)
        CellLostFocus(cell.row(), cell.column());
}

void VL_ListBox::editorKey(QKeyEvent *event)
{
    const QPersistentModelIndex cell = mEditedCell;
    if (CellKeyDown && CellKeyDown(cell.row(), cell.column(), keyString(*event)))
        return;
    if (!mEditor)
        return; // the handler ended the edit
    if (endsEditing(event->key())) {
        endCellEdit();
        return;
    }
    // Delivered here, so that a key the editor leaves (Up, Down, Page Down)
    // does not go on to the list and move its selection under the edit.
    static_cast<QObject *>(mEditor.data())->event(event);
}

bool VL_ListBox::eventFilter(QObject *watched, QEvent *event)
{
    if (!mEditor || watched != mEditor)
        return QTreeWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        // Accepted whatever happens: an ignored key would go on to the list.
        editorKey(static_cast<QKeyEvent *>(event));
        event->accept();
        return true;
    }
    if (event->type() == QEvent::FocusOut) {
        // A menu or another window taking the focus for a moment keeps the edit.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            endCellEdit();
    }
    return false;
}
