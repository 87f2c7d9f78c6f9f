// Typing into a large text, loading a large script, reading a long line,
// highlighting, the re-highlighting of one edited line and completion
// look-ups.
#include "editor/gapbuffer.h"
#include "editor/highlightdefinition.h"
#include "editor/linehighlighter.h"
#include "editor/linemanager.h"
#include "editor/messagecenter.h"
#include "editor/patrie.h"

#include <benchmark/benchmark.h>
#include <ctime>
#include <functional>
#include <random>

namespace {

// A script of n lines as users write them: blocks, declarations, comments,
// strings and numbers.
QString sampleScript(int n)
{
    static const char *const kLines[] = {
        "Sub RollAttack(bonus As Integer)",
        "  Dim total As Integer = 0 // running sum",
        "  For i = 1 To 3",
        "    total = total + Rnd * 20 + bonus + &h0F",
        "  Next",
        "  If total > 42 Then",
        "    Print \"Hit for \" + Str(total) + \" points\"",
        "  Else",
        "    Print \"Miss\" ' nothing happens",
        "  End If",
        "End Sub",
        "Function Half(x As Double) As Double",
        "  Return x / 2.5e0",
        "End Function",
    };
    QString text;
    for (int i = 0; i < n; ++i)
        text += QString::fromUtf8(kLines[i % std::size(kLines)]) + u'\n';
    return text;
}

HighlightDefinitionPtr shippedDefinition()
{
    auto def = std::make_shared<HighlightDefinition>();
    def->loadFromFile(QStringLiteral(VL_SHIPPED_DATA_DIR "/Main_Data/MiscellaneousData/ScriptSyntax.xml"));
    return def;
}

// 100,000 characters typed one at a time into a 1 MB text, in bursts of
// `burst` keystrokes at one random place (burst 1: every keystroke at a
// random place). The time is per keystroke, buffer and line table.
void typing(benchmark::State &state)
{
    const int burst = int(state.range(0));
    const QString text = sampleScript(1 << 15).left(1 << 20);
    for (auto _ : state) {
        state.PauseTiming();
        auto buffer = std::make_shared<GapBuffer>();
        buffer->setText(text);
        auto lines = std::make_shared<LineManager>(buffer, 4);
        lines->setText(buffer->Length());
        std::mt19937 rng(7);
        const QString keys = QStringLiteral("abcdefgh");
        state.ResumeTiming();
        int at = 0;
        for (int k = 0; k < 100000; ++k) {
            if (k % burst == 0)
                at = std::uniform_int_distribution<int>(0, buffer->Length())(rng);
            const QString key = keys.mid(k % 8, 1);
            buffer->replace(at, 0, key);
            lines->replace(at, 0, key);
            ++at;
        }
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(typing)->Arg(100)->Arg(1)->Unit(benchmark::kMillisecond);

// Loading a 5 MB script of 100,000 lines into buffer and line table.
void loadText(benchmark::State &state)
{
    QString text = sampleScript(100000);
    while (text.size() < 5 * 1000 * 1000)
        text.replace(QStringLiteral("  Dim total"), QStringLiteral("  Dim totalValueOfTheRollsMadeSoFarInThisRound"));
    for (auto _ : state) {
        auto buffer = std::make_shared<GapBuffer>();
        buffer->setText(text);
        auto lines = std::make_shared<LineManager>(buffer, 4);
        lines->setText(buffer->Length());
        benchmark::DoNotOptimize(lines->Count());
    }
    state.counters["MB"] = double(text.size()) / 1e6;
}
BENCHMARK(loadText)->Unit(benchmark::kMillisecond);

// A paste of 50 MB in lines of 53 characters ending in LF (range 0: 0) or
// CR LF (1) after a short text, then removed as Undo removes it and pasted
// again as Redo does: the line table's part of each (the buffer is edited
// untimed). The first paste takes memory new to the table; the second
// reuses what the removal left.
void pasteLines(benchmark::State &state)
{
    const QString line = state.range(0) == 1 ? QStringLiteral("a short line of words in a cell of many lines, no. 1\r\n")
                                             : QStringLiteral("a short line of words in a cell of many lines, no. 1\n");
    QString pasted;
    pasted.reserve(50 << 20);
    while (pasted.size() < (50 << 20))
        pasted += line;
    const int n = GapBuffer::codePointCount(pasted);
    double pasteMs = 0;
    double undoMs = 0;
    double redoMs = 0;
    // This thread's own time, page clearing included: other programs on
    // the core do not count.
    const auto timed = [](double &total, const std::function<void()> &step) {
        const auto now = [] {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
        };
        const double start = now();
        step();
        total += now() - start;
    };
    for (auto _ : state) {
        auto buffer = std::make_shared<GapBuffer>();
        buffer->setText(QStringLiteral("short"));
        auto lines = std::make_shared<LineManager>(buffer, 4);
        lines->setText(buffer->Length());
        buffer->replace(5, 0, pasted);
        timed(pasteMs, [&] { lines->replace(5, 0, pasted, n); });
        buffer->remove(5, n);
        timed(undoMs, [&] { lines->replace(5, n, QString(), 0); });
        buffer->replace(5, 0, pasted);
        timed(redoMs, [&] { lines->replace(5, 0, pasted, n); });
        benchmark::DoNotOptimize(lines->Count());
    }
    const auto perIteration = [](double ms) { return benchmark::Counter(ms, benchmark::Counter::kAvgIterations); };
    state.counters["paste_ms"] = perIteration(pasteMs);
    state.counters["undo_ms"] = perIteration(undoMs);
    state.counters["redo_ms"] = perIteration(redoMs);
}
BENCHMARK(pasteLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 50 MB text on one line, without characters beyond the first plane
// (range 0: 0) or with "é😀" at its start, middle and end (1): loaded,
// read a character at a time from its middle for 10 M characters (as a
// search does), its UTF-16 places told at 10,000 places (as the table's
// field asks), 10,000 short runs read around the middle (as painting
// does) and a key typed before the middle and then at its end.
void longLineReads(benchmark::State &state)
{
    const QString words = QStringLiteral("a long line of words without an end ");
    QString text;
    text.reserve(50 << 20);
    while (text.size() < (50 << 20))
        text += words;
    if (state.range(0) == 1) {
        const QString mark = QStringLiteral("\u00E9") + QString::fromUcs4(U"\U0001F600", 1);
        text = mark + text.first(text.size() / 2) + mark + text.sliced(text.size() / 2) + mark;
    }
    for (auto _ : state) {
        GapBuffer buffer;
        buffer.setText(text);
        const int middle = buffer.Length() / 2;
        char32_t sum = 0;
        for (int c = middle - 5000000; c < middle + 5000000; ++c)
            sum += buffer.charAt(c);
        for (int k = 0; k < 10000; ++k)
            sum += char32_t(buffer.utf16Length(k * 5000) + buffer.codePointsIn(k * 5000));
        for (int k = 0; k < 10000; ++k)
            sum += char32_t(buffer.getText(middle - 5000 + k, 64).size());
        buffer.insert(middle - 10, QStringLiteral("k"));
        buffer.insert(buffer.Length(), QStringLiteral("k"));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(longLineReads)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Highlighting 10,000 lines with the shipped definition.
void highlightLines(benchmark::State &state)
{
    const HighlightDefinitionPtr def = shippedDefinition();
    auto buffer = std::make_shared<GapBuffer>();
    buffer->setText(sampleScript(10000));
    auto lines = std::make_shared<LineManager>(buffer, 4);
    lines->setText(buffer->Length());
    for (auto _ : state) {
        HighlightContextPtr context;
        for (int i = 0; i < lines->Count(); ++i)
            context = lines->getLine(i)->Highlight(def.get(), *buffer, context, Color());
    }
    state.SetItemsProcessed(state.iterations() * lines->Count());
}
BENCHMARK(highlightLines)->Unit(benchmark::kMillisecond);

// One long line of many short tokens: the cost must grow with the line's
// length, not with its square.
void highlightLongLine(benchmark::State &state)
{
    const HighlightDefinitionPtr def = shippedDefinition();
    QString text;
    while (text.size() < state.range(0))
        text += QStringLiteral("Dim x = 12 ");
    auto buffer = std::make_shared<GapBuffer>();
    buffer->setText(text);
    auto lines = std::make_shared<LineManager>(buffer, 4);
    lines->setText(buffer->Length());
    for (auto _ : state)
        lines->getLine(0)->Highlight(def.get(), *buffer, nullptr, Color());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(highlightLongLine)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

class Field : public HighlighterOwner, public MessageReceiver
{
public:
    bool EnableLineFoldings() const override { return true; }
    void InvalidateLine(int) override {}
    void receiveMessage(Message &message) override { highlighted |= message.Info(1).toInteger() == 1; }
    bool highlighted = false;
};

// From a one-character edit in a highlighted 10,000-line script to the
// message that its line was highlighted again.
void rehighlightEdit(benchmark::State &state)
{
    const HighlightDefinitionPtr def = shippedDefinition();
    auto buffer = std::make_shared<GapBuffer>();
    buffer->setText(sampleScript(10000));
    auto lines = std::make_shared<LineManager>(buffer, 4);
    lines->setText(buffer->Length());
    auto field = std::make_shared<Field>();
    auto changed = std::make_shared<ChangedLines>();
    for (int i = 0; i < lines->Count(); ++i)
        changed->insert(i);
    auto highlighter = LineHighlighter::create(field, def, changed, buffer, lines);
    highlighter->setSliceBudget(1e9);
    highlighter->runSlice();
    MessageCenter::registerForMessage(field.get(), Variant(highlighter));
    const int line = 5003;
    const int at = lines->lineStart(line) + 4;
    for (auto _ : state) {
        field->highlighted = false;
        buffer->replace(at, 0, QStringLiteral("x"));
        lines->replace(at, 0, QStringLiteral("x"));
        changed->insert(line);
        highlighter->Run();
        while (!field->highlighted)
            highlighter->runSlice();
        state.PauseTiming();
        highlighter->Kill();
        buffer->remove(at, 1);
        lines->remove(at, 1);
        state.ResumeTiming();
    }
    MessageCenter::unregisterReceiver(field.get());
}
BENCHMARK(rehighlightEdit)->Unit(benchmark::kMicrosecond);

// Completion words for a three-character prefix among 10,000 words.
void trieCompletion(benchmark::State &state)
{
    PaTrie trie;
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> letter(0, 25);
    for (int i = 0; i < 10000; ++i) {
        QString word;
        const int n = 4 + i % 9;
        for (int k = 0; k < n; ++k)
            word += QChar(u'a' + letter(rng));
        trie.addKey(word, Variant());
    }
    const QStringList prefixes = {QStringLiteral("abc"), QStringLiteral("mno"), QStringLiteral("xyz"),
                                  QStringLiteral("qre")};
    int k = 0;
    for (auto _ : state) {
        QString common;
        benchmark::DoNotOptimize(trie.wordsForPrefix(prefixes[k++ % 4], common));
    }
}
BENCHMARK(trieCompletion)->Unit(benchmark::kMicrosecond);

} // namespace
