/*
 * Tests how tables are written as XML and read back, and what gets reported when the declared
 * bounds and the cells disagree. Some tests write a table with documentText, look at the parsed
 * element and restore it with readBack; others pass hand-written children to readTable. NumRows
 * and NumColumns in the text hold the last index, one less than the count, so an empty side is -1.
 * Complaints of the reader collect in the fixture's reports(), which loops that check them per
 * case clear first.
 */
#include "reportcapture.h"
#include "tablebuilders.h"
#include "xmlhelpers.h"

#include "model/xmldocuments.h"
#include "tables/multitableclass.h"
#include "tables/tablesclasses.h"

namespace {

class TableXml : public ReportCapture
{
protected:
    void SetUp() override
    {
        ReportCapture::SetUp();
        // Done before each test body, since the tests read objects by their Type name "Table".
        Tables::RegisterClasses();
    }

    // Reads a table from the children given as XML text.
    static TablePtr readTable(const QString &children)
    {
        // The Object element has to come first under Root, because readBack reads only the first
        // element there. The children go in unescaped, so callers pass well-formed XML.
        const QString text = QStringLiteral("<Root><Object Type=\"Table\">") + children
            + QStringLiteral("</Object></Root>");
        return readBack(text).as<TableClass>();
    }
    static QString value(int n) { return QStringLiteral("<Value Type=\"Integer\">%1</Value>").arg(n); }
    // The arguments are last indexes, not counts: bounds(1, 1) declares 2 rows and 2 columns. They
    // are written unchecked, so negative and huge numbers reach the reader.
    static QString bounds(int rows, int columns)
    {
        return QStringLiteral("<NumRows Type=\"Integer\">%1</NumRows><NumColumns Type=\"Integer\">%2</NumColumns>")
            .arg(rows)
            .arg(columns);
    }
};

TEST_F(TableXml, EmptyTableWritesBoundsOfMinusOne)
{
    auto table = TableClass::New(0, 0);
    const QString text = documentText(Variant(table));
    QDomDocument doc;
    const QDomElement object = firstObject(text, doc);
    EXPECT_EQ(object.attribute("Type"), "Table");
    // Name is written even though none was set, while Value and ColumnName are missing because
    // there are no cells or columns to write.
    EXPECT_EQ(childNames(object), QStringList({"Name", "NumRows", "NumColumns"}));
    EXPECT_EQ(object.firstChildElement("NumRows").text(), "-1");
    EXPECT_EQ(object.firstChildElement("NumColumns").text(), "-1");

    auto back = readBack(text).as<TableClass>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->NumRows(), 0);
    EXPECT_EQ(back->NumColumns(), 0);
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(TableXml, CellsAreWrittenRowByRowAndReadBackEqual)
{
    auto table = makeTable({"Num", "Text", "Mixed"}, {{1, "one", 1.5}, {2, "two", true}});
    table->Name = "Sample";
    const QString text = documentText(Variant(table));
    QDomDocument doc;
    const QDomElement object = firstObject(text, doc);
    // Two rows of three columns give six Value elements, followed by one ColumnName for each
    // column. Nothing in the names tells the cells apart, so their order alone places them.
    EXPECT_EQ(childNames(object), QStringList({"Name", "NumRows", "NumColumns", "Value", "Value", "Value", "Value",
                                               "Value", "Value", "ColumnName", "ColumnName", "ColumnName"}));
    EXPECT_EQ(object.firstChildElement("NumRows").text(), "1");
    EXPECT_EQ(object.firstChildElement("NumColumns").text(), "2");

    auto back = readBack(text).as<TableClass>();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->Equals_TableClass(*table));
    // The Mixed column holds 1.5 in one row and true in the next, which shows that the type
    // belongs to the cell and not to the column.
    EXPECT_EQ(back->thisTable.at(1, 2).type(), Variant::TypeBoolean);
    EXPECT_EQ(back->thisTable.at(0, 2).toDouble(), 1.5);
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(TableXml, NilCellsKeepTheirPlaces)
{
    // Cells are placed by their order in the text, so a nil cell must still be written. If the
    // first one were left out, "b0" would move from column 1 to column 0.
    auto table = makeTable({"A", "B"}, {{Variant(), "b0"}, {"a1", Variant()}, {Variant(), "b2"}});
    auto back = readBack(documentText(Variant(table))).as<TableClass>();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->thisTable.at(0, 0).isNil());
    EXPECT_EQ(back->thisTable.at(0, 1).toString(), "b0");
    EXPECT_EQ(back->thisTable.at(1, 0).toString(), "a1");
    EXPECT_TRUE(back->thisTable.at(1, 1).isNil());
    EXPECT_EQ(back->thisTable.at(2, 1).toString(), "b2");
    EXPECT_TRUE(back->Equals_TableClass(*table));
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(TableXml, ColumnsWithoutRowsReadBackWithTheirColumns)
{
    auto table = makeTable({"A", "B", "C"}, {});
    const QString text = documentText(Variant(table));
    QDomDocument doc;
    // No rows gives -1, three columns give 2. With no cells to go by, the reader has to take the
    // width from the bounds and the names from the ColumnName elements.
    EXPECT_EQ(firstObject(text, doc).firstChildElement("NumRows").text(), "-1");
    EXPECT_EQ(firstObject(text, doc).firstChildElement("NumColumns").text(), "2");
    auto back = readBack(text).as<TableClass>();
    EXPECT_EQ(back->NumRows(), 0);
    EXPECT_EQ(back->NumColumns(), 3);
    EXPECT_EQ(back->columnNames(), QStringList({"A", "B", "C"}));
    EXPECT_TRUE(back->Equals_TableClass(*table));
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(TableXml, RowsWithoutColumnsReadBackWithTheirRows)
{
    // Seven rows, their only column deleted: bounds 6 and -1, no cells.
    auto table = TableClass::New(7, 1);
    table->RemoveColumn(0);
    // Confirms the starting shape. If removing the column also dropped the rows, the checks below
    // would only repeat the empty table.
    ASSERT_EQ(table->NumRows(), 7);
    ASSERT_EQ(table->NumColumns(), 0);
    const QString text = documentText(Variant(table));
    QDomDocument doc;
    EXPECT_EQ(firstObject(text, doc).firstChildElement("NumRows").text(), "6");
    EXPECT_EQ(firstObject(text, doc).firstChildElement("NumColumns").text(), "-1");
    auto back = readBack(text).as<TableClass>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->NumRows(), 7);
    EXPECT_EQ(back->NumColumns(), 0);
    EXPECT_TRUE(back->Equals_TableClass(*table));
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(TableXml, EveryShapeReadsBackEqual)
{
    // Sixteen shapes from 0 x 0 to 3 x 3, so each side is empty both alone and together with the
    // other.
    for (int rows = 0; rows <= 3; ++rows) {
        for (int columns = 0; columns <= 3; ++columns) {
            SCOPED_TRACE(QStringLiteral("%1 x %2").arg(rows).arg(columns).toStdString());
            clearReports();
            auto table = TableClass::New(rows, columns);
            table->Name = QStringLiteral("Shape");
            // With fewer than ten columns r * 10 + c differs for each cell: row 2, column 1 holds
            // 21 and row 1, column 2 holds 12, so swapped indexes would show.
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                    table->thisTable.set(r, c, Variant(qint32(r * 10 + c)));
            auto back = readBack(documentText(Variant(table))).as<TableClass>();
            ASSERT_TRUE(back);
            EXPECT_EQ(back->NumRows(), rows);
            EXPECT_EQ(back->NumColumns(), columns);
            EXPECT_EQ(back->columnNames(), table->columnNames());
            EXPECT_TRUE(back->Equals_TableClass(*table));
            EXPECT_TRUE(reports().isEmpty());
        }
    }
}

TEST_F(TableXml, ShapesWithoutCellsAreStillCheckedAgainstTheLimits)
{
    // The bounds are the declared last indexes, while rows and columns are the counts expected
    // after reading.
    struct Case {
        int rowBound, columnBound, rows, columns;
        bool refused;
    };
    // A bound below -1 counts as an empty side, so -5 with 2 gives 0 rows and 3 columns without a
    // report. Row bound 999999 passes as 1000000 rows and 1000000 is refused; column bound 4096 is
    // refused even though there are no rows. A refused table comes back as 0 x 0, not as null.
    const Case cases[] = {
        {-1, -1, 0, 0, false},       {-5, 2, 0, 3, false},         {999999, -1, 1000000, 0, false},
        {1000000, -1, 0, 0, true},   {-1, 4096, 0, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(c.rowBound).arg(c.columnBound).toStdString());
        clearReports();
        auto table = readTable(bounds(c.rowBound, c.columnBound));
        ASSERT_TRUE(table);
        EXPECT_EQ(table->NumRows(), c.rows);
        EXPECT_EQ(table->NumColumns(), c.columns);
        EXPECT_EQ(reports().size(), c.refused ? 1 : 0);
        if (c.refused)
            EXPECT_TRUE(reports().first().startsWith("TableClass.FromXML() : table size out of bounds"));
    }
}

TEST_F(TableXml, RowsAndColumnsDeclaredWithoutCellsAreStillReported)
{
    // Cells the bounds call for but the file lacks: a cut file, read as before.
    auto table = readTable(bounds(2, 1));
    // Bounds 2 and 1 call for 3 x 2 = 6 cells. None arrives, so the table is there but empty,
    // unlike the shapes above that call for no cells at all.
    ASSERT_TRUE(table);
    EXPECT_EQ(table->NumRows(), 0);
    EXPECT_EQ(table->NumColumns(), 0);
    EXPECT_EQ(reports(), QStringList({"Data read amounts are not correct in TableClass.FromXML()"}));
}

TEST_F(TableXml, TooFewValuesAreReported)
{
    // Four cells are declared and three given. They fill (0, 0), (0, 1) and (1, 0); the row
    // already begun is kept and its last cell stays nil.
    auto table = readTable(bounds(1, 1) + value(1) + value(2) + value(3));
    ASSERT_EQ(table->NumRows(), 2);
    ASSERT_EQ(table->NumColumns(), 2);
    EXPECT_EQ(table->thisTable.at(1, 0).toInteger(), 3);
    EXPECT_TRUE(table->thisTable.at(1, 1).isNil());
    EXPECT_EQ(reports(), QStringList({"Data read amounts are not correct in TableClass.FromXML()"}));
}

TEST_F(TableXml, ExtraValuesAreReportedNotStored)
{
    // One row of two columns has room for the values 1 and 2. The other three bring a single
    // report between them, not one each.
    auto table = readTable(bounds(0, 1) + value(1) + value(2) + value(3) + value(4) + value(5));
    ASSERT_EQ(table->NumRows(), 1);
    ASSERT_EQ(table->NumColumns(), 2);
    EXPECT_EQ(table->thisTable.at(0, 1).toInteger(), 2);
    EXPECT_EQ(reports(), QStringList({"Data read amounts are not correct in TableClass.FromXML()"}));
}

TEST_F(TableXml, HugeDeclaredSizeIsRefusedBeforeAllocating)
{
    // The product of these sides does not fit in 32 bits, so this also covers a size that would
    // wrap if multiplied as int.
    auto table = readTable(bounds(2000000000, 2000000000) + value(1));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->NumRows(), 0);
    ASSERT_EQ(reports().size(), 1);
    EXPECT_TRUE(reports().first().startsWith("TableClass.FromXML() : table size out of bounds"));

    clearReports();
    // Bound -7 means no rows, so the one value has no place. That is reported as a wrong amount,
    // not as a size out of bounds.
    table = readTable(bounds(-7, 3) + value(1));
    EXPECT_EQ(table->NumRows(), 0);
    EXPECT_EQ(reports(), QStringList({"Data read amounts are not correct in TableClass.FromXML()"}));
}

TEST_F(TableXml, DeclaredRowsWithoutCellsAreNotMade)
{
    // A small file may declare the largest table the limits allow: it gets
    // the rows its cells fill, and the shortfall is reported.
    struct Case {
        int rowBound, columnBound, values, rows, columns;
    };
    // The expected rows are the values divided by the columns, rounded up: 5 values in 4 columns
    // need 2 rows, although 1000000 are declared.
    const Case cases[] = {
        {934587, 0, 1, 1, 1},
        {999999, 3, 5, 2, 4},
        {0, 4095, 1, 1, 4096},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rowBound);
        clearReports();
        QString cells;
        for (int i = 0; i < c.values; ++i)
            cells += value(i + 1);
        auto table = readTable(bounds(c.rowBound, c.columnBound) + cells);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->NumRows(), c.rows);
        EXPECT_EQ(table->NumColumns(), c.columns);
        // Values count up from 1, so the last one equals their number. With 5 values in 4 columns
        // it lies at row 4 / 4 = 1, column 4 % 4 = 0.
        EXPECT_EQ(table->thisTable.at((c.values - 1) / c.columns, (c.values - 1) % c.columns).toInteger(), c.values);
        EXPECT_EQ(reports(), QStringList({"Data read amounts are not correct in TableClass.FromXML()"}));
    }
}

