#pragma once
// Base of the loot splitter's data objects: typed readers of the property
// bag that give the neutral value for a key of the wrong kind, and the
// repair that a record runs after it was read from a file, where a value of
// the wrong kind takes the record's value of construction.
#include "model/basexmlobj.h"


class LootRecord : public BaseXMLObj
{
public:
    using BaseXMLObj::BaseXMLObj;

    // The elements of a list that are objects of class T, in list order;
    // anything else a damaged file put there is passed over (and kept).
    template<class T>
    static QList<std::shared_ptr<T>> ElementsOf(const VariantListPtr &list)
    {
        QList<std::shared_ptr<T>> out;
        if (!list)
            return out;
        out.reserve(list->Count());
        for (const Variant &value : list->ListData)
            if (auto element = value.as<T>())
                out.append(std::move(element));
        return out;
    }

    // A new bag holding a deep copy of this record's values, sharing what
    // it can (the keys, the plain values) until either bag is changed.
    DictionaryPtr DeepCopyOfBag() const;

protected:
    // A record's bag is started from its class's prototype (its keys in
    // order with placeholder values), so that making one of the thousands a
    // split makes costs one copy of the values and no growing of lists.
    static Dictionary MakePrototype(const QList<std::pair<QString, Variant>> &entries);
    void StartFrom(const Dictionary &prototype, std::initializer_list<std::pair<int, Variant>> fresh);

    // The editors of the window layer (LootModule::Windows); a copy is
    // edited through a duplicate, so the record changes only on a reply.
    void EditObjCopy(const DataNotifierPtr &token) override;
    EditingDialogWindow *EditInDialogWindow(const DataNotifierPtr &token) override;
    EditingDocumentWindow *EditInDocumentWindow(const FolderItemPtr &file) override;

    QString textOf(const QString &key) const;
    bool boolOf(const QString &key, bool fallback) const;
    qint32 integerOf(const QString &key, qint32 fallback) const;
    template<class T>
    std::shared_ptr<T> objectOf(const QString &key) const
    {
        return properties->valueRef(key).as<T>();
    }

    bool holds(const QString &key, Variant::Type type) const;
    template<class T>
    bool holdsObject(const QString &key) const
    {
        return objectOf<T>(key) != nullptr;
    }
    // When fits is False the key takes made() and the damage is counted.
    // (A template: thousands of records are checked on reading, and a value
    // that fits makes no callable.)
    template<class Made>
    void keepKind(const QString &key, bool fits, const Made &made)
    {
        if (fits)
            return;
        noteDamage();
        SetValue(key, Variant(made()));
    }
    // Counts the elements of a list that are not of class T.
    template<class T>
    void countStrangers(const VariantListPtr &list)
    {
        if (list && ElementsOf<T>(list).size() != list->Count())
            noteDamage();
    }

private:
    static void noteDamage();
};
