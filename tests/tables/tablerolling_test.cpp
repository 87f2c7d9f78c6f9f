/*
 * Checks rolls on tables found by file name, including rolls that start further rolls from inside
 * a cell. A name goes through the look-up hook into a cache, the roll is made on the chosen
 * sub-table, and a stack of parent names tells a nested roll which table it is in. Stack and cache
 * are shared by nested rolls and must be empty again once the outermost one ends, normally or by
 * an exception. The fixture supplies the files and logs look-ups, so a repeated read shows up as
 * an extra name.
 */
#include "recordingengine.h"
#include "reportcapture.h"
#include "tablebuilders.h"

#include "tables/multitableclass.h"

#include <stdexcept>

namespace {

// A set of table files by name, read through the file look-up hook; counts
// every read and remembers the names the look-up was asked for.
class TableFiles : public ReportCapture
{
protected:
    InstalledEngine installed;
    Dictionary files;
    QStringList lookups;

    void SetUp() override
    {
        ReportCapture::SetUp();
        Tables::SetTableFileLookup([this](const QString &name, GeneralinfoPtr &, const Variant &) {
            // The name is logged before the files are searched, so requests for unknown files are
            // recorded too.
            lookups.append(name);
            return files.value(name);
        });
    }

    // A multi-table file of sub-tables whose value cells are the given texts.
    MultiTablePtr addMulti(const QString &fileName, std::initializer_list<std::pair<QString, QString>> subTables)
    {
        auto multi = MultiTableClass::New();
        // Each sub-table gets a single row, so the outcome doesn't depend on the draw. Order
        // matters, because an empty sub-table name selects the first one added.
        for (const auto &[name, cell] : subTables)
            multi->AddUpdateTable(name, makeTable({"Value"}, {{cell}}));
        files.setValue(fileName, multi);
        return multi;
    }

