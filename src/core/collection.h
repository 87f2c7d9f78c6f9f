#pragma once
// The framework's Collection: an ordered list of values numbered from 1. The
// XML dictionary files read their "array" elements into one.
#include "platform/object.h"
#include "platform/variant.h"

#include <QList>

class Collection : public Object
{
public:
    QString className() const override { return QStringLiteral("Collection"); }

    void Add(const Variant &value) { mItems.append(value); }
    int Count() const { return int(mItems.size()); }
    // Item 1 is the first; outside 1..Count() gives nil.
    Variant Item(int index) const { return index >= 1 && index <= Count() ? mItems.at(index - 1) : Variant(); }
    void Remove(int index)
    {
        if (index >= 1 && index <= Count())
            mItems.removeAt(index - 1);
    }

private:
    QList<Variant> mItems;
};

using CollectionPtr = std::shared_ptr<Collection>;
