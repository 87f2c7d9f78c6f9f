#include "model/fontinfoclass.h"

#include "core/globalmodule.h"
#include "core/xmlpreferences.h"
#include "model/numberformatting.h"
#include "model/stringmanipulation.h"
#include "platform/dictionary.h"
#include "platform/numbers.h"
#include "platform/text.h"

#include <array>
#include <cmath>
#include <utility>

namespace {

struct NamedColour {
    const char *name;
    Color colour;
};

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

VariantListPtr stringList(std::initializer_list<const char *> items)
{
    auto list = std::make_shared<VariantListClass>();
    for (const char *item : items)
        list->Append(QString::fromLatin1(item));
    return list;
}

QString withoutQuotes(QString value)
{
    value = Text::Trim(value.remove(u'"'));
    return Text::Trim(value.remove(u'\''));
}

} // namespace

FontInfoClass::FontInfoClass()
    : mSize(XMLPreferences::GetPrefInteger(QStringLiteral("ChatTextSize"), 12))
{
}

FontInfoClass::FontInfoClass(const QString &attributes)
    : FontInfoClass()
{
    // Quote marks delimit sections, so a keyword inside a quoted value is
    // not taken for an attribute name.
    const VariantListPtr found = StringManipulation::FindStrings(
        attributes, stringList({"face", "name", "size", "color"}), 1, true, stringList({"\"", "'"}));
    for (int i = 0; i < found->Count(); ++i) {
        const auto record = found->ListData.at(i).as<Dictionary>();
        const QString keyword = record->value(QStringLiteral("String")).toString();
        const int valueStart = record->value(QStringLiteral("Position")).toInteger() + int(keyword.size());
        const int valueEnd = i + 1 < found->Count()
                                 ? found->ListData.at(i + 1).as<Dictionary>()->value(QStringLiteral("Position")).toInteger()
                                 : int(attributes.size()) + 1;
        QString value = Text::Trim(Text::Mid(attributes, valueStart, valueEnd - valueStart));
        if (value.startsWith(u'='))
            value = Text::Trim(value.mid(1));
        applyAttribute(keyword, value);
    }
}

void FontInfoClass::applyAttribute(const QString &keyword, const QString &value)
{
    if (Text::Equals(keyword, QStringLiteral("face")) || Text::Equals(keyword, QStringLiteral("name")))
        mName = withoutQuotes(value);
    else if (Text::Equals(keyword, QStringLiteral("size")))
        setSize(value);
    else if (Text::Equals(keyword, QStringLiteral("color")))
        SetColor(value);
}

void FontInfoClass::setSize(const QString &value)
{
    const double size = std::trunc(Numbers::val(value));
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
    const auto component = [&t](int start) { return StringManipulation::HexStrToInt(Text::Mid(t, start, 2)); };
    mColor = Color(component(1), component(3), component(5));
}
