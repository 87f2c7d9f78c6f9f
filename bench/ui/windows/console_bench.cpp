// Error reports with the message console open: each report queues its
// message and the console shows it. Runs offscreen.
#include "core/globalmodule.h"
#include "core/prompts.h"
#include "platform/memory.h"
#include "ui/windows/msgconsolew.h"
#include "ui/windows/windowslayer.h"

#include <QApplication>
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

int main(int argc, char **argv)
{
    Memory::KeepFreedMemory();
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
