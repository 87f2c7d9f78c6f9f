// Start-up from the application object's Open to the end of start-up (the
// dice roller's window is shown there once it exists), offscreen, with the
// shipped data and fresh preferences each time.
#include "app/app.h"
#include "app/installhooks.h"
#include "core/xmlpreferences.h"
#include "platform/memory.h"
#include "ui/shell/filetypes.h"
#include "ui/shell/splashw.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

void BM_Startup(benchmark::State &state)
{
    QTemporaryDir appDir;
    copyTree(QStringLiteral(VL_SHIPPED_DATA_DIR), appDir.filePath(QStringLiteral("VellomarData")));
    copyTree(QStringLiteral(VL_RESOURCES_DIR), appDir.filePath(QStringLiteral("Resources")));
    qputenv("VELLOMAR_APP_DIR", appDir.path().toUtf8());
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir prefsDir;
        qputenv("VELLOMAR_PREFS_DIR", prefsDir.path().toUtf8());
        XMLPreferences::Reset();
        state.ResumeTiming();

        FileTypes::InitFileTypes();
        App app;
        AppHooks::InstallHooks(app);
        app.SetQuitRequest([] {});
        app.Open();
        QApplication::processEvents(); // the first paint of the splash

        state.PauseTiming();
        delete SplashW::existing();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    Memory::KeepFreedMemory();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
