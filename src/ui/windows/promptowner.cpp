#include "ui/windows/promptowner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace PromptOwner {

namespace {

// How long a prompt waits for its owner's first frame before it stands where
// it is, and how often it looks.
constexpr int kOwnerWaitMs = 3000;
constexpr int kLookMs = 10;

bool isExposed(const QWidget *window)
{
    return window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
}

// Centred over the owner's frame (or where it stands), whole on the owner's
// screen, title bar included.
void place(QWidget *prompt, const QWidget *owner, bool centre)
{
    const QRect frame = prompt->frameGeometry();
    QRect placed = frame;
    if (centre)
        placed.moveCenter(owner->frameGeometry().center());
    if (const QScreen *screen = owner->screen()) {
        const QRect area = screen->availableGeometry();
        placed.moveLeft(std::max(area.left(), std::min(placed.left(), area.right() + 1 - placed.width())));
        placed.moveTop(std::max(area.top(), std::min(placed.top(), area.bottom() + 1 - placed.height())));
    }
    if (placed != frame)
        prompt->move(placed.topLeft());
}

void bringForward(QWidget *prompt)
{
    prompt->raise();
    // A window of the prompt's own that the user went to meanwhile (the
    // message console clicked over it) keeps the keys.
    for (const QWidget *w = QApplication::activeWindow(); w && w != prompt; w = w->parentWidget())
        if (w->parentWidget() == prompt)
            return;
    prompt->activateWindow();
}

// Places the prompt once both it and its owner are on the screen: a window
// that asks as it opens has its place, and the prompt its frame, only once
// the window manager has shown them.
class PlaceWhenShown : public QObject
{
public:
    PlaceWhenShown(QWidget *prompt, QWidget *owner, bool centre)
        : QObject(prompt), mPrompt(prompt), mOwner(owner), mCentre(centre)
    {
        connect(&mLook, &QTimer::timeout, this, [this] { look(); });
        mLook.start(kLookMs);
        mWaited.start();
        QTimer::singleShot(0, this, [this] { look(); });
    }

private:
    void look()
    {
        if (!mPrompt || !mPrompt->isVisible()) {
            deleteLater();
            return;
        }
        // An owner that is gone, or hidden for a moment, still has its
        // prompt brought forward once the wait is over.
        const bool shown = mOwner && isExposed(mPrompt) && isExposed(mOwner);
        if (!shown && mWaited.elapsed() < kOwnerWaitMs)
            return;
        mLook.stop();
        if (shown)
            place(mPrompt, mOwner, mCentre);
        bringForward(mPrompt);
        deleteLater();
    }

    QPointer<QWidget> mPrompt;
    QPointer<QWidget> mOwner;
    bool mCentre;
    QTimer mLook;
    QElapsedTimer mWaited;
};

constexpr char kClosesOnItsOwn[] = "vlClosesOnItsOwn";

} // namespace

void ClosesOnItsOwn(QWidget *window)
{
    if (window)
        window->setProperty(kClosesOnItsOwn, true);
}

QWidget *Of(const DataNotifierPtr &token)
{
    if (token) {
        if (auto *requester = qobject_cast<QWidget *>(RequesterQObject(token->myControl)))
            return requester->window();
    }
    // Only a document window owns a prompt it did not ask by name: a tool
    // window (the message console) or another prompt may be gone before the
    // answer, and would take the prompt with it.
    QWidget *front = QApplication::activeWindow();
    return front && front->windowType() == Qt::Window && !front->property(kClosesOnItsOwn).toBool() ? front : nullptr;
}

QWidget *Over(QObject *about)
{
    if (auto *widget = qobject_cast<QWidget *>(about))
        return widget->window();
    return QApplication::activeWindow();
}

void StandOver(QWidget *dialog, QWidget *over)
{
    if (!dialog || !over || over->window() == dialog || !over->window()->windowHandle())
        return;
    dialog->winId(); // makes the dialog's window, which takes the link
    dialog->windowHandle()->setTransientParent(over->window()->windowHandle());
}

void ShowInFront(QWidget *prompt, QWidget *owner, bool centre)
{
    if (!prompt)
        return;
    if (owner && owner != prompt && !prompt->parentWidget()) {
        // Reparenting keeps the prompt a window of its own kind. It hides a
        // shown window, and a window manager can lose a window hidden before
        // it mapped it: an application-modal prompt that never maps locks the
        // program. So a prompt shown as it is made gets its owner then.
        prompt->setParent(owner, prompt->windowFlags());
    }
    QWidget *parent = prompt->parentWidget() ? prompt->parentWidget()->window() : nullptr;
    if (parent && isExposed(parent) && !isExposed(prompt))
        place(prompt, parent, centre); // where it will first show
    prompt->show();
    if (parent && parent->isVisible()) {
        new PlaceWhenShown(prompt, parent, centre);
        return;
    }
    // A window that asks as it opens is shown just after it asked, in the
    // same turn: the prompt waits for its frame then, and is centred on it.
    QPointer<QWidget> guardedPrompt(prompt);
    QPointer<QWidget> guardedParent(parent);
    QTimer::singleShot(0, prompt, [guardedPrompt, guardedParent, centre] {
        if (!guardedPrompt || !guardedPrompt->isVisible())
            return;
        if (guardedParent && guardedParent->isVisible())
            new PlaceWhenShown(guardedPrompt, guardedParent, centre);
        else
            bringForward(guardedPrompt);
    });
}

} // namespace PromptOwner
