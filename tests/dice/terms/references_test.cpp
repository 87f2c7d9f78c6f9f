// Terms that reach beyond the roll: table rolls, forced roll requests to
// other participants and script calls, with the hooks the higher libraries
// install, and the depth limit on rolls that roll one another.
#include "termtestsupport.h"

#include "dice/terms/rollresult.h"
#include "dice/terms/tablerequest_p.h"
#include "platform/dictionary.h"
#include "tables/tableclass.h"
#include "tables/tablehooks.h"

namespace {

// The lambdas these helpers install capture the fixture itself and write into its members, so a
// test installs what it needs first, rolls next and reads asked, sent or passed last. A second
// install replaces the hooks of the first, which the tests with several cases rely on.
class ReferencesTest : public TermTestBase
{
protected:
    // The table lookup holds a pointer to this fixture, so it is emptied while the fixture still
    // exists, before the base class cleans up.
    void TearDown() override
    {
        Tables::SetTableFileLookup({});
        TermTestBase::TearDown();
    }
    static Variant key(const DiceValuePtr &t, const char *name) { return t->Value(QLatin1String(name)); }

    // Tables by file name; every name asked for is recorded.
    void installTables(const QHash<QString, TablePtr> &tables)
    {
        // The name is recorded before the search, so a miss is recorded too. A table that is not
        // in the hash comes back as a nil Variant.
        Tables::SetTableFileLookup([this, tables](const QString &name, GeneralinfoPtr &, const Variant &) {
            asked.append(name);
            return tables.contains(name) ? Variant(tables.value(name)) : Variant();
        });
    }
    static TablePtr table(const QStringList &columns, const QStringList &row)
    {
        // Builds a table of one row. The column names set the width, so row needs at least as many
        // cells as columns has names, or row.at(c) runs past its end.
        const TablePtr t = TableClass::New(1, int(columns.size()));
        for (int c = 0; c < columns.size(); ++c) {
            t->SetColumnName(c, columns.at(c));
            t->thisTable.set(0, c, row.at(c));
        }
        return t;
    }

    // A network that records the force-roll messages it is asked to send.
    struct Sent {
        QString rollText;
        QStringList recipients;
        bool returnPublic;
    };
    // Leaving selected out means that Bo alone is picked in the chat window. An empty optional is
    // different from an empty list: it stands for a chat window that would not give a selection.
    // The flags and the list are captured by value because the hooks are called long after this
    // function has returned.
    void installNetwork(bool gameMaster, bool connected, bool chatWindow,
                        std::optional<QStringList> selected = QStringList{"Bo"})
    {
        DiceTerms::NetworkHooks hooks;
        hooks.isGM = [gameMaster] { return gameMaster; };
        hooks.hasConnection = [connected] { return connected; };
        hooks.everyoneElse = [] { return QStringList{"Al", "Bo", "Cy"}; };
        hooks.hasChatWindow = [chatWindow] { return chatWindow; };
        hooks.selectedParticipants = [selected] { return selected; };
        hooks.sendForceRoll = [this](const QString &text, const QStringList &to, bool returnPublic) {
            sent.append({text, to, returnPublic});
        };
        DiceTerms::SetNetworkHooks(hooks);
    }

    // A script runtime whose scripts return a roll of a fixed text.
    struct FakeScript : Object {
        explicit FakeScript(QString text) : rollText(std::move(text)) {}
        QString rollText;
    };
    void installScripts(const QHash<QString, QString> &scripts)
    {
        DiceTerms::ScriptHooks hooks;
        // A null script is how the runtime says that the name is unknown. The second argument
        // plays no part in the search.
        hooks.getScript = [scripts](const QString &name, const QString &) -> ObjectPtr {
            return scripts.contains(name) ? std::make_shared<FakeScript>(scripts.value(name)) : nullptr;
        };
        // The cast needs no check, because the getScript hook above makes nothing but FakeScript
        // objects. The parameters are stored before the script's text is rolled, so when a script
        // calls another one, passed ends up with those of the innermost call.
        hooks.runScriptForRoll = [this](const ObjectPtr &script, const QString &diceSet, const TablePtr &,
                                        const DictionaryPtr &parameters) {
            passed = parameters;
            const RollPtr r = RollClass::New(TablePtr());
            // The text is rolled as an ordinary expression with the same hooks in place, which is
            // what lets a script call itself in the depth test.
            r->Calculate(diceSet, std::static_pointer_cast<FakeScript>(script)->rollText, true);
            return r;
        };
        DiceTerms::SetScriptHooks(hooks);
    }

