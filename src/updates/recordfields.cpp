/*
 * Sorts a record's child elements between setters supplied by the caller and a list of whole
 * copies, which are added back to a node on writing.
 */
#include "updates/recordfields_p.h"

#include "model/xmlmodule.h"
#include "platform/text.h"

namespace UpdateRecords {

void ReadFields(XMLmodule::XmlChildren &children, const Variant &parent, const std::vector<Field> &fields,
                QList<QDomDocument> &unknown)
{
    static const QString comment = QStringLiteral("#comment");
    unknown.clear();
    while (children.next()) {
        if (children.isText())
            continue;
        const QString name = children.name();
        if (name == comment)
            continue;
        // The first match takes the value, so a name listed twice in fields never reaches its
        // second setter.
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&](const Field &f) { return Text::Equals(f.name, name); });
        if (field != fields.end())
            field->set(children.read(parent));
        else
            unknown.append(children.copy());
    }
}

void WriteUnknown(QDomNode &node, QDomDocument &doc, int indentLevel, const QList<QDomDocument> &unknown)
{
    for (const QDomDocument &kept : unknown) {
        // A DOM node belongs to its document, so each kept element is deep-copied into doc before
        // it is attached.
        QDomNode copy = node.appendChild(doc.importNode(kept.documentElement(), true));
        XMLmodule::IndentNode(copy, indentLevel, false);
    }
}

} // namespace UpdateRecords
