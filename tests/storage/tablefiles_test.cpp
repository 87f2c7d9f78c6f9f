// Reading, finding and writing table and multi-table files.
#include "datafiles.h"
#include "storagefixture.h"
#include "support/largetablefile.h"

#include "model/generalinfoclass.h"
#include "model/xmldocuments.h"
#include "model/xmlmodule.h"
#include "storage/caches.h"
#include "storage/storagehooks.h"
#include "storage/tablefiles.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"
#include "tables/tablehooks.h"
#include "tables/tablesclasses.h"

using namespace FileNames_PathsModule;

namespace {

// Each call builds a new table of two rows, Sword with 8 and Axe with 10, so a test may change its
// own table (one turns Sword into Dagger) and another may compare what it read with a fresh one.
TablePtr weaponsTable()
{
    auto table = TableClass::New(2, 2);
    table->SetValueForKey_ByRowCol(0, Variant("Sword"), 0);
    table->SetValueForKey_ByRowCol(0, Variant(qint32(8)), 1);
    table->SetValueForKey_ByRowCol(1, Variant("Axe"), 0);
    table->SetValueForKey_ByRowCol(1, Variant(qint32(10)), 1);
    return table;
}

// The default cacheType of -1 names no cache, so a successful write with it refreshes nothing; the
// cache test passes 1 and 7 instead.
GeneralinfoPtr header(const QString &fileType, const QString &name, int cacheType = -1)
{
    auto info = std::make_shared<GeneralinfoClass>();
    info->FileType = fileType;
    info->Name = name;
    info->cacheType = cacheType;
    info->OpenContent = false;
    return info;
}

// The "Type" of each child element of the document's root, in order.
QStringList rootObjectTypes(const QString &path)
{
    // The parse check is an EXPECT because an ASSERT needs a function that returns void. After a
    // failure the function still returns a list, which the caller then compares.
    QDomDocument doc;
    EXPECT_TRUE(XMLmodule::ParseXml(doc, [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }()));
    QStringList types;
    // Walking from element to element leaves out the text and comments between them. A table's
    // root object comes out as "Object Table", the tag name and the Type joined by a space.
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        types.append(e.tagName() + u' ' + e.attribute("Type"));
    return types;
}

// Resets the process's peak resident memory to its present size; false
// where the system does not allow it.
bool resetResidentPeak()
{
    // The kernel's peak figure only rises until it is reset, so without this step a higher peak
    // from earlier work would be measured in place of that of the call under test.
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// A memory figure of the process's status in kilobytes ("VmRSS", "VmHWM").
qint64 statusKilobytes(const QByteArray &field)
{
    // A line such as "VmHWM:   12345 kB" loses its name and colon, is trimmed and gives the number
    // before the space, 12345. The colon in the comparison keeps a longer field name with the same
    // start from matching. An unreadable file or an absent field gives -1.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    return -1;
}

} // namespace

// Adds the table classes to the storage fixture and gives the tests the two table folders.
// Registration follows the base set-up, so the data folder, prompt back end and empty console are
// already in place.
class TableFilesTest : public StorageTest
{
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        Tables::RegisterClasses();
    }
    FolderItemPtr userTables() const { return TableDataFolder("User_Data"); }
    FolderItemPtr mainTables() const { return TableDataFolder("Main_Data"); }

    // A table file written through the writer, into the folder given.
    void writeWeapons(const FolderItemPtr &folder, const QString &name, const QString &fileType = "TableFile")
    {
        // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(WriteTable(folder, weaponsTable(), header(fileType, name)));
    }
};

// The file is written as Weapons.xml and asked for as Weapons, so this covers the whole round
// trip: naming by the header, the retry with .xml, and reading the header and table back without a
// console message.
TEST_F(TableFilesTest, WrittenTableIsFoundByBareNameAndReadBack)
{
    const FolderItemPtr written = WriteTable(userTables(), weaponsTable(), header("TableFile", "Weapons.xml"));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->AbsolutePath(), dataPath("User_Data/TableData/Weapons.xml"));
    // The writer puts the header before the table; the reader does not depend on that order.
    EXPECT_EQ(rootObjectTypes(written->AbsolutePath()), (QStringList{"Object GeneralInfo", "Object Table"}));

    GeneralinfoPtr info;
    FolderItemPtr file;
    const Variant value = GetTable("Weapons", info, file, Variant());
    const auto table = value.as<TableClass>();
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->Equals_TableClass(*weaponsTable()));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Name, "Weapons.xml");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->AbsolutePath(), written->AbsolutePath());
    EXPECT_TRUE(console().isEmpty());
}