    QStringList asked;
    QList<Sent> sent;
    DictionaryPtr passed;
};

// --- Table rolls -------------------------------------------------------------------------

TEST_F(ReferencesTest, TableRollTakesTheLinkedRollsValue)
{
    // The first roll names no column and gets 7 from "Value"; the last one in this test names
    // "Other" and gets 9. LinkedRollName keeps the quotes of the text, while the lookup is asked
    // for the bare name.
    installTables({{"Loot", table({"Value", "Other"}, {"Roll=7", "Roll=9"})}});
    const RollPtr r = roll(QStringLiteral("|\"Loot\"|"));
    const DiceValuePtr t = firstTerm(r);
    EXPECT_EQ(r->GetValue(), 7);
    EXPECT_EQ(key(t, "RollType").toInteger(), DiceValueClass::KindTable);
    EXPECT_EQ(key(t, "LinkedRollName").toString(), QStringLiteral("\"Loot\""));
    EXPECT_EQ(key(t, "Calc").toString(), QString());
    EXPECT_EQ(t->GetValue(), 7); // later values come from the linked roll
    EXPECT_EQ(asked, QStringList{"Loot"});
    EXPECT_EQ(shownText(r), QStringLiteral("7"));

    // The second option names the column to roll.
    EXPECT_EQ(roll(QStringLiteral("|\"Loot\", \"\", , \"Other\"|"))->GetValue(), 9);
}

// Only a quoted name is looked up. Without quotes the term counts 0 and its source text is shown
// unchanged, bars included, although a table of that name is installed.
TEST_F(ReferencesTest, BareTableNameRollsNothingAndShowsTheNameGrey)
{
    installTables({{"Loot", table({"Value"}, {"Roll=7"})}});
    const RollPtr r = roll(QStringLiteral("|Loot|"));
    EXPECT_EQ(r->GetValue(), 0);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(shown(r), QStringLiteral("y:|Loot|"));
}

TEST_F(ReferencesTest, TableParametersBecomeNamesAndOptions)
{
    struct Case {
        const char *name;
        QString parameters;
        QString table, sub;
        QStringList options;
    };
    // The first two quoted pieces are the table and its sub-table, and what follows becomes
    // options. A piece in dice notation is rolled and its value used: 2d6 in third place gives
    // "7". In fourth place after a text it adds no option, so only "x" is left. An empty third
    // piece still holds its place as an empty option when a fourth follows.
    const QList<Case> cases{
        {"names only", "\"A\", \"B\"", "A", "B", {}},
        {"empty third, text fourth", "\"A\", \"B\", , \"x\"", "A", "B", {"", "x"}},
        {"text third, dice fourth", "\"A\", \"B\", \"x\", 2d6", "A", "B", {"x"}},
        {"dice third, text fourth", "\"A\", \"B\", 2d6, \"x\"", "A", "B", {"7", "x"}},
        {"one option", "\"A\", \"B\", \"x\"", "A", "B", {"x"}},
        {"bare word", "A", "", "", {}},
        {"quoted commas stay", "\"A, B\"", "A, B", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TableTerms::Request request = TableTerms::ReadParameters(c.parameters, [](const QString &piece) {
            // The draws 3 and 4 make 2d6 come to 7. They are fed anew for each piece, and cleared
            // after it because a piece without dice would leave them waiting for a later roll.
            feed({3, 4});
            const RollPtr r = RollClass::New(TablePtr());
            r->Calculate(QStringLiteral("Default Set"), piece, false);
            DICE::GetRandomizer().ClearFedDraws();
            return r;
        });
        EXPECT_EQ(request.tableName, c.table);
        EXPECT_EQ(request.subTableName, c.sub);
        QStringList options;
        for (const Variant &v : request.options->ListData)
            options.append(v.toString());
        EXPECT_EQ(options, c.options);
    }
}

TEST_F(ReferencesTest, TableThatRollsItselfStopsWithAMessage)
{
    // The one cell rolls its own table again. Unlike the script chain at the end of these tests,
    // which keeps the ones added on the way, this chain loses them: the total is 0, not 64. The
    // error is told once, not at each level on the way back.
    installTables({{"Self", table({"Value"}, {"Roll=1+|\"Self\"|"})}});
    const RollPtr r = roll(QStringLiteral("|\"Self\"|"));
    EXPECT_EQ(r->GetValue(), 0); // the whole chain cut at the limit counts 0
    ASSERT_EQ(console.errors().size(), 1);
    EXPECT_TRUE(console.errors().first().contains(QStringLiteral("goes through more than 64")));
}

// --- Forced roll requests -------------------------------------------------------------------

TEST_F(ReferencesTest, ForcedRollWithoutNetworkTellsTheUser)
{
    // No network hooks are installed in this test. The request is turned down with a notice, not
    // an error, and the term stays usable: it counts 0, keeps its text with the question marks and
    // shows nothing.
    const RollPtr r = roll(QStringLiteral("?1d20?"));
    const DiceValuePtr t = firstTerm(r);
    EXPECT_EQ(r->GetValue(), 0);
    EXPECT_EQ(key(t, "RollType").toInteger(), DiceValueClass::KindForcedRoll);
    EXPECT_EQ(key(t, "Calc").toString(), QStringLiteral("?1d20?"));
    EXPECT_EQ(console.notices(),
              QStringList{"You must be connected to other machines in order to force others to make rolls."});
    EXPECT_EQ(t->GetValue(), 0);
    // These are null pointers, not empty lists, so a caller has to test them before use.
    EXPECT_EQ(t->RollSounds(), nullptr);
    EXPECT_EQ(t->RollStrings(), nullptr);
    EXPECT_EQ(t->RollScripts(true), nullptr);
    EXPECT_EQ(shown(r), QString());
}

TEST_F(ReferencesTest, ForcedRollIsSentToTheRightParticipants)
{
    struct Case {
        const char *name;
        QString text;
        bool chatWindow;
        QString rollText;
        QStringList to;
        bool returnPublic;
    };
    // The pieces are the roll, whether it goes to everyone, and whether the answer is public. Left
    // out, they mean everyone and not public. The roll text is trimmed and a comma inside quotes
    // does not end it, so the last case sends 3d6 "a,b" to Bo alone.
    const QList<Case> cases{
        {"everyone", "?1d20?", true, "1d20", {"Al", "Bo", "Cy"}, false},
        {"selected", "?1d20,no?", true, "1d20", {"Bo"}, false},
        {"everyone, public", "?1d20,yes,yes?", true, "1d20", {"Al", "Bo", "Cy"}, true},
        {"a blank before the flag is no true word", "?1d20,yes, yes?", true, "1d20", {"Al", "Bo", "Cy"}, false},
        {"quoted comma belongs to the roll", "? 3d6 \"a,b\" , no?", true, "3d6 \"a,b\"", {"Bo"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The list belongs to the fixture and grows with each request, so it is emptied here for
        // the count of one below to speak of this case only.
        sent.clear();
        installNetwork(true, true, c.chatWindow);
        roll(c.text);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.first().rollText, c.rollText);
        EXPECT_EQ(sent.first().recipients, c.to);
        EXPECT_EQ(sent.first().returnPublic, c.returnPublic);
    }
    EXPECT_TRUE(console.all().isEmpty());
}

TEST_F(ReferencesTest, ForcedRollRefusals)
{
    // Neither the role nor the connection is given, yet the only notice is about the role: one
    // refusal gives one message. Notices pile up in the console, hence the clearing between the
    // steps.
    installNetwork(false, false, true);
    roll(QStringLiteral("?1d20?"));
    EXPECT_EQ(console.notices(),
              QStringList{"You must be a Game Master in order to force others to make rolls."});
    Prompts::ConsoleMessages().clear();

    installNetwork(true, true, false);
    roll(QStringLiteral("?1d20,no?"));
    EXPECT_EQ(console.notices(), QStringList{"In order to send the roll request privately, please make sure your "
                                             "chat window is open and the desired recipients are selected."});
    Prompts::ConsoleMessages().clear();

    // The chat window is open but yields no selection. The request is dropped silently, unlike the
    // one above, where a closed window earns a notice.
    installNetwork(true, true, true, std::nullopt); // the chat window refused the selection
    roll(QStringLiteral("?1d20,no?"));
    installNetwork(true, true, true);
    roll(QStringLiteral("?,yes?")); // no roll text: nothing sent, nothing said
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(console.all().isEmpty());
}

// --- Script calls ----------------------------------------------------------------------------

TEST_F(ReferencesTest, ScriptParametersArriveByNumberAndName)
{
    struct Case {
        const char *name;
        QString text;
        QList<std::pair<QString, QString>> parameters;
    };
    // A named parameter is stored twice, under its name and then under its number, and the number
    // counts its place among the parameters: in "3, bonus=2" the second gives bonus and Param2. An
    // empty piece uses up a number as well. The order of the pairs matters, as the lists are
    // compared entry by entry.
    const QList<Case> cases{
        {"none", "Script(Attack)", {}},
        {"numbered and named", "Script(Attack, 3, bonus=2)", {{"Param1", "3"}, {"bonus", "2"}, {"Param2", "2"}}},
        {"quoted commas", "Script(\"Attack\", \"a, b\")", {{"Param1", "a, b"}}},
        {"quotes kept after =", "Script(Attack, bonus=\"x\")", {{"bonus", "\"x\""}, {"Param1", "\"x\""}}},
        {"quotes taken before =", "Script(Attack, \"bonus = x\")", {{"bonus", "x"}, {"Param1", "x"}}},
        {"empty piece", "Script(Attack, , 4)", {{"Param1", ""}, {"Param2", "4"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        installScripts({{"Attack", "5"}});
        // Without this, the dictionary of the case before would satisfy the check below even if
        // the script had never been run.
        passed.reset();
        const RollPtr r = roll(c.text);
        EXPECT_EQ(r->GetValue(), 5);
        ASSERT_TRUE(passed);
        QList<std::pair<QString, QString>> got;
        for (int i = 0; i < passed->count(); ++i)
            got.append({passed->key(i), passed->valueAt(i).toString()});
        EXPECT_EQ(got, c.parameters);
        const DiceValuePtr t = firstTerm(r);
        EXPECT_EQ(t->RollScripts(false)->Implode(QStringLiteral(",")), QStringLiteral("Attack"));
        // Both keys must lead to the very same roll object, not to two equal ones.
        EXPECT_EQ(key(t, "ScriptResult").as<RollClass>(), key(t, "Rolls").as<RollClass>());
    }
}

TEST_F(ReferencesTest, ScriptCallDisplay)
{
    // A script's number is shown with its total and then its note. A result of 0 or of -999888776
    // leaves just the note on display.
    installScripts({{"Hit", "5 \"boom\""}, {"Say", "0 \"hello\""}, {"Mark", "-999888776 \"plain\""}});
    EXPECT_EQ(shown(roll(QStringLiteral("Script(Hit)"))), QStringLiteral("k:5|k:=|R:5|k: |b:boom"));
    EXPECT_EQ(shown(roll(QStringLiteral("Script(Say)"))), QStringLiteral("b:hello"));
    EXPECT_EQ(shown(roll(QStringLiteral("Script(Mark)"))), QStringLiteral("b:plain"));
}

// The term counts 0 in a sum, but its Result stays nil, which tells a missing script from one that
// returned 0. The name is still listed among the roll's scripts, and an empty name gives the same
// message with nothing after the dash.
TEST_F(ReferencesTest, ScriptNotFoundShowsItsNameAndHasNoResult)
{
    const RollPtr r = roll(QStringLiteral("Script(Fireball)"));
    const DiceValuePtr t = firstTerm(r);
    EXPECT_EQ(r->GetValue(), 0);
    EXPECT_TRUE(key(t, "Result").isNil());
    EXPECT_EQ(t->RollScripts(false)->Implode(QStringLiteral(",")), QStringLiteral("Fireball"));
    EXPECT_EQ(shown(r), QStringLiteral("b:Script not found - Fireball"));
    EXPECT_EQ(shownText(roll(QStringLiteral("Script()"))), QStringLiteral("Script not found - "));
}

TEST_F(ReferencesTest, ScriptNotFoundTextIsNeverRolled)
{
    // A name that would turn into roll language if the message were parsed.
    feed({6, 6, 6});
    // Only the outermost quotes are taken off, so the name is x" + 3d6 "y. Parsed as a roll it
    // would use up the three fed sixes, which is why the last check looks for one still waiting.
    const RollPtr r = roll(QStringLiteral("Script(\"x\" + 3d6 \"y\")"));
    EXPECT_EQ(r->GetValue(), 0);
    EXPECT_EQ(shownText(r), QStringLiteral("Script not found - x\" + 3d6 \"y"));
    EXPECT_EQ(DICE::GetRandomizer().InRange(1, 6), 6); // no die was drawn
}

TEST_F(ReferencesTest, ScriptThatCallsItselfStopsAtTheDepthLimit)
{
    installScripts({{"Self", "1+Script(Self)"}});
    const RollPtr r = roll(QStringLiteral("Script(Self)"));
    // Each of the 64 permitted runs adds 1, and the call beyond them counts 0, so the sum is 64
    // and the work done before the limit is kept.
    EXPECT_EQ(r->GetValue(), 64);
    ASSERT_EQ(console.errors().size(), 1);
    EXPECT_TRUE(console.errors().first().contains(QStringLiteral("runs through more than 64")));
}

} // namespace
