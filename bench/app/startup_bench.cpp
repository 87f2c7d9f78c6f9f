// Start-up, offscreen, with the shipped data and fresh preferences each time:
// from the application object's Open to the end of start-up, and from the
// start of main to the dice roller's window shown; and menu enabling over a
// large data folder.
#include "app/app.h"
#include "app/installhooks.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/rollclass.h"
#include "dice/sets/dicesetsetup.h"
#include "storage/caches.h"
#include "storage/datafolders.h"
#include "tables/tablesclasses.h"
#include "roller/dicerollerw.h"
#include "ui/shell/menubar.h"
#include "core/xmlpreferences.h"
#include "platform/memory.h"
#include "ui/shell/filetypes.h"
#include "ui/shell/splashw.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QEvent>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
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

double gProcessStartMs = 0; // main's own start: the QApplication, made once per process

// What main does from its start to the dice roller's window on the screen:
// file types, the menu bar, the application object with its hooks and the
// roller's, the prompt back end, start-up and the first paint. The
// QApplication, which a process makes once, is timed once in main and shown
// as "process_start_ms"; add it to the time per start-up, or, for a real
// first start, to "first_ms" (the process's first start-up, run alone).
[[gnu::noinline]] void measuredStartupToDiceRoller()
{
    FileTypes::InitFileTypes();
    Menu1::instance();
    App app;
    AppHooks::InstallProgram(app);
    app.SetQuitRequest([] {});
    app.Open();
    QApplication::processEvents(); // the first paint of the splash and the roller
}

void BM_StartupToDiceRoller(benchmark::State &state)
{
    QTemporaryDir appDir;
    copyTree(QStringLiteral(VL_SHIPPED_DATA_DIR), appDir.filePath(QStringLiteral("VellomarData")));
    copyTree(QStringLiteral(VL_RESOURCES_DIR), appDir.filePath(QStringLiteral("Resources")));
    qputenv("VELLOMAR_APP_DIR", appDir.path().toUtf8());
    double first = -1; // the process's first start-up, with everything still cold
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir prefsDir;
        qputenv("VELLOMAR_PREFS_DIR", prefsDir.path().toUtf8());
        XMLPreferences::Reset();
        QElapsedTimer clock;
        clock.start();
        state.ResumeTiming();

        measuredStartupToDiceRoller();

        state.PauseTiming();
        if (first < 0)
            first = clock.nsecsElapsed() / 1e6;
        DiceRollerW *roller = DiceRollerW::IfOpen();
        if (!roller || !roller->isVisible() || !roller->windowHandle() || !roller->windowHandle()->isExposed()) {
            state.SkipWithError("the dice roller was not on the screen");
            break;
        }
        roller->close();
        delete SplashW::existing();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["process_start_ms"] = gProcessStartMs;
    state.counters["first_ms"] = first;
}
BENCHMARK(BM_StartupToDiceRoller)->Unit(benchmark::kMillisecond);

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
}

// The measured calls, each in a function of its own so that an instruction
// count can be limited to it: valgrind --tool=callgrind --collect-atstart=no
// --toggle-collect='*measured*'
[[gnu::noinline]] void measuredEnabling(App &app)
{
    app.EnableMenuItems();
}

// Five data sets with 400 files in every folder a menu enabling lists
// (TableData, Scripts, Loot, the Notes and the dice sets).
void makeLargeDataFolder(const QString &appFolder)
{
    const QDir data(QDir(appFolder).filePath(QStringLiteral("VellomarData")));
    const QStringList sets = {"Main_Data", "User_Data", "Set_3", "Set_4", "Set_5"};
    for (const QString &set : sets)
        for (const QString &folder : {QStringLiteral("TableData"), QStringLiteral("Scripts"), QStringLiteral("Loot")})
            for (int i = 0; i < 400; ++i)
                touch(data.filePath(set + u'/' + folder + QStringLiteral("/File%1.xml").arg(i)));
    for (int i = 0; i < 400; ++i) {
        touch(data.filePath(QStringLiteral("User_Data/Notes/Note%1.xml").arg(i)));
        touch(data.filePath(QStringLiteral("User_Data/TableData/DiceSets/Set%1.xml").arg(i)));
    }
}

