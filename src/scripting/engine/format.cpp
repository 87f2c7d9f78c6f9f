// Format(number, spec): the number masks of the language.
#include "scripting/engine/builtins.h"

#include "platform/numbers.h"

#include <cmath>

namespace rbs {

namespace {

// Splits the spec at each semicolon that has no backslash before it. The backslash stays in the
// piece with its character, since readMask and render look for escapes again: "0\;;0" gives "0\;"
// and "0". The result has at least one entry, so parts.at(0) in formatNumber exists even for a
// spec with no semicolon.
QStringList sections(const QString &spec)
{
    QStringList out;
    QString current;
    for (qsizetype i = 0; i < spec.size(); ++i) {
        const QChar c = spec.at(i);
        if (c == u'\\' && i + 1 < spec.size()) {
            current += c;
            current += spec.at(++i);
        } else if (c == u';') {
            out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    out.push_back(current);
    return out;
}

// What one section asks for. The Places counts take both # and 0, the Zeros counts just the 0
// digits, so Places limits the digits and Zeros sets how many must show.
struct Mask {
    int intPlaces = 0, intZeros = 0, fracPlaces = 0, fracZeros = 0, expZeros = 0;
    bool thousands = false, percent = false, point = false, scientific = false, hasSign = false;
};

// First pass over a section: it counts placeholders and notes flags before any digit is written,
// because rounding and padding depend on the whole mask. Escapes are skipped here and printed by
// render, so both loops must agree on what counts as a mask character.
Mask readMask(const QString &sec)
{
    Mask m;
    bool afterPoint = false, inExponent = false;
    for (qsizetype i = 0; i < sec.size(); ++i) {
        const QChar c = sec.at(i);
        if (c == u'\\') {
            ++i;
        } else if (inExponent && (c == u'0' || c == u'#')) {
            ++m.expZeros;
        } else if (c == u'#' || c == u'0') {
            if (afterPoint) {
                ++m.fracPlaces;
                m.fracZeros += c == u'0';
            } else {
                ++m.intPlaces;
                m.intZeros += c == u'0';
            }
        } else if (c == u'.' && !afterPoint) {
            afterPoint = m.point = true;
        } else if (c == u',' && !afterPoint) {
            m.thousands = true;
        } else if (c == u'%') {
            m.percent = true;
        } else if (c == u'+' || c == u'-') {
            // A sign inside the exponent belongs to the exponent and must not switch off the
            // automatic minus of the number.
            m.hasSign = m.hasSign || !inExponent;
        } else if ((c == u'e' || c == u'E') && i + 1 < sec.size()
                   && QStringLiteral("+-0#").contains(sec.at(i + 1))) {
            m.scientific = inExponent = true;
        }
    }
    return m;
}

// Puts a comma wherever a multiple of three digits remains: "1234567" has 6 left at i = 1 and 3
// left at i = 4, giving "1,234,567". It expects bare digits with no sign.
QString groupThousands(const QString &digits)
{
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u',';
        out += digits.at(i);
    }
    return out;
}

// Expects the magnitude in value, with the sign passed apart in negative. It first prepares the
// integer and fraction digits, then walks the section again to place them among the literal
// characters.
QString render(double value, const QString &sec, bool negative)
{
    const Mask m = readMask(sec);
    // The callers pass finite values, but a very large one can become infinite here, which the
    // test for the exponent below then catches.
    if (m.percent)
        value *= 100;
    int exponent = 0;
    // An infinity or NaN has no exponent: it is shown as it is.
    if (m.scientific && value != 0 && std::isfinite(value)) {
        // Leaves as many digits before the point as the mask has integer places: 12345 with
        // "0.0e+0" gets exponent 4 and value 1.2345, with "##0.0e+0" exponent 2 and value 123.45.
        exponent = int(std::floor(std::log10(value))) - (std::max(m.intPlaces, 1) - 1);
        value /= std::pow(10.0, exponent);
        // Rounding can add a digit: 9.996 with "0.00e+0" would become 10.00, so it is divided once
        // more and shown as 1.00e+1.
        if (std::round(value * std::pow(10.0, m.fracPlaces)) >= std::pow(10.0, m.fracPlaces + std::max(m.intPlaces, 1))) {
            value /= 10;
            ++exponent;
        }
    }
    const QString number = QString::number(value, 'f', m.fracPlaces);
    const qsizetype dot = number.indexOf(u'.');
    QString intDigits = dot < 0 ? number : number.left(dot);
    QString frac = dot < 0 ? QString() : number.mid(dot + 1);
    if (intDigits == u"0" && m.intZeros == 0)
        intDigits.clear();
    while (intDigits.size() < m.intZeros)
        intDigits.prepend(u'0');
    // Rounding filled all fraction places; zeros that only # asked for go again: 1.5 with "0.0##"
    // is "1.500" here and ends as "1.5".
    while (frac.size() > m.fracZeros && frac.endsWith(u'0'))
        frac.chop(1);
    // Grouping follows the zero padding, so 7 with "0,000" gives "0,007", and precedes the minus,
    // which would otherwise be counted as a digit.
    if (m.thousands)
        intDigits = groupThousands(intDigits);
    if (negative && !m.hasSign && (!intDigits.isEmpty() || !frac.isEmpty()))
        intDigits.prepend(u'-');

    QString out;
    bool intDone = false, afterPoint = false, inExponent = false;
    // The first placeholder writes the whole integer part and later ones nothing, so a number
    // wider than its mask keeps all its digits.
    auto emitInt = [&]() {
        if (!intDone)
            out += intDigits;
        intDone = true;
    };
    for (qsizetype i = 0; i < sec.size(); ++i) {
        const QChar c = sec.at(i);
        if (c == u'\\' && i + 1 < sec.size()) {
            out += sec.at(++i);
        } else if (inExponent && (c == u'0' || c == u'#' || c == u'+' || c == u'-')) {
            continue;
        } else if (c == u'#' || c == u'0') {
            if (!afterPoint)
                emitInt();
        } else if (c == u',' && !afterPoint) {
            continue;
        } else if (c == u'.' && !afterPoint) {
            // A mask may start with the point, as ".00" does, so the integer part is written here
            // if no placeholder has done it.
            emitInt();
            afterPoint = true;
            out += u'.';
            out += frac;
        } else if (c == u'+') {
            out += negative ? u'-' : u'+';
        } else if (c == u'-') {
            if (negative)
                out += u'-';
        } else if ((c == u'e' || c == u'E') && m.scientific && !inExponent) {
            emitInt();
            inExponent = true;
            const bool plus = i + 1 < sec.size() && sec.at(i + 1) == u'+';
            out += c;
            if (exponent < 0)
                out += u'-';
            else if (plus)
                out += u'+';
            // The whole exponent is written at the e, padded to the mask's width, so 4 with "e+00"
            // gives "e+04"; the mask characters after it are then skipped.
            out += QStringLiteral("%1").arg(std::abs(exponent), std::max(m.expZeros, 1), 10, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    // A section without placeholders still shows the number, in front of its text: 0.25 with "%"
    // gives "25%".
    if (!intDone && !m.point)
        out.prepend(intDigits);
    return out;
}

} // namespace

QString formatNumber(double value, const QString &spec)
{
    if (spec.isEmpty() || std::isnan(value) || std::isinf(value))
        return Numbers::doubleText(value);
    const QStringList parts = sections(spec);
    // The second section gets the magnitude and no automatic minus, so it must show the sign
    // itself: -5 with "0;(0)" gives "(5)". The choice uses the value before rounding.
    if (value < 0 && parts.size() >= 2)
        return render(-value, parts.at(1), false);
    if (value == 0 && parts.size() >= 3)
        return render(0, parts.at(2), false);
    return render(std::fabs(value), parts.at(0), value < 0);
}

} // namespace rbs
