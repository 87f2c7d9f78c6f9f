#pragma once
// Reading values from their elements, written once for two kinds of node:
// the DOM's (the public FromXML functions) and the compact tree of a whole
// document being read (TreeNodeRef). A node kind offers isNull, isElement,
// isComment, name, value (nodeValue), firstChild, nextSibling,
// hasAttributes, attribute and childCount, with the DOM's meaning.
#include "model/basexmlobj.h"
#include "model/classtags.h"
#include "model/savereadxml.h"
#include "model/variantlistclass.h"
#include "model/xmlcodec_p.h"
#include "model/xmlmodule.h"
#include "model/xmlnodetree_p.h"

#include "core/globalmodule.h"
#include "platform/dictionary.h"
#include "platform/folderitem.h"
#include "platform/styledtext.h"
#include "platform/text.h"

namespace XMLmodule::detail {

class DomNodeRef
{
public:
    DomNodeRef(const QDomNode &node) : mNode(node) {}
    bool isNull() const { return mNode.isNull(); }
    bool isElement() const { return mNode.isElement(); }
    bool isComment() const { return mNode.isComment(); }
    QString name() const { return mNode.nodeName(); }
    QString value() const { return mNode.nodeValue(); }
    DomNodeRef firstChild() const { return mNode.firstChild(); }
    DomNodeRef nextSibling() const { return mNode.nextSibling(); }
    bool hasAttributes() const { return mNode.hasAttributes(); }
    QString attribute(const QString &name) const { return mNode.toElement().attribute(name); }
    int childCount() const { return int(mNode.childNodes().count()); }
    const QDomNode &dom() const { return mNode; }

private:
    QDomNode mNode;
};

// --- Scalars: their texts ------------------------------------------------------

QString StringFromText(const QString &text);
qint32 IntegerFromText(const QString &text);
qint64 Int64FromText(const QString &text);
Color ColorFromText(const QString &text);
// Styles a run from the "Attributes" text of its element.
void ApplyRunAttributes(StyleRun &run, const QString &attributes);

// The value of the element's first child, or the empty text.
template<class N>
QString FirstChildText(const N &node)
{
    const N child = node.firstChild();
    return child.isNull() ? QString() : child.value();
}
// A tree node's is read in place, not copied: most become numbers at once.
inline const QString &FirstChildText(const TreeNodeRef &node) { return node.firstChildValue(); }

template<class N>
bool ReadBoolean(const N &node)
{
    for (N child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        if (Text::Equals(child.value(), QStringLiteral("True")))
            return true;
    return false;
}

template<class N>
FolderItemPtr ReadFolderItem(const N &node)
{
    const N child = node.firstChild();
    return child.isNull() ? nullptr : FolderItem::fromPath(child.value());
}

// --- Values --------------------------------------------------------------------

// The codec's own kinds, in the order the reader tests a "Type" against them.
enum class ValueKind { Integer, String, Boolean, Double, Date, Color, Long, StyledText, FolderItem, Dictionary, Object };
ValueKind ValueKindOf(const QString &type);

template<class N>
Variant ReadValue(const N &node, const Variant &parent);

// An object's content from its element: the DOM node goes to the object's
// own FromXML; a tree node is read straight for the classes whose FromXML is
// the codec's own, and through a DOM copy of the element for the others.
inline void ReadObjectContent(Save_Read_XML &readable, const DomNodeRef &node) { readable.FromXML(node.dom()); }
void ReadObjectContent(Save_Read_XML &readable, const TreeNodeRef &node);

// The tree node and everything inside it, alone in a DOM document.
QDomDocument CopyOf(const TreeNodeRef &node);

// Whether an element of this tag is kept as it is (UnknownClassObj): a class
// tag that no library has registered, and that the reader accepts.
bool KeptAsUnknown(const QString &tag);
// The element kept as an UnknownClassObj, after the report of its tag.
Variant ReadUnknown(const QString &tag, const DomNodeRef &node);
Variant ReadUnknown(const QString &tag, const TreeNodeRef &node);

template<class N>
Variant ReadObject(const QString &type, const N &node, const Variant &parent)
{
    if (KeptAsUnknown(type))
        return ReadUnknown(type, node);
    const ObjectPtr object = ClassObj(type, parent);
    // A cast across the bases, remembered for each class: made for every object read.
    Save_Read_XML *readable = ObjectCasts::cast<Save_Read_XML>(object.get());
    if (!readable) {
        GlobalModule::xERROR(QStringLiteral("obj = nil in FromXML()"));
        return Variant();
    }
    ReadObjectContent(*readable, node);
    return Variant(object);
}

template<class N>
DictionaryPtr ReadDictionary(const N &node, const Variant &parent)
{
    auto dictionary = std::make_shared<Dictionary>();
    for (N child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        dictionary->setValue(ElementNameToDictionaryKey(child.name()), ReadValue(child, parent));
    return dictionary;
}

template<class N>
StyledTextPtr ReadStyledText(const N &node)
{
    const StyledTextPtr text = StyledText::create();
    for (N child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!Text::Equals(child.name(), QStringLiteral("Run"))) {
            GlobalModule::xERROR(QStringLiteral("Unknown XML Filed type in StyledText_FromXML - B"));
            continue;
        }
        StyleRun run;
        ApplyRunAttributes(run, child.attribute(QStringLiteral("Attributes")));
        if (child.childCount() != 1)
            GlobalModule::xERROR(QStringLiteral("ChildCount <> 1 in StyledText_FromXML()"));
        for (N part = child.firstChild(); !part.isNull(); part = part.nextSibling()) {
            if (!Text::Equals(part.name(), QStringLiteral("Text"))) {
                GlobalModule::xERROR(QStringLiteral("Unknown XML Filed type in StyledText_FromXML - A"));
                continue;
            }
            run.SetText(ReadValue(part, Variant()).toString());
        }
        if (!run.Text().isEmpty())
            text->AppendStyleRun(run);
    }
    return text;
}

// The refusal of a value nested deeper than the codec reads.
inline void ReportNestedTooDeeply(const QString &name)
{
    GlobalModule::xERROR(QStringLiteral("Values nested too deeply in XMLmodule.FromXML(): ") + name);
}

template<class N>
Variant ReadValue(const N &node, const Variant &parent)
{
    if (!node.isElement() || !node.hasAttributes()) {
        if (!node.isComment())
            GlobalModule::xERROR(NamingTheFile(QStringLiteral("don't know what type it is in XMLmodule.FromXML()")));
        return Variant();
    }
    const NestingGuard guard;
    const ReadingScope reading;
    if (guard.tooDeep()) {
        ReportNestedTooDeeply(node.name());
        return Variant();
    }
    const QString type = node.attribute(QStringLiteral("Type"));
    switch (ValueKindOf(type)) {
    case ValueKind::Integer: return Variant(IntegerFromText(FirstChildText(node)));
    case ValueKind::String: return Variant(StringFromText(FirstChildText(node)));
    case ValueKind::Boolean: return Variant(ReadBoolean(node));
    case ValueKind::Double: return Variant(DoubleFromText(FirstChildText(node)));
    case ValueKind::Date: return Variant(Date(DoubleFromText(FirstChildText(node))));
    case ValueKind::Color: return Variant(ColorFromText(StringFromText(FirstChildText(node))));
    case ValueKind::Long: return Variant(Int64FromText(FirstChildText(node)));
    case ValueKind::StyledText: return Variant(ReadStyledText(node));
    case ValueKind::FolderItem: return Variant(ReadFolderItem(node));
    case ValueKind::Dictionary: return Variant(ReadDictionary(node, parent));
    case ValueKind::Object: break;
    }
    return ReadObject(type, node, parent);
}

// --- The codec's own objects ---------------------------------------------------

// Empties the list and reads every "ListData" child, nil results included.
template<class N>
void ReadList(VariantListClass &list, const N &node)
{
    static const QString itemElement = QStringLiteral("ListData");
    static const QString nilType = QStringLiteral("Object");
    list.Clear();
    const ObjectPtr self = list.weak_from_this().lock();
    const Variant parent = self ? Variant(self) : Variant();
    for (N child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!Text::Equals(child.name(), itemElement)) {
            GlobalModule::xERROR(QStringLiteral("Unknown XML field in VariantListClass.FromXML()"));
            continue;
        }
        const bool nilItem = Text::Equals(child.attribute(QStringLiteral("Type")), nilType);
        list.ListData.append(nilItem ? Variant() : ReadValue(child, parent));
    }
}

// Reads every child node as a property, between the FromXML hooks.
struct BagReader {
    template<class N>
    static void read(BaseXMLObj &object, const N &node)
    {
        object.FromXML_Pre();
        object.CompleteProperties(); // what the document lacks keeps its made value
        if (!object.properties)
            object.properties = std::make_shared<Dictionary>();
        const Variant self(object.selfPointer());
        for (N child = node.firstChild(); !child.isNull(); child = child.nextSibling())
            object.properties->setValue(ElementNameToKey(child.name()), ReadValue(child, self));
        object.FromXML_Post();
    }
};

// Parses a whole text into tree; on a parse error reports it the way
// vl_LoadXML does and gives False.
bool LoadTree(NodeTree &tree, const QString &text);
void ReportTextParseError(const QString &text, const XmlParseError &error);
void ReportFileParseError(const FolderItemPtr &file, const XmlParseError &error);
// Its two parts: the message, then the offer to repair the file.
void ReportParseErrorOfFile(const FolderItemPtr &file, const XmlParseError &error);
// Whether the text holds anything RepairXML would take out: control
// characters other than tab and line ends, which UTF-8 spells as themselves.
bool HoldsRepairableBytes(QByteArrayView bytes);

} // namespace XMLmodule::detail
