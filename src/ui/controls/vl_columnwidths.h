#pragma once
// The column-widths text of a list: comma-separated items, one per column,
// each a number of pixels ("60"), a percentage of the list's width ("20%",
// "33.3%") or "*" for an equal share of what the other columns leave.
// Columns without an item share the rest as "*" does; items beyond the
// last column are ignored. Pure functions, so the rules are tested without
// a list.
#include <QList>
#include <QString>

struct VL_ColumnWidth {
    enum Kind { Pixels, Percent, Share };
    Kind kind = Share;
    double value = 0;
    bool operator==(const VL_ColumnWidth &) const = default;
};

struct VL_ColumnWidthsText {
    QList<VL_ColumnWidth> items;
    // False when an item is no width; such an item counts as "*", so the
    // other columns still get theirs. badItem is the first of them.
    bool ok = true;
    QString badItem;
};

VL_ColumnWidthsText ParseColumnWidths(const QString &text);

// Widths in pixels of `columns` columns in a list `available` pixels wide.
// Percentages are cut to whole pixels; the shares split what is left
// (never less than 0), the last share taking the odd pixels.
QList<int> ResolveColumnWidths(const QList<VL_ColumnWidth> &items, int columns, int available);
