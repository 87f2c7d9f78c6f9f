#pragma once
// A window that stands over a modal dialog, where a click answers it,
// without taking the keys the user types for the dialog: it is shown
// without being made active, hands the activation back to the dialog when
// the window system or a click gives it, and passes on to the dialog the
// keys that reach it before then.
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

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
    void handBack();
    void watchNativeWindow();

    QWidget *mWindow;
    QPointer<QWidget> mDialog;
    QTimer mHandBack;
};
