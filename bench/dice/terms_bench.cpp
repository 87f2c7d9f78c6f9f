// Typical rolls of the term language, parse + compute (+ display): a bracket
// term with a drop, a dice term with a bound, a condition, and a table roll
// on a 20-row table held in memory.
#include "core/xmlpreferences.h"
#include "dice/dicemodule.h"
#include "dice/randomizer.h"
#include "dice/rollclass.h"
#include "dice/termsetup.h"
#include "tables/tableclass.h"
#include "tables/tablehooks.h"
#include "tables/tablesclasses.h"

#include <benchmark/benchmark.h>

namespace {

// Measures rolls that use the richer parts of the dice language, including one that draws from a
// table. setUp prepares the engine once and installs a lookup that serves the table from memory,
// then reseeds the randomizer on each entry. The two benchmarks roll the same texts, one reading
// just the value and the other also building the display, so comparing them at one argument shows
// roughly what the display costs.
const QList<QString> &rollTexts()
{
    static const QList<QString> texts = {QStringLiteral("4[d6]~1"), QStringLiteral("3d6>10"),
                                         QStringLiteral("1d20 if >= 15 then +5 else -2 end"),
                                         QStringLiteral("|\"Loot\"|+2")};
    return texts;
}

TablePtr lootTable()
{
    const TablePtr table = TableClass::New(20, 2);
    table->SetColumnName(0, QStringLiteral("Weight"));
    table->SetColumnName(1, QStringLiteral("Value"));
    for (int r = 0; r < 20; ++r) {
        // The weights run 1, 2, 3, 4 and repeat, adding up to 50 over the 20 rows.
        table->thisTable.set(r, 0, qint32(r % 4 + 1));
        // Odd rows hold a further roll and even rows plain text: row 1 is "Roll=2d6", row 4 is
        // "Coin 4", row 5 is "Roll=3d6".
        table->thisTable.set(r, 1, r % 2 ? QStringLiteral("Roll=%1d6").arg(r % 3 + 1) : QStringLiteral("Coin %1").arg(r));
    }
    return table;
}

void setUp(benchmark::State &state)
{
    static bool ready = false;
    if (!ready) {
        XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"));
        Tables::RegisterClasses();
        DICE::Init_Dice();
        DiceTerms::Install();
        const TablePtr loot = lootTable();
        // The lambda keeps its own shared pointer, so the table outlives this block for as long as
        // the lookup is installed. A name other than "Loot" gets an empty Variant.
        Tables::SetTableFileLookup([loot](const QString &name, GeneralinfoPtr &, const Variant &) {
            return name == QStringLiteral("Loot") ? Variant(loot) : Variant();
        });
        ready = true;
    }
    DICE::GetRandomizer().SetSeed(7);
    state.SetLabel(rollTexts().at(int(state.range(0))).toStdString());
}

void BM_TermRollValueOnly(benchmark::State &state)
{
    setUp(state);
    const QString &text = rollTexts().at(int(state.range(0)));
    for (auto _ : state) {
        const RollPtr roll = DICE::Roll(text, DICE::RollTargetPtr(), false);
        benchmark::DoNotOptimize(roll->GetValue());
    }
}

void BM_TermRollAndShow(benchmark::State &state)
{
    setUp(state);
    const QString &text = rollTexts().at(int(state.range(0)));
    for (auto _ : state) {
        const RollPtr roll = DICE::Roll(text, DICE::RollTargetPtr(), false);
        // Declared inside the loop, so each pass builds its display from nothing instead of adding
        // to the last one.
        StyledTextPtr shown;
        roll->Show(shown, true, false);
        benchmark::DoNotOptimize(shown->StyleRunCount());
    }
}

} // namespace

// The range must match the four entries of rollTexts, whose index is the benchmark argument.
BENCHMARK(BM_TermRollValueOnly)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TermRollAndShow)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
