// One value to one element and back: the dispatch on the value's kind and on
// the element's "Type", the layout of written nodes and the licence comment.
#include "model/classtags.h"
#include "model/savereadxml.h"
#include "model/xmlcodec_p.h"
#include "model/xmlsink_p.h"
#include "model/xmlmodule.h"

#include "core/globalmodule.h"
#include "core/xmllayout.h"
#include "platform/folderitem.h"
#include "platform/styledtext.h"
#include "platform/text.h"

namespace XMLmodule {

namespace detail {

namespace {
int &nestingDepth()
{
    static int depth = 0;
    return depth;
}
} // namespace

NestingGuard::NestingGuard() { ++nestingDepth(); }
NestingGuard::~NestingGuard() { --nestingDepth(); }
bool NestingGuard::tooDeep() const { return nestingDepth() > kMaxValueNesting; }

} // namespace detail

namespace {

// Writes an object that is no scalar; false when it is of no kind the format knows.
bool writeObject(detail::ValueSink &sink, const ObjectPtr &object, const QString &name, int indentLevel,
                 bool closingTag)
{
    if (auto text = std::dynamic_pointer_cast<StyledText>(object)) {
        detail::WriteStyledText(sink, *text, name, indentLevel, closingTag);
        return true;
    }
    if (auto item = std::dynamic_pointer_cast<FolderItem>(object)) {
        detail::WriteString(sink, item->AbsolutePath(), name, indentLevel, false, QStringLiteral("FolderItem"));
        return true;
    }
    if (auto dictionary = std::dynamic_pointer_cast<Dictionary>(object)) {
        detail::WriteDictionary(sink, *dictionary, name, indentLevel, false);
        return true;
    }
    const auto writable = std::dynamic_pointer_cast<Save_Read_XML>(object);
    if (!writable)
        return false;
    sink.open(detail::SafeElementName(name), indentLevel);
    sink.attribute(QStringLiteral("Type"), ClassName(Variant(object)));
    sink.objectContent(*writable, indentLevel + 1, indentLevel);
    sink.close(indentLevel, true);
    return true;
}

void reportUnknownKind(const Variant &value)
{
    GlobalModule::xERROR(QStringLiteral("Unknown ToXML Type (") + QString::number(int(value.type())) + u')');
}

using ScalarReader = Variant (*)(const QDomNode &, const Variant &);

struct ValueType {
    const char *name;
    ScalarReader read;
};

// The codec's own value types, in the order the reader tests them.
const ValueType kValueTypes[] = {
    {"Integer", [](const QDomNode &n, const Variant &) { return Variant(Integer_FromXML(n)); }},
    {"String", [](const QDomNode &n, const Variant &) { return Variant(String_FromXML(n)); }},
    {"Boolean", [](const QDomNode &n, const Variant &) { return Variant(Boolean_FromXML(n)); }},
    {"Double", [](const QDomNode &n, const Variant &) { return Variant(Double_FromXML(n)); }},
    {"Date", [](const QDomNode &n, const Variant &) { return Variant(Date_FromXML(n)); }},
    {"Color", [](const QDomNode &n, const Variant &) { return Variant(Color_FromXML(n)); }},
    {"Long", [](const QDomNode &n, const Variant &) { return Variant(Int64_FromXML(n)); }},
    {"StyledText", [](const QDomNode &n, const Variant &) { return Variant(StyledText_FromXML(n)); }},
    {"FolderItem", [](const QDomNode &n, const Variant &) { return Variant(FolderItem_FromXML(n)); }},
    {"Dictionary", [](const QDomNode &n, const Variant &p) { return Variant(Dictionary_FromXML(n, p)); }},
};

Variant objectFromXML(const QString &type, const QDomNode &node, const Variant &parent)
{
    const ObjectPtr object = ClassObj(type, parent);
    const auto readable = std::dynamic_pointer_cast<Save_Read_XML>(object);
    if (!readable) {
        GlobalModule::xERROR(QStringLiteral("obj = nil in FromXML()"));
        return Variant();
    }
    readable->FromXML(node);
    return Variant(object);
}

} // namespace

namespace detail {

void WriteValue(ValueSink &sink, const Variant &value, const QString &name, int level, bool closing)
{
    const NestingGuard guard;
    if (guard.tooDeep()) {
        GlobalModule::xERROR(QStringLiteral("Values nested too deeply in XMLmodule.ToXML(): ") + name);
        return;
    }
    switch (value.type()) {
    case Variant::TypeNil: return;
    case Variant::TypeInt64:
        WriteString(sink, QString::number(value.toInt64()), name, level, false, QStringLiteral("Long"));
        return;
    case Variant::TypeInteger:
        WriteString(sink, QString::number(value.toInteger()), name, level, false, QStringLiteral("Integer"));
        return;
    case Variant::TypeDouble:
        WriteString(sink, DoubleText(value.toDouble()), name, level, false, QStringLiteral("Double"));
        return;
    case Variant::TypeDate:
        WriteString(sink, DoubleText(value.toDate().totalSeconds()), name, level, false, QStringLiteral("Date"));
        return;
    case Variant::TypeString:
        WriteString(sink, value.toString(), name, level, false, QStringLiteral("String"));
        return;
    case Variant::TypeBoolean:
        WriteString(sink, BooleanText(value.toBoolean()), name, level, false, QStringLiteral("Boolean"));
        return;
    case Variant::TypeColor:
        WriteString(sink, ColorText(value.toColor()), name, level, false, QStringLiteral("Color"));
        return;
    case Variant::TypeObject:
        if (writeObject(sink, value.toObject(), name, level, closing))
            return;
        break;
    default: break;
    }
    reportUnknownKind(value);
}

void WriteDictionary(ValueSink &sink, const Dictionary &dictionary, const QString &name, int level, bool closing)
{
    sink.open(SafeElementName(name), level);
    sink.attribute(QStringLiteral("Type"), QStringLiteral("Dictionary"));
    for (int i = 0; i < dictionary.count(); ++i)
        WriteValue(sink, dictionary.valueAt(i), DictionaryKeyToElementName(dictionary.key(i)), level + 1, true);
    sink.close(level, closing);
}

} // namespace detail

void ToXML(const Variant &value, QDomNode &node, QDomDocument &doc, const QString &name, int indentLevel,
           bool closingTag)
{
    detail::DomSink sink(node, doc);
    detail::WriteValue(sink, value, name, indentLevel, closingTag);
}

void Object_ToXML(const ObjectPtr &object, QDomNode &node, QDomDocument &doc, const QString &name, int indentLevel,
                  bool closingTag)
{
    Q_UNUSED(name);
    Q_UNUSED(closingTag);
    const auto writable = std::dynamic_pointer_cast<Save_Read_XML>(object);
    if (!writable)
        return;
    node.toElement().setAttribute(QStringLiteral("Type"), ClassName(Variant(object)));
    writable->ToXML(node, doc, indentLevel);
}

Variant FromXML(const QDomNode &node, const Variant &parent)
{
    const QDomElement element = node.toElement();
    if (element.isNull() || !element.hasAttributes()) {
        if (!node.isComment())
            GlobalModule::xERROR(QStringLiteral("don't know what type it is in XMLmodule.FromXML()"));
        return Variant();
    }
    const detail::NestingGuard guard;
    if (guard.tooDeep()) {
        GlobalModule::xERROR(QStringLiteral("Values nested too deeply in XMLmodule.FromXML(): ") + node.nodeName());
        return Variant();
    }
    const QString type = element.attribute(QStringLiteral("Type"));
    for (const ValueType &t : kValueTypes)
        if (Text::Equals(type, QLatin1String(t.name)))
            return t.read(node, parent);
    return objectFromXML(type, node, parent);
}

void IndentNode(QDomNode node, int indentLevel, bool closing)
{
    XmlLayout::IndentNode(node, indentLevel, closing);
}

void Comment_ToXML(const QString &text, QDomNode &node, QDomDocument &doc, int indentLevel, bool closing)
{
    Q_UNUSED(node);
    QDomElement root = doc.documentElement();
    if (root.isNull())
        return;
    const QDomComment comment = doc.createComment(text);
    root.insertBefore(comment, root.firstChild());
    IndentNode(comment, indentLevel, closing);
}

ObjectPtr DuplicateThroughXML(const ObjectPtr &object)
{
    if (!object)
        return nullptr;
    QDomDocument doc;
    QDomNode root = doc.appendChild(doc.createElement(QStringLiteral("Root")));
    ToXML(Variant(object), root, doc, QStringLiteral("Object"), 0, false);
    const QDomElement element = root.firstChildElement();
    return element.isNull() ? nullptr : FromXML(element, Variant()).toObject();
}

QString ValueXMLText(const Variant &value)
{
    QDomDocument doc;
    QDomNode root = doc.appendChild(doc.createElement(QStringLiteral("Root")));
    ToXML(value, root, doc, QStringLiteral("Object"), 0, false);
    return doc.toString(-1);
}

void Dictionary_ToXML(const DictionaryPtr &dictionary, QDomNode &node, QDomDocument &doc, const QString &name,
                      int indentLevel, bool closingTag)
{
    if (!dictionary)
        return;
    detail::DomSink sink(node, doc);
    detail::WriteDictionary(sink, *dictionary, name, indentLevel, closingTag);
}

DictionaryPtr Dictionary_FromXML(const QDomNode &node, const Variant &parent)
{
    auto dictionary = std::make_shared<Dictionary>();
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        dictionary->setValue(ElementNameToDictionaryKey(child.nodeName()), FromXML(child, parent));
    return dictionary;
}

} // namespace XMLmodule
