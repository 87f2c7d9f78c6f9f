// What a dice-roll script hands back to the roll that called it, and the
// whole road from a roll text through a dice-set script and back.
#include "scriptingfixture.h"

#include "dice/eval/rollclass.h"
#include "dice/sets/cache_dicesets.h"
#include "platform/styledtext.h"
#include "scripting/scriptsmodule.h"

namespace {

// Rolls texts that call dice-set scripts and checks the number and the text that come back. A test
// first puts its script into the default set with addSetScript, since the roll finds it there by
// name. rollOf then evaluates a text such as Script(S), GetValue gives the number and shownText
// the text. Failing and endlessly nested scripts are checked through the console and through
// ScriptsModule::RunDepth, which must be back at zero once the outer roll has ended.
RollPtr rollOf(const QString &text)
{
    const RollPtr roll = RollClass::New(TablePtr());
    roll->Calculate(DiceSetNames::kDefaultSet, text, true);
    return roll;
}

// Show hands its text back through the pointer passed in. A roll that leaves it null gives an
// empty string here, so callers can search the result without a check of their own.
QString shownText(const RollPtr &roll)
{
    StyledTextPtr shown;
    roll->Show(shown, true, false);
    return shown ? shown->Text() : QString();
}

} // namespace

TEST_F(ScriptingTest, ReturnPairsBecomeTheRollsNumberAndText)
{
    struct Case {
        const char *name;
        QString script;
        double value;
        QString shownContains;
    };
    // The number -999888776 counts as no number at all, so the value is 0 while "hit" still shows.
    // A later call replaces both parts: after ReturnValue(7, "a"), ReturnValue("b") leaves 0 and
    // "b", not 7 and "b". In the last case [x] and d6 must come through as plain text.
    const QList<Case> cases = {
        {"number and text", QStringLiteral("ReturnValue(7, \"hit\")"), 7, QStringLiteral("hit")},
        {"text and number", QStringLiteral("ReturnValue(\"hit\", 7)"), 7, QStringLiteral("hit")},
        {"text only", QStringLiteral("ReturnValue(\"hit\")"), 0, QStringLiteral("hit")},
        {"marker number acts as text only", QStringLiteral("ReturnValue(-999888776, \"hit\")"), 0, QStringLiteral("hit")},
        {"number only", QStringLiteral("ReturnValue(3.5)"), 3.5, QString()},
        {"number written with an exponent", QStringLiteral("ReturnValue(1e20, \"far\")"), 1e20, QStringLiteral("far")},
        {"tiny number", QStringLiteral("ReturnValue(0.000001)"), 0.000001, QString()},
        {"last call wins whole", QStringLiteral("ReturnValue(7, \"a\")\nReturnValue(\"b\")"), 0, QStringLiteral("b")},
        {"quotes show as typed", QStringLiteral("ReturnValue(2, \"say \"\"hi\"\" [x] d6\")"), 2,
         QStringLiteral("say \"hi\" [x] d6")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case stores its script under the one name S, so the roll below must find this
        // round's text and not the one before.
        addSetScript(defaultSet(), QStringLiteral("S"), c.script);
        const RollPtr roll = rollOf(QStringLiteral("Script(S)"));
        // The comparison scales with the size of the numbers, so it serves 1e20 and 0.000001
        // alike.
        EXPECT_DOUBLE_EQ(roll->GetValue(), c.value);
        // The cases that return a number only leave this field empty. Every string contains the
        // empty one, so the check would prove nothing for them.
        if (!c.shownContains.isEmpty())
            EXPECT_TRUE(shownText(roll).contains(c.shownContains)) << shownText(roll).toStdString();
        EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(ScriptingTest, ScriptStoringNothingReturnsAnEmptyTextNotAnEarlierRunsValue)
{
    addSetScript(defaultSet(), QStringLiteral("First"), QStringLiteral("ReturnValue(5, \"gold\")"));
    addSetScript(defaultSet(), QStringLiteral("Quiet"), QStringLiteral("Dim x As Integer = 1"));
    // Both rolled by one menu script: the second does not see the first's value.
    EXPECT_TRUE(runMenu(QStringLiteral("SetGlobalVariableString \"r\", RollDice_String(\"Script(First)\")\n"
                                       "SetGlobalVariableString \"q\", RollDice_String(\"Script(Quiet)\")")));
    // Finding "gold" here proves that the first script ran and returned its text; without that,
    // its absence from "q" would say nothing.
    EXPECT_TRUE(ScriptsModule::GetGlobalVariableString(QStringLiteral("r")).contains(QStringLiteral("gold")));
    EXPECT_FALSE(ScriptsModule::GetGlobalVariableString(QStringLiteral("q")).contains(QStringLiteral("gold")));
}

TEST_F(ScriptingTest, ScriptErrorOfAnInnerRunReachesNoOtherRun)
{
    addSetScript(defaultSet(), QStringLiteral("Broken"), QStringLiteral("Dim x As Integer = \"no\""));
    // Broken fails by putting a text into an Integer, and it is rolled while Outer is still
    // running, so two runs are open when the error happens.
    addSetScript(defaultSet(), QStringLiteral("Outer"), QStringLiteral("Dim v As Double = RollDice(\"Script(Broken)\")"));
    const RollPtr roll = rollOf(QStringLiteral("Script(Outer)"));
    EXPECT_FALSE(shownText(roll).contains(QStringLiteral("[Script Error]")));
    EXPECT_EQ(ScriptsModule::RunDepth(), 0);
}

TEST_F(ScriptingTest, MenuScriptIsToldItHasNoReturnValue)
{
    EXPECT_TRUE(runMenu(QStringLiteral("ReturnValue(1, \"x\")\nPrint \"after\"")));
    // The refusal does not end the script: the Print after it still runs.
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("The ReturnValue Method is not valid for a general script"),
                                       QStringLiteral("Script Message:\n\nafter")}));
}

