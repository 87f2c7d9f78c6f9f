// Writing and reading back a data object that holds a list of 100,000 mixed
// values (Integer, Double, String, Boolean, Color, nested Dictionary).
#include "model/dictionaryclass.h"
#include "model/variantlistclass.h"

#include "platform/dictionary.h"

#include <benchmark/benchmark.h>

namespace {

// Fills the list with count values, the kind chosen by the remainder of the index by six, and
// stores it under "Items", the key the reading benchmark looks up. For 100,000 values the first
// four kinds occur 16,667 times each and the last two 16,666 times.
std::shared_ptr<DictionaryClass> makeObject(int count)
{
    auto list = std::make_shared<VariantListClass>();
    for (int i = 0; i < count; ++i) {
        switch (i % 6) {
        case 0: list->Append(Variant(qint32(i))); break;
        // Here i is one more than a multiple of six, so the quotient is never whole: 7 gives
        // 2.333...
        case 1: list->Append(Variant(i / 3.0)); break;
        case 2: list->Append(Variant(QStringLiteral("item %1").arg(i))); break;
        case 3: list->Append(Variant(i % 2 == 0)); break;
        case 4: list->Append(Variant(Color(i % 256, 10, 200))); break;
        default: {
            // A new dictionary for each entry, as the list gets a shared pointer: index 23 holds
            // "n23" and weight 6.
            auto d = std::make_shared<Dictionary>();
            d->setValue(QStringLiteral("Name"), QStringLiteral("n%1").arg(i));
            d->setValue(QStringLiteral("Weight"), qint32(i % 17));
            list->Append(Variant(d));
        }
        }
    }
    auto object = std::make_shared<DictionaryClass>(Variant());
    object->SetValue(QStringLiteral("Items"), Variant(list));
    return object;
}

void BM_WriteMixedList100k(benchmark::State &state)
{
    const auto object = makeObject(100000);
    for (auto _ : state)
        benchmark::DoNotOptimize(object->ToXMLString());
}
BENCHMARK(BM_WriteMixedList100k)->Unit(benchmark::kMillisecond);

void BM_ReadMixedList100k(benchmark::State &state)
{
    const QString text = makeObject(100000)->ToXMLString();
    for (auto _ : state) {
        // Reads into a new object, so nothing from the last iteration can pass for a good read.
        auto copy = std::make_shared<DictionaryClass>(Variant());
        if (!copy->FromXMLString(text))
            state.SkipWithError("the text did not read back");
        const auto list = copy->Value(QStringLiteral("Items")).as<VariantListClass>();
        // UBound is the last index, not the count: 100,000 values end at 99,999.
        if (!list || list->UBound() != 99999)
            state.SkipWithError("the list did not read back whole");
    }
}
BENCHMARK(BM_ReadMixedList100k)->Unit(benchmark::kMillisecond);

} // namespace
