/*
 * Splits a mask into literal text and digit counts, rounds the value's exact expansion to the most
 * places the mask allows, then trims or pads the digits as text. Rounding happens once, in
 * fixedDigits; the later steps only drop trailing zeros or add leading ones. The separator
 * override is process-wide state, read afresh by each call that writes decimals.
 */
#include "platform/numberformat.h"

#include "platform/numbers.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace NumberFormat {

namespace {

QString gDecimalSeparator; // empty: the system's

// More places than any Double's exact expansion needs to be told apart.
constexpr int kMaxDecimals = 400;

struct Mask {
    QString prefix;
    QString suffix;
    int minIntegerDigits = 1;
    int maxDecimals = 0;
    int minDecimals = 0;
    bool hasPoint = false;
};

bool isPlaceholder(QChar c)
{
    return c == u'#' || c == u'0' || c == u'.' || c == u',';
}

// Other characters between the first and last placeholder are dropped. A mask with no placeholder
// becomes all prefix, so "abc" writes 5 as "abc5".
Mask parse(const QString &text)
{
    Mask mask;
    qsizetype first = 0;
    while (first < text.size() && !isPlaceholder(text.at(first)))
        ++first;
    qsizetype last = text.size();
    while (last > first && !isPlaceholder(text.at(last - 1)))
        --last;
    mask.prefix = text.left(first).remove(u'-');
    mask.suffix = text.mid(last).remove(u'-');

    int integerZeros = 0;
    for (qsizetype i = first; i < last; ++i) {
        const QChar c = text.at(i);
        if (c == u'.' && !mask.hasPoint) {
            mask.hasPoint = true;
        } else if (mask.hasPoint && (c == u'#' || c == u'0')) {
            ++mask.maxDecimals;
            // The last "0" sets the minimum, so a "#" before it counts too: ".#0#" gives at least
            // 2 places and at most 3.
            if (c == u'0')
                mask.minDecimals = mask.maxDecimals;
        } else if (c == u'0') {
            ++integerZeros;
        }
    }
    mask.minIntegerDigits = std::max(integerZeros, 1);
    mask.maxDecimals = std::min(mask.maxDecimals, kMaxDecimals);
    mask.minDecimals = std::min(mask.minDecimals, mask.maxDecimals);
    return mask;
}

// The exact decimal expansion of |value|, rounded to the given places.
QString fixedDigits(double value, int decimals)
{
    // The largest Double has 309 integer digits; with the point and 400 places that makes 710
    // characters, so to_chars cannot run out of room.
    char buffer[kMaxDecimals + 330];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, decimals);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

} // namespace

QString Format(double value, const QString &maskText)
{
    if (!std::isfinite(value))
        return Numbers::doubleText(value);
    const Mask mask = parse(maskText);
    const QString digits = fixedDigits(value, mask.maxDecimals);
    const qsizetype point = digits.indexOf(u'.');
    QString integerPart = point < 0 ? digits : digits.left(point);
    QString decimals = point < 0 ? QString() : digits.mid(point + 1);

    // Under "0.0##" the value 2.5 arrives as "2.500" and is cut back to "2.5".
    while (decimals.size() > mask.minDecimals && decimals.endsWith(u'0'))
        decimals.chop(1);
    if (integerPart.size() < mask.minIntegerDigits)
        integerPart = QString(mask.minIntegerDigits - integerPart.size(), u'0') + integerPart;

    // A value that rounds to zero shows no sign.
    const bool allZero = std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c == u'0' || c == u'.'; });
    QString text = mask.prefix;
    if (value < 0 && !allZero)
        text += u'-';
    text += integerPart;
    if (mask.hasPoint && !decimals.isEmpty())
        text += DecimalSeparator() + decimals;
    return text + mask.suffix;
}

QString DecimalSeparator()
{
    if (!gDecimalSeparator.isEmpty())
        return gDecimalSeparator;
    return QLocale().decimalPoint();
}

void SetDecimalSeparator(const QString &separator)
{
    gDecimalSeparator = separator;
}

} // namespace NumberFormat
