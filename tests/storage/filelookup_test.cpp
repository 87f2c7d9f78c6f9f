// Finding a file by bare name under a folder and across the data sets.
#include "storagefixture.h"

#include "model/variantlistclass.h"
#include "platform/clock.h"
#include "storage/filelookup.h"

#include <QDateTime>

#include <fcntl.h>
#include <sys/stat.h>

using namespace FileNames_PathsModule;

namespace {

// The tests cover vl_GetFile, which looks for a bare name under one folder, and the look-ups that
// repeat this over a list of data sets in order. A folder's own files come before its subfolders,
// which are walked depth first in listing order. Links are followed, but a folder already walked
// is not walked again. Listings can be kept between calls and must be read again once a folder has
// changed, so the later tests set folder times and move the clock. The helper here builds the list
// of set names that fixes the order.
std::shared_ptr<VariantListClass> list(const QStringList &items)
{
    auto l = std::make_shared<VariantListClass>();
    l->AppendArray(items);
    return l;
}

} // namespace

using FileLookupTest = StorageTest;

TEST_F(FileLookupTest, FolderOwnChildWinsOverSubFolders)
{
    makeFile("T/Names.xml", "top");
    makeFile("T/A/Names.xml", "inner");
    // T/A holds the same name, which a walk that went down before looking at T's own files would
    // return.
    const FolderItemPtr found = vl_GetFile(item("T"), "Names.xml");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->AbsolutePath(), path("T/Names.xml"));
}

TEST_F(FileLookupTest, FirstSubFolderInListingOrderWinsOverShallowerLaterOne)
{
    makeFile("T/A/Deep/Deeper/Gems.xml");
    makeFile("T/B/Gems.xml");
    // Gems.xml is three folders down on the A branch and one down on the B branch. The walk
    // finishes A before it starts B; a search by depth would return T/B/Gems.xml.
    const FolderItemPtr found = vl_GetFile(item("T"), "Gems.xml");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->AbsolutePath(), path("T/A/Deep/Deeper/Gems.xml"));
}

TEST_F(FileLookupTest, InvisibleSubFoldersAreSearchedToo)
{
    makeFile("T/.hidden/Secret.xml");
    EXPECT_TRUE(vl_FileExists(item("T"), "Secret.xml"));
}

TEST_F(FileLookupTest, FoldersAndNonFoldersNeverMatch)
{
    makeFolder("T/Names.xml");
    makeFile("T/file.xml");
    // A folder bearing the wanted name is no match, and a start that is a file, nil or missing
    // gives nil without a message.
    EXPECT_FALSE(vl_GetFile(item("T"), "Names.xml"));
    EXPECT_FALSE(vl_GetFile(item("T/file.xml"), "file.xml"));
    EXPECT_FALSE(vl_GetFile(nullptr, "file.xml"));
    EXPECT_FALSE(vl_GetFile(item("missing"), "file.xml"));
    EXPECT_TRUE(console().isEmpty());
}

TEST_F(FileLookupTest, NameThatTriesToLeaveTheFolderIsReducedToItsPlainName)
{
    makeFile("Secret.xml", "outside");
    makeFile("T/Sub/passwd", "inside");
    // Secret.xml lies beside T, where joining the paths would reach it. Reduced to its last
    // component the name is looked for inside T only, which has no such file.
    EXPECT_FALSE(vl_GetFile(item("T"), "../Secret.xml"));
    EXPECT_FALSE(vl_GetFile(item("T"), ".."));
    EXPECT_FALSE(vl_GetFile(item("T"), "."));
    EXPECT_FALSE(vl_GetFile(item("T"), ""));
    // A name with separators is reduced, not refused: "../../etc/passwd" becomes "passwd", which
    // the ordinary walk finds in T/Sub.
    const FolderItemPtr found = vl_GetFile(item("T"), "../../etc/passwd");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->AbsolutePath(), path("T/Sub/passwd"));
    // Backslashes count as separators too, even on a file system that allows them within a name.
    EXPECT_TRUE(vl_FileExists(item("T"), "..\\..\\passwd"));
}

