#pragma once
// A question another participant caused can open while the user is typing
// for something else, and take the keys mid-word: a blank or Return meant
// for a chat line would press its default button. Guarded, the question
// takes no key at all (Return, Space, Escape, Tab, access keys, shortcuts)
// until it has been on show, and the typing has paused, for kQuietMs; each
// key typed into it meanwhile starts the wait again. A click answers it at
// once. After the wait its keys work as ever.
#include <QObject>
#include <QtGlobal>
#include <functional>

class QWidget;

class TypingGuard : public QObject
{
public:
    static constexpr qint64 kQuietMs = 800;

    // Guards the question's window, of which it becomes a child.
    explicit TypingGuard(QWidget *question);
    ~TypingGuard() override;

    // Whether a key typed now would be held back.
    bool Holding() const;
    // The guard of that window, if it has one.
    static const TypingGuard *Of(const QWidget *question);

    // Milliseconds of a steady clock. Tests put in a clock of their own;
    // null puts back the real one.
    using Clock = std::function<qint64()>;
    static void SetClock(Clock clock);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool inQuestion(QObject *watched) const;

    QWidget *mQuestion;
    qint64 mQuietSince; // shown, made active or last key typed into it
};
