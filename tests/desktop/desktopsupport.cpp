/*
 * Drives and watches the X display for the desktop tests. Helper programs (xdotool, xprop, xclip)
 * go through RunWhileAnswering, which keeps this program's event loop turning, since such a
 * program may need an answer from it. The writer in SetClipboardFromOutside is fed text on its
 * input, so it runs its own process. Input sent that way arrives later as X events; CaughtUp
 * closes the gap by sending a mark through the one ServerMark and waiting until it comes back.
 * Waits are bounded, and most helpers report a timeout as false, zero or an empty result.
 */
#include "desktopsupport.h"

#include "core/prompts.h"
#include "ui/shell/xcbclip.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <qguiapplication_platform.h>

namespace Desktop {

namespace {

// This program's own connection to the X server, asked of Qt each time.
xcb_connection_t *xConnection()
{
    // Null before the application object exists, and on a platform other than X11; callers must
    // check.
    const auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// A mark that the X server sends after every event it sent before it: a
// property changed on an unmapped window of this program's own, whose
// notice comes on this program's connection behind the rest.
class ServerMark : public QAbstractNativeEventFilter
{
public:
    // Built on first use, which must come after Qt has connected: without a connection mWindow
    // stays 0 and put() returns false from then on.
    static ServerMark &instance()
    {
        static ServerMark mark;
        return mark;
    }
    bool put()
    {
        xcb_connection_t *c = xConnection();
        if (!c || !mWindow)
            return false;
        // Cleared before the request goes out, or the true left by the last mark would end the
        // next wait at once.
        mSeen = false;
        ++mCount;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, mWindow, mAtom, XCB_ATOM_CARDINAL, 32, 1, &mCount);
        // xcb only queues requests; unflushed, the change might never reach the server and no
        // notice would come.
        xcb_flush(c);
        return true;
    }
    bool seen() const { return mSeen; }

private:
    ServerMark()
    {
        xcb_connection_t *c = xConnection();
        if (!c)
            return;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        mAtom = XcbClip::atom(c, "VL_TEST_MARK");
        mWindow = xcb_generate_id(c);
        // The server sends property notices only to clients that selected them on the window.
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, mWindow, screen->root, -10, -10, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        qApp->installNativeEventFilter(this);
    }
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit flags an event sent by another client, so it is masked off before the type
        // is compared.
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *notice = static_cast<const xcb_property_notify_event_t *>(message);
        if (notice->window != mWindow || notice->atom != mAtom)
            return false;
        mSeen = true;
        // True ends the handling here: Qt has no widget for this window.
        return true;
    }

    xcb_window_t mWindow = 0;
    xcb_atom_t mAtom = XCB_ATOM_NONE;
    uint32_t mCount = 0;
    bool mSeen = false;
};

} // namespace

bool CaughtUp()
{
    ServerMark &mark = ServerMark::instance();
    if (!mark.put() || !QTest::qWaitFor([&] { return mark.seen(); }, vl::test::kWaitMs))
        return false;
    // The events read with the mark are handed on in the next turn.
    QCoreApplication::processEvents();
    return true;
}

bool WaitMapped(QWidget *window, int ms)
{
    // A widget has no windowHandle until its native window is made, so that is tested before
    // isExposed.
    return QTest::qWaitFor(
        [&] { return window && window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed(); },
        ms);
}

bool WaitActive(QWidget *window, int ms)
{
    return QTest::qWaitFor([&] { return window && QApplication::activeWindow() == window; }, ms);
}

WId ActiveOnDisplay()
{
    int code = -1;
    const QByteArray out = RunWhileAnswering(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}, &code);
    return code == 0 ? WId(out.trimmed().toULongLong()) : 0;
}

QByteArray RunWhileAnswering(const QString &program, const QStringList &arguments, int *exitCode)
{
    QProcess process;
    process.start(program, arguments);
    // Not started within five seconds: the exit code is -1 and the output empty, as for a run that
    // failed.
    if (!process.waitForStarted(5000)) {
        if (exitCode)
            *exitCode = -1;
        return {};
    }
    process.closeWriteChannel();
    // A blocking waitForFinished here would stop the event loop, and a reader of a clipboard this
    // program owns would wait for an answer in vain.
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, vl::test::kWaitMs)) {
        process.kill();
        process.waitForFinished(1000);
    }
    // A killed or crashed program has no exit code of its own, so it too gives -1.
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}

