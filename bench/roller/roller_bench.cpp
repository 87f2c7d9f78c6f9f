// The dice roller window's hot paths: a plain button press (roll, show, send
// hook, sound request), refreshing 11 x 20 buttons of which half are display
// buttons and counters, painting that grid offscreen, refreshing it when
// 20 display buttons set variables, and lines of a megabyte (chat lines,
// script output) shown in the result field.
#include "core/preferencekeys.h"
#include "core/xmlpreferences.h"
#include "core/xmlpreferenceswrites.h"
#include "dice/eval/dicemodule.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/cache_directives.h"
#include "platform/memory.h"
#include "roller/button_vl.h"
#include "roller/dicerollerw.h"
#include "roller/preferences/preferencesw.h"
#include "net/communications.h"
#include "roller/rollsending.h"
#include "storage/datafolders.h"
#include "tables/tableclass.h"
#include "tables/tablesclasses.h"
#include "ui/chat/transcriptrenderer.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

DiceRollerW *window()
{
    static DiceRollerW *w = nullptr;
    if (w)
        return w;
    XMLPreferences::SetPrefInteger(QStringLiteral("DiceButtonSize"), 88, false); // 11 columns at 1440
    XMLPreferences::SetPrefInteger(QStringLiteral("Num_Dice_Rows"), 20, false);
    Cache_DiceSets::DiceSets_SizeButtonTable(11 * 20 - 1);
    const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
    for (int i = 0; i < 11 * 20; ++i) {
        buttons->SetValueForKey_ByKeyPos(i, Variant(QStringLiteral("B%1").arg(i)), QStringLiteral("Dice Roll Name"));
        buttons->SetValueForKey_ByKeyPos(i, Variant(QStringLiteral("2d6+%1").arg(i % 7)), QStringLiteral("Dice Roll"));
        const char *style = i % 4 == 1 ? "Display Button" : i % 4 == 3 ? "Counter" : "Style 2";
        buttons->SetValueForKey_ByKeyPos(i, Variant(QString::fromUtf8(style)), QStringLiteral("Button Style"));
    }
    RollerSending::Hooks h;
    h.sendDiceRoll = [](const RollPtr &roll) { return roll != nullptr; };
    h.playOutgoing = [](const VariantListPtr &names) { benchmark::DoNotOptimize(names); };
    RollerSending::SetHooks(h);
    w = DiceRollerW::DiceRollerW_();
    return w;
}

void BM_ButtonPress(benchmark::State &state)
{
    DiceRollerW *w = window();
    for (auto _ : state)
        w->CustomDiceB_ButtonPressed(0, Qt::NoModifier);
}
BENCHMARK(BM_ButtonPress)->Unit(benchmark::kMicrosecond);

void BM_UpdateButtonCaptions(benchmark::State &state)
{
    DiceRollerW *w = window();
    for (auto _ : state)
        w->UpdateButtonCaptions();
    state.counters["buttons"] = double(w->Grid().visibleCount());
}
BENCHMARK(BM_UpdateButtonCaptions)->Unit(benchmark::kMillisecond);

void BM_PaintGrid(benchmark::State &state)
{
    DiceRollerW *w = window();
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (Button_vl *b : w->CustomDiceB) {
            if (!b->isVisible())
                continue;
            QImage face(b->size(), QImage::Format_ARGB32_Premultiplied);
            QPainter g(&face);
            b->PaintAll(g);
        }
    }
}
BENCHMARK(BM_PaintGrid)->Unit(benchmark::kMillisecond);

