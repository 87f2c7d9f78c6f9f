// The speed goals of the script engine: a loop of one million iterations of
// integer arithmetic and an array store well under 0.2 s, a 5,000-line
// script compiled in under 50 ms, and a text built from 100,000 appends in
// linear time.
#include "scripting/engine/rbscript.h"

#include <benchmark/benchmark.h>

using namespace rbs;

namespace {

const char *kLoop =
    "Dim a(999) As Integer\n"
    "Dim sum As Integer\n"
    "For i As Integer = 0 To 999999\n"
    "  sum = sum + i * 3 - (i \\ 7)\n"
    "  a(i Mod 1000) = sum\n"
    "Next\n";

const char *kAppends =
    "Dim s As String\n"
    "For i As Integer = 1 To 100000\n"
    "  s = s + Str(i)\n"
    "Next\n";

// A script of functions, classes, loops and Select blocks, `lines` long.
QString longScript(int lines)
{
    QString s;
    int n = 0;
    int block = 0;
    while (n < lines) {
        s += QStringLiteral(
                 "Function Score%1(level As Integer, bonus As Double) As Double\n"
                 "  Dim total As Double = level * 1.5 + bonus\n"
                 "  Dim names() As String = Split(\"a,b,c\", \",\")\n"
                 "  For i As Integer = 0 To UBound(names)\n"
                 "    Select Case names(i)\n"
                 "    Case \"a\"\n"
                 "      total = total + Len(names(i))\n"
                 "    Case Else\n"
                 "      total = total - 1\n"
                 "    End Select\n"
                 "  Next\n"
                 "  If total > 10 Then\n"
                 "    Return total\n"
                 "  End If\n"
                 "  Return Score%1(level + 1, bonus) / 2\n"
                 "End Function\n"
                 "Class Thing%1\n"
                 "  Dim Value As Integer = %1\n"
                 "  Function Twice() As Integer\n"
                 "    Return Value * 2\n"
                 "  End Function\n"
                 "End Class\n"
                 "Dim t%1 As New Thing%1\n"
                 "Print Str(Score%1(t%1.Twice, 0.5))\n")
                 .arg(block++);
        n += 24;
    }
    return s;
}

// Compiles the script once, then runs it in every iteration.
void runScript(benchmark::State &state, const char *source)
{
    RBScript engine;
    engine.setContext(std::make_shared<HostContext>());
    engine.setSource(QString::fromLatin1(source));
    if (!engine.Precompile()) {
        state.SkipWithError("the script does not compile");
        return;
    }
    for (auto _ : state) {
        if (!engine.Run())
            state.SkipWithError("the script failed");
    }
}

void BM_MillionIterationLoop(benchmark::State &state) { runScript(state, kLoop); }
BENCHMARK(BM_MillionIterationLoop)->Unit(benchmark::kMillisecond);

void BM_HundredThousandAppends(benchmark::State &state) { runScript(state, kAppends); }
BENCHMARK(BM_HundredThousandAppends)->Unit(benchmark::kMillisecond);

void BM_Compile5000Lines(benchmark::State &state)
{
    RBScript engine;
    engine.setContext(std::make_shared<HostContext>());
    const QString source = longScript(5000);
    state.counters["lines"] = double(source.count(QLatin1Char('\n')));
    for (auto _ : state) {
        engine.setSource(source);
        if (!engine.Precompile())
            state.SkipWithError("the long script does not compile");
    }
}
BENCHMARK(BM_Compile5000Lines)->Unit(benchmark::kMillisecond);

} // namespace
