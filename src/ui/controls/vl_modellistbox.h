#pragma once
// The program's list over a model of the owner's: the same striped rows,
// paint, click, key, contextual-menu, editing, check-box, drag and hover
// events as VL_ListBox, but the rows are not items the list keeps. The model
// answers each cell when it is shown, so a list of many thousand rows costs
// nothing until they scroll into view, and a rebuild is one model reset.
//
// The list moves and removes nothing itself: a dragged row is reported with
// the position it would go to, and the owner changes its data.
//
// A table view underneath: its rows are one fixed height and keep nothing
// but that height, so even a list of several hundred thousand rows is laid
// out in a moment when it is shown or rebuilt.
#include "model/vl_datanotifier.h"
#include "ui/shell/menubardispatch.h"

#include <QTableView>
#include <functional>

class CellTextField;
class QLineEdit;
class QMenu;

class VL_ModelListBox : public QTableView, public MenuHandler
{
    Q_OBJECT
public:
    explicit VL_ModelListBox(QWidget *parent = nullptr);

    // The owner's answers; unset they give False.
    // Paints a cell's background over the stripe; True: nothing more of the background.
    std::function<bool(QPainter &g, int row, int column, const QRect &cell)> CellBackgroundPaint;
    // May set the text colour or draw the cell itself; True: the list draws no text.
    std::function<bool(QPainter &g, int row, int column, const QRect &cell, QColor &textColor)> CellTextPaint;
    std::function<bool(int row, int column, int x, int y)> CellClick;
    std::function<bool(const QString &key)> KeyDown;
    // A key in the in-place editor; True consumes it.
    std::function<bool(int row, int column, const QString &key)> CellKeyDown;
    // A text about to be pasted or dropped into the in-place line editor;
    // True: the owner took it and the editor inserts nothing.
    std::function<bool(int row, int column, const QString &text)> CellInserting;
    // A change the owner's field names (removed units at start replaced by
    // inserted); True: the owner took it and no CellTextChange follows.
    std::function<bool(int row, int column, int start, int removed, const QString &inserted)> CellTextEdited;
    // A row dragged to newPosition; True: the owner dealt with it.
    std::function<bool(int newPosition, int parentRow)> DragReorderRows;
    // The text Copy (its key or the Edit menu's item) puts on the clipboard,
    // whole. Empty or unset: nothing to copy, and Copy is off.
    std::function<QString()> CopiedText;

    // The column headings, hidden or shown as a list's heading is.
    QHeaderView *header() const { return horizontalHeader(); }
    void setHeaderHidden(bool hide);
    // True (the default): the focus frames the whole current row, else its cell.
    bool allColumnsShowFocus() const { return mAllColumnsShowFocus; }
    void setAllColumnsShowFocus(bool whole);

    int ListCount() const;
    int ColumnCount() const;
    int ListIndex() const;
    void setListIndex(int row);
    int SelCount() const;
    // The text the model shows in the cell; empty outside the rows.
    QString Cell(int row, int column) const;
    bool CellCheck(int row, int column) const;
    // The row height the list draws; the cells' pictures are sized from it.
    int DefaultRowHeight() const { return mRowHeight; }
    void setDefaultRowHeight(int height);

    // Opens the in-place editor on the cell; null when the cell cannot be edited.
    QLineEdit *EditCell(int row, int column);
    // Opens the owner's field, which the list takes, as the cell's in-place
    // editor: its keys reach CellKeyDown, its changes CellTextEdited or else
    // raise CellTextChange, and it closes as the line editor does.
    CellTextField *EditCellWith(int row, int column, CellTextField *field);
    // The open line editor; null when none is open or the owner's field is.
    QLineEdit *ActiveCell() const;
    // The open in-place editor, of either kind.
    QWidget *ActiveEditor() const { return mEditor; }
    int editRow() const { return mEditRow; }
    int editColumn() const { return mEditColumn; }
    // Closes an open editor, as a focus change would.
    void CloseEditor();
    // While kept, an open editor that loses the focus stays open with what
    // it holds (its history too): the owner holds the list for a while and
    // gives the focus back after. No longer kept, it closes unless the
    // window's focus is in it again.
    void KeepEditor(bool keep);

    void InvalidateCell(int row, int column);
    // The column-widths text of VL_ListBox ("33.3%,33.3%,*"), applied now and
    // whenever the list or its columns change size.
    QString ColumnWidths() const { return mColumnWidths; }
    void SetColumnWidths(const QString &widths);
    int ScrollPositionX() const;
    void setScrollPositionX(int x);

    int cellClickedRow() const { return mClickedRow; }
    int cellClickedColumn() const { return mClickedColumn; }
    // Moves a row as a drag would (tests and keyboard equivalents).
    void DragRow(int from, int to);

    void SendData(const DataNotifierPtr &token) { emit DataAvailable(token); }
    void setModel(QAbstractItemModel *model) override;

    void MenuEnable() override;
    bool MenuAction(const QString &itemName) override;

signals:
    void DoubleClick(int row, int column);
    void CellTextChange(int row, int column);
    void CellLostFocus(int row, int column);
    void CellAction(int row, int column);
    void vl_ContextualMenuClick(QMenu *menu, int x, int y);
    void vl_ContextualMenuAction(const QString &item, int x, int y);
    void vl_CellContextualMenuClick(QMenu *menu, int row, int column);
    void vl_CellContextualMenuAction(const QString &item, int row, int column);
    void Change();
    void DataAvailable(const DataNotifierPtr &token);
    void CellMouseMove(int row, int column, int x, int y);
    void CellMouseExit();
    void MouseExit();
    void vl_Cut();
    void vl_Copy();
    void vl_Paste();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class VL_ModelListDelegate;
    bool listMenu(const QPoint &at, const QPoint &screen);
    bool cellMenu(int row, int column, const QPoint &screen);
    void applyColumnWidths();
    void editorClosed();
    // Places an in-place editor of the cell and gives it the focus.
    void openEditor(const QModelIndex &index, QWidget *editor);
    bool editorKey(const QString &key);
    void editorTextChanged(const QWidget *editor);
    void editorFocusLost();
    bool belowRows(const QPoint &viewportPoint) const;
    QString textToCopy() const;

    int mRowHeight = 18;
    bool mAllColumnsShowFocus = true;
    QString mColumnWidths;
    int mClickedRow = 0;
    int mClickedColumn = 0;
    int mPressRow = -1;
    QPoint mPressAt;
    bool mDragging = false;
    QWidget *mEditor = nullptr;
    bool mKeepEditor = false;
    int mEditRow = -1;
    int mEditColumn = -1;
};
