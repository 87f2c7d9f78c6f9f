#include "ui/shell/selectionserve.h"

#include "ui/shell/copiedtextdata.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#ifdef VL_HAVE_XCB
#include "ui/shell/xcbclip.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <vector>

#include <QtGui/qguiapplication_platform.h>
#endif

namespace {

#ifdef VL_HAVE_XCB

// Texts of fewer bytes go in one request, as the toolkit sends them.
constexpr qsizetype kServedLeast = qsizetype(1) << 20;
// The bytes each request of a long text carries.
constexpr qsizetype kChunk = qsizetype(1) << 20;
// A requestor that takes no chunk for this long has given up; the toolkit
// waits as long.
constexpr std::chrono::milliseconds kQuiet{5000};

// What another program asked for, the property to put the answer in named
// (an obsolete requestor names none: the target stands for it).
using Request = xcb_selection_request_event_t;

// Waits for the server to have taken every request sent: one still on its
// way when the connection closes may be dropped (the empty chunk that ends
// a transfer was, and the requestor waited for it in vain).
void finish(xcb_connection_t *c)
{
    XcbClip::owned(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Sends the bytes in chunks: the first answer gives their size under INCR,
// each chunk goes once the requestor has deleted the one before, and an
// empty one ends it. A requestor that goes away or keeps quiet ends it too.
void send(const QByteArray &display, const Request &request, const std::function<QByteArray()> &bytesOf)
{
    int screen = 0;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screen), &xcb_disconnect);
    xcb_connection_t *c = connection.get();
    if (!c || xcb_connection_has_error(c))
        return;
    const QByteArray bytes = bytesOf();
    const xcb_atom_t incremental = XcbClip::atom(c, "INCR");
    if (incremental == XCB_ATOM_NONE) {
        XcbClip::answer(c, request, XCB_ATOM_NONE);
        finish(c);
        return;
    }
    // The requestor's deletions are told to this connection.
    const uint32_t watched = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, request.requestor, XCB_CW_EVENT_MASK, &watched);
    const uint32_t size = uint32_t(bytes.size());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, incremental, 32, 1, &size);
    XcbClip::answer(c, request, request.property);
    xcb_flush(c);
    const auto deletedOrFailed = [&request](const xcb_generic_event_t &event) {
        // An error (the requestor's window gone) ends the transfer.
        if (event.response_type == 0)
            return true;
        if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto &change = reinterpret_cast<const xcb_property_notify_event_t &>(event);
        return change.window == request.requestor && change.atom == request.property
               && change.state == XCB_PROPERTY_DELETE;
    };
    for (qsizetype sent = 0;;) {
        const auto event = XcbClip::waitForEvent(c, std::chrono::steady_clock::now() + kQuiet, deletedOrFailed,
                                                 [] { return true; });
        if (!event || event->response_type == 0)
            break;
        const qsizetype count = std::min(kChunk, bytes.size() - sent);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, request.target, 8,
                            uint32_t(count), bytes.constData() + sent);
        xcb_flush(c);
        if (count == 0)
            break;
        sent += count;
    }
    const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(c, request.requestor, XCB_CW_EVENT_MASK, &none);
    finish(c);
}

// The transfers under way, each on a thread of its own. Those still
// running when the program ends are let finish: a paste begun in another
// program just before a quit gets the whole text (a requestor that keeps
// quiet is given up after a while, as ever).
class Transfers
{
public:
    ~Transfers()
    {
        const std::lock_guard<std::mutex> hold(mLock);
        for (Running &running : mRunning)
            running.thread.join();
    }

    void start(const Request &request, std::function<QByteArray()> bytes)
    {
        const std::lock_guard<std::mutex> hold(mLock);
        std::erase_if(mRunning, [](Running &running) {
            if (!running.done->load())
                return false;
            running.thread.join();
            return true;
        });
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::thread thread([display = qgetenv("DISPLAY"), request, bytes = std::move(bytes), done] {
            // Below the window's thread, which it may share a core with.
            const sched_param none{};
            pthread_setschedparam(pthread_self(), SCHED_IDLE, &none);
            send(display, request, bytes);
            *done = true;
        });
        mRunning.push_back(Running{std::move(thread), std::move(done)});
    }

private:
    struct Running {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex mLock;
    std::vector<Running> mRunning;
};

Transfers &transfers()
{
    static Transfers all;
    return all;
}

class Filter final : public QAbstractNativeEventFilter
{
public:
    explicit Filter(xcb_connection_t *c)
    {
        const char *names[] = {"CLIPBOARD", "UTF8_STRING", "text/plain;charset=utf-8", "text/plain"};
        xcb_intern_atom_cookie_t asked[4];
        for (int i = 0; i < 4; ++i)
            asked[i] = xcb_intern_atom(c, 0, uint16_t(std::strlen(names[i])), names[i]);
        xcb_atom_t *atoms[] = {&mClipboard, &mUtf8, &mPlainUtf8, &mPlain};
        for (int i = 0; i < 4; ++i)
            if (const auto reply = XcbClip::owned(xcb_intern_atom_reply(c, asked[i], nullptr)))
                *atoms[i] = reply->atom;
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t"
            || (static_cast<const xcb_generic_event_t *>(message)->response_type & 0x7f) != XCB_SELECTION_REQUEST)
            return false;
        const auto &asked = *static_cast<const xcb_selection_request_event_t *>(message);
        std::optional<QClipboard::Mode> mode;
        if (asked.selection == XCB_ATOM_PRIMARY)
            mode = QClipboard::Selection;
        else if (asked.selection == mClipboard && mClipboard != XCB_ATOM_NONE)
            mode = QClipboard::Clipboard;
        const bool text = asked.target != XCB_ATOM_NONE
                          && (asked.target == mUtf8 || asked.target == mPlainUtf8 || asked.target == mPlain);
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (!mode || !text || !clipboard
            || !(*mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard()))
            return false;
        std::function<QByteArray()> bytes = longTextOf(clipboard->mimeData(*mode));
        if (!bytes)
            return false;
        Request request = asked;
        if (request.property == XCB_ATOM_NONE)
            request.property = request.target;
        transfers().start(request, std::move(bytes));
        return true;
    }

private:
    // What makes data's plain text as bytes, where it is long; nothing
    // where it is short or not text, which the toolkit sends.
    static std::function<QByteArray()> longTextOf(const QMimeData *data)
    {
        if (const auto *copied = qobject_cast<const CopiedTextData *>(data))
            return copied->givenText().size() >= kServedLeast ? copied->plainBytesLater() : nullptr;
        if (!data || !data->hasFormat(QStringLiteral("text/plain")))
            return nullptr;
        QByteArray made = data->data(QStringLiteral("text/plain"));
        if (made.size() < kServedLeast)
            return nullptr;
        return [made = std::move(made)] { return made; };
    }

    xcb_atom_t mClipboard = XCB_ATOM_NONE;
    xcb_atom_t mUtf8 = XCB_ATOM_NONE;
    xcb_atom_t mPlainUtf8 = XCB_ATOM_NONE;
    xcb_atom_t mPlain = XCB_ATOM_NONE;
};

#endif

} // namespace

void SelectionServe::Install()
{
#ifdef VL_HAVE_XCB
    static bool installed = false;
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (installed || !application || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const auto *x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    installed = true;
    // Lives with the program: the filter is asked until its very end.
    static Filter filter(x11->connection());
    application->installNativeEventFilter(&filter);
#endif
}
