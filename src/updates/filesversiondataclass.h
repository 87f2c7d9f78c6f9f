#pragma once
// The files version record: the files version of the data as a whole and
// one update item per data file. Stored under the class tag
// "FilesVersionData"; elements the record does not know are kept.
#include "model/xmlchildren.h"
#include "model/savereadxml.h"
#include "model/variantlistclass.h"
#include "platform/dictionary.h"
#include "updates/updateitemclass.h"

class FilesVersionDataClass;
using FilesVersionDataPtr = std::shared_ptr<FilesVersionDataClass>;

class FilesVersionDataClass : public Object, public Save_Read_XML, public XMLmodule::ChildrenReadable
{
public:
    FilesVersionDataClass();
    QString className() const override { return QStringLiteral("FilesVersionDataClass"); }

    void FromXML(const QDomNode &node) override;
    void FromXMLChildren(XMLmodule::XmlChildren &children) override;
    void ToXML(QDomNode &node, QDomDocument &doc, int indentLevel) override;

    // The items keyed by their Path_From (":" separators, case ignored); a
    // later item under the same key replaces the earlier one.
    DictionaryPtr ToNewDict() const;
    // Replaces the list by the dictionary's items, each made a "URL" item.
    void FromDict(const Dictionary &dict);
    void SetAllToMissingFile();
    // Removes the first entry that is this very object.
    void DeleteFromList(const UpdateItemPtr &item);
    // The entry at index as an update item, or nil (reported).
    UpdateItemPtr itemAt(int index) const;
    // The entry at index with its Path_From in path, as ToNewDict keys it;
    // nil, reported, for an entry that is no item or has no path.
    UpdateItemPtr keyedItemAt(int index, QString &path) const;

    qint32 myFilesVersion = 0;
    VariantListPtr myFilesList;

private:
    QList<QDomDocument> mUnknown;
};
