#pragma once
// Base of the program's persistent data objects. All state lives in one
// property bag (String key -> Variant) read through Value and written through
// SetValue; the object writes each property as one child element named by its
// key and reads every child element back as a property. It offers deep copy,
// duplication through its class tag, deep equality and ordering by keys, and
// knows its owner (mParent: a data object, a list or nil) and the file of its
// tree (mFile, held by the root). Subclasses customise it through the hooks
// (protected virtual functions that do nothing here); they never replace the
// operations themselves.
#include "model/propertybag.h"
#include "model/savereadxml.h"
#include "model/variantlistclass.h"
#include "platform/dictionary.h"
#include "platform/object.h"
#include "platform/variant.h"

#include <QImage>
#include <memory>

class BaseXMLObj;
class FolderItem;
class vl_DataNotifier;
class EditingDialogWindow;
class EditingDocumentWindow;
using BaseXMLObjPtr = std::shared_ptr<BaseXMLObj>;
namespace XMLmodule::detail {
struct BagReader;
}
using FolderItemPtr = std::shared_ptr<FolderItem>;
using DataNotifierPtr = std::shared_ptr<vl_DataNotifier>;

class BaseXMLObj : public Object, public Save_Read_XML
{
public:
    explicit BaseXMLObj(const Variant &parent);

    QString className() const override { return QStringLiteral("BaseXMLObj"); }

    // The property bag; keys match ignoring letter case.
    PropertyBag properties;
    // A class may leave some values of its bag unmade until they are first
    // asked for (a term's empty nested rolls); this makes them. It runs
    // before the bag is read, written, copied, compared or filled as a whole.
    virtual void CompleteProperties() const {}
    // The same for the one value under key, before it is read or replaced.
    virtual void CompleteProperty(const QString &key) const { Q_UNUSED(key); }
    // Makes only the unmade values that already hold data kept aside (a die
    // record's dice), for walks that read the bag's values directly and must
    // see that data while the empty values stay unmade.
    virtual void CompleteHeldData() const {}

    // --- Owner and file ----------------------------------------------------
    // The owner: another data object, a list, or nil. Held weakly.
    Variant mParent() const;
    void setMParent(const Variant &parent);
    // The file of the tree: the owner's when the owner is a data object,
    // otherwise this object's own.
    FolderItemPtr mFile() const;
    void setMFile(const FolderItemPtr &file);

    // --- Property bag ------------------------------------------------------
    // The value under key; a missing key is reported and gives nil.
    virtual Variant Value(const QString &key) const;
    // Stores value under key between the SetValue_Pre and SetValue_Post hooks.
    virtual void SetValue(const QString &key, const Variant &value);
    bool HasKey(const QString &key) const;
    // A new list of the keys in the bag's order.
    VariantListPtr Keys() const;
    // Removes an existing key and announces it through Changed().
    void RemoveProperty(const QString &key);
    // Raises SetValue_Post with key (the empty text without argument).
    void Changed(const Variant &key);
    void Changed();

    // --- XML ---------------------------------------------------------------
    void ToXML(QDomNode &node, QDomDocument &doc, int indentLevel) override;
    void FromXML(const QDomNode &node) override;
    // The default write mask: True for every property worth writing, False
    // for nil values and blank texts.
    DictionaryPtr OptionWriteDefaults() const;
    // The object as a whole document ("Root" holding it as "Object").
    QString ToXMLString();
    // Replaces the properties by those of the single object the text holds.
    bool FromXMLString(const QString &text);

    // --- Files -------------------------------------------------------------
    // Replaces the properties by those of the first object in the file and
    // remembers the file.
    void ReadFromFile(const FolderItemPtr &file, const Variant &parent);
    void ReadFromFile();
    // Writes the object as a data file; True when it was written.
    bool WriteToFile(const FolderItemPtr &file);
    bool WriteToFile();

