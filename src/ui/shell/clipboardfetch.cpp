#include "ui/shell/clipboardfetch.h"

#include "ui/shell/textfieldcommands.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

#ifdef VL_HAVE_XCB
#include <poll.h>
#include <xcb/xcb.h>
#endif

struct ClipboardFetch::Read {
    std::mutex lock;
    std::condition_variable came;
    bool done = false;
    std::optional<QString> text;
    // The owner answered that it has no UTF-8 text: the toolkit's read may
    // still find another kind. An owner that went quiet is not asked again.
    bool refused = false;
    std::atomic<bool> cancelled{false};
};

namespace {

#ifdef VL_HAVE_XCB

// An owner silent this long has given up; the toolkit waits as long.
constexpr std::chrono::milliseconds kClipQuiet{5000};
// How often a wait asks whether the owner is still there.
constexpr std::chrono::milliseconds kClipOwnerCheck{100};
// A property is read in pieces of this many 32-bit units (4 MB).
constexpr uint32_t kClipPieceLongs = 1u << 20;

template<class T>
using ClipReply = std::unique_ptr<T, decltype(&std::free)>;

template<class T>
ClipReply<T> clipOwned(T *reply)
{
    return ClipReply<T>(reply, &std::free);
}

xcb_atom_t clipAtom(xcb_connection_t *c, const char *name)
{
    const auto reply = clipOwned(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t clipOwner(xcb_connection_t *c, xcb_atom_t selection)
{
    const auto reply = clipOwned(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    return reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
}

// The selection asked for and the window that owned it when asked.
struct ClipSource {
    xcb_atom_t selection;
    xcb_window_t owner;
};

// The next event that match takes, others passed over; null when the read
// was stopped, the connection broke, the owner went away (a program that
// quits or dies mid-transfer leaves the selection to nobody or another) or
// kept quiet too long.
template<class Match>
ClipReply<xcb_generic_event_t> clipWaitForEvent(xcb_connection_t *c, const std::atomic<bool> &cancelled,
                                                const ClipSource &source, Match match)
{
    const auto deadline = std::chrono::steady_clock::now() + kClipQuiet;
    auto ownerSeen = std::chrono::steady_clock::now();
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            auto held = clipOwned(event);
            if (match(*held))
                return held;
        }
        const auto now = std::chrono::steady_clock::now();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        if (xcb_connection_has_error(c) || cancelled || left.count() <= 0)
            return clipOwned<xcb_generic_event_t>(nullptr);
        if (now - ownerSeen >= kClipOwnerCheck) {
            if (clipOwner(c, source.selection) != source.owner)
                return clipOwned<xcb_generic_event_t>(nullptr);
            ownerSeen = now;
        }
        // Woken now and then to see whether the field still waits.
        pollfd socket{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&socket, 1, int(std::min<long long>(left.count(), 20)));
    }
}

// Appends the property's whole value to out, then deletes it (which asks
// an owner sending in chunks for the next one).
bool clipTakeProperty(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property, QByteArray &out, xcb_atom_t &type)
{
    uint32_t offset = 0;
    for (;;) {
        const auto reply = clipOwned(xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, offset, kClipPieceLongs), nullptr));
        if (!reply)
            return false;
        type = reply->type;
        const int length = xcb_get_property_value_length(reply.get());
        out.append(static_cast<const char *>(xcb_get_property_value(reply.get())), length);
        if (reply->bytes_after == 0)
            break;
        offset += uint32_t(length) / 4;
    }
    xcb_delete_property(c, window, property);
    xcb_flush(c);
    return true;
}

