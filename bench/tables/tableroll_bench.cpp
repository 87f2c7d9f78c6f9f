// Rolls on a loaded 10,000-row table with weights and plain-text cells. The
// dice engine is represented by a minimal engine that makes an empty roll
// object and evaluates nothing, so the figures are the table's own share of
// a roll: finding the columns, the two passes over the rows, the draw and the
// text handed to the evaluation.
#include "model/basexmlobj.h"
#include "model/variantlistclass.h"
#include "platform/styledtext.h"
#include "tables/tableclass.h"
#include "tables/tablehooks.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr int kRows = 10000;
constexpr int kRolls = 10000;

class NoEvaluationEngine : public Tables::RollEngine
{
public:
    QString lastText;
    QString CurrentDiceSet() override { return QStringLiteral("Bench"); }
    TablePtr DefaultDirectives() override { return directives; }
    BaseXMLObjPtr NewRoll(const TablePtr &, const Variant &parent) override
    {
        return std::make_shared<BaseXMLObj>(parent);
    }
    double Calculate(const BaseXMLObjPtr &, const QString &, const QString &text, bool) override
    {
        lastText = text;
        return 0;
    }
    void Show(const BaseXMLObjPtr &, StyledTextPtr &, bool, bool) override {}
    VariantListPtr RollVariantList(const BaseXMLObjPtr &) override { return nullptr; }

    TablePtr directives = TableClass::New(0, 2);
};

TablePtr weightedTable()
{
    auto table = TableClass::New(kRows, 2);
    table->SetColumnName(0, QStringLiteral("Weight"));
    table->SetColumnName(1, QStringLiteral("Value"));
    std::mt19937 generator(7);
    std::uniform_int_distribution<int> weights(1, 20);
    for (int r = 0; r < kRows; ++r) {
        // Every fourth weight is fractional.
        const int w = weights(generator);
        table->thisTable.set(r, 0, r % 4 == 0 ? Variant(w + 0.5) : Variant(qint32(w)));
        table->thisTable.set(r, 1, QStringLiteral("Treasure item number %1").arg(r));
    }
    return table;
}

struct Installed {
    Installed()
    {
        Tables::SetRollEngine(engine);
        Tables::SetRandomSource([this] { return std::generate_canonical<double, 53>(generator); });
    }
    ~Installed()
    {
        Tables::SetRollEngine(nullptr);
        Tables::SetRandomSource(nullptr);
    }
    std::shared_ptr<NoEvaluationEngine> engine = std::make_shared<NoEvaluationEngine>();
    std::mt19937_64 generator{42};
};

void BM_RollOn10000Rows(benchmark::State &state)
{
    Installed installed;
    const TablePtr table = weightedTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(table->Roll_RollClass(QString(), nullptr, nullptr));
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_RollOn10000Rows)->Iterations(kRolls)->Unit(benchmark::kMicrosecond);

// The same roll when a cell changes between rolls, so that every roll walks
// all the rows again instead of reusing the weights of the roll before.
void BM_RollAfterEachChange(benchmark::State &state)
{
    Installed installed;
    const TablePtr table = weightedTable();
    const Variant firstValue = table->thisTable.at(0, 1);
    for (auto _ : state) {
        table->thisTable.set(0, 1, firstValue);
        benchmark::DoNotOptimize(table->Roll_RollClass(QString(), nullptr, nullptr));
    }
}
BENCHMARK(BM_RollAfterEachChange)->Iterations(kRolls)->Unit(benchmark::kMicrosecond);

void BM_ChooseRowOf10000(benchmark::State &state)
{
    Installed installed;
    const TablePtr table = weightedTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(table->ChooseRollRow(nullptr));
}
BENCHMARK(BM_ChooseRowOf10000)->Iterations(kRolls)->Unit(benchmark::kMicrosecond);

void BM_FilteredRollOn10000Rows(benchmark::State &state)
{
    Installed installed;
    const TablePtr table = weightedTable();
    table->AddColumn(QStringLiteral("Key"));
    for (int r = 0; r < kRows; ++r)
        table->thisTable.set(r, 2, r % 10 == 0 ? QStringLiteral("Rare") : QStringLiteral("Common"));
    auto options = std::make_shared<VariantListClass>();
    options->Append(QStringLiteral("rare"));
    for (auto _ : state)
        benchmark::DoNotOptimize(table->Roll_RollClass(QString(), nullptr, options));
}
BENCHMARK(BM_FilteredRollOn10000Rows)->Iterations(kRolls)->Unit(benchmark::kMicrosecond);

} // namespace
