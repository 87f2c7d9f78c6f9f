/*
 * Copies the keys once on construction and steps through that list, while each value is looked up
 * in the shared dictionary on request.
 */
#include "model/dictionaryiterator.h"

#include "core/globalmodule.h"

DictionaryIterator::DictionaryIterator(const DictionaryPtr &dictionary, bool fromFirstKey) : mDictionary(dictionary)
{
    auto keys = std::make_shared<VariantListClass>();
    if (mDictionary)
        keys->AppendArray(mDictionary->keys());
    else
        GlobalModule::xERROR(QStringLiteral("DictionaryIterator.Constructor(Dictionary) : d = Nil"));
    // Made even for a null dictionary, whose empty key list ends the walk at once.
    mIterator = std::make_unique<VariantListIterator>(keys, !fromFirstKey);
}

Variant DictionaryIterator::GetValue() const
{
    if (mCurrentKey.isNil() || !mDictionary || !mDictionary->hasKey(mCurrentKey.toString()))
        return Variant();
    return mDictionary->value(mCurrentKey.toString());
}