// The first 20 buttons become display buttons whose rolls set a variable:
// each such roll asks for a caption refresh while one runs. A refresh is
// timed with the one follow-up it leaves for the next turn of the event loop.
void BM_UpdateCaptionsVariableDisplays20(benchmark::State &state)
{
    DiceRollerW *w = window();
    const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
    for (int i = 0; i < 20; ++i) {
        buttons->SetValueForKey_ByKeyPos(i, Variant(QStringLiteral("$v%1$ = 1d6 + %1").arg(i % 4)),
                                         QStringLiteral("Dice Roll"));
        buttons->SetValueForKey_ByKeyPos(i, Variant(QStringLiteral("Display Button")), QStringLiteral("Button Style"));
    }
    DICE::RollerHooks hooks;
    hooks.isDiceRollerOpen = [] { return true; };
    hooks.updateButtonCaptions = [w] { w->UpdateButtonCaptions(); };
    DICE::SetRollerHooks(hooks);
    for (auto _ : state) {
        w->UpdateButtonCaptions();
        QCoreApplication::sendPostedEvents();
    }
    DICE::SetRollerHooks({});
    state.counters["buttons"] = double(w->Grid().visibleCount());
}
BENCHMARK(BM_UpdateCaptionsVariableDisplays20)->Unit(benchmark::kMillisecond);

// Opening the preferences window: every control built and loaded, shown.
// The window is taken down outside the timing.
void BM_PreferencesOpen(benchmark::State &state)
{
    window();
    for (auto _ : state) {
        PreferencesW *prefs = PreferencesW::PreferencesW_();
        state.PauseTiming();
        delete prefs;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PreferencesOpen)->Unit(benchmark::kMillisecond);

// OK on an unchanged window: every key stored and the preferences file
// written (five times) when it returns; the roller is left alone.
void BM_PreferencesOK(benchmark::State &state)
{
    window();
    const quint64 writesBefore = XMLPreferences::WriteCount();
    for (auto _ : state) {
        state.PauseTiming();
        PreferencesW *prefs = PreferencesW::PreferencesW_();
        state.ResumeTiming();
        prefs->OkayB->click();
        state.PauseTiming();
        delete prefs;
        state.ResumeTiming();
    }
    state.counters["writes"] = double(XMLPreferences::WriteCount() - writesBefore) / double(state.iterations());
}
BENCHMARK(BM_PreferencesOK)->Unit(benchmark::kMillisecond);

// A chat line of a megabyte from Ann shown in the result field (the
// preferences ShowChatMessages and Append_Dice_Rolls on), laid out to its end
// as the field scrolls to it; then the next short line, appended after it.
MessageClassPtr chatLine(const QString &text)
{
    auto m = std::make_shared<MessageClass>();
    const StyledTextPtr styled = StyledText::create();
    styled->SetText(text);
    m->CreateAs_SendText(styled, nullptr, true);
    m->SetValue(QStringLiteral("Sender"), QStringLiteral("Ann"));
    return m;
}

// The result field laid out to its end, as when the user scrolls there; Qt
// would lay out the rest of a long text in later turns of the event loop.
void laidOutToTheEnd(DiceRollerW *w)
{
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(w->RollResultEF->document()->documentLayout()->documentSize());
}

// Times showing a long text in the emptied result field (Append_Dice_Rolls
// on), laid out to its end; and gives the time of the short one after it.
void longThenShort(benchmark::State &state, const std::function<void()> &showLong,
                   const std::function<void()> &showShort)
{
    DiceRollerW *w = window();
    XMLPreferences::SetPrefBoolean(QStringLiteral("Append_Dice_Rolls"), true, false);
    double nextMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w->RollResultEF->clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        showLong();
        laidOutToTheEnd(w);
        QElapsedTimer clock;
        clock.start();
        showShort();
        laidOutToTheEnd(w);
        nextMs = double(clock.nsecsElapsed()) / 1e6;
    }
    state.counters["next_short_line_ms"] = nextMs;
    w->RollResultEF->clear();
    XMLPreferences::SetPrefBoolean(QStringLiteral("Append_Dice_Rolls"), false, false);
}

QString megabyteOf(const QString &unit)
{
    QString text;
    while (text.size() < (1 << 20))
        text += unit;
    text.truncate(1 << 20);
    return text;
}

