#pragma once
// Constants that several parts of the program share: the section delimiters
// of the dice-expression language, the message-board address, the system's
// decimal separator (read once at start-up) and the line end offered to
// scripts.
#include <QString>
#include <QStringList>

namespace GlobalConstants {

// A new list at every call, so a caller may change its copy: "#", the double
// quote, "_", "$", "@", ":". The model wraps it as a VariantListClass.
QStringList kAllSymbolsArray();

// The users' message boards, opened from the Help menu.
QString kWebMessageBoards();

// The system's decimal separator as start-up recorded it; empty before that.
QString kDecimalCharacter();
// Start-up records GetDecimalCharacter() here once.
void setDecimalCharacter(const QString &separator);

// The separator the system's number formatting writes between 8 and 8 in 8.8.
QString GetDecimalCharacter();

// The platform's line end, as scripts see it.
QString VLEndOfLine();

} // namespace GlobalConstants
