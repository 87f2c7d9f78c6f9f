// Rows as records: one row to a dictionary keyed by column name and back,
// and copies of a column's cells.
#include "tables/tableclass.h"

#include "core/globalmodule.h"
#include "model/variants.h"
#include "model/xmlmodule.h"
#include "platform/text.h"
#include "tables/tablescripts.h"

namespace {

// Cells under this column name are stored as colours when a record is written into a row.
const QString kButtonColor = QStringLiteral("Button Color");

// The record key of a column: its prepared name, or its index when that is empty.
QString recordKey(const QString &columnName, int index)
{
    const QString prepared = XMLmodule::Dictionary_PrepKey(columnName);
    return prepared.isEmpty() ? QString::number(index) : prepared;
}

} // namespace

// Column 0 serves as the key column. Equal keys are all kept, and a table without columns takes
// the error path of ValuesForColumn.
QList<Variant> TableClass::Keys() const
{
    return ValuesForColumn(0);
}

// The list has one entry per row in row order, nil cells included, so an index into it is also a
// row number.
QList<Variant> TableClass::ValuesForColumn(int column) const
{
    QList<Variant> values;
    if (column < 0 || column > thisTable.columnBound()) {
        GlobalModule::xERROR(QStringLiteral("Column doesn't exist in TableClass.ValuesforColumn()"));
        return values;
    }
    values.reserve(thisTable.rows());
    for (int r = 0; r < thisTable.rows(); ++r)
        values.append(Variants::VariantDuplicate(thisTable.at(r, column)));
    return values;
}

QList<Variant> TableClass::ValuesForColumn(const QString &columnName) const
{
    return ValuesForColumn(GetColumnNumber(columnName));
}

// A row out of range gives an empty record, not null, and no message.
DictionaryPtr TableClass::GetRowAsDictionary(int row) const
{
    auto record = std::make_shared<Dictionary>();
    if (row < 0 || row >= thisTable.rows())
        return record;
    for (int c = 0; c < ColumnNames.size(); ++c) {
        Variant value = GetCellValue(row, c);
        // Scripts stay objects while other values become text, so a number read here and written
        // back by SetRowFromDictionary returns as a string.
        if (!TableScripts::IsScript(value))
            value = Variants::VariantToString(value);
        record->setValue(recordKey(ColumnNames.at(c), c), value);
    }
    return record;
}

// Updates only the columns the record has a key for; the other cells of the row keep their values.
void TableClass::SetRowFromDictionary(int row, const DictionaryPtr &record)
{
    if (!record) {
        GlobalModule::xERROR(QStringLiteral("TableClass.SetRow : rowData = Nil"));
        return;
    }
    if (row > thisTable.rowBound()) {
        GlobalModule::xERROR(QStringLiteral("TableClass.SetRow : row out of bounds - %1 > %2").arg(row).arg(thisTable.rowBound()));
        return;
    }
    if (row < 0) {
        GlobalModule::xERROR(QStringLiteral("TableClass.SetRow : row out of bounds - %1 < 0").arg(row));
        return;
    }
    // The name list and the grid can differ in length; the smaller count keeps both lookups in
    // range.
    const int columns = qMin(int(ColumnNames.size()), thisTable.columns());
    for (int c = 0; c < columns; ++c) {
        const QString &name = ColumnNames.at(c);
        const QString prepared = XMLmodule::Dictionary_PrepKey(name);
        const QString plain = XMLmodule::Dictionary_DePrepKey(name);
        const QString index = QString::number(c);
        // The first match wins: prepared name, then index, then plain name. For column 2, a record
        // holding "2" and the plain name uses "2".
        QString key;
        if (!prepared.isEmpty() && record->hasKey(prepared))
            key = prepared;
        else if (record->hasKey(index))
            key = index;
        else if (!plain.isEmpty() && record->hasKey(plain))
            key = plain;
        else
            continue;
        const Variant value = record->value(key);
        // A key chosen by column index never names the colour column.
        const bool isColour = key != index
            && (Text::Equals(key, XMLmodule::Dictionary_PrepKey(kButtonColor)) || Text::Equals(key, kButtonColor));
        if (!isColour) {
            thisTable.set(row, c, value);
        } else if (Variants::VariantToString(value).isEmpty()) {
            // An empty colour is stored as empty text and never reaches the colour conversion.
            thisTable.set(row, c, QString());
        } else {
            thisTable.set(row, c, Variants::VariantToColor(value));
        }
    }
}
