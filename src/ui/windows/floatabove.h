#pragma once
// A floating window stays in front of the program's other windows: each
// time another of them comes to the front (a window that opens as a message
// is shown, or one the user clicks), and each time it has something new to
// show (a click in the active window raises that one over it), the floating
// window is raised over it again, without taking the keys from it. A window manager stacks a window that
// opens without taking the keys under the active one, and would otherwise
// leave a message behind the window it was reported for.
#include <QObject>
#include <QPointer>

class QWidget;

class FloatAbove : public QObject
{
public:
    // Keeps window in front, and goes with it.
    explicit FloatAbove(QWidget *window);

    // Raises the window over the others once the window system's events of
    // this turn have run (something new to show in it).
    void RaiseSoon();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void raiseAbove();

    QWidget *mWindow;
    bool mRaiseQueued = false;
};
