#pragma once
// How the preferences window reads its number fields: the number the text
// begins with ("." the decimal point; 0 when it begins with none), and that
// number as an Integer preference, fraction dropped and clamped to the
// Integer range.
#include <QString>

namespace PreferencesNumbers {

// Infinite (with the text's sign) when the number lies beyond a Double.
double FieldNumber(const QString &text);
qint32 WholeNumber(double number);
// The two together: the Integer a field's text stores.
qint32 FieldInteger(const QString &text);

} // namespace PreferencesNumbers
