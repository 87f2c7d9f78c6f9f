// Parse + compute + display of typical rolls, and the same without the
// display (parse + compute + reading the value).
#include "core/xmlpreferences.h"
#include "dice/dicemodule.h"
#include "dice/randomizer.h"
#include "dice/rollclass.h"
#include "dice/termsetup.h"
#include "tables/tablesclasses.h"

#include <benchmark/benchmark.h>

namespace {

// Measures what a dice expression costs from text to result, with and without building its styled
// display. The benchmark argument picks the text; setUp starts the engine on first use, reseeds
// the randomizer and labels the run. The timed loop then rolls the same text afresh on each pass,
// so parsing is part of the figure.
QString manyTerms(int terms)
{
    QString text;
    for (int i = 0; i < terms; ++i) {
        if (i > 0)
            text += (i % 3 == 0) ? QStringLiteral("*") : (i % 3 == 1 ? QStringLiteral("+") : QStringLiteral("-"));
        // Even i gives a die, odd i a number from 1 to 9, and the operator follows i % 3: five
        // terms make 1d6+2-1d6*4+1d6.
        text += (i % 2 == 0) ? QStringLiteral("1d6") : QString::number(i % 9 + 1);
    }
    return text;
}

const QString &rollText(int which)
{
    // Built on the first call, which setUp makes, so that assembling the 5,000-term text stays out
    // of the timed loops.
    static const QList<QString> texts = {QStringLiteral("3d6+2"),     QStringLiteral("4d6~1"),
                                         QStringLiteral("10m10"),     QStringLiteral("(1d8+3)*2"),
                                         QStringLiteral("100d6"),     QStringLiteral("1000d6"),
                                         manyTerms(5000)};
    return texts.at(which);
}

void setUp(benchmark::State &state)
{
    static bool ready = false;
    if (!ready) {
        XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"));
        Tables::RegisterClasses();
        DICE::Init_Dice();
        DiceTerms::Install();
        ready = true;
    }
    // Outside the once-only block, because the library may enter a benchmark several times to
    // settle its iteration count; each entry then starts from the same seed.
    DICE::GetRandomizer().SetSeed(7);
    state.SetLabel(rollText(int(state.range(0))).left(24).toStdString());
}

void BM_RollAndShow(benchmark::State &state)
{
    setUp(state);
    const QString &text = rollText(int(state.range(0)));
    for (auto _ : state) {
        const RollPtr roll = DICE::Roll(text, DICE::RollTargetPtr(), false);
        StyledTextPtr shown;
        roll->Show(shown, true, false);
        benchmark::DoNotOptimize(shown->StyleRunCount());
    }
}

void BM_RollValueOnly(benchmark::State &state)
{
    setUp(state);
    const QString &text = rollText(int(state.range(0)));
    for (auto _ : state) {
        const RollPtr roll = DICE::Roll(text, DICE::RollTargetPtr(), false);
        benchmark::DoNotOptimize(roll->GetValue());
    }
}

} // namespace

BENCHMARK(BM_RollAndShow)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
// Index 6 is the 5,000-term text, registered apart to report in milliseconds. A text added to
// rollText needs its index registered too.
BENCHMARK(BM_RollAndShow)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RollValueOnly)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RollValueOnly)->Arg(6)->Unit(benchmark::kMillisecond);
