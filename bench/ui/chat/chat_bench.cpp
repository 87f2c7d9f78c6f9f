// Appending chat lines to a transcript and refilling the participant list,
// offscreen, as a session of this copy with other participants sees them.
#include "core/preferencekeys.h"
#include "core/xmlpreferences.h"
#include "net/communications.h"
#include "platform/memory.h"
#include "ui/chat/chattextfield.h"
#include "ui/chat/chatw.h"
#include "ui/chat/transcriptrenderer.h"
#include "ui/controls/vl_listbox.h"
#include "ui/windows/windowslayer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>
#include <benchmark/benchmark.h>

namespace {

// Resident memory of the process in kB, from the system's own count.
double residentKB()
{
    // Where the system has no such file, or the entry is missing, the result is 0, and the memory
    // counter then reads 0 while the benchmark still runs.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // For a line such as "VmRSS:   2048 kB", dropping six characters and trimming leaves "2048
    // kB", and the part before the blank is the number.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble();
    return 0;
}

StyledTextPtr runs(const QStringList &texts)
{
    auto styled = std::make_shared<StyledText>();
    int size = 12;
    for (const QString &text : texts) {
        StyleRun run(text);
        run.SetSize(size++);
        // The size has already been raised for the next run at this point, so three texts become
        // 12 plain, 13 bold and 14 plain. No two neighbouring runs share a style.
        run.SetBold(size % 2 == 0);
        styled->AppendStyleRun(run);
    }
    return styled;
}

// Public lines, private lines and rolls from Ann, three to five runs each
// once the header (and the private marker) are added.
MessageClassPtr line(int i)
{
    auto m = std::make_shared<MessageClass>();
    auto fields = std::make_shared<VariantListClass>();
    auto to = std::make_shared<VariantListClass>();
    const QString n = QString::number(i);
    // Number 0 gives a public line, 1 a private one, 2 a roll, and 3 a public line again. The
    // fields are told apart by position, two for a text line and five for a roll, so their order
    // here and the Type set below have to stay in step.
    switch (i % 3) {
    case 0:
        fields->Append(Variant(runs({QStringLiteral("Line ") + n, QStringLiteral(" of the evening")})));
        fields->Append(true);
        break;
    case 1:
        // The same name that session() gives the own participant. The other two kinds leave the
        // list of recipients empty.
        to->Append(QStringLiteral("Me"));
        fields->Append(Variant(runs({QStringLiteral("psst ") + n})));
        fields->Append(false);
        break;
    default:
        fields->Append(Variant(runs({QStringLiteral("3d6"), QStringLiteral(" = "), QStringLiteral("1") + n})));
        fields->Append(QString());
        fields->Append(11.0);
        fields->Append(Variant(std::make_shared<VariantListClass>()));
        fields->Append(false);
    }
    m->SetValue(QStringLiteral("Type"), i % 3 == 2 ? 1 : 0);
    m->SetValue(QStringLiteral("Sender"), QStringLiteral("Ann"));
    m->SetValue(QStringLiteral("Recipients"), Variant(to));
    m->SetValue(QStringLiteral("Message"), Variant(fields));
    return m;
}

// The count leaves out the own participant, who comes first. With 3 the list is Me, Ann, Player 1
// and Player 2, with Player 1 as the GM. The lines built here are sent by Ann, so a session needs
// at least one other participant for their sender to be in it.
void session(Communications::Session &s, int others)
{
    s.CreateOwnParticipant(QStringLiteral("Me"), QStringLiteral("Me"));
    s.participants = {s.participantMe};
    for (int i = 0; i < others; ++i) {
        auto p = std::make_shared<ParticipantClass>(QStringLiteral("10.0.0.") + QString::number(i + 2));
        p->SetName(i == 0 ? QStringLiteral("Ann") : QStringLiteral("Player ") + QString::number(i));
        // Taken from the name, so it has to come after SetName.
        p->setMScreenName(p->GetName(false));
        p->setMGMStatus(i == 1 ? QStringLiteral("GM") : QStringLiteral("Player"));
        s.participants << p;
    }
}

} // namespace

