#include "updates/headerversion.h"

#include "platform/numbers.h"
#include "platform/text.h"

#include <QFile>
#include <QXmlStreamReader>

namespace Updates {

namespace {

// The text of the current element (no child elements expected).
QString elementText(QXmlStreamReader &reader)
{
    return reader.readElementText(QXmlStreamReader::IncludeChildElements);
}

} // namespace

std::shared_ptr<GeneralinfoClass> ReadHeaderVersion(const FolderItemPtr &file)
{
    if (!file)
        return nullptr;
    QFile source(file->AbsolutePath());
    if (!source.open(QIODevice::ReadOnly))
        return nullptr;
    QXmlStreamReader reader(&source);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            return nullptr;
        if (token != QXmlStreamReader::StartElement
            || !Text::Equals(reader.attributes().value(QStringLiteral("Type")).toString(), QStringLiteral("GeneralInfo")))
            continue;
        auto info = std::make_shared<GeneralinfoClass>();
        while (reader.readNextStartElement()) {
            const QString name = reader.name().toString();
            if (Text::Equals(name, QStringLiteral("Version")))
                info->Version = qint32(std::clamp(Numbers::val(elementText(reader)), -2147483648.0, 2147483647.0));
            else if (Text::Equals(name, QStringLiteral("InstallMessage")))
                info->InstallMessage = elementText(reader);
            else if (Text::Equals(name, QStringLiteral("VersionChanges")))
                info->VersionChanges = elementText(reader);
            else
                reader.skipCurrentElement();
        }
        return reader.hasError() ? nullptr : info;
    }
    return nullptr;
}

} // namespace Updates
