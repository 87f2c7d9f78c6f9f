#include "platform/numbers.h"

#include <cmath>

namespace Numbers {

namespace {

int digitOf(QChar c)
{
    const char16_t u = c.toLower().unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

double radixVal(QStringView text, int start, int radix)
{
    double value = 0;
    for (int i = start; i < text.size(); ++i) {
        const int digit = digitOf(text.at(i));
        if (digit < 0 || digit >= radix)
            break;
        value = value * radix + digit;
    }
    // Hexadecimal literals are 32-bit patterns, as the framework read them.
    if (radix == 16 && value >= 2147483648.0 && value < 4294967296.0)
        value -= 4294967296.0;
    return value;
}

} // namespace

namespace {

double readVal(QStringView input, bool *overflow)
{
    // A few digits alone, as counts and sides mostly are: read at once.
    if (!input.isEmpty() && input.size() <= 15) {
        qint64 whole = 0;
        qsizetype k = 0;
        for (; k < input.size(); ++k) {
            const char16_t u = input[k].unicode();
            if (u < u'0' || u > u'9')
                break;
            whole = whole * 10 + (u - u'0');
        }
        if (k == input.size())
            return double(whole);
    }
    const QStringView text = input.trimmed();
    if (text.size() >= 2 && text.at(0) == u'&') {
        const QChar kind = text.at(1).toLower();
        if (kind == u'h')
            return radixVal(text, 2, 16);
        if (kind == u'b')
            return radixVal(text, 2, 2);
        if (kind == u'o')
            return radixVal(text, 2, 8);
    }
    int i = 0;
    const int n = int(text.size());
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+'))
        ++i;
    const int digitsStart = i;
    while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128)
        ++i;
    const int digitsEnd = i;
    if (i < n && text.at(i) == u'.') {
        ++i;
        while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128)
            ++i;
    }
    const int fractionEnd = i;
    if (i == digitsStart || (i == digitsStart + 1 && text.at(digitsStart) == u'.'))
        return 0;
    int end = i;
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        int j = i + 1;
        if (j < n && (text.at(j) == u'-' || text.at(j) == u'+'))
            ++j;
        const int expStart = j;
        while (j < n && text.at(j).isDigit() && text.at(j).unicode() < 128)
            ++j;
        if (j > expStart)
            end = j;
    }
    if (end == digitsEnd && end - digitsStart <= 15) {
        // A plain whole number, the usual case in roll texts: exact without
        // the general reader.
        qint64 whole = 0;
        for (int k = digitsStart; k < end; ++k)
            whole = whole * 10 + (text.at(k).unicode() - u'0');
        return text.at(0) == u'-' ? -double(whole) : double(whole);
    }
    if (end == fractionEnd && end > digitsEnd + 1 && digitsEnd > digitsStart && end - digitsStart <= 16
        && text.at(0) != u'+') {
        // A plain decimal of at most fifteen digits: both the digits and the
        // power of ten are exact doubles, so their quotient is the correctly
        // rounded value the general reader gives, without its first-use cost.
        static constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        qint64 digits = 0;
        for (int k = digitsStart; k < end; ++k)
            if (k != digitsEnd)
                digits = digits * 10 + (text.at(k).unicode() - u'0');
        const double value = double(digits) / kTens[end - digitsEnd - 1];
        return text.at(0) == u'-' ? -value : value;
    }
    bool ok = false;
    const double v = text.left(end).toDouble(&ok);
    if (!ok && overflow)
        *overflow = std::isinf(v);
    return ok ? v : 0;
}

} // namespace

double val(const QString &text)
{
    return readVal(text, nullptr);
}

double val(QStringView text, bool *overflow)
{
    if (overflow)
        *overflow = false;
    return readVal(text, overflow);
}

bool valOverflows(const QString &text)
{
    bool overflow = false;
    readVal(text, &overflow);
    return overflow;
}

QString integerText(qint64 value)
{
    return QString::number(value);
}

QString doubleText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Whole numbers print without a fraction; others with up to seven
    // significant digits, as the framework's Str did.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    QString s = QString::number(value, 'g', 7);
    if (s.contains(u'e')) {
        // Keep the framework's exponent form: mantissa, "e", sign, digits.
        s.replace(QStringLiteral("e+0"), QStringLiteral("e+")).replace(QStringLiteral("e-0"), QStringLiteral("e-"));
    }
    return s;
}

QString hexText(qint64 value)
{
    return QString::number(quint32(value), 16).toUpper();
}

} // namespace Numbers
