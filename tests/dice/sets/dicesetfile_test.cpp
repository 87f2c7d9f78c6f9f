// One dice set's file: writing and reading back, the golden layout, names
// taken from file names, the upgrades of older files, variable-name clean-up
// and the sizing of the Buttons table.
#include "dicesetsfixture.h"
#include "fakerolls.h"
#include "support/fulldisk.h"

#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicescripts.h"
#include "dice/sets/dicesetclass.h"
#include "dice/sets/dicesetcolumns.h"
#include "model/generalinfoclass.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Sets are built in memory by castle() and pass through the real reader and writer, so a test can
// compare the live tables, the bytes on disk and the reported messages with each other.
class DiceSetFileTest : public DiceSetsTest
{
protected:
    // A set with a button, a template, a variable and a script.
    static DiceSetPtr castle()
    {
        DiceSetPtr set = DiceSetClass::New();
        set->SetDiceSetName(QStringLiteral("Castle"), true);
        // With no location the writer has to derive the file from the set's name. After the first
        // write the location points to Castle.xml.
        set->location.reset();
        TablePtr buttons = set->Table_Buttons();
        buttons->SetValueForKey_ByKeyPos(0, QStringLiteral("Gate"), DiceSetColumns::kDiceRollName);
        buttons->SetValueForKey_ByKeyPos(0, QStringLiteral("2d6+1"), DiceSetColumns::kDiceRoll);
        buttons->SetValueForKey_ByKeyPos(0, Color(0x80, 0x20, 0x10), QStringLiteral("Button Color"));
        // A new set already holds a script object in this event cell, so the text is put into that
        // object and the cell itself isn't replaced. Column 8 is "Mouse Enter Event".
        DiceScripts::SetScriptText(buttons->thisTable.at(0, 8).as<BaseXMLObj>(), QStringLiteral("Beep"));
        set->Table_Value_Update(QStringLiteral("Templates"), QStringLiteral("Hit"), QStringLiteral("<b>[1d20]</b>"));
        set->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("hp"), QStringLiteral("12"));
        set->Table_Value_Update(QStringLiteral("Scripts"), QStringLiteral("Open"), FakeRolls::Script("Print 1"));
        return set;
    }

    DiceSetPtr readBack(const QString &fileName) const
    {
        return Cache_DiceSets::DiceSets_ReadSingleDiceSetFile(diceSetFile(fileName));
    }

    // An ASSERT that fails in here returns from this helper only; the calling test carries on with
    // its next line. The trace names the table in each failure message.
    static void expectSameTables(const DiceSetPtr &a, const DiceSetPtr &b)
    {
        for (const QString &name : {"Buttons", "Scripts", "Templates", "Variables"}) {
            SCOPED_TRACE(name.toStdString());
            ASSERT_TRUE(a->Table(name) && b->Table(name));
            EXPECT_TRUE(a->Table(name)->Equals_TableClass(*b->Table(name)));
            EXPECT_EQ(a->Table(name)->columnNames(), b->Table(name)->columnNames());
        }
    }
};

