#include "ui/shell/menubardispatch.h"

#include "storage/openwindows.h"
#include "ui/shell/menubar.h"
#include "ui/shell/modalwait.h"
#include "ui/shell/sharedshortcuts.h"
#include "ui/shell/textfieldcommands.h"
#include "ui/shell/windowcommands.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

namespace MenuDispatch {
namespace {

MenuHandler *gApplicationHandler = nullptr;
// Marks a window whose menu keys act for the window behind it.
constexpr char kKeysForWindowBehind[] = "vl_keysForWindowBehind";
// The control that last had the focus, the menu bars aside. A bar takes the
// keys while the user walks its menus; in a menu, the focus moves to the bar
// before the change is told.
QPointer<QWidget> gLastControl;

void noteControl(QWidget *w)
{
    if (w && !qobject_cast<QMenuBar *>(w))
        gLastControl = w;
}

// The handlers asked, in order: the focused control (or the stand-in of a
// toolkit text field) and its holders up to the window, then the window.
struct Chain {
    std::unique_ptr<TextFieldHandler> field;
    std::vector<MenuHandler *> handlers;
};

Chain chainOf(QWidget *front)
{
    Chain chain;
    // A window behind a modal dialog acts on nothing.
    if (!front || ModalWait::Blocks(front))
        return chain;
    QWidget *w = FocusedControl(front);
    if (!w)
        w = front;
    if (QWidget *field = TextFieldCommands::FieldOf(w); field && !dynamic_cast<MenuHandler *>(w)) {
        chain.field = std::make_unique<TextFieldHandler>(field);
        chain.handlers.push_back(chain.field.get());
    }
    for (; w; w = w->parentWidget()) {
        if (auto *handler = dynamic_cast<MenuHandler *>(w))
            chain.handlers.push_back(handler);
        if (w == front)
            break;
    }
    return chain;
}

QList<QAction *> editItems()
{
    QList<QAction *> items;
    for (QAction *item : {MenuBarItems::EditCut(), MenuBarItems::EditCopy(), MenuBarItems::EditPaste(),
                          MenuBarItems::EditClear(), MenuBarItems::EditSelectAll()})
        if (item)
            items.append(item);
    return items;
}

// Whether the key is one of an Edit item's: the item's enabling runs first.
bool isEditItemKey(const QKeyEvent *key)
{
    const QList<QAction *> edits = editItems();
    for (QAction *item : ItemsWithKey(key))
        if (edits.contains(item))
            return true;
    return false;
}

// Whether the key is a command item's other than those; with enabled, only
// an item that is on.
bool isCommandItemKey(const QKeyEvent *key, bool enabled)
{
    for (QAction *item : ItemsWithKey(key))
        if ((!enabled || item->isEnabled()) && !ActsInField(item))
            return true;
    return false;
}

// Sees each key before the shortcuts do.
class EditItemKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Once per key: the event goes on to the focused control's holders.
        if (event->type() != QEvent::ShortcutOverride || watched != QGuiApplication::focusObject()
            || QApplication::activePopupWidget())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (isEditItemKey(key)) {
            RefreshEditItems();
        } else if (!QApplication::activeModalWidget() && isCommandItemKey(key, false)) {
            // The item's state as the program's is now: nothing else enables
            // the items when the state changes (a connection ends) with no
            // window activated and no menu opened.
            Refresh();
            // An item that is on takes its key from a field's own binding
            // of it (Ctrl+K deletes to the end of a line).
            if (isCommandItemKey(key, true)) {
                key->ignore();
                return true;
            }
        }
        return false;
    }
};

// Qt offers a key only to the actions of the active window: a window with
// no bar of its own carries the bar's items, as they are each time it comes
// to the front (the menus gain items after the splash opened).
class ItemsOnActivation : public QObject
{
public:
    ItemsOnActivation(QWidget *window, std::function<bool()> mayClose)
        : QObject(window)
        , mayClose(std::move(mayClose))
    {
    }
    bool MayClose() const { return mayClose && mayClose(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType())
            static_cast<QWidget *>(watched)->addActions(Menu1::instance()->CommandItems());
        return false;
    }

private:
    std::function<bool()> mayClose;
};

bool isCloseItem(const QString &itemName) { return itemName.compare(QLatin1String("FileClose"), Qt::CaseInsensitive) == 0; }

