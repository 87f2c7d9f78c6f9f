/*
 * Turns text into Latin-1 bytes for sending and back. EncodeFilePing works on Encode's result, so
 * its input is already one byte per character. Decode leaves character references as they are, for
 * the XML parser to resolve.
 */
#include "net/latin1.h"

namespace NetLatin1 {

QByteArray Encode(const QString &xml)
{
    QByteArray out;
    out.reserve(xml.size());
    const qsizetype n = xml.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = xml.at(i).unicode();
        if (c < 0x100) {
            out.append(char(c));
            continue;
        }
        // A surrogate pair makes one reference: U+1F600, held as D83D DE00, goes out as
        // "&#128512;", and ++i skips its second half.
        char32_t code = c;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(xml.at(i + 1).unicode()))
            code = QChar::surrogateToUcs4(c, xml.at(++i).unicode());
        else if (QChar::isSurrogate(c))
            code = 0xFFFD; // a lone half of a pair is no character
        out.append("&#");
        out.append(QByteArray::number(quint32(code)));
        out.append(';');
    }
    return out;
}

QByteArray EncodeFilePing(const QString &xml)
{
    const QByteArray latin1 = Encode(xml);
    QByteArray out;
    out.reserve(latin1.size());
    bool inMarkup = false;
    for (const char c : latin1) {
        if (c == '<')
            inMarkup = true;
        else if (c == '>')
            inMarkup = false;
        // Tags stay untouched, as a reference inside an element name would break the XML.
        if (!inMarkup && (c == ':' || c == '*'))
            out.append(c == ':' ? "&#58;" : "&#42;");
        else
            out.append(c);
    }
    return out;
}

QString Decode(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes);
}

} // namespace NetLatin1
