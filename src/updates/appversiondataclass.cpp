/*
 * Turns an application version record into XML and back. FromXML wraps the node's children and
 * hands them to FromXMLChildren, which fills the fields from a table pairing element names with
 * setters. ToXML writes the same names in a fixed order, then the elements gathered in mUnknown.
 */
#include "updates/appversiondataclass.h"

#include "model/xmlmodule.h"
#include "updates/recordfields_p.h"
#include "updates/updatesite.h"

// Both addresses start at the default one and the build at kAppBuild; the sizes and files version
// start at 0.
AppVersionDataClass::AppVersionDataClass()
    : myAppVersion(Updates::kAppBuild), myMacURL(kdefault_URL()), myWindowsURL(kdefault_URL())
{
}

QString AppVersionDataClass::kdefault_URL()
{
    return Updates::kWebURL_AppVersion() + QStringLiteral("updates");
}

void AppVersionDataClass::FromXML(const QDomNode &node)
{
    XMLmodule::DomChildren children(node);
    FromXMLChildren(children);
}

void AppVersionDataClass::FromXMLChildren(XMLmodule::XmlChildren &children)
{
    // A record not owned by a shared_ptr locks to null here and is read with a nil parent, where
    // shared_from_this would throw.
    const ObjectPtr self = weak_from_this().lock();
    const Variant parent = self ? Variant(self) : Variant();
    using UpdateRecords::Field;
    // The setters capture this, so the table must not outlive the call. The hash is normalised on
    // the way in: " AB12 " is stored as "ab12".
    const std::vector<Field> fields = {
        {QStringLiteral("AppVersion"), [this](const Variant &v) { myAppVersion = v.toInteger(); }},
        {QStringLiteral("FilesVersion"), [this](const Variant &v) { myFilesVersion = v.toInteger(); }},
        {QStringLiteral("MacFileSize"), [this](const Variant &v) { myMacFileSize = v.toInteger(); }},
        {QStringLiteral("MacURL"), [this](const Variant &v) { myMacURL = v.toString(); }},
        {QStringLiteral("VersionMessage"), [this](const Variant &v) { myVersionMessage = v.toString(); }},
        {QStringLiteral("WindowsFileSize"), [this](const Variant &v) { myWindowsFileSize = v.toInteger(); }},
        {QStringLiteral("WindowsURL"), [this](const Variant &v) { myWindowsURL = v.toString(); }},
        {QStringLiteral("MacSHA256"), [this](const Variant &v) { myMacSHA256 = v.toString().trimmed().toLower(); }},
    };
    UpdateRecords::ReadFields(children, parent, fields, mUnknown);
}

void AppVersionDataClass::ToXML(QDomNode &node, QDomDocument &doc, int indentLevel)
{
    auto put = [&](const QString &name, const Variant &value) {
        XMLmodule::ToXML(value, node, doc, name, indentLevel, false);
    };
    put(QStringLiteral("AppVersion"), myAppVersion);
    put(QStringLiteral("FilesVersion"), myFilesVersion);
    put(QStringLiteral("MacFileSize"), myMacFileSize);
    put(QStringLiteral("MacURL"), myMacURL);
    put(QStringLiteral("VersionMessage"), myVersionMessage);
    put(QStringLiteral("WindowsFileSize"), myWindowsFileSize);
    put(QStringLiteral("WindowsURL"), myWindowsURL);
    // Unlike the other fields, which are written even when empty or 0, the hash is left out when
    // it is not known.
    if (!myMacSHA256.isEmpty())
        put(QStringLiteral("MacSHA256"), myMacSHA256);
    UpdateRecords::WriteUnknown(node, doc, indentLevel, mUnknown);
}
