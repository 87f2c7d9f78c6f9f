#include "ui/shell/modalwait.h"

#include "ui/shell/menubardispatch.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace ModalWait {
namespace {

bool isModalWindow(const QObject *watched)
{
    if (!watched->isWidgetType())
        return false;
    const auto *w = static_cast<const QWidget *>(watched);
    return w->isWindow() && w->isModal();
}

// Sees each key before the shortcuts and the fields do, and each window
// that shows or hides.
class Watcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
            if (isModalWindow(watched))
                refreshLater();
            break;
        case QEvent::WindowBlocked:
        case QEvent::WindowUnblocked:
            // Told once the dialog is in the application's list of modal
            // windows, or out of it.
            refreshLater();
            break;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            if (Dialog() && watched == QGuiApplication::focusObject() && !QApplication::activePopupWidget()
                && IsOffItemKey(static_cast<QKeyEvent *>(event))) {
                // Taken here: neither a shortcut nor the field acts on it.
                event->accept();
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Once the windows of this turn have shown and hidden, and before the
    // window system hands the keys on.
    void refreshLater()
    {
        if (mRefreshQueued)
            return;
        mRefreshQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                mRefreshQueued = false;
                MenuDispatch::Refresh();
            },
            Qt::QueuedConnection);
    }

    bool mRefreshQueued = false;
};

} // namespace

QWidget *Dialog()
{
    QWidget *modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() ? modal : nullptr;
}

bool Blocks(const QWidget *window)
{
    const QWidget *dialog = Dialog();
    if (!dialog)
        return false;
    // The dialog's own windows (the console it holds) stand over it.
    for (const QWidget *w = window; w; w = w->parentWidget())
        if (w == dialog)
            return false;
    return true;
}

bool IsOffItemKey(const QKeyEvent *key)
{
    const QList<QAction *> items = MenuDispatch::ItemsWithKey(key);
    return !items.isEmpty()
        && std::none_of(items.cbegin(), items.cend(), [](const QAction *item) { return item->isEnabled(); });
}

void Watch()
{
    static QPointer<Watcher> watcher;
    if (watcher || !qApp)
        return;
    watcher = new Watcher(qApp);
    qApp->installEventFilter(watcher);
}

} // namespace ModalWait
