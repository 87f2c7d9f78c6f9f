/*
 * Exercises MultiTableClass, a collection of tables looked up by name without regard to letter
 * case. The tests build small one-cell tables, put them in under chosen names and check look-up,
 * renaming, copying, pattern matching and conversion to a dictionary. Rolls go to a recording
 * engine that keeps the text it was asked to evaluate, so a test can see which sub-table was
 * chosen. XML tests write a collection to text and read it back, or read text made by hand. Error
 * reports are compared through the console that the base fixture empties before each test.
 */
#include "recordingengine.h"
#include "reportcapture.h"
#include "tablebuilders.h"
#include "xmlhelpers.h"

#include "platform/folderitem.h"
#include "tables/multitableclass.h"
#include "tables/tablesclasses.h"

namespace {

class MultiTable : public ReportCapture
{
protected:
    void SetUp() override
    {
        ReportCapture::SetUp();
        Tables::RegisterClasses();
    }

    static TablePtr valueTable(const QString &cell) { return makeTable({"Value"}, {{cell}}); }

    // Turns the collection's name list into plain strings in stored order, so a failed comparison
    // prints readably.
    static QStringList names(const MultiTableClass &multi)
    {
        QStringList out;
        const VariantListPtr list = multi.Names();
        for (const Variant &name : list->ListData)
            out.append(name.toString());
        return out;
    }

