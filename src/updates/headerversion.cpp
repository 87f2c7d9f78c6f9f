#include "updates/headerversion.h"

#include "model/xmlelementstream.h"
#include "model/xmlmodule.h"

#include <QFile>

namespace Updates {

std::shared_ptr<GeneralinfoClass> ReadHeaderVersion(const FolderItemPtr &file)
{
    if (!file)
        return nullptr;
    QFile source(file->AbsolutePath());
    if (!source.open(QIODevice::ReadOnly))
        return nullptr;
    // The first element of the header's type, found and read as every
    // reader of data files finds and reads it.
    XMLmodule::ElementStream xml(&source);
    for (;;) {
        switch (xml.next()) {
        case XMLmodule::ElementStream::Token::Start:
            if (xml.attribute(QStringLiteral("Type")) == QLatin1String("GeneralInfo")) {
                QDomDocument doc;
                const QDomElement header = xml.readElement(doc);
                return header.isNull() ? nullptr : XMLmodule::FromXML(header, Variant()).as<GeneralinfoClass>();
            }
            break;
        case XMLmodule::ElementStream::Token::Finished:
        case XMLmodule::ElementStream::Token::Refused:
            return nullptr;
        default:
            break;
        }
    }
}

} // namespace Updates
