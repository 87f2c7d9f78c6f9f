#pragma once
// The framework's Dictionary as the program uses it: text keys compared
// without letter case, values of any kind, iteration in insertion order.
#include "platform/object.h"
#include "platform/variant.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class Dictionary : public Object
{
public:
    QString className() const override { return QStringLiteral("Dictionary"); }

    int count() const { return int(mEntries.size()); }
    bool hasKey(const QString &key) const { return mIndex.contains(fold(key)); }

    // The value under key, or the fallback (nil by default) when there is none.
    Variant value(const QString &key, const Variant &fallback = Variant()) const;
    // Stores the value; an existing key keeps its place and its first spelling.
    void setValue(const QString &key, const Variant &value);
    bool remove(const QString &key);
    void clear();

    QString key(int index) const { return mEntries.at(index).first; }
    Variant valueAt(int index) const { return mEntries.at(index).second; }
    QStringList keys() const;
    QList<Variant> values() const;

private:
    // A key that hashes and compares without letter case and without
    // allocating a folded copy: property bags are looked up on hot paths.
    struct Key
    {
        QString text;
        bool operator==(const Key &o) const { return text.compare(o.text, Qt::CaseInsensitive) == 0; }
    };
    friend size_t qHash(const Key &key, size_t seed) noexcept;
    static Key fold(const QString &key) { return Key{key}; }
    void reindex();

    // Both containers are implicitly shared, so copying a Dictionary is cheap
    // until one copy is written.
    QList<std::pair<QString, Variant>> mEntries;
    QHash<Key, int> mIndex;
};

using DictionaryPtr = std::shared_ptr<Dictionary>;
