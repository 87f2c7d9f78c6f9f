// Typical rolls of the term language, parse + compute (+ display): a bracket
// term with a drop, a dice term with a bound, a condition, and a table roll
// on a 20-row table held in memory.
#include "../rollbench_p.h"
#include "tables/tableclass.h"
#include "tables/tablehooks.h"

namespace {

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
        table->thisTable.set(r, 0, qint32(r % 4 + 1));
        table->thisTable.set(r, 1, r % 2 ? QStringLiteral("Roll=%1d6").arg(r % 3 + 1) : QStringLiteral("Coin %1").arg(r));
    }
    return table;
}

void setUp(benchmark::State &state)
{
    RollBench::PrepareEngine();
    static const bool lootReady = [] {
        const TablePtr loot = lootTable();
        Tables::SetTableFileLookup([loot](const QString &name, GeneralinfoPtr &, const Variant &) {
            return name == QStringLiteral("Loot") ? Variant(loot) : Variant();
        });
        return true;
    }();
    Q_UNUSED(lootReady);
    state.SetLabel(rollTexts().at(int(state.range(0))).toStdString());
}

void BM_TermRollValueOnly(benchmark::State &state)
{
    setUp(state);
    RollBench::TimeRoll(state, rollTexts().at(int(state.range(0))), false);
}

void BM_TermRollAndShow(benchmark::State &state)
{
    setUp(state);
    RollBench::TimeRoll(state, rollTexts().at(int(state.range(0))), true);
}

} // namespace

BENCHMARK(BM_TermRollValueOnly)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TermRollAndShow)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
