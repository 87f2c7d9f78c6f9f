#pragma once
// What the desktop tests share: the program started with its real hooks on
// the X display of the VlDesktop fixture, and ways to ask the display what a
// user would see there (a window mapped and in front, the clipboard as
// another program reads it) and to type as the user types, through the X
// server rather than into a widget.
#include "../app/appfixture.h"
#include "../app/programcommands.h"
#include "support/waitfor.h"

#include <QByteArray>
#include <QClipboard>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <qwindowdefs.h>

class QWidget;

namespace Desktop {

// True when the window manager has mapped the widget's window and the X
// server drew it (an Expose reached Qt), within ms.
bool WaitMapped(QWidget *window, int ms = vl::test::kWaitMs);
// True when the widget's window is the one the window manager made active.
bool WaitActive(QWidget *window, int ms = vl::test::kWaitMs);
// The window the window manager shows active (its _NET_ACTIVE_WINDOW); 0
// for none.
WId ActiveOnDisplay();

// True when the window manager stacks upper's window above lower's.
bool StackedAbove(QWidget *upper, QWidget *lower);

// Waits until the program has handled every event the X server sent it
// before now (keys typed, clicks, windows mapped or raised), however slow
// the machine; false when that did not come within the tests' wait.
bool CaughtUp();
// Keys typed through the X server (xdotool's key names: "a", "ctrl+v",
// "Return"), to whatever window has the input focus; events run meanwhile,
// and the program has handled the keys when it returns.
bool TypeKeys(const QStringList &keys);
// Runs a program of the display to its end while events run, so that the
// program answers it (the clipboard's owner must answer a read); its output.
QByteArray RunWhileAnswering(const QString &program, const QStringList &arguments, int *exitCode = nullptr);
// The X clipboard's text as another program reads it; empty when nothing
// owns the clipboard or its owner offers no text. With the Selection mode,
// the selection the middle button pastes.
QString ClipboardAsOthersSeeIt(QClipboard::Mode mode = QClipboard::Clipboard);
// Makes another program the clipboard's owner with that text, or leaves the
// clipboard with no owner at all when text is null. With reads, the owner
// gives its text that many times, then leaves the clipboard. With the
// Selection mode, the same for the selection the middle button pastes.
void SetClipboardFromOutside(const QString &text, int reads = 0, QClipboard::Mode mode = QClipboard::Clipboard);

// Saves the screen area of the given windows, frames included, to the
// build tree's screens folder.
void SaveScreen(const QList<QWidget *> &windows, const QString &name);

// The program with its real hooks, on the display; every window it left
// open is closed unmodified after each test.
class ProgramOnDesktop : public AppTest::ProgramFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    static bool chooseItem(const QString &caption, int occurrence = 0)
    {
        return ProgramCommands::ChooseItem(caption, occurrence);
    }
    static bool runMenuItem(const char *name) { return ProgramCommands::RunItem(name); }
    template<class W>
    static W *shown()
    {
        return ProgramCommands::Shown<W>();
    }
};

} // namespace Desktop
