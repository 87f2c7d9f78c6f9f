#include "ui/tableeditor/heldkeys.h"

#include "ui/shell/keyreplay.h"
#include "ui/shell/menubardispatch.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <utility>

HeldKeys::HeldKeys(QWidget *window) : QObject(window), mWindow(window) {}

HeldKeys::~HeldKeys()
{
    if (mHolding && qApp)
        qApp->removeEventFilter(this);
}

void HeldKeys::hold()
{
    if (mHolding)
        return;
    mHolding = true;
    // On the application: a held control loses the focus, and the keys go
    // to whatever control of the window or the window itself has it next.
    qApp->installEventFilter(this);
}

void HeldKeys::release()
{
    if (!mHolding)
        return;
    mHolding = false;
    qApp->removeEventFilter(this);
    // A key may close the window or open a dialog: the list is taken first.
    std::vector<std::unique_ptr<QEvent>> kept = std::exchange(mKept, {});
    for (const std::unique_ptr<QEvent> &event : kept) {
        if (!mWindow)
            return;
        KeyReplay::Give(mWindow, *event);
    }
}

void HeldKeys::discard()
{
    if (mHolding)
        qApp->removeEventFilter(this);
    mHolding = false;
    mKept.clear();
}

bool HeldKeys::isHeld(QObject *receiver) const
{
    if (!mWindow || !receiver->isWidgetType())
        return false;
    const auto *control = static_cast<const QWidget *>(receiver);
    return control->window() == mWindow && !(Passes && Passes(control));
}

bool HeldKeys::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease
        && type != QEvent::InputMethod)
        return false;
    if (!isHeld(watched))
        return false;
    // Another command item's key (Close, Quit) acts now, or is off; an Edit
    // item's (the paste key) is kept as a key.
    const bool command = type != QEvent::InputMethod && isCommandKey(static_cast<QKeyEvent *>(event));
    if (type == QEvent::ShortcutOverride) {
        if (command)
            return false;
        event->accept();
        return true;
    }
    if (type != QEvent::KeyRelease && !command)
        mKept.emplace_back(event->clone());
    return true;
}

bool HeldKeys::isCommandKey(const QKeyEvent *key)
{
    for (QAction *item : MenuDispatch::ItemsWithKey(key))
        if (!MenuDispatch::ActsInField(item))
            return true;
    return false;
}