    static QString text(const BaseXMLObjPtr &roll) { return recorded(roll) ? recorded(roll)->text : "<nil>"; }
};

TEST_F(TableFiles, UnknownFileGivesAnEmptyRollAndLeavesNoState)
{
    auto directives = TableClass::New(0, 2);
    auto roll = recorded(TableRolling::RollOnTableByName_RollClass("Missing", "", "", directives, nullptr));
    ASSERT_TRUE(roll);
    // The roll is made but not evaluated: it carries the given directives and has no parent, since
    // no table was found.
    EXPECT_FALSE(roll->calculated);
    EXPECT_EQ(roll->directives, directives);
    EXPECT_TRUE(roll->mParent().isNil());
    EXPECT_TRUE(TableRolling::ParentTableStack().isEmpty());
    EXPECT_EQ(TableRolling::TableCache().count(), 0);
    EXPECT_TRUE(reports().isEmpty());

    // An empty name outside any roll finds nothing either.
    EXPECT_FALSE(recorded(TableRolling::RollOnTableByName_RollClass("", "", "", nullptr, nullptr))->calculated);
    // The empty name never reached the hook, so "Missing" is the sole entry.
    EXPECT_EQ(lookups, QStringList({"Missing"}));
}

TEST_F(TableFiles, RollsOnTheNamedSubTable)
{
    addMulti("Treasure.xml", {{"Gems", "ruby"}, {"Coins", "gold"}});
    // Sub-table names are trimmed and matched without regard to case, so " coins " finds "Coins".
    EXPECT_EQ(text(TableRolling::RollOnTableByName_RollClass("Treasure.xml", " coins ", "", nullptr, nullptr)),
              "\"gold\"");
    EXPECT_EQ(text(TableRolling::RollOnTableByName_RollClass("Treasure.xml", "", "", nullptr, nullptr)), "\"ruby\"");
    EXPECT_TRUE(TableRolling::ParentTableStack().isEmpty());
    EXPECT_EQ(TableRolling::TableCache().count(), 0);
}

TEST_F(TableFiles, EmptyFileNameInsideATableMeansThatTable)
{
    addMulti("Loot.xml", {{"Master", "Roll=table::Extra"}, {"Extra", "bonus"}});
    auto roll = recorded(TableRolling::RollOnTableByName_RollClass("Loot.xml", "Master", "", nullptr, nullptr));
    // The engine sees the cell without its "Roll=" part. The file part between the two colons is
    // blank, so the nested roll takes Loot.xml from the stack, and one look-up serves both.
    EXPECT_EQ(roll->text, "table::Extra");
    EXPECT_EQ(text(roll->nested), "\"bonus\"");
    EXPECT_EQ(lookups, QStringList({"Loot.xml"}));
}

TEST_F(TableFiles, EachFileIsReadOncePerOutermostRoll)
{
    addMulti("Outer.xml", {{"Main", "Roll=table:Inner.xml:A"}});
    addMulti("Inner.xml", {{"A", "Roll=table:INNER.XML:B"}, {"B", "leaf"}});
    auto roll = recorded(TableRolling::RollOnTableByName_RollClass("Outer.xml", "", "", nullptr, nullptr));
    EXPECT_EQ(text(recorded(roll->nested)->nested), "\"leaf\"");
    // The third roll asks for INNER.XML and is answered from the cache, whose keys ignore case.
    // After the outermost roll the cache is dropped, which is why the two separate rolls below
    // look the file up again.
    EXPECT_EQ(lookups, QStringList({"Outer.xml", "Inner.xml"}));

    // Two rolls side by side, outside any table, read the file twice.
    lookups.clear();
    TableRolling::RollOnTableByName_RollClass("Inner.xml", "B", "", nullptr, nullptr);
    TableRolling::RollOnTableByName_RollClass("inner.xml", "B", "", nullptr, nullptr);
    EXPECT_EQ(lookups, QStringList({"Inner.xml", "inner.xml"}));
}

TEST_F(TableFiles, CacheKeysAreTheNamesAsGiven)
{
    addMulti("Treasure.xml", {{"Main", "Roll=table:Treasure:"}});
    // A name without its extension is a different file with its own cache entry. If the two were
    // treated as one, the nested roll would go back to Treasure.xml and call itself.
    files.setValue("Treasure", makeTable({"Value"}, {{"short name"}}));
    auto roll = recorded(TableRolling::RollOnTableByName_RollClass("Treasure.xml", "", "", nullptr, nullptr));
    EXPECT_EQ(text(roll->nested), "\"short name\"");
    EXPECT_EQ(lookups, QStringList({"Treasure.xml", "Treasure"}));
}

TEST_F(TableFiles, StackAndCacheDuringARoll)
{
    addMulti("A.xml", {{"Main", "Roll=table:B.xml:"}});
    addMulti("B.xml", {{"Main", "leaf"}});
    QList<QStringList> stacks;
    // The hook runs before the nested roll begins, so the outer snapshot comes first. Each level
    // puts its name on the stack twice, giving two entries and then four.
    installed.engine->onCalculate = [&stacks] { stacks.append(TableRolling::ParentTableStack()); };
    TableRolling::RollOnTableByName_RollClass("A.xml", "", "", nullptr, nullptr);
    ASSERT_EQ(stacks.size(), 2);
    EXPECT_EQ(stacks.at(0), QStringList({"A.xml", "A.xml"}));
    EXPECT_EQ(stacks.at(1), QStringList({"A.xml", "A.xml", "B.xml", "B.xml"}));
    EXPECT_TRUE(TableRolling::ParentTableStack().isEmpty());
    EXPECT_EQ(TableRolling::TableCache().count(), 0);
}

TEST_F(TableFiles, TableThatRollsOnItselfStopsAtTheDepthLimit)
{
    addMulti("Self.xml", {{"Main", "Roll=table:Self.xml:"}});
    int deepest = 0;
    installed.engine->onCalculate = [&deepest] {
        deepest = qMax(deepest, int(TableRolling::ParentTableStack().size()));
    };
    auto roll = TableRolling::RollOnTableByName_RollClass("Self.xml", "", "", nullptr, nullptr);
    ASSERT_TRUE(recorded(roll));
    // The chain is cut after kMaxRollDepth evaluations. Two stack entries per level make the
    // deepest stack twice that, and the limit is reported once for the whole chain, not per level
    // on the way back.
    EXPECT_EQ(installed.engine->calculations, TableRolling::kMaxRollDepth);
    EXPECT_EQ(deepest, 2 * TableRolling::kMaxRollDepth);
    ASSERT_EQ(reports().size(), 1);
    EXPECT_TRUE(reports().first().contains("64 levels")) << reports().first().toStdString();
    EXPECT_TRUE(TableRolling::ParentTableStack().isEmpty());
    EXPECT_EQ(TableRolling::TableCache().count(), 0);
    EXPECT_EQ(lookups.size(), 1);
}

TEST_F(TableFiles, AbandonedRollRestoresStackAndCache)
{
    addMulti("Boom.xml", {{"Main", "x"}});
    installed.engine->onCalculate = [] { throw std::runtime_error("evaluation failed"); };
    // A caller is put on the stack by hand to show that the exception removes just what the failed
    // roll added. "Caller" and its cache entry stay until its own End.
    TableRolling::ParentTable_Start("Caller", Variant());
    EXPECT_THROW(TableRolling::RollOnTableByName_RollClass("Boom.xml", "", "", nullptr, nullptr), std::runtime_error);
    EXPECT_EQ(TableRolling::ParentTableStack(), QStringList({"Caller"}));
    EXPECT_TRUE(TableRolling::TableCache().hasKey("Caller"));
    TableRolling::ParentTable_End();
    EXPECT_EQ(TableRolling::TableCache().count(), 0);
}

TEST_F(TableFiles, NamesAreReducedToPlainFileNamesBeforeTheLookUp)
{
    addMulti("Secrets.xml", {{"Main", "found"}});
    struct Case { const char *name; QString lookedUp; };
    // Forward and backward slashes both separate folders, and the last part is kept. If that part
    // is "..", the name becomes empty and no look-up takes place, as the empty second field stands
    // for.
    const Case cases[] = {
        {"../../Secrets.xml", "Secrets.xml"},
        {"/etc/Secrets.xml", "Secrets.xml"},
        {"..\\Secrets.xml", "Secrets.xml"},
        {"Sub/..", ""},
        {"..", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        lookups.clear();
        TableRolling::RollOnTableByName_RollClass(c.name, "", "", nullptr, nullptr);
        EXPECT_EQ(lookups, c.lookedUp.isEmpty() ? QStringList() : QStringList({c.lookedUp}));
    }
}

TEST_F(TableFiles, RollByTableAtHand)
{
    auto table = makeTable({"Value"}, {{"plain"}});
    // A plain table has no sub-tables, so the name "Ignored" has no effect.
    EXPECT_EQ(text(TableRolling::RollOnTableByTable_RollClass(Variant(table), "Ignored", "f", "", nullptr, nullptr)),
              "\"plain\"");
    // Nil gives no roll at all, while an object that isn't a table, below, gives an uncalculated
    // roll with that object as parent.
    EXPECT_EQ(TableRolling::RollOnTableByTable_RollClass(Variant(), "", "f", "", nullptr, nullptr), nullptr);
    EXPECT_TRUE(TableRolling::ParentTableStack().isEmpty());

    auto other = std::make_shared<Dictionary>();
    auto roll = recorded(TableRolling::RollOnTableByTable_RollClass(Variant(other), "", "f", "", nullptr, nullptr));
    ASSERT_TRUE(roll);
    EXPECT_FALSE(roll->calculated);
    EXPECT_EQ(roll->mParent().toObject(), other);
    EXPECT_EQ(roll->directives, installed.engine->defaults);
}

TEST_F(TableFiles, EndOnAnEmptyStackOnlyDropsTheCache)
{
    TableRolling::ParentTable_End();
    EXPECT_TRUE(TableRolling::ParentTableStack().isEmpty());
    TableRolling::ParentTable_Start("X", Variant(1));
    TableRolling::ParentTable_Start("x", Variant(2));
    // "X" and "x" are two stack entries but one cache key, and the later value replaces the first.
    // The first End leaves one name on the stack and so keeps the cache; the second empties the
    // stack and drops it.
    EXPECT_EQ(TableRolling::TableCache().count(), 1);
    EXPECT_EQ(TableRolling::TableCache().value("X").toInteger(), 2);
    TableRolling::ParentTable_End();
    EXPECT_EQ(TableRolling::TableCache().count(), 1);
    TableRolling::ParentTable_End();
    EXPECT_EQ(TableRolling::TableCache().count(), 0);
}

} // namespace
