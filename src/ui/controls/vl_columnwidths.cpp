/*
 * Turns the widths text into typed items, and those into pixel widths. Parsing keeps one item per
 * comma-separated piece, bad or not, so positions still match columns. Resolving takes two passes,
 * because the remainder that the shares split is known only once the fixed columns are added up.
 */
#include "ui/controls/vl_columnwidths.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

bool readWidth(const QString &item, VL_ColumnWidth *out)
{
    if (item == QLatin1String("*")) {
        *out = {VL_ColumnWidth::Share, 0};
        return true;
    }
    const bool percent = item.endsWith(QLatin1Char('%'));
    bool ok = false;
    const double value = (percent ? item.chopped(1).trimmed() : item).toDouble(&ok);
    if (!ok || value < 0 || !std::isfinite(value))
        return false;
    *out = {percent ? VL_ColumnWidth::Percent : VL_ColumnWidth::Pixels, value};
    return true;
}

} // namespace

VL_ColumnWidthsText ParseColumnWidths(const QString &text)
{
    VL_ColumnWidthsText result;
    if (text.trimmed().isEmpty())
        return result;
    for (const QString &raw : text.split(QLatin1Char(','))) {
        const QString item = raw.trimmed();
        VL_ColumnWidth width;
        // Only the first bad item is recorded; width keeps its default, Share. In "25,,60" the
        // empty middle piece is bad and becomes a share.
        if (!readWidth(item, &width) && result.ok) {
            result.ok = false;
            result.badItem = item;
        }
        result.items << width;
    }
    return result;
}

QList<int> ResolveColumnWidths(const QList<VL_ColumnWidth> &items, int columns, int available)
{
    QList<int> widths(std::max(columns, 0), -1);
    qint64 used = 0;
    int shares = 0;
    for (int c = 0; c < widths.size(); ++c) {
        const VL_ColumnWidth item = c < items.size() ? items.at(c) : VL_ColumnWidth{};
        // Capped so that absurd numbers stay a (very wide) column.
        const double pixels = item.kind == VL_ColumnWidth::Percent ? available * item.value / 100.0 : item.value;
        if (item.kind == VL_ColumnWidth::Share)
            ++shares;
        else
            used += widths[c] = static_cast<int>(std::min(pixels, 1.0e6));
    }
    const qint64 rest = std::max<qint64>(available - used, 0);
    for (int c = 0, seen = 0; c < widths.size(); ++c) {
        if (widths.at(c) >= 0)
            continue;
        ++seen;
        // For 100 pixels and "25,*,*", rest is 75 and shares 2: the first share gets 37, the last
        // 75 - 37 = 38. A column still at -1 was counted as a share, so shares is not 0 here.
        widths[c] = static_cast<int>(seen == shares ? rest - (rest / shares) * (shares - 1) : rest / shares);
    }
    return widths;
}
