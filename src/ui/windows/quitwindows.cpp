#include "ui/windows/quitwindows.h"

#include "storage/caches.h"
#include "ui/shell/clipboardfetch.h"
#include "ui/shell/menubardispatch.h"
#include "ui/windows/afterdialogs.h"
#include "ui/windows/modifieddotwindowclass.h"
#include "ui/windows/windowstuffmodule.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace QuitWindows {
namespace {

bool gAsking = false;
bool gQuitAgain = false; // a quit waits to go on

bool closable(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
}

void forgetAnswers(const QList<QPointer<ModifiedDotWindowClass>> &asked)
{
    for (const QPointer<ModifiedDotWindowClass> &document : asked)
        if (document)
            document->ForgetAgreedClose();
}

// A window that has work to finish first holds the quit; the first such
// window comes to the front, with its progress on show.
bool held(const QList<QPointer<QWidget>> &windows)
{
    ModifiedDotWindowClass *first = nullptr;
    for (const QPointer<QWidget> &w : windows) {
        auto *document = qobject_cast<ModifiedDotWindowClass *>(w.data());
        if (document && document->isVisible() && document->HoldQuit() && !first)
            first = document;
    }
    if (first) {
        first->raise();
        first->activateWindow();
    }
    return first != nullptr;
}

} // namespace

bool Asking() { return gAsking; }

void QuitAgain()
{
    // Once, however many saves that held it end before it goes on: each
    // would ask again after a Cancel.
    if (gQuitAgain)
        return;
    gQuitAgain = true;
    // Never over a dialog the user opened meanwhile: its answer may save or
    // open something, and a question of the quit would hide it.
    AfterDialogs::Run(QCoreApplication::instance(), [] {
        gQuitAgain = false;
        // Unhandled, the application quits, as the menu item does.
        if (!MenuDispatch::Run(QStringLiteral("FileQuit")))
            QCoreApplication::quit();
    });
}

bool CloseAll()
{
    // Another program's text still coming goes in first, so that the save
    // questions ask about it; the quit waits for it as the input kept with it.
    if (ClipboardFetch::AfterPaste([] { QuitAgain(); }))
        return false;
    // A question is modal and runs events: a window may go meanwhile.
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : WindowStuffModule::OpenWindows())
        if (closable(w))
            windows.append(w);
    if (held(windows))
        return false;
    QList<QPointer<ModifiedDotWindowClass>> asked;
    for (const QPointer<QWidget> &w : windows) {
        auto *document = qobject_cast<ModifiedDotWindowClass *>(w.data());
        if (!document || !document->isVisible())
            continue;
        asked.append(document);
        // The window a question is about comes to the front, under it.
        if (document->Modified()) {
            document->raise();
            document->activateWindow();
        }
        gAsking = true;
        const bool agreed = document->AgreeToClose();
        gAsking = false;
        if (!agreed) {
            forgetAnswers(asked);
            return false;
        }
    }
    // The dice sets changed here whose files another copy of the program
    // wrote meanwhile: asked once the windows' own saves are done, before
    // any window closes.
    gAsking = true;
    const bool setsAgreed = Caches::AgreeToQuit();
    gAsking = false;
    if (!setsAgreed) {
        forgetAnswers(asked);
        return false;
    }
    for (const QPointer<QWidget> &w : windows) {
        // A window closes the windows it owns with it.
        if (w && w->isVisible() && !w->close()) {
            forgetAnswers(asked);
            Caches::ForgetQuitAnswers();
            return false;
        }
    }
    // Nothing opens after them: a chat window, a prompt or a transfer
    // window that waited for a dialog the quit came after.
    AfterDialogs::Drop();
    return true;
}

} // namespace QuitWindows
