#include "updates/recordfields_p.h"

#include "model/xmlmodule.h"
#include "platform/text.h"

namespace UpdateRecords {

void ReadFields(const QDomNode &node, const Variant &parent, const std::vector<Field> &fields,
                QList<QDomDocument> &unknown)
{
    unknown.clear();
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const QString name = child.nodeName();
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&](const Field &f) { return Text::Equals(f.name, name); });
        if (field != fields.end()) {
            field->set(XMLmodule::FromXML(child, parent));
            continue;
        }
        QDomDocument kept;
        kept.appendChild(kept.importNode(child, true));
        unknown.append(kept);
    }
}

void WriteUnknown(QDomNode &node, QDomDocument &doc, int indentLevel, const QList<QDomDocument> &unknown)
{
    for (const QDomDocument &kept : unknown) {
        QDomNode copy = node.appendChild(doc.importNode(kept.documentElement(), true));
        XMLmodule::IndentNode(copy, indentLevel, false);
    }
}

} // namespace UpdateRecords
