// Dice-set variables and button links: the read order, once-per-roll
// evaluation, writes, the depth limit of reference cycles, prompts for new
// variables, renaming, counters and the output of a value by type.
#include "dicesetsfixture.h"
#include "fakerolls.h"

#include "dice/sets/cache_dicesets.h"
#include "dice/sets/cache_tempvariables.h"
#include "dice/sets/dicesetclass.h"
#include "dice/sets/dicesethooks.h"
#include "dice/sets/dicesetmanagement.h"
#include "dice/sets/dicesetvariableaccess.h"
#include "dice/sets/rollvalues.h"
#include "model/variantlistclass.h"
#include "platform/numbers.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"

namespace {

// Loads the dice sets on top of the plain fixture and wraps the cache calls in short helpers. Some
// write straight into a set's tables, others evaluate through the cache and reduce the result to a
// number, and stored looks at the raw text without evaluating it. Because the fake engine is
// installed, FakeRolls::record() counts calculations, which lets a test tell a remembered value
// from a newly calculated one.
class DiceSetVariablesTest : public DiceSetsTest
{
protected:
    void SetUp() override
    {
        DiceSetsTest::SetUp();
        Cache_DiceSets::Initialize();
        // Drops whatever loading the sets printed, so that tests can compare the console with
        // exact lists.
        clearConsole();
    }
    static DiceSetPtr set() { return Cache_DiceSets::DiceSets_GetDiceSet(DiceSetNames::kDefaultSet); }
    static DiceSetPtr global() { return Cache_DiceSets::DiceSets_GetDiceSet(DiceSetNames::kGlobalSet); }
    static void define(const DiceSetPtr &target, const QString &name, const QString &text)
    {
        target->Table_Value_Update(QStringLiteral("Variables"), name, text);
    }
    static void addButton(const DiceSetPtr &target, const QString &name, const QString &roll)
    {
        TablePtr buttons = target->Table_Buttons();
        // AppendRow gives back the index of the new row, whose cells are then filled by column
        // name. The default set's table starts with an empty row 0, so the first button added here
        // lands in row 1; the counter test depends on that.
        const int row = buttons->AppendRow(false);
        buttons->SetValueForKey_ByKeyPos(row, name, QStringLiteral("Dice Roll Name"));
        buttons->SetValueForKey_ByKeyPos(row, roll, QStringLiteral("Dice Roll"));
    }
    static double read(const QString &name, bool fresh = false, const QString &setName = DiceSetNames::kDefaultSet)
    {
        // A name found nowhere also comes out as 0, so a 0 from this helper does not tell a
        // missing variable from one that holds zero.
        return FakeRolls::ResultOf(Cache_DiceSets::DiceSets_VariableValue(setName, name, fresh, nullptr));
    }
    static double link(const QString &name)
    {
        return FakeRolls::ResultOf(
            Cache_DiceSets::DiceSets_GetLinkCalculations(DiceSetNames::kDefaultSet, name, false, nullptr));
    }
    static QString stored(const DiceSetPtr &target, const QString &name)
    {
        // Gives the cell as text, or an empty string when the key is missing. For a variable
        // defined as d8+2 this is "d8+2" and not a number.
        return target->Table_Variables()->ValueForKey(name, QString()).toString();
    }
    // The prompt's answer for a forced roll's variable: the request, the
    // variable's name and the set asked, the typed text.
    static PromptAnswer answerFor(const QString &name, const QString &typed)
    {
        // The order of the request is fixed: the message to deliver again, then the variable's
        // name, then the set's name. Swapping two entries would make the answer go to the wrong
        // variable or set.
        auto request = std::make_shared<VariantListClass>();
        request->Append(QStringLiteral("the message"));
        request->Append(name);
        request->Append(DiceSetNames::kDefaultSet);
        auto entered = std::make_shared<VariantListClass>();
        entered->Append(typed);
        PromptAnswer answer;
        answer.myControl = QStringLiteral("NewVariable");
        answer.myData = Variant(entered);
        answer.callerData = Variant(request);
        return answer;
    }
    static int pushTemporary(const QString &name, double value)
    {
        auto values = std::make_shared<Dictionary>();
        // The number is turned into text and rolled by the fake engine, so the dictionary holds a
        // roll object, as evaluated variables do. The id returned is what a test needs to look
        // into this temporary set or remove it.
        values->setValue(name, Variant(FakeRolls::Rolled(Numbers::doubleText(value))));
        return Cache_TempVariables::AddSet(values, nullptr);
    }
};

// The first read calculates "hit" and remembers the resulting object. The second asks for "HIT",
// finds the same entry because letter case is ignored, and gets the identical object, so the count
// stays at 1. Only the reset makes the next read calculate again, which brings the count to 2.
TEST_F(DiceSetVariablesTest, AVariableIsEvaluatedOncePerRoll)
{
    define(set(), QStringLiteral("hit"), QStringLiteral("d100"));
    BaseXMLObjPtr first = Cache_DiceSets::DiceSets_VariableValue(DiceSetNames::kDefaultSet, QStringLiteral("hit"),
                                                                 false, nullptr);
    BaseXMLObjPtr second = Cache_DiceSets::DiceSets_VariableValue(DiceSetNames::kDefaultSet, QStringLiteral("HIT"),
                                                                  false, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(FakeRolls::record().calculations, 1);

    Cache_DiceSets::DiceSets_Variables_Reset();
    // This needs the fake engine to give another number at the second calculation; with a truly
    // random d100 the two could be equal one time in a hundred.
    EXPECT_NE(read(QStringLiteral("hit")), FakeRolls::ResultOf(first));
    EXPECT_EQ(FakeRolls::record().calculations, 2);
}

// Passing true for fresh goes past the remembered value and calculates again. The count of 1 after
// two reads shows that only the fresh one is made as a top-level roll; the ordinary first read is
// not.
TEST_F(DiceSetVariablesTest, AFreshReadEvaluatesAgainAsATopLevelRoll)
{
    define(set(), QStringLiteral("hit"), QStringLiteral("d100"));
    const double first = read(QStringLiteral("hit"));
    EXPECT_NE(read(QStringLiteral("hit"), true), first);
    EXPECT_EQ(FakeRolls::record().topLevelRolls, 1);
}

// The same name is given four values, 1 to 4, one in each place that can hold it. Taking away the
// place that answered uncovers the next: 4 from the newest temporary set, 3 from the older one, 2
// from the set itself and at last 1 from the global set.
TEST_F(DiceSetVariablesTest, TheReadOrderIsTemporarySetsThenTheSetThenTheGlobalSet)
{
    define(global(), QStringLiteral("hp"), QStringLiteral("1"));
    define(set(), QStringLiteral("hp"), QStringLiteral("2"));
    const int older = pushTemporary(QStringLiteral("hp"), 3);
    const int newer = pushTemporary(QStringLiteral("HP"), 4);
    EXPECT_EQ(read(QStringLiteral("hp")), 4);
    Cache_TempVariables::RemoveSet(newer);
    EXPECT_EQ(read(QStringLiteral("hp")), 3);
    Cache_TempVariables::RemoveSet(older);
    EXPECT_EQ(read(QStringLiteral("hp")), 2);
    set()->Table_Value_Remove(QStringLiteral("Variables"), QStringLiteral("hp"));
    // The earlier read left 2 remembered for this roll. The reset clears such values, so the next
    // read has to look the name up anew and reach the global set.
    Cache_DiceSets::DiceSets_Variables_Reset();
    EXPECT_EQ(read(QStringLiteral(" HP ")), 1);
    // A name that no place holds reads as 0 without a word on the console, unlike an unknown set,
    // which is reported.
    EXPECT_EQ(read(QStringLiteral("nowhere")), 0);
    EXPECT_TRUE(console().isEmpty());
}

// References inside a variable are resolved in the set where the variable was found, not in the
// set that asked. Here $base$ is 5 in the global set and 100 in the default set, so bonus is 5+1 =
// 6; resolving it in the asking set would give 101.
TEST_F(DiceSetVariablesTest, AGlobalVariableIsEvaluatedInTheGlobalSet)
{
    define(global(), QStringLiteral("bonus"), QStringLiteral("$base$+1"));
    define(global(), QStringLiteral("base"), QStringLiteral("5"));
    define(set(), QStringLiteral("base"), QStringLiteral("100"));
    EXPECT_EQ(read(QStringLiteral("bonus")), 6);
    // The asking set keeps the global value under the same name.
    EXPECT_EQ(set()->VariableValues()->value(QStringLiteral("bonus")).toObject(),
              global()->VariableValues()->value(QStringLiteral("bonus")).toObject());
}

// HasVariable ignores letter case but takes blanks as part of the name, while reading trims them
// first. Code that checks with HasVariable before it reads must trim the name itself, or " hp "
// counts as missing although a read of it gives 7.
TEST_F(DiceSetVariablesTest, HasVariableDoesNotTrimTheName)
{
    define(set(), QStringLiteral("hp"), QStringLiteral("7"));
    EXPECT_TRUE(set()->HasVariable(QStringLiteral("HP")));
    EXPECT_FALSE(set()->HasVariable(QStringLiteral(" hp ")));
    EXPECT_EQ(read(QStringLiteral(" hp ")), 7);
}

// A set that cannot be found costs the roll but nothing more: the result is 0, and one console
// message names the function and the set.
TEST_F(DiceSetVariablesTest, ReadingFromAnUnknownSetTellsTheUser)
{
    EXPECT_EQ(read(QStringLiteral("hp"), false, QStringLiteral("Nowhere")), 0);
    EXPECT_EQ(console(), QStringList({"Cache_DiceSets.DiceSets_VaraiableValue() : Unknown diceset.  The diceset "
                                      "named Nowhere could not be found in current dice sets.  The roll was not "
                                      "made."}));
    clearConsole();
    // An empty set name is reported like an unknown one, so the message has two blanks in a row
    // where the name would stand.
    EXPECT_EQ(FakeRolls::ResultOf(Cache_DiceSets::DiceSets_GetLinkCalculations(QString(), QStringLiteral("x"), false,
                                                                               nullptr)),
              0);
    EXPECT_EQ(console(), QStringList({"Cache_DiceSets.DiceSets_GetLinkCalculations() : Unknown diceset.  The "
                                      "diceset named  could not be found in current dice sets.  The roll was not "
                                      "made."}));
}

// Links differ from variables in that nothing is remembered between references: the second link is
// rolled anew, without a reset and although the name is written in another case. A missing button
// gives 0 and no message.
TEST_F(DiceSetVariablesTest, AButtonLinkIsRolledAgainAtEveryReference)
{
    addButton(set(), QStringLiteral("Sword"), QStringLiteral("d1000"));
    const double first = link(QStringLiteral("Sword"));
    EXPECT_NE(link(QStringLiteral("sword")), first);
    EXPECT_EQ(link(QStringLiteral("Missing")), 0);
    EXPECT_TRUE(console().isEmpty());
}

// Each case refers back to itself, directly or through a partner, and must end with exactly one
// error at the depth limit. The doubling case is the hardest: a limit on depth alone would still
// allow about 2 to the 64th evaluations, as each level starts two more, and the test would never
// finish.
TEST_F(DiceSetVariablesTest, DeepNestingReportsErrorNotCrash)
{
    struct Case {
        const char *name;
        QString variable;
        QString text;
    };
    const std::vector<Case> cases = {
        {"a variable naming itself", "loop", "$loop$+1"},
        {"two variables naming each other", "ping", "$pong$+1"},
        {"a reference that doubles at every level", "twice", "$twice$+$twice$"},
        {"a variable naming a button that names it", "viaButton", "_Loop_"},
    };
    // These are the partners that close two of the cycles. ping refers to pong and pong back to
    // ping, while viaButton uses _Loop_, the form that names a button, and that button's roll
    // refers to $viaButton$ again.
    define(set(), QStringLiteral("pong"), QStringLiteral("$ping$+1"));
    addButton(set(), QStringLiteral("Loop"), QStringLiteral("$viaButton$+1"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearConsole();
        // Values remembered from the previous case would let a read end early, before the cycle is
        // walked.
        Cache_DiceSets::DiceSets_Variables_Reset();
        define(set(), c.variable, c.text);
        read(c.variable);
        ASSERT_EQ(errors().size(), 1);
        EXPECT_TRUE(errors().first().contains(QStringLiteral("64 levels deep")));
        // Once the cycle has ended, references work again.
        EXPECT_EQ(read(QStringLiteral("nowhere")), 0);
        EXPECT_EQ(errors().size(), 1);
    }
}

// One assignment has to reach four places: the text in the set's table, the set's file, the
// temporary set that already holds the name, and the remembered value. The name is trimmed on the
// way, so " gold " updates gold.
TEST_F(DiceSetVariablesTest, AssignmentWritesTheCurrentSetItsFileAndATemporaryTwin)
{
    const int temporary = pushTemporary(QStringLiteral("gold"), 1);
    Cache_DiceSets::DiceSets_SetCurSet(DiceSetNames::kDefaultSet);
    // With an empty set name the write goes to the current set, which is why that set is chosen on
    // the line before.
    Cache_DiceSets::DiceSets_SetVariableValue(QString(), QStringLiteral(" gold "), FakeRolls::Rolled("40+2"), true);

    EXPECT_EQ(stored(set(), QStringLiteral("gold")), QStringLiteral("42"));
    EXPECT_TRUE(readFile(diceSetsPath(QStringLiteral("Default Set.xml"))).contains("gold"));
    EXPECT_EQ(FakeRolls::ResultOf(Cache_TempVariables::SetValues(temporary)->value("gold").as<BaseXMLObj>()), 42);
    EXPECT_EQ(FakeRolls::ResultOf(set()->VariableValues()->value("gold").as<BaseXMLObj>()), 42);
    EXPECT_EQ(FakeRolls::record().didSetVariable, 1);
    // The variable holds the result, not the expression.
    EXPECT_EQ(read(QStringLiteral("gold"), true), 42);
}

// With false as the last argument, a write may change an existing variable but not create one. The
// default set has no "shared", so the 5 goes to the global set's entry and the default set stays
// without it. A name held nowhere is dropped with a message.
TEST_F(DiceSetVariablesTest, AnUpdateOnlyWriteFallsBackToTheGlobalSetThenTheTemporarySets)
{
    define(global(), QStringLiteral("shared"), QStringLiteral("1"));
    Cache_DiceSets::DiceSets_SetVariableValue(DiceSetNames::kDefaultSet, QStringLiteral("shared"),
                                              FakeRolls::Rolled("5"), false);
    EXPECT_EQ(stored(global(), QStringLiteral("shared")), QStringLiteral("5"));
    EXPECT_FALSE(set()->HasVariable(QStringLiteral("shared")));

    Cache_DiceSets::DiceSets_SetVariableValue(DiceSetNames::kDefaultSet, QStringLiteral("unknown"),
                                              FakeRolls::Rolled("5"), false);
    EXPECT_EQ(console(), QStringList({"Invalid Variable : 'unknown'  Make sure the varaible is a valid VERoze "
                                      "varaible name and try again."}));
}

// The roll "1;2" has two expressions and so no single result to store. The refusal must come
// before anything is changed: the table and the remembered value both stay at 12, and the engine
// is not told that a variable was set.
TEST_F(DiceSetVariablesTest, StoringARollOfSeveralExpressionsIsRefusedAndKeepsTheOldValue)
{
    define(set(), QStringLiteral("hp"), QStringLiteral("12"));
    // Reading first makes the value a remembered one, so the later read shows that the refusal
    // left that copy alone too.
    read(QStringLiteral("hp"));
    Cache_DiceSets::DiceSets_SetVariableValue(DiceSetNames::kDefaultSet, QStringLiteral("hp"),
                                              FakeRolls::Rolled("1;2"), true);
    EXPECT_EQ(stored(set(), QStringLiteral("hp")), QStringLiteral("12"));
    EXPECT_EQ(read(QStringLiteral("hp")), 12);
    EXPECT_EQ(console(), QStringList({"The variable 'hp' was not changed: a variable can hold the result of one "
                                      "expression, and this roll has 2."}));
    EXPECT_EQ(FakeRolls::record().didSetVariable, 0);

    clearConsole();
    // Asked directly, the set returns false, so a caller can tell that nothing was written. The
    // refusal is also printed just once.
    EXPECT_FALSE(set()->SetVariableValue_by_roll_class(QStringLiteral("hp"), FakeRolls::Rolled("1;2;3"), true));
    EXPECT_EQ(stored(set(), QStringLiteral("hp")), QStringLiteral("12"));
    EXPECT_EQ(console().size(), 1);
}

// Unlike the write by roll, this one keeps the expression itself: "d8+2" is stored as it stands
// and not as one result of it, so later evaluations roll the die again.
TEST_F(DiceSetVariablesTest, AVariableStringIsStoredAsWritten)
{
    Cache_DiceSets::DiceSets_SetVariableString(DiceSetNames::kDefaultSet, QStringLiteral("dmg"), QStringLiteral("d8+2"),
                                               true);
    EXPECT_EQ(stored(set(), QStringLiteral("dmg")), QStringLiteral("d8+2"));

    // Held nowhere: calculated in the current set and given to a temporary set.
    const int temporary = pushTemporary(QStringLiteral("tmp"), 0);
    Cache_DiceSets::DiceSets_SetVariableString(DiceSetNames::kDefaultSet, QStringLiteral("tmp"), QStringLiteral("9"),
                                               false);
    EXPECT_EQ(FakeRolls::ResultOf(Cache_TempVariables::SetValues(temporary)->value("tmp").as<BaseXMLObj>()), 9);
    // Neither a set nor a temporary set holds this name, and creating it is not allowed, so the
    // text is dropped and only the message remains.
    Cache_DiceSets::DiceSets_SetVariableString(DiceSetNames::kDefaultSet, QStringLiteral("none"), QStringLiteral("9"),
                                               false);
    EXPECT_EQ(console().size(), 1);
    EXPECT_TRUE(console().first().startsWith(QStringLiteral("Invalid Variable : 'none'")));
}

// Follows an answered prompt through SendData: the typed value becomes a row in the set named by
// the request, the set's file is written, and the message that was waiting is handed to the
// redelivery hook so that its roll can go on.
TEST_F(DiceSetVariablesTest, AnsweredVariableFillsTheSetAndRedeliversTheForcedRoll)
{
    QList<Variant> redelivered;
    DiceSetHooks::SetMessageRedelivery([&](const Variant &message) { redelivered.append(message); });
    auto request = std::make_shared<VariantListClass>();
    request->Append(QStringLiteral("the message"));
    request->Append(QStringLiteral("str"));
    request->Append(DiceSetNames::kDefaultSet);
    auto entered = std::make_shared<VariantListClass>();
    entered->Append(QStringLiteral("14"));
    PromptAnswer answer;
    answer.myControl = QStringLiteral("NewVariable");
    answer.myData = Variant(entered);
    answer.callerData = Variant(request);
    Cache_DiceSets::SendData(&answer);

    TablePtr variables = set()->Table_Variables();
    ASSERT_EQ(variables->NumRows(), 2); // below the new set's empty row
    EXPECT_EQ(variables->thisTable.at(1, 0).toString(), QStringLiteral("str"));
    EXPECT_EQ(variables->thisTable.at(1, 1).toString(), QStringLiteral("14"));
    EXPECT_TRUE(readFile(diceSetsPath(QStringLiteral("Default Set.xml"))).contains("str"));
    ASSERT_EQ(redelivered.size(), 1);
    EXPECT_EQ(redelivered.first().toString(), QStringLiteral("the message"));

    variables->AppendRow(false); // a last row of nil cells is filled, not passed
    // The answer holds this same list and not a copy, so changing an entry here changes what the
    // next SendData reads.
    request->ListData[1] = QStringLiteral("dex");
    Cache_DiceSets::SendData(&answer);
    // The count was already 3 after the blank row was appended; a count of 4 would mean that the
    // blank row had been passed over.
    EXPECT_EQ(variables->NumRows(), 3);
    EXPECT_EQ(variables->thisTable.at(2, 0).toString(), QStringLiteral("dex"));

    // A set that no longer exists gives one internal error.
    request->ListData[2] = QStringLiteral("Nowhere");
    Cache_DiceSets::SendData(&answer);
    EXPECT_EQ(errors(), QStringList({"Couldn't get current diceset in DiceSets_Variables_AddVariable()"}));
}

TEST_F(DiceSetVariablesTest, AnAnswerForAVariableWithAnEmptyValueFillsItsRowNotANewOne)
{
    // A forced roll asks for a variable whose value is empty as for a
    // missing one; a second row of that name would leave the first, empty,
    // to be found and asked for again and again.
    define(set(), QStringLiteral("str"), QString());
    const int rows = set()->Table_Variables()->NumRows();
    struct Case {
        const char *name;
        QString asked;
        QString typed;
    };
    // The first answer fills the empty value with 14. The second asks for " STR ", which has to
    // match the same row after trimming and without regard to case, and replaces 14 with 15; the
    // row count stays the same both times.
    for (const Case &c : {Case{"as written", QStringLiteral("str"), QStringLiteral("14")},
                          Case{"with spaces around it", QStringLiteral(" STR "), QStringLiteral("15")}}) {
        SCOPED_TRACE(c.name);
        auto request = std::make_shared<VariantListClass>();
        request->Append(QStringLiteral("the message"));
        request->Append(c.asked);
        request->Append(DiceSetNames::kDefaultSet);
        auto entered = std::make_shared<VariantListClass>();
        entered->Append(c.typed);
        PromptAnswer answer;
        answer.myControl = QStringLiteral("NewVariable");
        answer.myData = Variant(entered);
        answer.callerData = Variant(request);
        Cache_DiceSets::SendData(&answer);
        EXPECT_EQ(set()->Table_Variables()->NumRows(), rows);
        EXPECT_EQ(stored(set(), QStringLiteral("str")), c.typed);
        EXPECT_EQ(read(QStringLiteral("str"), true), c.typed.toDouble()) << "found, so not asked again";
    }
}

// Three forced rolls ask for one missing variable, each in a prompt of its
// own: the first answered gives it a value, and a later one answered with
// nothing keeps that value and rolls with it instead of wiping it.
TEST_F(DiceSetVariablesTest, AnEmptyAnswerKeepsTheValueAnEarlierAnswerGave)
{
    QStringList redelivered;
    DiceSetHooks::SetMessageRedelivery([&](const Variant &item) { redelivered << item.toString(); });
    const QString bonus = QStringLiteral("bonus");
    PromptAnswer first = answerFor(bonus, QStringLiteral("2"));
    Cache_DiceSets::SendData(&first);
    ASSERT_EQ(stored(set(), QStringLiteral("bonus")), QStringLiteral("2"));
    const int rows = set()->Table_Variables()->NumRows();
    // An answer of nothing but blanks has to count as empty, just like one with no characters at
    // all.
    for (const QString typed : {QString(), QStringLiteral("   ")}) {
        SCOPED_TRACE(typed.size());
        PromptAnswer later = answerFor(bonus, typed);
        Cache_DiceSets::SendData(&later);
        EXPECT_EQ(stored(set(), QStringLiteral("bonus")), QStringLiteral("2"));
        // A fresh read calculates from the stored text, so it would show a wiped value even if an
        // older result were still remembered.
        EXPECT_EQ(read(QStringLiteral("bonus"), true), 2.0);
        EXPECT_EQ(set()->Table_Variables()->NumRows(), rows);
    }
    // One delivery for the first answer and one for each of the two empty ones: keeping the old
    // value must not hold back the roll that waits for it.
    EXPECT_EQ(redelivered.size(), 3) << "each request is rolled";
    // A value typed in a later prompt is the user's newer answer.
    PromptAnswer newer = answerFor(bonus, QStringLiteral("5"));
    Cache_DiceSets::SendData(&newer);
    EXPECT_EQ(stored(set(), QStringLiteral("bonus")), QStringLiteral("5"));
    // The hook refers to the local list, so it is removed while that list still exists.
    DiceSetHooks::SetMessageRedelivery(nullptr);
}

// An answer for a variable without a name writes no row that could never
// be read back; the request still goes on to be rolled.
TEST_F(DiceSetVariablesTest, AnAnswerForAVariableWithoutANameWritesNothing)
{
    QStringList redelivered;
    DiceSetHooks::SetMessageRedelivery([&](const Variant &item) { redelivered << item.toString(); });
    const int rows = set()->Table_Variables()->NumRows();
    // A name of blanks only is treated as no name, so both rounds must end alike: no new row, one
    // error and one redelivery each.
    for (const QString &name : {QString(), QStringLiteral("  ")}) {
        SCOPED_TRACE(name.size());
        PromptAnswer answer = answerFor(name, QStringLiteral("7"));
        Cache_DiceSets::SendData(&answer);
        EXPECT_EQ(set()->Table_Variables()->NumRows(), rows);
        // An unchanged row count would not reveal a value written into the empty row that a set
        // starts with, so the value column is searched as well.
        for (int row = 0; row < rows; ++row)
            EXPECT_NE(set()->Table_Variables()->thisTable.at(row, 1).toString(), QStringLiteral("7"));
    }
    EXPECT_EQ(redelivered, QStringList({"the message", "the message"}));
    EXPECT_EQ(errors(), QStringList({"A variable without a name was not added to the dice set Default Set",
                                     "A variable without a name was not added to the dice set Default Set"}));
    DiceSetHooks::SetMessageRedelivery(nullptr);
}

// Renaming changes the table in memory and keeps the value, here 7, under the trimmed new name,
// but the file has the old name until the caller writes the set. Deleting takes care of the file
// itself and trims the name too.
TEST_F(DiceSetVariablesTest, RenamingLeavesTheFileToTheCallerAndDeletingWritesIt)
{
    define(set(), QStringLiteral("hp"), QStringLiteral("7"));
    // Puts the old name on disk first, so that the check after the rename looks at a file that
    // exists and was written before it.
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(set());
    set()->RenameVariable(QStringLiteral(" HP "), QStringLiteral(" life "));
    EXPECT_EQ(stored(set(), QStringLiteral("life")), QStringLiteral("7"));
    EXPECT_FALSE(readFile(diceSetsPath(QStringLiteral("Default Set.xml"))).contains("life"));

    set()->RenameVariable(QStringLiteral("mana"), QStringLiteral("x"));
    // Renaming a variable that is not there changes nothing and prints a plain console message
    // with the name.
    EXPECT_EQ(console(), QStringList({"Variable named mana not found in DiceSetClass.RenameVariable"}));

    set()->DeleteVariable(QStringLiteral(" life"));
    EXPECT_FALSE(set()->HasVariable(QStringLiteral("life")));
    EXPECT_FALSE(readFile(diceSetsPath(QStringLiteral("Default Set.xml"))).contains("life"));
}

// With the table gone, each operation has to give up without touching it. The check and the write
// return false and report an internal error; renaming and deleting print to the console instead,
// which is why the exact list of errors has two entries and not four.
TEST_F(DiceSetVariablesTest, MissingVariablesTableIsReported)
{
    set()->tables->RemoveTable(QStringLiteral("Variables"));
    EXPECT_FALSE(set()->HasVariable(QStringLiteral("x")));
    EXPECT_FALSE(set()->SetVariableValue_by_roll_string(QStringLiteral("x"), QStringLiteral("1"), true));
    set()->RenameVariable(QStringLiteral("x"), QStringLiteral("y"));
    set()->DeleteVariable(QStringLiteral("x"));
    EXPECT_EQ(errors(), QStringList({"DiceSetClass.HasVariable : Variables table = nil.  Make sure the dice set has a "
                                     "sub table with the name 'Variables'",
                                     "vars table = nil in DiceSetClass.setvariablevalue_by_roll_string()"}));
    EXPECT_TRUE(console().contains(QStringLiteral("Dice set missing variables table in DiceSetClass.RenameVariable")));
    EXPECT_TRUE(console().contains(QStringLiteral("Dice set missing variables table in DiceSetClass.DeleteVariable")));
}

// A counter's variable is named after its button, trimmed, or after the row index if the button
// has no name. The index is padded to three digits, so 7 gives 007 while 1000 stays as it is, and
// a negative index gives no name at all. A name of blanks only is not empty before trimming, so
// the index is not used and the prefix stands alone.
TEST_F(DiceSetVariablesTest, CounterVariablesAreNamedByButtonOrIndex)
{
    struct Case {
        const char *name;
        QString button;
        int index;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"name with blanks around it", "  Hit Points ", 3, "CounterValue_Hit Points"},
        {"no name, small index", "", 7, "CounterValue_007"},
        {"no name, large index", "", 1000, "CounterValue_1000"},
        {"no name, no index", "", -1, ""},
        {"only blanks", "   ", 2, "CounterValue_"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(set()->GetVariableNameForCounterFromName(c.button, c.index), c.expected);
    }

    // The new button is row 1. Row 0 is the set's empty row and falls back to its index, giving
    // 000, and index 2 equals the row count, so it lies past the end and yields an empty name and
    // an error.
    addButton(set(), QStringLiteral("Arrows"), QStringLiteral("1"));
    EXPECT_EQ(set()->GetVariableNameForCounterFromIndex(0), QStringLiteral("CounterValue_000"));
    EXPECT_EQ(set()->GetVariableNameForCounterFromIndex(1), QStringLiteral("CounterValue_Arrows"));
    EXPECT_EQ(set()->GetVariableNameForCounterFromIndex(2), QString());
    EXPECT_EQ(errors(), QStringList({"DiceSetClass.GetVariableNameForCounter : index was larger than the size of "
                                     "the table!"}));
}

// One roll of mixed texts and a number is shown in three ways. As a number only the 2 counts; as a
// string the texts are joined by a blank, with the empty one left out, giving "a b"; as a roll the
// output includes "=2". The type's letter case does not matter, and a null roll gives empty text
// without an error.
TEST_F(DiceSetVariablesTest, OutputByTypeInAnyLetterCase)
{
    BaseXMLObjPtr roll = FakeRolls::Rolled("\"a\"+\"\"+2+\"b\"");
    EXPECT_EQ(Cache_DiceSets::DiceSets_FormatRollOutput(roll, QStringLiteral("number"), true), QStringLiteral("2"));
    EXPECT_EQ(Cache_DiceSets::DiceSets_FormatRollOutput(roll, QStringLiteral("STRING"), true), QStringLiteral("a b"));
    EXPECT_TRUE(Cache_DiceSets::DiceSets_FormatRollOutput(roll, QStringLiteral("Roll"), true).contains(QStringLiteral("=2")));
    EXPECT_EQ(Cache_DiceSets::DiceSets_FormatRollOutput(nullptr, QStringLiteral("Roll"), true), QString());
    EXPECT_TRUE(errors().isEmpty());

    // A type outside the three known ones gives empty text, and the error repeats the type as it
    // was passed.
    EXPECT_EQ(Cache_DiceSets::DiceSets_FormatRollOutput(roll, QStringLiteral("Table"), true), QString());
    EXPECT_EQ(errors(), QStringList({"Table is not a valid variable format type.  Please use one of the following "
                                     "values: Roll, Number, String"}));
}

// With no engine installed, a variable that does exist still comes back as a null pointer, and no
// error is reported. Callers must therefore be ready for null. TearDown uninstalls the fake engine
// a second time, so Uninstall has to accept repeated calls.
TEST_F(DiceSetVariablesTest, WithoutADiceEngineVariablesReadAsNothing)
{
    FakeRolls::Uninstall();
    define(set(), QStringLiteral("hp"), QStringLiteral("7"));
    EXPECT_FALSE(Cache_DiceSets::DiceSets_VariableValue(DiceSetNames::kDefaultSet, QStringLiteral("hp"), false, nullptr));
    EXPECT_TRUE(errors().isEmpty());
}

} // namespace
