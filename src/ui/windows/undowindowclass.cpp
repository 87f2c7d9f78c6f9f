/*
 * Gives each window its undo stack and ties it to the Edit menu, the list of open windows and
 * modal waiting. Controls record changes through AddUndoItem, and the menu dispatch comes back
 * through MenuEnable and MenuAction to enable and run them. After each change to the stacks the
 * menus are refreshed, but only for the front window. Show, hide and activation events keep the
 * open-window list in step.
 */
#include "ui/windows/undowindowclass.h"

#include "core/globalmodule.h"
#include "ui/shell/menubar.h"
#include "ui/shell/textfieldcommands.h"
#include "ui/shell/textfieldwatch.h"
#include "ui/windows/controlref.h"
#include "ui/windows/dialogkeys.h"
#include "ui/windows/textfieldundokeys.h"
#include "ui/windows/windowending.h"
#include "ui/windows/windowfront.h"

#include <QAction>
#include <QEvent>
#include <QShowEvent>
#include <QHideEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>

UndoWindowClass::UndoWindowClass(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    myUndoManager = std::make_shared<UndoStackClass>(AsVariant());
    // The bar's shortcuts act while this window is in front, the undo keys
    // of its text fields included.
    addActions(Menu1::instance()->CommandItems());
    TextFieldUndoKeys::Install();
    TextFieldWatch::Install();
}

UndoWindowClass::~UndoWindowClass()
{
    // The subclass's part is gone: what the controls raise as ~QWidget hides
    // the window and deletes them must not reach its handlers.
    WindowEnding::CutHandlers(*this);
}

Variant UndoWindowClass::AsVariant()
{
    return ControlRef::variantOf(this);
}

void UndoWindowClass::AddUndoItem(const UndoItemPtr &item)
{
    const QString where = QStringLiteral("\nIn window: ") + windowTitle();
    if (!item) {
        GlobalModule::xERROR(QStringLiteral("UndoWindowClass.AddUndoItem: UndoItem = nil") + where);
        return;
    }
    if (!myUndoManager) {
        GlobalModule::xERROR(QStringLiteral("UndoWindowClass.AddUndoItem: myUndoManager = nil") + where);
        return;
    }
    // The refresh below follows even when the stack drops the item.
    myUndoManager->AddUndo(item, false, false);
    RefreshMenusIfFront();
}

bool UndoWindowClass::IsUndoing() const
{
    return myUndoManager && myUndoManager->IsUndoing();
}

bool UndoWindowClass::IsUpdating() const
{
    return UpdatingData > 0;
}

void UndoWindowClass::StartUpdating()
{
    ++UpdatingData;
}

void UndoWindowClass::EndUpdating()
{
    // Calls must be paired: after two StartUpdating, one EndUpdating still leaves the window
    // updating. A surplus call stays at 0, so it cannot cancel a later start.
    UpdatingData = UpdatingData > 0 ? UpdatingData - 1 : 0;
}

void UndoWindowClass::ClearUndosForControl(const Variant &ctrl)
{
    if (!myUndoManager) {
        GlobalModule::xERROR(QStringLiteral("UndoWindowClass.ClearUndosForControl : myUndoManager = Nil"));
        return;
    }
    if (ctrl.isNil()) {
        GlobalModule::xERROR(QStringLiteral("UndoWindowClass.ClearUndosForControl : ctrl = Nil"));
        return;
    }
    myUndoManager->ClearUndosForControl(ctrl);
    RefreshMenusIfFront();
}

void UndoWindowClass::MenuEnable()
{
    // A focused text field with a history of its own has set Undo and Redo.
    QWidget *field = TextFieldCommands::FieldOf(MenuDispatch::FocusedControl(this));
    // For a field with its own history the window's counts would be wrong, so both items are left
    // as they are. The class and subclass items below are set either way.
    if (myUndoManager && !TextFieldCommands::KeepsOwnUndo(field)) {
        if (!EnableUndo())
            Menu1::instance()->Item(QStringLiteral("EditUndo"))->setEnabled(myUndoManager->UndoCount() > 0);
        if (!EnableRedo())
            Menu1::instance()->Item(QStringLiteral("EditRedo"))->setEnabled(myUndoManager->RedoCount() > 0);
    }
    EnableClassItems();
    EnableMenuItems();
}

// False means the name is not handled here. An override must pass these two names on, or the
// window loses its Edit commands.
bool UndoWindowClass::MenuAction(const QString &itemName)
{
    if (itemName.compare(QLatin1String("EditUndo"), Qt::CaseInsensitive) == 0)
        return _EditUndo_Action();
    if (itemName.compare(QLatin1String("EditRedo"), Qt::CaseInsensitive) == 0)
        return _EditRedo_Action();
    return false;
}

bool UndoWindowClass::_EditUndo_Action()
{
    if (!myUndoManager)
        return false;
    myUndoManager->Undo();
    RefreshMenusIfFront();
    // True says the command was handled, even if the stack was empty and nothing changed.
    return true;
}

bool UndoWindowClass::_EditRedo_Action()
{
    if (!myUndoManager)
        return false;
    myUndoManager->Redo();
    RefreshMenusIfFront();
    return true;
}

void UndoWindowClass::RefreshMenusIfFront()
{
    // A window further back can skip this, as changeEvent refreshes the menus once it becomes
    // active.
    if (MenuDispatch::FrontWindow() == this)
        MenuDispatch::Refresh(this);
}

void UndoWindowClass::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The window coming to the front is a menu enabling.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        OpenWindows::instance().activated(*this);
        MenuDispatch::Refresh(this);
    }
}

void UndoWindowClass::keyPressEvent(QKeyEvent *event)
{
    if (DialogKeys::Press(this, *event))
        return;
    QWidget::keyPressEvent(event);
}

void UndoWindowClass::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, as when a minimized window is restored;
    // such a window has not left the list, since hideEvent makes the same distinction.
    if (!event->spontaneous())
        OpenWindows::instance().registerWindow(*this);
}

void UndoWindowClass::showInFront()
{
    WindowFront::Show(this);
}

void UndoWindowClass::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        OpenWindows::instance().unregisterWindow(*this);
    emit hidden();
}

void UndoWindowClass::ShowModal()
{
    // The nested loop can run code that deletes this window; the guard then turns null and no
    // member may be touched.
    QPointer<UndoWindowClass> guard(this);
    // Set before show(), because a change of modality does not take effect on a window already
    // visible.
    setWindowModality(Qt::ApplicationModal);
    show();
    // If showing already led to closing, hidden went out before anything was connected to it, and
    // the loop would wait forever.
    if (!isVisible())
        return;
    QEventLoop loop;
    connect(this, &UndoWindowClass::hidden, &loop, &QEventLoop::quit);
    // Needed besides hidden: when the window is destroyed while shown, ~QWidget does the hiding,
    // and by then the hideEvent of this class is no longer called.
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
    if (guard)
        setWindowModality(Qt::NonModal);
}

void UndoWindowClass::setPlacementTop(int top)
{
    QRect bounds = geometry();
    // moveTop keeps the height, where setTop would stretch it: top 100 and height 300 moved to 50
    // is still 300 high.
    bounds.moveTop(top);
    setGeometry(bounds);
}

void UndoWindowClass::setPlacementLeft(int left)
{
    QRect bounds = geometry();
    bounds.moveLeft(left);
    setGeometry(bounds);
}
