// The data folder, the data sets and the folder of each kind.
#include "storagefixture.h"

#include "model/variantlistclass.h"
#include "core/xmlpreferenceswrites.h"
#include "storage/datafolders.h"

using namespace FileNames_PathsModule;

namespace {

QStringList names(const std::shared_ptr<VariantListClass> &list)
{
    QStringList out;
    for (const Variant &v : list->ListData)
        out.append(v.toString());
    return out;
}

// The overload for folder items, so that both kinds of data set list can be compared with plain
// names.
QStringList names(const QList<FolderItemPtr> &items)
{
    QStringList out;
    for (const FolderItemPtr &item : items)
        out.append(item->Name());
    return out;
}

} // namespace

using DataFolderTest = StorageTest;

// The plain case, with the folder in place: no alert and no request to quit.
TEST_F(DataFolderTest, DataFolderIsTheOneBesideTheApplication)
{
    const FolderItemPtr folder = VellomarDataFolder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->AbsolutePath(), path("VellomarData"));
    EXPECT_TRUE(mPrompts->alerts.isEmpty());
    EXPECT_TRUE(quitRequests.isEmpty());
}

TEST_F(DataFolderTest, MissingDataFolderAlertsTwiceThenAsksToQuit)
{
    ASSERT_TRUE(QDir(path("VellomarData")).removeRecursively());
    const FolderItemPtr folder = VellomarDataFolder();
    // The result is an item that does not exist rather than null, and asking for it must not
    // create the folder.
    ASSERT_TRUE(folder);
    EXPECT_FALSE(folder->Exists());
    EXPECT_FALSE(exists("VellomarData"));
    ASSERT_EQ(mPrompts->alerts.size(), 2);
    EXPECT_EQ(mPrompts->alerts[0].message,
              "The VellomarData Folder is missing!\n\nThe VellomarData Folder contains all the data required to run "
              "Vellomar Vado.  Please locate your copy of this folder and place it in the same directory containing "
              "the application file.");
    EXPECT_EQ(mPrompts->alerts[1].message, "VL will now quit!");
    // Quitting is asked for once, with 0, although two alerts were shown.
    EXPECT_EQ(quitRequests, QList<int>{0});
    EXPECT_TRUE(console().isEmpty()) << "the alerts are modal, not console messages";
}

TEST_F(DataFolderTest, RecordedLocationWinsWhileItExists)
{
    // A place away from the application folder, so the two possible answers have different paths.
    QTemporaryDir elsewhere;
    QDir().mkpath(elsewhere.path() + "/VellomarData");
    const FolderItemPtr moved = FolderItem::fromPath(elsewhere.path() + "/VellomarData");
    XMLPreferences::SetPrefFolderItem("VellomarData_Location", moved, false);
    EXPECT_EQ(VellomarDataFolder()->AbsolutePath(), moved->AbsolutePath());

    // The preference still names the removed folder. The lookup notices that it is gone and falls
    // back to the one beside the application.
    QDir(moved->AbsolutePath()).removeRecursively();
    EXPECT_EQ(VellomarDataFolder()->AbsolutePath(), path("VellomarData"));
    // Set-up then replaces the stale record with the place that was found.
    VellomarDataFolder_SETUP();
    EXPECT_EQ(XMLPreferences::GetPrefFolderItem("VellomarData_Location", nullptr)->AbsolutePath(),
              path("VellomarData"));
}

// Start-up records the data folder's place; the preferences file is written
// (with its disk sync) only when that place changed.
TEST_F(DataFolderTest, StartUpWritesThePreferencesOnlyWhenTheFolderMoved)
{
    // The first call brings the record up to date, so the second has nothing to change.
    VellomarDataFolder_SETUP();
    // The counter may already stand above zero, so the test compares differences.
    quint64 before = XMLPreferences::WriteCount();
    VellomarDataFolder_SETUP();
    EXPECT_EQ(XMLPreferences::WriteCount() - before, 0u);
    EXPECT_EQ(XMLPreferences::GetPrefFolderItem("VellomarData_Location", nullptr)->AbsolutePath(), path("VellomarData"));

    // This folder was never made, so set-up finds the real one again. The record then differs from
    // the place found, which costs exactly one write.
    XMLPreferences::SetPrefFolderItem("VellomarData_Location", FolderItem::fromPath(path("elsewhere")), false);
    before = XMLPreferences::WriteCount();
    VellomarDataFolder_SETUP();
    EXPECT_EQ(XMLPreferences::WriteCount() - before, 1u);
    EXPECT_EQ(XMLPreferences::GetPrefFolderItem("VellomarData_Location", nullptr)->AbsolutePath(), path("VellomarData"));
}