    // --- Copy, equality, order ---------------------------------------------
    // Replaces the bag by a deep copy of source's; no hooks.
    void Copy_BaseXMLObj(const BaseXMLObj &source);
    // Copy_BaseXMLObj between the Copy_Pre_Override and Copy_Post_Override hooks.
    void Copy(const BaseXMLObjPtr &source);
    // A new object of the same class (through its class tag) with the same
    // owner and a deep copy of the properties; nil when the class has no tag.
    BaseXMLObjPtr Duplicate();
    // A new plain BaseXMLObj without owner holding a deep copy of the bag.
    BaseXMLObjPtr Duplicate_BaseXMLObj() const;
    // Deep equality of the bags; class, owner and file are not compared.
    bool Equals_BaseXMLObj(const BaseXMLObjPtr &other) const;
    bool Equals_BaseXMLObj(const BaseXMLObj &other) const;
    // -1, 0 or 1 by the values under keys (default: DefaultSortOrder, else
    // every key of this object).
    int Compare(const BaseXMLObj &other, const VariantListPtr &keys = nullptr);

    // --- Display and editing -----------------------------------------------
    QImage Call_PaintMe(int kind, int width, int height);
    void Call_EditObjCopy(const DataNotifierPtr &token);
    EditingDialogWindow *Call_EditInDialogWindow(const DataNotifierPtr &token);
    EditingDocumentWindow *Call_EditInDocumentWindow(const FolderItemPtr &file);
    QImage Call_PreviewMe();
    bool Call_MouseActionXY(int x, int y, int width, int height);
    void Call_DataAvailable(const DataNotifierPtr &token);

protected:
    // For classes that leave the bag unmade (properties.leaveUnmade): no bag yet.
    struct BagMadeLater {
    };
    BaseXMLObj(const Variant &parent, BagMadeLater);
    // Builds the bag left unmade, when it is first asked for.
    virtual DictionaryPtr MakeBag() const { return std::make_shared<Dictionary>(); }

    // --- Hooks, in the order the class declares them -----------------------
    virtual void SetValue_Pre(const Variant &key) { Q_UNUSED(key); }
    virtual void SetValue_Post(const Variant &key) { Q_UNUSED(key); }
    virtual void ToXML_Post() {}
    virtual void ToXML_Pre() {}
    virtual void FromXML_Post() {}
    virtual void FromXML_Pre() {}
    virtual void WriteToFile_Pre(const FolderItemPtr &file) { Q_UNUSED(file); }
    virtual void WriteToFile_Post(const FolderItemPtr &file, bool written) { Q_UNUSED(file); Q_UNUSED(written); }
    virtual VariantListPtr DefaultSortOrder() { return nullptr; }
    // The order of two values of one key in Compare: Variants::VariantCompare
    // unless a class orders a key by its own rule.
    virtual int CompareValues(const QString &key, const Variant &mine, const Variant &theirs) const;
    virtual QImage PaintMe(int kind, int width, int height) { Q_UNUSED(kind); Q_UNUSED(width); Q_UNUSED(height); return QImage(); }
    virtual void EditObjCopy(const DataNotifierPtr &token) { Q_UNUSED(token); }
    virtual void Copy_Pre_Override(const BaseXMLObjPtr &source) { Q_UNUSED(source); }
    virtual void Copy_Post_Override(const BaseXMLObjPtr &source) { Q_UNUSED(source); }
    virtual EditingDialogWindow *EditInDialogWindow(const DataNotifierPtr &token) { Q_UNUSED(token); return nullptr; }
    virtual EditingDocumentWindow *EditInDocumentWindow(const FolderItemPtr &file) { Q_UNUSED(file); return nullptr; }
    virtual QImage PreviewMe() { return QImage(); }
    virtual bool MouseActionXY(int x, int y, int width, int height) { Q_UNUSED(x); Q_UNUSED(y); Q_UNUSED(width); Q_UNUSED(height); return false; }
    virtual DictionaryPtr OptionalWrite() { return nullptr; }
    virtual void DataAvailable(const DataNotifierPtr &token) { Q_UNUSED(token); }

    // This object as a shared_ptr (a non-owning one when no shared_ptr holds it).
    BaseXMLObjPtr selfPointer();

private:
    friend struct XMLmodule::detail::BagReader; // reads the bag with the FromXML hooks
    friend class PropertyBag;                   // makes the bag left unmade

    BaseXMLObj(); // for Duplicate_BaseXMLObj: no owner
    // The root of this object's tree of data-object owners.
    const BaseXMLObj *treeRoot() const;

    std::weak_ptr<Object> pParentObject;
    Variant pParentValue; // a non-object owner value, kept as given
    FolderItemPtr pFile;
};
