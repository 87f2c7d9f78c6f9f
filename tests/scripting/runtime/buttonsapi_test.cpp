// The script API on dice buttons and counters: which set each overload acts
// on, which calls write the set's file, and the mended limits.
#include "scriptingfixture.h"

#include "dice/sets/cache_dicesets.h"
#include "scripting/scriptsmodule.h"
#include "tables/tableclass.h"

#include <QFile>

namespace {

// Some scripts below spell this name out as "Other Set", so a change here must be made there too.
// Its first letter also gives the button names O0 to O2.
const QString kOther = QStringLiteral("Other Set");

// Gives the table held by the cache, so changes to it are seen by later script calls. The set must
// exist, since the result of the lookup is used unchecked.
TablePtr buttonsOf(const QString &set) { return Cache_DiceSets::DiceSets_GetDiceSet(set)->Table_Buttons(); }

// Reads a cell by its column heading. A row past the end gives an empty string, just as an empty
// cell does, so an empty result does not show that the row exists.
QString cell(const QString &set, int row, const QString &column)
{
    const TablePtr buttons = buttonsOf(set);
    return row < buttons->NumRows() ? buttons->GetCellValue(row, buttons->GetColumnNumber(column)).toString() : QString();
}

} // namespace

// Starts each test from two known sets, so that a test can tell which of them a call changed.
class ButtonsApiTest : public ScriptingTest
{
protected:
    // The base fixture comes first, because prepareSets already runs a script.
    void SetUp() override
    {
        ScriptingTest::SetUp();
        prepareSets();
    }

    // Both sets with three buttons D0..D2 / O0..O2, written; Default Set current.
    void prepareSets()
    {
        for (const QString &name : {QString(DiceSetNames::kDefaultSet), kOther}) {
            // The set is created through the script API on the first call only. Later calls within
            // a test find it and just reset its buttons.
            if (!Cache_DiceSets::DiceSets_GetDiceSet(name)) {
                ASSERT_TRUE(runMenu(QStringLiteral("If Not CreateDiceSet(\"") + name + QStringLiteral("\") Then Print \"x\"")));
            }
            const TablePtr buttons = buttonsOf(name);
            // Takes away rows that an earlier case added, such as the 13 left by a write to index
            // 12. Column 0 then gets the names, which the tests read back as "Dice Roll Name".
            buttons->Resize(3, buttons->NumColumns());
            for (int i = 0; i < 3; ++i)
                buttons->SetValueForKey_ByRowCol(i, name.left(1) + QString::number(i), 0);
            Cache_DiceSets::DiceSets_WriteSingleDiceSet(Cache_DiceSets::DiceSets_GetDiceSet(name));
        }
        // Done last, as the tests compare messages and roller calls as whole lists and must not
        // see entries made by the preparation.
        Cache_DiceSets::DiceSets_SetCurSet(DiceSetNames::kDefaultSet);
        clearConsole();
        rollerCalls.clear();
    }

    // Removes the set's file so that a call that writes it brings it back.
    void forgetFile(const QString &set) const
    {
        QFile::remove(dataPath(QStringLiteral("User_Data/TableData/DiceSets/") + set + QStringLiteral(".xml")));
    }
    // diceSetFile gives the content of the file, so an empty result stands for a file that was not
    // written again.
    bool fileWritten(const QString &set) const { return !diceSetFile(set).isEmpty(); }
};

