// Element names for keys. Keys that are valid XML names are written as they
// are, so ordinary files keep their plain look; any other key (a leading
// digit, a colon, punctuation, the empty key) is written in a reversible form:
// "_-" followed by the key's UTF-8 bytes, ASCII letters and digits as they
// are and every other byte as "_" and two hexadecimal digits. Keys that
// themselves begin with "_-" take that form too, so reading back never
// mistakes a plain key for an escaped one.
#include "model/xmlmodule.h"

namespace XMLmodule {

namespace {

const QString kEscapePrefix = QStringLiteral("_-");
const QString kSpaceToken = QStringLiteral("___");

bool isAsciiAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isNameStart(QChar c)
{
    const char16_t u = c.unicode();
    if (u == u'_' || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'))
        return true;
    return u >= 0xC0 && !c.isSurrogate() && c.isLetter();
}

bool isNameChar(QChar c)
{
    const char16_t u = c.unicode();
    if (isNameStart(c) || u == u'-' || u == u'.' || (u >= u'0' && u <= u'9'))
        return true;
    return u >= 0xC0 && !c.isSurrogate() && (c.isLetterOrNumber() || c.isMark());
}

QString escapeKey(const QString &key)
{
    QString out = kEscapePrefix;
    const QByteArray bytes = key.toUtf8();
    for (const char c : bytes) {
        if (isAsciiAlnum(c))
            out.append(QLatin1Char(c));
        else
            out.append(u'_').append(QString::number(uchar(c), 16).toUpper().rightJustified(2, u'0'));
    }
    return out;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// The key of an escaped name; false when name is not one (an old plain key
// that merely starts with the prefix).
bool unescapeName(const QString &name, QString *key)
{
    // Told inline: asked for every value of a file, and nearly always false.
    if (name.size() < 2 || name.at(0) != u'_' || name.at(1) != u'-')
        return false;
    QByteArray bytes;
    for (int i = kEscapePrefix.size(); i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.unicode() < 128 && isAsciiAlnum(char(c.unicode()))) {
            bytes.append(char(c.unicode()));
            continue;
        }
        if (c != u'_' || i + 2 >= name.size() || hexDigit(name.at(i + 1)) < 0 || hexDigit(name.at(i + 2)) < 0)
            return false;
        bytes.append(char(hexDigit(name.at(i + 1)) * 16 + hexDigit(name.at(i + 2))));
        i += 2;
    }
    const QString decoded = QString::fromUtf8(bytes);
    if (decoded.toUtf8() != bytes)
        return false;
    *key = decoded;
    return true;
}

} // namespace

bool IsValidElementName(const QString &name)
{
    if (name.isEmpty() || !isNameStart(name.at(0)))
        return false;
    for (const QChar c : name)
        if (!isNameChar(c))
            return false;
    return true;
}

QString Dictionary_PrepKey(const QString &key)
{
    return QString(key).replace(u' ', kSpaceToken);
}

QString Dictionary_DePrepKey(const QString &name)
{
    return QString(name).replace(kSpaceToken, QStringLiteral(" "));
}

QString KeyToElementName(const QString &key)
{
    if (IsValidElementName(key) && !key.startsWith(kEscapePrefix))
        return key;
    return escapeKey(key);
}

QString ElementNameToKey(const QString &name)
{
    QString key;
    return unescapeName(name, &key) ? key : name;
}

QString DictionaryKeyToElementName(const QString &key)
{
    const QString prepared = Dictionary_PrepKey(key);
    if (IsValidElementName(prepared) && !prepared.startsWith(kEscapePrefix) && Dictionary_DePrepKey(prepared) == key)
        return prepared;
    return escapeKey(key);
}

QString ElementNameToDictionaryKey(const QString &name)
{
    QString key;
    return unescapeName(name, &key) ? key : Dictionary_DePrepKey(name);
}

} // namespace XMLmodule
