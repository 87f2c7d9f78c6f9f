#pragma once
// Numbers to text and back, as the original framework did it.
#include <QString>

namespace Numbers {

// The leading numeric part of a text (sign, digits, ".", fraction, exponent),
// 0 when there is none; "&h" reads hexadecimal digits, "&b" binary, "&o" octal.
double val(const QString &text);
// val of a piece of a text; overflow, when given, receives valOverflows.
double val(QStringView text, bool *overflow);
// Whether the number a text begins with lies beyond the range of a Double
// (four hundred digits "1"): val reads it as 0.
bool valOverflows(const QString &text);

// The standard decimal texts of an Integer and of a Double.
QString integerText(qint64 value);
QString doubleText(double value);

// Hexadecimal digits of an Integer, upper case, no prefix, no leading zeros.
QString hexText(qint64 value);

} // namespace Numbers
