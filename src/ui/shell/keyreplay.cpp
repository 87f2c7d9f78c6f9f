#include "ui/shell/keyreplay.h"

#include "ui/shell/menubardispatch.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace KeyReplay {

QWidget *Target(QWidget *window)
{
    return window->focusWidget() ? window->focusWidget() : window;
}

void Give(QWidget *window, QEvent &event)
{
    const QPointer<QWidget> alive(window);
    auto *key = event.type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(&event) : nullptr;
    if (key) {
        // As the keyboard sends a key: the control is asked first whether
        // it takes it for itself. That lands what an earlier key left on
        // its way (another program's text being pasted), which may move the
        // keys to another field (the field for long cells): the key goes to
        // the control that has them once it has landed.
        QKeyEvent override(QEvent::ShortcutOverride, key->key(), key->modifiers(), key->text());
        override.ignore();
        QCoreApplication::sendEvent(Target(window), &override);
        if (!alive)
            return;
        if (!override.isAccepted()) {
            // Else the menu item with the key acts, if it is on.
            const QList<QAction *> items = MenuDispatch::ItemsWithKey(key);
            if (!items.isEmpty())
                MenuDispatch::RefreshEditItems(window);
            for (QAction *item : items) {
                if (item->isEnabled()) {
                    item->trigger();
                    return;
                }
            }
        }
    }
    event.setAccepted(false);
    QCoreApplication::sendEvent(Target(window), &event);
}

} // namespace KeyReplay
