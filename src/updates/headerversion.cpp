#include "updates/headerversion.h"

#include "model/xmldocuments.h"
#include "model/xmlelementstream.h"
#include "model/xmlmodule.h"

#include <QBuffer>
#include <QFile>

namespace Updates {

std::shared_ptr<GeneralinfoClass> ReadHeaderVersion(const FolderItemPtr &file)
{
    if (!file)
        return nullptr;
    QFile source(file->AbsolutePath());
    if (!source.open(QIODevice::ReadOnly))
        return nullptr;
    // As every reader of data files takes it: the header of a file small
    // enough to be read whole only when all of it reads, that of a large one
    // from its start alone.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QIODevice *device = &source;
    if (!XMLmodule::LargeXmlFile(file)) {
        bytes = source.readAll();
        if (!XMLmodule::WellFormedXml(bytes) || !buffer.open(QIODevice::ReadOnly))
            return nullptr;
        device = &buffer;
    }
    // The first element of the header's type, found and read as every
    // reader of data files finds and reads it.
    XMLmodule::ElementStream xml(device);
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
