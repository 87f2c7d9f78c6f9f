/*
 * Turns XML into a tree of XmlReadNode values and turns such nodes back into markup. parse chooses
 * a reader, parseWith looks for the root element, and readChildren fills it, calling itself once
 * for each nested element. Both are templates over the reader, so the tree is built by the same
 * steps whichever reader supplies the tokens. A failure at any depth passes up as an empty result,
 * never as a partial tree.
 */
#include "core/xmlreadtree.h"

#include "core/xmlplainreader.h"
#include "platform/text.h"

#include <QXmlStreamReader>

namespace {

// Reads the content of the element whose start tag the reader has just read.
// Reader is QXmlStreamReader or the quick reader of plain documents.
template<class Reader>
bool readChildren(Reader &reader, XmlReadNode &element, int depth)
{
    // The root comes in with depth 1, so an element at level 256 is still read and one at level
    // 257 makes the whole parse fail. This bounds the recursion here and, for parsed trees, in
    // toXml.
    if (depth > XmlReadTree::kMaxDepth)
        return false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            XmlReadNode child;
            child.name = reader.qualifiedName().toString();
            for (const auto &a : reader.attributes())
                child.attributes.append({a.qualifiedName().toString(), a.value().toString()});
            if (!readChildren(reader, child, depth + 1))
                return false;
            element.children.push_back(std::move(child));
            break;
        }
        // This is the end tag of element itself: the end tag of each child was consumed by the
        // nested call that read the child.
        case QXmlStreamReader::EndElement:
            return true;
        case QXmlStreamReader::Characters: {
            const auto kind = reader.isCDATA() ? XmlReadNode::Kind::CData : XmlReadNode::Kind::Text;
            element.children.push_back({kind, {}, reader.text().toString(), {}, {}});
            break;
        }
        case QXmlStreamReader::Comment:
            element.children.push_back({XmlReadNode::Kind::Comment, {}, reader.text().toString(), {}, {}});
            break;
        case QXmlStreamReader::ProcessingInstruction:
            element.children.push_back({XmlReadNode::Kind::ProcessingInstruction,
                                        reader.processingInstructionTarget().toString(),
                                        reader.processingInstructionData().toString(), {}, {}});
            break;
        case QXmlStreamReader::EntityReference:
            element.children.push_back({XmlReadNode::Kind::EntityReference, reader.name().toString(), {}, {}, {}});
            break;
        default:
            break;
        }
    }
    return false; // the document ended inside the element, or was not well-formed
}

template<class Reader>
std::optional<XmlReadNode> parseWith(Reader &reader)
{
    // With namespaces off, a prefix without a declaration is no error, names keep their prefix,
    // and xmlns declarations arrive as ordinary attributes.
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        // Whatever stands before the root, such as comments or a document type, is passed over and
        // does not enter the tree.
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        XmlReadNode root;
        root.name = reader.qualifiedName().toString();
        for (const auto &a : reader.attributes())
            root.attributes.append({a.qualifiedName().toString(), a.value().toString()});
        if (!readChildren(reader, root, 1))
            return std::nullopt;
        // What follows the root must still be well-formed.
        while (!reader.atEnd())
            reader.readNext();
        if (reader.hasError())
            return std::nullopt;
        return root;
    }
    // Reached when no start tag was found, as with empty input.
    return std::nullopt;
}

} // namespace

QString XmlReadNode::attribute(const QString &attributeName) const
{
    // The first match wins: XML allows "ID" and "id" on one element, and here both names find the
    // earlier one.
    for (const auto &a : attributes) {
        if (Text::Equals(a.first, attributeName))
            return a.second;
    }
    return QString();
}

QString XmlReadNode::toXml() const
{
    switch (kind) {
    case Kind::Text: return Text::EscapeMarkup(value);
    // CDATA goes out unescaped, because a reader would take escapes inside it as literal
    // characters.
    case Kind::CData: return QStringLiteral("<![CDATA[") + value + QStringLiteral("]]>");
    case Kind::Comment: return QStringLiteral("<!--") + value + QStringLiteral("-->");
    case Kind::ProcessingInstruction: return QStringLiteral("<?") + name + u' ' + value + QStringLiteral("?>");
    case Kind::EntityReference: return u'&' + name + u';';
    case Kind::Element: break;
    }
    QString out = u'<' + name;
    for (const auto &a : attributes)
        out += u' ' + a.first + QStringLiteral("=\"") + Text::EscapeMarkup(a.second, true) + u'"';
    // The test is on children, not on text: a single empty text child is enough to give separate
    // start and end tags.
    if (children.empty())
        return out + QStringLiteral("/>");
    out += u'>';
    for (const XmlReadNode &child : children)
        out += child.toXml();
    return out + QStringLiteral("</") + name + u'>';
}

namespace XmlReadTree {

std::optional<XmlReadNode> parse(const QByteArray &bytes)
{
    // The plain files this program writes (the preferences among them) are
    // read by the quick reader; whatever it does not take, QXmlStreamReader
    // reads and accepts or refuses.
    {
        // An empty result here is not yet a refusal. The tree begun is dropped and the second
        // reader starts again from the first byte, so an unreadable document is tried twice.
        XmlPlain::PlainXmlReader plain(QByteArrayView(bytes), {.keepLayout = true, .passOutsideDoctype = true});
        if (std::optional<XmlReadNode> root = parseWith(plain))
            return root;
    }
    QXmlStreamReader reader(bytes);
    return parseWith(reader);
}

std::optional<XmlReadNode> parse(const QString &text)
{
    QXmlStreamReader reader(text);
    return parseWith(reader);
}

} // namespace XmlReadTree
