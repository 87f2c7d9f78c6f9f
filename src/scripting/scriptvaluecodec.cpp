// The value text in which scripts and the program hand each other values:
// one element per value, named after its kind. Texts are written with "&",
// "<" and ">" escaped and keys that are no XML names in the data codec's
// reversible form, so that every value written reads back.
#include "scripting/scriptcontext.h"

#include "core/globalmodule.h"
#include "model/basexmlobj.h"
#include "model/variantlistclass.h"
#include "model/variantsconvert.h"
#include "model/xmldocuments.h"
#include "model/xmlmodule.h"
#include "platform/clock.h"
#include "platform/dictionary.h"
#include "platform/text.h"
#include "scripting/scriptinghooks.h"

#include <QDomDocument>

namespace {

// Deeper values are refused: a dictionary that holds itself, or hostile text.
constexpr int kMaxDepth = 256;

// These spellings are the ones handed to the prompt factory, whatever spelling the text being read
// used.
const QStringList &promptNames()
{
    static const QStringList names = {QStringLiteral("PrompterClass"), QStringLiteral("PrompterEditFieldClass"),
                                      QStringLiteral("PrompterCheckBoxClass"), QStringLiteral("PrompterMenuClass"),
                                      QStringLiteral("PrompterColorClass")};
    return names;
}

// Nothing is escaped here: the caller passes a valid element name and content that is already
// markup or escaped text.
QString element(const QString &name, const QString &content)
{
    return QLatin1Char('<') + name + QLatin1Char('>') + content + QStringLiteral("</") + name + QLatin1Char('>');
}

// Declared ahead because the writers call one another: write goes to writeObject for objects, and
// that comes back here for each value held inside.
QString write(const Variant &value, int depth);

// Keys and values are paired by position, so both lists need the same length. An entry is the
// key's element around the value's element: key hp with the integer 5 gives an hp element holding
// an Integer element holding 5. A value that cannot be written leaves the key's element empty, so
// the key itself is kept.
QString writeEntries(const QString &name, const QStringList &keys, const QList<Variant> &values, int depth)
{
    QString content;
    for (int i = 0; i < keys.size(); ++i)
        content += element(XMLmodule::KeyToElementName(keys.at(i)), write(values.at(i), depth + 1));
    return element(name, content);
}

// Dictionaries and lists are recognised by their class. Other objects are written only if the
// prompt hook names them and they are a BaseXMLObj; the rest are reported and give empty text.
QString writeObject(const ObjectPtr &object, int depth)
{
    if (const auto dictionary = std::dynamic_pointer_cast<Dictionary>(object))
        return writeEntries(QStringLiteral("Dictionary"), dictionary->keys(), dictionary->values(), depth);
    if (const auto list = std::dynamic_pointer_cast<VariantListClass>(object)) {
        QString content;
        // List items have no wrapper of their own, so an item that cannot be written leaves no
        // trace in the list.
        for (const Variant &item : list->ListData)
            content += write(item, depth + 1);
        return element(QStringLiteral("ArrayClass"), content);
    }
    // The hook may not be installed; the name then stays empty and the object is reported as
    // unknown.
    const auto &elementName = ScriptsModule::Prompt().elementName;
    const QString prompt = elementName ? elementName(*object) : QString();
    const auto data = std::dynamic_pointer_cast<BaseXMLObj>(object);
    if (!prompt.isEmpty() && data) {
        QStringList keys;
        QList<Variant> values;
        const VariantListPtr names = data->Keys(); // held: the loop reads its items
        for (const Variant &key : names->ListData) {
            keys.append(key.toString());
            values.append(data->Value(key.toString()));
        }
        return writeEntries(prompt, keys, values, depth);
    }
    GlobalModule::xERROR(QStringLiteral("MasterScriptContext.VLScript_ToXML : v is an object, but of unknown type"));
    return QString();
}

QString write(const Variant &value, int depth)
{
    // The outermost value has depth 0 and each container adds one, so depth 256 is still written
    // and 257 is refused. This is what ends the recursion for a dictionary that contains itself.
    if (depth > kMaxDepth) {
        GlobalModule::xERROR(QStringLiteral("MasterScriptContext.VLScript_ToXML : the value nests more than %1 deep")
                                 .arg(kMaxDepth));
        return QString();
    }
    switch (value.type()) {
    case Variant::TypeString:
        return element(QStringLiteral("String"), Text::EscapeMarkup(value.toString()));
    case Variant::TypeBoolean:
        return element(QStringLiteral("Boolean"), value.toBoolean() ? QStringLiteral("yes") : QStringLiteral("no"));
    case Variant::TypeColor: {
        const Color c = value.toColor();
        // Written as three decimal fields in the order red, green, blue, such as 255,128,0, which
        // readColor splits at the commas again.
        return element(QStringLiteral("Color"), QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue()));
    }
    case Variant::TypeDate:
        return element(QStringLiteral("Date"), Text::EscapeMarkup(Variants::VariantToString(value)));
    case Variant::TypeDouble:
        return element(QStringLiteral("Double"), Variants::VariantToString(value));
    case Variant::TypeInteger:
        return element(QStringLiteral("Integer"), QString::number(value.toInteger()));
    case Variant::TypeNil:
        return QStringLiteral("<Nil>Nil</Nil>");
    case Variant::TypeObject:
        // An object variant may hold a null pointer; it is written as nil and so reads back as
        // plain nil.
        if (const ObjectPtr object = value.toObject())
            return writeObject(object, depth);
        return QStringLiteral("<Nil>Nil</Nil>");
    default:
        GlobalModule::xERROR(QStringLiteral("MasterScriptContext.VLScript_ToXML: v is of an unknown variabletype = ")
                             + QString::number(int(value.type())));
        return QString();
    }
}

