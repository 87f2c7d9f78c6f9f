#pragma once
// The application version record: the build number it describes, the files
// version of the data as a whole, a message and the application archive's
// address, size and SHA-256. Stored under the class tag "AppVersionData";
// elements the record does not know are kept and written back.
#include "model/xmlchildren.h"
#include "model/savereadxml.h"
#include "platform/object.h"

#include <QList>

class AppVersionDataClass;
using AppVersionDataPtr = std::shared_ptr<AppVersionDataClass>;

class AppVersionDataClass : public Object, public Save_Read_XML, public XMLmodule::ChildrenReadable
{
public:
    AppVersionDataClass();
    QString className() const override { return QStringLiteral("AppVersionDataClass"); }

    void FromXML(const QDomNode &node) override;
    void FromXMLChildren(XMLmodule::XmlChildren &children) override;
    void ToXML(QDomNode &node, QDomDocument &doc, int indentLevel) override;

    // The update site's base address followed by "updates".
    static QString kdefault_URL();

    qint32 myAppVersion;
    QString myMacURL;
    qint32 myFilesVersion = 0;
    QString myWindowsURL;
    QString myVersionMessage;
    qint32 myMacFileSize = 0;
    qint32 myWindowsFileSize = 0;
    // Lower-case hex SHA-256 of the archive at myMacURL; empty when unknown.
    QString myMacSHA256;

private:
    QList<QDomDocument> mUnknown;
};
