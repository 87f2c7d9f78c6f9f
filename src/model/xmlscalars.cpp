// Scalar values of the format: their texts and the escapes of blank texts.
// String_ToXML is the one routine that creates a scalar element; the other
// writers build their text and hand it on with their type name.
#include "model/xmlcodec_p.h"
#include "model/xmlreaders_p.h"
#include "model/xmlsink_p.h"
#include "model/xmlmodule.h"

#include "core/xmllayout.h"
#include "core/xmltextwriter.h"

#include "platform/folderitem.h"
#include "platform/numbers.h"
#include "platform/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace XMLmodule {

namespace {

const QString kLineEndToken = QStringLiteral("[65.6F.6C]");
const QString kScalarSpaceToken = QStringLiteral("[00100000]");

bool plainLineFeed()
{
    static const bool plain = Text::EndOfLine() == u"\n";
    return plain;
}

// The text with each carriage return, alone or before a line feed, made a
// line feed, in one pass into a text of its own: QString::replace moves the
// rest of the text again for every 1,024 places it finds, which on a long
// cell of CR LF lines took seconds.
QString withLineFeeds(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    QChar *to = out.data();
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype found = text.indexOf(u'\r', at);
        const qsizetype end = found < 0 ? text.size() : found;
        to = std::copy(text.data() + at, text.data() + end, to);
        if (found < 0)
            break;
        *to++ = u'\n';
        at = found + 1;
        if (at < text.size() && text[at] == u'\n')
            ++at;
    }
    out.truncate(to - out.constData());
    return out;
}

QString withPlatformLineEnds(QString text)
{
    if (plainLineFeed() && !text.contains(u'\r'))
        return text; // nothing to change: spare the scans and the copy
    text = withLineFeeds(text);
    return plainLineFeed() ? text : text.replace(QStringLiteral("\n"), Text::EndOfLine());
}

// The value of a number text in the plain form the program writes: an
// optional "-", digits, optionally "." and digits, optionally an exponent,
// nothing else. Numbers::val gives the same value for such a text (both
// round correctly); it is only slower, so every other text goes to it.
bool plainNumber(QStringView text, double *value)
{
    constexpr qsizetype kLongest = 64;
    const qsizetype n = text.size();
    if (n == 0 || n > kLongest)
        return false;
    char bytes[kLongest];
    qsizetype i = 0;
    auto digits = [&] {
        const qsizetype start = i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i > start;
    };
    if (text[0] == u'-')
        ++i;
    if (!digits())
        return false;
    if (i < n && text[i] == u'.') {
        ++i;
        if (!digits())
            return false;
    }
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'-' || text[i] == u'+'))
            ++i;
        if (!digits())
            return false;
    }
    if (i != n)
        return false;
    for (qsizetype k = 0; k < n; ++k)
        bytes[k] = char(text[k].unicode());
    const auto result = std::from_chars(bytes, bytes + n, *value);
    // Out of range (overflow, underflow to zero): Numbers::val decides.
    return result.ec == std::errc() && result.ptr == bytes + n;
}

double numberValue(QStringView text)
{
    double value = 0;
    return plainNumber(text, &value) ? value : Numbers::val(text.toString());
}

// Shortest digits that read back to value, in the given form.
QString shortestDigits(double value, std::chars_format form)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, form);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

// Plain digits up to this length; longer ones take the exponent form.
constexpr int kLongestPlainDouble = 32;

} // namespace

QString DoubleText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    QString text = shortestDigits(value, std::chars_format::fixed);
    if (text.size() > kLongestPlainDouble)
        return shortestDigits(value, std::chars_format::scientific);
    if (!text.contains(u'.'))
        text.append(QStringLiteral(".0"));
    return text;
}

double DoubleFromText(const QString &text)
{
    if (double value = 0; plainNumber(text, &value))
        return value;
    const QString t = text.trimmed();
    if (Text::Equals(t, QStringLiteral("INF")))
        return std::numeric_limits<double>::infinity();
    if (Text::Equals(t, QStringLiteral("-INF")))
        return -std::numeric_limits<double>::infinity();
    if (Text::Equals(t, QStringLiteral("NAN")))
        return std::numeric_limits<double>::quiet_NaN();
    return Numbers::val(t);
}