TEST_F(TableXml, UnknownChildIsReportedOnceAndSkipped)
{
    // The stray element stands between the cells and the column name, so the name "Only" arrives
    // just if reading goes on after it.
    auto table = readTable(QStringLiteral("<Name Type=\"String\">T</Name>") + bounds(0, 0) + value(9)
                           + QStringLiteral("<Stray Type=\"Integer\">1</Stray>")
                           + QStringLiteral("<ColumnName Type=\"String\">Only</ColumnName>"));
    EXPECT_EQ(table->Name, "T");
    EXPECT_EQ(table->thisTable.at(0, 0).toInteger(), 9);
    EXPECT_EQ(table->columnNames(), QStringList({"Only"}));
    EXPECT_EQ(reports(), QStringList({"Unknown XML field in TableClass.FromXML()"}));
}

TEST_F(TableXml, TablesNestInCells)
{
    auto inner = makeTable({"X"}, {{1}});
    auto table = makeTable({"Sub"}, {{inner}});
    auto back = readBack(documentText(Variant(table))).as<TableClass>();
    ASSERT_TRUE(back);
    // The inner table is compared by content, because reading builds a new object instead of
    // returning the one put into the cell.
    auto innerBack = back->thisTable.at(0, 0).as<TableClass>();
    ASSERT_TRUE(innerBack);
    EXPECT_TRUE(innerBack->Equals_TableClass(*inner));
}

} // namespace

// The fixture lies in the unnamed namespace above, which is still reachable from here within the
// same translation unit.
TEST_F(TableXml, FileTextIsTheDomsText)
{
    // Files get the text written straight, with no DOM node for the cells:
    // it is the text of the DOM the same table writes.
    auto table = makeTable({"A", "B"}, {{Variant(), "b0"}, {"a1", Variant()}, {qint32(3), 2.5}, {true, "  "}});
    table->Name = "Mixed";
    auto multi = MultiTableClass::New();
    multi->AddUpdateTable("First", table);
    multi->AddUpdateTable("Second", table->Duplicate());
    // Checks the table alone and then inside a multi-table. Its cells mix nil, text, whitespace
    // only, integer, double and boolean, where two ways of writing could drift apart.
    for (const Variant &value : {Variant(table), Variant(multi)}) {
        EXPECT_EQ(XMLmodule::ObjectDocumentText(value).toStdString(),
                  XMLmodule::DocumentText(XMLmodule::ObjectDocument(value)).toStdString());
    }
    EXPECT_TRUE(reports().isEmpty());
}
