#pragma once
// The 128-bit steps under the decimal money type: every product of two
// 64-bit values and every quotient is exact here, and only the final
// narrowing to 64 bits can meet the bound, where it stops and is flagged.
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <limits>

namespace WideMath {

using i128 = __int128;

// A wide value and whether a step on the way met the bound.
struct Wide {
    i128 v = 0;
    bool over = false;
};

constexpr qint64 kMax64 = std::numeric_limits<qint64>::max();

// Far beyond every 64-bit value, yet ten times it still fits in 128 bits.
constexpr i128 kBig = i128(kMax64) * i128(kMax64);

inline bool FitsInt64(i128 v) { return v <= i128(kMax64) && v >= -i128(kMax64); }

// The nearest value within plus or minus 2^63 - 1.
inline qint64 Narrow(const Wide &w)
{
    if (w.v > i128(kMax64))
        return kMax64;
    if (w.v < -i128(kMax64))
        return -kMax64;
    return qint64(w.v);
}

inline qint32 ClampPlaces(qint64 places)
{
    return qint32(std::clamp<qint64>(places, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

// v counted at places from, brought to places to: exact when places are
// added (up to the bound), cut toward zero when places are dropped.
inline Wide Rescale(i128 v, qint64 from, qint64 to)
{
    Wide w{v, false};
    if (to >= from) {
        for (qint64 step = from; step < to && w.v != 0; ++step) {
            if (w.v > kBig / 10 || w.v < -kBig / 10) {
                w.v = w.v > 0 ? kBig : -kBig;
                w.over = true;
                break;
            }
            w.v *= 10;
        }
        return w;
    }
    for (qint64 step = to; step < from && w.v != 0; ++step)
        w.v /= 10; // division of integers cuts toward zero
    return w;
}

// a * 10^shift / b cut toward zero, by long division so that the result is
// exact whatever the shift; b is not zero.
inline Wide ShiftedQuotient(qint64 a, qint64 b, qint64 shift)
{
    const bool negative = (a < 0) != (b < 0) && a != 0;
    const i128 num = a < 0 ? -i128(a) : i128(a);
    const i128 den = b < 0 ? -i128(b) : i128(b);
    Wide q;
    if (shift < 0) {
        q.v = num / den;
        for (qint64 step = shift; step < 0 && q.v != 0; ++step)
            q.v /= 10;
    } else {
        q.v = num / den;
        i128 rest = num % den;
        for (qint64 step = 0; step < shift && (q.v != 0 || rest != 0); ++step) {
            if (q.v > kBig / 10) {
                q.v = kBig;
                q.over = true;
                break;
            }
            rest *= 10;
            q.v = q.v * 10 + rest / den;
            rest %= den;
        }
    }
    if (negative)
        q.v = -q.v;
    return q;
}

// The plain decimal text of value at places (0 or more): no grouping, "."
// as the point, exactly places digits behind it.
// With a unit, the text is followed by a blank and the unit (a price).
inline QString DecimalText(qint64 value, qint32 places, const QString *unit = nullptr)
{
    // Written from the right into a text of the final length: a list of
    // thousands of amounts is formatted with one allocation each.
    const bool negative = value < 0;
    qulonglong magnitude = negative ? qulonglong(0) - qulonglong(value) : qulonglong(value);
    int digits = 1;
    for (qulonglong rest = magnitude / 10; rest > 0; rest /= 10)
        ++digits;
    const qsizetype shown = places > 0 ? std::max<qsizetype>(digits, qsizetype(places) + 1) : digits;
    const qsizetype number = shown + (places > 0 ? 1 : 0) + (negative ? 1 : 0);
    QString text(number + (unit ? 1 + unit->size() : 0), Qt::Uninitialized);
    if (unit) {
        text[number] = u' ';
        std::copy(unit->cbegin(), unit->cend(), text.begin() + number + 1);
    }
    QChar *out = text.data() + number;
    for (qsizetype i = 0; i < shown; ++i) {
        if (places > 0 && i == places)
            *--out = u'.';
        *--out = QChar(char16_t(u'0' + magnitude % 10));
        magnitude /= 10;
    }
    if (negative)
        *--out = u'-';
    return text;
}

} // namespace WideMath