TEST_F(DataFolderTest, FixedSetsAreCreatedAndMatchedWithoutLetterCase)
{
    // With the whole set gone, the call has to make both the set and its table folder. The name is
    // given in lower case, but the new folder gets the fixed spelling.
    QDir(dataPath("Main_Data")).removeRecursively();
    const FolderItemPtr tables = TableDataFolder("main_data");
    ASSERT_TRUE(tables);
    EXPECT_EQ(tables->AbsolutePath(), dataPath("Main_Data/TableData"));
    EXPECT_TRUE(tables->Directory());
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(DataFolderTest, FurtherSetIsFoundButNeverCreated)
{
    // A set name other than the fixed two may be a mistake, so nothing is created and null comes
    // back without a message.
    EXPECT_FALSE(TableDataFolder("Campaign"));
    EXPECT_FALSE(exists("VellomarData/Campaign"));
    EXPECT_TRUE(console().isEmpty());

    makeFolder("VellomarData/Campaign");
    // Once the set's own folder exists, the folder of a kind inside it is made on demand.
    ASSERT_TRUE(SoundsFolder("Campaign"));
    EXPECT_TRUE(exists("VellomarData/Campaign/Sounds"));
}

TEST_F(DataFolderTest, EachKindLiesWhereItBelongs)
{
    // The folder is held as a function, so each lookup runs inside the loop, under the trace that
    // names its row.
    struct Case {
        const char *name;
        std::function<FolderItemPtr()> folder;
        const char *expected;
    };
    // An empty set name means User_Data for scripts, libraries and buttons. Dice sets and notes
    // take no set and lie in User_Data too.
    const std::vector<Case> cases = {
        {"tables", [] { return TableDataFolder("User_Data"); }, "User_Data/TableData"},
        {"generators", [] { return GeneratorsDataFolder("User_Data"); }, "User_Data/TableData/Generators"},
        {"dice sets", [] { return DiceSetsFolder(); }, "User_Data/TableData/DiceSets"},
        {"notes", [] { return NotesFolder(); }, "User_Data/Notes"},
        {"scripts, empty set", [] { return ScriptsFolder(""); }, "User_Data/Scripts"},
        {"libraries, empty set", [] { return ScriptsLibrariesFolder(""); }, "User_Data/Scripts/Libraries"},
        {"buttons, empty set", [] { return ButtonsFolder(""); }, "User_Data/Buttons"},
        {"scripts of main", [] { return ScriptsFolder("Main_Data"); }, "Main_Data/Scripts"},
        {"sounds", [] { return SoundsFolder("Main_Data"); }, "Main_Data/Sounds"},
        {"images", [] { return ImageFolder("Main_Data"); }, "Main_Data/Images"},
        {"misc", [] { return MiscDataFolder("User_Data"); }, "User_Data/MiscellaneousData"},
        {"loot", [] { return LootFolder("User_Data"); }, "User_Data/Loot"},
        {"files library", [] { return FilesLibraryFolder("Main_Data"); }, "Main_Data/FilesLibrary"},
        {"documentation", [] { return DocumentationFolder("Main_Data"); }, "Main_Data/Documentation"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FolderItemPtr folder = c.folder();
        ASSERT_TRUE(folder);
        EXPECT_EQ(folder->AbsolutePath(), dataPath(c.expected));
        // The lookup must leave a real folder behind, not merely name its path.
        EXPECT_TRUE(folder->Directory());
    }
    EXPECT_TRUE(console().isEmpty());
}

TEST_F(DataFolderTest, SubFolderCreatesOnlyTheLastComponent)
{
    const FolderItemPtr base = item("VellomarData/User_Data");
    // Without the create flag a missing folder is an ordinary answer: null, and no message.
    EXPECT_FALSE(GetSubFolder(base, "Sounds", false));
    EXPECT_FALSE(exists("VellomarData/User_Data/Sounds"));
    EXPECT_TRUE(console().isEmpty());
    ASSERT_TRUE(GetSubFolder(base, "Sounds", true));
    EXPECT_TRUE(exists("VellomarData/User_Data/Sounds"));

    // The colon separates folders. A is missing and is not the last part, so nothing is made even
    // with the create flag, and an error is reported.
    EXPECT_FALSE(GetSubFolder(base, "A:B", true));
    EXPECT_FALSE(exists("VellomarData/User_Data/A"));
    EXPECT_EQ(errors(), QStringList{"FileNames_PathsModule.GetSubFolder: A:B folder was NIL!"});

    Prompts::ConsoleMessages().clear();
    makeFolder("VellomarData/User_Data/X");
    // X exists, so the search goes down into it and fails there on "A:B". Each level reports the
    // path it was given, the inner one first, which makes two messages for one call.
    EXPECT_FALSE(GetSubFolder(base, "X:A:B", true));
    EXPECT_EQ(errors(), (QStringList{"FileNames_PathsModule.GetSubFolder: A:B folder was NIL!",
                                     "FileNames_PathsModule.GetSubFolder: X:A:B folder was NIL!"}));
}

// A null parent and one that is not on disk are treated alike, without a message even when
// creation is asked for.
TEST_F(DataFolderTest, SubFolderOfMissingParentIsNilWithoutMessage)
{
    EXPECT_FALSE(GetSubFolder(nullptr, "Sounds", true));
    EXPECT_FALSE(GetSubFolder(item("nowhere"), "Sounds", true));
    EXPECT_TRUE(console().isEmpty());
}

TEST_F(DataFolderTest, SetNameThatTriesToLeaveTheDataFolderFindsNothing)
{
    // This folder really exists, so a name that climbed out of the data folder would find it.
    // Without it, a null result would prove nothing.
    makeFolder("Outside/TableData");
    // The names climb by a plain parent step, by an absolute path, through a valid set and with a
    // backslash.
    for (const char *name : {"../Outside", "..", "/tmp", "User_Data/../../Outside", "..\\Outside"}) {
        SCOPED_TRACE(name);
        Prompts::ConsoleMessages().clear();
        EXPECT_FALSE(TableDataFolder(name));
        EXPECT_FALSE(DataSetFolder(name));
    }
}

TEST_F(DataFolderTest, RelativePathRoundTripsThroughTheApplicationFolder)
{
    makeFile("VellomarData/Main_Data/Sounds/Roll.mp3");
    const FolderItemPtr sound = dataItem("Main_Data/Sounds/Roll.mp3");
    const QString relative = GetRelativePath(sound, VellomarDataFolder());
    // The path begins with the data folder's own name, so it has to be resolved from the
    // application folder, as the next call does, and not from the data folder.
    EXPECT_EQ(relative, "VellomarData:Main_Data:Sounds:Roll.mp3");
    const FolderItemPtr back = GetRelativeFolderItem(item(""), relative, false);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->AbsolutePath(), sound->AbsolutePath());
}

TEST_F(DataFolderTest, RelativeItemCreatesTheFoldersOnTheWayButNotTheFile)
{
    // Start does not exist yet either and is made along with New and Sub. The last part names a
    // file, which is left for the caller to write.
    const FolderItemPtr file = GetRelativeFolderItem(item("Start"), "New:Sub:File.xml", true);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->AbsolutePath(), path("Start/New/Sub/File.xml"));
    EXPECT_TRUE(QFileInfo(path("Start/New/Sub")).isDir());
    EXPECT_FALSE(exists("Start/New/Sub/File.xml"));
}

