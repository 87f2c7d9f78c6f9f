/*
 * Supplies shared constants and holds the one value set at run time, the decimal separator, which
 * stays empty until setDecimalCharacter is called.
 */
#include "core/globalconstants.h"

#include "platform/numberformat.h"
#include "platform/text.h"

namespace GlobalConstants {

namespace {
QString &decimalCharacter()
{
    static QString value;
    return value;
}
} // namespace

QStringList kAllSymbolsArray()
{
    return {QStringLiteral("#"), QStringLiteral("\""), QStringLiteral("_"),
            QStringLiteral("$"), QStringLiteral("@"), QStringLiteral(":")};
}

QString kWebMessageBoards()
{
    return QStringLiteral("http://www.vellomarvado.com/forums/");
}

QString kDecimalCharacter()
{
    return decimalCharacter();
}

void setDecimalCharacter(const QString &separator)
{
    decimalCharacter() = separator;
}

QString GetDecimalCharacter()
{
    // The pattern puts one digit before the separator, so it sits at index 1: "8,8" gives ",".
    return NumberFormat::Format(8.8, QStringLiteral("0.0")).mid(1, 1);
}

QString VLEndOfLine()
{
    return Text::EndOfLine();
}

} // namespace GlobalConstants
