// A forced roll on the program hosting a game master who knows only the
// wire formats, with the program's real windows: a variable the roll needs
// and the dice set lacks is asked for in a prompt that does not wait (the
// session goes on, each such request has a prompt of its own); OK adds the
// variable, writes the set and rolls, Cancel drops the request, and an OK
// that comes after the forcer or the session has gone adds the variable and
// says why nothing was rolled. A roll whose result shows no text is answered
// like any other, to forcers that read the answer as the program does.
#include "appfixture.h"
#include "programcommands.h"
#include "transferhost.h"

#include "../ui/shell/screenshots.h"
#include "core/prompts.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicesetclass.h"
#include "dice/sets/dicesetcolumns.h"
#include "dice/sets/dicesetmanagement.h"
#include "tables/tableclass.h"
#include "ui/controls/expandingeditfield.h"
#include "ui/controls/expandingstatictext.h"
#include "ui/windows/multiprompter.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

namespace {

const QString kAsked = QStringLiteral("Requested Variable doesn't exist, please enter the variable's value");

class ProgramForcedRoll : public AppTest::ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        port = TransferHost::Host();
        ASSERT_NE(port, 0);
        Prompts::ConsoleMessages().clear();
    }
    void TearDown() override
    {
        for (MultiPrompter *prompter : prompters())
            prompter->CancelB->click();
        TransferHost::EndHosting();
        ProgramFixture::TearDown();
    }

    // The joiner in the session, made a game master by the host.
    void joinAsGameMaster(WireJoiner &joiner)
    {
        ASSERT_TRUE(TransferHost::Join(joiner, port));
        ASSERT_TRUE(TransferHost::MakeGameMaster(joiner.Name()));
    }

    static QList<MultiPrompter *> prompters()
    {
        QList<MultiPrompter *> open;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *prompter = qobject_cast<MultiPrompter *>(w); prompter && prompter->isVisible())
                open << prompter;
        return open;
    }

    // The open prompt whose one field is labelled so.
    static MultiPrompter *promptFor(const QString &label)
    {
        for (MultiPrompter *prompter : prompters())
            for (QLabel *shown : prompter->findChildren<QLabel *>())
                if (shown->isVisible() && shown->text() == label)
                    return prompter;
        return nullptr;
    }

    static QString fieldLabel(const QString &variable)
    {
        return QStringLiteral("New Variable Value: (") + variable + QStringLiteral(") in diceset: ")
               + Cache_DiceSets::DiceSets_CurDiceSetString();
    }


    static QByteArray setFile()
    {
        const DiceSetPtr set = Cache_DiceSets::DiceSets_GetDiceSet(Cache_DiceSets::DiceSets_CurDiceSetString());
        return set && set->location ? StoredBytes(set->location->AbsolutePath()) : QByteArray();
    }


    static void answer(MultiPrompter *prompter, const QString &typed)
    {
        QTest::keyClicks(prompter->Fields().value(0), typed);
        prompter->OkayB->click();
    }

    quint16 port = 0;
};

TEST_F(ProgramForcedRoll, AMissingVariableIsAskedForWithoutWaitingAndOKAddsItWritesTheSetAndRolls)
{
    WireJoiner ann(QStringLiteral("Ann"));
    ASSERT_NO_FATAL_FAILURE(joinAsGameMaster(ann));
    ann.ForceRoll(QStringLiteral("$bonus$+1"), {QStringLiteral("Gm")});
    ASSERT_TRUE(WaitFor([&] { return promptFor(fieldLabel(QStringLiteral("bonus"))); }));
    MultiPrompter *bonus = promptFor(fieldLabel(QStringLiteral("bonus")));
    EXPECT_EQ(bonus->MessageST->Text(), kAsked);
    for (QLabel *label : bonus->findChildren<QLabel *>())
        if (label->isVisible())
            EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString() << " shows whole";
    ShellTest::saveScreenshot(bonus, QStringLiteral("forced_roll_variable_prompt"));

    // The session goes on while the prompt is open: a roll that needs no
    // variable is answered, and a second one that lacks one has its own prompt.
    ann.ForceRoll(QStringLiteral("1d1"), {QStringLiteral("Gm")});
    EXPECT_TRUE(ann.WaitFor([&] { return TransferHost::ForcedRollAnswers(ann) == 1; })) << "answered while the prompt waits";
    ann.ForceRoll(QStringLiteral("$str$+1d1"), {QStringLiteral("Gm")});
    ASSERT_TRUE(WaitFor([&] { return promptFor(fieldLabel(QStringLiteral("str"))); }));
    EXPECT_EQ(prompters().size(), 2) << "both prompts are open at once";

    answer(bonus, QStringLiteral("2"));
    EXPECT_TRUE(ann.WaitFor([&] { return TransferHost::ForcedRollAnswers(ann) == 2; })) << "OK rolled and answered";
    EXPECT_EQ(TransferHost::StoredVariable(QStringLiteral("bonus")).toString(), QStringLiteral("2"));
    EXPECT_TRUE(setFile().contains("bonus")) << "the set's file was written";

    promptFor(fieldLabel(QStringLiteral("str")))->CancelB->click();
    EXPECT_TRUE(WaitFor([] { return prompters().isEmpty(); }));
    WaitFor([] { return false; }, 100);
    EXPECT_EQ(TransferHost::ForcedRollAnswers(ann), 2) << "Cancel answers nothing";
    EXPECT_TRUE(TransferHost::StoredVariable(QStringLiteral("str")).isNil());
}