// A chat line of a megabyte from Ann, the preference ShowChatMessages on.
void megabyteChatLine(benchmark::State &state, const QString &unit)
{
    DiceRollerW *w = window();
    Communications::Session session;
    Communications::SessionScope scope(&session);
    session.CreateOwnParticipant(QStringLiteral("Me"), QStringLiteral("Me"));
    auto ann = std::make_shared<ParticipantClass>(QStringLiteral("10.0.0.2"));
    ann->SetName(QStringLiteral("Ann"));
    ann->setMScreenName(QStringLiteral("Ann"));
    session.participants = {session.participantMe, ann};
    PreferenceKeys::ReceiveMessageSound.set(false, false);
    XMLPreferences::SetPrefBoolean(QStringLiteral("ShowChatMessages"), true, false);
    const RollerSending::Hooks before = RollerSending::Current();
    RollerSending::Hooks h = before;
    h.hasConnection = [] { return true; };
    h.isMe = [](const QString &name) { return name == QLatin1String("Me"); };
    h.showMessage = [](QTextEdit *field, const MessageClassPtr &message, QWidget *window) {
        Communications::AddTextMessageToEditField(field, message, window);
    };
    RollerSending::SetHooks(h);
    const MessageClassPtr longLine = chatLine(megabyteOf(unit));
    const MessageClassPtr shortLine = chatLine(QStringLiteral("and one more thing"));
    longThenShort(state, [&] { w->ReceiveMessage(longLine); }, [&] { w->ReceiveMessage(shortLine); });
    RollerSending::SetHooks(before);
    XMLPreferences::SetPrefBoolean(QStringLiteral("ShowChatMessages"), false, false);
}

void BM_ResultFieldChatLineUnbrokenMegabyte(benchmark::State &state)
{
    megabyteChatLine(state, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
}
BENCHMARK(BM_ResultFieldChatLineUnbrokenMegabyte)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ResultFieldChatLineMegabyteOfWords(benchmark::State &state)
{
    megabyteChatLine(state, QStringLiteral("roll for initiative "));
}
BENCHMARK(BM_ResultFieldChatLineMegabyteOfWords)->Unit(benchmark::kMillisecond)->Iterations(3);

// A script's output of a megabyte without blanks, as OutputText shows it.
void BM_ResultFieldScriptOutputUnbrokenMegabyte(benchmark::State &state)
{
    DiceRollerW *w = window();
    const StyledTextPtr longOutput = StyledText::create();
    longOutput->SetText(megabyteOf(QStringLiteral("x")));
    const StyledTextPtr shortOutput = StyledText::create();
    shortOutput->SetText(QStringLiteral("and one more thing"));
    longThenShort(state, [&] { DICE::ShowResult(longOutput, w->DiceTargetFields(0), 0, true); },
                  [&] { DICE::ShowResult(shortOutput, w->DiceTargetFields(0), 0, true); });
}
BENCHMARK(BM_ResultFieldScriptOutputUnbrokenMegabyte)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    Memory::SetUpAllocator(); // as the application does
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + VL_ROLLER_SCREEN_CONFIG);
    QTemporaryDir appDir;
    QTemporaryDir prefsDir;
    qputenv("VELLOMAR_APP_DIR", appDir.path().toUtf8());
    qputenv("VELLOMAR_PREFS_DIR", prefsDir.path().toUtf8());
    QDir().mkpath(QDir(appDir.path()).filePath(QStringLiteral("VellomarData/Main_Data")));
    QDir().mkpath(QDir(appDir.path()).filePath(QStringLiteral("VellomarData/User_Data")));
    QApplication app(argc, argv);
    XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"));
    FileNames_PathsModule::VellomarDataFolder_SETUP();
    Tables::RegisterClasses();
    DICE::Init_Dice();
    Cache_Directives::Initialize();
    Cache_DiceSets::Initialize();
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
