#pragma once
// Another program's clipboard text read off the event loop. On X the
// toolkit reads a selection owned elsewhere while the window waits: ten
// megabytes come over in chunks, each a round trip to the owner, and are
// turned from UTF-8 on the spot, which held the window for a quarter of a
// second before the paste itself began. Here a thread of its own reads the
// text over a connection of its own; the window goes on answering. Input
// that comes meanwhile (keys, clicks, closes of windows) is kept, under a
// busy cursor, and given again in order once the text is pasted, so that
// nothing the user does lands before it; Escape stops the paste. An owner
// that goes away or stops answering leaves nothing pasted, and the message
// console says so.
#include "ui/shell/pastewhole.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class QWidget;
class QWindow;

class ClipboardFetch : public QObject
{
public:
    // Starts reading the text of the clipboard (or of the selection) that
    // another program owns, and calls put with it once it has come; the
    // toolkit's own read stands in when the owner offers no UTF-8 text. put
    // is called at most once, never after context is gone; an empty text is
    // given as it came. False when nothing was started (not on X, or the
    // program's own clipboard but for the case below): the caller reads the
    // clipboard itself, as before.
    // whole: what the text lands between, when the control knows it; a long
    // text is then put together with it on the reading thread. A long text
    // of the program's own is put together with it there too, as it goes
    // the same way: a 50 MB cell copied and pasted into a short one held the
    // window for a third of a second while the two were joined.
    static bool Start(QObject *context, QClipboard::Mode mode, std::function<void(const QString &)> put,
                      std::optional<PasteWhole> whole = std::nullopt);
    // While put runs: the whole text the reading thread made, when before,
    // inserted and after are what it was made from.
    static std::optional<PasteWhole::Whole> WholeOfPaste(QStringView before, const QString &inserted,
                                                         QStringView after);
    // Whether WholeOfPaste may give a text now (asked before reading the
    // text around an edit).
    static bool WholeOfPasteHeld();
    // While another program's text is still coming, later runs after it has
    // been pasted, in order with the input kept meanwhile; False when no
    // text is coming.
    static bool AfterPaste(std::function<void()> later);
    // Runs command once the copies of long texts made in idle turns are
    // done (or after a few seconds), the input that comes meanwhile kept
    // and given after it as after a paste: a command that needs a long text
    // whole (all of a field copied, cut or typed over) while its copy is
    // under way would finish the rest of that copy at once. False, with
    // nothing run, when no such copy runs or input is kept already: the
    // caller runs the command itself.
    static bool AfterIdleCopies(QObject *context, std::function<void()> command);
    // Whether input is being kept now (a paste or such a wait under way).
    static bool IsKeeping();

    ~ClipboardFetch() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Read;
    struct Kept;
    // given: the program's own text, which is not read but only put
    // together with whole on the thread.
    ClipboardFetch(QObject *context, QClipboard::Mode mode, std::function<void(const QString &)> put,
                   std::optional<PasteWhole> whole, std::optional<QString> given = std::nullopt);
    // Reads nothing: runs command once the idle copies are done.
    ClipboardFetch(QObject *context, std::function<void()> command);
    void waitForCopies();
    void setUpLook();
    // Input that may not come before the paste is kept; true when taken.
    bool keep(QObject *watched, QEvent *event);
    bool keepAtWindow(QWindow *window, QEvent *event);
    static void giveAtWindow(QWindow *window, QEvent &event);
    // The control of window at at (window's coordinates), or null.
    static QWidget *controlAt(QWindow *window, QPoint at);
    // Keeps kept for the end of the paste, under the busy cursor.
    void hold(Kept kept);
    void showWaiting();
    // Escape: the read is cancelled and the kept input goes on at once.
    void stop();
    void threadDone();
    // Pastes what came (or says why nothing did), then gives the kept
    // input once the work the paste set going is done; once.
    void finish();
    void release();
    void deleteOnceDone();
    void giveKept();

    QPointer<QObject> mContext;
    QClipboard::Mode mMode;
    std::function<void(const QString &)> mPut;
    std::shared_ptr<Read> mRead;
    std::thread mThread;
    std::vector<Kept> mKept;
    // The whole text the reading thread made, while put runs.
    PasteWhole *mLanding = nullptr;
    bool mPasted = false;
    // Since the paste, while kept input waits for its work (or since the
    // wait for idle copies began).
    QElapsedTimer mSettling;
    // Looks again whether the work is done; its ticks read nothing.
    QTimer mLook;
    std::function<void()> mLookAgain;
    // Nothing is read: the command waits for the idle copies.
    bool mWaitsForCopies = false;
    bool mRunning = false;
    bool mFinished = false;
    bool mDeleting = false;
    // A press in the field pasted into is dropped, up to its release,
    // unless a press elsewhere was kept before it.
    bool mDroppingPress = false;
    bool mPressedElsewhere = false;
    bool mThreadDone = false;
    bool mStopped = false;
    bool mWaitingShown = false;
};
