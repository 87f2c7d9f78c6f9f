// Moving files to a trash folder under a free name.
#include "storagefixture.h"

#include "storage/trash.h"

using namespace FileNames_PathsModule;

using TrashTest = StorageTest;

// The number goes before the last dot, so archive.tar.gz becomes archive.tar001.gz. A dot at the
// very start begins no extension: .profile becomes .profile001.
TEST_F(TrashTest, TakenNamesAreNumbered)
{
    struct Case {
        const char *name;
        const char *firstFree;
    };
    const std::vector<Case> cases = {
        {"ReadMe", "ReadMe001"},
        {"archive.tar.gz", "archive.tar001.gz"},
        {".profile", ".profile001"},
        {".hidden.txt", ".hidden001.txt"},
    };
    makeFolder("Trash");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        makeFile(QStringLiteral("Trash/") + c.name, "old");
        makeFile(QStringLiteral("Data/") + c.name, "new");
        MoveFileToTrash(item(QStringLiteral("Data/") + c.name), item("Trash"));
        EXPECT_FALSE(exists(QStringLiteral("Data/") + c.name));
        // The contents tell the files apart: the newcomer gets the number, and the one already in
        // the trash keeps its name.
        EXPECT_EQ(readFile(QStringLiteral("Trash/") + c.firstFree), "new");
        EXPECT_EQ(readFile(QStringLiteral("Trash/") + c.name), "old");
    }
    EXPECT_TRUE(console().isEmpty());
}

// The first move finds Weapons.xml taken and uses 001; the second finds both taken and uses 002.
TEST_F(TrashTest, NumbersCountUpWhileTaken)
{
    makeFile("Trash/Weapons.xml", "0");
    makeFile("Data/Weapons.xml", "1");
    MoveFileToTrash(item("Data/Weapons.xml"), item("Trash"));
    makeFile("Data/Weapons.xml", "2");
    MoveFileToTrash(item("Data/Weapons.xml"), item("Trash"));
    EXPECT_EQ(readFile("Trash/Weapons001.xml"), "1");
    EXPECT_EQ(readFile("Trash/Weapons002.xml"), "2");
}

TEST_F(TrashTest, FreeNameGoesStraightIn)
{
    makeFolder("Trash");
    makeFile("Data/Weapons.xml", "1");
    const FolderItemPtr file = item("Data/Weapons.xml");
    MoveFileToTrash(file, item("Trash"));
    EXPECT_EQ(readFile("Trash/Weapons.xml"), "1");
    // The caller's own item follows the move and now points into the trash.
    EXPECT_EQ(file->AbsolutePath(), path("Trash/Weapons.xml"));
}

// NoTrash is never created. The file is then deleted for good, and the message is the only trace
// of it.
TEST_F(TrashTest, UnusableTrashDeletesAndSaysSo)
{
    makeFile("Data/Weapons.xml");
    MoveFileToTrash(item("Data/Weapons.xml"), item("NoTrash"));
    EXPECT_FALSE(exists("Data/Weapons.xml"));
    EXPECT_EQ(console(), QStringList{"The file Weapons.xml could not be moved to the trash since the trash could not "
                                     "be found.  The file was deleted."});
}

// Neither an item without a file nor a null item is an error.
TEST_F(TrashTest, MissingItemIsLeftAlone)
{
    makeFolder("Trash");
    MoveFileToTrash(item("Data/none.xml"), item("Trash"));
    MoveFileToTrash(nullptr, item("Trash"));
    EXPECT_TRUE(console().isEmpty());
}

TEST_F(TrashTest, FailedMoveShowsTheFileSystemsMessageAndKeepsTheFile)
{
    makeFolder("Trash");
    makeFile("Data/Weapons.xml", "keep");
    // The trash would number the file 001, but a neighbour in the source folder already has that
    // name. This stops the move, and both files keep their contents.
    makeFile("Data/Weapons001.xml", "other");
    makeFile("Trash/Weapons.xml");
    MoveFileToTrash(item("Data/Weapons.xml"), item("Trash"));
    EXPECT_EQ(readFile("Data/Weapons.xml"), "keep");
    EXPECT_EQ(readFile("Data/Weapons001.xml"), "other");
    EXPECT_EQ(console(), QStringList{"The FileSystem reported an error: File in use."});
}