// Both data sets hold a Weapons.xml, and the first cell tells which one was read: Sword is in the
// Main_Data table, Dagger in the User_Data one. The second half puts a table in the generators'
// folder, which the same look-up must reach.
TEST_F(TableFilesTest, UsersTableHidesTheShippedOneAndSubFoldersAreSearched)
{
    writeWeapons(mainTables(), "Weapons.xml");
    auto userTable = weaponsTable();
    userTable->SetValueForKey_ByRowCol(0, Variant("Dagger"), 0);
    ASSERT_TRUE(WriteTable(userTables(), userTable, header("TableFile", "Weapons.xml")));
    GeneralinfoPtr info;
    EXPECT_EQ(GetTable("Weapons.xml", info, Variant()).as<TableClass>()->GetCellValue(0, 0).toString(), "Dagger");

    writeWeapons(GeneratorsDataFolder("User_Data"), "Dungeon.xml");
    EXPECT_TRUE(GetTable("Dungeon", info, Variant()).as<TableClass>());
}

// "Weap.ons" already holds a dot, so it is taken as a full file name and Weap.ons.xml is not
// found. "Gems" has none and is retried as Gems.xml. A name that is not found gives nil without a
// console message.
TEST_F(TableFilesTest, OnlyNamesWithoutAnyDotAreRetriedWithXml)
{
    writeWeapons(userTables(), "Weap.ons.xml");
    writeWeapons(userTables(), "Gems.xml");
    GeneralinfoPtr info;
    EXPECT_TRUE(GetTable("Weap.ons", info, Variant()).isNil());
    EXPECT_TRUE(GetTable("Gems", info, Variant()).as<TableClass>());
    EXPECT_TRUE(console().isEmpty());
}

// The look-up goes through the folders of both data sets with the name as given before it tries
// the name with .xml. So Gems, deep in Main_Data, beats Gems.xml in User_Data, although User_Data
// otherwise comes first.
TEST_F(TableFilesTest, BareNameAnywhereOutranksTheNameWithXml)
{
    writeWeapons(userTables(), "Gems.xml");
    makeFolder("VellomarData/Main_Data/TableData/Deep/Er");
    writeWeapons(item("VellomarData/Main_Data/TableData/Deep/Er"), "Gems");
    FolderItemPtr file;
    GeneralinfoPtr info;
    ASSERT_TRUE(GetTable("Gems", info, file, Variant()).as<TableClass>());
    EXPECT_EQ(file->AbsolutePath(), dataPath("Main_Data/TableData/Deep/Er/Gems"));

    // With the bare name gone, both data sets offer only Gems.xml, and the usual order decides
    // again: User_Data wins.
    ASSERT_TRUE(QFile::remove(dataPath("Main_Data/TableData/Deep/Er/Gems")));
    writeWeapons(mainTables(), "Gems.xml");
    ASSERT_TRUE(GetTable("Gems", info, file, Variant()).as<TableClass>());
    EXPECT_EQ(file->AbsolutePath(), dataPath("User_Data/TableData/Gems.xml"));
}

// A look-up that finds nothing has a side effect: both TableData folders exist afterwards. The
// header stays null, which sets this case apart from a file of the wrong kind, where it is filled
// in.
TEST_F(TableFilesTest, LookUpCreatesTheTableDataFolders)
{
    GeneralinfoPtr info;
    EXPECT_TRUE(GetTable("Nothing", info, Variant()).isNil());
    EXPECT_TRUE(QFileInfo(dataPath("User_Data/TableData")).isDir());
    EXPECT_TRUE(QFileInfo(dataPath("Main_Data/TableData")).isDir());
    EXPECT_FALSE(info);
}

