#pragma once
// The root of the program's windows: a top-level window that owns an undo
// manager and an updating counter. Its controls hand it their undo items and
// ask it whether an undo step runs or program code is filling the window;
// it enables and runs Edit > Undo and Edit > Redo. The menu bar's commands
// reach it by name (MenuHandler) and its shortcuts work while it is in front.
#include "core/placementtarget.h"
#include "platform/variant.h"
#include "storage/openwindows.h"
#include "ui/shell/menubardispatch.h"
#include "ui/windows/undostackclass.h"

#include <QWidget>

class UndoWindowClass : public QWidget, public MenuHandler, public PlacementTarget, public OpenWindow
{
    Q_OBJECT
public:
    explicit UndoWindowClass(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::Window);
    ~UndoWindowClass() override;

    // Records item (no duplicate of the newest item, nothing while an undo
    // step runs) and empties the redo stack.
    virtual void AddUndoItem(const UndoItemPtr &item);
    virtual bool IsUndoing() const;
    virtual bool IsUpdating() const;
    virtual void StartUpdating();
    virtual void EndUpdating();
    // Drops ctrl's items from both stacks (its content was replaced).
    virtual void ClearUndosForControl(const Variant &ctrl);

    UndoStackPtr UndoManager() const { return myUndoManager; }
    // The window as a value (owner of its stack, requester of tokens).
    Variant AsVariant();

    // Menu enabling and commands (the menu bar's dispatch calls these).
    void MenuEnable() override;
    bool MenuAction(const QString &itemName) override;
    virtual bool _EditUndo_Action();
    virtual bool _EditRedo_Action();

    // Placement as the preference store restores and records it (content
    // bounds; the frame moves with them).
    QRect placementBounds() const override { return geometry(); }
    void setPlacementTop(int top) override;
    void setPlacementLeft(int left) override;
    void setPlacementWidth(int width) override { resize(width, height()); }
    void setPlacementHeight(int height) override { resize(width(), height); }

    // The program's list of open windows, front to back: a window joins it
    // when shown, moves to the front when activated, leaves it when hidden.
    QString windowClassName() const override { return QString::fromLatin1(metaObject()->className()); }
    void showInFront() override;

    // Shows the window and waits, in a nested event loop, until it is hidden
    // or closed; other windows take no input meanwhile.
    void ShowModal();

protected:
    // True: the subclass has set Edit > Undo (or Redo) itself.
    virtual bool EnableUndo() { return false; }
    virtual bool EnableRedo() { return false; }
    // The items of the window's own class, before EnableMenuItems.
    virtual void EnableClassItems() {}
    // The subclass's own items, at the end of every menu enabling.
    virtual void EnableMenuItems() {}

    // Menu enabling again when this window is the front one (after its
    // stacks changed).
    void RefreshMenusIfFront();

    void changeEvent(QEvent *event) override;
    // Return presses the window's default button, Escape its Cancel, as in
    // a dialog (dialogkeys.h).
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    UndoStackPtr myUndoManager;

signals:
    // The window was hidden or closed (ends ShowModal).
    void hidden();

private:
    int UpdatingData = 0;
};
