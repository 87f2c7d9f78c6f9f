/*
 * Turns typed cell text into numbers by bringing the system's decimal separator to a point before
 * the number is parsed.
 */
#include "ui/tableeditor/cellnumbers.h"

#include "core/globalconstants.h"
#include "model/variantsconvert.h"
#include "platform/numbers.h"

namespace CellNumbers {

double Val(const QString &text)
{
    const QString separator = GlobalConstants::kDecimalCharacter();
    // A text that already holds a point is parsed as it stands.
    if (separator.size() != 1 || separator == QLatin1String(".") || text.contains(QLatin1Char('.')))
        return Numbers::val(text);
    QString normal = text;
    normal.replace(normal.indexOf(separator.at(0)), 1, QLatin1Char('.'));
    return Numbers::val(normal);
}

qint32 ToInt32(double value) { return Variants::VariantToInteger(Variant(value), 0, 1); }

qint32 IntegerVal(const QString &text) { return ToInt32(Val(text)); }

} // namespace CellNumbers
