/*
 * Exercises how a table hands out its rows as records, takes them back, and converts a column to
 * another type. A test builds a small table, runs one or more conversions and compares cells,
 * records or lists with literal values. Errors are read from the reports gathered by the
 * ReportCapture base, so a test that provokes several either compares the whole list in order or
 * clears it in between. SetUp registers a class tag before the test body runs, because the script
 * column test needs a factory behind that tag.
 */
#include "reportcapture.h"
#include "tablebuilders.h"

#include "core/prompts.h"
#include "model/basexmlobj.h"
#include "model/classtags.h"
#include "model/variantlistclass.h"

namespace {

// Scripts live in a library above the tables; this stands in for one so that
// script columns can be tested. Tables know a script by its class name.
class StandInScript : public BaseXMLObj
{
public:
    using BaseXMLObj::BaseXMLObj;
    QString className() const override { return QStringLiteral("ScriptDataClass"); }
};

class RowsAndTypes : public ReportCapture
{
protected:
    void SetUp() override
    {
        ReportCapture::SetUp();
        // The column type is requested by this tag, whereas className() returns a different
        // string, so the two can't be swapped. The factory builds a new object per call, which is
        // what lets a retyped column hold separate scripts.
        XMLmodule::RegisterClassTag<StandInScript>(QStringLiteral("ScriptFileClass"), 21, [](const Variant &parent) {
            auto script = std::make_shared<StandInScript>(parent);
            script->SetValue("ContextData", "DiceRoll");
            return script;
        });
    }