namespace detail {

namespace {

// Whether text holds a character that stays (XML carries it) and is no
// space: the text is then not blank, whatever else is dropped. Looked for
// near the start only, where almost every text has one.
bool surelyNotBlank(const QString &text)
{
    constexpr qsizetype kLooked = 4096;
    const qsizetype end = std::min(text.size(), kLooked);
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text.at(i);
        if (c.unicode() > 0x20 && c.unicode() < 0xD800 && !c.isSpace())
            return true;
    }
    return false;
}

} // namespace

void WriteString(ValueSink &sink, const QString &input, const QString &name, int level, bool closing,
                 const QString &typeName)
{
    sink.open(SafeElementName(name), level);
    sink.attribute(QStringLiteral("Type"), typeName);
    // A long text that a document in pieces writes a part at a time (never
    // a blank one: its escapes need the whole text).
    if (!surelyNotBlank(input) || !sink.longText(input)) {
        // Characters XML cannot carry would make the whole document unreadable.
        QString text = withPlatformLineEnds(XmlLayout::xmlSafeText(input));
        // Blank (spaces and line ends only, or nothing): looked at in place, as
        // almost every text stops at its first character.
        if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); })) {
            text.replace(Text::EndOfLine(), kLineEndToken);
            text.replace(u' ', kScalarSpaceToken);
        }
        if (!text.isEmpty())
            sink.text(text);
    }
    sink.close(level, closing);
}

LongText::LongText(QString input) : mInput(std::move(input)) {}

bool LongText::next(QString &out, qsizetype chars)
{
    if (mAt == mInput.size())
        return false;
    qsizetype end = std::min(mInput.size(), mAt + std::max(chars, qsizetype(2)));
    // A surrogate pair stays in one part: its halves alone would be dropped
    // as characters XML cannot carry.
    if (end < mInput.size() && mInput.at(end - 1).isHighSurrogate())
        --end;
    const bool last = end == mInput.size();
    mPart.resize(0); // the room of the parts before serves again
    if (mReturnHeld)
        mPart.append(u'\r');
    mPart.append(QStringView(mInput).sliced(mAt, end - mAt));
    mAt = end;
    // The same steps as for a whole text, part by part; a carriage return
    // at a part's end waits for the next part, where a line feed may
    // follow it.
    QString safe = XmlLayout::xmlSafeText(mPart);
    mReturnHeld = !last && safe.endsWith(u'\r');
    if (mReturnHeld)
        safe.chop(1);
    const QString text = withPlatformLineEnds(std::move(safe));
    XmlLayout::appendEscapedText(out, text, QStringView(mBefore, mBeforeSize));
    // The last two characters, for a "]]>" across parts.
    for (qsizetype i = std::max(qsizetype(0), text.size() - 2); i < text.size(); ++i) {
        if (mBeforeSize == 2) {
            mBefore[0] = mBefore[1];
            mBeforeSize = 1;
        }
        mBefore[mBeforeSize++] = text.at(i).unicode();
    }
    return true;
}

QString ColorText(const Color &value)
{
    return QString::number(value.red()) + u',' + QString::number(value.green()) + u',' + QString::number(value.blue());
}

QString BooleanText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

} // namespace detail

void String_ToXML(const QString &input, QDomNode &node, QDomDocument &doc, const QString &name, int indentLevel,
                  bool closingTag, const QString &typeName)
{
    detail::DomSink sink(node, doc);
    detail::WriteString(sink, input, name, indentLevel, closingTag, typeName);
}

void Integer_ToXML(qint32 value, QDomNode &node, QDomDocument &doc, const QString &name, int indentLevel,
                   bool closingTag, const QString &typeName)
{
    String_ToXML(QString::number(value), node, doc, name, indentLevel, closingTag, typeName);
}

void Int64_ToXML(qint64 value, QDomNode &node, QDomDocument &doc, const QString &name, int indentLevel,
                 bool closingTag, const QString &typeName)
{
    String_ToXML(QString::number(value), node, doc, name, indentLevel, closingTag, typeName);
}

void Double_ToXML(double value, QDomNode &node, QDomDocument &doc, const QString &name, int indentLevel,
                  bool closingTag, const QString &typeName)
{
    String_ToXML(DoubleText(value), node, doc, name, indentLevel, closingTag, typeName);
}

void Boolean_ToXML(bool value, QDomNode &node, QDomDocument &doc, const QString &name, int indentLevel,
                   bool closingTag)
{
    String_ToXML(detail::BooleanText(value), node, doc, name, indentLevel, closingTag, QStringLiteral("Boolean"));
}

