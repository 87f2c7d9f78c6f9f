// Parse + compute + display of typical rolls, and the same without the
// display (parse + compute + reading the value).
#include "../rollbench_p.h"

#include "dice/eval/rolltextcheck.h"

namespace {

QString manyTerms(int terms)
{
    QString text;
    for (int i = 0; i < terms; ++i) {
        if (i > 0)
            text += (i % 3 == 0) ? QStringLiteral("*") : (i % 3 == 1 ? QStringLiteral("+") : QStringLiteral("-"));
        text += (i % 2 == 0) ? QStringLiteral("1d6") : QString::number(i % 9 + 1);
    }
    return text;
}

const QString &rollText(int which)
{
    static const QList<QString> texts = {QStringLiteral("3d6+2"),     QStringLiteral("4d6~1"),
                                         QStringLiteral("10m10"),     QStringLiteral("(1d8+3)*2"),
                                         QStringLiteral("100d6"),     QStringLiteral("1000d6"),
                                         manyTerms(5000),             QStringLiteral("2d20~1+5")};
    return texts.at(which);
}

void setUp(benchmark::State &state)
{
    RollBench::PrepareEngine();
    state.SetLabel(rollText(int(state.range(0))).left(24).toStdString());
}

void BM_RollAndShow(benchmark::State &state)
{
    setUp(state);
    RollBench::TimeRoll(state, rollText(int(state.range(0))), true);
}

void BM_RollValueOnly(benchmark::State &state)
{
    setUp(state);
    RollBench::TimeRoll(state, rollText(int(state.range(0))), false);
}

// Sets of dice rerolled until the rerolls stop at their cap of a million
// dice (500 sets of 2000), and a hundred small sets rerolled a thousand times.
void BM_RollRerolledDice(benchmark::State &state)
{
    RollBench::PrepareEngine();
    const QString text = state.range(0) == 0 ? QStringLiteral("2000d6>100000") : QStringLiteral("100[1d4>10]");
    state.SetLabel(text.toStdString());
    RollBench::TimeRoll(state, text, true);
}

// The check of a variable's typed value on 10,000 characters: flat terms,
// brackets side by side, and brackets nested 5,000 deep.
void BM_CheckTypedValue(benchmark::State &state)
{
    const int kind = int(state.range(0));
    QString text;
    if (kind == 0)
        text = QStringLiteral("1+").repeated(4999) + QStringLiteral("1");
    else if (kind == 1)
        text = QStringLiteral("(1)+").repeated(2499) + QStringLiteral("(1)");
    else
        text = QStringLiteral("(").repeated(5000) + QStringLiteral(")").repeated(5000);
    state.SetLabel(text.left(24).toStdString());
    for (auto _ : state)
        benchmark::DoNotOptimize(RollTextCheck::VariableValueRefusal(text));
}

} // namespace

BENCHMARK(BM_CheckTypedValue)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RollRerolledDice)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RollAndShow)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RollAndShow)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RollAndShow)->Arg(7)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RollValueOnly)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RollValueOnly)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RollValueOnly)->Arg(7)->Unit(benchmark::kMicrosecond);
