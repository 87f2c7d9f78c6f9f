/*
 * Turns a page layout into six fields parted by semicolons and back; ShowDialog restores the
 * stored text into a printer, lets the user edit that, and stores the result.
 */
#include "ui/shell/pagesetup.h"

#include <QPageSetupDialog>
#include <QPrinter>
#include <QStringList>

namespace PageSetup {

QByteArray Store(const QPageLayout &layout)
{
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    // After the size id, a portrait page with 10 mm margins reads "0;10;10;10;10": orientation,
    // then left, top, right and bottom.
    return QStringLiteral("%1;%2;%3;%4;%5;%6")
        .arg(int(layout.pageSize().id()))
        .arg(int(layout.orientation()))
        .arg(m.left())
        .arg(m.top())
        .arg(m.right())
        .arg(m.bottom())
        .toUtf8();
}

QPageLayout Restore(const QByteArray &stored)
{
    QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
    const QStringList parts = QString::fromUtf8(stored).split(u';');
    if (parts.size() != 6)
        return layout;
    bool ok = true;
    const int size = parts[0].toInt(&ok);
    // Checked before the cast below, which would accept a number that is no page size.
    if (!ok || size < 0 || size > int(QPageSize::LastPageSize))
        return layout;
    layout.setPageSize(QPageSize(QPageSize::PageSizeId(size)));
    layout.setOrientation(parts[1].toInt() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Size and orientation are set first, since the margins a layout accepts depend on them.
    layout.setMargins(QMarginsF(parts[2].toDouble(), parts[3].toDouble(), parts[4].toDouble(), parts[5].toDouble()));
    return layout;
}

std::optional<QByteArray> ShowDialog(const QByteArray &stored)
{
    QPrinter printer;
    printer.setPageLayout(Restore(stored));
    QPageSetupDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return Store(printer.pageLayout());
}

} // namespace PageSetup
