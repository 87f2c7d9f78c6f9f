#include "ui/windows/keysfordialog.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace {

// Qt's native-window property behind Qt::WA_ShowWithoutActivating.
constexpr char kShowWithoutActivating[] = "_q_showWithoutActivating";

bool isKey(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}

bool isPress(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
        || type == QEvent::NonClientAreaMouseButtonPress || type == QEvent::TabletPress
        || type == QEvent::TouchBegin;
}

} // namespace

KeysForDialog::KeysForDialog(QWidget *window) : QObject(window), mWindow(window)
{
    window->installEventFilter(this);
}

void KeysForDialog::SetDialog(QWidget *dialog)
{
    if (mDialogNative)
        mDialogNative->removeEventFilter(this);
    mDialog = dialog;
    mDialogNative = dialog ? dialog->windowHandle() : nullptr;
    // A click on the dialog is the user going back to it.
    if (mDialogNative)
        mDialogNative->installEventFilter(this);
    mChosen = false;
}

void KeysForDialog::ShowWithoutActivating()
{
    // An activation that comes with the showing is the window system's.
    mChosen = false;
    // Where the pointer rests as the window comes: one put under it has not
    // been clicked for that.
    mPointerAtShow = QCursor::pos();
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
    // Keys and clicks reach the native window before any widget of it;
    // a shortcut's key is first offered there too.
    if (QWindow *native = mWindow->windowHandle())
        native->installEventFilter(this);
}

bool KeysForDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (!mDialog)
        return false;
    const QEvent::Type type = event->type();
    if (watched == mWindow) {
        if (type == QEvent::ActivationChange)
            activationChanged();
        // The dialog the user goes back to has the keys, not a window the
        // window system picks, or none.
        else if (type == QEvent::Hide && QApplication::activeModalWidget() == mDialog && !mDialog->isActiveWindow())
            mDialog->activateWindow();
        return false;
    }
    if (watched == mDialogNative) {
        if (isPress(type))
            mChosen = false;
        return false;
    }
    if (watched != mWindow->windowHandle())
        return false;
    if (isPress(type))
        chosenByClick();
    else if (isKey(type) && !mChosen)
        return passOn(static_cast<QKeyEvent *>(event));
    return false;
}

void KeysForDialog::activationChanged()
{
    if (!mWindow->isActiveWindow() || mChosen || mHandBackQueued)
        return;
    // Activated with the pointer on it: the user clicked it, on its title
    // bar too, whose click only the window manager sees. The window manager
    // shows it active, so it keeps the keys: a hand-back it may refuse would
    // leave them going to a dialog that does not show active.
    // A pointer that has not moved since the window came under it clicked
    // nothing: the activation that came with the showing is the window
    // system's (a platform without a pointer has it resting anywhere).
    const QPoint pointer = QCursor::pos();
    const std::optional<QPoint> atShow = std::exchange(mPointerAtShow, std::nullopt);
    if (mWindow->frameGeometry().contains(pointer) && pointer != atShow) {
        mChosen = true;
        return;
    }
    watchNativeWindow();
    // Once the window system's events of this turn have run: under X the
    // click that activated the window comes right after the activation.
    mHandBackQueued = true;
    QMetaObject::invokeMethod(this, [this] { handBack(); }, Qt::QueuedConnection);
}

void KeysForDialog::chosenByClick()
{
    mChosen = true;
    mPointerAtShow.reset();
    // Made active here where a click does not activate a window, and where
    // the click came a turn after its activation, the keys already handed
    // back (under X): that hand-back is on its way and this one follows it.
    mWindow->activateWindow();
}

void KeysForDialog::handBack()
{
    mHandBackQueued = false;
    if (mDialog && !mChosen && mWindow->isActiveWindow())
        mDialog->activateWindow();
}

bool KeysForDialog::passOn(QKeyEvent *key)
{
    QWindow *dialog = mDialog->windowHandle();
    if (!dialog)
        return false;
    // The dialog's window hands the key to the field the user was typing
    // in, and a key the field leaves goes on to the dialog, as when it is
    // typed there.
    QCoreApplication::sendEvent(dialog, key);
    // A shortcut of this window is none of the dialog's: the key comes on
    // as a key press, which goes to the dialog in turn.
    if (key->type() == QEvent::ShortcutOverride)
        key->accept();
    return true;
}
