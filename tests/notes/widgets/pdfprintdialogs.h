#pragma once
// Print dialogs for tests: a Letter page without margins confirmed as the
// page set-up, and the print going to a PDF file.
#include "notes/widgets/noteprinting.h"
#include "ui/shell/pagesetup.h"

#include <QPageLayout>
#include <QPrinter>

namespace notewindowtest {

inline NotePrinting::Dialogs PdfDialogs(const QString &pdf)
{
    NotePrinting::Dialogs dialogs;
    dialogs.pageSetup = [](const QByteArray &) -> std::optional<QByteArray> {
        return PageSetup::Store(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                            QPageLayout::Point));
    };
    dialogs.print = [pdf](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    return dialogs;
}

} // namespace notewindowtest
