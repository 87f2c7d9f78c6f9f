#pragma once
// A plain-text report laid out in fixed-width columns: a title line, a rule
// of "-", then one line per row (data rows with cells set by column name,
// divider rows drawn across every column). Class tag "Report".
#include "loot/lootrecord.h"
#include "loot/reportcolumnclass.h"

class ReportClass;
using ReportPtr = std::shared_ptr<ReportClass>;

class ReportClass : public LootRecord
{
public:
    explicit ReportClass(const Variant &parent);
    static ReportPtr New(const Variant &parent = Variant());

    QString className() const override { return QStringLiteral("ReportClass"); }

    // Appends a copy of the column.
    void AppendColumn(const ReportColumnClass &column);
    void AddRow();
    void AddDividerRow(const QString &piece);
    // Fills the named column (letter case ignored) of the current row.
    void SetRowValue(const QString &columnName, const QString &text);
    // The whole report; every line ends with a line end.
    QString Run() const;

private:
    QList<ReportColumnPtr> columns() const;
    VariantListPtr mColumns() const;
    VariantListPtr mData() const;
    qint32 mCurRow() const;
};
