/*
 * Turns a field's text into a double and that into a clamped 32-bit whole number, so even absurdly
 * long input ends as a usable setting.
 */
#include "roller/preferences/preferencesnumbers.h"

#include "platform/numbers.h"

#include <cmath>
#include <limits>

namespace PreferencesNumbers {

double FieldNumber(const QString &text)
{
    if (Numbers::valOverflows(text)) {
        const double inf = std::numeric_limits<double>::infinity();
        return text.trimmed().startsWith(u'-') ? -inf : inf;
    }
    return Numbers::val(text);
}

qint32 WholeNumber(double number)
{
    constexpr qint32 kMax = std::numeric_limits<qint32>::max();
    constexpr qint32 kMin = std::numeric_limits<qint32>::min();
    // NaN and both limits must be handled before the cast, which is undefined for them: 3e9 gives
    // 2147483647, while -2.9 becomes -2.
    if (std::isnan(number))
        return 0;
    if (number >= double(kMax))
        return kMax;
    if (number <= double(kMin))
        return kMin;
    return qint32(std::trunc(number));
}

qint32 FieldInteger(const QString &text)
{
    return WholeNumber(FieldNumber(text));
}

} // namespace PreferencesNumbers
