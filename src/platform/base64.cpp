/*
 * Wraps Qt's encoder for output and decodes by hand, collecting six bits per character and giving
 * out a byte whenever eight are ready.
 */
#include "platform/base64.h"

namespace Base64 {

namespace {

int sextet(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    // Marks a character outside the alphabet, which Decode() skips.
    return -1;
}

} // namespace

QString Encode(const QByteArray &data, int lineWidth)
{
    const QByteArray encoded = data.toBase64();
    if (lineWidth <= 0 || encoded.size() <= lineWidth)
        return QString::fromLatin1(encoded);
    QByteArray wrapped;
    // Room for the text plus two characters per line break, so appending need not reallocate.
    wrapped.reserve(encoded.size() + encoded.size() / lineWidth * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += lineWidth) {
        if (i > 0)
            wrapped += "\r\n";
        wrapped += encoded.mid(i, lineWidth);
    }
    return QString::fromLatin1(wrapped);
}

QByteArray Decode(const QByteArray &text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 3 / 4);
    quint32 buffer = 0;
    int bits = 0;
    for (const char c : text) {
        if (c == '=')
            break;
        const int value = sextet(c);
        if (value < 0)
            continue;
        // Old bits may fall off the top of buffer; only the lowest bits are still needed. "TQ=="
        // gives 19 and 16, twelve bits in all: the first eight make 0x4D, and four are left over.
        buffer = (buffer << 6) | quint32(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.append(char((buffer >> bits) & 0xFF));
        }
    }
    return bytes;
}

QByteArray Decode(const QString &text)
{
    // Non-Latin-1 characters become "?", which the decoder skips like any other.
    return Decode(text.toLatin1());
}

} // namespace Base64
