#pragma once
// How the editors read a number typed into a cell: its leading number, with
// "." or the system's decimal separator as the decimal point (the key filters
// let that separator through), 0 when the text does not begin with one.
// Whole numbers beyond 32 bits are clamped rather than wrapped.
#include <QString>

namespace CellNumbers {

double Val(const QString &text);
// The fraction dropped, clamped to the 32-bit range.
qint32 ToInt32(double value);
qint32 IntegerVal(const QString &text);

} // namespace CellNumbers
