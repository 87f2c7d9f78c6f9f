#pragma once
// Walks the elements of a list record of a cloud reply: the entries "Key0",
// "Key1", ... up to the first index that is missing.
#include "model/dictionaryclass.h"

class CloudDictionaryIterator
{
public:
    explicit CloudDictionaryIterator(const DictionaryClassPtr &record);

    bool HasNext() const;
    Variant GetNext();
    Variant CurrentValue() const;
    bool HasPrevious() const { return mCurrentIdx > 0; }
    void MoveTo(const Variant &index) { mCurrentIdx = index.toInteger(); }

private:
    static QString GetIndex(int index) { return QStringLiteral("Key") + QString::number(index); }

    int mCurrentIdx = -1;
    DictionaryClassPtr mDictionary;
};
