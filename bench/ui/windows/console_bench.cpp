// Error reports with the message console open: each report queues its
// message and the console shows it. Runs offscreen.
#include "core/globalmodule.h"
#include "core/prompts.h"
#include "platform/memory.h"
#include "ui/windows/msgconsolew.h"
#include "ui/windows/windowslayer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_TenThousandErrorReports(benchmark::State &state)
{
    Prompts::setBeepHook([] {});
    for (auto _ : state) {
        Prompts::ConsoleMessages().clear();
        Prompts::MsgBox_vl(QStringLiteral("first"));
        for (int i = 0; i < 10000; ++i)
            GlobalModule::xERROR(QStringLiteral("BaseXMLObj.Value : key not found - ") + QString::number(i));
        // The event loop's next turn shows the newest report.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(MsgConsoleW::OpenConsole()->MessagePointer());
    }
    state.counters["queued"] = double(Prompts::ConsoleMessages().size());
}
BENCHMARK(BM_TenThousandErrorReports)->Unit(benchmark::kMillisecond)->Iterations(3);

// The two halves of a report apart: showing in the console, and the log.
static void BM_TenThousandConsoleMessages(benchmark::State &state)
{
    for (auto _ : state) {
        Prompts::ConsoleMessages().clear();
        for (int i = 0; i < 10000; ++i)
            Prompts::MsgBox_vl(QStringLiteral("Error!\n\nBaseXMLObj.Value : key not found - ") + QString::number(i));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TenThousandConsoleMessages)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_TenThousandLogEntries(benchmark::State &state)
{
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            GlobalModule::xERROR_LogOnly(QStringLiteral("BaseXMLObj.Value : key not found - ") + QString::number(i));
    }
}
BENCHMARK(BM_TenThousandLogEntries)->Unit(benchmark::kMillisecond)->Iterations(3);

// The field laid out to its end, as when the user scrolls there; Qt would
// lay out the rest of a long text in later turns of the event loop.
static void laidOutToTheEnd(QTextEdit *field)
{
    benchmark::DoNotOptimize(field->document()->documentLayout()->documentSize());
}

// A message of a megabyte (a script's line, a chat line) shown in the
// console as the event loop next turns, then the next short message.
static void megabyteMessage(benchmark::State &state, const QString &unit,
                            const QString &heading = QStringLiteral("Script output\n\n"))
{
    QString line;
    while (line.size() < (1 << 20))
        line += unit;
    line.truncate(1 << 20);
    const QString message = heading + line;
    double nextMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Prompts::ConsoleMessages().clear();
        Prompts::MsgBox_vl(QStringLiteral("first"));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        Prompts::MsgBox_vl(message);
        QCoreApplication::processEvents();
        laidOutToTheEnd(MsgConsoleW::OpenConsole()->MessageEF);
        QElapsedTimer clock;
        clock.start();
        Prompts::MsgBox_vl(QStringLiteral("and one more thing"));
        QCoreApplication::processEvents();
        laidOutToTheEnd(MsgConsoleW::OpenConsole()->MessageEF);
        nextMs = double(clock.nsecsElapsed()) / 1e6;
        benchmark::DoNotOptimize(MsgConsoleW::OpenConsole()->MessageEF->document()->blockCount());
    }
    state.counters["next_short_message_ms"] = nextMs;
}

static void BM_ConsoleUnbrokenMegabyteMessage(benchmark::State &state)
{
    megabyteMessage(state, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
}
BENCHMARK(BM_ConsoleUnbrokenMegabyteMessage)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_ConsoleMegabyteMessageOfWords(benchmark::State &state)
{
    megabyteMessage(state, QStringLiteral("roll for initiative "));
}
BENCHMARK(BM_ConsoleMegabyteMessageOfWords)->Unit(benchmark::kMillisecond)->Iterations(3);

// A column report (shown unwrapped, in a fixed-pitch font) with a line of a
// megabyte.
static void BM_ConsoleColumnReportWithAMegabyteLine(benchmark::State &state)
{
    megabyteMessage(state, QStringLiteral("0123456789 "), QStringLiteral("Report\n\nName\n----------\n"));
}
BENCHMARK(BM_ConsoleColumnReportWithAMegabyteLine)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    Memory::SetUpAllocator();
    QTemporaryDir appDir;
    QTemporaryDir prefsDir;
    qputenv("VELLOMAR_APP_DIR", appDir.path().toUtf8());
    qputenv("VELLOMAR_PREFS_DIR", prefsDir.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WindowsLayer::Install();
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
