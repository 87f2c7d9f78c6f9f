#pragma once
// A forward cursor over the keys of a Dictionary, from a snapshot of the keys
// taken when it is made: keys added later are not visited, keys removed later
// are visited and give nil. Values are read at the moment they are asked for.
#include "model/variantlistiterator.h"

#include "platform/dictionary.h"

#include <memory>

class DictionaryIterator
{
public:
    // With fromFirstKey False the cursor starts past the last key and visits none.
    DictionaryIterator(const DictionaryPtr &dictionary, bool fromFirstKey);

    bool HasNext() const { return mIterator->HasNext(); }
    // Moves to the next key (nil past the last).
    void GetNext() { mCurrentKey = mIterator->GetNext(); }
    Variant GetKey() const { return mCurrentKey; }
    // Nil before the first key and for a key the dictionary no longer has.
    Variant GetValue() const;

private:
    DictionaryPtr mDictionary;
    std::unique_ptr<VariantListIterator> mIterator;
    Variant mCurrentKey;
};