    static TablePtr mixedColumn(std::initializer_list<Variant> cells)
    {
        // The array is sized directly to one column with a row per cell, so values of different
        // types go in exactly as given. The tests then address the column by index 0.
        auto table = TableClass::New(0, 0);
        table->thisTable.dimension(int(cells.size()), 1);
        int r = 0;
        for (const Variant &cell : cells)
            table->thisTable.set(r++, 0, cell);
        table->ColumnNamesAppend("Col");
        return table;
    }
};

TEST_F(RowsAndTypes, ValuesForColumnCopiesTheCells)
{
    auto table = makeTable({"K", "V"}, {{"a", 1}, {"b", 2}});
    EXPECT_EQ(table->Keys(), QList<Variant>({"a", "b"}));
    // Column names match regardless of case, so "v" finds "V". The index 5 lies past the last
    // column and gives an empty list plus one report; the exact comparison also shows that the two
    // good calls reported nothing.
    EXPECT_EQ(table->ValuesForColumn("v"), QList<Variant>({1, 2}));
    EXPECT_TRUE(table->ValuesForColumn(5).isEmpty());
    EXPECT_EQ(reports(), QStringList({"Column doesn't exist in TableClass.ValuesforColumn()"}));
}

TEST_F(RowsAndTypes, RowRecordKeysArePreparedNamesOrIndices)
{
    auto table = makeTable({"Button Name", "", "Button Color", "Flag"},
                           {{"Fire", 12, Color(255, 0, 16), true}});
    auto record = table->GetRowAsDictionary(0);
    // Keys follow the column order. A space in a name becomes three underscores, and a column
    // without a name is keyed by its index, here "1".
    EXPECT_EQ(record->keys(), QStringList({"Button___Name", "1", "Button___Color", "Flag"}));
    EXPECT_EQ(record->value("Button___Name").toString(), "Fire");
    EXPECT_EQ(record->value("1").toString(), "12");
    // The text holds red, green and blue as two hex digits apiece: 255, 0, 16 gives FF, 00, 10.
    EXPECT_EQ(record->value("Button___Color").toString(), "&cFF0010");
    EXPECT_EQ(record->value("Flag").toString(), "yes");
    // A row past the end or below zero gives an empty record rather than null, so count() can be
    // called on the result.
    EXPECT_EQ(table->GetRowAsDictionary(1)->count(), 0);
    EXPECT_EQ(table->GetRowAsDictionary(-1)->count(), 0);
}

TEST_F(RowsAndTypes, RowRecordRoundTripKeepsColourAndScripts)
{
    auto script = std::make_shared<StandInScript>(Variant());
    auto table = makeTable({"Button Name", "Button Color", "Script"}, {{"Fire", Color(1, 2, 3), script}});
    auto record = table->GetRowAsDictionary(0);
    EXPECT_EQ(record->value("Script").toObject(), script);

    // Both cells are emptied first, so the colour and the script seen afterwards must have come
    // from the record.
    table->thisTable.set(0, 1, Variant());
    table->thisTable.set(0, 2, Variant());
    table->SetRowFromDictionary(0, record);
    EXPECT_EQ(table->thisTable.at(0, 1).type(), Variant::TypeColor);
    EXPECT_EQ(table->thisTable.at(0, 1).toColor(), Color(1, 2, 3));
    EXPECT_EQ(table->thisTable.at(0, 2).toObject(), script);

    auto emptyColour = std::make_shared<Dictionary>();
    // An empty text is stored as text and not turned into a colour. Columns that the record
    // doesn't mention keep their cells, which is why "Fire" survives.
    emptyColour->setValue("Button Color", "");
    table->SetRowFromDictionary(0, emptyColour);
    EXPECT_EQ(table->thisTable.at(0, 1).type(), Variant::TypeString);
    EXPECT_EQ(table->thisTable.at(0, 0).toString(), "Fire");
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(RowsAndTypes, RecordKeysByPlainNameOrIndex)
{
    auto byPlain = makeTable({"Button Name", "B", "C", "D"}, {{"", "", "", ""}});
    auto byPrepared = makeTable({"Button Name", "B", "C", "D"}, {{"", "", "", ""}});
    auto plain = std::make_shared<Dictionary>();
    plain->setValue("Button Name", "x");
    plain->setValue("3", "by index");
    auto prepared = std::make_shared<Dictionary>();
    prepared->setValue("Button___Name", "x");
    // Here "3" and "D" both address column 3, and the name wins over the index. The plain record
    // has just the index, so that value is used there.
    prepared->setValue("3", "by index");
    prepared->setValue("D", "by name");
    byPlain->SetRowFromDictionary(0, plain);
    byPrepared->SetRowFromDictionary(0, prepared);
    EXPECT_EQ(byPlain->thisTable.at(0, 0).toString(), "x");
    EXPECT_EQ(byPrepared->thisTable.at(0, 0).toString(), "x");
    EXPECT_EQ(byPlain->thisTable.at(0, 3).toString(), "by index");
    EXPECT_EQ(byPrepared->thisTable.at(0, 3).toString(), "by name");
}

TEST_F(RowsAndTypes, SetRowReportsBadArguments)
{
    auto table = makeTable({"A"}, {{1}, {2}, {3}});
    table->SetRowFromDictionary(0, nullptr);
    // With three rows the valid indices are 0 to 2, so the upper report compares 3 with 2 and the
    // lower one compares -2 with 0.
    table->SetRowFromDictionary(3, std::make_shared<Dictionary>());
    table->SetRowFromDictionary(-2, std::make_shared<Dictionary>());
    EXPECT_EQ(reports(), QStringList({"TableClass.SetRow : rowData = Nil", "TableClass.SetRow : row out of bounds - 3 > 2",
                                      "TableClass.SetRow : row out of bounds - -2 < 0"}));
}

TEST_F(RowsAndTypes, ScalarColumnTypesConvertCells)
{
    struct Case {
        const char *type;
        // The array behind this list lives as long as the brace-initialised cases below; a Case
        // assigned from a temporary would be left with a dangling list.
        std::initializer_list<Variant> cells;
        QList<Variant> expected;
    };
    // Doubles round half away from zero (2.6 to 3, -2.5 to -3), but the text "7.9" is cut to 7. A
    // boolean true becomes 0 as an integer and "" as a string. For Boolean, whatever isn't a
    // boolean turns true, even 0 and nil, and for Color it turns black.
    const Case cases[] = {
        {"Integer", {2.6, "7.9", true, Variant(), -2.5}, {3, 7, 0, 0, -3}},
        {"integer", {Variant(5)}, {5}},
        {"Double", {3, "1.25", Variant(), "x"}, {3.0, 1.25, 0.0, 0.0}},
        {"Double", {4.5}, {4.5}},
        {"String", {12, 0.5, true, Variant()}, {"12", "0.5", "", ""}},
        {"String", {"kept"}, {"kept"}},
        {"Boolean", {0, "no", Variant(), false}, {true, true, true, false}},
        {"Color", {1, "x", Color(9, 9, 9)}, {Color(0, 0, 0), Color(0, 0, 0), Color(9, 9, 9)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        auto table = mixedColumn(c.cells);
        table->SetColumnDataType(0, c.type);
        ASSERT_EQ(table->NumRows(), c.expected.size());
        for (int r = 0; r < table->NumRows(); ++r) {
            SCOPED_TRACE(r);
            // The type is compared on its own so that an integer 3 can't pass for a double 3.0,
            // whatever isSameAs makes of them.
            EXPECT_EQ(table->thisTable.at(r, 0).type(), c.expected.at(r).type());
            EXPECT_TRUE(table->thisTable.at(r, 0).isSameAs(c.expected.at(r)))
                << table->thisTable.at(r, 0).toString().toStdString();
        }
    }
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(RowsAndTypes, SettingTheTypeAColumnHasKeepsItsCells)
{
    auto table = makeTable({"N", "S"}, {{4, "four"}, {5, "five"}});
    table->SetColumnDataType_ByColumnName("n", "Integer");
    table->SetColumnDataType_ByColumnName("S", "String");
    EXPECT_EQ(columnTexts(*table, 0), QStringList({"4", "5"}));
    EXPECT_EQ(columnTexts(*table, 1), QStringList({"four", "five"}));
}

TEST_F(RowsAndTypes, ClassTagColumnsHoldOneObjectPerCell)
{
    auto table = mixedColumn({1, "x", Variant()});
    table->SetColumnDataType(0, "ScriptFileClass");
    // Addresses can be compared because the cells keep the three scripts alive, so none is reused
    // during the loop.
    QSet<Object *> seen;
    for (int r = 0; r < 3; ++r) {
        auto script = table->thisTable.at(r, 0).as<StandInScript>();
        ASSERT_TRUE(script);
        seen.insert(script.get());
    }
    EXPECT_EQ(seen.size(), 3);

    // Resizing a script column shares one new script among the new cells.
    table->Resize(5, 1);
    EXPECT_TRUE(table->thisTable.at(3, 0).as<StandInScript>());
    EXPECT_EQ(table->thisTable.at(3, 0).toObject(), table->thisTable.at(4, 0).toObject());
}

TEST_F(RowsAndTypes, UnknownClassTagLeavesTheColumn)
{
    auto table = mixedColumn({1, 2});
    table->SetColumnDataType(0, "NoSuchClass");
    EXPECT_EQ(columnTexts(*table, 0), QStringList({"1", "2"}));
    EXPECT_TRUE(reports().contains("TableClass.SetColumnDataType : obj is not a BaseXMLObj"));

    clearReports();
    auto empty = makeTable({"A"}, {});
    // With no cells to fill, the unknown tag goes unreported. That empty list is also what allows
    // the exact comparison after SetColumnData below.
    empty->SetColumnDataType(0, "NoSuchClass");
    EXPECT_TRUE(reports().isEmpty());

    table->SetColumnData(0, nullptr);
    EXPECT_EQ(reports(), QStringList({"TableClass.SetColumnData : dataObj = Nil"}));
}

TEST_F(RowsAndTypes, RowListsForScripts)
{
    auto table = makeTable({"A", "B"}, {{1, "x"}, {2.5, "y"}});
    auto plain = table->ToVariantListClass(false);
    ASSERT_EQ(plain->Count(), 2);
    auto row0 = plain->ListData.at(0).as<Dictionary>();
    EXPECT_EQ(row0->keys(), QStringList({"A", "B"}));
    // Passing false keeps the cell types, while true turns the values into text, as 2.5 to "2.5"
    // shows.
    EXPECT_EQ(row0->value("A").type(), Variant::TypeInteger);
    auto text = table->ToVariantListClass(true);
    EXPECT_EQ(text->ListData.at(1).as<Dictionary>()->value("A").toString(), "2.5");
    EXPECT_EQ(text->ListData.at(1).as<Dictionary>()->value("a").type(), Variant::TypeString);

    EXPECT_TRUE(makeTable({"A"}, {})->ToVariantListClass(true)->IsEmpty());

    auto withNil = makeTable({"A", "B"}, {{1, Variant()}, {Variant(), 2}});
    // A nil cell makes the text form return null, unlike the empty list for a table without rows.
    // Two cells are nil here, yet just one message is printed.
    EXPECT_EQ(withNil->ToVariantListClass(true), nullptr);
    EXPECT_EQ(Prompts::ConsoleMessages(),
              QStringList({"Only tables of basic types can be loaded in to a script. A cell with a value that isn't a "
                           "String or Number was found."}));
}

} // namespace
