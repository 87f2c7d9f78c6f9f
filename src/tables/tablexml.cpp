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
    // The cells go through the writer as one run, which a document written
    // in pieces writes a part at a time.
    if (const ObjectPtr self = weak_from_this().lock())
        writer.repeated(std::shared_ptr<XMLmodule::ChildrenWritable>(self, this), indentLevel);
    else
        writeRepeatedChildren(writer, indentLevel, 0, repeatedChildren());
    for (const QString &name : std::as_const(ColumnNames))
        writer.value(name, kColumnName, indentLevel, false);
}

qint64 TableClass::repeatedChildren() const { return qint64(thisTable.rows()) * thisTable.columns(); }

void TableClass::writeRepeatedChildren(XMLmodule::ChildWriter &writer, int indentLevel, qint64 first, qint64 end)
{
    const int columns = thisTable.columns();
    for (qint64 i = first; i < end; ++i) {
        const Variant &cell = thisTable.at(int(i / columns), int(i % columns));
        // A nil cell is written as an empty element of the "no value" type
        // so that the cells after it keep their places.
        if (cell.isNil())
            writer.typeOnly(kValue, kNilTag, indentLevel);
        else
            writer.value(cell, kValue, indentLevel, true);
    }
}

qint64 TableClass::repeatedChildChars(qint64 child) const
{
    const int columns = thisTable.columns();
    const Variant &cell = thisTable.at(int(child / columns), int(child % columns));
    return cell.isString() ? cell.toString().size() : 0;
}

void TableClass::FromXML(const QDomNode &node)
{
    XMLmodule::DomChildren children(node);
    FromXMLChildren(children);
}

// The children of a table's element, read one at a time into the table.
class TableClass::Reading final : public XMLmodule::ChildrenReading
{
public:
    explicit Reading(TableClass &table) : mTable(table), mSelf(OwnerValue(table))
    {
        mTable.thisTable.clear();
        mTable.ColumnNames.clear();
    }

    Variant owner() const override { return mSelf; }

    void take(XMLmodule::XmlChildren &children) override
    {
        // Layout text between elements is no content.
        if (children.isText() && children.value().trimmed().isEmpty())
            return;
        const QString name = children.name();
        // The cells first: almost every child is one (the name compared as
        // Text::Equals does, quicker for the spelling this program writes).
        if (XMLmodule::IsValueElementName(name))
            takeCell(children);
        else if (Text::Equals(name, kNumColumns))
            mColumnBound = children.read(mSelf).toInteger();
        else if (Text::Equals(name, kNumRows))
            mRowBound = children.read(mSelf).toInteger();
        else if (Text::Equals(name, kName))
            mTable.Name = children.read(mSelf).toString();
        else if (Text::Equals(name, kColumnName))
            takeColumnName(children);
        else
            GlobalModule::xERROR(QStringLiteral("Unknown XML field in TableClass.FromXML()"));
    }

    void finish() override
    {
        if (!mSized && mTable.keepsShapeWithoutCells(mRowBound, mColumnBound))
            return;
        if (mRows > 0) {
            mCells.resize(size_t(mRows) * size_t(mColumns)); // the cells the file left out are nil
            mTable.thisTable.adopt(mRows, mColumns, std::move(mCells));
        }
        if (!mTooLarge
            && (mMisplaced || (mRowBound >= 0 && (mRow != mRowBound || mColumn != mColumnBound))))
            GlobalModule::xERROR(QStringLiteral("Data read amounts are not correct in TableClass.FromXML()"));
    }

private:
    void takeCell(XMLmodule::XmlChildren &children)
    {
        if (!mSized)
            dimension(children);
        if (mColumn == mColumnBound) {
            ++mRow;
            mColumn = 0;
        } else {
            ++mColumn;
        }
        if (mTooLarge)
            return;
        if (mRow >= mRows || mColumn >= mColumns) {
            mMisplaced = true; // more values than the declared size holds
            return;
        }
        // The cells come row after row: each goes after the one before.
        mCells.resize(size_t(mRow) * size_t(mColumns) + size_t(mColumn));
        if (Text::Equals(children.attribute(QStringLiteral("Type")), kNilTag))
            mCells.emplace_back();
        else
            mCells.push_back(children.read(mSelf));
    }

    // The grid is dimensioned at the first "Value".
    void dimension(XMLmodule::XmlChildren &children)
    {
        mSized = true;
        qint64 rows = qMax(mRowBound, -1) + qint64(1);
        const qint64 columns = qMax(mColumnBound, -1) + qint64(1);
        mTooLarge = !mTable.fitsOrReport(rows, columns, "TableClass.FromXML()");
        // Rows the file holds no cells for are not made: a small file
        // declaring a huge table takes no more than its cells. The
        // shortfall is reported as any wrong count is.
        if (!mTooLarge && columns > 0)
            rows = qMin(rows, (children.valuesFromHere() + columns - 1) / columns);
        // Without rows the table has no columns either. Room for every
        // cell, touched as the cells are read, not all at once here.
        if (!mTooLarge && rows > 0) {
            mRows = int(rows);
            mColumns = int(columns);
            mCells.reserve(size_t(rows) * size_t(columns));
        }
    }

    void takeColumnName(XMLmodule::XmlChildren &children)
    {
        if (mTable.ColumnNames.size() < TableLimits::kMaxColumns)
            mTable.ColumnNames.append(children.read(mSelf).toString());
        else
            mMisplaced = true;
    }

    TableClass &mTable;
    const Variant mSelf;
    int mRowBound = 0;
    int mColumnBound = 0;
    int mRow = 0;
    int mColumn = -1;
    // The grid being read, taken by the table at the end.
    int mRows = 0;
    int mColumns = 0;
    std::vector<Variant> mCells;
    bool mSized = false;    // the grid was dimensioned at the first "Value"
    bool mTooLarge = false; // the declared size was refused
    bool mMisplaced = false;
};

std::unique_ptr<XMLmodule::ChildrenReading> TableClass::startReading()
{
    return std::make_unique<Reading>(*this);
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