// The active window when it is one whose menu keys act behind it.
ItemsOnActivation *keysBehindActive()
{
    QWidget *active = QApplication::activeWindow();
    if (!active || !active->property(kKeysForWindowBehind).toBool())
        return nullptr;
    return active->findChild<ItemsOnActivation *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

void SetApplicationHandler(MenuHandler *handler)
{
    gApplicationHandler = handler;
}

MenuHandler *ApplicationHandler()
{
    return gApplicationHandler;
}

QWidget *FrontWindow()
{
    QWidget *active = QApplication::activeWindow();
    if (!active || !active->property(kKeysForWindowBehind).toBool())
        return active;
    // The program's windows from the front: the first one on show.
    for (OpenWindow *open : OpenWindows::instance().frontToBack()) {
        auto *window = dynamic_cast<QWidget *>(open);
        if (window && window != active && window->isWindow() && window->isVisible() && !window->isMinimized())
            return window;
    }
    return active;
}

void KeysForWindowBehind(QWidget *window, std::function<bool()> mayClose)
{
    if (window->property(kKeysForWindowBehind).toBool())
        return;
    window->setProperty(kKeysForWindowBehind, true);
    window->installEventFilter(new ItemsOnActivation(window, std::move(mayClose)));
}

QWidget *FocusedControl(QWidget *window)
{
    if (!window)
        return nullptr;
    QWidget *w = window->focusWidget();
    if (!w || w->window() != window)
        return nullptr;
    if (qobject_cast<QMenuBar *>(w))
        return gLastControl && gLastControl->window() == window ? gLastControl.data() : nullptr;
    noteControl(w);
    return w;
}

bool MenuFocusChange(const QFocusEvent *event)
{
    return event->reason() == Qt::PopupFocusReason || event->reason() == Qt::MenuBarFocusReason;
}

void WatchMenuBarFocus()
{
    static bool watching = false;
    if (watching || !qApp)
        return;
    watching = true;
    qApp->installEventFilter(new EditItemKeys(qApp));
    ModalWait::Watch();
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *old, QWidget *now) {
        // A control keeps its focus while a menu bar holds the keys. When
        // the keys go on elsewhere (a click into another field), it has lost
        // the focus, which it has not been told.
        QWidget *lender = gLastControl;
        if (qobject_cast<QMenuBar *>(old) && lender && lender != now && lender->window() == old->window()) {
            QFocusEvent lost(QEvent::FocusOut, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(lender, &lost);
        }
        noteControl(now);
    });
}

void Refresh(QWidget *front)
{
    if (!front)
        front = FrontWindow();
    // While a modal dialog waits, only the dialog (or a window over it)
    // offers what it acts on itself: nothing starts on, and the
    // application, whose commands open windows and files behind it, has none.
    const bool modal = ModalWait::Dialog() != nullptr;
    for (QAction *item : Menu1::instance()->CommandItems())
        item->setEnabled(!modal && Menu1::AutoEnable(item) && !WindowCommands::OnlyThroughHandler(item));
    const SharedShortcuts shared(Menu1::instance()->CommandItems());
    const Chain chain = chainOf(front);
    for (MenuHandler *handler : chain.handlers)
        handler->MenuEnable();
    if (gApplicationHandler && !modal)
        gApplicationHandler->MenuEnable();
    // A dialog's own commands (File > Close of the connection dialog) are
    // the windows' commands it stands for: only what acts in its fields.
    if (modal)
        for (QAction *item : Menu1::instance()->CommandItems())
            if (!ActsInField(item))
                item->setEnabled(false);
    // Close stands for the window typed in, not for the one behind it.
    if (const ItemsOnActivation *typedIn = keysBehindActive(); typedIn)
        if (QAction *close = MenuBarItems::FileClose())
            close->setEnabled(!modal && typedIn->MayClose());
    // The application's enabling rebuilds menus: settle the items there are now.
    shared.Settle(Menu1::instance()->CommandItems());
}

void RefreshEditItems(QWidget *front)
{
    if (!front)
        front = FrontWindow();
    // The handlers set other items too: those keep the state the last full
    // enabling gave them.
    const QList<QAction *> items = Menu1::instance()->CommandItems();
    const QList<QAction *> edit = editItems();
    QList<std::pair<QAction *, bool>> kept;
    for (QAction *item : items)
        if (!edit.contains(item))
            kept.append({item, item->isEnabled()});
    for (QAction *item : edit)
        item->setEnabled(false);
    const Chain chain = chainOf(front);
    for (MenuHandler *handler : chain.handlers)
        handler->MenuEnable();
    for (const auto &[item, enabled] : kept)
        item->setEnabled(enabled);
}

bool Run(const QString &itemName, QWidget *front)
{
    if (!front && isCloseItem(itemName)) {
        if (const ItemsOnActivation *typedIn = keysBehindActive()) {
            if (typedIn->MayClose() && !ModalWait::Dialog())
                QApplication::activeWindow()->close();
            return true;
        }
    }
    if (!front)
        front = FrontWindow();
    // A handler may close its window: hold the window weakly.
    QPointer<QWidget> guard(front);
    const Chain chain = chainOf(front);
    for (MenuHandler *handler : chain.handlers) {
        if (handler->MenuAction(itemName))
            return true;
        if (!guard)
            return false;
    }
    return gApplicationHandler && !ModalWait::Dialog() && gApplicationHandler->MenuAction(itemName);
}

// Those items act in the field through the chain, and a field keeps its own
// binding of them.
bool ActsInField(const QAction *item)
{
    return editItems().contains(const_cast<QAction *>(item)) || item == MenuBarItems::EditUndo()
        || item == MenuBarItems::EditRedo();
}

QList<QAction *> ItemsWithKey(const QKeyEvent *key)
{
    QList<QAction *> items;
    // Every item's key holds Control or Option.
    if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return items;
    const QKeySequence pressed(key->keyCombination());
    for (QAction *item : Menu1::instance()->CommandItems())
        if (!item->shortcut().isEmpty() && item->shortcut() == pressed)
            items.append(item);
    return items;
}

} // namespace MenuDispatch
