// The table's XML form: the content of every table inside table,
// multi-table, generator and dice-set files.
#include "tables/tableclass.h"

#include "core/globalmodule.h"
#include "model/xmlchildren.h"
#include "model/xmlmodule.h"
#include "platform/text.h"
#include "tables/tablelimits.h"
#include "tables/ownervalue.h"

namespace {

const QString kName = QStringLiteral("Name");
const QString kNumRows = QStringLiteral("NumRows");
const QString kNumColumns = QStringLiteral("NumColumns");
const QString kValue = QStringLiteral("Value");
const QString kColumnName = QStringLiteral("ColumnName");
// The class tag of "no value": a nil cell is written as an empty element of
// this type so that the cells after it keep their places.
const QString kNilTag = QStringLiteral("Object");

} // namespace

void TableClass::ToXML(QDomNode &node, QDomDocument &doc, int indentLevel)
{
    // One writer for every child: a file's text takes the cells straight,
    // with no DOM node made for them.
    XMLmodule::ChildWriter writer(node, doc);
    writer.value(Name, kName, indentLevel, false);
    writer.value(qint32(thisTable.rowBound()), kNumRows, indentLevel, false);
    writer.value(qint32(thisTable.columnBound()), kNumColumns, indentLevel, false);
    for (int r = 0; r < thisTable.rows(); ++r) {
        for (int c = 0; c < thisTable.columns(); ++c) {
            const Variant &cell = thisTable.at(r, c);
            // A nil cell is written as an empty element of the "no value"
            // type so that the cells after it keep their places.
            if (cell.isNil())
                writer.typeOnly(kValue, kNilTag, indentLevel);
            else
                writer.value(cell, kValue, indentLevel, true);
        }
    }
    for (const QString &name : std::as_const(ColumnNames))
        writer.value(name, kColumnName, indentLevel, false);
}

void TableClass::FromXML(const QDomNode &node)
{
    XMLmodule::DomChildren children(node);
    FromXMLChildren(children);
}

void TableClass::FromXMLChildren(XMLmodule::XmlChildren &children)
{
    thisTable.clear();
    ColumnNames.clear();
    const Variant self = OwnerValue(*this);
    int rowBound = 0;
    int columnBound = 0;
    int row = 0;
    int column = -1;
    bool sized = false;    // the grid was dimensioned at the first "Value"
    bool tooLarge = false; // the declared size was refused
    bool misplaced = false;

    while (children.next()) {
        // Layout text between elements is no content.
        if (children.isText() && children.value().trimmed().isEmpty())
            continue;
        const QString name = children.name();
        // The cells first: almost every child is one (the name compared as
        // Text::Equals does, quicker for the spelling this program writes).
        if (XMLmodule::IsValueElementName(name)) {
            if (!sized) {
                sized = true;
                qint64 rows = qMax(rowBound, -1) + qint64(1);
                const qint64 columns = qMax(columnBound, -1) + qint64(1);
                tooLarge = !fitsOrReport(rows, columns, "TableClass.FromXML()");
                // Rows the file holds no cells for are not made: a small file
                // declaring a huge table takes no more than its cells. The
                // shortfall is reported as any wrong count is.
                if (!tooLarge && columns > 0)
                    rows = qMin(rows, (children.valuesFromHere() + columns - 1) / columns);
                // Without rows the table has no columns either.
                if (!tooLarge && rows > 0)
                    thisTable.dimension(int(rows), int(columns));
            }
            if (column == columnBound) {
                ++row;
                column = 0;
            } else {
                ++column;
            }
            if (tooLarge)
                continue;
            if (!thisTable.contains(row, column)) {
                misplaced = true; // more values than the declared size holds
                continue;
            }
            if (!Text::Equals(children.attribute(QStringLiteral("Type")), kNilTag))
                thisTable.set(row, column, children.read(self));
        } else if (Text::Equals(name, kNumColumns)) {
            columnBound = children.read(self).toInteger();
        } else if (Text::Equals(name, kNumRows)) {
            rowBound = children.read(self).toInteger();
        } else if (Text::Equals(name, kName)) {
            Name = children.read(self).toString();
        } else if (Text::Equals(name, kColumnName)) {
            if (ColumnNames.size() < TableLimits::kMaxColumns)
                ColumnNames.append(children.read(self).toString());
            else
                misplaced = true;
        } else {
            GlobalModule::xERROR(QStringLiteral("Unknown XML field in TableClass.FromXML()"));
        }
    }
    if (!sized && keepsShapeWithoutCells(rowBound, columnBound))
        return;
    if (!tooLarge && (misplaced || (rowBound >= 0 && (row != rowBound || column != columnBound))))
        GlobalModule::xERROR(QStringLiteral("Data read amounts are not correct in TableClass.FromXML()"));
}

bool TableClass::keepsShapeWithoutCells(int rowBound, int columnBound)
{
    // Rows without columns, or columns without rows, hold no cell to read:
    // the bounds alone give the shape the table was written with.
    const qint64 rows = qMax(rowBound, -1) + qint64(1);
    const qint64 columns = qMax(columnBound, -1) + qint64(1);
    if (rows > 0 && columns > 0)
        return false;
    if (fitsOrReport(rows, columns, "TableClass.FromXML()"))
        thisTable.dimension(int(rows), int(columns));
    return true;
}
