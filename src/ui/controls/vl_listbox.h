#pragma once
// The program's standard list: striped rows, a cell and a list contextual
// menu built by the owner, delete requests by key or menu, the Edit menu's
// Cut, Copy and Paste (with the internal clipboard's list) as events, hover
// coordinates inside the cell under the mouse, the reply-token event and a
// place in window-level undo. The list itself removes or moves nothing:
// every such action is the owner's.
//
// Coordinates are the list's: x from its left edge, y from the top of its
// 17-pixel heading (when shown); rows are 16 pixels high.
//
// Rows are a flat sequence of top-level items, also in a hierarchical list:
// a folder row's children are the rows beneath it with a greater depth, and
// they exist only while the folder is expanded (its ExpandRow handler adds
// them, collapsing removes them). Row numbers are therefore what the user
// sees, as the owners count them.
#include "model/variantlistclass.h"
#include "model/vl_datanotifier.h"
#include "ui/shell/menubardispatch.h"
#include "ui/windows/controlref.h"
#include "ui/windows/undoitemclass.h"

#include "platform/variant.h"

#include <QPixmap>
#include <QPointer>
#include <QTreeWidget>
#include <functional>

class QLineEdit;
class QMenu;

class VL_ListBox : public QTreeWidget, public MenuHandler, public UndoableControl
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 16;
    static constexpr int kHeadingHeight = 17;

    explicit VL_ListBox(QWidget *parent = nullptr);
    ~VL_ListBox() override;

    bool Show_Delete = false;

    // The owner's answers (unset: False, or nil for Undo).
    std::function<bool(QPainter &g, int row, int column, const QRect &cell)> CellBackgroundPaint;
    std::function<bool(int row, int column, int x, int y)> CellClick;
    std::function<bool(const QString &key)> KeyDown;
    std::function<bool(int x, int y)> MouseDown;
    std::function<UndoItemPtr(const UndoItemPtr &item)> Undo;

    void SendData(const DataNotifierPtr &token) { emit DataAvailable(token); }
    // Hands an item to the window's undo stack.
    void AddUndoItem(const UndoItemPtr &item);
    UndoItemPtr CallUndo(const UndoItemPtr &item) { return Undo ? Undo(item) : nullptr; }
    // The first selected row, -1 when none.
    int ListIndex() const;
    int cellClickedRow() const { return CellClickedRow; }
    int cellClickedColumn() const { return CellClickedColumn; }
    // The background of a cell: lavender for even rows of the list, white otherwise.
    static QColor StripeColor(int row, int rowCount);

    // --- Rows, cells, tags ---------------------------------------------------
    enum CellTypes { TypeDefault = 0, TypeNormal = 1, TypeCheckBox = 2, TypeEditable = 3 };
    enum Alignments { AlignDefault = 0, AlignLeft = 1, AlignCenter = 2, AlignRight = 3 };

    int ListCount() const { return topLevelItemCount(); }
    // The row that the last AddRow, AddFolder or InsertRow made; -1 before any.
    int LastIndex() const { return mLastIndex; }
    // Adds a row at the end, or beneath the folder being expanded (ExpandRow).
    void AddRow(const QStringList &cells);
    void AddRow(const QString &text) { AddRow(QStringList{text}); }
    // AddRow and SetRowTag for many rows in one insertion, so a list of
    // thousands of rows is filled at the cost of one update of the view.
    void AddRows(const QList<QStringList> &rows, const QList<Variant> &tags);
    void AddFolder(const QString &text);
    // Inserts a row of the given depth before row (at the end when row is
    // beyond the last).
    void InsertRow(int row, const QString &text, int depth = 0);
    // Removes the row, and with a folder the rows beneath it.
    void RemoveRow(int row);
    void DeleteAllRows() { clear(); }
    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString &text);
    // A cell's own type wins over its column's; TypeDefault takes the column's.
    int CellType(int row, int column) const;
    void SetCellType(int row, int column, int type);
    int ColumnType(int column) const { return mColumnTypes.value(column, TypeDefault); }
    void SetColumnType(int column, int type);
    bool CellCheck(int row, int column) const;
    // Sets the check box from the program: raises no CellAction.
    void SetCellCheck(int row, int column, bool checked);
    Variant CellTag(int row, int column) const;
    void SetCellTag(int row, int column, const Variant &tag);
    Variant RowTag(int row) const;
    void SetRowTag(int row, const Variant &tag);
    int ColumnAlignment(int column) const { return mColumnAlignments.value(column, AlignDefault); }
    void SetColumnAlignment(int column, int alignment);
    int CellAlignment(int row, int column) const;
    void SetCellAlignment(int row, int column, int alignment);
    // A picture at the left of the row's first cell; a null picture removes it.
    QPixmap RowPicture(int row) const;
    void SetRowPicture(int row, const QPixmap &picture);
    // Repaints one cell; -1 as row or column stands for all of them.
    void InvalidateCell(int row, int column);
    int DefaultRowHeight() const { return mRowHeight; }
    void SetDefaultRowHeight(int pixels);
    int ScrollPositionX() const;
    void SetScrollPositionX(int pixels);

    // --- Selection -----------------------------------------------------------
    int SelCount() const;
    bool Selected(int row) const;
    void SetSelected(int row, bool selected);
    // Selects only that row; -1 clears the selection.
    void SetListIndex(int row);

    // --- Hierarchy -----------------------------------------------------------
    // Shows the disclosure triangles and the indentation of deeper rows.
    void SetHierarchical(bool on);
    bool Hierarchical() const { return mHierarchical; }
    bool RowIsFolder(int row) const;
    void SetRowIsFolder(int row, bool folder);
    int RowDepth(int row) const;
    bool Expanded(int row) const;
    // Expanding raises ExpandRow, whose added rows go beneath the folder;
    // collapsing removes those rows, then raises CollapseRow.
    void SetExpanded(int row, bool expanded);

    // --- In-place editing ----------------------------------------------------
    // Opens a text editor over the cell; CellGotFocus, CellKeyDown and
    // CellTextChange follow while it is open, CellLostFocus when it closes
    // (Return, Tab, Escape or the focus leaving it; the text stays in the cell).
    void EditCell(int row, int column);
    // The open editor, nullptr when none.
    QLineEdit *ActiveCell() const;

    // --- Column widths ---------------------------------------------------------
    // "25,20%,60,*": pixels, percentages of the list's width, "*" for the rest;
    // applied now and again whenever the list or its columns change size.
    QString ColumnWidths() const { return mColumnWidths; }
    void SetColumnWidths(const QString &widths);

    // Lets the user drag rows; DragReorderRows decides what a drop does.
    bool EnableDragReorder = false;

    // The owner's answers to the editing, check box, hierarchy and drag events.
    // CellTextPaint draws a cell's text: the painter's pen is the text colour and
    // (x, y) the text's baseline start; False lets the list draw the text in
    // the pen's colour, True means the handler drew it.
    std::function<bool(QPainter &g, int row, int column, int x, int y, const QRect &cell)> CellTextPaint;
    std::function<bool(int row, int column, const QString &key)> CellKeyDown;
    std::function<void(int row, int column)> CellTextChange;
    std::function<void(int row, int column)> CellGotFocus;
    std::function<void(int row, int column)> CellLostFocus;
    // The user changed a check box.
    std::function<void(int row, int column)> CellAction;
    std::function<void(int row)> ExpandRow;
    std::function<void(int row)> CollapseRow;
    // A dragged row was dropped: the row it is to become once it has left its
    // place, and the folder row (counted the same way) that receives it, -1
    // for the top level. True: the owner moved it; False: the list moves the
    // row (with the rows beneath it) itself.
    std::function<bool(int newPosition, int parentRow)> DragReorderRows;
    // The mouse left the list.
    std::function<void()> MouseExit;

    void MenuEnable() override {}
    bool MenuAction(const QString &itemName) override;
    QString UndoControlClass() const override { return QStringLiteral("VL_ListBox"); }
    UndoItemPtr ApplyUndoItem(const UndoItemPtr &item) override { return CallUndo(item); }