TEST_F(ProgramForcedRoll, AVariableWithAnEmptyValueIsAskedForOnceAndTakesTheValue)
{
    WireJoiner ann(QStringLiteral("Ann"));
    ASSERT_NO_FATAL_FAILURE(joinAsGameMaster(ann));
    const DiceSetPtr set = Cache_DiceSets::DiceSets_GetDiceSet(Cache_DiceSets::DiceSets_CurDiceSetString());
    ASSERT_TRUE(set);
    const TablePtr variables = set->Table_Variables();
    const int row = variables->AppendRow(true);
    variables->SetValueForKey_ByKeyPos(row, QStringLiteral("bonus"), DiceSetColumns::kVariableName);
    variables->SetValueForKey_ByKeyPos(row, QString(), DiceSetColumns::kVariableValue);

    ann.ForceRoll(QStringLiteral("$ bonus $+1"), {QStringLiteral("Gm")});
    ASSERT_TRUE(WaitFor([&] { return promptFor(fieldLabel(QStringLiteral(" bonus "))); }));
    answer(promptFor(fieldLabel(QStringLiteral(" bonus "))), QStringLiteral("4"));
    EXPECT_TRUE(ann.WaitFor([&] { return TransferHost::ForcedRollAnswers(ann) == 1; })) << "OK rolled and answered";
    EXPECT_TRUE(prompters().isEmpty()) << "not asked again";
    EXPECT_EQ(TransferHost::StoredVariable(QStringLiteral("bonus")).toString(), QStringLiteral("4"));
    EXPECT_EQ(variables->GetRowNumber(QStringLiteral("bonus"), 0), row) << "its own row took the value";
}

