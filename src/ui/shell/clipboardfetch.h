#pragma once
// Another program's clipboard text read off the event loop. On X the
// toolkit reads a selection owned elsewhere while the window waits: ten
// megabytes come over in chunks, each a round trip to the owner, and are
// turned from UTF-8 on the spot, which held the window for a quarter of a
// second before the paste itself began. Here a thread of its own reads the
// text over a connection of its own; the window goes on answering, and the
// first key, click or close that comes meanwhile waits for the text and has
// it pasted first, so that nothing the user does lands before it.
#include <QClipboard>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class ClipboardFetch : public QObject
{
public:
    // Starts reading the text of the clipboard (or of the selection) that
    // another program owns, and calls put with it once it has come, or at
    // the first input before that; the toolkit's own read stands in when
    // the owner offers no UTF-8 text. put is called once, never after
    // context is gone; an empty text is given as it came. False when
    // nothing was started (not on X, or the program's own clipboard): the
    // caller reads the clipboard itself, as before.
    static bool Start(QObject *context, QClipboard::Mode mode, std::function<void(const QString &)> put);

    ~ClipboardFetch() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Read;
    ClipboardFetch(QObject *context, QClipboard::Mode mode, std::function<void(const QString &)> put);
    // Waits for the thread if it is still reading, then hands over the text
    // (the toolkit's read when the thread found none); once.
    void land();

    QPointer<QObject> mContext;
    QClipboard::Mode mMode;
    std::function<void(const QString &)> mPut;
    std::shared_ptr<Read> mRead;
    std::thread mThread;
    bool mLanded = false;
};
