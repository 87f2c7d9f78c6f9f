#pragma once
// Another program that owns the X clipboard with a text, but gives it only
// once this program's event loop has run after the text was asked for, as an
// owner busy with its own work answers late. A program that waits for the
// text with its events held gets nothing (the owner stops waiting after ten
// seconds); one that goes on answering gets the text.
#include <QString>

#include <atomic>
#include <thread>

namespace Desktop {

class SlowClipboardOwner
{
public:
    explicit SlowClipboardOwner(const QString &text);
    ~SlowClipboardOwner();
    SlowClipboardOwner(const SlowClipboardOwner &) = delete;
    SlowClipboardOwner &operator=(const SlowClipboardOwner &) = delete;

    // True once it owns the clipboard (within the wait of the tests).
    bool owns() const;
    // How many times it gave its text.
    int given() const { return mGiven; }

private:
    void serve(QByteArray text);

    std::atomic<int> mGiven{0};
    std::atomic<bool> mOwning{false};
    std::atomic<bool> mFailed{false};
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

} // namespace Desktop
