#pragma once
// Another program that owns the X clipboard with a text and answers late,
// busy with its own work. Told to wait for this program, it gives the text
// only once this program's event loop has run after the text was asked
// for: a program that waits for the text with its events held gets nothing
// (the owner stops waiting after ten seconds); one that goes on answering
// gets the text. Otherwise it gives the text after a while of its own,
// when the test lets it go, or never (a program stopped by its user).
#include <QString>

#include <atomic>
#include <thread>

namespace Desktop {

class SlowClipboardOwner
{
public:
    enum class Answers { AfterTheProgramRuns, AfterAWhile, WhenLetGo, Never };
    explicit SlowClipboardOwner(const QString &text, Answers answers = Answers::AfterTheProgramRuns);
    ~SlowClipboardOwner();
    SlowClipboardOwner(const SlowClipboardOwner &) = delete;
    SlowClipboardOwner &operator=(const SlowClipboardOwner &) = delete;

    // True once it owns the clipboard (within the wait of the tests).
    bool owns() const;
    // How many times it gave its text.
    int given() const { return mGiven; }
    // How many times it was asked for its text.
    int asked() const { return mAsked; }
    // An owner that answers WhenLetGo gives its text now (or within ten
    // seconds of the ask, should the test never let it go).
    void letGo() { mLetGo = true; }

private:
    void serve(QByteArray text);
    // Until the program has run its events after the ask, or a while has passed.
    bool waitToAnswer();

    const Answers mAnswers;
    std::atomic<int> mGiven{0};
    std::atomic<int> mAsked{0};
    std::atomic<bool> mLetGo{false};
    std::atomic<bool> mOwning{false};
    std::atomic<bool> mFailed{false};
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

} // namespace Desktop
