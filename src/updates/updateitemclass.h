#pragma once
// One data file of a files version record: its name, size, version, where it
// comes from and goes to (colon paths that begin with the data folder's
// name), what installing does with it, and the SHA-256 of its published
// bytes. Status and Checked are set by the comparison and the file list and
// never stored. Stored under the class tag "UpdateItem"; elements the record
// does not know are kept and written back.
#include "model/generalinfoclass.h"
#include "model/xmlchildren.h"
#include "platform/folderitem.h"
#include "model/savereadxml.h"

#include <QList>

class UpdateItemClass;
using UpdateItemPtr = std::shared_ptr<UpdateItemClass>;

class UpdateItemClass : public Object, public Save_Read_XML, public XMLmodule::ChildrenReadable
{
public:
    QString className() const override { return QStringLiteral("UpdateItemClass"); }

    void FromXML(const QDomNode &node) override;
    void FromXMLChildren(XMLmodule::XmlChildren &children) override;
    void ToXML(QDomNode &node, QDomDocument &doc, int indentLevel) override;

    // The stored paths with every "\" read as ":".
    QString Path_From() const;
    QString Path_Target() const;
    void setPath_From(const QString &path) { mPath_From = path; }
    void setPath_Target(const QString &path) { mPath_Target = path; }
    QString storedPath_From() const { return mPath_From; }
    QString storedPath_Target() const { return mPath_Target; }
    // The target path with "/" between the names.
    QString Path_Target_URL() const;

    // The item's local file: myFolderItem, else Path_From resolved from the
    // application's folder without creating anything. Nil when that fails.
    FolderItemPtr GetMyFolderItem() const;

    // Fills the item from an installed file (the scan).
    void FolderItem_To_UpdateItemClass(const FolderItemPtr &file, bool installed, const FolderItemPtr &base);
    // Whether file's version is the header of an XML data file (read with
    // Updates::ReadHeaderVersion), not a block of its text.
    static bool VersionInXmlHeader(const FolderItemPtr &file);
    // The same with the version header of an XML file already read (nil
    // when it has none); other files' versions are read here.
    void FolderItem_To_UpdateItemClass(const FolderItemPtr &file, bool installed, const FolderItemPtr &base,
                                       const std::shared_ptr<GeneralinfoClass> &xmlHeader);

    QString Action = QStringLiteral("Add - Replace");
    QString DataSourceLocation;
    QString DataSourceType = QStringLiteral("ZIPARCHIVE");
    QString FileName;
    qint32 FileSize = 0;
    qint32 FileVersion = -1;
    QString InstallMessage;
    QString VersionChanges;
    // Lower-case hex SHA-256 of the published file; empty when unknown.
    QString SHA256;

    // In memory only.
    QString Status;
    bool Checked = false;
    FolderItemPtr myFolderItem;

private:
    QString mPath_From;
    QString mPath_Target;
    QList<QDomDocument> mUnknown; // elements kept as read, one document each
};