// One menu enabling, over the large data folder, once the menus were listed.
void BM_MenuEnabling(benchmark::State &state)
{
    QTemporaryDir appDir;
    QTemporaryDir prefsDir;
    qputenv("VELLOMAR_APP_DIR", appDir.path().toUtf8());
    qputenv("VELLOMAR_PREFS_DIR", prefsDir.path().toUtf8());
    makeLargeDataFolder(appDir.path());
    XMLPreferences::Reset();
    App app;
    AppHooks::InstallHooks(app);
    app.SetQuitRequest([] {});
    app.Open();
    delete SplashW::existing();
    for (auto _ : state) {
        measuredEnabling(app);
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MenuEnabling)->Unit(benchmark::kMillisecond);

// The first menu enabling after start-up, over a large data folder that
// start-up has just filled with its own folders (generators, dice sets):
// each iteration starts the application on a data folder of its own. The
// first iteration of a process also pays for what is cold once per process;
// "worst_ms" shows it. Run it alone to see that figure.
void BM_FirstMenuEnabling(benchmark::State &state)
{
    QTemporaryDir prefsDir;
    qputenv("VELLOMAR_PREFS_DIR", prefsDir.path().toUtf8());
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto appDir = std::make_unique<QTemporaryDir>();
        qputenv("VELLOMAR_APP_DIR", appDir->path().toUtf8());
        makeLargeDataFolder(appDir->path());
        XMLPreferences::Reset();
        auto app = std::make_unique<App>();
        AppHooks::InstallHooks(*app);
        app->SetQuitRequest([] {});
        app->Open();
        delete SplashW::existing();
        QElapsedTimer clock;
        clock.start();
        state.ResumeTiming();

        measuredEnabling(*app);

        state.PauseTiming();
        worst = std::max(worst, clock.nsecsElapsed() / 1e6);
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        appDir.reset();
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_FirstMenuEnabling)->Unit(benchmark::kMillisecond)->Iterations(8);

// A child of this program, started with one of the flags below, that rolls
// «3d6+2» once and exits; its value goes to standard output.
const char *const kChildRoll = "--child-one-roll";
const char *const kChildBareRoll = "--child-bare-roll";

// What the program sets up before its first roll, in start-up's order, but
// no window: the preferences, the data folder, the table classes, the dice
// sets' hooks, the dice engine and its caches (dice sets, directives).
int childOneRoll(int argc, char **argv)
{
    Memory::SetUpAllocator();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vellomar Vado"));
    XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"), QString());
    FileNames_PathsModule::VellomarDataFolder_SETUP();
    Tables::RegisterClasses();
    DiceSetSetup::Install();
    DICE::Init_Dice();
    Caches::Initialize();
    const RollPtr roll = DICE::Roll(QStringLiteral("3d6+2"), DICE::RollTargetPtr(), false);
    std::printf("%g\n", roll->GetValue());
    return 0;
}

// The same roll by hand in a bare QCoreApplication program.
int childBareRoll(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int total = 2;
    for (int i = 0; i < 3; ++i)
        total += int(QRandomGenerator::global()->bounded(6)) + 1;
    std::printf("%d\n", total);
    return 0;
}

// Wall time of one child run, in milliseconds; negative when it failed.
double runChild(const char *flag)
{
    QProcess child;
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(flag)});
    if (!child.waitForFinished(30000) || child.exitCode() != 0 || child.readAllStandardOutput().isEmpty())
        return -1;
    return clock.nsecsElapsed() / 1e6;
}

// A process started, set up as the program does, one «3d6+2», exit; beside
// it ("bare_ms") a bare QCoreApplication child doing one roll, timed in the
// same iterations so that both see the same machine. "gap_ms" is the median
// of the pairs' differences: a child slowed by the machine moves a mean of
// twenty runs by more than the gap itself.
void BM_ProcessStartAndOneRoll(benchmark::State &state)
{
    QTemporaryDir appDir;
    copyTree(QStringLiteral(VL_SHIPPED_DATA_DIR), appDir.filePath(QStringLiteral("VellomarData")));
    QTemporaryDir prefsDir;
    qputenv("VELLOMAR_APP_DIR", appDir.path().toUtf8());
    qputenv("VELLOMAR_PREFS_DIR", prefsDir.path().toUtf8());
    if (runChild(kChildRoll) < 0) { // the first start writes the data folder's and the preferences' files
        state.SkipWithError("the child process failed");
        return;
    }
    double bare = 0;
    std::vector<double> gaps;
    for (auto _ : state) {
        const double ms = runChild(kChildRoll);
        state.PauseTiming();
        const double bareMs = runChild(kChildBareRoll);
        if (ms < 0 || bareMs < 0) {
            state.SkipWithError("the child process failed");
            break;
        }
        bare += bareMs;
        gaps.push_back(ms - bareMs);
        state.ResumeTiming();
    }
    state.counters["bare_ms"] = benchmark::Counter(bare, benchmark::Counter::kAvgIterations);
    if (!gaps.empty()) {
        std::sort(gaps.begin(), gaps.end());
        const size_t n = gaps.size();
        state.counters["gap_ms"] = n % 2 ? gaps[n / 2] : (gaps[n / 2 - 1] + gaps[n / 2]) / 2;
    }
}
BENCHMARK(BM_ProcessStartAndOneRoll)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], kChildRoll) == 0)
        return childOneRoll(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], kChildBareRoll) == 0)
        return childBareRoll(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QElapsedTimer processStart;
    processStart.start();
    Memory::SetUpAllocator();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellomar Vado"));
    gProcessStartMs = processStart.nsecsElapsed() / 1e6;
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
