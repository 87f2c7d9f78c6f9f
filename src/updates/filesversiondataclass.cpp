/*
 * Holds the files version record and moves it between XML, a list of update items and a dictionary
 * keyed by path. Reading fills the list and sets unknown elements aside; writing puts them back
 * after the known ones. Lookups go through itemAt, on which keyedItemAt and ToNewDict build. The
 * list pointer is used without a check, so code that assigns it must keep it non-null.
 */
#include "updates/filesversiondataclass.h"

#include "core/globalmodule.h"
#include "model/variantsconvert.h"
#include "model/xmlmodule.h"
#include "updates/recordfields_p.h"

FilesVersionDataClass::FilesVersionDataClass() : myFilesList(std::make_shared<VariantListClass>()) {}

void FilesVersionDataClass::FromXML(const QDomNode &node)
{
    XMLmodule::DomChildren children(node);
    FromXMLChildren(children);
}

void FilesVersionDataClass::FromXMLChildren(XMLmodule::XmlChildren &children)
{
    const ObjectPtr self = weak_from_this().lock();
    // lock gives null when no shared_ptr owns this record, for instance one on the stack; the
    // fields are then read with an empty parent.
    const Variant parent = self ? Variant(self) : Variant();
    using UpdateRecords::Field;
    const std::vector<Field> fields = {
        {QStringLiteral("FilesVersion"), [this](const Variant &v) { myFilesVersion = v.toInteger(); }},
        {QStringLiteral("VersionFilesList"),
         [this](const Variant &v) {
             // Anything but a list leaves an empty one: every operation expects a list.
             auto list = v.as<VariantListClass>();
             myFilesList = list ? list : std::make_shared<VariantListClass>();
         }},
    };
    UpdateRecords::ReadFields(children, parent, fields, mUnknown);
}

void FilesVersionDataClass::ToXML(QDomNode &node, QDomDocument &doc, int indentLevel)
{
    XMLmodule::ToXML(Variant(myFilesVersion), node, doc, QStringLiteral("FilesVersion"), indentLevel, false);
    XMLmodule::ToXML(Variant(myFilesList), node, doc, QStringLiteral("VersionFilesList"), indentLevel, true);
    UpdateRecords::WriteUnknown(node, doc, indentLevel, mUnknown);
}

UpdateItemPtr FilesVersionDataClass::itemAt(int index) const
{
    return Variants::CastToUpdateItemClass(myFilesList->ListData.value(index));
}

// path keeps its former value when the entry is no item, so use it only when the result is not
// nil.
UpdateItemPtr FilesVersionDataClass::keyedItemAt(int index, QString &path) const
{
    const UpdateItemPtr item = itemAt(index);
    if (!item) {
        GlobalModule::xERROR(QStringLiteral("FilesVersionDataClass.ToDict : UpdateItemClass was Nil!"));
        return nullptr;
    }
    path = item->Path_From();
    if (path.isEmpty()) {
        GlobalModule::xERROR(QStringLiteral("FilesVersionDataClass.ToDict : UpdateItemClass.Path_From was Blank!"));
        return nullptr;
    }
    return item;
}

// The dictionary shares the item objects with the list. Entries with the paths "A:x", "a:X" and ""
// give one key holding the second item, and one error for the third.
DictionaryPtr FilesVersionDataClass::ToNewDict() const
{
    auto dict = std::make_shared<Dictionary>();
    QString path;
    for (int i = 0; i <= myFilesList->UBound(); ++i)
        if (const UpdateItemPtr item = keyedItemAt(i, path))
            dict->setValue(path, Variant(item));
    return dict;
}

void FilesVersionDataClass::FromDict(const Dictionary &dict)
{
    // A new list rather than a cleared one: whoever still holds the old list keeps its entries.
    myFilesList = std::make_shared<VariantListClass>();
    for (int i = 0; i < dict.count(); ++i) {
        // Entries that are no update items are reported by the cast and left out.
        if (const UpdateItemPtr item = Variants::CastToUpdateItemClass(dict.valueAt(i))) {
            // This changes the object the dictionary holds as well.
            item->DataSourceType = QStringLiteral("URL");
            myFilesList->Append(Variant(item));
        }
    }
}

void FilesVersionDataClass::SetAllToMissingFile()
{
    for (int i = 0; i <= myFilesList->UBound(); ++i)
        if (const UpdateItemPtr item = itemAt(i))
            item->Status = QStringLiteral("Missing File / Delete?");
}

void FilesVersionDataClass::DeleteFromList(const UpdateItemPtr &item)
{
    for (int i = 0; i <= myFilesList->UBound(); ++i) {
        const ObjectPtr *held = myFilesList->ListData.at(i).objectIf();
        if (held && held->get() == item.get()) {
            myFilesList->Remove(i);
            // Stops here because Remove shifts the later entries down.
            return;
        }
    }
}
