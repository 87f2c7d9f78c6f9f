#pragma once
// The system's page-setup dialog over a stored setup: the paper, the
// orientation and the margins, kept as a short text in the preference
// "PrinterSetup". The note printing reads the same setup.
#include <QByteArray>
#include <QPageLayout>
#include <optional>

namespace PageSetup {

QByteArray Store(const QPageLayout &layout);
// The stored layout; the default layout for an empty or unreadable text.
QPageLayout Restore(const QByteArray &stored);
// Shows the dialog on the stored setup; the confirmed setup, or nothing.
std::optional<QByteArray> ShowDialog(const QByteArray &stored);

} // namespace PageSetup
