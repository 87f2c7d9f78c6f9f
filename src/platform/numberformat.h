#pragma once
// Numbers written through a mask, as the framework's Format did, and the
// system's decimal separator that the masks write.
//
// Mask characters: "-" asks for the minus sign of a negative value (a negative
// value keeps its sign even without it, so the text always reads back as the
// same number); before the decimal point "#" and "0" write every digit of the
// integer part, each "0" there being a digit always written ("#000" gives
// "005"), and a zero integer part is written as "0"; "." writes the decimal
// separator; after it each "0" is a digit always written and each "#" a digit
// left out when it and every place after it would be trailing zeros; the
// decimal separator is left out too when no digit follows it. The last place
// is rounded to the nearest, from the exact value that the Double holds. No
// thousands separators and no exponent: "," is ignored. Other characters
// before or after the placeholders are written as they stand.
#include <QString>

namespace NumberFormat {

QString Format(double value, const QString &mask);

// The system's decimal separator, read from the default QLocale, unless set.
QString DecimalSeparator();
// Replaces it (tests, or a user choice); an empty text restores the system's.
void SetDecimalSeparator(const QString &separator);

} // namespace NumberFormat
