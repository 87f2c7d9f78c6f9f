/*
 * Collects the columns and rows of a text report and prints them as lines. A caller appends the
 * columns first, then for each line adds a row and fills its cells by column name, and calls Run
 * at the end. CurRow ties the steps together: adding a row moves it on, SetRowValue writes to the
 * row it points at, and Run prints no further than it.
 */
#include "loot/reportclass.h"

#include "core/globalmodule.h"
#include "platform/text.h"

namespace {
const QString kColumns = QStringLiteral("Columns");
const QString kCurRow = QStringLiteral("CurRow");
const QString kData = QStringLiteral("Data");
} // namespace

ReportClass::ReportClass(const Variant &parent) : LootRecord(parent)
{
    SetValue(kColumns, std::make_shared<VariantListClass>());
    // -1 stands for no row yet, so the first row added gets index 0.
    SetValue(kCurRow, qint32(-1));
    SetValue(kData, std::make_shared<VariantListClass>());
}

ReportPtr ReportClass::New(const Variant &parent) { return std::make_shared<ReportClass>(parent); }

VariantListPtr ReportClass::mColumns() const
{
    auto list = objectOf<VariantListClass>(kColumns);
    // The substitute list spares callers a null test but is not stored, so whatever is appended to
    // it is lost.
    return list ? list : std::make_shared<VariantListClass>();
}

VariantListPtr ReportClass::mData() const
{
    auto list = objectOf<VariantListClass>(kData);
    return list ? list : std::make_shared<VariantListClass>();
}

qint32 ReportClass::mCurRow() const { return integerOf(kCurRow, -1); }

QList<ReportColumnPtr> ReportClass::columns() const { return ElementsOf<ReportColumnClass>(mColumns()); }

// Rows added earlier get no cell for the new column, so columns belong before rows.
void ReportClass::AppendColumn(const ReportColumnClass &column)
{
    mColumns()->Append(Variant(ReportColumnClass::New(column.mName(), column.mTitle(), column.mJustification(),
                                                      column.mWidth())));
}

void ReportClass::AddRow()
{
    const qint32 row = mCurRow() + 1;
    SetValue(kCurRow, row);
    const VariantListPtr data = mData();
    // Grows the data until index row exists. On an empty report row is 0 and one pass is enough.
    while (data->UBound() < row) {
        auto cells = std::make_shared<VariantListClass>();
        cells->Resize(mColumns()->UBound());
        data->Append(Variant(cells));
    }
}

void ReportClass::AddDividerRow(const QString &piece)
{
    const qint32 row = mCurRow() + 1;
    SetValue(kCurRow, row);
    const VariantListPtr data = mData();
    // The row is stored as plain text instead of a list of cells, which is how Run tells a divider
    // from a data row.
    while (data->UBound() < row)
        data->Append(piece);
}

void ReportClass::SetRowValue(const QString &columnName, const QString &text)
{
    const QList<ReportColumnPtr> cols = columns();
    // With two columns of the same name the first one gets the text.
    const auto found = std::find_if(cols.begin(), cols.end(),
                                    [&](const ReportColumnPtr &c) { return Text::Equals(c->mName(), columnName); });
    if (found == cols.end()) {
        GlobalModule::xERROR(QStringLiteral("Column not found:") + columnName);
        return;
    }
    const qint32 row = mCurRow();
    const VariantListPtr data = mData();
    // Gives null before the first row and on a divider row, and both are reported below.
    const auto cells = row >= 0 && row < data->Count() ? data->ListData.at(row).as<VariantListClass>() : nullptr;
    const int index = int(found - cols.begin());
    // The index can lie past the cells when the column was appended after this row was made.
    if (!cells || index >= cells->Count()) {
        GlobalModule::xERROR(QStringLiteral("ReportClass.SetRowValue : the current row has no cell for ") + columnName);
        return;
    }
    cells->ListData[index] = text;
}

QString ReportClass::Run() const
{
    const QList<ReportColumnPtr> cols = columns();
    const QString lineEnd = Text::EndOfLine();
    QString out;
    for (const ReportColumnPtr &column : cols)
        out += column->FormatTitle();
    out += lineEnd;
    for (const ReportColumnPtr &column : cols)
        out += column->FormatDivider(QStringLiteral("-"));
    out += lineEnd;
    const VariantListPtr data = mData();
    // Without rows this is -1, the loop is skipped, and the report is just the title line and the
    // rule.
    const qint32 last = std::min<qint32>(mCurRow(), data->UBound());
    for (qint32 row = 0; row <= last; ++row) {
        const Variant &entry = data->ListData.at(row);
        if (const auto cells = entry.as<VariantListClass>()) {
            // A row with fewer cells than there are columns ends early instead of reading past its
            // list.
            const int count = std::min<int>(cols.size(), cells->Count());
            for (int i = 0; i < count; ++i)
                out += cols.at(i)->FormatData(cells->ListData.at(i));
        } else {
            for (const ReportColumnPtr &column : cols)
                out += column->FormatDivider(entry.toString());
        }
        out += lineEnd;
    }
    return out;
}
