// The start-up migration of an old data folder: the old dice-roller files
// become a dice set, and the user's files move into User_Data.
#include "updates/updatesfixture.h"

#include "dice/sets/dicesetsetup.h"
#include "model/generalinfoclass.h"
#include "model/xmldocuments.h"
#include "tables/tableclass.h"
#include "tables/tablesclasses.h"
#include "updates/migration.h"

#include <QDir>
#include <QFileInfo>

using namespace UpdatesTest;

namespace {

// Builds old data folders by hand, runs a migration entry point on them and checks where each file
// ended up. MoveToNewFileStructure sorts files between Main_Data and User_Data, MergeOldDiceSet
// turns old dice-roller files into a set, and DoUpdates is called as the start-up does. Most
// layout tests first delete the fixture's User_Data and put a FAQ file at the top of the data
// folder to make it look old. File contents are mostly short marker words, so a check can tell
// which copy survived.
class Migration : public Fixture
{
protected:
    // Google Test calls only this override, so the base SetUp has to be called from here. It runs
    // before each test, which means both registrations are repeated many times in one process and
    // must tolerate that.
    void SetUp() override
    {
        Fixture::SetUp();
        DiceSetSetup::Install();
        Tables::RegisterClasses();
    }
    // An old dice-roller file: a header and a table whose first cell is cell.
    void oldTable(const QString &relative, const QString &cell)
    {
        const TablePtr table = TableClass::New(1, 2);
        // The value sits between the two indexes in this call, so the zeros on either side are
        // easily misplaced. The cell text is what the tests later search for in the written set.
        table->SetValueForKey_ByRowCol(0, Variant(cell), 0);
        makeFolder(QFileInfo(relative).path());
        // A failed ASSERT leaves only this helper, not the test that called it. The test then runs
        // on without its old file and fails further down.
        ASSERT_TRUE(XMLmodule::WriteValuesToFile({{QStringLiteral("Info"), Variant(std::make_shared<GeneralinfoClass>())},
                                                  {QStringLiteral("Object"), Variant(table)}},
                                                 item(relative)));
    }
};

} // namespace

TEST_F(Migration, CurrentFolderIsLeftAlone)
{
    makeFile(QStringLiteral("VellomarData/Main_Data/Sounds/Mine.wav"), "RIFF");
    // False means there was nothing to migrate. No FAQ file lies at the top of the data folder
    // here, and so even a user's sound in the old place isn't touched.
    EXPECT_FALSE(Updates::MoveToNewFileStructure(false));
    EXPECT_TRUE(exists(QStringLiteral("VellomarData/Main_Data/Sounds/Mine.wav")));
    EXPECT_FALSE(exists(QStringLiteral("VellomarData/User_Data/Sounds")));
}

TEST_F(Migration, OldLayoutMovesTheUsersFiles)
{
    // An old folder has no User_Data, so the migration has to make the whole tree itself, down to
    // TableData/DiceSets.
    QDir(dataPath(QStringLiteral("User_Data"))).removeRecursively();
    makeFile(QStringLiteral("VellomarData/DiceFAQ.html"), "faq");
    makeFile(QStringLiteral("VellomarData/Main_Data/Sounds/Mine.wav"), "mine");
    // Shares a folder with the user's Mine.wav but has to stay. Its contents are a dummy word, so
    // it can't be recognised by what it holds; the same goes for The_Wise_VL.xml below.
    makeFile(QStringLiteral("VellomarData/Main_Data/Sounds/DiceRoll_Single.wav"), "shipped");
    makeFile(QStringLiteral("VellomarData/Main_Data/TableData/My Table.xml"), "table");
    makeFile(QStringLiteral("VellomarData/Main_Data/TableData/The_Wise_VL.xml"), "shipped");
    makeFile(QStringLiteral("VellomarData/Main_Data/TableData/DiceSets/Mine.xml"), "set");
    // A hidden file is left out of a plain QDir listing. If the move missed it, it would stay
    // behind and keep the old Notes folder from being removed.
    makeFile(QStringLiteral("VellomarData/Main_Data/Notes/.hidden"), "kept");
    makeFile(QStringLiteral("VellomarData/Main_Data/Notes/Note.xml"), "note");
    ASSERT_TRUE(Updates::MoveToNewFileStructure(false));
    // Some of these, such as User_Data/Scripts, get no file in this test. They must exist all the
    // same.
    for (const char *folder : {"User_Data/Images", "User_Data/Notes", "User_Data/Sounds", "User_Data/TableData/DiceSets",
                               "User_Data/Scripts", "Main_Data/Documentation", "Main_Data/FilesLibrary", "Main_Data/Images",
                               "Main_Data/Scripts"})
        EXPECT_TRUE(QDir(dataPath(QString::fromLatin1(folder))).exists()) << folder;
    EXPECT_EQ(readFile(QStringLiteral("VellomarData/Main_Data/Documentation/DiceFAQ.html")), QByteArray("faq"));
    EXPECT_EQ(readFile(QStringLiteral("VellomarData/User_Data/Sounds/Mine.wav")), QByteArray("mine"));
    EXPECT_TRUE(exists(QStringLiteral("VellomarData/Main_Data/Sounds/DiceRoll_Single.wav")));
    EXPECT_EQ(readFile(QStringLiteral("VellomarData/User_Data/TableData/My Table.xml")), QByteArray("table"));
    EXPECT_TRUE(exists(QStringLiteral("VellomarData/Main_Data/TableData/The_Wise_VL.xml")));
    EXPECT_EQ(readFile(QStringLiteral("VellomarData/User_Data/TableData/DiceSets/Mine.xml")), QByteArray("set"));
    // A source folder that has been emptied is removed, as is Notes below. Main_Data/Sounds and
    // Main_Data/TableData have to remain, since shipped files are still in them.
    EXPECT_FALSE(exists(QStringLiteral("VellomarData/Main_Data/TableData/DiceSets")));
    EXPECT_EQ(readFile(QStringLiteral("VellomarData/User_Data/Notes/.hidden")), QByteArray("kept"));
    EXPECT_FALSE(exists(QStringLiteral("VellomarData/Main_Data/Notes")));
}

