#include "model/numberformatting.h"

#include "core/globalconstants.h"
#include "core/globalmodule.h"
#include "core/prompts.h"
#include "core/xmlpreferences.h"
#include "platform/numberformat.h"

#include <array>
#include <cmath>
#include <limits>

namespace StringManipulation {

namespace {

constexpr int kRollResultDecimals = 35;

// The character the number formatting writes between the integer part and
// the decimals. Before start-up has recorded it, the formatter's own is the
// one that the formatted texts hold.
QString decimalCharacter()
{
    const QString recorded = GlobalConstants::kDecimalCharacter();
    return recorded.isEmpty() ? NumberFormat::DecimalSeparator() : recorded;
}

QString rollResultMask()
{
    return QStringLiteral("-#.") + QString(kRollResultDecimals, u'0');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

void chopWhile(QString &text, QChar c)
{
    while (text.endsWith(c))
        text.chop(1);
}

// Adds one unit to the last digit of the integer part of text (sign and
// digits only), carrying through nines; a carry out of the first digit
// writes a 1 after the minus sign.
QString incrementInteger(const QString &integer)
{
    QString out = integer;
    qsizetype i = out.size() - 1;
    for (; i >= 0 && isDigit(out.at(i)); --i) {
        if (out.at(i) != u'9') {
            out[i] = QChar(out.at(i).unicode() + 1);
            return out;
        }
        out[i] = u'0';
    }
    out.insert(i + 1, u'1');
    return out;
}

QString cutZeros(const QString &text, qsizetype runStart, const QString &point)
{
    QString s = text.left(runStart);
    chopWhile(s, u'0');
    if (s.endsWith(point))
        s += u'0';
    return s;
}

QString roundUpNines(const QString &text, qsizetype runStart, const QString &point)
{
    QString s = text.left(runStart);
    chopWhile(s, u'9');
    if (s.endsWith(point)) {
        s.chop(point.size());
        return incrementInteger(s) + point + u'0';
    }
    if (!s.isEmpty() && isDigit(s.back()))
        s.back() = QChar(s.back().unicode() + 1);
    return s;
}

// The value rounded to nine decimals: what a sum of decimal steps meant,
// before its last bits of noise. Finite values only.
double withoutBinaryNoise(double x)
{
    constexpr double kScale = 1e9;
    // Past this every Double is whole; below it the product stays finite.
    if (std::fabs(x) >= 1e16)
        return x;
    return std::round(x * kScale) / kScale;
}

// Dice and most totals are small: their texts are made once and shared.
QString integerText(qint64 n)
{
    constexpr qint64 kShared = 256;
    static const auto shared = [] {
        std::array<QString, kShared> texts;
        for (qint64 i = 0; i < kShared; ++i)
            texts[i] = QString::number(i);
        return texts;
    }();
    return n >= 0 && n < kShared ? shared[n] : QString::number(n);
}

} // namespace

QString FormatInteger(qint32 n)
{
    // What the mask "-#" writes for a whole number, without the mask.
    return integerText(n);
}

QString FormatDouble(double x)
{
    return NumberFormat::Format(x, QStringLiteral("-#.0###############"));
}

QString FormatDouble_sm(double x, int position)
{
    const QString t = NumberFormat::Format(x, QStringLiteral("-0.0") + QString(33, u'#'));
    const QString point = decimalCharacter();
    const qsizetype pointAt = t.indexOf(point);

    int zeroPairs = 0, ninePairs = 0;
    qsizetype zeroStart = -1, nineStart = -1;
    if (pointAt >= 0) {
        for (qsizetype k = qMax(pointAt + qsizetype(point.size()), qsizetype(position) + 1); k + 1 < t.size(); ++k) {
            if (t.at(k) != t.at(k + 1))
                continue;
            if (t.at(k) == u'0') {
                if (zeroPairs++ == 0)
                    zeroStart = k;
            } else if (t.at(k) == u'9') {
                if (ninePairs++ == 0)
                    nineStart = k;
            }
        }
    }
    if (zeroPairs == 0 && ninePairs == 0)
        return NumberFormat::Format(x, QStringLiteral("-0.0############"));
    const QString s = ninePairs >= zeroPairs ? roundUpNines(t, nineStart, point) : cutZeros(t, zeroStart, point);
    return s.left(16);
}

QString FormatRollResult(double x)
{
    // Whole numbers, nearly every result, read the same through the mask.
    if (std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 1e15 && !(x == 0 && std::signbit(x)))
        return integerText(qint64(x));
    // Not a number and the infinities have no decimals to cut (and are no error).
    if (!std::isfinite(x))
        return NumberFormat::Format(x, rollResultMask());
    // A negative count would eat integer digits; the formatted text has no
    // more decimals than the mask gives.
    const int places = qBound(0, XMLPreferences::GetPrefInteger(QStringLiteral("ResultDecimalPlaces"), 0),
                              kRollResultDecimals);
    // Decimals are rounded to the places shown, not cut: 2.05 is held as
    // 2.0499..., and with two places it shows 2.05. Without decimals the
    // whole part is shown, as dice results always were (7/2 shows 3), once
    // the binary noise is gone: 2.9999999999999996 (from 0.1 steps) is 3.
    const QString point = decimalCharacter();
    QString s = places == 0 ? NumberFormat::Format(withoutBinaryNoise(x), rollResultMask())
                            : NumberFormat::Format(x, QStringLiteral("-0.") + QString(places, u'0'));
    if (!s.contains(point)) {
        GlobalModule::xERROR(QStringLiteral("StringManipulation.FormatRollResult() : decimal not found"));
        return s;
    }
    if (places == 0) {
        s.truncate(s.indexOf(point));
        if (s.isEmpty() || s == QStringLiteral("-"))
            s = QStringLiteral("0");
    } else {
        if (s.right(places) == QString(places, u'0'))
            s.chop(places + point.size());
        if (XMLPreferences::GetPrefBoolean(QStringLiteral("SmartDecimalFormatter"), true) && s.contains(point))
            chopWhile(s, u'0');
    }
    // A value that rounds to nothing shows no sign.
    if (s == QStringLiteral("-0"))
        s = QStringLiteral("0");
    return s;
}

QString FormatInteger64(qint64 n)
{
    if (n == 0)
        return QStringLiteral("0");
    // Through the unsigned magnitude, so the most negative value has digits too.
    quint64 magnitude = n < 0 ? quint64(0) - quint64(n) : quint64(n);
    QString digits;
    while (magnitude > 0) {
        digits.prepend(QChar(u'0' + int(magnitude % 10)));
        magnitude /= 10;
    }
    return n < 0 ? u'-' + digits : digits;
}

qint64 ValInt64(const QString &text)
{
    const bool negative = text.startsWith(u'-');
    const bool hasSign = negative || text.startsWith(u'+');
    // Exact 64-bit steps; a value past the range stops at its end.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    quint64 u = 0;
    for (qsizetype i = hasSign ? 1 : 0; i < text.size(); ++i) {
        // A sign and digits only: the number ends at anything else ("7 " is 7).
        const QChar c = text.at(i);
        if (!isDigit(c))
            break;
        const int digit = c.unicode() - u'0';
        if (u > (limit - quint64(digit)) / 10) {
            u = limit;
            continue;
        }
        u = u * 10 + quint64(digit);
    }
    return negative ? qint64(quint64(0) - u) : qint64(u);
}

qint32 HexStrToInt(const QString &text)
{
    if (text.size() > 8)
        Prompts::MsgBox_vl(QStringLiteral("str is longer than an integer in HexStrToInt().  The result will probably "
                                          "not fit in the integer return value"));
    quint32 result = 0;
    quint32 place = 1;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const int digit = QStringLiteral("0123456789abcdef").indexOf(text.at(i).toLower());
        result += quint32(qMax(digit, 0)) * place;
        place *= 16; // wraps to 0 after eight places, as 32-bit arithmetic does
    }
    return qint32(result);
}

} // namespace StringManipulation
