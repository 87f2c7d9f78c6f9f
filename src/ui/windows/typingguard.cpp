#include "ui/windows/typingguard.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <chrono>

namespace {

TypingGuard::Clock &installedClock()
{
    static TypingGuard::Clock clock;
    return clock;
}

qint64 now()
{
    if (installedClock())
        return installedClock()();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

TypingGuard::TypingGuard(QWidget *question) : QObject(question), mQuestion(question), mQuietSince(now())
{
    // Keys go to the question's focused button, not to the question itself,
    // and an access key reaches its button as a shortcut: all pass the
    // application's filter first.
    qApp->installEventFilter(this);
}

TypingGuard::~TypingGuard()
{
    qApp->removeEventFilter(this);
}

void TypingGuard::SetClock(Clock clock)
{
    installedClock() = std::move(clock);
}

const TypingGuard *TypingGuard::Of(const QWidget *question)
{
    if (!question)
        return nullptr;
    // Not by findChild: that knows only classes with a meta-object of their own.
    for (QObject *child : question->children())
        if (const auto *guard = dynamic_cast<const TypingGuard *>(child))
            return guard;
    return nullptr;
}

bool TypingGuard::Holding() const
{
    return now() - mQuietSince < kQuietMs;
}

bool TypingGuard::inQuestion(QObject *watched) const
{
    const auto *widget = qobject_cast<QWidget *>(watched);
    return widget && widget->window() == mQuestion;
}

bool TypingGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::WindowActivate:
        // The wait runs from when the user can first see it and type into it.
        if (watched == mQuestion)
            mQuietSince = now();
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
        break;
    default:
        return false;
    }
    if (!inQuestion(watched) || !Holding())
        return false;
    if (event->type() == QEvent::KeyPress)
        mQuietSince = now();
    // Taken by the question itself, a key triggers no shortcut; its press,
    // which follows, is held too.
    if (event->type() == QEvent::ShortcutOverride)
        event->accept();
    return true;
}