TEST_F(TableFilesTest, TableNameThatTriesToLeaveTheDataFolderIsReducedToItsPlainName)
{
    // From either TableData folder, two steps up lead to exactly this file, so the name below
    // would reach it if its path were followed.
    makeFile("VellomarData/Secret.xml", DataFiles::document(DataFiles::headerObject("TableFile")));
    GeneralinfoPtr info;
    EXPECT_TRUE(GetTable("../../Secret.xml", info, Variant()).isNil());
    EXPECT_TRUE(GetTable("..", info, Variant()).isNil());
    writeWeapons(userTables(), "Secret.xml");
    // Cut down to its last part the name is Secret, which has no dot, so the retry finds the
    // Secret.xml just written to the user's folder.
    EXPECT_TRUE(GetTable("../../Secret", info, Variant()).as<TableClass>());
}

// A file of another type is no error: the value is nil, the console stays empty, and the header is
// still handed over, so a caller can see what kind of file it met. Compare the file that claims to
// be a table but holds none, which is reported.
TEST_F(TableFilesTest, FileOfAnotherKindGivesNilAndItsHeader)
{
    makeFile("VellomarData/User_Data/TableData/Journal.xml", DataFiles::headerFile("NoteFile"));
    GeneralinfoPtr info;
    EXPECT_TRUE(GetTable("Journal", info, Variant()).isNil());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->FileType, "NoteFile");
    EXPECT_TRUE(console().isEmpty());
}

TEST_F(TableFilesTest, FileTypeIsComparedWithoutLetterCase)
{
    writeWeapons(userTables(), "Lower.xml", "tablefile");
    GeneralinfoPtr info;
    EXPECT_TRUE(GetTable("Lower", info, Variant()).as<TableClass>());
}

TEST_F(TableFilesTest, MultiTableRemembersItsFileAndIsWrittenBackUnderThatName)
{
    // WriteMultiTable names its file after mFile, which is set when a multi-table is read from
    // disk, and refuses one without it. A new multi-table therefore has to reach the disk by
    // another way first, through the XML functions below.
    auto multi = MultiTableClass::New();
    multi->AddUpdateTable("Blades", weaponsTable());
    makeFolder("Staging");
    // Written once by hand under its own name, then found, read and written back.
    QDomDocument doc;
    QDomNode root = doc.appendChild(doc.createElement("Root"));
    // The header's name differs from the file's on purpose: the file is saved as Set.xml, so the
    // later write shows which of the two names counts.
    XMLmodule::ToXML(Variant(header("MultiTableFile", "Other.xml")), root, doc, "Object", 1, true);
    XMLmodule::ToXML(Variant(multi), root, doc, "Object", 1, true);
    ASSERT_TRUE(XMLmodule::vl_WriteXML(doc, userTables()->Child("Set.xml")));

    GeneralinfoPtr info;
    const auto read = GetTable("Set", info, Variant()).as<MultiTableClass>();
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->mFile);
    EXPECT_EQ(read->mFile->Name(), "Set.xml");
    // Tables inside a multi-table are found without regard to letter case: it was added as
    // "Blades".
    EXPECT_TRUE(read->GetTableNamed("blades"));

    const FolderItemPtr written = WriteMultiTable(item("Staging"), read, info);
    ASSERT_TRUE(written);
    // The name comes from mFile, while the folder is the one passed in, so the file read from the
    // user's tables is written to Staging and leaves no Other.xml there.
    EXPECT_EQ(written->AbsolutePath(), path("Staging/Set.xml"));
    EXPECT_FALSE(exists("Staging/Other.xml"));
    EXPECT_EQ(rootObjectTypes(written->AbsolutePath()), (QStringList{"Object GeneralInfo", "Object MultiTable"}));
}

