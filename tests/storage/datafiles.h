#pragma once
// Texts of small data files for the tests: a header, optionally with a table
// or other objects, as the XML codec writes them.
#include <QByteArray>
#include <QString>

namespace DataFiles {

inline QByteArray headerObject(const QString &fileType, const QString &name = QString(), int cacheType = -1)
{
    QString xml = QStringLiteral("<Object Type=\"GeneralInfo\">");
    if (cacheType != -1)
        xml += QStringLiteral("<CacheType Type=\"Integer\">%1</CacheType>").arg(cacheType);
    xml += QStringLiteral("<FileType Type=\"String\">%1</FileType>").arg(fileType);
    if (!name.isEmpty())
        xml += QStringLiteral("<Name Type=\"String\">%1</Name>").arg(name);
    xml += QStringLiteral("</Object>");
    return xml.toUtf8();
}

inline QByteArray document(const QByteArray &content)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>" + content + "</Root>\n";
}

inline QByteArray headerFile(const QString &fileType)
{
    return document(headerObject(fileType));
}

} // namespace DataFiles