void Date_ToXML(const Date &value, QDomNode &node, QDomDocument &doc, const QString &name, int indentLevel,
                bool closingTag)
{
    Double_ToXML(value.totalSeconds(), node, doc, name, indentLevel, closingTag, QStringLiteral("Date"));
}

void Color_ToXML(const Color &value, QDomNode &node, QDomDocument &doc, const QString &name, int indentLevel,
                 bool closingTag)
{
    String_ToXML(detail::ColorText(value), node, doc, name, indentLevel, closingTag, QStringLiteral("Color"));
}

void FolderItem_ToXML(const FolderItemPtr &item, QDomNode &node, QDomDocument &doc, const QString &name,
                      int indentLevel, bool closingTag)
{
    String_ToXML(item ? item->AbsolutePath() : QString(), node, doc, name, indentLevel, closingTag,
                 QStringLiteral("FolderItem"));
}

namespace detail {

QString StringFromText(const QString &text)
{
    // Almost every text holds neither a carriage return nor the "[" of an
    // escape: two searches of the fast kind settle it, however long the text.
    if (plainLineFeed() && !text.contains(u'\r') && !text.contains(u'['))
        return text;
    QString out = withPlatformLineEnds(text);
    if (!out.contains(u'['))
        return out; // neither blank-text escape can be in it
    out = Text::ReplaceAll(out, kScalarSpaceToken, QStringLiteral(" "));
    return Text::ReplaceAll(out, kLineEndToken, Text::EndOfLine());
}

qint32 IntegerFromText(const QString &text)
{
    // Up to nine digits, as the program writes counts and sizes, are their
    // value as they stand.
    if (const qsizetype n = text.size(); n > 0 && n <= 9) {
        qint32 digits = 0;
        qsizetype i = 0;
        for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i)
            digits = digits * 10 + (text[i].unicode() - u'0');
        if (i == n)
            return digits;
    }
    // The fraction is dropped toward zero; texts beyond the 32-bit range
    // stop at its ends rather than wrapping round.
    const double value = std::trunc(numberValue(text));
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (value <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(value);
}

qint64 Int64FromText(const QString &text)
{
    // Every character after an optional "-" is one decimal digit, a non-digit
    // counting as 0; arithmetic wraps in 64 bits instead of overflowing.
    if (text.isEmpty())
        return 0;
    const bool negative = text.at(0) == u'-';
    quint64 value = 0;
    for (int i = negative ? 1 : 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        value = value * 10 + ((c >= u'0' && c <= u'9') ? quint64(c - u'0') : 0);
    }
    return qint64(negative ? quint64(0) - value : value);
}

Color ColorFromText(const QString &text)
{
    // The first three comma-separated fields; a missing one counts as 0.
    const QList<QStringView> fields = QStringView(text).split(u',');
    auto component = [&fields](int field) {
        const double v = field < fields.size() ? numberValue(fields.at(field)) : 0;
        return std::isnan(v) ? 0 : int(qBound(-1.0, std::trunc(v), 256.0));
    };
    return Color(component(0), component(1), component(2));
}

} // namespace detail

FolderItemPtr FolderItem_FromXML(const QDomNode &node) { return detail::ReadFolderItem(detail::DomNodeRef(node)); }

QString String_FromXML(const QDomNode &node)
{
    return detail::StringFromText(detail::FirstChildText(detail::DomNodeRef(node)));
}

qint32 Integer_FromXML(const QDomNode &node)
{
    return detail::IntegerFromText(detail::FirstChildText(detail::DomNodeRef(node)));
}

qint64 Int64_FromXML(const QDomNode &node)
{
    return detail::Int64FromText(detail::FirstChildText(detail::DomNodeRef(node)));
}

double Double_FromXML(const QDomNode &node)
{
    return DoubleFromText(detail::FirstChildText(detail::DomNodeRef(node)));
}

bool Boolean_FromXML(const QDomNode &node) { return detail::ReadBoolean(detail::DomNodeRef(node)); }

Date Date_FromXML(const QDomNode &node) { return Date(Double_FromXML(node)); }

Color Color_FromXML(const QDomNode &node) { return detail::ColorFromText(String_FromXML(node)); }

} // namespace XMLmodule
