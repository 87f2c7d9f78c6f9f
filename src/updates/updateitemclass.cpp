/*
 * Moves an update item between its three forms: XML elements, fields in memory and a file on disk.
 * Reading pairs each element name with a setter, and writing puts the same names back in a fixed
 * order. The paths stay stored as they were given, and only the path getters normalise separators,
 * so a record written back keeps its own spelling. Filling from a file takes the version from an
 * XML header or from a text block, depending on the file's extension.
 */
#include "updates/updateitemclass.h"

#include "model/generalinfoclass.h"
#include "model/xmlmodule.h"
#include "platform/apppaths.h"
#include "storage/datafolders.h"
#include "updates/headerversion.h"
#include "updates/recordfields_p.h"
#include "updates/updatescan.h"

namespace {

QString colonPath(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char(':'));
}

} // namespace

QString UpdateItemClass::Path_From() const
{
    return colonPath(mPath_From);
}

QString UpdateItemClass::Path_Target() const
{
    return colonPath(mPath_Target);
}

QString UpdateItemClass::Path_Target_URL() const
{
    // Path_Target has already turned "\" into ":", so both separators end as "/": "Main\Set:a.xml"
    // becomes "Main:Set:a.xml" and then "Main/Set/a.xml". Nothing is percent-encoded here.
    return Path_Target().replace(QLatin1Char(':'), QLatin1Char('/'));
}

FolderItemPtr UpdateItemClass::GetMyFolderItem() const
{
    // A file found by a scan wins over the path. A file resolved from Path_From is not kept, so
    // each later call resolves it again.
    if (myFolderItem)
        return myFolderItem;
    return FileNames_PathsModule::GetRelativeFolderItem(FolderItem::fromPath(AppPaths::installFolder()),
                                                         Path_From(), false);
}

void UpdateItemClass::FromXML(const QDomNode &node)
{
    XMLmodule::DomChildren children(node);
    FromXMLChildren(children);
}

void UpdateItemClass::FromXMLChildren(XMLmodule::XmlChildren &children)
{
    // weak_from_this yields nothing when no shared_ptr owns the item; the parent is then an empty
    // Variant, where shared_from_this would throw.
    const ObjectPtr self = weak_from_this().lock();
    const Variant parent = self ? Variant(self) : Variant();
    using UpdateRecords::Field;
    // The setters capture this, so the table must not outlive the call. Only the hash is
    // normalised on the way in, to the lower-case form the SHA256 field promises.
    const std::vector<Field> fields = {
        {QStringLiteral("Action"), [this](const Variant &v) { Action = v.toString(); }},
        {QStringLiteral("DataSourceLocation"), [this](const Variant &v) { DataSourceLocation = v.toString(); }},
        {QStringLiteral("DataSourceType"), [this](const Variant &v) { DataSourceType = v.toString(); }},
        {QStringLiteral("FileName"), [this](const Variant &v) { FileName = v.toString(); }},
        {QStringLiteral("FileSize"), [this](const Variant &v) { FileSize = v.toInteger(); }},
        {QStringLiteral("FileVersion"), [this](const Variant &v) { FileVersion = v.toInteger(); }},
        {QStringLiteral("InstallMessage"), [this](const Variant &v) { InstallMessage = v.toString(); }},
        {QStringLiteral("Path_From"), [this](const Variant &v) { mPath_From = v.toString(); }},
        {QStringLiteral("Path_Target"), [this](const Variant &v) { mPath_Target = v.toString(); }},
        {QStringLiteral("VersionChanges"), [this](const Variant &v) { VersionChanges = v.toString(); }},
        {QStringLiteral("SHA256"), [this](const Variant &v) { SHA256 = v.toString().trimmed().toLower(); }},
    };
    UpdateRecords::ReadFields(children, parent, fields, mUnknown);
}

void UpdateItemClass::ToXML(QDomNode &node, QDomDocument &doc, int indentLevel)
{
    auto put = [&](const QString &name, const Variant &value) {
        XMLmodule::ToXML(value, node, doc, name, indentLevel, false);
    };
    // For optional texts: an empty one leaves no element behind, while the fields written with put
    // appear even when empty.
    auto putText = [&](const QString &name, const QString &text) {
        if (!text.isEmpty())
            put(name, text);
    };
    put(QStringLiteral("Action"), Action);
    put(QStringLiteral("DataSourceLocation"), DataSourceLocation);
    put(QStringLiteral("DataSourceType"), DataSourceType);
    put(QStringLiteral("FileName"), FileName);
    put(QStringLiteral("FileSize"), FileSize);
    put(QStringLiteral("FileVersion"), FileVersion);
    putText(QStringLiteral("InstallMessage"), InstallMessage);
    // The raw members are written, not the getters, which would replace every "\" by ":".
    putText(QStringLiteral("Path_From"), mPath_From);
    putText(QStringLiteral("Path_Target"), mPath_Target);
    putText(QStringLiteral("VersionChanges"), VersionChanges);
    putText(QStringLiteral("SHA256"), SHA256);
    UpdateRecords::WriteUnknown(node, doc, indentLevel, mUnknown);
}

void UpdateItemClass::FolderItem_To_UpdateItemClass(const FolderItemPtr &file, bool installed, const FolderItemPtr &base)
{
    // A nil file passes through here without harm: VersionInXmlHeader answers false for it, and
    // the other overload returns at once.
    FolderItem_To_UpdateItemClass(file, installed, base,
                                  VersionInXmlHeader(file) ? Updates::ReadHeaderVersion(file) : nullptr);
}

bool UpdateItemClass::VersionInXmlHeader(const FolderItemPtr &file)
{
    return file && file->Name().endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
}

void UpdateItemClass::FolderItem_To_UpdateItemClass(const FolderItemPtr &file, bool installed, const FolderItemPtr &base,
                                                    const std::shared_ptr<GeneralinfoClass> &xmlHeader)
{
    if (!file)
        return;
    FileName = file->Name();
    const QString lower = FileName.toLower();
    std::shared_ptr<GeneralinfoClass> info;
    if (VersionInXmlHeader(file)) {
        // xmlHeader counts only for XML files; for other types it is ignored.
        info = xmlHeader;
    } else if (lower.endsWith(QLatin1String(".htm")) || lower.endsWith(QLatin1String(".html"))
               || lower.endsWith(QLatin1String(".css"))) {
        info = Updates::ReadVersionDataFromHTML(file);
    }
    // Without version data the three fields keep what they held, so a fresh item stays at
    // FileVersion -1, which the scan treats as unknown.
    if (info) {
        FileVersion = info->Version;
        InstallMessage = info->InstallMessage;
        VersionChanges = info->VersionChanges;
    }
    FileSize = qint32(file->Length());
    myFolderItem = file;
    mPath_From = FileNames_PathsModule::GetRelativePath(file, base);
    // An installed file leaves the target untouched; otherwise the file goes back to the same
    // relative path it came from.
    if (!installed)
        mPath_Target = mPath_From;
}