TEST_F(FileLookupTest, LinkBackToAnAncestorEndsTheSearch)
{
    makeFile("T/A/x.txt");
    ASSERT_TRUE(QFile::link(path("T"), path("T/A/loop")));
    // A name that is nowhere makes the search walk everything, link included, so it returns only
    // if the loop is noticed. A hit could end the walk before it reached the link.
    EXPECT_FALSE(vl_GetFile(item("T"), "missing.xml"));
    EXPECT_TRUE(vl_FileExists(item("T"), "x.txt"));
}

TEST_F(FileLookupTest, ASearchStartedThroughALinkKnowsWhereItStands)
{
    // The start folder's own path hides where it is: a link inside leading
    // back to it is still seen as a loop.
    makeFile("Real/A/x.txt");
    ASSERT_TRUE(QFile::link(path("Real"), path("Through")));
    ASSERT_TRUE(QFile::link(path("Real"), path("Real/A/loop")));
    EXPECT_FALSE(vl_GetFile(item("Through"), "missing.xml"));
    const FolderItemPtr found = vl_GetFile(item("Through"), "x.txt");
    ASSERT_TRUE(found);
    // The result keeps the path the search was started with; it is not resolved to Real/A/x.txt.
    EXPECT_EQ(found->AbsolutePath(), path("Through/A/x.txt"));
}

TEST_F(FileLookupTest, ASearchGoesSixtyFourFoldersDeepAndNoFurther)
{
    // deep.xml lies 64 folders below T and deeper.xml 65, so the two checks hold the limit from
    // both sides: a smaller one fails the first, a larger one the second.
    const QString deep = QStringLiteral("T") + QStringLiteral("/d").repeated(64);
    makeFile(deep + QStringLiteral("/deep.xml"));
    makeFile(deep + QStringLiteral("/d/deeper.xml"));
    EXPECT_TRUE(vl_FileExists(item("T"), "deep.xml"));
    EXPECT_FALSE(vl_FileExists(item("T"), "deeper.xml"));
}

TEST_F(FileLookupTest, LinksBetweenSiblingFoldersAreFollowedOnce)
{
    // Each of the ten folders links to every other: without a memory of the
    // folders walked, a search would branch nine ways at every level.
    for (int i = 0; i < 10; ++i)
        makeFolder(QStringLiteral("T/F%1").arg(i));
    // Each F folder gets a link to the nine others, 90 links in all, named after the folder they
    // lead to.
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            if (i != j)
                ASSERT_TRUE(QFile::link(path(QStringLiteral("T/F%1").arg(j)), path(QStringLiteral("T/F%1/to%2").arg(i).arg(j))));
    // Only a missing name makes the search exhaust every way through the links. It ends in
    // reasonable time only if each folder is walked once, whichever link led to it.
    EXPECT_FALSE(vl_GetFile(item("T"), "missing.xml"));
}

TEST_F(FileLookupTest, DefaultOrderSearchesTheUsersSetFirst)
{
    makeFile("VellomarData/Main_Data/Scripts/Go.xml", "main");
    makeFile("VellomarData/User_Data/Scripts/Go.xml", "user");
    // A nil list stands for the default order, in which User_Data comes before Main_Data.
    const FolderItemPtr found = vl_GetFileFromDataSets(nullptr, "Go.xml", "Scripts");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->AbsolutePath(), dataPath("User_Data/Scripts/Go.xml"));
}

TEST_F(FileLookupTest, MainAndUserOrderPutsTheShippedSetFirst)
{
    makeFile("VellomarData/Main_Data/Sounds/Bell.wav");
    makeFile("VellomarData/User_Data/Sounds/Bell.wav");
    const FolderItemPtr found = vl_GetFileFromDataSets(MainAndUserDataSetNames(), "Bell.wav", "Sounds");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->AbsolutePath(), dataPath("Main_Data/Sounds/Bell.wav"));
}

TEST_F(FileLookupTest, FurtherSetsAreSearchedAfterTheFixedOnes)
{
    makeFile("VellomarData/Campaign/Scripts/Only.xml");
    // Campaign is neither of the two fixed sets, yet the default order reaches it once those have
    // given nothing.
    const FolderItemPtr found = vl_GetFileFromDataSets(nullptr, "Only.xml", "Scripts");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->AbsolutePath(), dataPath("Campaign/Scripts/Only.xml"));
    EXPECT_TRUE(vl_GetFileFromDataSets(nullptr, "Only.xml", ""));
}

