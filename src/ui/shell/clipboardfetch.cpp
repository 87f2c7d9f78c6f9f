#include "ui/shell/clipboardfetch.h"

#include "core/prompts.h"
#include "platform/idlework.h"
#include "ui/shell/keyreplay.h"
#include "ui/shell/textfieldcommands.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDropEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTimer>
#include <QWheelEvent>
#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

#ifdef VL_HAVE_XCB
#include "ui/shell/xcbclip.h"
#endif

struct ClipboardFetch::Read {
    std::mutex lock;
    bool done = false;
    std::optional<QString> text;
    std::optional<PasteWhole> whole;
    // The owner answered that it has no UTF-8 text: the toolkit's read may
    // still find another kind. An owner that went quiet is not asked again.
    bool refused = false;
    std::atomic<bool> cancelled{false};
};

// Input kept until the paste: an event for its receiver (a key for the
// control that has the keys of its window then), or a call.
struct ClipboardFetch::Kept {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
    // A drop's data, which its drag takes away once the drop returns.
    std::unique_ptr<QMimeData> data;
    std::function<void()> call;
    bool toKeys = false;
    // A mouse event of a window, its control found when it is given.
    bool atWindow = false;
    // Makes a mouse or wheel event when it is given, in place of event.
    std::function<std::unique_ptr<QEvent>()> remake;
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
using ClipReply = XcbClip::Reply<T>;
using XcbClip::owned;

xcb_window_t clipOwner(xcb_connection_t *c, xcb_atom_t selection)
{
    const auto reply = owned(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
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
    auto ownerSeen = std::chrono::steady_clock::now();
    return XcbClip::waitForEvent(c, ownerSeen + kClipQuiet, match, [&] {
        if (cancelled)
            return false;
        if (const auto now = std::chrono::steady_clock::now(); now - ownerSeen >= kClipOwnerCheck) {
            if (clipOwner(c, source.selection) != source.owner)
                return false;
            ownerSeen = now;
        }
        return true;
    });
}

// Appends the property's whole value to out, then deletes it (which asks
// an owner sending in chunks for the next one).
bool clipTakeProperty(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property, QByteArray &out, xcb_atom_t &type)
{
    uint32_t offset = 0;
    for (;;) {
        const auto reply = owned(xcb_get_property_reply(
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
    if (!c || xcb_connection_has_error(c)) {
        refused = true; // the toolkit's own connection reads it
        return std::nullopt;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem <= 0)
        return std::nullopt;
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t selection = primary ? xcb_atom_t(XCB_ATOM_PRIMARY) : XcbClip::atom(c, "CLIPBOARD");
    const xcb_atom_t utf8 = XcbClip::atom(c, "UTF8_STRING");
    const xcb_atom_t incremental = XcbClip::atom(c, "INCR");
    const xcb_atom_t property = XcbClip::atom(c, "VL_PASTED_TEXT");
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

bool ClipboardFetch::Start(QObject *context, QClipboard::Mode mode, std::function<void(const QString &)> put,
                           std::optional<PasteWhole> whole)
{
#ifdef VL_HAVE_XCB
    if (!context || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode);
    if (!data)
        return false;
    if (!TextFieldCommands::IsAnotherProgramsOffer(*data)) {
        if (!whole)
            return false;
        QString own = data->text();
        if (own.size() < PasteWhole::kMadeFrom)
            return false;
        new ClipboardFetch(context, mode, std::move(put), std::move(whole), std::move(own));
        return true;
    }
    new ClipboardFetch(context, mode, std::move(put), std::move(whole));
    return true;
#else
    (void)context;
    (void)mode;
    (void)put;
    (void)whole;
    return false;
#endif
}


namespace {

// The paste under way, whose input is kept; none when none is.
QPointer<ClipboardFetch> &coming()
{
    static QPointer<ClipboardFetch> fetch;
    return fetch;
}

const QString kPasteNotMade =
    QStringLiteral("The paste was not made: the program that copied the text stopped answering.");
const QString kPasteStopped = QStringLiteral("The paste was stopped: nothing was pasted.");

// How long kept input waits after the paste for the work it set going, and
// how often it looks.
constexpr std::chrono::milliseconds kSettleMost{3000};
constexpr int kSettleCheck = 10;

// What makes a mouse or wheel event again as it came, when it is given.
// (An event kept whole shares its point with the device, which the events
// after it move: a release kept so came back where the next click was.)
std::function<std::unique_ptr<QEvent>()> remade(const QEvent &event)
{
    if (event.type() == QEvent::Wheel) {
        const auto &wheel = static_cast<const QWheelEvent &>(event);
        return [position = wheel.position(), global = wheel.globalPosition(), pixels = wheel.pixelDelta(),
                angle = wheel.angleDelta(), buttons = wheel.buttons(), modifiers = wheel.modifiers(),
                phase = wheel.phase(), inverted = wheel.inverted(), source = wheel.source(),
                device = QPointer<const QPointingDevice>(wheel.pointingDevice())]() -> std::unique_ptr<QEvent> {
            return std::make_unique<QWheelEvent>(position, global, pixels, angle, buttons, modifiers, phase, inverted,
                                                 source, device.data());
        };
    }
    const auto &mouse = static_cast<const QMouseEvent &>(event);
    return [type = mouse.type(), position = mouse.position(), scene = mouse.scenePosition(),
            global = mouse.globalPosition(), button = mouse.button(), buttons = mouse.buttons(),
            modifiers = mouse.modifiers(),
            device = QPointer<const QPointingDevice>(mouse.pointingDevice())]() -> std::unique_ptr<QEvent> {
        return std::make_unique<QMouseEvent>(type, position, scene, global, button, buttons, modifiers, device.data());
    };
}

std::unique_ptr<QMimeData> copyOf(const QMimeData *data)
{
    auto copy = std::make_unique<QMimeData>();
    if (data)
        for (const QString &format : data->formats())
            copy->setData(format, data->data(format));
    return copy;
}

} // namespace

std::optional<PasteWhole::Whole> ClipboardFetch::WholeOfPaste(QStringView before, const QString &inserted,
                                                               QStringView after)
{
    ClipboardFetch *fetch = coming();
    return fetch && fetch->mLanding ? fetch->mLanding->takeFor(before, inserted, after) : std::nullopt;
}

bool ClipboardFetch::WholeOfPasteHeld()
{
    ClipboardFetch *fetch = coming();
    return fetch && fetch->mLanding && fetch->mLanding->holdsWhole();
}

bool ClipboardFetch::IsKeeping()
{
    const ClipboardFetch *fetch = coming();
    return fetch && !fetch->mFinished;
}

bool ClipboardFetch::AfterIdleCopies(QObject *context, std::function<void()> command)
{
    if (!context || !IdleWork::Running() || coming())
        return false;
    new ClipboardFetch(context, std::move(command));
    return true;
}

ClipboardFetch::ClipboardFetch(QObject *context, std::function<void()> command)
    : mContext(context), mMode(QClipboard::Clipboard),
      mPut([command = std::move(command)](const QString &) { command(); }), mRead(std::make_shared<Read>()),
      mWaitsForCopies(true)
{
    setUpLook();
    mThreadDone = true;
    coming() = this;
    QCoreApplication::instance()->installEventFilter(this);
    mSettling.start();
    waitForCopies();
}

void ClipboardFetch::setUpLook()
{
    mLook.setSingleShot(true);
    mLook.setInterval(kSettleCheck);
    // Its ticks read nothing: keys gathered for a table wait on.
    IdleWork::WatchQuiet(&mLook);
    connect(&mLook, &QTimer::timeout, this, [this] {
        if (mLookAgain)
            std::exchange(mLookAgain, {})();
    });
}

void ClipboardFetch::waitForCopies()
{
    if (mPasted)
        return;
    if (IdleWork::Running() && !mSettling.hasExpired(kSettleMost.count())) {
        mLookAgain = [this] { waitForCopies(); };
        mLook.start();
        return;
    }
    finish();
}

bool ClipboardFetch::AfterPaste(std::function<void()> later)
{
    ClipboardFetch *fetch = coming();
    if (!fetch || fetch->mFinished)
        return false;
    fetch->hold(Kept{nullptr, nullptr, nullptr, std::move(later)});
    return true;
}

ClipboardFetch::ClipboardFetch(QObject *context, QClipboard::Mode mode, std::function<void(const QString &)> put,
                               std::optional<PasteWhole> whole, std::optional<QString> given)
    : mContext(context), mMode(mode), mPut(std::move(put)), mRead(std::make_shared<Read>())
{
    mRead->whole = std::move(whole);
    setUpLook();
    coming() = this;
    connect(context, &QObject::destroyed, this, [this] {
        // Nothing is left reading once the field is gone, even at a quit;
        // what was kept goes on once the thread has told it is done.
        mRead->cancelled = true;
        if (mThread.joinable())
            mThread.join();
    });
    QCoreApplication::instance()->installEventFilter(this);
#ifdef VL_HAVE_XCB
    const QByteArray display = qgetenv("DISPLAY");
    const bool primary = mode == QClipboard::Selection;
    // The destructor joins the thread: this is still there to be told.
    mThread = std::thread([read = mRead, display, primary, given = std::move(given), self = this]() mutable {
        bool refused = false;
        std::optional<QString> text = std::move(given);
        if (!text) {
            std::optional<QByteArray> bytes = clipReadSelection(display, primary, read->cancelled, refused);
            if (bytes && !read->cancelled)
                text = QString::fromUtf8(*bytes);
        }
        if (text && !read->cancelled && read->whole)
            read->whole->make(*text);
        if (read->cancelled)
            text.reset();
        {
            const std::lock_guard<std::mutex> hold(read->lock);
            read->text = std::move(text);
            read->refused = refused;
            read->done = true;
        }
        QMetaObject::invokeMethod(self, [self] { self->threadDone(); }, Qt::QueuedConnection);
    });
#else
    (void)given;
#endif
}

ClipboardFetch::~ClipboardFetch()
{
    mRead->cancelled = true;
    if (mThread.joinable())
        mThread.join();
    if (mWaitingShown)
        QGuiApplication::restoreOverrideCursor();
}

bool ClipboardFetch::eventFilter(QObject *watched, QEvent *event)
{
    if (mFinished || mRunning)
        return false;
    if (watched->isWindowType())
        return keepAtWindow(static_cast<QWindow *>(watched), event);
    if (!watched->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Taken as a key, to be kept: no menu key acts before the paste.
        event->accept();
        return true;
    case QEvent::KeyRelease:
        event->accept();
        return true;
    case QEvent::KeyPress:
        if (!mPasted && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            event->accept();
            stop();
            return true;
        }
        return keep(watched, event);
    case QEvent::MouseMove:
        if (static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton)
            return false;
        return keep(watched, event);
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Drop:
        return keep(watched, event);
    case QEvent::Close: {
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isWindow() || !window->isVisible())
            return false;
        // Closed again once the paste is in: its save question asks about
        // the text with the paste.
        event->ignore();
        hold(Kept{nullptr, nullptr, nullptr, [window = QPointer<QWidget>(window)] {
                      if (window)
                          window->close();
                  }});
        return true;
    }
    default:
        return false;
    }
}

bool ClipboardFetch::keepAtWindow(QWindow *window, QEvent *event)
{
    // The mouse is kept as the window got it, before the toolkit picks the
    // control under it and gives that the keys: given again after the
    // paste, a click goes to what is there then (a menu opened by a click
    // before it, another cell's field) and a click that moved the keys
    // moves them then, not before the keys typed ahead of it.
    switch (event->type()) {
    case QEvent::MouseMove:
        if (static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton)
            return false;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        break;
    default:
        return false;
    }
    // A press in the field being pasted into, and its drag, are dropped:
    // the text moves under them with the paste, and a drag given after it
    // selected text the user never pointed at (a command waiting for a copy
    // moves nothing: its field's press is kept). After a press elsewhere
    // (another cell) the field will show what that press chose: kept.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const auto *field = qobject_cast<const QWidget *>(mContext.data());
        const QWidget *under = controlAt(window, mouse->position().toPoint());
        mDroppingPress = !mWaitsForCopies && !mPressedElsewhere && mouse->button() != Qt::RightButton && field && under
            && (under == field || field->isAncestorOf(under));
        mPressedElsewhere = mPressedElsewhere || !mDroppingPress;
    }
    if (mDroppingPress && event->type() != QEvent::Wheel) {
        if (event->type() == QEvent::MouseButtonRelease)
            mDroppingPress = false;
        event->accept();
        return true;
    }
    Kept kept;
    kept.receiver = window;
    kept.remake = remade(*event);
    kept.atWindow = true;
    event->accept();
    hold(std::move(kept));
    return true;
}

bool ClipboardFetch::keep(QObject *watched, QEvent *event)
{
    auto *widget = static_cast<QWidget *>(watched);
    Kept kept;
    if (event->type() == QEvent::Drop) {
        const auto *drop = static_cast<QDropEvent *>(event);
        kept.data = copyOf(drop->mimeData());
        kept.event = std::make_unique<QDropEvent>(drop->position(), drop->possibleActions(), kept.data.get(),
                                                  drop->buttons(), drop->modifiers());
        static_cast<QDropEvent *>(event)->acceptProposedAction();
    } else if (dynamic_cast<const QSinglePointEvent *>(event)) {
        kept.remake = remade(*event);
        event->accept();
    } else {
        kept.event.reset(event->clone());
        event->accept();
    }
    kept.toKeys = event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod;
    kept.receiver = kept.toKeys ? widget->window() : widget;
    hold(std::move(kept));
    return true;
}

void ClipboardFetch::hold(Kept kept)
{
    mKept.push_back(std::move(kept));
    showWaiting();
}

void ClipboardFetch::showWaiting()
{
    if (mWaitingShown)
        return;
    mWaitingShown = true;
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
}

void ClipboardFetch::stop()
{
    mStopped = true;
    mRead->cancelled = true;
    // Outside the filter: what was kept is given as input, not within one.
    QMetaObject::invokeMethod(this, [this] { finish(); }, Qt::QueuedConnection);
}

void ClipboardFetch::threadDone()
{
    mThreadDone = true;
    finish();
}

void ClipboardFetch::finish()
{
    if (mWaitsForCopies && !mPasted) {
        // Stopped by Escape too: the command runs, the rest of the copy then.
        mPasted = true;
        mLook.stop();
        // What the command opens (a message) takes its own input.
        mRunning = true;
        if (mContext)
            mPut(QString());
        mRunning = false;
        mSettling.start();
        release();
        deleteOnceDone();
        return;
    }
    if (!mPasted) {
        mPasted = true;
        std::optional<QString> text;
        std::optional<PasteWhole> whole;
        bool refused = false;
        {
            const std::lock_guard<std::mutex> hold(mRead->lock);
            if (mRead->done) {
                text = std::move(mRead->text);
                whole = std::move(mRead->whole);
                refused = mRead->refused;
            }
        }
        if (!mContext) {
            // The field is gone: nothing to paste into, nothing to tell.
        } else if (mStopped) {
            Prompts::MsgBox_vl(kPasteStopped);
        } else if (text) {
            // Asked for by the field the text lands in, while put runs.
            mLanding = whole ? &*whole : nullptr;
            mPut(*text);
            mLanding = nullptr;
        } else if (refused) {
            mPut(QGuiApplication::clipboard()->text(mMode));
        } else {
            Prompts::MsgBox_vl(kPasteNotMade);
        }
        mSettling.start();
        release();
    }
    deleteOnceDone();
}

void ClipboardFetch::release()
{
    if (mFinished)
        return;
    // A text of megabytes just pasted is copied to blocks of its own a slice
    // at a time; a key given before that is done would wait for the rest at
    // once. What was kept waits for it too, still kept with what comes.
    if (!mKept.empty() && IdleWork::Running() && !mSettling.hasExpired(kSettleMost.count())) {
        mLookAgain = [this] { release(); };
        mLook.start();
        return;
    }
    mFinished = true;
    QCoreApplication::instance()->removeEventFilter(this);
    if (coming() == this)
        coming() = nullptr;
    if (std::exchange(mWaitingShown, false))
        QGuiApplication::restoreOverrideCursor();
    giveKept();
    deleteOnceDone();
}

void ClipboardFetch::deleteOnceDone()
{
    // Escape may finish the paste before the thread has ended.
    if (!mFinished || !mThreadDone || mDeleting)
        return;
    mDeleting = true;
    if (mThread.joinable())
        mThread.join();
    deleteLater();
}

void ClipboardFetch::giveKept()
{
    // What is given may paste again (kept then by that paste), close the
    // window or open a dialog: the list is taken first.
    std::vector<Kept> kept = std::exchange(mKept, {});
    for (Kept &input : kept) {
        if (input.remake)
            input.event = input.remake();
        if (input.call)
            input.call();
        else if (input.receiver && input.toKeys)
            KeyReplay::Give(static_cast<QWidget *>(input.receiver.data()), *input.event);
        else if (input.receiver && input.atWindow)
            giveAtWindow(static_cast<QWindow *>(input.receiver.data()), *input.event);
        else if (input.receiver)
            QCoreApplication::sendEvent(input.receiver, input.event.get());
    }
}

void ClipboardFetch::giveAtWindow(QWindow *window, QEvent &event)
{
    // Given now, the event is not the system's: the toolkit would not move
    // the keys for it, so the press does what a press does first, as the
    // toolkit would: the nearest control under it that takes the keys on a
    // click gets them. A menu open meanwhile takes the click itself.
    const QEvent::Type type = event.type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && !QApplication::activePopupWidget()) {
        const QPoint at = static_cast<QMouseEvent &>(event).position().toPoint();
        for (QWidget *control = controlAt(window, at); control; control = control->parentWidget()) {
            if (control->isEnabled() && (control->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
                control->setFocus(Qt::MouseFocusReason);
                break;
            }
            if (control->isWindow())
                break;
        }
    }
    event.setAccepted(false);
    QCoreApplication::sendEvent(window, &event);
}

QWidget *ClipboardFetch::controlAt(QWindow *window, QPoint at)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window)
            return top->childAt(at);
    return nullptr;
}