static void BM_ChatTranscriptAppend10000(benchmark::State &state)
{
    Communications::Session s;
    // Declared after the session it is given, so that it is destroyed before that session.
    Communications::SessionScope scope(&s);
    session(s, 3);
    std::vector<MessageClassPtr> lines;
    for (int i = 0; i < 10000; ++i)
        lines.push_back(line(i));
    double lastHundredMs = 0;
    double memoryKB = 0;
    for (auto _ : state) {
        QTextEdit field;
        field.setReadOnly(true);
        field.setUndoRedoEnabled(false); // as the chat windows' transcripts
        QObject window;
        // The same messages serve all three rounds, so a flag set during one round is cleared
        // before the next.
        for (const MessageClassPtr &m : lines)
            m->soundPlayed = false;
        // Measured once the empty field exists, so the difference covers what the appended lines
        // add.
        const double before = residentKB();
        QElapsedTimer clock;
        for (int i = 0; i < 9900; ++i)
            Communications::AddTextMessageToEditField(&field, lines[size_t(i)], &window);
        // Started only when 9,900 lines are in, so the counter shows what a line costs in a long
        // transcript, whereas the benchmark's own time spans all 10,000.
        clock.start();
        for (int i = 9900; i < 10000; ++i)
            Communications::AddTextMessageToEditField(&field, lines[size_t(i)], &window);
        // Nanoseconds become milliseconds and are then shared among the hundred lines: 50,000,000
        // ns gives 0.5 ms a line. Each round overwrites the value, so the last round's is
        // reported.
        lastHundredMs = double(clock.nsecsElapsed()) / 1e6 / 100;
        memoryKB = std::max(memoryKB, residentKB() - before); // the first run grows the heap
        benchmark::DoNotOptimize(field.document()->blockCount());
    }
    state.counters["ms_per_line_last_100"] = lastHundredMs;
    state.counters["transcript_memory_kB"] = memoryKB;
}
BENCHMARK(BM_ChatTranscriptAppend10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A chat line of a megabyte from Ann into a transcript of the chat window's
// size, laid out to its end as the window scrolls to it; then the next short
// line. The argument says whether the line has blanks.
static MessageClassPtr lineOf(const QString &text)
{
    auto m = std::make_shared<MessageClass>();
    auto fields = std::make_shared<VariantListClass>();
    // The same two fields, in the same order, as a public line from line().
    fields->Append(Variant(runs({text})));
    fields->Append(true);
    m->SetValue(QStringLiteral("Type"), 0);
    m->SetValue(QStringLiteral("Sender"), QStringLiteral("Ann"));
    m->SetValue(QStringLiteral("Recipients"), Variant(std::make_shared<VariantListClass>()));
    m->SetValue(QStringLiteral("Message"), Variant(fields));
    return m;
}

static void megabyteLine(benchmark::State &state, const QString &unit)
{
    Communications::Session s;
    Communications::SessionScope scope(&s);
    session(s, 3);
    QString text;
    text.reserve(1 << 20);
    while (text.size() < (1 << 20))
        text += unit;
    // Whole units overshoot the 1,048,576 characters: 40,330 alphabets of 26 letters make
    // 1,048,580, and the last four are cut. Both benchmarks therefore append lines of equal
    // length, and only the blanks differ.
    text.truncate(1 << 20);
    const MessageClassPtr longLine = lineOf(text);
    const MessageClassPtr shortLine = lineOf(QStringLiteral("and one more thing"));
    double nextMs = 0;
    for (auto _ : state) {
        // Emptying the transcript of the previous round's megabyte, and the events that follow
        // from it, are kept out of the time.
        state.PauseTiming();
        ChatW *chat = ChatW::ChatW_();
        chat->MessagesEF->clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        Communications::AddTextMessageToEditField(chat->MessagesEF, longLine, chat);
        // Inside the timed part on purpose: work that the append leaves to the event loop, such as
        // layout and painting, would otherwise be missed or fall into the short line's figure.
        QCoreApplication::processEvents();
        // This clock singles out the short line, but the benchmark's timer is still running, so
        // the round's time includes both lines.
        QElapsedTimer clock;
        clock.start();
        Communications::AddTextMessageToEditField(chat->MessagesEF, shortLine, chat);
        QCoreApplication::processEvents();
        nextMs = double(clock.nsecsElapsed()) / 1e6;
        benchmark::DoNotOptimize(chat->MessagesEF->document()->blockCount());
    }
    state.counters["next_short_line_ms"] = nextMs;
    if (ChatW *chat = ChatW::IfOpen())
        chat->close();
    // Processing events does not carry out deferred deletions, so they are sent explicitly, while
    // the session and its scope still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

static void BM_ChatTranscriptAppendUnbrokenMegabyte(benchmark::State &state)
{
    megabyteLine(state, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
}
BENCHMARK(BM_ChatTranscriptAppendUnbrokenMegabyte)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_ChatTranscriptAppendMegabyteOfWords(benchmark::State &state)
{
    megabyteLine(state, QStringLiteral("roll for initiative "));
}
BENCHMARK(BM_ChatTranscriptAppendMegabyteOfWords)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_ChatParticipantsRefresh10(benchmark::State &state)
{
    Communications::Session s;
    Communications::SessionScope scope(&s);
    // Nine others and the own participant make the ten of the benchmark's name.
    session(s, 9);
    ChatW *chat = ChatW::ChatW_();
    for (auto _ : state) {
        s.LoadWindowsParticipantLists();
        benchmark::DoNotOptimize(chat->ParticipantsLB->topLevelItemCount());
    }
    chat->close();
}
BENCHMARK(BM_ChatParticipantsRefresh10)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    Memory::SetUpAllocator();
    // Both folders are declared before the application object, so they outlive it and are removed
    // after it is gone.
    QTemporaryDir appDir;
    QTemporaryDir prefsDir;
    qputenv("VELLOMAR_APP_DIR", appDir.path().toUtf8());
    qputenv("VELLOMAR_PREFS_DIR", prefsDir.path().toUtf8());
    // The platform is chosen when the QApplication is constructed, so this has to be set before
    // it. A value already in the environment is kept, which allows a run on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WindowsLayer::Install();
    XMLPreferences::InitPrefFile(QStringLiteral("chatbench.xml"));
    // Sounds are not what is measured.
    PreferenceKeys::ReceiveMessageSound.set(false, false);
    PreferenceKeys::ReceivePvtMessageSound.set(false, false);
    PreferenceKeys::PlayIncomingDiceSounds.set(false, false);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
