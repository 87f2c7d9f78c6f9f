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
    static QString fold(const QString &key) { return key.toCaseFolded(); }
    void reindex();

    QList<std::pair<QString, Variant>> mEntries;
    QHash<QString, int> mIndex;
};

using DictionaryPtr = std::shared_ptr<Dictionary>;