// Tells calls that save the set from those that change only the cached table, and shows which
// calls add rows. The rows field is the count afterwards.
TEST_F(ButtonsApiTest, FilesWrittenPerButtonCall)
{
    struct Case {
        const char *name;
        QString script;
        bool written;
        int rows;
    };
    // Indexes count from 0, so writing to button 12 grows the table from 3 rows to 13. Reading or
    // refreshing past the end leaves it at 3.
    const QList<Case> cases = {
        {"setter past the end grows and writes", QStringLiteral("SetButtonRoll(12, \"1d6\")"), true, 13},
        {"getter past the end reads empty, grows nothing", QStringLiteral("If GetButtonName(20) <> \"\" Then Print \"x\""), false, 3},
        {"swap changes the cache only", QStringLiteral("ButtonSwap(0, 2)"), false, 3},
        {"colour by unknown name still writes", QStringLiteral("SetButtonColor(\"nobody\", &cFF0000)"), true, 3},
        {"roll by unknown name writes nothing", QStringLiteral("SetButtonRoll(\"nobody\", \"1\")"), false, 3},
        {"refresh past the end grows nothing", QStringLiteral("RefreshButton(30)"), false, 3},
        {"index past the limit is refused", QStringLiteral("SetButtonRoll(20000, \"1\")"), false, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prepareSets();
        // Must follow prepareSets, which writes the file itself.
        forgetFile(DiceSetNames::kDefaultSet);
        // A refused index or an unknown name does not fail the script, so the run succeeds in each
        // case and only the file and the row count show the difference.
        EXPECT_TRUE(runMenu(c.script));
        EXPECT_EQ(fileWritten(DiceSetNames::kDefaultSet), c.written);
        EXPECT_EQ(buttonsOf(DiceSetNames::kDefaultSet)->NumRows(), c.rows);
        EXPECT_FALSE(messages().contains(QStringLiteral("Script Message:\n\nx")));
    }
}

// The script's own set is made Other Set while the roller shows Default Set, so each write reveals
// which of the two an overload uses. Style by index and the forms without a target reach Other
// Set; the reset roll by index and the down arrow by name reach Default Set.
TEST_F(ButtonsApiTest, OverloadsActOnTheScriptsSetOrTheRollersSet)
{
    ScriptsModule::SetGlobalVariableString(QStringLiteral("CurrentDiceSet"), kOther);
    // The forms without a target take the index from here. Other Set has no button named D1, yet
    // its row 1 is the one that changes.
    ScriptsModule::CurrentButton_Set_IndexName(1, QStringLiteral("D1"));
    EXPECT_TRUE(runMenu(QStringLiteral("SetButtonStyle(0, \"Counter\")\n"
                                       "SetCounterResetRoll(0, \"5\")\n"
                                       "SetButtonDownArrow(\"D2\", \"2\")\n"
                                       "SetButtonRoll(\"3d6\")\n"
                                       "SetButtonName(\"Renamed\")")));
    EXPECT_EQ(cell(kOther, 0, QStringLiteral("Button Style")), QStringLiteral("Counter"));
    EXPECT_EQ(cell(DiceSetNames::kDefaultSet, 0, QStringLiteral("Button Style")), QString());
    EXPECT_EQ(cell(DiceSetNames::kDefaultSet, 0, QStringLiteral("Dice Roll")), QStringLiteral("5"));
    EXPECT_EQ(cell(DiceSetNames::kDefaultSet, 2, QStringLiteral("Down Arrow Roll")), QStringLiteral("2"));
    EXPECT_EQ(cell(kOther, 1, QStringLiteral("Dice Roll")), QStringLiteral("3d6"));
    EXPECT_EQ(cell(kOther, 1, QStringLiteral("Dice Roll Name")), QStringLiteral("Renamed"));
    // Only the changes to the set the roller shows refresh a button.
    EXPECT_EQ(rollerCalls, (QStringList{QStringLiteral("open"), QStringLiteral("caption:0"), QStringLiteral("open"),
                                        QStringLiteral("caption:2")}));
}

// Without a current button the call must not fall back to row 0, so D0 has to keep its name. The
// script still succeeds and the user gets a message.
TEST_F(ButtonsApiTest, ButtonClearBeforeAnyButtonWasCurrentClearsNothing)
{
    EXPECT_TRUE(runMenu(QStringLiteral("ButtonClear()")));
    EXPECT_EQ(cell(DiceSetNames::kDefaultSet, 0, QStringLiteral("Dice Roll Name")), QStringLiteral("D0"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("ButtonClear : No button is current, so no button was cleared.")});
}

// A counter's value is kept in a variable of the set, named "CounterValue_" plus the button name,
// here CounterValue_D1. Clearing the button has to remove it too, or a later button named D1 would
// find the old value.
TEST_F(ButtonsApiTest, ButtonClearRemovesTheCounterVariableAndEmptiesTheRow)
{
    EXPECT_TRUE(runMenu(QStringLiteral("SetCounterValue_DiceSet(1, 4, \"Default Set\")\nButtonClear(1)")));
    EXPECT_FALSE(Cache_DiceSets::DiceSets_GetDiceSet(DiceSetNames::kDefaultSet)->HasVariable(QStringLiteral("CounterValue_D1")));
    EXPECT_EQ(cell(DiceSetNames::kDefaultSet, 1, QStringLiteral("Dice Roll Name")), QString());
}

// Button 2 of Default Set is current throughout. Reading O1 by index and by name must give the
// same 7.5 and leave the current button, the current set and the roller untouched.
TEST_F(ButtonsApiTest, CounterValueOfANamedSetIsReadWithoutSwitchingSets)
{
    ScriptsModule::CurrentButton_Set_IndexName(2, QStringLiteral("D2"));
    EXPECT_TRUE(runMenu(QStringLiteral("SetCounterValue_DiceSet(1, 7.5, \"Other Set\")\n"
                                       "Print Str(GetCounterValue_DiceSet(1, \"Other Set\"))\n"
                                       "Print Str(GetCounterValue_DiceSet(\"O1\", \"Other Set\"))\n"
                                       "Print Str(GetButtonIndex())")));
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Script Message:\n\n7.5"), QStringLiteral("Script Message:\n\n7.5"),
                                       QStringLiteral("Script Message:\n\n2")}));
    EXPECT_EQ(Cache_DiceSets::DiceSets_CurDiceSetString(), QString(DiceSetNames::kDefaultSet));
    EXPECT_TRUE(rollerCalls.isEmpty()) << rollerCalls.join(QLatin1Char(',')).toStdString();
}

