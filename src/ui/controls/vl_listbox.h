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
#include "model/variantlistclass.h"
#include "model/vl_datanotifier.h"
#include "ui/shell/menubardispatch.h"
#include "ui/windows/controlref.h"
#include "ui/windows/undoitemclass.h"

#include <QTreeWidget>
#include <functional>

class QMenu;

class VL_ListBox : public QTreeWidget, public MenuHandler, public UndoableControl
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 16;
    static constexpr int kHeadingHeight = 17;

    explicit VL_ListBox(QWidget *parent = nullptr);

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

    int CellClickedRow = 0;
    int CellClickedColumn = 0;

private:
    friend class VL_ListBoxStripes;
    int headingHeight() const { return isHeaderHidden() ? 0 : kHeadingHeight; }
    QPoint listPoint(const QPoint &viewportPoint) const;
    bool belowRows(const QPoint &viewportPoint) const;
    bool listMenu(const QPoint &at, const QPoint &screen);
    bool cellMenu(int row, int column, const QPoint &screen);
};
