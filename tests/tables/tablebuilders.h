#pragma once
// Small helpers that build tables from literal rows and read them back.
#include "tables/tableclass.h"

#include <initializer_list>

inline TablePtr makeTable(const QStringList &names, std::initializer_list<std::initializer_list<Variant>> rows)
{
    auto table = TableClass::New(0, 0);
    table->thisTable.dimension(int(rows.size()), int(names.size()));
    int r = 0;
    for (const auto &row : rows) {
        int c = 0;
        for (const Variant &cell : row)
            table->thisTable.set(r, c++, cell);
        ++r;
    }
    table->ColumnNamesResize(-1);
    for (const QString &name : names)
        table->ColumnNamesAppend(name);
    return table;
}

// One column's cells as texts, top to bottom.
inline QStringList columnTexts(const TableClass &table, int column)
{
    QStringList out;
    for (int r = 0; r < table.NumRows(); ++r)
        out.append(table.thisTable.at(r, column).toString());
    return out;
}
