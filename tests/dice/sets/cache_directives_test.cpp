// The default directives: the file built from the built-in defaults, the
// completion and re-reading of the user's file, the backup of an unreadable
// file, and the rule that applies a directive.
#include "dicesetsfixture.h"
#include "fakerolls.h"

#include "dice/sets/cache_directives.h"
#include "model/classtags.h"
#include "model/generalinfoclass.h"
#include "platform/date.h"
#include "storage/caches.h"
#include "storage/datafolders.h"
#include "storage/tablefiles.h"
#include "tables/tableclass.h"

#include <QDateTime>
#include <QFile>

namespace {

// Gives the tests three tools: reading a table as short strings, writing a directives file behind
// the cache's back, and setting that file's date. With the last two a test decides what the file
// holds and whether it looks newer than the cached copy.
class DirectivesTest : public DiceSetsTest
{
protected:
    QString directivesPath() const { return tableDataPath(Cache_Directives::kFileName); }

    // Rows of a directive table as "name=value".
    static QStringList rows(const TablePtr &table)
    {
        // A row with both cells empty shows up as "=", which is how the blank first row of the
        // defaults appears in the expectations.
        QStringList out;
        for (int row = 0; row < table->NumRows(); ++row)
            out.append(table->thisTable.at(row, 0).toString() + QLatin1Char('=')
                       + table->thisTable.at(row, 1).toString());
        return out;
    }
    // Writes a directives file of two named columns without refreshing the cache.
    void writeDirectives(const QString &firstColumn, const QStringList &nameValues) const
    {
        TablePtr table = TableClass::New(int(nameValues.size()), 2);
        table->SetColumnName(0, firstColumn);
        table->SetColumnName(1, QStringLiteral("Value"));
        for (int row = 0; row < nameValues.size(); ++row) {
            // Name and value are split at the first equals sign only, so "Sort=a=b" would store
            // "Sort" and "a=b".
            table->SetValueForKey_ByRowCol(row, nameValues.at(row).section(QLatin1Char('='), 0, 0), 0);
            table->SetValueForKey_ByRowCol(row, nameValues.at(row).section(QLatin1Char('='), 1), 1);
        }
        // No cacheType is set on this header, unlike in the test that expects a write to reload
        // the cache at once.
        auto header = std::make_shared<GeneralinfoClass>();
        header->Name = Cache_Directives::kFileName;
        header->FileType = QStringLiteral("TableFile");
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(FileNames_PathsModule::WriteTable(FileNames_PathsModule::TableDataFolder("User_Data"), table,
                                                      header));
    }
    void setFileDate(const QDateTime &when) const
    {
        // The file has to be open for its time to be set, and ReadWrite opens it without emptying
        // it.
        QFile file(directivesPath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }
};

TEST_F(DirectivesTest, FirstStartWritesTheDefaultsAndHoldsWhatReadsBack)
{
    Cache_Directives::Initialize();
    ASSERT_TRUE(exists(directivesPath()));
    TablePtr table = Cache_Directives::Directives_GetDefault();
    // The defaults are three rows, with the blank one first. Tests that read Sort from the held
    // defaults therefore use row 1.
    EXPECT_EQ(rows(table), QStringList({"=", "Sort=Descending", "SortMulti=None"}));
    EXPECT_EQ(table->columnNames(), QStringList({"Directive", "Value"}));
    GeneralinfoPtr header = Cache_Directives::cache_Directives_GenInfo();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Name, QStringLiteral("DefaultDiceDirectives.xml"));
    EXPECT_EQ(header->FileType, QStringLiteral("TableFile"));
    EXPECT_EQ(header->cacheType, 1);
    EXPECT_TRUE(Cache_Directives::cache_Directives_LastMod().has_value());
    EXPECT_TRUE(console().isEmpty());
}

TEST_F(DirectivesTest, TheBlankTableIsNewAtEveryCall)
{
    // Two calls must give separate tables, so a test or a roll can change one without touching the
    // other. Asking for a blank table also creates no file.
    TablePtr a = Cache_Directives::Directives_GetBlank();
    TablePtr b = Cache_Directives::Directives_GetBlank();
    EXPECT_NE(a, b);
    EXPECT_EQ(rows(a), QStringList({"=", "Sort=Descending", "SortMulti=None"}));
    EXPECT_FALSE(exists(directivesPath()));
}

TEST_F(DirectivesTest, AMissingDefaultIsAddedAndTheFileRewritten)
{
    // The heading is in lower case and the file is still completed, so letter case does not count
    // as a wrong column name. The user's odd value "Sideways" stays as written, and only SortMulti
    // is added; the blank row is not.
    writeDirectives(QStringLiteral("directive"), {"Sort=Sideways"});
    Cache_Directives::Initialize();
    EXPECT_EQ(rows(Cache_Directives::Directives_GetDefault()), QStringList({"Sort=Sideways", "SortMulti=None"}));
    EXPECT_TRUE(readFile(directivesPath()).contains("SortMulti"));
}

TEST_F(DirectivesTest, WrongColumnNamesAreReportedAndTheTableUsedAsItIs)
{
    writeDirectives(QStringLiteral("Name"), {"Sort=Ascending"});
    // Keeps the bytes from before the load, to show that a table with a wrong heading is neither
    // completed nor rewritten.
    const QByteArray before = readFile(directivesPath());
    Cache_Directives::Initialize();
    EXPECT_EQ(rows(Cache_Directives::Directives_GetDefault()), QStringList({"Sort=Ascending"}));
    EXPECT_EQ(console(), QStringList({"Directives table does not have its first column named as Directive.  "
                                      "Directives may have unwanted results.  Please change the "
                                      "DefaultDiceDirectives.xml table to have the correct column names in the "
                                      "right order."}));
    EXPECT_EQ(readFile(directivesPath()), before);
}

TEST_F(DirectivesTest, ANewerFileIsReadAgainAndAnOlderOneIsNot)
{
    Cache_Directives::Initialize();
    // The date the cache holds is the reference point: the test places the file a minute before it
    // and then a minute after it.
    const QDateTime held = Cache_Directives::cache_Directives_LastMod()->toQDateTime();

    writeDirectives(QStringLiteral("Directive"), {"Sort=Ascending", "SortMulti=None"});
    // The contents have changed but the date is older, so the load must keep the defaults.
    setFileDate(held.addSecs(-60));
    Cache_Directives::LoadCache_Directives();
    EXPECT_EQ(rows(Cache_Directives::Directives_GetDefault()).at(1), QStringLiteral("Sort=Descending"));

    // Only the date changes here, so the different result below comes from the date comparison
    // alone.
    setFileDate(held.addSecs(60));
    Cache_Directives::LoadCache_Directives();
    EXPECT_EQ(rows(Cache_Directives::Directives_GetDefault()), QStringList({"Sort=Ascending", "SortMulti=None"}));
}

TEST_F(DirectivesTest, WritingATableFileOfCacheTypeOneReloadsAtOnce)
{
    Cache_Directives::Initialize();
    TablePtr table = Cache_Directives::Directives_GetBlank();
    Cache_Directives::Directives_SetDirectiveValue(table, QStringLiteral("SortMulti"), QStringLiteral("a"), Variant());
    auto header = std::make_shared<GeneralinfoClass>();
    header->Name = Cache_Directives::kFileName;
    header->FileType = QStringLiteral("TableFile");
    // This number ties the written file to the directives cache; it is the one passed to
    // UpdateSingleCache in the next test.
    header->cacheType = 1;
    setFileDate(QDateTime::currentDateTime().addSecs(-120));
    Cache_Directives::LoadCache_Directives();
    ASSERT_TRUE(FileNames_PathsModule::WriteTable(FileNames_PathsModule::TableDataFolder("User_Data"), table, header));
    // The test makes no load call after the write, so the new value has to arrive through
    // WriteTable itself. The short "a" was already turned into "Ascending" when it was set in the
    // table.
    EXPECT_EQ(rows(Cache_Directives::Directives_GetDefault()).last(), QStringLiteral("SortMulti=Ascending"));
}

TEST_F(DirectivesTest, AWriteStampedWithTheHeldDateIsStillReadWhenTheCacheIsTold)
{
    Cache_Directives::Initialize();
    const QDateTime held = Cache_Directives::cache_Directives_LastMod()->toQDateTime();
    writeDirectives(QStringLiteral("Directive"), {"Sort=Ascending", "SortMulti=None"});
    // With equal dates the file does not count as newer, so the ordinary load misses the change.
    setFileDate(held);
    Cache_Directives::LoadCache_Directives();
    EXPECT_EQ(rows(Cache_Directives::Directives_GetDefault()).at(1), QStringLiteral("Sort=Descending"));
    // Naming the cache directly reads the file without regard to its date, which covers two writes
    // that end up with the same time stamp.
    Caches::UpdateSingleCache(1);
    EXPECT_EQ(rows(Cache_Directives::Directives_GetDefault()), QStringList({"Sort=Ascending", "SortMulti=None"}));
}

TEST_F(DirectivesTest, AnUnreadableFileIsKeptAsABackupBeforeTheDefaultsReplaceIt)
{
    writeFile(directivesPath(), "<Root><Object Type=\"Table\">broken");
    Cache_Directives::Initialize();
    // The backup must hold the user's exact bytes, since the defaults have taken over the original
    // path.
    EXPECT_EQ(readFile(directivesPath() + QStringLiteral(".bak")), QByteArray("<Root><Object Type=\"Table\">broken"));
    EXPECT_EQ(rows(Cache_Directives::Directives_GetDefault()), QStringList({"=", "Sort=Descending", "SortMulti=None"}));
    EXPECT_TRUE(readFile(directivesPath()).contains("SortMulti"));
}

TEST_F(DirectivesTest, DirectivesFileThatCannotBeReadBackIsTriedOnce)
{
    // Without the table class in the registry no table file reads back.
    XMLmodule::RegisterClassTag(QStringLiteral("Table"), 3, {}, {});
    // The defaults must be in use even though the file just written cannot be read back.
    Cache_Directives::Initialize();
    EXPECT_EQ(rows(Cache_Directives::Directives_GetDefault()), QStringList({"=", "Sort=Descending", "SortMulti=None"}));
    ASSERT_TRUE(exists(directivesPath()));
    // Messages from the first attempt are allowed; only their number is compared later, to show
    // that the second attempt adds none.
    const QStringList firstMessages = console();

    // The next roll's check neither writes nor reports again.
    const QByteArray written = readFile(directivesPath());
    // Moving the date two minutes back makes another write visible, as it would stamp the file
    // with the current time.
    setFileDate(QDateTime::currentDateTime().addSecs(-120));
    // The date is read back from the file because the file system may store it less precisely than
    // it was given.
    const QDateTime stamped = QFileInfo(directivesPath()).lastModified();
    Cache_Directives::LoadCache_Directives();
    EXPECT_EQ(QFileInfo(directivesPath()).lastModified(), stamped);
    // The defaults written by the program are not a user's broken file, so no backup is made of
    // them.
    EXPECT_FALSE(exists(directivesPath() + QStringLiteral(".bak")));
    EXPECT_EQ(console().size(), firstMessages.size());
}

TEST_F(DirectivesTest, SortValuesAreNormalised)
{
    struct Case {
        const char *name;
        QString directive;
        QString value;
        QString row;
    };
    // Directive names are trimmed and matched in any letter case, and "sortroll" is another name
    // for Sort. Values are not trimmed, so " a" is not the short form "a" and ends as Descending.
    // An unknown value becomes Descending even for SortMulti, whose default is None.
    const std::vector<Case> cases = {
        {"second name in lower case with blanks", "  sortroll ", "A", "Sort=Ascending"},
        {"full word kept in its letter case", "Sort", "NONE", "Sort=NONE"},
        {"short form with a blank", "Sort", " a", "Sort=Descending"},
        {"empty", "SortMulti", "", "SortMulti=None"},
        {"unsorted", "sortmulti", "Unsorted", "SortMulti=None"},
        {"d", "Sort", "d", "Sort=Descending"},
        {"anything else", "SortMulti", "random", "SortMulti=Descending"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TablePtr table = Cache_Directives::Directives_GetBlank();
        Cache_Directives::Directives_SetDirectiveValue(table, c.directive, c.value, Variant());
        EXPECT_TRUE(rows(table).contains(c.row));
        // The count stays at 3 because an existing row is changed in place and none is added.
        EXPECT_EQ(table->NumRows(), 3);
    }
}

TEST_F(DirectivesTest, DoNotSendAndTemplateActOnTheRollNotTheTable)
{
    TablePtr table = Cache_Directives::Directives_GetBlank();
    const QStringList before = rows(table);
    const Variant node = Variant(FakeRolls::Rolled("1"));
    // DoNotSend takes effect without a roll node, whereas Template needs one.
    Cache_Directives::Directives_SetDirectiveValue(table, QStringLiteral("DoNotSend"), QString(), Variant());
    Cache_Directives::Directives_SetDirectiveValue(table, QStringLiteral("Template"), QStringLiteral(" Hit "), node);
    // Three calls that must leave no trace: a template name of blanks only, a template without a
    // node, and an unknown directive.
    Cache_Directives::Directives_SetDirectiveValue(table, QStringLiteral("Template"), QStringLiteral("   "), node);
    Cache_Directives::Directives_SetDirectiveValue(table, QStringLiteral("Template"), QStringLiteral("Hit"), Variant());
    Cache_Directives::Directives_SetDirectiveValue(table, QStringLiteral("Colour"), QStringLiteral("red"), node);
    EXPECT_EQ(FakeRolls::record().doNotSend, 1);
    // The one accepted name keeps its surrounding blanks; blanks matter only when there is nothing
    // else.
    EXPECT_EQ(FakeRolls::record().templatesAdded, QStringList({" Hit "}));
    EXPECT_EQ(rows(table), before);
}

} // namespace