TEST_F(DataFolderTest, RelativeItemNeverClimbsOutOfItsStart)
{
    makeFolder("Start");
    EXPECT_FALSE(GetRelativeFolderItem(item("Start"), "..:..:etc:passwd", false));
    // Here the climb hides inside a single part: from Start, "a/../../b" would lead to a folder b
    // beside it, which the last check looks for.
    EXPECT_FALSE(GetRelativeFolderItem(item("Start"), "a/../../b:c", true));
    EXPECT_FALSE(exists("b"));
}

TEST_F(DataFolderTest, FixPathTurnsBackslashesIntoColons)
{
    // Colons are what the sub-folder and relative lookups split at, so a path with backslashes
    // must be turned before it is handed to them.
    EXPECT_EQ(FixPath("Main_Data\\Sounds\\Roll.mp3"), "Main_Data:Sounds:Roll.mp3");
}

TEST_F(DataFolderTest, DataSetListsKeepTheirFixedOrders)
{
    // Names that start with a dot are kept out of both lists, folders and files alike.
    makeFolder("VellomarData/.git");
    // With false the two fixed sets are left out, and no other exists yet.
    EXPECT_TRUE(GetDataSets(false).isEmpty());
    EXPECT_EQ(names(GetDataSets(true)), (QStringList{"Main_Data", "User_Data"}));

    makeFolder("VellomarData/Campaign");
    makeFile("VellomarData/readme.txt");
    makeFile("VellomarData/.DS_Store");
    EXPECT_EQ(names(GetDataSets(false)), QStringList{"Campaign"});
    // This list puts User_Data first, the reverse of the other two, and takes in the plain file
    // readme.txt, which GetDataSets leaves out.
    EXPECT_EQ(names(GetDataSets_VariantList()), (QStringList{"User_Data", "Main_Data", "Campaign", "readme.txt"}));
    EXPECT_EQ(names(MainAndUserDataSetNames()), (QStringList{"Main_Data", "User_Data"}));
}

