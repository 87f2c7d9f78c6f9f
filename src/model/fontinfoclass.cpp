/*
 * Turns the attribute text of a font tag into a font name, size and colour. The parsing
 * constructor starts from the defaults, cuts the text into names and values and hands each pair to
 * applyAttribute, which sends sizes to setSize and colours to SetColor. A size out of range is
 * clamped and an unknown colour leaves the old one, both with an error report, so parsing
 * continues.
 */
#include "model/fontinfoclass.h"

#include "core/globalmodule.h"
#include "core/xmlpreferences.h"
#include "model/numberformatting.h"
#include "model/stringmanipulation.h"
#include "platform/dictionary.h"
#include "platform/numbers.h"
#include "platform/text.h"

#include <array>
#include <cctype>
#include <cmath>
#include <utility>

namespace {

struct NamedColour {
    const char *name;
    Color colour;
};

// The array size must follow the rows: a larger count would leave entries with a null name for
// SetColor to compare.
constexpr std::array<NamedColour, 14> kColourNames{{
    {"aqua", Color(0, 255, 255)},
    {"black", Color(0, 0, 0)},
    {"blue", Color(0, 0, 255)},
    {"darkblue", Color(0, 0, 204)},
    {"green", Color(0, 255, 0)},
    {"lavendar", Color(153, 204, 255)},
    {"maroon", Color(204, 0, 0)},
    {"olive", Color(0, 204, 0)},
    {"orange", Color(255, 153, 0)},
    {"pink", Color(255, 153, 255)},
    {"purple", Color(204, 0, 255)},
    {"red", Color(255, 0, 0)},
    {"white", Color(255, 255, 255)},
    {"yellow", Color(255, 255, 204)},
}};

} // namespace

FontInfoClass::FontInfoClass()
    : mSize(XMLPreferences::GetPrefInteger(QStringLiteral("ChatTextSize"), 12))
{
}

// The call that reaches SetColor from here runs this class's own version, even while a derived
// object is being built.
FontInfoClass::FontInfoClass(const QString &attributes)
    : FontInfoClass()
{
    // HTML attribute syntax: a name, optionally "=" and a value that is
    // quoted ('...' or "...") or runs to the next white space. A value never
    // holds another attribute: "face=Drifter size=12" is two of them.
    const qsizetype n = attributes.size();
    const auto skipSpace = [&](qsizetype &i) {
        while (i < n && attributes.at(i).isSpace())
            ++i;
    };
    qsizetype i = 0;
    while (true) {
        skipSpace(i);
        if (i >= n)
            break;
        const qsizetype nameStart = i;
        // Each round consumes at least one character, of the name or the "=" below, so the loop
        // ends even on text such as "===".
        while (i < n && !attributes.at(i).isSpace() && attributes.at(i) != u'=')
            ++i;
        const QString name = attributes.mid(nameStart, i - nameStart);
        skipSpace(i);
        QString value;
        if (i < n && attributes.at(i) == u'=') {
            ++i;
            skipSpace(i);
            if (i < n && (attributes.at(i) == u'"' || attributes.at(i) == u'\'')) {
                const QChar quote = attributes.at(i);
                const qsizetype close = attributes.indexOf(quote, i + 1);
                // Without a closing quote the value runs to the end and i becomes n + 1, so later
                // tests must compare with < or >=, not equality.
                const qsizetype end = close < 0 ? n : close;
                value = attributes.mid(i + 1, end - i - 1);
                i = end + 1;
            } else {
                const qsizetype valueStart = i;
                while (i < n && !attributes.at(i).isSpace())
                    ++i;
                value = attributes.mid(valueStart, i - valueStart);
            }
        }
        applyAttribute(name, Text::Trim(value));
    }
}

void FontInfoClass::applyAttribute(const QString &keyword, const QString &value)
{
    if (Text::Equals(keyword, QStringLiteral("face")) || Text::Equals(keyword, QStringLiteral("name")))
        mName = value;
    else if (Text::Equals(keyword, QStringLiteral("size")))
        setSize(value);
    else if (Text::Equals(keyword, QStringLiteral("color")))
        SetColor(value);
}

void FontInfoClass::setSize(const QString &value)
{
    const double size = std::trunc(Numbers::val(value));
    // NaN needs its own test because its comparisons are false, and the range is checked before
    // the cast because converting a double beyond qint32 is undefined. 12.7 is stored as 12, 5000
    // as 1000, -3 as 0.
    if (std::isnan(size) || size < 0 || size > kMaxSize) {
        GlobalModule::xERROR(QStringLiteral("FontInfoClass : font size out of range - ") + value);
        mSize = std::isnan(size) || size < 0 ? 0 : kMaxSize;
        return;
    }
    mSize = qint32(size);
}

void FontInfoClass::SetColor(const QString &text)
{
    QString t = Text::Trim(text);
    if (t.startsWith(u'#') || t.startsWith(u'&'))
        t = Text::Trim(t.mid(1));
    for (const NamedColour &named : kColourNames) {
        if (Text::Equals(t, QLatin1String(named.name))) {
            mColor = named.colour;
            return;
        }
    }
    // Hex digits only: a name this program does not know keeps the colour
    // it had, instead of reading as whatever its letters spell in hex.
    for (const QChar c : t) {
        // Characters past ASCII become 0, which is no hex digit and stays within the range
        // isxdigit accepts.
        if (!isxdigit(c.unicode() < 128 ? c.toLatin1() : 0)) {
            GlobalModule::xERROR(QStringLiteral("FontInfoClass : unknown colour - ") + text);
            return;
        }
    }
    const auto component = [&t](int start) { return StringManipulation::HexStrToInt(Text::Mid(t, start, 2)); };
    // Positions count from 1: "FF9900" gives 255, 153, 0.
    mColor = Color(component(1), component(3), component(5));
}
