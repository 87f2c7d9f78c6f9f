#pragma once
// The program's one general-purpose ordered list of Variant values: the
// strings of a roll, the tables of a multi-table, the keys of a data object,
// clipboard contents and so on. Items are held by reference: copying a list
// copies the references, never the objects. Searches take a comparison flag:
// False compares by deep equality (Variants::VariantEquals), True by the
// framework's own comparison, under which objects are equal only when they
// are the same object. Stored in XML under the class tag "VariantList".
#include "model/savereadxml.h"
#include "platform/object.h"
#include "platform/variant.h"

#include <QList>
#include <QStringList>
#include <memory>

class VariantListClass;
using VariantListPtr = std::shared_ptr<VariantListClass>;

class VariantListClass : public Object, public Save_Read_XML
{
public:
    VariantListClass() = default;
    // Takes the items over as the list's contents.
    explicit VariantListClass(QList<Variant> items);

    QString className() const override { return QStringLiteral("VariantListClass"); }

    // The items, index 0 first.
    QList<Variant> ListData;

    // --- Copies ------------------------------------------------------------
    // A new list with the same items in the same order (objects shared).
    virtual VariantListPtr Duplicate() const;
    VariantListPtr Duplicate_Array() const { return Duplicate(); }
    // Empties this list, then appends every item of source (parents untouched).
    void Copy_VariantListClass(const VariantListPtr &source);
    void Copy_VariantListClass(const VariantListClass &source);
    // Same count and every pair equal by Variants::VariantEquals; nil gives False.
    bool Equals_VariantListClass(const VariantListPtr &other) const;
    bool Equals_VariantListClass(const VariantListClass &other) const;

    // --- Adding ------------------------------------------------------------
    // Adds at the end; a data object appended gets this list as its parent
    // (only when this list is held by a shared_ptr).
    void Append(const Variant &value);
    // Adds at the end without touching parents.
    void Push(const Variant &value);
    // Inserts at index 0..Count(); other indices are reported and ignored.
    void Insert(int index, const Variant &value);
    void AppendArray(const QList<Variant> &items);
    void AppendArray(const QStringList &items);
    // Appends unless an equal item is already present.
    void AppendUnique(const Variant &value, bool platformCompare);
    // Appends the items of other (all, or only those not yet present).
    void UnionWith(const VariantListPtr &other, bool uniqueOnly, bool platformCompare);

    // --- Removing ----------------------------------------------------------
    void Clear();
    // Removes the item at index; an index outside the list is reported.
    void Remove(int index);
    // Removes the equal item with the highest index, or every equal item.
    void Delete(const Variant &value, bool removeAll, bool platformCompare);
    // Removes and returns the last / first item; nil when empty.
    Variant Pop();
    Variant Lop();
    // Drops the first item; with rotate True it is appended at the end first.
    void ShiftLeft(bool rotate);
    // Sets the upper bound: new places hold nil, -1 empties the list.
    void Resize(int newUBound);

    // --- Reading and searching ---------------------------------------------
    int Count() const { return int(ListData.size()); }
    int UBound() const { return Count() - 1; }
    bool IsEmpty() const { return ListData.isEmpty(); }
    Variant First() const;
    Variant Last() const;
    // The highest index whose item equals value, -1 when none does.
    int Find(const Variant &value, bool platformCompare) const;
    bool Contains(const Variant &value, bool platformCompare) const;
    // True when every item of list is contained in this one (True for empty).
    bool Contains(const VariantListPtr &list, bool platformCompare) const;

    // --- Reordering and merging --------------------------------------------
    // Exchanges two items; an index outside the list is reported.
    void Swap(int a, int b);
    void Reverse();
    // Selection sort by Variants::VariantCompare; nil items come first.
    void Sort(bool descending);
    // Keeps only the items that other also holds (see the .cpp for the order).
    void JoinWith(const VariantListPtr &other);

    // --- Text --------------------------------------------------------------
    // The items' standard texts; the separator only after non-empty text.
    QString Join(const QString &separator) const;
    // The items' display texts with the separator between every two items.
    QString Implode(const QString &separator) const;
    // Replaces the items by the pieces of text (one per character when the
    // separator is empty).
    void Explode(const QString &text, const QString &separator);
    // Replaces the items by the platform split of text at separator.
    void Split(const QString &text, const QString &separator);

    // --- XML ---------------------------------------------------------------
    // One "ListData" element per non-nil item.
    void ToXML(QDomNode &node, QDomDocument &doc, int indentLevel) override;
    // Empties the list and reads every "ListData" child, nil results included.
    void FromXML(const QDomNode &node) override;

protected:
    void Sort_Selection(bool descending);

private:
    bool itemEquals(const Variant &a, const Variant &b, bool platformCompare) const;
};
