// One value to one element and back: the dispatch on the value's kind and on
// the element's "Type", the layout of written nodes and the licence comment.
#include "model/classtags.h"
#include "model/savereadxml.h"
#include "model/unknownclassobj.h"
#include "model/xmlcodec_p.h"
#include "model/xmlreaders_p.h"
#include "model/xmlsink_p.h"
#include "model/xmlmodule.h"

#include "core/globalmodule.h"
#include "core/xmllayout.h"
#include "platform/folderitem.h"
#include "platform/styledtext.h"
#include "platform/text.h"

#include <algorithm>

namespace XMLmodule {

namespace detail {

namespace {
// One counter for all guards, so the depth adds up across functions that do not pass it to one
// another.
int &nestingDepth()
{
    static int depth = 0;
    return depth;
}
} // namespace

NestingGuard::NestingGuard() { ++nestingDepth(); }
// Takes on several levels at once; mLevels remembers how many, so that the destructor removes the
// same number.
NestingGuard::NestingGuard(int levels) : mLevels(levels) { nestingDepth() += levels; }
NestingGuard::~NestingGuard() { nestingDepth() -= mLevels; }
// The guard has already counted itself, so a depth of exactly kMaxValueNesting is still accepted
// and the next level is refused.
bool NestingGuard::tooDeep() const { return nestingDepth() > kMaxValueNesting; }
int NestingGuard::depth() { return nestingDepth(); }

namespace {
QString &readingFilePath()
{
    static QString path;
    return path;
}
} // namespace

// The outer path is saved before the body replaces it, so a file read in the middle of another
// gives the outer one its name back. These objects must therefore end in the reverse order of
// their making.
ReadingFile::ReadingFile(const QString &path) : mOuter(readingFilePath()) { readingFilePath() = path; }
ReadingFile::~ReadingFile() { readingFilePath() = mOuter; }

// With "a.xml" being read, "Bad value" becomes "Bad value: a.xml"; outside any ReadingFile the
// message is returned unchanged.
QString NamingTheFile(const QString &message)
{
    const QString &path = readingFilePath();
    return path.isEmpty() ? message : message + QStringLiteral(": ") + path;
}

} // namespace detail

namespace {

// Writes an object that is no scalar; false when it is of no kind the format knows.
bool writeObject(detail::ValueSink &sink, const ObjectPtr &object, const QString &name, int indentLevel,
                 bool closingTag)
{
    // The kinds with a layout of their own are tried before the general Save_Read_XML. A null
    // pointer fails every cast and ends in false, which the caller reports.
    if (auto text = std::dynamic_pointer_cast<StyledText>(object)) {
        detail::WriteStyledText(sink, *text, name, indentLevel, closingTag);
        return true;
    }
    // Only the path is stored, as text; the Type "FolderItem" is what sets it apart from a plain
    // string.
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
    // The sink is driven in a fixed order: open, attributes, content, close. The content is laid
    // out one level deeper than its element, and the close passes true whatever closingTag says.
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

} // namespace

namespace detail {

void WriteValue(ValueSink &sink, const Variant &value, const QString &name, int level, bool closing)
{
    // Held until the function returns, so every value being written counts one level for those
    // inside it. A dictionary that holds itself ends here with a report: the value that is too
    // deep is left out, and the elements around it are still completed.
    const NestingGuard guard;
    if (guard.tooDeep()) {
        GlobalModule::xERROR(QStringLiteral("Values nested too deeply in XMLmodule.ToXML(): ") + name);
        return;
    }
    switch (value.type()) {
    // Nil writes no element, so a dictionary entry holding nil leaves no trace in the output, not
    // even its key.
    case Variant::TypeNil: return;
    // The Type names written here are the ones ValueKindOf looks up, so the two lists must change
    // together: an Int64 goes out as "Long" and comes back as ValueKind::Long, apart from
    // "Integer".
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
        // Leaves the switch instead of returning, so an object of unknown kind reaches the report
        // below.
        break;
    default: break;
    }
    reportUnknownKind(value);
}

void WriteDictionary(ValueSink &sink, const Dictionary &dictionary, const QString &name, int level, bool closing)
{
    sink.open(SafeElementName(name), level);
    sink.attribute(QStringLiteral("Type"), QStringLiteral("Dictionary"));
    // Entries are written in the dictionary's own order, each key turned into an element name.
    // WriteValue calls back here for nested dictionaries, and its guard limits that recursion.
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
    // Fills the node it is given, where ToXML adds a new element beneath it. toElement shares the
    // node's data, so the attribute lands on the node itself; for a node that is no element it is
    // lost.
    node.toElement().setAttribute(QStringLiteral("Type"), ClassName(Variant(object)));
    writable->ToXML(node, doc, indentLevel);
}

Variant FromXML(const QDomNode &node, const Variant &parent)
{
    return detail::ReadValue(detail::DomNodeRef(node), parent);
}

namespace detail {

ValueKind ValueKindOf(const QString &type)
{
    // The order in which a "Type" is tested; letter case is ignored.
    static const std::pair<QString, ValueKind> kinds[] = {
        {QStringLiteral("Integer"), ValueKind::Integer},       {QStringLiteral("String"), ValueKind::String},
        {QStringLiteral("Boolean"), ValueKind::Boolean},       {QStringLiteral("Double"), ValueKind::Double},
        {QStringLiteral("Date"), ValueKind::Date},             {QStringLiteral("Color"), ValueKind::Color},
        {QStringLiteral("Long"), ValueKind::Long},             {QStringLiteral("StyledText"), ValueKind::StyledText},
        {QStringLiteral("FolderItem"), ValueKind::FolderItem}, {QStringLiteral("Dictionary"), ValueKind::Dictionary},
    };
    // The spelling the program writes, told apart by length and first
    // letter before the rest is compared: asked for every value of a file.
    const qsizetype n = type.size();
    // "Double" and "String" are both 6 long and part at the first letter. "double" matches nothing
    // in this pass and is found by the next one, which ignores letter case.
    const QChar *t = type.constData();
    for (const auto &[name, kind] : kinds)
        if (name.size() == n && n > 0 && name.at(0) == t[0] && std::equal(t + 1, t + n, name.constData() + 1))
            return kind;
    for (const auto &[name, kind] : kinds)
        if (Text::Equals(type, name))
            return kind;
    // Any other name, the empty one included, is taken as an object's class.
    return ValueKind::Object;
}

} // namespace detail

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
    // Goes in ahead of the root's first child, so of two comments added in turn the later one
    // stands on top. The node passed in plays no part.
    root.insertBefore(comment, root.firstChild());
    IndentNode(comment, indentLevel, closing);
}

ObjectPtr DuplicateThroughXML(const ObjectPtr &object)
{
    if (!object)
        return nullptr;
    // A kept element copies itself: read again, it would be reported again.
    if (const auto *unknown = dynamic_cast<const UnknownClassObj *>(object.get()))
        return unknown->valueDuplicate();
    // The Root element is only a holder, since ToXML adds its element beneath an existing node.
    // The copy carries what the object writes of itself and is read back without a parent.
    QDomDocument doc;
    QDomNode root = doc.appendChild(doc.createElement(QStringLiteral("Root")));
    ToXML(Variant(object), root, doc, QStringLiteral("Object"), 0, false);
    const QDomElement element = root.firstChildElement();
    // The element is null when nothing was written, as for an object of unknown kind, and the
    // result is then nil.
    return element.isNull() ? nullptr : FromXML(element, Variant()).toObject();
}

QString ValueXMLText(const Variant &value)
{
    QDomDocument doc;
    QDomNode root = doc.appendChild(doc.createElement(QStringLiteral("Root")));
    ToXML(value, root, doc, QStringLiteral("Object"), 0, false);
    // An indent of -1 makes Qt add no white space of its own. The text includes the Root element,
    // which for nil is empty.
    return doc.toString(-1);
}

void Dictionary_ToXML(const DictionaryPtr &dictionary, QDomNode &node, QDomDocument &doc, const QString &name,
                      int indentLevel, bool closingTag)
{
    if (!dictionary)
        return;
    // Passes the caller's closingTag on, whereas a dictionary met inside WriteValue is written
    // with false.
    detail::DomSink sink(node, doc);
    detail::WriteDictionary(sink, *dictionary, name, indentLevel, closingTag);
}

DictionaryPtr Dictionary_FromXML(const QDomNode &node, const Variant &parent)
{
    return detail::ReadDictionary(detail::DomNodeRef(node), parent);
}

} // namespace XMLmodule