// --- Reading ---------------------------------------------------------------------------

Variant read(const QDomNode &node, int depth);

// Undoes the key wrapper made by writeEntries. Only the first child element counts; blanks before
// it and further elements are ignored.
Variant readChildOf(const QDomNode &entry, int depth)
{
    // An entry the writer left empty (its value could not be written) reads as nil.
    const QDomElement first = entry.firstChildElement();
    return first.isNull() ? Variant() : read(first, depth + 1);
}

// The writer puts yes or no, but hand-written text may use the other words. Whatever matches none
// of them, such as 1, is false.
bool isTrueText(const QString &text)
{
    for (const char *word : {"y", "t", "yes", "true"})
        if (Text::Equals(text, QLatin1String(word)))
            return true;
    return false;
}

Color readColor(const QString &text)
{
    const QStringList fields = text.split(u',');
    // QStringList::value gives an empty text for a missing field, so a colour with fewer than
    // three fields does not read past the end of the list.
    auto field = [&](int i) { return Variants::VariantToInteger(Variant(fields.value(i)), 0, 1); };
    return Color(field(0), field(1), field(2));
}

// Null when the name is no prompt's or when no factory is installed, so callers have to check the
// result before using it.
std::shared_ptr<BaseXMLObj> newPrompt(const QString &name)
{
    const auto &make = ScriptsModule::Prompt().make;
    for (const QString &known : promptNames())
        if (Text::Equals(name, known))
            return make ? make(known, Variant()) : nullptr;
    return nullptr;
}

bool isPromptName(const QString &name) { return Text::ListContains(promptNames(), name); }

// Gives the default value for an element without content. Lists, dictionaries and prompts are made
// anew at each call, so values read do not share one empty object.
Variant readEmpty(const QString &name)
{
    if (Text::Equals(name, QStringLiteral("String")))
        return Variant(QString());
    if (Text::Equals(name, QStringLiteral("Boolean")))
        return Variant(false);
    if (Text::Equals(name, QStringLiteral("Color")))
        return Variant(Color());
    // A date element without content stands for the present moment, not for nil.
    if (Text::Equals(name, QStringLiteral("Date")))
        return Variant(Date::fromQDateTime(Clock::currentDateTime()));
    // An empty Double also gives an integer zero, so the variant's type differs from that of a
    // filled one.
    if (Text::Equals(name, QStringLiteral("Double")) || Text::Equals(name, QStringLiteral("Integer")))
        return Variant(qint32(0));
    if (Text::Equals(name, QStringLiteral("Nil")))
        return Variant();
    if (Text::Equals(name, QStringLiteral("ArrayClass")))
        return Variant(std::make_shared<VariantListClass>());
    if (Text::Equals(name, QStringLiteral("Dictionary")))
        return Variant(std::make_shared<Dictionary>());
    if (isPromptName(name))
        return Variant(newPrompt(name));
    GlobalModule::xERROR(QStringLiteral("MasterScriptContext.VLScript_FromXML : Unkonwn type when firstnode is nuil - '")
                         + name + QStringLiteral("'"));
    return Variant();
}