TEST_F(TableFilesTest, ReaderAcceptsAnyOrderSkipsCommentsAndReportsStrangers)
{
    // Cuts the table element out of a file made by the writer. The 9 is the length of the closing
    // Object tag, so the tag is included. The first closing tag after the start is the right one
    // only while the table's cells hold no nested Object element.
    const QByteArray table = [&] {
        writeWeapons(item("VellomarData"), "Probe.xml");
        const QByteArray text = readFile("VellomarData/Probe.xml");
        const int start = text.indexOf("<Object Type=\"Table\"");
        return text.mid(start, text.indexOf("</Object>", start) + 9 - start);
    }();
    // Here the table comes before its header, so the reader has to take the table in before it
    // knows the file's type.
    makeFile("Ordered.xml", DataFiles::document("<!-- note -->" + table + DataFiles::headerObject("TableFile", "X.xml")));
    TablePtr read;
    GeneralinfoPtr info;
    EXPECT_TRUE(ReadTable(item("Ordered.xml"), read, info, Variant()));
    ASSERT_TRUE(read);
    EXPECT_EQ(info->Name, "X.xml");
    EXPECT_TRUE(console().isEmpty());

    // An object that is neither header nor table is reported once, but the read still succeeds
    // with the table it has.
    makeFile("Extra.xml", DataFiles::document(DataFiles::headerObject("TableFile") + table
                                              + "<Object Type=\"Dictionary\"><a Type=\"String\">b</a></Object>"));
    read.reset();
    EXPECT_TRUE(ReadTable(item("Extra.xml"), read, info, Variant()));
    EXPECT_EQ(errors(), QStringList{"Unknown XML field in FileNames_PathsModule.ReadTable()"});
}

// Reading fails when no table turns up, yet the header that was read is still handed over.
// GetTable turns the same failure into nil, and a file that does not exist gives ReadMultiTable
// the same kind of error.
TEST_F(TableFilesTest, FileWithOnlyAHeaderIsNoTable)
{
    makeFile("VellomarData/User_Data/TableData/Empty.xml", DataFiles::headerFile("TableFile"));
    TablePtr table;
    GeneralinfoPtr info;
    EXPECT_FALSE(ReadTable(item("VellomarData/User_Data/TableData/Empty.xml"), table, info, Variant()));
    EXPECT_TRUE(info);
    EXPECT_EQ(errors(), QStringList{"Unknown error in FileNames_PathsModule.ReadTable()"});

    // The console gathers messages over the whole test, so it is emptied before each further call;
    // otherwise the next exact comparison would include the earlier errors.
    Prompts::ConsoleMessages().clear();
    EXPECT_TRUE(GetTable("Empty", info, Variant()).isNil());

    Prompts::ConsoleMessages().clear();
    MultiTablePtr multi;
    EXPECT_FALSE(ReadMultiTable(item("missing.xml"), multi, info, Variant()));
    EXPECT_EQ(errors(), QStringList{"Unknown error in FileNames_PathsModule.ReadMultiTable()"});
}

// The writer never adds an extension, unlike the look-up, which tries .xml by itself. A header
// name without one gives a file without one.
TEST_F(TableFilesTest, WriterNamesTheFileExactlyAsTheHeaderSays)
{
    for (const char *name : {"DefaultDiceDirectives.xml", "NoExtension"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(WriteTable(userTables(), weaponsTable(), header("TableFile", name)));
        EXPECT_TRUE(QFileInfo(dataPath(QStringLiteral("User_Data/TableData/") + name)).isFile());
    }
    EXPECT_FALSE(exists("VellomarData/User_Data/TableData/NoExtension.xml"));
}

// The header's name can come from a file's contents, so the writer keeps only its last part:
// "../../escape.xml" ends up as escape.xml inside the folder passed in.
TEST_F(TableFilesTest, HeaderNameThatTriesToLeaveTheFolderIsWrittenInsideIt)
{
    makeFolder("Out");
    const FolderItemPtr written = WriteTable(item("Out"), weaponsTable(), header("TableFile", "../../escape.xml"));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->AbsolutePath(), path("Out/escape.xml"));
    EXPECT_FALSE(exists("escape.xml"));
}

