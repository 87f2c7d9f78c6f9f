#include "ui/windows/keysfordialog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace {

// Qt's native-window property behind Qt::WA_ShowWithoutActivating.
constexpr char kShowWithoutActivating[] = "_q_showWithoutActivating";

// Long enough for a click that activated the window to reach the program:
// under X the activation comes first, and a request stamped before the
// click is ignored by the server.
constexpr int kHandBackMs = 100;

bool isKey(const QEvent *event)
{
    return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
}

} // namespace

KeysForDialog::KeysForDialog(QWidget *window) : QObject(window), mWindow(window)
{
    mHandBack.setSingleShot(true);
    mHandBack.setInterval(kHandBackMs);
    connect(&mHandBack, &QTimer::timeout, this, [this] { handBack(); });
    window->installEventFilter(this);
}

void KeysForDialog::SetDialog(QWidget *dialog)
{
    mDialog = dialog;
    if (!dialog)
        mHandBack.stop();
}

void KeysForDialog::ShowWithoutActivating()
{
    // The window system hears the wish from the native window's property,
    // which Qt sets from the widget's attribute only when it makes that
    // window; a window shown before keeps its native window when it
    // changes owner, and would be made active (openbox focuses a new
    // window of the focused one).
    mWindow->setAttribute(Qt::WA_ShowWithoutActivating);
    mWindow->winId();
    watchNativeWindow();
    QWindow *native = mWindow->windowHandle();
    if (native)
        native->setProperty(kShowWithoutActivating, true);
    mWindow->show();
    if (native)
        native->setProperty(kShowWithoutActivating, QVariant());
    mWindow->setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void KeysForDialog::watchNativeWindow()
{
    // Keys reach the native window before any widget of it.
    if (QWindow *native = mWindow->windowHandle())
        native->installEventFilter(this);
}

bool KeysForDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (!mDialog)
        return false;
    if (watched == mWindow && event->type() == QEvent::ActivationChange && mWindow->isActiveWindow()) {
        watchNativeWindow();
        mHandBack.start();
        return false;
    }
    if (watched == mWindow->windowHandle() && isKey(event)) {
        // The field the user was typing in takes them; a key it leaves
        // goes on to the dialog, as it would have.
        QWidget *target = mDialog->focusWidget() ? mDialog->focusWidget() : mDialog.data();
        QCoreApplication::sendEvent(target, event);
        return true;
    }
    return false;
}

void KeysForDialog::handBack()
{
    if (!mDialog || !mWindow->isActiveWindow())
        return;
    // A click still held waits for its release.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        mHandBack.start();
        return;
    }
    mDialog->activateWindow();
}
