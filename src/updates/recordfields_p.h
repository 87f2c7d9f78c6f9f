#pragma once
// Reading and writing the field elements shared by the three version
// records: field names compare without letter case, a later element wins,
// and elements no field knows are kept whole and written back after the
// known ones.
#include "model/xmlchildren.h"
#include "platform/variant.h"

#include <QDomDocument>
#include <QList>
#include <functional>
#include <vector>

namespace UpdateRecords {

struct Field {
    QString name;
    std::function<void(const Variant &)> set;
};

void ReadFields(XMLmodule::XmlChildren &children, const Variant &parent, const std::vector<Field> &fields,
                QList<QDomDocument> &unknown);
void WriteUnknown(QDomNode &node, QDomDocument &doc, int indentLevel, const QList<QDomDocument> &unknown);

} // namespace UpdateRecords