TEST_F(TableFilesTest, WriterRefusalsAreReportedInTheConsoleOnly)
{
    struct Case {
        const char *name;
        std::function<FolderItemPtr()> write;
        QString message;
    };
    makeFolder("Out");
    makeFolder("Out/Folder.xml");
    // The cases also fix the order of the checks, since some break several rules at once: a
    // missing folder is reported before an unusable name, and a nil header before a nil table. The
    // last two, with no name to write under, share one message, even for a multi-table.
    const std::vector<Case> cases = {
        {"missing folder", [&] { return WriteTable(item("NoSuch"), weaponsTable(), header("TableFile", "a.xml")); },
         "Can't write a table to an invalid location"},
        {"missing folder, multi", [&] { return WriteMultiTable(item("NoSuch"), MultiTableClass::New(), header("", "")); },
         "Can't write a multi table to an invalid location"},
        {"nil header and table", [&] { return WriteTable(item("Out"), nullptr, nullptr); },
         "Can't send a nil GeneralinfoClass to WriteTable"},
        {"nil table", [&] { return WriteTable(item("Out"), nullptr, header("TableFile", "a.xml")); },
         "Can't write a nil table in WriteTable()"},
        {"nil multi-table", [&] { return WriteMultiTable(item("Out"), nullptr, header("", "")); },
         "Can't write a nil multitable in WriteMultiTable()"},
        {"empty header name", [&] { return WriteTable(item("Out"), weaponsTable(), header("TableFile", "")); },
         "ERROR: Couldn't write table to xml in WriteTable()"},
        {"multi-table never read from a file",
         [&] { return WriteMultiTable(item("Out"), MultiTableClass::New(), header("MultiTableFile", "x.xml")); },
         "ERROR: Couldn't write table to xml in WriteTable()"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Prompts::ConsoleMessages().clear();
        EXPECT_FALSE(c.write());
        EXPECT_EQ(console(), QStringList{c.message});
    }
    // No refusal may leave a file behind, so the folder made above is still the only entry.
    EXPECT_EQ(QDir(path("Out")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"Folder.xml"});

    // A folder already bears the file's name, so the write itself fails. Other messages may come
    // first, hence only the last one is compared, and the folder must survive.
    Prompts::ConsoleMessages().clear();
    EXPECT_FALSE(WriteTable(item("Out"), weaponsTable(), header("TableFile", "Folder.xml")));
    EXPECT_EQ(console().last(), "ERROR: Couldn't write table to xml in WriteTable()");
    EXPECT_TRUE(QFileInfo(path("Out/Folder.xml")).isDir());
}

// The header's cacheType picks the hook to call after a write: 1 calls directivesUpdate and -1
// calls nothing. An unknown 7 is reported, but the file has been written by then and the write
// still counts as successful.
TEST_F(TableFilesTest, SuccessfulWriteRefreshesTheCacheItsHeaderNames)
{
    QStringList refreshed;
    Caches::CacheHooks hooks;
    hooks.directivesUpdate = [&] { refreshed.append("directives"); };
    hooks.diceSetsUpdate = [&] { refreshed.append("dice sets"); };
    Caches::SetCacheHooks(hooks);
    ASSERT_TRUE(WriteTable(userTables(), weaponsTable(), header("TableFile", "DefaultDiceDirectives.xml", 1)));
    ASSERT_TRUE(WriteTable(userTables(), weaponsTable(), header("TableFile", "Plain.xml")));
    EXPECT_EQ(refreshed, QStringList{"directives"});
    EXPECT_TRUE(WriteTable(userTables(), weaponsTable(), header("TableFile", "Odd.xml", 7)));
    EXPECT_EQ(errors(), QStringList{"Invalid cacheType in Caches.UpdateSingleCache()"});
    // The hooks hold a reference to the local list, so they must be taken out before it goes out
    // of scope.
    Caches::SetCacheHooks({});
}

TEST_F(TableFilesTest, TableRollsFindTableFilesOnceTheHooksAreInstalled)
{
    writeWeapons(userTables(), "Weapons.xml");
    GeneralinfoPtr info;
    // Without a look-up function table rolls find no files, even though Weapons.xml is there; this
    // makes sure that the hit below comes from the installed hooks.
    Tables::SetTableFileLookup(nullptr);
    EXPECT_TRUE(Tables::LookUpTableFile("Weapons", info, Variant()).isNil());
    Storage::installHooks();
    EXPECT_TRUE(Tables::LookUpTableFile("Weapons", info, Variant()).as<TableClass>());
    // These settings outlive the test, so they are cleared for the tests that run after it.
    Tables::SetTableFileLookup(nullptr);
    Prompts::setFileNameFixer(nullptr);
}

TEST_F(TableFilesTest, ElementsOfUnknownClassTagsSurviveAChangedCellByteForByte)
{
    // The header holds a window record, the table a note and a script: no
    // library of these tests knows their classes.
    QFile fixture(QStringLiteral(VL_TEST_DATA_DIR "/tables/relics.xml"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray original = fixture.readAll();
    makeFile("VellomarData/User_Data/TableData/Relics", original);

    TablePtr table;
    GeneralinfoPtr info;
    ASSERT_TRUE(ReadTable(dataItem("User_Data/TableData/Relics"), table, info, Variant()));
    // Each of the three unknown elements gives the same pair of messages, so six are expected. The
    // read succeeds all the same, and the elements are kept for the next write.
    const QString notFound = QStringLiteral("XMLmodule.ClassObj: NOT FOUND");
    const QString objNil = QStringLiteral("obj = nil in FromXML()");
    EXPECT_EQ(errors(), QStringList({notFound, objNil, notFound, objNil, notFound, objNil}));

    table->SetValueForKey_ByRowCol(0, Variant("Sceptre"), 0);
    const FolderItemPtr written = WriteTable(userTables(), table, info);
    ASSERT_TRUE(written);
    // The expected text is the original with one cell's text exchanged. The angle brackets limit
    // the replacement to an element whose whole text is Crown, so any other difference in the
    // written file fails the test.
    QByteArray expected = original;
    expected.replace(">Crown<", ">Sceptre<");
    EXPECT_EQ(readFile("VellomarData/User_Data/TableData/Relics").toStdString(), expected.toStdString());
}

TEST_F(TableFilesTest, TableNamesMatchTheirFilesInAnyLetterCase)
{
    writeWeapons(userTables(), "Treasure.xml");
    GeneralinfoPtr info;
    FolderItemPtr file;
    for (const QString &name : {QStringLiteral("treasure"), QStringLiteral("TREASURE.XML"), QStringLiteral("Treasure")}) {
        SCOPED_TRACE(name.toStdString());
        // Cleared on each pass, so that a file found for the previous name cannot stand in for a
        // miss.
        file.reset();
        EXPECT_TRUE(GetTable(name, info, file, Variant()).as<TableClass>());
        ASSERT_TRUE(file);
        // The path carries the name as it is spelled on disk, not as it was asked for.
        EXPECT_EQ(file->AbsolutePath(), dataPath("User_Data/TableData/Treasure.xml"));
    }
}

TEST_F(TableFilesTest, LargeTableIsReadAndWrittenInMemoryInProportionToItsFile)
{
    // 100,000 text cells, about 3 MB: a tree of the whole document takes
    // dozens of times the file's size.
    constexpr int kRows = 25000;
    const QString path = userTables()->Child("Large.xml")->AbsolutePath();
    const qint64 bytes = LargeTableFile::Write(path, kRows, 4);
    ASSERT_GT(bytes, 0);
    // Without both the reset and the peak figure nothing can be measured, so the test is skipped
    // rather than failed.
    if (!resetResidentPeak() || statusKilobytes("VmHWM") < 0)
        GTEST_SKIP() << "the system does not report the peak resident memory";
    // Allows sixteen times the file's size plus a fixed 16 MB. A file of 3,000,000 bytes would get
    // 46,875 + 16,384 = 63,259 kilobytes.
    const qint64 limitKilobytes = 16 * bytes / 1024 + 16 * 1024;

    qint64 before = statusKilobytes("VmRSS");
    TablePtr table;
    GeneralinfoPtr info;
    ASSERT_TRUE(ReadTable(FolderItem::fromPath(path), table, info, Variant()));
    EXPECT_LT(statusKilobytes("VmHWM") - before, limitKilobytes);
    ASSERT_EQ(table->NumRows(), kRows);
    ASSERT_EQ(table->NumColumns(), 4);
    // The cells are numbered through the whole file and written modulo 1000. The last is number
    // 25000 * 4 - 1 = 99,999, hence "c999".
    EXPECT_EQ(table->thisTable.at(kRows - 1, 3).toString(), "c999");
    EXPECT_EQ(table->GetColumnName(3), "Column 4");

    // Reading has raised the peak and left the table in memory, so both the peak and the starting
    // figure are taken anew; only the growth caused by writing is then compared with the limit.
    ASSERT_TRUE(resetResidentPeak());
    before = statusKilobytes("VmRSS");
    // A new name in the header sends the table to a second file instead of over the one it was
    // read from.
    info->Name = "Written.xml";
    const FolderItemPtr written = WriteTable(userTables(), table, info);
    EXPECT_LT(statusKilobytes("VmHWM") - before, limitKilobytes);
    ASSERT_TRUE(written);
    TablePtr back;
    ASSERT_TRUE(ReadTable(written, back, info, Variant()));
    EXPECT_TRUE(back->Equals_TableClass(*table));
    EXPECT_TRUE(console().isEmpty());
}

TEST_F(TableFilesTest, TableReadWhileTheFileIsParsedIsTheOneItsElementGives)
{
    // A table file is read as it is parsed; whatever its table element
    // holds, the table and the messages are those the element's DOM gives.
    const QString v = QStringLiteral("<Value Type=\"Integer\">7</Value>");
    // Both figures are highest indexes, not counts: 1 and 1 declare two rows of two columns, four
    // cells in all. The "whole" case fills exactly these, "too few" gives three values, and "too
    // many" gives five for the two cells of 0 and 1.
    const QString bounds = QStringLiteral("<NumRows Type=\"Integer\">%1</NumRows><NumColumns Type=\"Integer\">%2</NumColumns>");
    const QString nested = QStringLiteral("<Value Type=\"Table\">") + bounds.arg(0).arg(1) + v + v
                           + QStringLiteral("<ColumnName Type=\"String\">In</ColumnName></Value>");
    const std::pair<const char *, QString> cases[] = {
        {"whole", QStringLiteral("<Name Type=\"String\">T</Name>") + bounds.arg(1).arg(1) + v + v + v + v},
        {"too few", bounds.arg(1).arg(1) + v + v + v},
        {"too many", bounds.arg(0).arg(1) + v + v + v + v + v},
        {"declared far beyond its cells", bounds.arg(934587).arg(0) + v},
        {"refused size", bounds.arg(2000000000).arg(2000000000) + v},
        {"columns changed after cells", bounds.arg(3).arg(1) + v + v + v + bounds.arg(3).arg(0) + v + v + v + v},
        {"nil, comment and blank cells",
         bounds.arg(1).arg(1) + QStringLiteral("<Value Type=\"Object\"/><!-- c -->\n  <Value Type=\"String\">\t</Value>")
             + v + QStringLiteral("<Value Type=\"Nope\">x</Value>")},
        {"table in a cell", bounds.arg(0).arg(1) + nested + v},
        {"strangers", bounds.arg(0).arg(0) + QStringLiteral("<Odd Type=\"String\">o</Odd>text") + v},
    };
    for (const auto &[name, body] : cases) {
        SCOPED_TRACE(name);
        const QString element = QStringLiteral("<Object Type=\"Table\">") + body + QStringLiteral("</Object>");
        QDomDocument doc;
        ASSERT_TRUE(XMLmodule::ParseXml(doc, element));
        TestConsole::Clear();
        // The DOM result is the yardstick: its table and its messages are kept before the same
        // element is read again from a file.
        const auto fromDom = XMLmodule::FromXML(doc.documentElement(), Variant()).as<TableClass>();
        const QStringList domMessages = console();
        ASSERT_TRUE(fromDom);

        const FolderItemPtr file = userTables()->Child("Case.xml");
        // The file wraps the identical element text in a root with the smallest header that marks
        // it as a table file, so any difference comes from the way it is read.
        ASSERT_TRUE(file->WriteAllText(QStringLiteral("<Root><Object Type=\"GeneralInfo\"><FileType Type=\"String\">"
                                                      "TableFile</FileType></Object>")
                                       + element + QStringLiteral("</Root>")));
        // Emptied again so that the messages of the DOM pass are not counted as the reader's.
        TestConsole::Clear();
        TablePtr table;
        GeneralinfoPtr info;
        ASSERT_TRUE(ReadTable(file, table, info, Variant()));
        EXPECT_EQ(console(), domMessages);
        EXPECT_TRUE(table->Equals_TableClass(*fromDom));
        EXPECT_EQ(table->thisTable.at(0, 0).toString(), fromDom->thisTable.at(0, 0).toString());
    }
}
