#pragma once
// The two system dialogs that note printing reaches: the page set-up dialog
// and the print dialog. The application installs the real ones; while none
// is installed both count as cancelled. Tests install ones that confirm a
// set-up and print to a PDF file.
#include <QByteArray>
#include <functional>
#include <optional>

class QPrinter;

namespace NotePrinting {

struct Dialogs {
    // The set-up the user confirmed, starting from the stored one; nothing
    // when cancelled.
    std::function<std::optional<QByteArray>(const QByteArray &stored)> pageSetup;
    // True when the user chose to print (the printer is set up for it).
    std::function<bool(QPrinter &printer)> print;
};

void SetDialogs(Dialogs dialogs);
const Dialogs &CurrentDialogs();

} // namespace NotePrinting