TEST_F(DataFolderTest, ListsWithoutDataFolderHoldOnlyTheFixedNames)
{
    QDir(path("VellomarData")).removeRecursively();
    // GetDataSets looks on disk, so even the fixed sets are missing from it. The other list names
    // them without looking.
    EXPECT_TRUE(GetDataSets(true).isEmpty());
    EXPECT_EQ(names(GetDataSets_VariantList()), (QStringList{"User_Data", "Main_Data"}));
}

TEST_F(DataFolderTest, ReceivedFilesFolderFollowsThePreference)
{
    // The preference has its usual value here, and the folder is made on the first request.
    const FolderItemPtr folder = GetFileFolder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->AbsolutePath(), path("Received Files"));
    EXPECT_TRUE(folder->Directory());

    // Downloads does not exist and is not the last part, so the folder cannot be made and the
    // lookup gives null.
    XMLPreferences::SetPrefString("FileDestinationFolder", "Downloads:Received", false);
    EXPECT_FALSE(GetFileFolder());
    EXPECT_EQ(errors(), QStringList{"FileNames_PathsModule.GetSubFolder: Downloads:Received folder was NIL!"});
    // Puts back the name that resolved above, so the failing one does not stay in the preferences.
    XMLPreferences::SetPrefString("FileDestinationFolder", "Received Files", false);
}

TEST_F(DataFolderTest, UserFoldersLieBesideAProgramFolder)
{
    // The program folder is replaced whole by a self-update: nothing of the user's may lie in it.
    makeFolder("Vellomar Vado.app");
    // The application folder is now the program folder itself, yet the data and received files
    // must be found next to it, not inside.
    qputenv("VELLOMAR_APP_DIR", path("Vellomar Vado.app").toUtf8());
    VellomarDataFolder_SETUP();
    ASSERT_TRUE(VellomarDataFolder());
    EXPECT_EQ(VellomarDataFolder()->AbsolutePath(), path("VellomarData"));
    ASSERT_TRUE(GetFileFolder());
    EXPECT_EQ(GetFileFolder()->AbsolutePath(), path("Received Files"));
    EXPECT_TRUE(mPrompts->alerts.isEmpty());
}

TEST_F(DataFolderTest, ShippedDataFolderHoldsBothDataSets)
{
    // The environment variable wins over the path built into the test, so another copy of the data
    // can be checked.
    const QString shipped = qEnvironmentVariable("VL_SHIPPED_DATA", QStringLiteral(VL_STORAGE_SHIPPED_DATA));
    ASSERT_TRUE(QFileInfo(shipped).isDir());
    // The data folder is looked for beside the application, so the parent of the shipped folder
    // has to play the application folder.
    qputenv("VELLOMAR_APP_DIR", QFileInfo(shipped).path().toUtf8());
    VellomarDataFolder_SETUP();
    EXPECT_EQ(names(GetDataSets(true)), (QStringList{"Main_Data", "User_Data"}));
    EXPECT_TRUE(mPrompts->alerts.isEmpty());
}