TEST_F(DiceSetFileTest, WrittenSetReadsBackCellForCell)
{
    DiceSetPtr set = castle();
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(set);
    ASSERT_TRUE(exists(diceSetsPath(QStringLiteral("Castle.xml"))));
    // castle() cleared the location, so this also proves that the writer stores the path it chose
    // in the set.
    EXPECT_EQ(set->location->AbsolutePath(), QDir::cleanPath(diceSetsPath(QStringLiteral("Castle.xml"))));

    DiceSetPtr back = readBack(QStringLiteral("Castle.xml"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->DiceSetName(), QStringLiteral("Castle"));
    expectSameTables(set, back);
    // Colour and script are checked apart from the table comparison, since both must come back as
    // typed values and not as plain text.
    EXPECT_EQ(back->Table_Buttons()->thisTable.at(0, 3).toColor(), Color(0x80, 0x20, 0x10));
    EXPECT_EQ(DiceScripts::ScriptText(back->Table_Buttons()->thisTable.at(0, 8)), QStringLiteral("Beep"));
    EXPECT_EQ(back->generalInfo->FileType, QStringLiteral("MultiTableFile"));
    EXPECT_EQ(back->generalInfo->cacheType, 2);
    // The header's Name isn't the set's name: it stays "Default Set" although the set is called
    // Castle.
    EXPECT_EQ(back->generalInfo->Name, QStringLiteral("Default Set"));
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(DiceSetFileTest, FileLayoutMatchesTheGoldenFile)
{
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(castle());
    const QByteArray golden = fixture(QStringLiteral("castle.xml"));
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(readFile(diceSetsPath(QStringLiteral("Castle.xml"))), golden);

    // Read and written again, the golden file stays byte for byte.
    writeFile(diceSetsPath(QStringLiteral("Golden.xml")), golden);
    // Read from Golden.xml, the set is named Golden, yet its file must equal the one written for
    // Castle. This holds because the set's name isn't stored in the text, so a writer that began
    // to store it would fail here.
    DiceSetPtr set = readBack(QStringLiteral("Golden.xml"));
    ASSERT_TRUE(set);
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(set);
    EXPECT_EQ(readFile(diceSetsPath(QStringLiteral("Golden.xml"))), golden);
}

TEST_F(DiceSetFileTest, OlderFileIsUpgradedOnItsFirstLoadAndKeepsItsScriptText)
{
    // The old file has to be in place before Initialize(), because the upgrade happens while the
    // cache loads.
    writeFile(diceSetsPath(QStringLiteral("Old Keep.xml")), fixture(QStringLiteral("older-keep.xml")));
    Cache_DiceSets::Initialize();
    DiceSetPtr set = Cache_DiceSets::DiceSets_GetDiceSet(QStringLiteral("Old Keep"));
    ASSERT_TRUE(set);

    TablePtr buttons = set->Table_Buttons();
    QStringList expectedColumns = {"Dice Roll Name", "Dice Roll"};
    // Order counts here: the style columns come after the two original ones, and the event columns
    // follow from column 6 on. Code that addresses cells by number, such as column 8 for a script,
    // depends on it.
    expectedColumns << DiceSetColumns::UpgradeStyleColumns() << DiceSetColumns::UpgradeEventColumns();
    EXPECT_EQ(buttons->columnNames(), expectedColumns);
    ASSERT_EQ(buttons->NumRows(), 2);
    EXPECT_EQ(buttons->ValueForKey(QStringLiteral("Axe"), QStringLiteral("Dice Roll")).toString(), QStringLiteral("1d10"));
    // Columns 6 to 13 are the event columns. The second row is checked, so an upgrade that put
    // scripts into row 0 alone would fail.
    for (int column = 6; column < 14; ++column)
        EXPECT_TRUE(DiceScripts::IsScript(buttons->thisTable.at(1, column))) << column;

    TablePtr scripts = set->Table_Scripts();
    EXPECT_EQ(DiceScripts::ScriptText(scripts->thisTable.at(0, 1)), QStringLiteral("Print \"Welcome to the keep\""));
    // A script without text must still be a script object. The empty text on the next line
    // wouldn't show that by itself.
    EXPECT_TRUE(DiceScripts::IsScript(scripts->thisTable.at(1, 1)));
    EXPECT_EQ(DiceScripts::ScriptText(scripts->thisTable.at(1, 1)), QString());
    EXPECT_TRUE(set->Table_Templates());

    // Written back in the present form: the next load changes nothing more.
    const QByteArray upgraded = readFile(diceSetsPath(QStringLiteral("Old Keep.xml")));
    EXPECT_TRUE(upgraded.contains("ScriptFileClass"));
    EXPECT_TRUE(upgraded.contains("Welcome to the keep"));
    Cache_DiceSets::LoadCache_DiceSets();
    EXPECT_EQ(readFile(diceSetsPath(QStringLiteral("Old Keep.xml"))), upgraded);
}

TEST_F(DiceSetFileTest, ButtonsOfSixColumnsGainOnlyTheEventColumns)
{
    DiceSetPtr set = castle();
    // The table has the six columns from before the events. The set keeps this very object, not a
    // copy, so the upgrade can be observed through the local pointer.
    TablePtr six = TableClass::New(1, 6);
    for (int i = 0; i < 6; ++i)
        six->SetColumnName(i, DiceSetColumns::ButtonColumns().at(i));
    set->tables->AddUpdateTable(QStringLiteral("Buttons"), six);
    Cache_DiceSets::VersionUpdate_DiceSetColumns(set);
    // Six columns plus eight event columns make 14; the first event column therefore gets index 6.
    EXPECT_EQ(six->NumColumns(), 14);
    EXPECT_EQ(six->GetColumnName(6), QStringLiteral("Closed Event"));
    EXPECT_EQ(six->GetColumnName(8), QStringLiteral("Mouse Enter Event"));
    // The upgrade writes the set itself; the test has made no write call up to here.
    EXPECT_TRUE(exists(diceSetsPath(QStringLiteral("Castle.xml"))));

    // Twelve columns or more are left alone and nothing is written.
    QFile::remove(diceSetsPath(QStringLiteral("Castle.xml")));
    Cache_DiceSets::VersionUpdate_DiceSetColumns(set);
    EXPECT_EQ(six->NumColumns(), 14);
    EXPECT_FALSE(exists(diceSetsPath(QStringLiteral("Castle.xml"))));
}

TEST_F(DiceSetFileTest, OnlyRowZeroDecidesTheScriptUpgrade)
{
    DiceSetPtr set = castle();
    // Row 0 of Scripts already holds a script object, so the table counts as upgraded and the
    // plain string in this later row isn't converted. It stays the text "Beep", and no file is
    // written.
    set->Table_Value_Update(QStringLiteral("Scripts"), QStringLiteral("Later"), QStringLiteral("Beep"));
    Cache_DiceSets::VersionUpdate_SetScriptColumn(set);
    EXPECT_EQ(set->Table_Scripts()->ValueForKey(QStringLiteral("Later"), QString()).toString(), QStringLiteral("Beep"));
    EXPECT_FALSE(exists(diceSetsPath(QStringLiteral("Castle.xml"))));

    // A set without a Scripts table is the failing input: the upgrade reports it and returns.
    set->tables->RemoveTable(QStringLiteral("Scripts"));
    Cache_DiceSets::VersionUpdate_SetScriptColumn(set);
    EXPECT_EQ(errors(), QStringList({"Cache_DiceSets.VersionUpdate_SetScriptColumn: t was Nil!"}));
}

TEST_F(DiceSetFileTest, TheSetIsNamedByItsFileAndTheFileFollowsTheCleanName)
{
    // fileName is what lies on disk before the read and fileAfter what must lie there afterwards.
    // They differ when the clean name calls for a rename.
    struct Case {
        const char *name;
        QString fileName;
        QString setName;
        QString fileAfter;
    };
    const std::vector<Case> cases = {
        {"plain", "Castle.xml", "Castle", "Castle.xml"},
        {"doubled extension", "Tower.xml.xml", "Tower", "Tower.xml"},
        {"extension in capitals", "Moat.XML", "Moat", "Moat.XML"},
        {"at sign in the name", "Ke@ep.xml", "Keep", "Keep.xml"},
    };
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(castle());
    // The four files share the same contents, so a differing set name can come from the file name
    // alone.
    const QByteArray contents = readFile(diceSetsPath(QStringLiteral("Castle.xml")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(diceSetsPath(c.fileName), contents);
        DiceSetPtr set = readBack(c.fileName);
        ASSERT_TRUE(set);
        EXPECT_EQ(set->DiceSetName(), c.setName);
        EXPECT_EQ(set->location->Name(), c.fileAfter);
        EXPECT_TRUE(exists(diceSetsPath(c.fileAfter)));
        // Where both names are equal the file must still exist, so its absence is tested after a
        // rename only.
        if (c.fileName != c.fileAfter)
            EXPECT_FALSE(exists(diceSetsPath(c.fileName)));
    }
}

TEST_F(DiceSetFileTest, AFileNamedOnlyByAtSignsIsNotHiddenByTheCleanUp)
{
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(castle());
    const QByteArray contents = readFile(diceSetsPath(QStringLiteral("Castle.xml")));
    // Without the at sign the first name is empty and the second is nothing but spaces. A rename
    // would end at ".xml", which Unix systems treat as a hidden file, so the reader must return no
    // set and leave the file as it was.
    for (const QString &fileName : {QStringLiteral("@.xml"), QStringLiteral(" @ .xml")}) {
        SCOPED_TRACE(fileName.toStdString());
        writeFile(diceSetsPath(fileName), contents);
        EXPECT_FALSE(readBack(fileName));
        EXPECT_EQ(readFile(diceSetsPath(fileName)), contents);
        EXPECT_FALSE(exists(diceSetsPath(QStringLiteral(".xml"))));
    }
}

TEST_F(DiceSetFileTest, AFileWithACapitalExtensionIsWrittenInPlaceNotBesideItself)
{
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(castle());
    // The writer has to go by the set's location. Building the path from the name plus ".xml"
    // would leave the old Castle.XML beside a new Castle.xml, and the two would compete for one
    // set name.
    QFile::rename(diceSetsPath(QStringLiteral("Castle.xml")), diceSetsPath(QStringLiteral("Castle.XML")));
    DiceSetPtr set = readBack(QStringLiteral("Castle.XML"));
    ASSERT_TRUE(set);
    set->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("hp"), QStringLiteral("30"));
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(set);

    EXPECT_EQ(diceSetFiles(), QStringList({"Castle.XML"}));
    DiceSetPtr back = readBack(QStringLiteral("Castle.XML"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Table_Value(QStringLiteral("Variables"), QStringLiteral("hp")).toString(), QStringLiteral("30"));
}

TEST_F(DiceSetFileTest, FileWithoutMultiTableGetsDefaultsAndIsNotWrittenBack)
{
    // The file has a header but no tables at all. The reader keeps the header's version 4, takes
    // the tables from a default set and leaves the file alone. That differs from a file lacking a
    // single table, which is completed on disk.
    const QByteArray headerOnly = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n"
                                  "<GeneralInfo Type=\"GeneralInfo\"><Version Type=\"Integer\">4</Version>"
                                  "</GeneralInfo>\n</Root>\n";
    writeFile(diceSetsPath(QStringLiteral("Bare.xml")), headerOnly);
    DiceSetPtr set = readBack(QStringLiteral("Bare.xml"));
    ASSERT_TRUE(set);
    EXPECT_EQ(set->generalInfo->Version, 4);
    EXPECT_EQ(set->Table_Buttons()->NumColumns(), 14);
    EXPECT_EQ(readFile(diceSetsPath(QStringLiteral("Bare.xml"))), headerOnly);
}

TEST_F(DiceSetFileTest, MissingSubTableIsAddedAndWrittenBack)
{
    DiceSetPtr set = castle();
    set->tables->RemoveTable(QStringLiteral("Templates"));
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(set);
    // This guards the test's premise: the writer stores the tables it finds and doesn't add the
    // missing one. The Templates table found after the read must then be the reader's work.
    ASSERT_FALSE(readFile(diceSetsPath(QStringLiteral("Castle.xml"))).contains("Templates"));
    DiceSetPtr back = readBack(QStringLiteral("Castle.xml"));
    ASSERT_TRUE(back && back->Table_Templates());
    // Reading alone has changed the file; no write call comes after the one above.
    EXPECT_TRUE(readFile(diceSetsPath(QStringLiteral("Castle.xml"))).contains("Templates"));
}

TEST_F(DiceSetFileTest, UnusableFilesGiveNoSet)
{
    // The length of 16 is needed because the data holds zero bytes; without it the array would end
    // at the first of them.
    writeFile(diceSetsPath(QStringLiteral("picture.png")), QByteArray("\x89PNG\r\n\x1a\n\0\0binary", 16));
    writeFile(diceSetsPath(QStringLiteral("notes.txt")), "<Root/>");
    EXPECT_FALSE(readBack(QStringLiteral("picture.png")));
    EXPECT_FALSE(console().isEmpty()); // the loader's parse report
    // The picture reaches the parser and leaves a report. Clearing it lets the last check prove
    // that the other three inputs, a wrong extension, a missing file and a null item, are turned
    // down silently.
    clearConsole();
    EXPECT_FALSE(readBack(QStringLiteral("notes.txt")));
    EXPECT_FALSE(readBack(QStringLiteral("missing.xml")));
    EXPECT_FALSE(Cache_DiceSets::DiceSets_ReadSingleDiceSetFile(nullptr));
    EXPECT_TRUE(console().isEmpty());
}

TEST_F(DiceSetFileTest, AWellFormedFileWithoutObjectsGivesTheDefaultSetNamedAfterIt)
{
    // This root is well formed but has no children, not even a header. It counts as an empty set
    // and not as a parse error, so the console stays empty.
    writeFile(diceSetsPath(QStringLiteral("Bare.xml")), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root/>");
    DiceSetPtr set = readBack(QStringLiteral("Bare.xml"));
    ASSERT_TRUE(set);
    EXPECT_EQ(set->DiceSetName(), QStringLiteral("Bare"));
    EXPECT_EQ(set->Table_Buttons()->columnNames(), DiceSetClass::New()->Table_Buttons()->columnNames());
    EXPECT_TRUE(set->Table_Scripts() && set->Table_Templates() && set->Table_Variables());
    EXPECT_TRUE(console().isEmpty());
}

TEST_F(DiceSetFileTest, AnUnknownObjectInTheFileIsReportedAndWrittenBack)
{
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(castle());
    QByteArray contents = readFile(diceSetsPath(QStringLiteral("Castle.xml")));
    // The element is indented the way the writer does it and stands last, after the known objects.
    // Both matter for the byte comparison below, which expects it back in the same place and form.
    contents.replace("</Root>", "     <Extra Type=\"VariantList\">\n     </Extra>\n</Root>");
    writeFile(diceSetsPath(QStringLiteral("Castle.xml")), contents);
    DiceSetPtr set = readBack(QStringLiteral("Castle.xml"));
    ASSERT_TRUE(set);
    EXPECT_EQ(set->Table_Buttons()->thisTable.at(0, 0).toString(), QStringLiteral("Gate"));
    // The report doesn't stop the reading: the set is returned with its tables, and the unknown
    // object is kept for the next write.
    EXPECT_EQ(errors(), QStringList({"Unknown XML field in Caches.Dice_ReadSingleDiceSetFile()"}));
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(set);
    EXPECT_EQ(readFile(diceSetsPath(QStringLiteral("Castle.xml"))).toStdString(), contents.toStdString());
}

TEST_F(DiceSetFileTest, TopLevelElementsOfUnknownClassesSurviveAChangedCellByteForByte)
{
    // A window record between the header and the tables, a note after them.
    const QByteArray original = fixture(QStringLiteral("castle-kept.xml"));
    // Without both elements in the fixture the comparison below would pass while proving nothing
    // about unknown classes.
    ASSERT_TRUE(original.contains("WindowInfo") && original.contains("Type=\"Note\""));
    writeFile(diceSetsPath(QStringLiteral("Kept.xml")), original);
    DiceSetPtr set = readBack(QStringLiteral("Kept.xml"));
    ASSERT_TRUE(set);
    set->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("hp"), QStringLiteral("5"));
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(set);

    QByteArray expected = original;
    // The replacement changes every match, so the expected text is right as long as hp is the one
    // cell in the fixture with the value 12.
    expected.replace("<Value Type=\"String\">12</Value>", "<Value Type=\"String\">5</Value>");
    EXPECT_EQ(readFile(diceSetsPath(QStringLiteral("Kept.xml"))).toStdString(), expected.toStdString());
    // A copy of the set (a rename writes one) keeps them too.
    DiceSetPtr copy = set->Duplicate();
    // The copy needs a location of its own, or it could be written over Kept.xml. Its text must
    // equal the source's even under another name, again because the name isn't part of the file.
    copy->location = diceSetFile(QStringLiteral("Copy.xml"));
    copy->SetDiceSetName(QStringLiteral("Copy"), true);
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(copy);
    EXPECT_EQ(readFile(diceSetsPath(QStringLiteral("Copy.xml"))).toStdString(), expected.toStdString());
}

TEST_F(DiceSetFileTest, AButtonEditOnAFullDiskKeepsTheSetFileAndSaysSo)
{
    ASSERT_TRUE(QDir().mkpath(diceSetsPath()));
    // The small disk is mounted over the dice set folder before anything is written there; files
    // written earlier would be covered by the mount. The folder must exist first to serve as mount
    // point.
    FullDisk disk(256, diceSetsPath());
    if (!disk.Mounted())
        GTEST_SKIP() << "mounting a small file system needs the superuser";
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(castle());
    const QByteArray old = readFile(diceSetsPath(QStringLiteral("Castle.xml")));
    ASSERT_TRUE(old.contains("Gate"));
    DiceSetPtr set = readBack(QStringLiteral("Castle.xml"));
    ASSERT_TRUE(set);
    // The disk is filled after the first write and the read, so those succeed and the edit below
    // is the first write to run out of space.
    disk.Fill();
    clearConsole();

    // SetTableValue() writes the set's file by itself, unlike the direct table calls in other
    // tests. The old contents must survive the failed write, so the file can't be emptied before
    // the new text is stored.
    set->SetTableValue(QStringLiteral("Buttons"), 0, QStringLiteral("Portcullis"), DiceSetColumns::kDiceRollName);
    EXPECT_EQ(readFile(diceSetsPath(QStringLiteral("Castle.xml"))), old);
    EXPECT_EQ(console(), QStringList({QStringLiteral("Error! The File could not be written!\n\nWhen attempting to access "
                                                     "the file below, it could not be written!\n\n")
                                      + diceSetFile(QStringLiteral("Castle.xml"))->NativePath()}));
    // No partly written temporary file may stay behind on the full disk.
    EXPECT_EQ(disk.Names(), QStringList({"Castle.xml"}));
}

TEST_F(DiceSetFileTest, WritingMovesOuterWhiteSpaceOutOfVariableNames)
{
    DiceSetPtr set = castle();
    TablePtr variables = set->Table_Variables();
    // The name with spaces is added before dex, which makes its move visible in the order of the
    // keys.
    variables->SetValueForKey(QStringLiteral(" str "), QStringLiteral("3"), QString());
    variables->SetValueForKey(QStringLiteral("dex"), QStringLiteral("2"), QString());
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(set);
    QStringList names;
    for (const Variant &key : variables->Keys())
        names.append(key.toString());
    // The clean-up changes the live table, not just the written text. " str " is taken out and
    // added again as "str", so it ends up behind dex with its value 3. The leading empty name is a
    // row that a new set already has.
    EXPECT_EQ(names, QStringList({"", "hp", "dex", "str"}));
    EXPECT_EQ(variables->ValueForKey(QStringLiteral("str"), QString()).toString(), QStringLiteral("3"));
}

TEST_F(DiceSetFileTest, WritingWithoutSetOrFolderReports)
{
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(nullptr);
    EXPECT_EQ(console(), QStringList({"dice set = nil in DiceSets_WriteSingleDiceSet()"}));
}

TEST_F(DiceSetFileTest, SizingTheButtonTableFillsEmptyCellsWithoutWriting)
{
    Cache_DiceSets::Initialize();
    DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
    ASSERT_TRUE(set);
    const QByteArray before = readFile(diceSetsPath(QStringLiteral("Default Set.xml")));
    TablePtr buttons = set->Table_Buttons();
    // The appended row brings empty cells into the table, so the sizing has to fill an existing
    // row as well as add new ones.
    buttons->AppendRow(false);
    Cache_DiceSets::DiceSets_SizeButtonTable(5);
    // The argument works as the index of the last row: 5 gives the rows 0 to 5, six in all.
    ASSERT_EQ(buttons->NumRows(), 6);
    // The filled rows hold strings even in the event columns, while row 0 keeps the script objects
    // it had. Code that reads a button's event must therefore expect either type.
    for (int row = 1; row < 6; ++row)
        for (int column = 0; column < 14; ++column)
            EXPECT_EQ(buttons->thisTable.at(row, column).type(), Variant::TypeString) << row << "," << column;
    EXPECT_TRUE(DiceScripts::IsScript(buttons->thisTable.at(0, 6)));
    EXPECT_EQ(readFile(diceSetsPath(QStringLiteral("Default Set.xml"))), before);
}

} // namespace
