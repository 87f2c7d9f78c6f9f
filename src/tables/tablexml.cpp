// The table's XML form: the content of every table inside table,
// multi-table, generator and dice-set files.
#include "tables/tableclass.h"

#include "core/globalmodule.h"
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

void writeNilCell(QDomNode &node, QDomDocument &doc, int indentLevel)
{
    QDomElement element = doc.createElement(kValue);
    element.setAttribute(QStringLiteral("Type"), kNilTag);
    node.appendChild(element);
    XMLmodule::IndentNode(element, indentLevel, false);
}

bool isNilCell(const QDomNode &node)
{
    return Text::Equals(node.toElement().attribute(QStringLiteral("Type")), kNilTag);
}

// The "Value" elements from node on: the cells the file really holds.
qint64 cellsFrom(QDomNode node)
{
    qint64 cells = 0;
    for (; !node.isNull(); node = node.nextSibling())
        if (Text::Equals(node.nodeName(), kValue))
            ++cells;
    return cells;
}

} // namespace

void TableClass::ToXML(QDomNode &node, QDomDocument &doc, int indentLevel)
{
    XMLmodule::ToXML(Name, node, doc, kName, indentLevel, false);
    XMLmodule::ToXML(qint32(thisTable.rowBound()), node, doc, kNumRows, indentLevel, false);
    XMLmodule::ToXML(qint32(thisTable.columnBound()), node, doc, kNumColumns, indentLevel, false);
    for (int r = 0; r < thisTable.rows(); ++r) {
        for (int c = 0; c < thisTable.columns(); ++c) {
            const Variant &cell = thisTable.at(r, c);
            if (cell.isNil())
                writeNilCell(node, doc, indentLevel);
            else
                XMLmodule::ToXML(cell, node, doc, kValue, indentLevel, true);
        }
    }
    for (const QString &name : std::as_const(ColumnNames))
        XMLmodule::ToXML(name, node, doc, kColumnName, indentLevel, false);
}

void TableClass::FromXML(const QDomNode &node)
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

    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        // Layout text between elements is no content.
        if (child.isText() && child.nodeValue().trimmed().isEmpty())
            continue;
        const QString name = child.nodeName();
        if (Text::Equals(name, kNumColumns)) {
            columnBound = XMLmodule::FromXML(child, self).toInteger();
        } else if (Text::Equals(name, kNumRows)) {
            rowBound = XMLmodule::FromXML(child, self).toInteger();
        } else if (Text::Equals(name, kName)) {
            Name = XMLmodule::FromXML(child, self).toString();
        } else if (Text::Equals(name, kValue)) {
            if (!sized) {
                sized = true;
                qint64 rows = qMax(rowBound, -1) + qint64(1);
                const qint64 columns = qMax(columnBound, -1) + qint64(1);
                tooLarge = !fitsOrReport(rows, columns, "TableClass.FromXML()");
                // Rows the file holds no cells for are not made: a small file
                // declaring a huge table takes no more than its cells. The
                // shortfall is reported as any wrong count is.
                if (!tooLarge && columns > 0)
                    rows = qMin(rows, (cellsFrom(child) + columns - 1) / columns);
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
            if (!isNilCell(child))
                thisTable.set(row, column, XMLmodule::FromXML(child, self));
        } else if (Text::Equals(name, kColumnName)) {
            if (ColumnNames.size() < TableLimits::kMaxColumns)
                ColumnNames.append(XMLmodule::FromXML(child, self).toString());
            else
                misplaced = true;
        } else {
            GlobalModule::xERROR(QStringLiteral("Unknown XML field in TableClass.FromXML()"));
        }
    }
    if (!tooLarge && (misplaced || (rowBound >= 0 && (row != rowBound || column != columnBound))))
        GlobalModule::xERROR(QStringLiteral("Data read amounts are not correct in TableClass.FromXML()"));
}