TEST_F(ScriptingTest, ScriptLootReadsAVariableRollsOnATableAndReturnsIntoTheRoll)
{
    EXPECT_TRUE(runMenu(QStringLiteral("SetTableValue \"Treasure\", \"Hoard\", \"gems\", \"Item\", \"ruby\"\n"
                                       "SetVariableValue_DiceSet \"Bonus\", 3, \"Default Set\"")));
    EXPECT_TRUE(exists(QStringLiteral("User_Data/TableData/Treasure.xml")));
    addSetScript(defaultSet(), QStringLiteral("Loot"),
                 QStringLiteral("Dim bonus As Double = GetVariableValue(\"Bonus\")\n"
                                "Dim item As String = LookupFromTable_String(\"Treasure\", \"Hoard\", \"gems\", \"Item\")\n"
                                "ReturnValue(bonus + 2, item + \" \"\"shiny\"\"\")"));
    // Drops whatever the preparing menu script wrote, so the last check sees the roll's own output
    // only.
    clearConsole();
    const RollPtr roll = rollOf(QStringLiteral("Script(\"Loot\") + 1"));
    // The stored bonus 3 plus 2 makes the script return 5, and the "+ 1" of the roll text makes it
    // 6.
    EXPECT_DOUBLE_EQ(roll->GetValue(), 6);
    EXPECT_TRUE(shownText(roll).contains(QStringLiteral("ruby \"shiny\""))) << shownText(roll).toStdString();
    EXPECT_TRUE(console().isEmpty()) << console().join(QLatin1Char('|')).toStdString();
}

TEST_F(ScriptingTest, ScriptRollingItselfStopsWithAReportInsteadOfOverflowing)
{
    // Each run rolls the script again before it reaches its own ReturnValue, so without a limit on
    // nesting no run would ever finish.
    addSetScript(defaultSet(), QStringLiteral("Self"),
                 QStringLiteral("Dim v As Double = RollDice(\"Script(Self) + 1\")\nReturnValue(v, \"\")"));
    const RollPtr roll = rollOf(QStringLiteral("Script(Self)"));
    // Each run that finishes passes its value to the one that called it, which adds 1. A result
    // above zero shows that the runs were unwound and not dropped.
    EXPECT_GT(roll->GetValue(), 0);
    EXPECT_FALSE(errors().isEmpty());
    EXPECT_EQ(ScriptsModule::RunDepth(), 0);
}