// Mirrors write: the element's name picks the kind, containers read their children one level
// deeper, and the same depth limit holds. Faults in the text are reported and give nil for that
// element, while the values around it are still read.
Variant read(const QDomNode &node, int depth)
{
    if (depth > kMaxDepth) {
        GlobalModule::xERROR(QStringLiteral("MasterScriptContext.VLScript_FromXML : the value nests more than %1 deep")
                                 .arg(kMaxDepth));
        return Variant();
    }
    const QString name = node.nodeName();
    // Content of blanks only counts as none, as the reader always dropped it.
    const QDomNode first = node.firstChild();
    // Only a single blank text node counts as empty. Blanks followed by an element, as in an
    // indented list, go on to the readers below.
    if (first.isNull() || (first.isText() && first.nextSibling().isNull() && Text::Trim(first.nodeValue()).isEmpty()))
        return readEmpty(name);
    // This is the first child's text alone. String and Date use the element's whole text instead,
    // which also joins content split over several nodes.
    const QString text = node.firstChild().nodeValue();
    if (Text::Equals(name, QStringLiteral("String")))
        return Variant(node.toElement().text());
    if (Text::Equals(name, QStringLiteral("Boolean")))
        return Variant(isTrueText(Text::Trim(text)));
    if (Text::Equals(name, QStringLiteral("Color")))
        return Variant(readColor(text));
    if (Text::Equals(name, QStringLiteral("Date"))) {
        const auto date = Variants::VariantToDate(Variant(node.toElement().text()));
        // Text that gives no date becomes nil, unlike an empty element, which gives the current
        // time.
        return date ? Variant(*date) : Variant();
    }
    if (Text::Equals(name, QStringLiteral("Double")))
        return Variant(Variants::VariantToDouble(Variant(text), 0, 1));
    if (Text::Equals(name, QStringLiteral("Integer")))
        return Variant(Variants::VariantToInteger(Variant(text), 0, 1));
    if (Text::Equals(name, QStringLiteral("Nil")))
        return Variant();
    if (Text::Equals(name, QStringLiteral("ArrayClass"))) {
        auto list = std::make_shared<VariantListClass>();
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
            if (child.isElement())
                list->Append(read(child, depth + 1));
        return Variant(list);
    }
    if (Text::Equals(name, QStringLiteral("Dictionary"))) {
        auto dictionary = std::make_shared<Dictionary>();
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
            if (child.isElement())
                dictionary->setValue(XMLmodule::ElementNameToKey(child.nodeName()), readChildOf(child, depth));
        return Variant(dictionary);
    }
    if (isPromptName(name)) {
        const auto prompt = newPrompt(name);
        // Without a factory there is nothing to fill, so the whole element reads as nil and its
        // entries are skipped.
        if (!prompt)
            return Variant();
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
            if (child.isElement())
                prompt->SetValue(XMLmodule::ElementNameToKey(child.nodeName()), readChildOf(child, depth));
        return Variant(prompt);
    }
    GlobalModule::xERROR(QStringLiteral("MasterScriptContext.VLScript_FromXML : Unkonwn type - '") + name
                         + QStringLiteral("'"));
    return Variant();
}

} // namespace

QString ScriptContext_Master::VLScript_ToXML(const Variant &value) { return write(value, 0); }

// Nil comes back both for text that does not load as XML and for a written nil, so the result
// alone does not tell the two apart.
Variant ScriptContext_Master::VLScript_FromXMLStr(const QString &text)
{
    QDomDocument document;
    if (!XMLmodule::vl_LoadXML(document, text))
        return Variant();
    return read(document.documentElement(), 0);
}