// The recorded "up:1:Other Set" holds the set that was current when the arrow ran. The reset that
// follows is recorded with Default Set, which shows that the switch was undone in between. An
// unknown set produces only a message and no roller call.
TEST_F(ButtonsApiTest, ArrowsOfAnotherSetRunWhileThatSetIsCurrent)
{
    ScriptsModule::CurrentButton_Set_IndexName(0, QStringLiteral("D0"));
    EXPECT_TRUE(runMenu(QStringLiteral("CounterButtonPushUpArrow_DiceSet(1, \"Other Set\")\n"
                                       "CounterButtonReset(0)\n"
                                       "CounterButtonPushDownArrow_DiceSet(\"Nowhere\")")));
    EXPECT_EQ(rollerCalls, (QStringList{QStringLiteral("open"), QStringLiteral("up:1:Other Set"), QStringLiteral("open"),
                                        QStringLiteral("reset:0:Default Set")}));
    EXPECT_EQ(Cache_DiceSets::DiceSets_CurDiceSetString(), QString(DiceSetNames::kDefaultSet));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("CounterButtonPushDownArrow : Dice set not found - 'Nowhere'")});
}

// Names are cleaned before they are compared: " Other@ Set " loses the sign and the outer blanks
// and becomes "Other Set", which exists, while "A@B" becomes the new set "AB".
TEST_F(ButtonsApiTest, CreateDiceSetRefusesANameThatCleansToAnExistingSet)
{
    // Kept to show that the refused call did not overwrite the existing set's file.
    const QByteArray before = diceSetFile(kOther);
    EXPECT_TRUE(runMenu(QStringLiteral("If CreateDiceSet(\" Other@ Set \") Then Print \"True\" Else Print \"False\"\n"
                                       "If CreateDiceSet(\"A@B\") Then Print \"True\" Else Print \"False\"")));
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Script Message:\n\nFalse"), QStringLiteral("Script Message:\n\nTrue")}));
    EXPECT_EQ(diceSetFile(kOther), before);
    EXPECT_EQ(buttonsOf(kOther)->NumRows(), 3);
    EXPECT_TRUE(Cache_DiceSets::DiceSets_GetDiceSet(QStringLiteral("AB")));
}

