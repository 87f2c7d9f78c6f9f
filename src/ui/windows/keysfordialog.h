#pragma once
// A window that stands over a modal dialog, where a click answers it,
// without taking the keys the user types for the dialog: it is shown
// without being made active; an activation the window system gives it
// anyway goes back to the dialog at once, and every key that reaches it
// before then, a shortcut too, acts in the dialog. A click on it, its title
// bar included, makes it the active window like any other, its keys its
// own; when it closes, the dialog has the keys again. A pointer that rests
// where the window came has clicked nothing: the activation that comes with
// the showing goes back all the same.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <optional>

class QKeyEvent;
class QWidget;
class QWindow;

class KeysForDialog : public QObject
{
public:
    // Watches window, and goes with it.
    explicit KeysForDialog(QWidget *window);

    // The dialog that keeps the keys; null: the window keeps its own.
    void SetDialog(QWidget *dialog);
    // Shows the window without making it the active window.
    void ShowWithoutActivating();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void activationChanged();
    void chosenByClick();
    void handBack();
    bool passOn(QKeyEvent *key);
    void watchNativeWindow();

    QWidget *mWindow;
    QPointer<QWidget> mDialog;
    QPointer<QWindow> mDialogNative;
    // The user clicked the window: it keeps an activation.
    bool mChosen = false;
    bool mHandBackQueued = false;
    // The pointer's place as the window was last shown, until the
    // activation that comes with it.
    std::optional<QPoint> mPointerAtShow;
};
