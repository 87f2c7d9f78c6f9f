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
#include <QCoreApplication>
#include <QEvent>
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

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
}

// One menu enabling over five data sets with 400 files in every folder the
// enabling lists (TableData, Scripts, Loot, the Notes and the dice sets).
void BM_MenuEnabling(benchmark::State &state)
{
    QTemporaryDir appDir;
    QTemporaryDir prefsDir;
    qputenv("VELLOMAR_APP_DIR", appDir.path().toUtf8());
    qputenv("VELLOMAR_PREFS_DIR", prefsDir.path().toUtf8());
    const QDir data(appDir.filePath(QStringLiteral("VellomarData")));
    const QStringList sets = {"Main_Data", "User_Data", "Set_3", "Set_4", "Set_5"};
    for (const QString &set : sets)
        for (const QString &folder : {QStringLiteral("TableData"), QStringLiteral("Scripts"), QStringLiteral("Loot")})
            for (int i = 0; i < 400; ++i)
                touch(data.filePath(set + u'/' + folder + QStringLiteral("/File%1.xml").arg(i)));
    for (int i = 0; i < 400; ++i) {
        touch(data.filePath(QStringLiteral("User_Data/Notes/Note%1.xml").arg(i)));
        touch(data.filePath(QStringLiteral("User_Data/TableData/DiceSets/Set%1.xml").arg(i)));
    }
    XMLPreferences::Reset();
    App app;
    AppHooks::InstallHooks(app);
    app.SetQuitRequest([] {});
    app.Open();
    delete SplashW::existing();
    for (auto _ : state) {
        app.EnableMenuItems();
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MenuEnabling)->Unit(benchmark::kMillisecond);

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