// Bad names are reported as messages and the script runs on. The messages name the method without
// its _DiceSet ending.
TEST_F(ButtonsApiTest, NamedSetOperationsReportMissingSetsAndNames)
{
    struct Case {
        QString script;
        QString message;
    };
    const QList<Case> cases = {
        {QStringLiteral("SetButtonRoll_DiceSet(0, \"1\", \"Nowhere\")"),
         QStringLiteral("SetButtonRoll : The current dice set is not valid.  Try running this script from a dice roll.")},
        {QStringLiteral("SetButtonStyle(\"nobody\", \"Style 1\")"), QStringLiteral("SetButtonStyle : The button name 'nobody' was not found.")},
        {QStringLiteral("If GetButtonIndex(\"\") = -1 Then Print \"-1\""),
         QStringLiteral("GetButtonIndex : The passed in button name is blank.  A button name must be non blank in order to lookup the index for a button by name.")},
        {QStringLiteral("ButtonSwap_DiceSet(0, 1, \"Default Set\", \"Nowhere\")"), QStringLiteral("ButtonSwap : Dice set not found - 'Nowhere'")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script.toStdString());
        clearConsole();
        EXPECT_TRUE(runMenu(c.script));
        // Only the first message is compared, because the blank name case also prints "-1" after
        // its report. value(0) gives an empty string when there is no message at all.
        EXPECT_EQ(messages().value(0), c.message);
    }
}

// Button 1 is renamed from D1 to Gold and its value 12 is stored as CounterValue_Gold. Copying it
// to index 5 makes the three-row target grow, and the variable must go along, both in the cache
// and in the target's file; otherwise the copied counter would lose its value.
TEST_F(ButtonsApiTest, CopyingACounterButtonCarriesItsValueToTheTargetSet)
{
    EXPECT_TRUE(runMenu(QStringLiteral("SetButtonName_DiceSet(1, \"Gold\", \"Default Set\")\n"
                                       "SetCounterValue_DiceSet(\"Gold\", 12, \"Default Set\")\n"
                                       "ButtonReplace_DiceSet(\"Gold\", 5, \"Default Set\", \"Other Set\")\n"
                                       "Print Str(GetVariableValue_DiceSet(\"CounterValue_Gold\", \"Other Set\"))")));
    EXPECT_EQ(cell(kOther, 5, QStringLiteral("Dice Roll Name")), QStringLiteral("Gold"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Script Message:\n\n12")});
    EXPECT_TRUE(diceSetFile(kOther).contains("CounterValue_Gold"));
}

// "d1" finds D1, but "D1 " with a blank at the end does not. A name without a match gives -1 and
// no message, unlike the blank name in the test above.
TEST_F(ButtonsApiTest, ButtonNamesMatchIgnoringCaseButNotBlanks)
{
    struct Case {
        const char *name;
        int index;
    };
    const Case cases[] = {{"D1", 1}, {"d1", 1}, {"D1 ", -1}, {"nobody", -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearConsole();
        EXPECT_TRUE(runMenu(QStringLiteral("Print Str(GetButtonIndex_DiceSet(\"") + QString::fromLatin1(c.name)
                            + QStringLiteral("\", \"Default Set\"))")));
        EXPECT_EQ(messages(), QStringList{QStringLiteral("Script Message:\n\n") + QString::number(c.index)});
    }
}
