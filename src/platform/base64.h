#pragma once
// MIME Base64 (RFC 2045) as the framework offered it: lines of a given width
// joined by CR LF, and a decoder that skips every character outside the
// alphabet, so that line breaks, indentation and stray marks in stored files
// never spoil the data.
#include <QByteArray>
#include <QString>

namespace Base64 {

// Lines of lineWidth characters (the last may be shorter) joined by CR LF,
// with no break after the last; a width of 0 or less gives one line.
QString Encode(const QByteArray &data, int lineWidth = 0);

// Characters outside A-Z, a-z, 0-9, "+" and "/" are skipped; the first "="
// ends the data. Bits that do not fill a byte at the end are dropped.
QByteArray Decode(const QByteArray &text);
QByteArray Decode(const QString &text);

} // namespace Base64