TEST_F(FileLookupTest, SetWithoutTheSubFolderIsSkippedQuietlyAndNothingIsCreated)
{
    makeFile("VellomarData/Main_Data/Scripts/Libraries/Lib.xml");
    // The colon separates nested folders, so the search starts in Scripts/Libraries of each set.
    // User_Data has no such folder, and the search goes on to Main_Data.
    const FolderItemPtr found = vl_GetFileFromDataSets(list({"User_Data", "Main_Data"}), "Lib.xml", "Scripts:Libraries");
    ASSERT_TRUE(found);
    EXPECT_FALSE(exists("VellomarData/User_Data/Scripts"));
    // A nested name leaves one error for the set that lacks the folder, whereas the single-level
    // name further down leaves the console empty. Neither look-up may create the folder it asks
    // for.
    EXPECT_EQ(errors(), QStringList{"FileNames_PathsModule.GetSubFolder: Scripts:Libraries folder was NIL!"});

    Prompts::ConsoleMessages().clear();
    EXPECT_FALSE(vl_GetFileFromDataSets(list({"User_Data"}), "Lib.xml", "Sounds"));
    EXPECT_FALSE(exists("VellomarData/User_Data/Sounds"));
    EXPECT_TRUE(console().isEmpty());
}

TEST_F(FileLookupTest, ExistsAcrossSetsAnswersForTheListGiven)
{
    makeFile("VellomarData/User_Data/Sounds/Sub/Drum.wav");
    EXPECT_TRUE(vl_FileExistsFromDataSets(MainAndUserDataSetNames(), "Drum.wav", "Sounds"));
    EXPECT_FALSE(vl_FileExistsFromDataSets(list({"Main_Data"}), "Drum.wav", "Sounds"));
    EXPECT_FALSE(vl_FileExistsFromDataSets(list({}), "Drum.wav", "Sounds"));
    // Nil does not mean the default order here. vl_GetFileFromDataSets searches the usual sets
    // when the list is nil, but this call answers false although User_Data holds Drum.wav.
    EXPECT_FALSE(vl_FileExistsFromDataSets(nullptr, "Drum.wav", "Sounds"));
}