TEST_F(ProgramForcedRoll, OKAfterTheForcerOrTheSessionWentAddsTheVariableAndSaysNothingWasRolled)
{
    struct Case {
        const char *name;
        bool sessionEnds;
        QString forcer;
        QString variable;
        QString told;
    };
    // A joiner that left cannot come back by its name: one forcer each.
    const std::vector<Case> cases{
        {"the forcer left", false, QStringLiteral("Ann"), QStringLiteral("might"),
         QStringLiteral("The variable was added, but the roll Ann forced was not made: Ann has left the session.")},
        {"the session ended", true, QStringLiteral("Bea"), QStringLiteral("luck"),
         QStringLiteral("The variable was added, but the roll Bea forced was not made: the session has ended.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto forcer = std::make_unique<WireJoiner>(c.forcer);
        ASSERT_NO_FATAL_FAILURE(joinAsGameMaster(*forcer));
        forcer->ForceRoll(QLatin1Char('$') + c.variable + QStringLiteral("$+1"), {QStringLiteral("Gm")});
        ASSERT_TRUE(WaitFor([&] { return promptFor(fieldLabel(c.variable)); }));
        const QPointer<MultiPrompter> prompter = promptFor(fieldLabel(c.variable));
        if (c.sessionEnds)
            Communications::Current().Disconnect();
        else
            forcer->Leave(true);
        ASSERT_TRUE(WaitFor([&] { return !Communications::Current().GetParticipant(c.forcer); }));
        forcer.reset();
        WaitFor([] { return false; }, 50); // what the leaving queued has run
        ASSERT_TRUE(prompter && prompter->isVisible()) << "the prompt stays until it is answered";
        answer(prompter, QStringLiteral("3"));
        EXPECT_TRUE(WaitFor([&] { return ConsoleHas(c.told); })) << c.told.toStdString();
        EXPECT_EQ(TransferHost::StoredVariable(c.variable).toString(), QStringLiteral("3"));
        EXPECT_TRUE(setFile().contains(c.variable.toLatin1()));
    }
}

// A reference with no name between its "$" signs names no variable that
// could ever be stored: it is not asked for, nothing nameless is written,
// and the roll reads it as the dice roller does, as 0.
TEST_F(ProgramForcedRoll, AVariableWithoutANameIsNotAskedForAndTheRollIsAnswered)
{
    WireJoiner ann(QStringLiteral("Ann"));
    ASSERT_NO_FATAL_FAILURE(joinAsGameMaster(ann));
    const DiceSetPtr set = Cache_DiceSets::DiceSets_GetDiceSet(Cache_DiceSets::DiceSets_CurDiceSetString());
    ASSERT_TRUE(set);
    const TablePtr variables = set->Table_Variables();
    const auto namelessValues = [&] {
        QStringList values;
        for (int row = 0; row < variables->NumRows(); ++row)
            if (variables->ValueForKey_ByKeyPos(row, DiceSetColumns::kVariableName).toString().trimmed().isEmpty()
                && !variables->ValueForKey_ByKeyPos(row, DiceSetColumns::kVariableValue).isNil())
                values << variables->ValueForKey_ByKeyPos(row, DiceSetColumns::kVariableValue).toString();
        return values;
    };
    const QStringList shipped = namelessValues();
    int answers = 0;
    for (const QString &roll : {QStringLiteral("$$+1"), QStringLiteral("$  $+1")}) {
        SCOPED_TRACE(roll.toStdString());
        ann.ForceRoll(roll, {QStringLiteral("Gm")});
        ++answers;
        EXPECT_TRUE(ann.WaitFor([&] { return TransferHost::ForcedRollAnswers(ann) == answers || !prompters().isEmpty(); }));
        EXPECT_TRUE(prompters().isEmpty()) << "no prompt asks for a nameless variable";
        EXPECT_EQ(TransferHost::ForcedRollAnswers(ann), answers) << "the roll was made and answered";
        for (MultiPrompter *prompter : prompters())
            answer(prompter, QStringLiteral("5"));
        EXPECT_EQ(namelessValues(), shipped) << "nothing nameless was written";
    }
}

// What is typed is a roll text: one that holds a word the roll would read as
// 0 is refused with a message, the prompt stays with the text for the user
// to mend, and a dice roll typed then is taken and rolled.
TEST_F(ProgramForcedRoll, AValueThatReadsNoNumberIsRefusedAndThePromptKeepsIt)
{
    WireJoiner ann(QStringLiteral("Ann"));
    ASSERT_NO_FATAL_FAILURE(joinAsGameMaster(ann));
    ann.ForceRoll(QStringLiteral("$bonus$+1"), {QStringLiteral("Gm")});
    ASSERT_TRUE(WaitFor([&] { return promptFor(fieldLabel(QStringLiteral("bonus"))); }));
    const QPointer<MultiPrompter> bonus = promptFor(fieldLabel(QStringLiteral("bonus")));
    auto *field = qobject_cast<ExpandingEditField *>(bonus->Fields().value(0));
    ASSERT_TRUE(field);
    answer(bonus, QStringLiteral("abc"));
    EXPECT_TRUE(WaitFor([] {
        return ConsoleHas(QStringLiteral("The variable's value was not taken.\n\n'abc' is neither a number nor dice, "
                                         "and a roll would count it as 0. Please type a number or a roll, such as 2 "
                                         "or 1d6+1, or put a text in double quotes."));
    }));
    WaitFor([] { return false; }, 100);
    ASSERT_TRUE(bonus && bonus->isVisible()) << "the prompt stays open";
    EXPECT_EQ(field->toPlainText(), QStringLiteral("abc"));
    EXPECT_TRUE(TransferHost::StoredVariable(QStringLiteral("bonus")).isNil());
    EXPECT_EQ(TransferHost::ForcedRollAnswers(ann), 0) << "nothing was rolled as 0";

    field->selectAll();
    answer(bonus, QStringLiteral("1d6+2"));
    EXPECT_TRUE(ann.WaitFor([&] { return TransferHost::ForcedRollAnswers(ann) == 1; })) << "OK rolled and answered";
    EXPECT_EQ(TransferHost::StoredVariable(QStringLiteral("bonus")).toString(), QStringLiteral("1d6+2"));
    EXPECT_TRUE(WaitFor([&] { return !bonus; })) << "the prompt went";
}

// The prompt belongs to the dice set it named: renamed while it waits, the
// set takes the answer under its new name and the roll is made; deleted,
// OK says that the set is gone and that the roll was not made. Both once
// ended in "Couldn't get current diceset in DiceSets_Variables_AddVariable()".
TEST_F(ProgramForcedRoll, APromptsAnswerGoesToItsSetRenamedMeanwhileAndADeletedSetIsToldOf)
{
    WireJoiner ann(QStringLiteral("Ann"));
    ASSERT_NO_FATAL_FAILURE(joinAsGameMaster(ann));
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "the set is deleted" : "the set is renamed");
        const QString name = deleted ? QStringLiteral("Doomed Set") : QStringLiteral("Old Set");
        DiceSetPtr set = DiceSetClass::New();
        set->SetDiceSetName(name, true);
        Cache_DiceSets::DiceSets_AddUpdateDiceSet(set);
        Cache_DiceSets::DiceSets_SetCurSet(name);
        ASSERT_EQ(Cache_DiceSets::DiceSets_CurDiceSetString(), name);
        Prompts::ConsoleMessages().clear();
        const int answers = TransferHost::ForcedRollAnswers(ann);
        const QString variable = deleted ? QStringLiteral("grit") : QStringLiteral("edge");
        ann.ForceRoll(QLatin1Char('$') + variable + QStringLiteral("$+1"), {QStringLiteral("Gm")});
        const QString label = QStringLiteral("New Variable Value: (") + variable + QStringLiteral(") in diceset: ") + name;
        ASSERT_TRUE(WaitFor([&] { return promptFor(label); }));
        const QPointer<MultiPrompter> prompter = promptFor(label);
        if (deleted) {
            Cache_DiceSets::DiceSets_DeleteDiceSet(Cache_DiceSets::DiceSets_CurDiceSet());
            ASSERT_FALSE(Cache_DiceSets::DiceSets_HasSetNamed(name));
        } else {
            ASSERT_FALSE(Cache_DiceSets::DiceSets_RenameDiceSet(name, QStringLiteral("New Set")));
            // The prompt names the set as it is called now, whole.
            const QString renamed = QStringLiteral("New Variable Value: (edge) in diceset: New Set");
            EXPECT_EQ(promptFor(renamed), prompter.data());
            EXPECT_FALSE(promptFor(label)) << "the old name is gone";
            for (QLabel *shown : prompter->findChildren<QLabel *>())
                if (shown->isVisible() && shown->text() == renamed)
                    EXPECT_LE(shown->sizeHint().width(), shown->width());
        }
        answer(prompter, QStringLiteral("3"));
        if (deleted) {
            const QString told = QStringLiteral("The variable was not added, and the roll Ann forced was not made: "
                                                "the dice set 'Doomed Set' has been deleted.");
            EXPECT_TRUE(WaitFor([&] { return ConsoleHas(told); })) << Prompts::ConsoleMessages().join(u'\n').toStdString();
            WaitFor([] { return false; }, 100);
            EXPECT_EQ(TransferHost::ForcedRollAnswers(ann), answers) << "nothing was rolled";
            EXPECT_TRUE(TransferHost::StoredVariable(variable).isNil()) << "nor added to another set";
        } else {
            EXPECT_TRUE(ann.WaitFor([&] { return TransferHost::ForcedRollAnswers(ann) == answers + 1; }))
                << "rolled and answered";
            const DiceSetPtr renamed = Cache_DiceSets::DiceSets_GetDiceSet(QStringLiteral("New Set"));
            ASSERT_TRUE(renamed);
            EXPECT_EQ(renamed->Table_Variables()->ValueForKey(QStringLiteral("edge"), DiceSetColumns::kVariableValue)
                          .toString(),
                      QStringLiteral("3"));
            EXPECT_TRUE(StoredBytes(renamed->location->AbsolutePath()).contains("edge")) << "its file was written";
        }
        EXPECT_FALSE(ConsoleHas(QStringLiteral("Couldn't get current diceset")));
        EXPECT_TRUE(WaitFor([&] { return !prompter; }));
    }
}