TEST_F(Migration, ShippedTablesTheProgramReadsStayInMainData)
{
    QDir(dataPath(QStringLiteral("User_Data"))).removeRecursively();
    const QByteArray list = TempDataFolder::readFileAt(QStringLiteral(VL_SHIPPED_DATA_DIR "/Main_Data/TableData/ScriptsAutoCompleteList.xml"));
    // Guards the comparison further down: with an empty list, a file that came out empty would
    // count as unchanged.
    ASSERT_FALSE(list.isEmpty());
    makeFile(QStringLiteral("VellomarData/Main_Data/TableData/ScriptsAutoCompleteList.xml"), list);
    makeFile(QStringLiteral("VellomarData/Main_Data/TableData/The_Wise_VL.xml"), "sayings");
    makeFile(QStringLiteral("VellomarData/Main_Data/TableData/Mine.xml"), "mine");
    makeFile(QStringLiteral("VellomarData/DiceFAQ.html"), "faq");
    ASSERT_TRUE(Updates::MoveToNewFileStructure(false));
    EXPECT_EQ(readFile(QStringLiteral("VellomarData/Main_Data/TableData/ScriptsAutoCompleteList.xml")), list);
    // Staying in Main_Data isn't enough; a second copy among the user's tables would be wrong too.
    EXPECT_FALSE(exists(QStringLiteral("VellomarData/User_Data/TableData/ScriptsAutoCompleteList.xml")));
    EXPECT_EQ(readFile(QStringLiteral("VellomarData/Main_Data/TableData/The_Wise_VL.xml")), QByteArray("sayings"));
    EXPECT_EQ(readFile(QStringLiteral("VellomarData/User_Data/TableData/Mine.xml")), QByteArray("mine"));
}

TEST_F(Migration, MovesNeverReplaceAndFullFoldersStay)
{
    QDir(dataPath(QStringLiteral("User_Data"))).removeRecursively();
    // This creates User_Data again with a note of the same name as the old one. The migration
    // still runs and returns true, so neither an existing User_Data nor a file that can't be moved
    // stops it.
    makeFile(QStringLiteral("VellomarData/User_Data/Notes/Note.xml"), "newer note");
    makeFile(QStringLiteral("VellomarData/Main_Data/Notes/Note.xml"), "older note");
    makeFile(QStringLiteral("VellomarData/NotesFAQ.html"), "faq");
    ASSERT_TRUE(Updates::MoveToNewFileStructure(false));
    EXPECT_EQ(readFile(QStringLiteral("VellomarData/User_Data/Notes/Note.xml")), QByteArray("newer note"));
    // The older note is kept where it was rather than dropped, which also means its folder isn't
    // empty and has to stay.
    EXPECT_EQ(readFile(QStringLiteral("VellomarData/Main_Data/Notes/Note.xml")), QByteArray("older note"));
}

TEST_F(Migration, OldVariablesBecomeTheDefaultSet)
{
    oldTable(QStringLiteral("VellomarData/Main_Data/TableData/Dice_Variables_Table.xml"), QStringLiteral("Strength"));
    // Goes through the full start-up entry point, unlike the next two tests, which call the merge
    // directly. The old file may disappear only because its "Strength" cell has reached the new
    // set.
    Updates::DoUpdates();
    EXPECT_FALSE(exists(QStringLiteral("VellomarData/Main_Data/TableData/Dice_Variables_Table.xml")));
    const QByteArray set = readFile(QStringLiteral("VellomarData/User_Data/TableData/DiceSets/Default Set.xml"));
    EXPECT_TRUE(set.contains("Strength"));
}

TEST_F(Migration, MergedSetTakesAFreeNameBesideAnExistingDefaultSet)
{
    // Not a valid set at all, so the name being taken is enough to push the merged set on to
    // "Default Set 2.xml".
    makeFile(QStringLiteral("VellomarData/User_Data/TableData/DiceSets/Default Set.xml"), "the user's own set");
    oldTable(QStringLiteral("VellomarData/Main_Data/Dice_Roller_Data.xml"), QStringLiteral("Attack"));
    ASSERT_TRUE(Updates::MergeOldDiceSet());
    EXPECT_EQ(readFile(QStringLiteral("VellomarData/User_Data/TableData/DiceSets/Default Set.xml")),
              QByteArray("the user's own set"));
    EXPECT_TRUE(readFile(QStringLiteral("VellomarData/User_Data/TableData/DiceSets/Default Set 2.xml")).contains("Attack"));
}

TEST_F(Migration, OldFilesStayWhenTheSetIsNotWritten)
{
    oldTable(QStringLiteral("VellomarData/Main_Data/Dice_Roller_Data.xml"), QStringLiteral("Attack"));
    // The folder has to go first, because a file can't be created under the name of an existing
    // folder. With the file there, no set can be written.
    QDir(dataPath(QStringLiteral("User_Data/TableData/DiceSets"))).removeRecursively();
    makeFile(QStringLiteral("VellomarData/User_Data/TableData/DiceSets"), "a file where the folder should be");
    EXPECT_FALSE(Updates::MergeOldDiceSet());
    // The old file is the only copy of the user's dice data, so it must not be deleted until the
    // set has been written.
    EXPECT_TRUE(exists(QStringLiteral("VellomarData/Main_Data/Dice_Roller_Data.xml")));
}