    static VariantListPtr list(std::initializer_list<Variant> items)
    {
        auto l = std::make_shared<VariantListClass>();
        for (const Variant &item : items)
            l->Append(item);
        return l;
    }
};

TEST_F(MultiTable, NamesIgnoreLetterCase)
{
    auto multi = MultiTableClass::New();
    auto first = valueTable("a");
    auto second = valueTable("b");
    multi->AddUpdateTable("Master", first);
    EXPECT_TRUE(multi->HasTableNamed("master"));
    EXPECT_EQ(multi->GetTableNamed("MASTER"), first);
    // The same name in other letters replaces the table in place: the name count stays at 1 and
    // the parallel table list holds the second table.
    multi->AddUpdateTable("MASTER", second);
    EXPECT_EQ(multi->Names()->Count(), 1);
    EXPECT_EQ(multi->GetTableNamed("master"), second);
    EXPECT_EQ(multi->Tables()->First().toObject(), second);

    // Looking up or removing an absent name is quiet, while adding a null table is refused with a
    // message and creates no entry.
    EXPECT_EQ(multi->GetTableNamed("Absent"), nullptr);
    multi->RemoveTable("Absent");
    multi->AddUpdateTable("Nil", nullptr);
    EXPECT_EQ(names(*multi), QStringList({"Master"}));
    // The console queue has its newest text at the front, so first() is the latest message.
    EXPECT_EQ(Prompts::ConsoleMessages().first(), "Trying to add a nil table to a MultiTableClass()");
}

TEST_F(MultiTable, NextNewTableName)
{
    auto multi = MultiTableClass::New();
    EXPECT_EQ(multi->GetNextNewTableName(), "Untitled");
    // A lower-case "untitled" already occupies "Untitled", so the search moves on to the number 1.
    multi->AddUpdateTable("untitled", valueTable("x"));
    EXPECT_EQ(multi->GetNextNewTableName(), "Untitled1");
    multi->AddUpdateTable("Untitled1", valueTable("x"));
    EXPECT_EQ(multi->GetNextNewTableName(), "Untitled2");
}

TEST_F(MultiTable, SetFromTablesAndNamesKeepsTheLowerPosition)
{
    auto t0 = valueTable("0"), t1 = valueTable("1"), t2 = valueTable("2");
    auto multi = MultiTableClass::New();
    // "a" is the same name as "A", so the pair at position 2 is dropped and "A" keeps t0. This is
    // the reverse of AddUpdateTable, where the later table wins.
    multi->SetFromTablesAndNames(list({t0, t1, t2}), list({"A", "B", "a"}));
    EXPECT_EQ(multi->Names()->Count(), 2);
    EXPECT_EQ(multi->GetTableNamed("A"), t0);
    EXPECT_EQ(multi->GetTableNamed("B"), t1);

    multi->SetFromTablesAndNames(nullptr, list({"A"}));
    EXPECT_EQ(multi->Names()->Count(), 0);
    // An entry is put in first so that the count of 0 afterwards shows that a mismatch, here three
    // tables against two names, empties the collection rather than leaving it as it was.
    multi->AddUpdateTable("X", t0);
    multi->SetFromTablesAndNames(list({t0, t1, t2}), list({"A", "B"}));
    EXPECT_EQ(multi->Names()->Count(), 0);
    EXPECT_EQ(reports(), QStringList({"tables or names = nil in MultiTableClass.SetFromTablesAndNames()",
                                      "tables.ubound <> names.UBound in MultiTableClass.SetFromTablesAndNames()"}));
}

TEST_F(MultiTable, RenameMovesTheTableAndKeepsItsOwnName)
{
    auto multi = MultiTableClass::New();
    auto table = valueTable("x");
    // The table's own name differs from its key on purpose: renaming changes the key and leaves
    // the name inside the table alone.
    table->Name = "Inner";
    multi->AddUpdateTable("Old", table);
    multi->RenameTable("Old", "New");
    EXPECT_FALSE(multi->HasTableNamed("Old"));
    EXPECT_EQ(multi->GetTableNamed("New"), table);
    EXPECT_EQ(table->Name, "Inner");
}

TEST_F(MultiTable, RollChoosesTheSubTableByTrimmedNameOrTheFirst)
{
    // The engine is taken away when this object goes out of scope, so it has to be declared before
    // the rolls and live through them.
    InstalledEngine installed;
    auto multi = MultiTableClass::New();
    multi->AddUpdateTable("First", valueTable("first"));
    multi->AddUpdateTable("Master", valueTable("master"));
    // This entry shows that rolling with an empty name means the first table, even when a table is
    // stored under the empty name.
    multi->AddUpdateTable("", valueTable("unnamed"));
    const auto roll = [&](const QString &name) {
        return recorded(multi->Roll_RollClass(name, "", nullptr, nullptr))->text;
    };
    // The name is trimmed before the look-up. The cell text reaches the engine inside quotes,
    // hence the quotes in the expected values.
    EXPECT_EQ(roll("  Master "), "\"master\"");
    EXPECT_EQ(roll(""), "\"first\"");
    // A name that isn't found falls back to the first table instead of failing.
    EXPECT_EQ(roll("Nobody"), "\"first\"");
    EXPECT_EQ(multi->Roll_StyledText("master", "", nullptr, nullptr)->Text(), "\"master\"");
    EXPECT_EQ(multi->Roll_VariantListClass("master", "", nullptr, nullptr)->First().toString(), "\"master\"");
    // The empty name is a name like any other for look-ups.
    EXPECT_TRUE(multi->HasTableNamed(""));
}

TEST_F(MultiTable, RollOnAnEmptyCollection)
{
    InstalledEngine installed;
    auto multi = MultiTableClass::New();
    // With no table to fall back on, each form of the roll has its own result: a fixed text, an
    // uncalculated roll that carries the engine's default directives and has the collection as
    // parent, and an empty list. None of them reports an error.
    EXPECT_EQ(multi->Roll_StyledText("x", "", nullptr, nullptr)->Text(), "SubTable doesn't exist");
    auto roll = recorded(multi->Roll_RollClass("x", "", nullptr, nullptr));
    ASSERT_TRUE(roll);
    EXPECT_FALSE(roll->calculated);
    EXPECT_EQ(roll->directives, installed.engine->defaults);
    EXPECT_EQ(roll->mParent().toObject(), multi);
    EXPECT_TRUE(multi->Roll_VariantListClass("x", "", nullptr, nullptr)->IsEmpty());
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(MultiTable, WritingNamesEachSubTableAfterItsEntry)
{
    auto multi = MultiTableClass::New();
    auto loot = valueTable("x");
    loot->Name = "Old";
    multi->AddUpdateTable("Loot", loot);
    multi->AddUpdateTable("Gems", valueTable("y"));
    // Writing has a side effect: the entry's key is stored as the table's own name. "Old" becomes
    // "Loot" both in the text and in the table in memory, as the check on loot->Name shows.
    const QString text = documentText(Variant(multi));
    QDomDocument doc;
    const QDomElement object = firstObject(text, doc);
    EXPECT_EQ(object.attribute("Type"), "MultiTable");
    EXPECT_EQ(childNames(object), QStringList({"subtable", "subtable"}));
    EXPECT_EQ(object.firstChildElement("subtable").attribute("Type"), "Table");
    EXPECT_EQ(object.firstChildElement("subtable").firstChildElement("Name").text(), "Loot");
    EXPECT_EQ(loot->Name, "Loot");

    auto back = readBack(text).as<MultiTableClass>();
    ASSERT_TRUE(back);
    EXPECT_EQ(names(*back), QStringList({"Loot", "Gems"}));
    // The comparison includes the table's name. It holds because writing has already named the
    // original "Gems" too.
    EXPECT_TRUE(back->GetTableNamed("Gems")->Equals_TableClass(*multi->GetTableNamed("Gems")));
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(MultiTable, ReadingKeysByTableNameOrElementName)
{
    // Builds one sub-table element; %1 stands in both the opening and the closing tag. Zero rows
    // and columns still describe one cell, read at (0, 0) below, so these numbers are last indices
    // and not counts.
    const auto sub = [](const QString &element, const QString &name, const QString &cell) {
        return QStringLiteral("<%1 Type=\"Table\"><Name Type=\"String\">%2</Name>"
                              "<NumRows Type=\"Integer\">0</NumRows><NumColumns Type=\"Integer\">0</NumColumns>"
                              "<Value Type=\"String\">%3</Value></%1>")
            .arg(element, name, cell);
    };
    // A "subtable" element is keyed by the name inside it, while an element with another tag is
    // keyed by that tag, so the third table is found as "Gems" and not as "Other". "X" and "x" are
    // one key and the later table replaces the earlier, which leaves two names.
    const QString text = QStringLiteral("<Root><Object Type=\"MultiTable\">") + sub("subtable", "X", "first")
        + sub("subtable", "x", "second") + sub("Gems", "Other", "gem") + QStringLiteral("<!-- note -->")
        + QStringLiteral("<Bad Type=\"Integer\">1</Bad></Object></Root>");
    auto multi = readBack(text).as<MultiTableClass>();
    ASSERT_TRUE(multi);
    EXPECT_EQ(multi->Names()->Count(), 2);
    EXPECT_EQ(multi->GetTableNamed("X")->thisTable.at(0, 0).toString(), "second");
    EXPECT_EQ(multi->GetTableNamed("Gems")->thisTable.at(0, 0).toString(), "gem");
    EXPECT_FALSE(multi->HasTableNamed("Other"));
    // The two reports are for the children that are not tables: the XML comment and the Integer
    // element. Reading goes on past both.
    EXPECT_EQ(reports(), QStringList({"Invalid object type in MultiTableClass.FromXML()",
                                      "Invalid object type in MultiTableClass.FromXML()"}));
}

TEST_F(MultiTable, EmptyCollectionRoundTrips)
{
    const QString text = documentText(Variant(MultiTableClass::New()));
    QDomDocument doc;
    // An empty collection is written as an object without children and must read back as a
    // collection, not as null.
    EXPECT_TRUE(childNames(firstObject(text, doc)).isEmpty());
    auto back = readBack(text).as<MultiTableClass>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Names()->Count(), 0);
}

TEST_F(MultiTable, NameComesFromTheFile)
{
    auto multi = MultiTableClass::New();
    EXPECT_EQ(multi->Name(true), "");
    struct Case { QString file; QString without; };
    // Without its extension the name ends before the last dot: "a.b.xml" gives "a.b", and ".xml"
    // leaves nothing. A name without a dot stays whole.
    const Case cases[] = {{"Treasure.xml", "Treasure"}, {"a.b.xml", "a.b"}, {"Plain", "Plain"}, {".xml", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        multi->mFile = FolderItem::fromPath(QStringLiteral("/tmp/") + c.file);
        EXPECT_EQ(multi->Name(true), c.without);
        EXPECT_EQ(multi->Name(false), c.file);
    }
}

TEST_F(MultiTable, DuplicateCopiesEverySubTable)
{
    auto multi = MultiTableClass::New();
    multi->AddUpdateTable("A", valueTable("a"));
    multi->mFile = FolderItem::fromPath("/tmp/File.xml");
    auto copy = multi->Duplicate();
    EXPECT_EQ(names(*copy), QStringList({"A"}));
    EXPECT_NE(copy->GetTableNamed("A"), multi->GetTableNamed("A"));
    EXPECT_TRUE(copy->GetTableNamed("A")->Equals_TableClass(*multi->GetTableNamed("A")));
    // The copy does not take over the file, so its name is empty although the original's is
    // "File.xml".
    EXPECT_EQ(copy->Name(false), "");
}

TEST_F(MultiTable, DefaultGeneratorTemplate)
{
    auto multi = MultiTableClass::New();
    // The template's "Master" replaces this entry because the names differ only in case. The total
    // is therefore three tables, not four.
    multi->AddUpdateTable("master", valueTable("old"));
    multi->CreateDefaultGenerator();
    EXPECT_EQ(multi->Names()->Count(), 3);
    auto master = multi->GetTableNamed("Master");
    ASSERT_EQ(master->NumRows(), 5);
    EXPECT_EQ(master->columnNames(), QStringList({"Weight", "Value"}));
    // The kind is checked as well as the value, since table equality tells kinds apart and a
    // converted value alone would not show a wrong one.
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(master->thisTable.at(r, 0).type(), Variant::TypeInteger);
        EXPECT_EQ(master->thisTable.at(r, 0).toInteger(), 1);
        EXPECT_EQ(master->thisTable.at(r, 1).type(), Variant::TypeString);
        EXPECT_EQ(master->thisTable.at(r, 1).toString(), "");
    }
    EXPECT_EQ(multi->GetTableNamed("Variables")->columnNames(),
              QStringList({"Name", "ShowName", "Type", "Default"}));
    EXPECT_EQ(multi->GetTableNamed("Menu_Main")->columnNames(), QStringList({"Roll", "ShowName"}));
    EXPECT_EQ(multi->GetTableNamed("Menu_Main")->NumRows(), 5);

    const QRegularExpression menus(QStringLiteral("^[mM][eE][Nn][uU]_.*"));
    auto matching = multi->GetTablesMatching(&menus);
    EXPECT_EQ(matching->keys(), QStringList({"Menu_Main"}));
    // A null pattern matches nothing and gives an empty dictionary rather than a null one.
    EXPECT_EQ(multi->GetTablesMatching(nullptr)->count(), 0);
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(MultiTable, BadPatternIsShownNotThrown)
{
    auto multi = MultiTableClass::New();
    multi->AddUpdateTable("A", valueTable("a"));
    // The unclosed bracket makes the expression invalid. The result is an empty dictionary and a
    // single message, even though there is a table to match against.
    const QRegularExpression bad(QStringLiteral("(unclosed"));
    EXPECT_EQ(multi->GetTablesMatching(&bad)->count(), 0);
    EXPECT_EQ(Prompts::ConsoleMessages().size(), 1);
}

TEST_F(MultiTable, ToDictionaryGivesRowsAsText)
{
    auto multi = MultiTableClass::New();
    // Cells become text: 2.5 turns into "2.5" and true into "yes". A row is a dictionary keyed by
    // column name.
    multi->AddUpdateTable("Numbers", makeTable({"A", "B"}, {{1, "x"}, {2.5, true}}));
    multi->AddUpdateTable("Objects", makeTable({"A"}, {{Variant(valueTable("inner"))}}));
    auto dict = multi->ToDictionary();
    auto rows = dict->value("Numbers").as<VariantListClass>();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->Count(), 2);
    auto row1 = rows->ListData.at(1).as<Dictionary>();
    EXPECT_EQ(row1->value("A").toString(), "2.5");
    EXPECT_EQ(row1->value("B").toString(), "yes");
    // A table with an object in a cell can't be given as text. Its key stays in the dictionary
    // with a nil value, and one message is shown.
    EXPECT_TRUE(dict->hasKey("Objects"));
    EXPECT_TRUE(dict->value("Objects").isNil());
    EXPECT_EQ(Prompts::ConsoleMessages().size(), 1);
}

} // namespace
