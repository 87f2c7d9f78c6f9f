// Loading a data folder of 200 dice-set files of 50 buttons each (every
// button with its eight event scripts), and selecting a set once loaded.
#include "core/xmlpreferences.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicescripts.h"
#include "dice/sets/dicesetcolumns.h"
#include "dice/sets/dicesetsetup.h"
#include "model/basexmlobj.h"
#include "model/classtags.h"
#include "platform/apppaths.h"
#include "tables/tableclass.h"
#include "tables/tablesclasses.h"

#include <QDir>

#include <benchmark/benchmark.h>

namespace {

// Times reading a folder of generated dice sets into the cache, and switching the current set
// among those loaded. The first benchmark to run writes the folder through prepare, which
// registers the classes, builds each set in memory and saves it as a file. The load benchmark
// reads the whole folder on each pass; the select benchmark loads it once, untimed, and then steps
// through the set names.
constexpr int kSets = 200;
constexpr int kButtons = 50;

// The script runtime lives in a library built on this one; a data object of
// the same shape stands in for its scripts here.
class BenchScript : public BaseXMLObj
{
public:
    explicit BenchScript(const Variant &parent) : BaseXMLObj(parent) { SetValue(QStringLiteral("Script"), QString()); }
};

// Pads to three digits, so index 7 gives "Set 007". Writing and selecting both take their names
// from here and so must agree.
QString setName(int index) { return QStringLiteral("Set %1").arg(index, 3, 10, QLatin1Char('0')); }

DiceSetPtr makeSet(int index)
{
    DiceSetPtr set = DiceSetClass::New();
    set->SetDiceSetName(setName(index), true);
    TablePtr buttons = set->Table_Buttons();
    // Starts at 1 because the code counts on a new set's table already having row 0, with its
    // scripts in place; the appended rows get theirs here, in columns 6 to 13.
    for (int row = 1; row < kButtons; ++row) {
        buttons->AppendRow(false);
        for (int column = 6; column < 14; ++column)
            buttons->SetValueForKey_ByRowCol(row, Variant(DiceScripts::NewScript()), column);
    }
    // Starts at 0 again, since the first row needs its values as much as the appended ones.
    for (int row = 0; row < kButtons; ++row) {
        buttons->SetValueForKey_ByRowCol(row, QStringLiteral("Button %1").arg(row), 0);
        buttons->SetValueForKey_ByRowCol(row, QStringLiteral("1d20+%1").arg(row), 1);
        buttons->SetValueForKey_ByRowCol(row, row % 5 == 0 ? QStringLiteral("Counter") : QString(), 2);
        // The first component reaches 49 * 5 = 245; with more than 52 buttons it would pass 255.
        buttons->SetValueForKey_ByRowCol(row, Color(row * 5, 64, 128), 3);
        buttons->SetValueForKey_ByRowCol(row, QString(), 4);
        buttons->SetValueForKey_ByRowCol(row, QString(), 5);
        // One of the eight scripts gets text, different in each row; this loop leaves the other
        // seven as they were made.
        DiceScripts::SetScriptText(buttons->thisTable.at(row, 10).as<BaseXMLObj>(),
                                   QStringLiteral("Print \"rolled %1\"").arg(row));
    }
    set->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("hp"), QString::number(index));
    return set;
}

// Once per run: the registries, the preference store and the folder of sets.
void prepare()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    QDir().mkpath(QDir(AppPaths::applicationFolder()).filePath(QStringLiteral("VellomarData/User_Data")));
    XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"));
    Tables::RegisterClasses();
    DiceSetSetup::Install();
    // Registered before the loop below, which builds and saves sets whose buttons hold script
    // objects.
    XMLmodule::RegisterClassTag<BenchScript>(DiceScripts::kScriptTag, 21, [](const Variant &parent) -> ObjectPtr {
        return std::make_shared<BenchScript>(parent);
    });
    for (int i = 0; i < kSets; ++i)
        Cache_DiceSets::DiceSets_WriteSingleDiceSet(makeSet(i));
}

void BM_LoadDiceSetFolder(benchmark::State &state)
{
    prepare();
    for (auto _ : state) {
        Cache_DiceSets::Initialize();
        benchmark::DoNotOptimize(Cache_DiceSets::gCache_DiceSets()->count());
    }
    // Reported so that a load that found too few sets shows in the results.
    state.counters["sets"] = double(Cache_DiceSets::gCache_DiceSets()->count());
}

void BM_SelectDiceSet(benchmark::State &state)
{
    prepare();
    // Loads the folder here, so that this benchmark also works when run alone through a filter.
    Cache_DiceSets::Initialize();
    int next = 0;
    for (auto _ : state) {
        Cache_DiceSets::DiceSets_SetCurSet(setName(next));
        // Wraps from 199 to 0, so that successive passes select different sets.
        next = (next + 1) % kSets;
    }
    benchmark::DoNotOptimize(Cache_DiceSets::DiceSets_CurDiceSetString());
}

} // namespace

// A fixed, small count, as each load covers 200 * 50 * 8 = 80,000 scripts.
BENCHMARK(BM_LoadDiceSetFolder)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SelectDiceSet)->Unit(benchmark::kMicrosecond);
