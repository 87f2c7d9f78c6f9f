#pragma once
// What the roll benchmarks share: the engine made ready once, and the two
// ways a roll is timed.
#include "core/xmlpreferences.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/randomizer.h"
#include "dice/eval/rollclass.h"
#include "tables/tablesclasses.h"

#include <benchmark/benchmark.h>

namespace RollBench {

// Preferences, table classes and the dice engine with its term nodes, once;
// then the same seed for every benchmark.
inline void PrepareEngine()
{
    static const bool ready = [] {
        XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"));
        Tables::RegisterClasses();
        DICE::Init_Dice();
        return true;
    }();
    Q_UNUSED(ready);
    DICE::GetRandomizer().SetSeed(7);
}

// Parse + compute + reading the value, and with show also the display.
// Not inlined, so that an instruction count can be limited to it
// (scripts/callgrind_per_roll.sh).
[[gnu::noinline]] inline void TimeRoll(benchmark::State &state, const QString &text, bool show)
{
    for (auto _ : state) {
        const RollPtr roll = DICE::Roll(text, DICE::RollTargetPtr(), false);
        if (show) {
            StyledTextPtr shown;
            roll->Show(shown, true, false);
            benchmark::DoNotOptimize(shown->StyleRunCount());
        } else {
            benchmark::DoNotOptimize(roll->GetValue());
        }
    }
}

} // namespace RollBench
