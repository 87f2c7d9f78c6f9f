#include "net/filehead.h"

#include <QXmlStreamReader>

namespace FileHead {

namespace {

// The text of an element whose start was just read, up to its end; the
// element's own children are passed over.
QString textOf(QXmlStreamReader &xml)
{
    QString text;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement())
            ++depth;
        else if (xml.isEndElement())
            --depth;
        else if (xml.isCharacters() && depth == 1)
            text += xml.text();
    }
    return text;
}

// One entry of the list, whose start was just read: a name, or a
// participant record's name.
QString entryName(QXmlStreamReader &xml)
{
    if (xml.attributes().value(QStringLiteral("Type")) != QStringLiteral("Participant"))
        return textOf(xml);
    QString name;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement())
            break;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QStringLiteral("Name"))
            name = textOf(xml);
        else
            xml.skipCurrentElement();
    }
    return name;
}

} // namespace

std::optional<QStringList> Recipients(QByteArrayView head)
{
    QXmlStreamReader xml(QByteArray::fromRawData(head.data(), head.size()));
    // The message object's own fields stand two levels down: Root, Object.
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            --depth;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        if (++depth != 3)
            continue;
        if (xml.name() != QStringLiteral("Recipients")) {
            xml.skipCurrentElement();
            --depth;
            continue;
        }
        QStringList names;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement())
                return xml.hasError() ? std::nullopt : std::optional<QStringList>(names);
            if (xml.isStartElement())
                names << entryName(xml);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace FileHead
