#pragma once
// The texts that XML dictionary files hold for plain values, written and
// read back.
#include "platform/color.h"
#include "platform/date.h"

#include <QByteArray>
#include <QStringList>
#include <memory>
#include <optional>

class FolderItem;

namespace XmlValues {

// "-#.0##############": up to 15 fractional digits, at least one, "." always.
QString realText(double value);
// The leading number of the text, "." as decimal point; 0 when there is none.
double readNumber(const QString &text);

// "YYYY-MM-DD HH:MM:SS"; reading gives nothing for a text that is no date.
QString dateText(const Date &date);
std::optional<Date> readDate(const QString &text);

// "#" and the hexadecimal value without leading zeros; reading skips the
// first character.
QString colorText(const Color &color);
Color readColor(const QString &text);

// Standard Base64 in lines of 45 characters.
QStringList base64Lines(const QByteArray &bytes);
// Skips every character outside the Base64 alphabet.
QByteArray readBase64(const QString &text);

// A file's persistent reference (its absolute path) and the file it names.
QByteArray fileReference(const FolderItem &file);
std::shared_ptr<FolderItem> fileFromReference(const QByteArray &reference);

} // namespace XmlValues
