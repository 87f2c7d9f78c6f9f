#include "desktopsupport.h"

#include "core/prompts.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace Desktop {

bool WaitMapped(QWidget *window, int ms)
{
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
    if (!process.waitForStarted(5000)) {
        if (exitCode)
            *exitCode = -1;
        return {};
    }
    process.closeWriteChannel();
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, vl::test::kWaitMs)) {
        process.kill();
        process.waitForFinished(1000);
    }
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
    return code == 0;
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
    bounds &= screen->geometry();
    QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
    screen->grabWindow(0, bounds.x(), bounds.y(), bounds.width(), bounds.height())
        .save(QDir(QStringLiteral(VL_SCREENS_DIR)).filePath(name + QStringLiteral(".png")));
}

void ProgramOnDesktop::SetUp()
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "the desktop tests run on the X display that tests/desktop/xdisplay.sh starts";
    ProgramFixture::SetUp();
    Prompts::ConsoleMessages().clear();
}

void ProgramOnDesktop::TearDown()
{
    ProgramCommands::CloseWindows();
    ProgramFixture::TearDown();
    // The window manager's view of the closed windows settles before the next test.
    QTest::qWait(50);
}

} // namespace Desktop