bool StackedAbove(QWidget *upper, QWidget *lower)
{
    if (!upper || !lower)
        return false;
    // The window manager's list of its windows, bottom to top.
    const QString stacking = QString::fromLatin1(RunWhileAnswering(
        QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}));
    QList<WId> order;
    // xprop prints the ids after a '#', as in "# 0x1400007, 0x1a00003", which gives two entries;
    // base 16 accepts the 0x. Without a '#' the list stays empty and the result is false.
    for (const QString &id : stacking.section(u'#', 1).split(u',', Qt::SkipEmptyParts))
        order << id.trimmed().toULongLong(nullptr, 16);
    const qsizetype up = order.indexOf(upper->winId());
    const qsizetype low = order.indexOf(lower->winId());
    return up >= 0 && low >= 0 && up > low;
}

bool TypeKeys(const QStringList &keys)
{
    int code = -1;
    RunWhileAnswering(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                                                             QStringLiteral("40")} + keys,
                      &code);
    // Let the program take the events the server sent.
    QTest::qWait(100);
    return code == 0 && CaughtUp();
}

QString ClipboardAsOthersSeeIt(QClipboard::Mode mode)
{
    int code = -1;
    const QString which = mode == QClipboard::Selection ? QStringLiteral("primary") : QStringLiteral("clipboard");
    const QByteArray text =
        RunWhileAnswering(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), which}, &code);
    return code == 0 ? QString::fromUtf8(text) : QString();
}

void SetClipboardFromOutside(const QString &text, int reads, QClipboard::Mode mode)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Only a null text means no owner; an empty but non-null one still goes to xclip.
    if (text.isNull()) {
        // Owned by this program first, then given up: then nobody owns it.
        clipboard->setText(QStringLiteral("x"), mode);
        QTest::qWait(50);
        clipboard->clear(mode);
        QTest::qWait(100);
        return;
    }
    QProcess writer;
    QStringList arguments{QStringLiteral("-i"), QStringLiteral("-selection"),
                          mode == QClipboard::Selection ? QStringLiteral("primary") : QStringLiteral("clipboard")};
    if (reads > 0)
        arguments << QStringLiteral("-loops") << QString::number(reads);
    writer.start(QStringLiteral("xclip"), arguments);
    writer.waitForStarted(5000);
    writer.write(text.toUtf8());
    // xclip reads its input to the end before it takes the selection, so the channel must be
    // closed.
    writer.closeWriteChannel();
    // xclip leaves a child behind that serves the text until another owner comes.
    if (!QTest::qWaitFor([&] { return writer.state() == QProcess::NotRunning; }, vl::test::kWaitMs))
        writer.kill();
    QTest::qWait(100);
}

void SaveScreen(const QList<QWidget *> &windows, const QString &name)
{
    QRect bounds;
    for (QWidget *w : windows)
        if (w)
            bounds |= w->frameGeometry().adjusted(-8, -8, 8, 8);
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Frames partly off the screen are cut to it, as only pixels on the screen can be grabbed.
    bounds &= screen->geometry();
    QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
    screen->grabWindow(0, bounds.x(), bounds.y(), bounds.width(), bounds.height())
        .save(QDir(QStringLiteral(VL_SCREENS_DIR)).filePath(name + QStringLiteral(".png")));
}

void ProgramOnDesktop::SetUp()
{
    // A fatal failure returns from here before the program is started.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "the desktop tests run on the X display that tests/desktop/xdisplay.sh starts";
    ProgramFixture::SetUp();
    Prompts::ConsoleMessages().clear();
}

void ProgramOnDesktop::TearDown()
{
    // Done while the fixture still stands, before the base class takes the program down.
    ProgramCommands::CloseWindows();
    ProgramFixture::TearDown();
    // The window manager's view of the closed windows settles before the next test.
    QTest::qWait(50);
}

} // namespace Desktop
