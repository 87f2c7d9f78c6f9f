/*
 * Runs a second X client on its own thread, with its own connection, so that the program under
 * test meets a clipboard owner it can't short-circuit as its own. The serving loop takes the
 * selection, then answers requests one at a time; a text request may hold it in the wait that the
 * chosen answer mode calls for. The test's thread and the serving thread share only atomics and
 * the fixed mode.
 */
#include "slowowner.h"

#include "support/waitfor.h"
#include "ui/shell/xcbclip.h"

#include <QCoreApplication>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <xcb/xcb.h>

namespace Desktop {

// The thread is the last member declared, so the atomics it uses are initialised before it starts.
// The text is converted to UTF-8 here, before the thread runs.
SlowClipboardOwner::SlowClipboardOwner(const QString &text, Answers answers)
    : mAnswers(answers), mThread([this, bytes = text.toUtf8()] { serve(bytes); })
{
}

SlowClipboardOwner::~SlowClipboardOwner()
{
    // Ends both the serving loop and a wait inside it, so the join isn't held up for the rest of a
    // ten second deadline.
    mStop = true;
    mThread.join();
    // Let the program see that nobody owns the clipboard any more.
    QTest::qWait(100);
}

bool SlowClipboardOwner::owns() const
{
    // A failure ends the wait early instead of using up the whole time.
    return QTest::qWaitFor([this] { return mOwning || mFailed; }, vl::test::kWaitMs) && mOwning;
}

bool SlowClipboardOwner::waitToAnswer()
{
    if (mAnswers == Answers::AfterAWhile) {
        // 30 sleeps of 10 ms: about 300 ms, cut short by the destructor.
        for (int i = 0; i < 30 && !mStop; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !mStop;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    if (mAnswers == Answers::WhenLetGo) {
        while (!mLetGo && !mStop && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return mLetGo;
    }
    // Shared with the queued call, which may still run after this function has given up and
    // returned.
    auto ran = std::make_shared<std::atomic<bool>>(false);
    QMetaObject::invokeMethod(QCoreApplication::instance(), [ran] { *ran = true; }, Qt::QueuedConnection);
    while (!*ran && !mStop && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return *ran;
}

void SlowClipboardOwner::serve(QByteArray text)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        mFailed = true;
        return;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t clipboard = XcbClip::atom(c, "CLIPBOARD");
    const xcb_atom_t targets = XcbClip::atom(c, "TARGETS");
    const xcb_atom_t utf8 = XcbClip::atom(c, "UTF8_STRING");
    xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr);
    // Read back from the server, since setting the owner reports no refusal by itself.
    mOwning = owner && owner->owner == window;
    mFailed = !mOwning;
    std::free(owner);

    while (mOwning && !mStop && !xcb_connection_has_error(c)) {
        xcb_generic_event_t *event = xcb_poll_for_event(c);
        if (!event) {
            pollfd socket{xcb_get_file_descriptor(c), POLLIN, 0};
            // Wakes after at most 20 ms without events, to look at the stop flag again.
            poll(&socket, 1, 20);
            continue;
        }
        // The top bit only marks events sent by another client.
        const int type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_CLEAR) {
            mOwning = false;
        } else if (type == XCB_SELECTION_REQUEST) {
            const auto request = *reinterpret_cast<xcb_selection_request_event_t *>(event);
            // Older requestors may name no property; the target then serves as its name.
            const xcb_atom_t property = request.property ? request.property : request.target;
            if (request.target == targets) {
                const xcb_atom_t offered[] = {targets, utf8};
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32, 2,
                                    offered);
                XcbClip::answer(c, request, property);
            } else if (request.target == utf8) {
                // Counted before the wait, so a test can see the ask while the text is held back.
                ++mAsked;
                if (mAnswers == Answers::Never) {
                    // Silent, as a program stopped mid-paste.
                } else if (waitToAnswer()) {
                    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, utf8, 8,
                                        uint32_t(text.size()), text.constData());
                    XcbClip::answer(c, request, property);
                    ++mGiven;
                } else {
                    XcbClip::answer(c, request, XCB_ATOM_NONE);
                }
            } else {
                XcbClip::answer(c, request, XCB_ATOM_NONE);
            }
            xcb_flush(c);
        }
        std::free(event);
    }
    xcb_disconnect(c);
}

} // namespace Desktop
