#pragma once
// The texts in which the program shows and stores numbers: dice results with
// the decimal places the preferences ask for, Doubles without the noise of
// their binary fraction, plain Integer and Double texts, 64-bit integers, and
// hexadecimal text read back into an Integer.
#include <QString>

namespace StringManipulation {

// The decimal digits of n, "-" in front of a negative value.
QString FormatInteger(qint32 n);
// x with at least one and at most sixteen decimals.
QString FormatDouble(double x);
// x without the trailing noise of its binary fraction: runs of "0" or "9"
// after the decimal character and beyond the first position + 1 characters
// are cut or rounded up; at most 16 characters then. Callers pass 5.
QString FormatDouble_sm(double x, int position);
// A dice result cut (not rounded) to the preference "ResultDecimalPlaces",
// trailing zeros dropped when "SmartDecimalFormatter" is on.
QString FormatRollResult(double x);

// 64-bit integers to decimal text and back. The reader takes every character
// after an optional leading "-" as a digit, other characters counting as 0.
QString FormatInteger64(qint64 n);
qint64 ValInt64(const QString &text);

// Hexadecimal digits (either letter case; other characters count as 0) as a
// 32-bit Integer; only the last eight characters decide the value, and a
// longer text draws a console notice.
qint32 HexStrToInt(const QString &text);

} // namespace StringManipulation