// The selection's text as UTF-8, read as a requestor of its own; none when
// the owner offers no UTF-8 text (refused), goes away or stops answering.
std::optional<QByteArray> clipReadSelection(const QByteArray &display, bool primary, const std::atomic<bool> &cancelled,
                                            bool &refused)
{
    int screenNumber = 0;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber), &xcb_disconnect);
    xcb_connection_t *c = connection.get();
    if (!c || xcb_connection_has_error(c))
        return std::nullopt;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem <= 0)
        return std::nullopt;
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t selection = primary ? xcb_atom_t(XCB_ATOM_PRIMARY) : clipAtom(c, "CLIPBOARD");
    const xcb_atom_t utf8 = clipAtom(c, "UTF8_STRING");
    const xcb_atom_t incremental = clipAtom(c, "INCR");
    const xcb_atom_t property = clipAtom(c, "VL_PASTED_TEXT");
    if (!selection || !utf8 || !incremental || !property)
        return std::nullopt;
    const ClipSource source{selection, clipOwner(c, selection)};
    if (source.owner == XCB_WINDOW_NONE) {
        refused = true; // the toolkit tells an empty clipboard at once
        return std::nullopt;
    }
    xcb_convert_selection(c, window, selection, utf8, property, XCB_CURRENT_TIME);
    xcb_flush(c);
    const auto notice = clipWaitForEvent(c, cancelled, source, [&](const xcb_generic_event_t &event) {
        return (event.response_type & 0x7f) == XCB_SELECTION_NOTIFY
            && reinterpret_cast<const xcb_selection_notify_event_t &>(event).requestor == window;
    });
    if (!notice)
        return std::nullopt;
    if (reinterpret_cast<const xcb_selection_notify_event_t *>(notice.get())->property == XCB_ATOM_NONE) {
        refused = true;
        return std::nullopt;
    }
    QByteArray text;
    xcb_atom_t type = XCB_ATOM_NONE;
    if (!clipTakeProperty(c, window, property, text, type))
        return std::nullopt;
    if (type == incremental) {
        // The owner sends in chunks; its notice gives at least the size.
        quint32 atLeast = 0;
        if (text.size() >= 4)
            std::memcpy(&atLeast, text.constData(), 4);
        text.clear();
        text.reserve(qsizetype(std::min<quint32>(atLeast, 1u << 30)));
        for (;;) {
            const auto chunk = clipWaitForEvent(c, cancelled, source, [&](const xcb_generic_event_t &event) {
                if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                    return false;
                const auto &change = reinterpret_cast<const xcb_property_notify_event_t &>(event);
                return change.window == window && change.atom == property && change.state == XCB_PROPERTY_NEW_VALUE;
            });
            const qsizetype before = text.size();
            if (!chunk || !clipTakeProperty(c, window, property, text, type))
                return std::nullopt;
            if (text.size() == before)
                break;
        }
    } else if (type != utf8) {
        refused = true;
        return std::nullopt;
    }
    return text;
}

#endif

} // namespace

bool ClipboardFetch::Start(QObject *context, QClipboard::Mode mode, std::function<void(const QString &)> put)
{
#ifdef VL_HAVE_XCB
    if (!context || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode);
    if (!data || !TextFieldCommands::IsAnotherProgramsOffer(*data))
        return false;
    new ClipboardFetch(context, mode, std::move(put));
    return true;
#else
    (void)context;
    (void)mode;
    (void)put;
    return false;
#endif
}

ClipboardFetch::ClipboardFetch(QObject *context, QClipboard::Mode mode, std::function<void(const QString &)> put)
    : mContext(context), mMode(mode), mPut(std::move(put)), mRead(std::make_shared<Read>())
{
    connect(context, &QObject::destroyed, this, [this] {
        // Nothing is left reading once the field is gone, even at a quit.
        mLanded = true;
        mRead->cancelled = true;
        if (mThread.joinable())
            mThread.join();
        deleteLater();
    });
    QCoreApplication::instance()->installEventFilter(this);
#ifdef VL_HAVE_XCB
    const QByteArray display = qgetenv("DISPLAY");
    const bool primary = mode == QClipboard::Selection;
    // The destructor joins the thread: this is still there to be told.
    mThread = std::thread([read = mRead, display, primary, self = this] {
        bool refused = false;
        std::optional<QByteArray> bytes = clipReadSelection(display, primary, read->cancelled, refused);
        std::optional<QString> text;
        if (bytes)
            text = QString::fromUtf8(*bytes);
        {
            const std::lock_guard<std::mutex> hold(read->lock);
            read->text = std::move(text);
            read->refused = refused;
            read->done = true;
        }
        read->came.notify_all();
        QMetaObject::invokeMethod(self, [self] { self->land(); }, Qt::QueuedConnection);
    });
#endif
}

ClipboardFetch::~ClipboardFetch()
{
    mRead->cancelled = true;
    if (mThread.joinable())
        mThread.join();
}

bool ClipboardFetch::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::Close:
        land();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ClipboardFetch::land()
{
    if (mLanded)
        return;
    mLanded = true;
    QCoreApplication::instance()->removeEventFilter(this);
    std::optional<QString> text;
    bool refused = false;
    {
        std::unique_lock<std::mutex> hold(mRead->lock);
        mRead->came.wait(hold, [this] { return mRead->done; });
        text = std::move(mRead->text);
        refused = mRead->refused;
    }
    if (mThread.joinable())
        mThread.join();
    deleteLater();
    if (!mContext)
        return;
    if (!text && refused)
        text = QGuiApplication::clipboard()->text(mMode);
    mPut(text ? *text : QString());
}
