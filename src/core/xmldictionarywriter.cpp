// Writing XML dictionary files: the DOM, its text and the file.
#include "core/collection.h"
#include "core/memoryblock.h"
#include "core/xmldictionary.h"
#include "core/xmldictionaryvalues.h"
#include "core/xmlfilewriter.h"
#include "core/xmllayout.h"
#include "platform/folderitem.h"
#include "platform/text.h"

namespace XMLDictionary {

namespace {

// Keys and plain values both pass through here, so xmlSafeText is applied to every text that comes
// from the dictionary.
QDomElement textElement(QDomDocument &doc, const QString &name, const QString &text)
{
    QDomElement e = doc.createElement(name);
    e.appendChild(doc.createTextNode(XmlLayout::xmlSafeText(text)));
    return e;
}

// The element of a value; containers and Base64 lines are filled by the caller.
QDomElement valueElement(QDomDocument &doc, const Variant &value, bool plist)
{
    // A value without an element still needs a placeholder, because the reader pairs each key with
    // the next element. In a "plist" the placeholder is "false", so such a value reads back as
    // False, not as nil.
    const QString unsupported = plist ? QStringLiteral("false") : QStringLiteral("null");
    switch (value.type()) {
    case Variant::TypeInteger: return textElement(doc, QStringLiteral("integer"), value.toString());
    case Variant::TypeDouble: return textElement(doc, QStringLiteral("real"), XmlValues::realText(value.toDouble()));
    case Variant::TypeDate: return textElement(doc, QStringLiteral("date"), XmlValues::dateText(value.toDate()));
    case Variant::TypeString: return textElement(doc, QStringLiteral("string"), value.toString());
    case Variant::TypeBoolean: return doc.createElement(value.toBoolean() ? QStringLiteral("true") : QStringLiteral("false"));
    case Variant::TypeColor:
        return plist ? doc.createElement(unsupported)
                     : textElement(doc, QStringLiteral("color"), XmlValues::colorText(value.toColor()));
    // The object's actual class picks the element name, and the recursive writer then goes by that
    // name to fill it. A new object kind therefore needs a branch in both places.
    case Variant::TypeObject:
        if (value.as<Dictionary>())
            return doc.createElement(QStringLiteral("dict"));
        if (value.as<Collection>())
            return doc.createElement(QStringLiteral("array"));
        if (value.as<MemoryBlock>())
            return doc.createElement(QStringLiteral("data"));
        // File references exist in the xmldict dialect alone; in a "plist" a FolderItem becomes
        // the placeholder.
        if (value.as<FolderItem>() && !plist)
            return doc.createElement(QStringLiteral("file"));
        return doc.createElement(unsupported);
    default:
        // nil, 64-bit integers and single-precision reals have no element.
        return doc.createElement(unsupported);
    }
}

// The indentation becomes part of the element's content. That does no harm, since reading Base64
// skips characters outside its alphabet.
void appendBase64Lines(QDomDocument &doc, QDomElement &element, const QByteArray &bytes, int level)
{
    for (const QString &line : XmlValues::base64Lines(bytes))
        element.appendChild(doc.createTextNode(XmlLayout::indentText(level) + line));
}

// These elements may hold extra white space. For a "string" a line end before the closing tag
// would become part of the value, because the reader keeps text as it stands.
bool closesOnOwnLine(const QString &elementName)
{
    return elementName == u"dict" || elementName == u"array" || elementName == u"data" || elementName == u"file";
}

QString doctypeLine(bool plist)
{
    return plist ? QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                                  "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">")
                 : QStringLiteral("<!DOCTYPE xmldict PUBLIC \"-//Tildesoft//DTD XMLDICT 1.1//EN\" "
                                  "\"http://www.tildesoft.com/DTD/XMLDICT.dtd\">");
}

} // namespace

void ParseStorage(const Variant &storage, QDomElement element, bool plist)
{
    std::unordered_set<const Object *> written;
    ParseStorage(storage, element, written, 1, plist);
}

void ParseStorage(const Variant &storage, QDomElement element, std::unordered_set<const Object *> &written,
                  int level, bool plist)
{
    const ObjectPtr container = storage.toObject();
    // A failed insert means this container is already open further up. If A holds B and B holds A,
    // the inner A returns here and its element stays empty, which ends the recursion.
    if (container && !written.insert(container.get()).second)
        return;
    QDomDocument doc = element.ownerDocument();
    const int count = StorageCount(storage);
    for (int i = 0; i < count; ++i) {
        const Variant key = StorageKey(storage, i);
        // Items of a Collection have a nil key, so an "array" gets values without "key" elements.
        if (!key.isNil()) {
            const QDomElement keyElement = element.appendChild(textElement(doc, QStringLiteral("key"), key.toString())).toElement();
            XmlLayout::IndentNode(keyElement, level, false);
        }
        const Variant value = StorageValue(storage, i);
        // A QDomElement is a handle to a shared node. The calls below can fill it through a copy,
        // and before it is attached to its parent.
        QDomElement valueNode = valueElement(doc, value, plist);
        const QString name = valueNode.tagName();
        // valueElement gives the names "data" and "file" only after the matching cast succeeded,
        // so the pointers used below are not null.
        if (name == u"dict" || name == u"array")
            ParseStorage(value, valueNode, written, level + 1, plist);
        else if (name == u"data")
            appendBase64Lines(doc, valueNode, value.as<MemoryBlock>()->bytes(), level);
        else if (name == u"file")
            appendBase64Lines(doc, valueNode, XmlValues::fileReference(*value.as<FolderItem>()), level);
        element.appendChild(valueNode);
        XmlLayout::IndentNode(valueNode, level, closesOnOwnLine(name));
    }
    // The set holds just the containers on the path from the top to here. Leaving the entry in
    // would make a second, harmless use of the same container come out empty.
    if (container)
        written.erase(container.get());
}

QDomDocument ExportXML(const DictionaryPtr &dictionary, bool plist)
{
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    // The serialiser ends the declaration with a line end, so the root
    // starts its own line without a text before it.
    QDomElement root = doc.createElement(plist ? QStringLiteral("plist") : QStringLiteral("xmldict"));
    root.setAttribute(QStringLiteral("version"), plist ? QStringLiteral("1.0") : QStringLiteral("1.1"));
    doc.appendChild(root);
    // A "plist" needs a "dict" between root and entries. That "dict" is laid out at level 0, so
    // the entries start at level 1 in both dialects.
    if (plist) {
        QDomElement dict = root.appendChild(doc.createElement(QStringLiteral("dict"))).toElement();
        ParseStorage(Variant(dictionary), dict, plist);
        XmlLayout::CloseNode(root, 0);
        XmlLayout::IndentNode(dict, 0, true);
    } else {
        ParseStorage(Variant(dictionary), root, plist);
        XmlLayout::CloseNode(root, 0);
    }
    // Ends the text with a line end after the root's closing tag.
    doc.appendChild(doc.createTextNode(Text::EndOfLine()));
    return doc;
}

QString ExportXMLString(const DictionaryPtr &dictionary, bool plist)
{
    // With -1 the serialiser adds no white space of its own, so the layout comes from the text
    // nodes placed by XmlLayout. Any other indent would mix a second layout into it and could
    // alter string contents.
    const QString text = ExportXML(dictionary, plist).toString(-1);
    const QString eol = Text::EndOfLine();
    const qsizetype firstLineEnd = text.indexOf(eol);
    if (firstLineEnd < 0)
        return doctypeLine(plist) + eol + text;
    // The cut falls just after the first line end, so the XML declaration keeps the first line, as
    // XML requires, and the root follows the document type.
    const qsizetype split = firstLineEnd + eol.size();
    return text.left(split) + doctypeLine(plist) + eol + text.mid(split);
}

bool SaveXML(const DictionaryPtr &dictionary, const std::shared_ptr<FolderItem> &file, bool plist)
{
    // The text is complete before the file is touched, and its UTF-8 bytes match the encoding
    // named in the declaration. Changing one means changing the other.
    return XmlFileWriter::Write(file, ExportXMLString(dictionary, plist).toUtf8(),
                                QStringLiteral("XMLDictionary.SaveXML : When attempting to write: "));
}

} // namespace XMLDictionary