// Prompts of several forced rolls open a step down and right of each other,
// so that none hides the one before it; past the bound a forcer's further
// rolls that need a variable are dropped with one line in the console.
TEST_F(ProgramForcedRoll, PromptsCascadeAndAForcerKeepsABoundedNumberOpen)
{
    WireJoiner ann(QStringLiteral("Ann"));
    ASSERT_NO_FATAL_FAILURE(joinAsGameMaster(ann));
    constexpr int kBound = 20;
    for (int i = 0; i < kBound + 5; ++i)
        ann.ForceRoll(QStringLiteral("$v%1$+1").arg(i), {QStringLiteral("Gm")});
    ASSERT_TRUE(WaitFor([&] { return promptFor(fieldLabel(QStringLiteral("v%1").arg(kBound - 1))); }));
    WaitFor([] { return false; }, 200);
    EXPECT_EQ(prompters().size(), kBound);
    EXPECT_FALSE(promptFor(fieldLabel(QStringLiteral("v%1").arg(kBound))));
    const QString told = QStringLiteral("Ann has forced more rolls that need a variable than can wait for your answer: "
                                        "further such rolls Ann forces are not made until you have answered the 20 "
                                        "that wait.");
    EXPECT_EQ(Prompts::ConsoleMessages().filter(told).size(), 1);
    for (int i = 1; i < 5; ++i) {
        const QPoint before = promptFor(fieldLabel(QStringLiteral("v%1").arg(i - 1)))->pos();
        const QPoint at = promptFor(fieldLabel(QStringLiteral("v%1").arg(i)))->pos();
        EXPECT_GT(at.x(), before.x()) << i;
        EXPECT_GT(at.y(), before.y()) << i;
    }
    // One answered makes room for the next.
    promptFor(fieldLabel(QStringLiteral("v0")))->CancelB->click();
    ASSERT_TRUE(WaitFor([&] { return prompters().size() == kBound - 1; }));
    ann.ForceRoll(QStringLiteral("$again$+1"), {QStringLiteral("Gm")});
    EXPECT_TRUE(WaitFor([&] { return promptFor(fieldLabel(QStringLiteral("again"))); }));
    EXPECT_EQ(TransferHost::ForcedRollAnswers(ann), 0);
}

} // namespace

