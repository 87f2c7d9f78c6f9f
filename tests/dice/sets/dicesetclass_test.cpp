// The dice set model: default content, sub-tables, single values with the
// "Global Dice Set" fall-back, naming with the file move, duplication.
#include "dicesetsfixture.h"
#include "fakerolls.h"

#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicescripts.h"
#include "dice/sets/dicesetclass.h"
#include "dice/sets/dicesetcolumns.h"
#include "model/classtags.h"
#include "model/generalinfoclass.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"

#include <QDir>

namespace {

// Many tests use a set made by New alone, which has no file and is not in the cache. Those that
// need the global fall-back or a real file call startCache first, and global() gives a set only
// after that.
class DiceSetClassTest : public DiceSetsTest
{
protected:
    // Starts the cache: "Default Set" and "Global Dice Set" are created.
    DiceSetPtr startCache()
    {
        Cache_DiceSets::Initialize();
        return Cache_DiceSets::DiceSets_GetDiceSet(DiceSetNames::kDefaultSet);
    }
    static DiceSetPtr global() { return Cache_DiceSets::DiceSets_GetDiceSet(DiceSetNames::kGlobalSet); }
    static void addButton(const DiceSetPtr &set, const QString &name, const QString &roll)
    {
        TablePtr buttons = set->Table_Buttons();
        // The new row goes below the one empty row a new set has, so the first button added is in
        // row 1. The name column serves as the key and the roll column as its value.
        const int row = buttons->AppendRow(false);
        buttons->SetValueForKey_ByKeyPos(row, name, DiceSetColumns::kDiceRollName);
        buttons->SetValueForKey_ByKeyPos(row, roll, DiceSetColumns::kDiceRoll);
    }
};

TEST_F(DiceSetClassTest, NewSetHoldsTheDefaultTablesHeaderAndPlaceholderLocation)
{
    DiceSetPtr set = DiceSetClass::New();
    EXPECT_EQ(set->DiceSetName(), QStringLiteral("Default Set"));

    TablePtr buttons = set->Table_Buttons();
    ASSERT_TRUE(buttons);
    EXPECT_EQ(buttons->NumRows(), 1);
    EXPECT_EQ(buttons->columnNames(), DiceSetColumns::ButtonColumns());
    // The first six columns hold plain text and start empty; columns 6 to 13 hold the event
    // scripts. A column added or moved shifts these bounds.
    for (int column = 0; column < 14; ++column) {
        SCOPED_TRACE(buttons->GetColumnName(column).toStdString());
        const Variant cell = buttons->thisTable.at(0, column);
        if (column >= 6)
            EXPECT_TRUE(DiceScripts::IsScript(cell));
        else
            EXPECT_EQ(cell.toString(), QString());
    }
    // Each event cell has a script object of its own. With a shared one, editing one event would
    // change the others too.
    EXPECT_NE(buttons->thisTable.at(0, 6).toObject(), buttons->thisTable.at(0, 7).toObject());

    TablePtr scripts = set->Table_Scripts();
    ASSERT_TRUE(scripts);
    EXPECT_EQ(scripts->columnNames(), QStringList({"Script Name", "Script Value"}));
    EXPECT_TRUE(DiceScripts::IsScript(scripts->thisTable.at(0, 1)));
    EXPECT_EQ(set->Table_Templates()->columnNames(), QStringList({"Template Name", "Template Value"}));
    EXPECT_EQ(set->Table_Variables()->columnNames(), QStringList({"Variable Name", "Variable Value"}));
    EXPECT_EQ(set->Table_Variables()->NumRows(), 1);

    ASSERT_TRUE(set->generalInfo);
    EXPECT_EQ(set->generalInfo->cacheType, 2);
    EXPECT_EQ(set->generalInfo->FileType, QStringLiteral("MultiTableFile"));
    EXPECT_EQ(set->generalInfo->Name, QStringLiteral("Default Set"));
    EXPECT_TRUE(set->generalInfo->OpenContent);
    EXPECT_EQ(set->generalInfo->Version, 0);

    ASSERT_TRUE(set->location);
    // The placeholder names the set without ".xml" and leads to no file, which is why HasOwnFile
    // is false below.
    EXPECT_EQ(set->location->AbsolutePath(), QDir::cleanPath(diceSetsPath(QStringLiteral("Default Set"))));
    EXPECT_FALSE(set->HasOwnFile());
    EXPECT_EQ(set->VariableValues()->count(), 0);
}

TEST_F(DiceSetClassTest, WithoutTheScriptRuntimeEventCellsHoldEmptyText)
{
    // Registering the script tag again with empty arguments takes away the means to create script
    // objects. The cells then fall back to text and do not stay nil.
    XMLmodule::RegisterClassTag(DiceScripts::kScriptTag, 21, {}, {});
    DiceSetPtr set = DiceSetClass::New();
    EXPECT_EQ(set->Table_Buttons()->thisTable.at(0, 6).type(), Variant::TypeString);
    EXPECT_EQ(set->Table_Scripts()->thisTable.at(0, 1).type(), Variant::TypeString);
}

TEST_F(DiceSetClassTest, TableFindsSubTablesInAnyLetterCaseAndReportsUnknownNames)
{
    DiceSetPtr set = DiceSetClass::New();
    EXPECT_EQ(set->Table(QStringLiteral("bUTTONS")), set->Table_Buttons());
    EXPECT_EQ(set->Table(QStringLiteral("variables")), set->Table_Variables());
    EXPECT_TRUE(errors().isEmpty());

    EXPECT_TRUE(set->Table_Value(QStringLiteral("Spells"), QStringLiteral("x")).isNil());
    // Two messages come from one call: Table reports the name it does not know and returns null,
    // then Table_Value reports that null and returns nil.
    EXPECT_EQ(errors(), QStringList({"DiceSetClass.Table: Unkonwn table type (Spells)",
                                     "DiceSetClass.Table_Value: table = Nil (Spells)"}));
}

TEST_F(DiceSetClassTest, TableValueFallsBackToTheGlobalSet)
{
    DiceSetPtr set = startCache();
    addButton(global(), QStringLiteral("Fireball"), QStringLiteral("8d6"));
    addButton(set, QStringLiteral("Sword"), QStringLiteral("1d8"));

    // "Fireball" exists in the global set alone and is found through this set, whatever the letter
    // case.
    EXPECT_EQ(set->Table_Value(QStringLiteral("Buttons"), QStringLiteral("fireball")).toString(),
              QStringLiteral("8d6"));
    EXPECT_EQ(set->Table_Value(QStringLiteral("Buttons"), QStringLiteral("Sword")).toString(), QStringLiteral("1d8"));
    // The fall-back goes one way: the global set does not look in other sets.
    EXPECT_TRUE(global()->Table_Value(QStringLiteral("Buttons"), QStringLiteral("Sword")).isNil());
    // Table_HasKey looks at the set's own table and does not fall back. A key can therefore be
    // missing here while Table_Value still gives a value for it.
    EXPECT_FALSE(set->Table_HasKey(QStringLiteral("Buttons"), QStringLiteral("Fireball")));
    EXPECT_TRUE(set->Table_HasKey(QStringLiteral("Buttons"), QStringLiteral("Sword")));
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(DiceSetClassTest, TableValueWithoutCachedGlobalSetReports)
{
    // Initialize has not run, so there is no global set to ask. The missing key alone would be no
    // error, as the test above shows.
    DiceSetPtr set = DiceSetClass::New();
    EXPECT_TRUE(set->Table_Value(QStringLiteral("Templates"), QStringLiteral("Attack")).isNil());
    EXPECT_EQ(errors(), QStringList({"DiceSetClass.Table_Value: Unable to get Global DiceSet"}));
}

TEST_F(DiceSetClassTest, UpdateAndRemoveKeyedValues)
{
    DiceSetPtr set = DiceSetClass::New();
    set->Table_Value_Update(QStringLiteral("Templates"), QStringLiteral("Attack"), QStringLiteral("[1d20]"));
    set->Table_Value_Update(QStringLiteral("Templates"), QStringLiteral("attack"), QStringLiteral("[1d20+2]"));
    EXPECT_EQ(set->GetTemplate(QStringLiteral("ATTACK")), QStringLiteral("[1d20+2]"));
    // The two updates differ only in letter case and reach the same row: one empty row from the
    // start plus one for "Attack" makes 2.
    EXPECT_EQ(set->Table_Templates()->NumRows(), 2);
    set->Table_Value_Remove(QStringLiteral("Templates"), QStringLiteral("Attack"));
    EXPECT_EQ(set->GetTemplate(QStringLiteral("Attack")), QString());
    EXPECT_EQ(set->Table_Templates()->NumRows(), 1);
}

TEST_F(DiceSetClassTest, SetDiceSetNameCleansAndReportsCleaning)
{
    struct Case {
        const char *name;
        QString given;
        bool force;
        QString stored;
        bool cleaned;
    };
    // The result tells whether the name needed cleaning, not whether it was stored. Unforced, such
    // a name is refused and the old one stays. Forced, the cleaned form is stored: "  @Cas@tle "
    // loses its at signs and outer blanks and becomes "Castle". Only blanks, forced, leave an
    // empty name.
    const std::vector<Case> cases = {
        {"clean name, not forced", "Castle", false, "Castle", false},
        {"outer blank, not forced", " Castle", false, "Default Set", true},
        {"at sign, not forced", "Cas@tle", false, "Default Set", true},
        {"outer blanks and at sign, forced", "  @Cas@tle ", true, "Castle", true},
        {"only blanks, forced", "   ", true, "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new set for each row, so that "Default Set" really means the name was left alone.
        DiceSetPtr set = DiceSetClass::New();
        EXPECT_EQ(set->SetDiceSetName(c.given, c.force), c.cleaned);
        EXPECT_EQ(set->DiceSetName(), c.stored);
    }
}

TEST_F(DiceSetClassTest, RenamingMovesTheSetsOwnFileOnly)
{
    DiceSetPtr set = DiceSetClass::New();
    set->SetDiceSetName(QStringLiteral("Castle"), true);
    // The write gives the set a file of its own; before it, a change of name has nothing to move.
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(set);
    ASSERT_TRUE(exists(diceSetsPath(QStringLiteral("Castle.xml"))));

    // True because the at sign had to be removed. The file moves under the cleaned name,
    // "Keep.xml", and the location follows it.
    EXPECT_TRUE(set->SetDiceSetName(QStringLiteral("Keep@"), true));
    EXPECT_FALSE(exists(diceSetsPath(QStringLiteral("Castle.xml"))));
    EXPECT_TRUE(exists(diceSetsPath(QStringLiteral("Keep.xml"))));
    EXPECT_EQ(set->location->Name(), QStringLiteral("Keep.xml"));

    // Only the letter case changes: file names compare without it.
    set->SetDiceSetName(QStringLiteral("KEEP"), false);
    EXPECT_EQ(set->DiceSetName(), QStringLiteral("KEEP"));
    // The set's name changes but the file keeps its spelling, so the two may differ in letter case
    // from here on.
    EXPECT_EQ(set->location->Name(), QStringLiteral("Keep.xml"));
}

TEST_F(DiceSetClassTest, RenamingANewSetLeavesAFolderOfItsNameAlone)
{
    // The folder sits exactly at the placeholder path of a new set. A rename that only asked
    // whether something exists there would move the folder.
    ASSERT_TRUE(QDir().mkpath(diceSetsPath(QStringLiteral("Default Set"))));
    DiceSetPtr set = DiceSetClass::New();
    EXPECT_FALSE(set->HasOwnFile());
    set->SetDiceSetName(QStringLiteral("Tower"), true);
    EXPECT_TRUE(QFileInfo(diceSetsPath(QStringLiteral("Default Set"))).isDir());
    EXPECT_FALSE(exists(diceSetsPath(QStringLiteral("Tower.xml"))));
}

TEST_F(DiceSetClassTest, DuplicateIsDeepAndNamesTheSameFile)
{
    DiceSetPtr set = DiceSetClass::New();
    set->SetDiceSetName(QStringLiteral("Castle"), true);
    set->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("hp"), QStringLiteral("10"));
    DiceSetPtr copy = set->Duplicate();

    // The copy is changed and the original checked, in the tables and in the general info, since
    // each could be shared on its own.
    copy->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("hp"), QStringLiteral("3"));
    copy->generalInfo->Version = 7;
    EXPECT_EQ(set->Table_Variables()->ValueForKey(QStringLiteral("hp"), QString()).toString(), QStringLiteral("10"));
    EXPECT_EQ(set->generalInfo->Version, 0);
    EXPECT_EQ(copy->DiceSetName(), QStringLiteral("Castle"));
    // The location object is shared, not copied: writing the copy goes to the original's file
    // until it is given another location.
    EXPECT_EQ(copy->location, set->location);
    EXPECT_NE(copy->tables, set->tables);
}

TEST_F(DiceSetClassTest, PostReadFromXMLAddsOnlyMissingTables)
{
    DiceSetPtr set = DiceSetClass::New();
    TablePtr buttons = set->Table_Buttons();
    // False means nothing had to be added; true, further down, that a table was missing and has
    // been put back.
    EXPECT_FALSE(set->PostReadFromXML());
    EXPECT_EQ(set->Table_Buttons(), buttons);

    set->tables->RemoveTable(QStringLiteral("Templates"));
    EXPECT_TRUE(set->PostReadFromXML());
    ASSERT_TRUE(set->Table_Templates());
    // Filling the gap must not rebuild the other tables, or the contents just read would be lost.
    EXPECT_EQ(set->Table_Buttons(), buttons);

    set->tables.reset();
    // Without the container there is nothing to add tables to. The call reports this and returns
    // false, so false alone does not mean the set is complete.
    EXPECT_FALSE(set->PostReadFromXML());
    EXPECT_EQ(errors(), QStringList({"DiceSetClass.PostReadFromXML : self.tables = Nil"}));
}

TEST_F(DiceSetClassTest, SetTableValueGrowsTheTableAndWritesTheFile)
{
    DiceSetPtr set = startCache();
    set->SetTableValue(QStringLiteral("Buttons"), 5, QStringLiteral("Axe"), QStringLiteral("Dice Roll Name"));
    // Row 5 is the sixth row, so a table with one row grows to 6, and rows 1 to 4 are added as
    // well.
    EXPECT_EQ(set->Table_Buttons()->NumRows(), 6);
    EXPECT_EQ(set->Table_Buttons()->thisTable.at(5, 0).toString(), QStringLiteral("Axe"));
    EXPECT_TRUE(readFile(diceSetsPath(QStringLiteral("Default Set.xml"))).contains("Axe"));
}

TEST_F(DiceSetClassTest, ScriptStringGivesTheScriptsText)
{
    DiceSetPtr set = startCache();
    set->Table_Value_Update(QStringLiteral("Scripts"), QStringLiteral("Greet"), FakeRolls::Script("Print \"hi\""));
    // The global script is stored as plain text, the other as a script object. ScriptString must
    // give the text of both, and reach the second through the global fall-back.
    global()->Table_Value_Update(QStringLiteral("Scripts"), QStringLiteral("Old"), QStringLiteral("Beep"));
    EXPECT_EQ(set->ScriptString(QStringLiteral("greet")), QStringLiteral("Print \"hi\""));
    EXPECT_EQ(set->ScriptString(QStringLiteral("Old")), QStringLiteral("Beep"));
}

} // namespace
