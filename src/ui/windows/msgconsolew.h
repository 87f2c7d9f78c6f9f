#pragma once
// The message console: the one window that shows what the program tells the
// user. Prompts::MsgBox_vl queues a message (newest first) and asks the
// console to show it; the user browses the queue with Previous and Next and
// dismisses one message with OK, or all of them with OK All (OK while the
// Option key is held). The console keeps no copy of the queue, only the
// index of the message on show.
//
// A modal dialog blocks every window but its own: while one is open, the
// console is made a window of that dialog, so that its buttons answer, and
// is placed clear of the dialog; it stands alone again when the dialog goes.
// A click answers it there, but the dialog keeps the keys the user types
// until the user clicks the console, which then takes them as any window.
// Return or Escape answers the message on show, as OK does.
#include "ui/windows/modifieddotwindowclass.h"

#include <QPointer>

class FloatAbove;
class KeysForDialog;
class QFont;
class QLabel;
class QPushButton;
class QTextEdit;
class QTimer;

class MsgConsoleW : public ModifiedDotWindowClass
{
    Q_OBJECT
public:
    // The open console, made (and shown) when none is open.
    static MsgConsoleW *Console();
    // The open console or null, without making one.
    static MsgConsoleW *OpenConsole();

    ~MsgConsoleW() override;

    // Shows the newest message (when the event loop next runs); called after
    // one was queued.
    void ShowWindow();

    int MessagePointer() const { return myMessagePointer; }
    // The modal dialog the console is a window of, or null.
    QWidget *OverDialog() const { return mOverDialog; }

    QTextEdit *MessageEF = nullptr;
    QWidget *Canvas1 = nullptr;
    QPushButton *PrevB = nullptr;
    QPushButton *NextB = nullptr;
    QLabel *NumMessagesST = nullptr;
    QPushButton *OkayB = nullptr;
    QTimer *InterfaceTimer = nullptr;

protected:
    MsgConsoleW();

    void ShowMessage(const QString &message);
    void Open() override;
    void Close() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void NextPressed();
    void PrevPressed();
    void OkayPressed();
    void InterfaceTimerAction();
    void showAt(int index);
    // The width of the message's widest line at the field's size in that font.
    static int widestLine(const QString &message, const QFont &font);
    // A report in columns widens the console so that its lines show whole,
    // within the screen; any other message shows at the designed width.
    void fitWidthTo(int lineWidth);
    void keepAnswerable(const QWidget *leaving = nullptr);
    void standAlone();

    int myMessagePointer = 0;
    bool mShowPending = false;
    QPointer<QWidget> mOverDialog;
    KeysForDialog *mKeys = nullptr;
    FloatAbove *mFloat = nullptr;
};
