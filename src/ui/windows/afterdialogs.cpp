#include "ui/windows/afterdialogs.h"

#include "core/prompts.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <memory>

namespace AfterDialogs {
namespace {

struct Waiting {
    QPointer<QObject> context;
    std::function<void()> then;
};

std::deque<Waiting> &waiting()
{
    static std::deque<Waiting> w;
    return w;
}

void lookLater();

// While work waits, every window that hides (a dialog closing among them)
// has the work looked at again.
class WindowHidden : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
            lookLater();
        return false;
    }
};

void watch(bool on)
{
    static std::unique_ptr<WindowHidden> watcher;
    if (on) {
        if (!watcher)
            watcher = std::make_unique<WindowHidden>();
        qApp->installEventFilter(watcher.get()); // once, however often asked
        Prompts::setPromptClosedHook([] { lookLater(); });
    } else if (watcher) {
        watcher.reset(); // leaves the application's filters with it
        Prompts::setPromptClosedHook({});
    }
}

void look()
{
    // One at a time: work that opens a dialog (a quit's questions) holds the
    // rest until it is answered.
    while (!waiting().empty() && !DialogOpen()) {
        Waiting next = std::move(waiting().front());
        waiting().pop_front();
        if (next.context)
            next.then();
    }
    watch(!waiting().empty());
}

void lookLater()
{
    if (!qApp)
        return;
    QMetaObject::invokeMethod(qApp, &look, Qt::QueuedConnection);
}

} // namespace

bool DialogOpen() { return Prompts::PromptOpen() || QApplication::activeModalWidget() != nullptr; }

void Run(QObject *context, std::function<void()> then)
{
    waiting().push_back({context, std::move(then)});
    watch(true);
    lookLater();
}

void ShowInFront(QWidget *window)
{
    window->show();
    // After the raises queued as the new front window came.
    QMetaObject::invokeMethod(
        window,
        [window] {
            if (!window->isVisible() || DialogOpen())
                return;
            window->raise();
            window->activateWindow();
        },
        Qt::QueuedConnection);
}

void Drop()
{
    // Safe inside look(): the work running was taken off first.
    waiting().clear();
    watch(false);
}

} // namespace AfterDialogs
