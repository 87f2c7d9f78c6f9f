// Splits, reports and loot files at the sizes of a long campaign.
#include "lootbenchdata.h"

#include "loot/lootclass.h"
#include "loot/lootfiles.h"
#include "loot/lootmodule.h"
#include "loot/lootsplitinfoclass.h"

#include "core/prompts.h"
#include "platform/folderitem.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A loot holding a thousand applied splits of a few items each.
LootPtr makeHistory()
{
    // Four members and no items: the thousand rounds below bring all the items themselves.
    auto loot = MakeBenchLoot(0, 4);
    // Each round adds three coins priced 10, 11 and 12 and splits them at once, so the loot ends
    // with 3,000 items. BM_LootReadThousandSplits expects exactly 1,000 splits back, so a change
    // of this count must be made there too.
    for (int s = 0; s < 1000; ++s) {
        for (int i = 0; i < 3; ++i) {
            auto item = LootItemClass::New();
            item->setMName(QStringLiteral("Coin"));
            item->setMPrice(LootModule::IntegerToPreciseDouble(10 + i));
            loot->mLootList()->Append(Variant(item));
        }
        auto record = LootSplitInfoClass::New();
        // Apply works on what Split has put into the record, so the order matters and both must
        // get the same loot.
        record->Split(*loot);
        record->Apply(*loot);
    }
    // Drops whatever the rounds left in the console messages, so that it isn't carried into the
    // timed loops.
    Prompts::ConsoleMessages().clear();
    return loot;
}

void BM_LootSplit10000Items(benchmark::State &state)
{
    const LootPtr loot = MakeBenchLoot(10000, 10);
    for (auto _ : state) {
        // A new record each time, and none is applied, so no iteration starts from an earlier
        // one's result.
        auto record = LootSplitInfoClass::New();
        record->Split(*loot);
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_LootSplit10000Items)->Unit(benchmark::kMillisecond);

void BM_LootSplitReport10000Lines(benchmark::State &state)
{
    const LootPtr loot = MakeBenchLoot(10000, 10);
    auto record = LootSplitInfoClass::New();
    // Split once before the loop, so that only the report is timed.
    record->Split(*loot);
    for (auto _ : state)
        benchmark::DoNotOptimize(record->HistoryReport());
}
BENCHMARK(BM_LootSplitReport10000Lines)->Unit(benchmark::kMillisecond);

void BM_LootWriteThousandSplits(benchmark::State &state)
{
    const LootPtr loot = makeHistory();
    QTemporaryDir dir;
    const auto file = FolderItem::fromPath(dir.filePath(QStringLiteral("history.xml")));
    for (auto _ : state)
        benchmark::DoNotOptimize(loot->WriteToFile(file));
}
BENCHMARK(BM_LootWriteThousandSplits)->Unit(benchmark::kMillisecond);

void BM_LootReadThousandSplits(benchmark::State &state)
{
    QTemporaryDir dir;
    const auto file = FolderItem::fromPath(dir.filePath(QStringLiteral("history.xml")));
    // Written once and untimed; the iterations all read the same file.
    makeHistory()->WriteToFile(file);
    for (auto _ : state) {
        const LootPtr read = LootModule::ReadLootFile(file);
        // The null test comes first, since a failed read leaves no loot to ask for its splits.
        if (!read || read->Splits().size() != 1000)
            state.SkipWithError("the history was not read back");
    }
}
BENCHMARK(BM_LootReadThousandSplits)->Unit(benchmark::kMillisecond);

// The reading half of opening a large loot file (the editor's half is timed
// with the window, in the widgets' benchmarks).
void BM_LootReadFile10000Items(benchmark::State &state)
{
    QTemporaryDir dir;
    const auto file = FolderItem::fromPath(dir.filePath(QStringLiteral("hoard.xml")));
    MakeBenchLoot(10000, 10)->WriteToFile(file);
    for (auto _ : state) {
        const LootPtr read = LootModule::ReadLootFile(file);
        if (!read || read->Items().size() != 10000)
            state.SkipWithError("the loot was not read back");
    }
}
BENCHMARK(BM_LootReadFile10000Items)->Unit(benchmark::kMillisecond);

} // namespace
