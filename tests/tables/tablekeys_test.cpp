/*
 * Checks how a table is used as a keyed store: a column is found by name, a row by the text of a
 * cell, and values are read, written or removed through the two. Each test builds a small table,
 * calls the lookup or change, then looks at the grid directly through thisTable, so a wrong write
 * can't hide behind a matching wrong read. Several tests also check the messages captured by the
 * fixture, because some misses must stay silent while others must be reported.
 */
#include "reportcapture.h"
#include "tablebuilders.h"

namespace {

class KeyedTable : public ReportCapture {};

// Built anew on each call, so a test may change its copy freely.
TablePtr settings()
{
    return makeTable({"Directive", "Value"}, {{"Sort", "Descending"}, {"SortMulti", "None"}});
}

TEST_F(KeyedTable, ColumnLookupIgnoresCaseAndEmptyNameMeansColumnOne)
{
    // Two names differ only in case, and the first match, index 1, wins.
    auto table = makeTable({"Key", "Weight", "weight"}, {{1, 2, 3}});
    EXPECT_EQ(table->GetColumnNumber("WEIGHT"), 1);
    EXPECT_EQ(table->GetColumnNumber(""), 1);
    EXPECT_EQ(table->GetColumnNumber("Nope"), -1);
    EXPECT_EQ(makeTable({"Only"}, {{1}})->GetColumnNumber(""), -1);

    // A name whose entry lies beyond the grid's columns names no column.
    auto longNames = makeTable({"A"}, {{1}});
    longNames->ColumnNamesAppend("B");
    EXPECT_EQ(longNames->GetColumnNumber("B"), -1);
}

TEST_F(KeyedTable, KeyColumnFallsBackToColumnZero)
{
    // A blank name picks the column called "Key", here index 1; an unknown name gives 0, and -1 is
    // left for a table with no columns.
    auto table = makeTable({"A", "Key"}, {{1, 2}});
    EXPECT_EQ(table->GetKeyColumn(""), 1);
    EXPECT_EQ(table->GetKeyColumn("   "), 1);
    EXPECT_EQ(table->GetKeyColumn("Missing"), 0);
    EXPECT_EQ(table->GetKeyColumn(" A "), 0);
    EXPECT_EQ(makeTable({"A", "B"}, {{1, 2}})->GetKeyColumn(""), 0);
    EXPECT_EQ(makeTable({}, {})->GetKeyColumn(""), -1);
}

TEST_F(KeyedTable, RowLookupMatchesCellTextIgnoringCase)
{
    // "Alpha" and "alpha" are duplicates to the lookup, so row 0 is found. The nil cell matches
    // the empty text and the number 7 matches "7".
    auto table = makeTable({"K", "V"}, {{"Alpha", 1}, {Variant(), 2}, {"alpha", 3}, {7, 4}});
    EXPECT_EQ(table->GetRowNumber("ALPHA", 0), 0);
    EXPECT_EQ(table->GetRowNumber("", 0), 1);
    EXPECT_EQ(table->GetRowNumber("7", 0), 3);
    EXPECT_EQ(table->GetRowNumber("4", "V"), 3);
    // An unknown column name falls back to column 0, but a column index out of range finds
    // nothing.
    EXPECT_EQ(table->GetRowNumber("Alpha", "Nope"), 0);
    EXPECT_EQ(table->GetRowNumber("Alpha", 5), -1);
    EXPECT_EQ(table->ValueForKey("alpha", "V").toInteger(), 1);
}

TEST_F(KeyedTable, ReadsMissReturnNilSilently)
{
    auto table = settings();
    EXPECT_EQ(table->ValueForKey("sort", "").toString(), "Descending");
    EXPECT_TRUE(table->ValueForKey("Absent", "Value").isNil());
    EXPECT_TRUE(table->ValueForKey("Sort", "Nope").isNil());
    EXPECT_TRUE(table->ValueForKey_ByRowCol(-1, 0).isNil());
    EXPECT_TRUE(table->ValueForKey_ByRowCol(0, 2).isNil());
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(KeyedTable, SetValueForKeyAppendsOrReusesRows)
{
    auto table = settings();
    table->SetValueForKey("Explode", "Yes", "Value");
    ASSERT_EQ(table->NumRows(), 3);
    EXPECT_EQ(table->thisTable.at(2, 0).toString(), "Explode");
    EXPECT_EQ(table->thisTable.at(2, 1).toString(), "Yes");

    // The key matches row 2 despite its case, so only the value changes and the stored spelling
    // stays.
    table->SetValueForKey("EXPLODE", "No", "Value");
    EXPECT_EQ(table->NumRows(), 3);
    EXPECT_EQ(table->thisTable.at(2, 1).toString(), "No");
    EXPECT_EQ(table->thisTable.at(2, 0).toString(), "Explode");

    // The blank row 3 is taken by the next new key, so the count stays at 4.
    table->AppendRow(false);
    table->SetValueForKey("Reuse", 5, "");
    EXPECT_EQ(table->NumRows(), 4);
    EXPECT_EQ(table->thisTable.at(3, 1).toInteger(), 5);

    // A key is stored as text whatever it looks like.
    table->SetValueForKey("12", 1, "Value");
    EXPECT_EQ(table->thisTable.at(4, 0).type(), Variant::TypeString);

    // The key still gets its row, index 5, though there is no column for the value.
    table->SetValueForKey("Dropped", 9, "NoSuchColumn");
    EXPECT_EQ(table->NumRows(), 6);
    EXPECT_TRUE(table->thisTable.at(5, 1).isNil());
}

TEST_F(KeyedTable, SetByRowColGrowsTheTableAndIgnoresBadColumns)
{
    auto table = makeTable({"K", "V"}, {{"a", 1}, {"b", 2}, {"c", 3}});
    // Writing to row 5 of a three-row table adds rows 3 to 5.
    table->SetValueForKey_ByRowCol(5, "new", 0);
    ASSERT_EQ(table->NumRows(), 6);
    EXPECT_EQ(table->thisTable.at(5, 0).toString(), "new");
    EXPECT_EQ(table->thisTable.at(4, 1).toInteger(), 0);

    table->SetValueForKey_ByRowCol(0, "x", 2);
    table->SetValueForKey_ByRowCol(-1, "x", 0);
    table->SetValueForKey_ByKeyPos(1, "y", "v");
    EXPECT_EQ(table->NumRows(), 6);
    EXPECT_EQ(table->thisTable.at(1, 1).toString(), "y");
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(KeyedTable, HugeRowIndexIsRefusedNotAllocated)
{
    auto table = makeTable({"K", "V"}, {{"a", 1}});
    table->SetValueForKey_ByRowCol(2000000000, "x", 0);
    EXPECT_EQ(table->NumRows(), 1);
    EXPECT_EQ(reports().size(), 1);
}

TEST_F(KeyedTable, HasKeyNeedsAValueInColumnOne)
{
    // A nil value counts as no key, and so does a table without a column 1.
    auto table = makeTable({"K", "V"}, {{"set", 1}, {"unset", Variant()}});
    EXPECT_TRUE(table->HasKey("SET"));
    EXPECT_FALSE(table->HasKey("unset"));
    EXPECT_FALSE(table->HasKey("absent"));
    EXPECT_FALSE(makeTable({"K"}, {{"set"}})->HasKey("set"));
}

TEST_F(KeyedTable, RemoveKeyAndValueClearsOrRemovesTheRow)
{
    auto table = settings();
    // With false the row stays, emptied, so later rows keep their indexes.
    table->RemoveKeyAndValue("sort", false);
    ASSERT_EQ(table->NumRows(), 2);
    EXPECT_TRUE(table->thisTable.at(0, 0).isNil());
    EXPECT_TRUE(table->thisTable.at(0, 1).isNil());

    table->RemoveKeyAndValue("SortMulti", true);
    EXPECT_EQ(table->NumRows(), 1);
    table->RemoveKeyAndValue("absent", true);
    EXPECT_EQ(table->NumRows(), 1);
}

TEST_F(KeyedTable, GetCellValueReportsBoundsWithTheLastIndex)
{
    auto table = makeTable({"A", "B"}, {{1, 2}, {3, 4}, {5, 6}});
    EXPECT_EQ(table->GetCellValue(2, 1).toInteger(), 6);
    EXPECT_TRUE(table->GetCellValue(7, 0).isNil());
    EXPECT_TRUE(table->GetCellValue(0, 4).isNil());
    EXPECT_TRUE(table->GetCellValue(-1, 0).isNil());
    // The limit quoted is the last valid index: three rows give 2, two columns give 1.
    EXPECT_EQ(reports(), QStringList({"TableClass.GetCellValue() : row is out of bounds - 7 > 2",
                                      "TableClass.GetCellValue() : column is out of bounds - 4 > 1",
                                      "TableClass.GetCellValue() : row is out of bounds - -1 < 0"}));
}

} // namespace