namespace {

// Gives a folder a modification time of its own, as a later change would.
void touchFolder(const QString &path, qint64 secondsFromNow)
{
    // utimensat takes the access time first and the modification time second; both are set to the
    // same whole second.
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = QDateTime::currentSecsSinceEpoch() + secondsFromNow;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    // A fatal assertion needs a function that returns void and leaves only this helper: the
    // calling test goes on, with the failure recorded.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Moves the program's clock on, so that every folder counts as long unchanged.
struct ClockAhead {
    // Only the program's clock moves; the times on disk stay real. With 600 seconds, a folder made
    // a moment ago looks ten minutes old.
    explicit ClockAhead(qint64 seconds)
    {
        Clock::setDateTimeSource([seconds] { return QDateTime::currentDateTime().addSecs(seconds); });
    }
    // The time source outlives the test, so it is taken off here, which also happens when an
    // ASSERT leaves the test early. Otherwise the tests after it would run with the shifted clock.
    ~ClockAhead() { Clock::setDateTimeSource(nullptr); }
};

} // namespace

TEST_F(FileLookupTest, KeptListingsSeeFilesAddedAndRemovedLater)
{
    makeFile("T/A/Old.xml");
    // Without this the new folders would count as just changed and be read afresh each time, and
    // the test would say nothing about kept listings.
    ClockAhead ahead(600);
    EXPECT_FALSE(vl_GetFile(item("T"), "New.xml"));
    ASSERT_TRUE(vl_GetFile(item("T"), "Old.xml"));

    makeFile("T/A/New.xml");
    // Adding the file may leave the folder's time stamp equal, so a clearly different one is set
    // for the kept listing to be found out of date.
    touchFolder(path("T/A"), 60);
    EXPECT_TRUE(vl_GetFile(item("T"), "New.xml"));

    ASSERT_TRUE(QFile::remove(path("T/A/Old.xml")));
    // This has to differ from the 60 seconds set before, or the folder would look unchanged. It
    // still lies about 480 seconds behind the shifted clock, so the folder goes on counting as
    // long unchanged.
    touchFolder(path("T/A"), 120);
    EXPECT_FALSE(vl_GetFile(item("T"), "Old.xml"));

    // A folder replaced by another of the same name is another folder on disk.
    ASSERT_TRUE(QDir(path("T/A")).removeRecursively());
    // No time is set this time: the new folder has to be told from the old one without that help.
    makeFile("T/A/Other.xml");
    EXPECT_FALSE(vl_GetFile(item("T"), "New.xml"));
    EXPECT_TRUE(vl_GetFile(item("T"), "Other.xml"));
}

TEST_F(FileLookupTest, FolderChangedJustNowIsReadAfreshEvenWithAnEqualTimeStamp)
{
    makeFile("T/A/Old.xml");
    // The clock is the real one here, so the folders have only just changed. Whatever this search
    // keeps must not be relied on by the next, or New.xml would be missed.
    EXPECT_FALSE(vl_GetFile(item("T"), "New.xml"));
    // Within the file system's time-stamp granularity the folder's times may not move.
    makeFile("T/A/New.xml");
    EXPECT_TRUE(vl_GetFile(item("T"), "New.xml"));
}

TEST_F(FileLookupTest, FileReplacedByAFolderOfTheSameNameIsNoLongerFound)
{
    makeFile("T/Same.xml");
    ClockAhead ahead(600);
    ASSERT_TRUE(vl_GetFile(item("T"), "Same.xml"));
    ASSERT_TRUE(QFile::remove(path("T/Same.xml")));
    makeFolder("T/Same.xml");
    // The listing of T holds the same name before and after; only its kind has changed. Reading it
    // again must therefore look at the kind as well.
    touchFolder(path("T"), 60);
    EXPECT_FALSE(vl_GetFile(item("T"), "Same.xml"));
}

TEST_F(FileLookupTest, NamesMatchInAnyLetterCaseTheExactNameFirstInEachFolder)
{
    // The two spellings can lie side by side only on a file system that tells letter case apart.
    makeFile("T/Treasure.xml", "upper");
    makeFile("T/treasure.xml", "lower");
    makeFile("T/Only/GEMS.xml", "shouting");
    makeFile("T/Sub/Gems.xml", "exact but later");
    makeFile("U/Sub/treasure.xml", "deep");
    struct Case {
        const char *folder;
        const char *name;
        const char *found; // relative path, empty for none
    };
    const Case cases[] = {
        {"T", "treasure.xml", "T/treasure.xml"},
        {"T", "Treasure.xml", "T/Treasure.xml"},
        {"T", "TREASURE.XML", "T/Treasure.xml"},  // neither exact: the first in listing order
        {"T", "gems.xml", "T/Only/GEMS.xml"},      // the first folder in the walk's order wins
        {"U", "Treasure.XML", "U/Sub/treasure.xml"},
        {"U", "Rubies.xml", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FolderItemPtr found = vl_GetFile(item(c.folder), c.name);
        // Nil becomes an empty string on both sides, so a single comparison covers hits and
        // misses.
        EXPECT_EQ(found ? found->AbsolutePath() : QString(), *c.found ? path(c.found) : QString());
    }
    // Across data sets the order of the sets still decides.
    makeFile("VellomarData/User_Data/Scripts/open door.xml", "user");
    makeFile("VellomarData/Main_Data/Scripts/Open Door.xml", "main");
    // Main_Data has the exact spelling, but User_Data is searched first and its lower-case file
    // ends the search. Exactness decides within one folder, not between sets.
    const FolderItemPtr script = vl_GetFileFromDataSets(nullptr, "Open Door.xml", "Scripts");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->AbsolutePath(), dataPath("User_Data/Scripts/open door.xml"));
    EXPECT_TRUE(vl_FileExistsFromDataSets(list({"Main_Data"}), "OPEN DOOR.xml", "Scripts"));
}