// An answer whose result shows no text (a script that only prints, a roll
// that is only a sound) is still an answer: the forcer, which reads it as
// every copy reads what comes off the wire, gets it once, as the roller and
// the others see it when it is public, whether the host rolled or a joined
// copy did.
TEST_F(ProgramForcedRoll, AnAnswerWhoseResultShowsNoTextReachesTheForcerOnceAsTheOthersSeeIt)
{
    makeDataFile(QStringLiteral("User_Data/Scripts/Msg.xml"),
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><Object Type=\"ScriptFileClass\">"
                 "<Script Type=\"String\">Print \"line from script\"</Script></Object></Root>");
    Communications::Session &host = Communications::Current();
    RecordingWindow hostWindow;
    host.RegisterWindow(&hostWindow);
    const auto unregister = qScopeGuard([&] { host.windows.removeAll(&hostWindow); });
    // Two copies that decode what comes as the program does; Ann forces.
    Copy ann;
    Copy bob;
    for (Copy *copy : {&ann, &bob}) {
        copy->name = copy == &ann ? QStringLiteral("Ann") : QStringLiteral("Bob");
        copy->session = std::make_unique<Communications::Session>();
        {
            Communications::SessionScope scope(copy->session.get());
            copy->session->RegisterWindow(&copy->window);
            copy->session->CreateOwnParticipant(copy->name, copy->name);
            copy->session->Join(QStringLiteral("127.0.0.1"), port);
        }
        ASSERT_TRUE(WaitFor([&] { return TransferHost::Paired(copy->name) && copy->session->GetParticipant(copy->name); }));
    }
    const auto end = qScopeGuard([&] {
        for (Copy *copy : {&ann, &bob}) {
            Communications::SessionScope scope(copy->session.get());
            copy->session->windows.clear();
            copy->session->Disconnect();
        }
    });
    ASSERT_TRUE(TransferHost::MakeGameMaster(ann.name));
    ASSERT_TRUE(WaitFor([&] {
        const ParticipantPtr seen = ann.session->GetParticipant(ann.name);
        return seen && seen->IsGM();
    }));

    constexpr double kMarker = 100;
    const auto isMarker = [](const MessageClassPtr &m) { return m->ForceRollReturned_Result() == kMarker; };
    const auto answers = [&](const RecordingWindow &window) {
        QList<MessageClassPtr> seen;
        for (const MessageClassPtr &m : window.received)
            if (m->MessageType() == 17 && !isMarker(m))
                seen << m;
        return seen;
    };
    const auto markers = [&](const RecordingWindow &window) {
        return std::count_if(window.received.begin(), window.received.end(),
                             [&](const MessageClassPtr &m) { return m->MessageType() == 17 && isMarker(m); });
    };
    const auto force = [&](const QString &roller, const QString &text, bool returnPublic) {
        Communications::SessionScope scope(ann.session.get());
        auto request = std::make_shared<MessageClass>();
        request->CreateAs_ForceRoll(text, NameList({roller}), returnPublic);
        ann.session->SendMessage(request, false, nullptr, true);
    };

    struct Case {
        QString roll;
        double result;
        bool onlySound;
    } rolls[] = {{QStringLiteral("Script(Msg)"), 0, false},
                 {QStringLiteral("#DiceRoll_d20.wav#"), 0, true},
                 {QStringLiteral("1d1"), 1, false}};
    for (const QString &roller : {QStringLiteral("Gm"), QStringLiteral("Bob")}) {
        RecordingWindow &rollerWindow = roller == u"Gm" ? hostWindow : bob.window;
        RecordingWindow &bystander = roller == u"Gm" ? bob.window : hostWindow;
        for (const Case &c : rolls) {
            for (const bool returnPublic : {true, false}) {
                SCOPED_TRACE((roller + u' ' + c.roll + (returnPublic ? QStringLiteral(" public") : QStringLiteral(" private"))).toStdString());
                for (RecordingWindow *window : {&hostWindow, &ann.window, &bob.window})
                    window->received.clear();
                force(roller, c.roll, returnPublic);
                // A public answer of a known result after it: once each copy
                // has that one, whatever the roll brings has come before it.
                force(roller, QString::number(kMarker), true);
                ASSERT_TRUE(WaitFor([&] {
                    return markers(ann.window) == 1 && markers(rollerWindow) == 1 && markers(bystander) == 1;
                }));
                const QList<MessageClassPtr> got = answers(ann.window);
                const int othersSee = returnPublic ? 1 : 0;
                EXPECT_EQ(answers(rollerWindow).size(), othersSee) << "the roller's own copy";
                EXPECT_EQ(answers(bystander).size(), othersSee) << "the copy that neither forced nor rolled";
                EXPECT_EQ(got.size(), 1) << "the forcer gets the answer once";
                if (got.size() != 1)
                    continue;
                EXPECT_EQ(got.first()->Sender(), roller);
                EXPECT_EQ(got.first()->ForceRollReturned_Forcer(), ann.name);
                EXPECT_EQ(got.first()->ForceRollReturned_ShowPublic(), returnPublic);
                EXPECT_EQ(got.first()->ForceRollReturned_Result(), c.result);
                EXPECT_EQ(got.first()->ForceRollReturned_AllSounds(), c.onlySound);
                const StyledTextPtr shown = got.first()->ForceRollReturned_StyledText();
                ASSERT_TRUE(shown);
                for (const RecordingWindow *window : {&rollerWindow, &bystander})
                    for (const MessageClassPtr &m : answers(*window)) {
                        ASSERT_TRUE(m->ForceRollReturned_StyledText());
                        EXPECT_EQ(m->ForceRollReturned_StyledText()->Text(), shown->Text()) << "all see the same result";
                    }
            }
        }
    }
    EXPECT_TRUE(ConsoleHas(QStringLiteral("line from script")));
}
