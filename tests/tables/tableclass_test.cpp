/*
 * Exercises TableClass, a grid of variant cells with a separate list of column names. The tests
 * build small tables from literal rows, change their size, rows or columns, and read the cells
 * back as texts. They also pin down what copying shares, what equality compares, and how requests
 * outside the grid or beyond the size limits are refused without changing the table. Refusals are
 * counted through the error reports, which the base fixture clears before a test starts.
 */
#include "reportcapture.h"
#include "tablebuilders.h"

#include "model/variants.h"
#include "tables/tablelimits.h"

namespace {

class TableModel : public ReportCapture {};

QStringList rowLetters(const TableClass &table) { return columnTexts(table, 0); }

TablePtr lettersTable()
{
    return makeTable({"Letter"}, {{"A"}, {"B"}, {"C"}, {"D"}});
}

TEST_F(TableModel, ConstructorAndCreateNameColumnsDifferently)
{
    // The two ways of making a table use different default names, "Name of Column 1" against
    // "Column Name 1". Create also clears the table's name. Both fill the grid with empty strings,
    // not nil.
    TableClass table(2, 2);
    EXPECT_EQ(table.columnNames(), QStringList({"Name of Column 1", "Name of Column 2"}));
    EXPECT_EQ(table.thisTable.at(1, 1).type(), Variant::TypeString);
    EXPECT_EQ(table.thisTable.at(1, 1).toString(), "");

    table.Name = "Old";
    table.Create(2, 2);
    EXPECT_EQ(table.columnNames(), QStringList({"Column Name 1", "Column Name 2"}));
    EXPECT_EQ(table.Name, "");
    EXPECT_EQ(table.thisTable.at(0, 0).type(), Variant::TypeString);
}

TEST_F(TableModel, ResizeKeepsOverlapAndNamesNewColumns)
{
    auto table = makeTable({"A", "B"}, {{1, 2}, {3, 4}, {5, 6}});
    // From three rows by two columns to two by three: the row 5, 6 is dropped, the four cells in
    // both sizes stay, and the new third column gets empty strings and a default name.
    table->Resize(2, 3);
    ASSERT_EQ(table->NumRows(), 2);
    ASSERT_EQ(table->NumColumns(), 3);
    EXPECT_EQ(columnTexts(*table, 0), QStringList({"1", "3"}));
    EXPECT_EQ(columnTexts(*table, 1), QStringList({"2", "4"}));
    EXPECT_EQ(table->GetColumnName(2), "Name of Column 3");
    EXPECT_EQ(table->thisTable.at(0, 2).type(), Variant::TypeString);
    EXPECT_EQ(table->thisTable.at(1, 2).toString(), "");
    EXPECT_EQ(table->columnNames(), QStringList({"A", "B", "Name of Column 3"}));
}

TEST_F(TableModel, ResizeFillsNewRowsByTheKindInRowZero)
{
    auto table = makeTable({"Int", "Color", "Dbl", "Str", "Bool", "Nil"},
                           {{7, Color(1, 2, 3), 2.5, "x", false, Variant()}});
    table->Resize(3, 6);
    // A new cell takes the empty value for the kind found in row zero of its column: 0, 0.0 or an
    // empty string. A Boolean becomes true even though row zero holds false, and a colour or nil
    // gives nil.
    const Variant row2[] = {0, Variant(), 0.0, QString(), true, Variant()};
    for (int c = 0; c < 6; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(table->thisTable.at(2, c).type(), row2[c].type());
        EXPECT_TRUE(table->thisTable.at(2, c).isSameAs(row2[c]));
    }
    EXPECT_EQ(table->thisTable.at(0, 0).toInteger(), 7);
}

TEST_F(TableModel, ResizeWithoutRowsGivesExistingColumnsNil)
{
    // There is no row zero to take a kind from, so the existing columns are filled with nil.
    auto table = makeTable({"A", "B"}, {});
    table->Resize(2, 2);
    EXPECT_TRUE(table->thisTable.at(1, 0).isNil());
    EXPECT_TRUE(table->thisTable.at(1, 1).isNil());
}

TEST_F(TableModel, AppendRowReusesAnEmptyLastRowOnlyWhenAsked)
{
    // The result is the index of the row to use. With true, the empty last row 1 is handed back
    // and the count stays at 2; with false, a row is added at index 2.
    auto table = makeTable({"K", "V"}, {{"a", 1}, {Variant(), Variant()}});
    EXPECT_EQ(table->AppendRow(true), 1);
    EXPECT_EQ(table->NumRows(), 2);
    EXPECT_EQ(table->AppendRow(false), 2);
    EXPECT_EQ(table->NumRows(), 3);
    EXPECT_TRUE(table->thisTable.at(2, 1).isNil());

    auto empty = makeTable({"K"}, {});
    EXPECT_EQ(empty->AppendRow(true), 0);
    EXPECT_EQ(empty->NumRows(), 1);

    // One filled cell is enough for the row to count as used, even when its first cell is nil, so
    // a row is added at index 1.
    auto used = makeTable({"K", "V"}, {{Variant(), 3}});
    EXPECT_EQ(used->AppendRow(true), 1);
}

TEST_F(TableModel, MoveRowCountsTheTargetAfterRemoval)
{
    struct Case { const char *name; int from; int to; QStringList expected; };
    // The target is the row's index in the finished table. Moving A from 0 to 2 first leaves B, C,
    // D, and inserting at 2 then gives B, C, A, D.
    const Case cases[] = {
        {"last to first", 3, 0, {"D", "A", "B", "C"}},
        {"first to last", 0, 3, {"B", "C", "D", "A"}},
        {"first to third", 0, 2, {"B", "C", "A", "D"}},
        {"in place", 1, 1, {"A", "B", "C", "D"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto table = lettersTable();
        table->MoveRow(c.from, c.to);
        EXPECT_EQ(rowLetters(*table), c.expected);
    }
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(TableModel, InsertAndRemoveRows)
{
    auto table = lettersTable();
    auto source = makeTable({"Letter", "Extra"}, {{"X", "ignored"}});
    // An index equal to the row count is allowed and appends. The source's extra column is ignored
    // because the target has one column.
    table->InsertRow(*source, 4);
    table->InsertRow(*source, 0);
    EXPECT_EQ(rowLetters(*table), QStringList({"X", "A", "B", "C", "D", "X"}));
    table->RemoveRow(1);
    EXPECT_EQ(rowLetters(*table), QStringList({"X", "B", "C", "D", "X"}));
    EXPECT_EQ(table->columnNames(), QStringList({"Letter"}));
}

TEST_F(TableModel, RowIndicesOutsideTheTableAreReportedAndChangeNothing)
{
    auto table = lettersTable();
    // The table has rows 0 to 3. Each of these five calls goes outside its allowed range and adds
    // one report. For MoveRow the target 4 is already too far, whereas InsertRow accepts 4 and
    // refuses 6.
    table->SwapRows(1, 4);
    table->SwapRows(-1, 0);
    table->RemoveRow(9);
    table->MoveRow(0, 4);
    table->InsertRow(*table, 6);
    EXPECT_EQ(rowLetters(*table), QStringList({"A", "B", "C", "D"}));
    ASSERT_EQ(reports().size(), 5);
    EXPECT_EQ(reports().first(), "TableClass.SwapRows: thisTable's size was correct for the swap!");

    clearReports();
    // Swapping a row with itself is valid and silent, so the order changes just through the second
    // swap.
    table->SwapRows(2, 2);
    table->SwapRows(0, 3);
    EXPECT_EQ(rowLetters(*table), QStringList({"D", "B", "C", "A"}));
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(TableModel, AddAndRemoveColumnsKeepNamesInStep)
{
    auto table = makeTable({"A", "B"}, {{1, 2}});
    table->AddColumn("C");
    EXPECT_EQ(table->columnNames(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(table->thisTable.at(0, 2).type(), Variant::TypeString);
    // Cells and names shift left together: the value 2 of column "B" is now in column 0 under the
    // name "B".
    table->RemoveColumn(0);
    EXPECT_EQ(table->columnNames(), QStringList({"B", "C"}));
    EXPECT_EQ(table->thisTable.at(0, 0).toInteger(), 2);
    EXPECT_EQ(table->NumColumns(), 2);
}

TEST_F(TableModel, ColumnNameAccessorsReportBadIndices)
{
    auto table = makeTable({"A", "B"}, {{1, 2}});
    EXPECT_EQ(table->GetColumnName(-1), "");
    EXPECT_EQ(table->GetColumnName(2), "");
    table->SetColumnName(-1, "x");
    EXPECT_EQ(reports(), QStringList({"idx out of bounds in TableClass.GetColumnName()",
                                      "idx out of bounds in TableClass.GetColumnName()",
                                      "idx out of bounds in TableClass.SetColumnName()"}));

    // A short names list grows to one entry more than there are columns.
    table->ColumnNamesResize(0);
    // ColumnNamesResize takes a last index, not a count, so 0 has kept the single name "A".
    table->SetColumnName(1, "Second");
    // The upper bound 2 means three names for a table of two columns, the last of them empty.
    EXPECT_EQ(table->ColumnNamesUbound(), 2);
    EXPECT_EQ(table->columnNames(), QStringList({"A", "Second", ""}));
}

TEST_F(TableModel, DuplicateCopiesCellsButSharesObjects)
{
    // A cell that holds an object keeps pointing to the same object in the copy, so a change to
    // the inner table would show in both. Plain cells are independent.
    auto inner = makeTable({"X"}, {{1}});
    auto table = makeTable({"A", "B"}, {{"text", inner}});
    table->Name = "T";
    auto copy = table->Duplicate();
    EXPECT_EQ(copy->Name, "T");
    EXPECT_EQ(copy->columnNames(), table->columnNames());
    copy->thisTable.set(0, 0, "changed");
    EXPECT_EQ(table->thisTable.at(0, 0).toString(), "text");
    EXPECT_EQ(copy->thisTable.at(0, 1).toObject(), inner);
}

TEST_F(TableModel, EqualityIgnoresNameCaseButNotColumnNameCase)
{
    auto a = makeTable({"Key", "Value"}, {{"k", 1}});
    auto b = a->Duplicate();
    a->Name = "Treasure";
    b->Name = "TREASURE";
    EXPECT_TRUE(a->Equals_TableClass(*b));
    EXPECT_TRUE(Variants::VariantEquals(Variant(a), Variant(b)));

    // Column names are compared exactly, unlike the table's name, so "value" and "Value" make the
    // tables differ.
    b->SetColumnName(1, "value");
    EXPECT_FALSE(a->Equals_TableClass(*b));
    b->SetColumnName(1, "Value");
    b->thisTable.set(0, 1, 1.0); // the same number as another kind
    EXPECT_FALSE(a->Equals_TableClass(*b));
    b->thisTable.set(0, 1, 1);
    // A name beyond the last column still counts in the comparison, although the grids are equal.
    b->ColumnNamesAppend("Extra");
    EXPECT_FALSE(a->Equals_TableClass(*b));
}

TEST_F(TableModel, ValueCopiesOfATableAreNewTables)
{
    auto table = makeTable({"A"}, {{"x"}});
    // Duplicating a table held in a variant makes a new, equal table. This differs from
    // Duplicate() above, which shares the objects found in cells.
    const Variant copy = Variants::VariantDuplicate(Variant(table));
    auto copied = copy.as<TableClass>();
    ASSERT_TRUE(copied);
    EXPECT_NE(copied, table);
    EXPECT_TRUE(copied->Equals_TableClass(*table));
}

TEST_F(TableModel, OversizedTablesAreRefusedWithAMessage)
{
    auto table = makeTable({"A"}, {{1}});
    // Both calls must refuse before touching the grid. The second asks for 10,000,000,000 cells, a
    // product that no longer fits in a 32-bit integer.
    table->Resize(TableLimits::kMaxRows + 1, 1);
    table->Create(100000, 100000);
    EXPECT_EQ(table->NumRows(), 1);
    EXPECT_EQ(table->thisTable.at(0, 0).toInteger(), 1);
    ASSERT_EQ(reports().size(), 2);
    EXPECT_TRUE(reports().at(0).startsWith("TableClass.Resize : table size out of bounds"));
}

TEST_F(TableModel, AdoptedCellsBecomeTheGridOnlyWhenTheyFitItExactly)
{
    // Each cell holds its own position as text, so the checks below can tell in which order the
    // grid was filled.
    const auto cells = [](size_t count) {
        std::vector<Variant> made;
        for (size_t i = 0; i < count; ++i)
            made.emplace_back(QString::number(i));
        return made;
    };
    // Negative sizes need a check of their own: -2 times -3 is 6, which matches the number of
    // cells given.
    const struct {
        const char *name;
        int rows, columns;
        size_t cells;
        bool taken;
    } cases[] = {
        {"two rows of three", 2, 3, 6, true},
        {"no rows", 0, 3, 0, true},
        {"a cell short", 2, 3, 5, false},
        {"a cell over", 2, 3, 7, false},
        {"negative rows", -2, -3, 6, false},
        {"beyond the row limit", TableLimits::kMaxRows + 1, 1, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto table = makeTable({"A"}, {{1}});
        // The revision number must change when cells are taken and stay the same on a refusal,
        // along with the old cells.
        const quint64 before = table->thisTable.revision();
        EXPECT_EQ(table->thisTable.adopt(c.rows, c.columns, cells(c.cells)), c.taken);
        if (!c.taken) {
            EXPECT_EQ(table->NumRows(), 1);
            EXPECT_EQ(table->thisTable.at(0, 0).toInteger(), 1);
            EXPECT_EQ(table->thisTable.revision(), before);
            continue;
        }
        EXPECT_NE(table->thisTable.revision(), before);
        EXPECT_EQ(table->thisTable.rows(), c.rows);
        EXPECT_EQ(table->thisTable.columns(), c.columns);
        if (c.rows > 0) {
            // Cells run row by row: with three columns, (0, 2) is cell 2 and (1, 0) is cell 3.
            EXPECT_EQ(table->thisTable.at(0, 2).toString(), "2");
            EXPECT_EQ(table->thisTable.at(1, 0).toString(), "3");
        }
    }
}

TEST_F(TableModel, StoresOutsideTheGridAreRefused)
{
    auto table = makeTable({"A"}, {{1}});
    // A store outside the grid returns false and reports. Reading outside it gives nil without a
    // report, so the two stores account for both reports.
    EXPECT_FALSE(table->thisTable.set(1, 0, 5));
    EXPECT_FALSE(table->thisTable.set(0, -1, 5));
    EXPECT_TRUE(table->thisTable.at(5, 5).isNil());
    EXPECT_EQ(reports().size(), 2);
}

} // namespace