signals:
    void DoubleClick(int row, int column);
    void vl_CellContextualMenuAction(const QString &item, int row, int column);
    void vl_CellContextualMenuClick(QMenu *menu, int row, int column);
    void vl_ContextualMenuAction(const QString &item, int x, int y);
    void vl_ContextualMenuClick(QMenu *menu, int x, int y);
    void vl_RowDeleted(int row, int column);
    void DataAvailable(const DataNotifierPtr &token);
    void vl_Paste(const VariantListPtr &list);
    void vl_Cut();
    void vl_Copy();
    void Change();
    void CellMouseMove(int row, int column, int x, int y);
    void MouseMove(int x, int y);
    void CellMouseExit();

protected:
    virtual void BuildStandardCM(QMenu &menu);
    virtual bool HandleStandardCM(const QString &item, int row, int column);

    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    int CellClickedRow = 0;
    int CellClickedColumn = 0;

private:
    friend class VL_ListBoxStripes;
    struct DropPlace {
        bool valid = false;
        bool intoFolder = false;
        int gap = 0;          // the gap before this row receives the row (original rows)
        int newPosition = 0;  // the row it becomes once it has left its place
        int parentRow = -1;   // the receiving folder, counted the same way
        int parentOriginal = -1;
    };
    QTreeWidgetItem *rowItem(int r) const { return topLevelItem(r); }
    QTreeWidgetItem *insertRowItem(int row, const QStringList &cells, int depth);
    int subtreeEnd(int row) const;
    int insertionRow() const;
    int insertionDepth() const;
    void applyColumnWidths();
    int effectiveCellType(int row, int column) const;
    int contentLeft(int row) const;
    QRect checkBoxRect(int row, int column) const;
    QRect disclosureRect(int row) const;
    bool toggleClick(const QPoint &viewportPoint);
    void endCellEdit();
    void placeEditor();
    void editorKey(QKeyEvent *event);
    void dragMove(const QPoint &viewportPoint);
    DropPlace dropPlace(const QPoint &viewportPoint) const;
    void finishDrag(const QPoint &viewportPoint);
    void moveRows(int from, const DropPlace &place);

    int headingHeight() const { return isHeaderHidden() ? 0 : kHeadingHeight; }
    QPoint listPoint(const QPoint &viewportPoint) const;
    bool belowRows(const QPoint &viewportPoint) const;
    bool listMenu(const QPoint &at, const QPoint &screen);
    bool cellMenu(int row, int column, const QPoint &screen);

    int mLastIndex = -1;
    int mRowHeight = kRowHeight;
    bool mHierarchical = false;
    QList<int> mColumnTypes;
    QList<int> mColumnAlignments;
    QString mColumnWidths;
    // The folders whose ExpandRow is running, innermost last.
    QList<QPersistentModelIndex> mExpanding;
    QPointer<QLineEdit> mEditor;
    QPersistentModelIndex mEditedCell;
    // A press that may become a row drag, and the drag under way.
    QPersistentModelIndex mDragRow;
    QPoint mDragStart;
    bool mDragging = false;
    DropPlace mDrop;
};
