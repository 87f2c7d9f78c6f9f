#include "updates/headerversion.h"

#include "model/xmldocuments.h"
#include "model/xmlelementstream.h"
#include "model/xmlmodule.h"

#include <QBuffer>
#include <QFile>

#include <optional>

namespace Updates {

namespace {

const QString kHeaderType = QStringLiteral("GeneralInfo");

} // namespace

std::shared_ptr<GeneralinfoClass> ReadHeaderVersion(const FolderItemPtr &file)
{
    if (!file)
        return nullptr;
    QFile source(file->AbsolutePath());
    if (!source.open(QIODevice::ReadOnly))
        return nullptr;
    // As every reader of data files takes it: the header of a file small
    // enough to be read whole only when all of it reads, that of a large one
    // from its start when the start holds it, else again only when all of
    // the file reads.
    const bool large = XMLmodule::LargeXmlFile(file);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QIODevice *device = &source;
    if (!large) {
        bytes = source.readAll();
        if (!XMLmodule::WellFormedXml(bytes) || !buffer.open(QIODevice::ReadOnly))
            return nullptr;
        device = &buffer;
    } else if (const std::optional<Variant> atStart = XMLmodule::FirstValueOfTypeAtStart(file, kHeaderType, Variant())) {
        return atStart->as<GeneralinfoClass>();
    }
    // The first element of the header's type, found and read as every
    // reader of data files finds and reads it; past the start of a large
    // file, the rest of it must read too.
    XMLmodule::ElementStream xml(device);
    std::shared_ptr<GeneralinfoClass> found;
    for (;;) {
        switch (xml.next()) {
        case XMLmodule::ElementStream::Token::Start:
            if (xml.attribute(QStringLiteral("Type")) == kHeaderType) {
                QDomDocument doc;
                const QDomElement header = xml.readElement(doc);
                if (header.isNull())
                    return nullptr;
                found = XMLmodule::FromXML(header, Variant()).as<GeneralinfoClass>();
                if (!large || !found)
                    return found;
                while (xml.next() != XMLmodule::ElementStream::Token::Finished)
                    if (xml.refused())
                        return nullptr;
                return found;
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
