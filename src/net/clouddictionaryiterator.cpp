/*
 * Steps through a record's numbered entries by looking up one key at a time, and reports an error
 * and gives an empty Variant when the entry asked for is missing.
 */
#include "net/clouddictionaryiterator.h"

#include "core/globalmodule.h"
#include "net/cloudmodule.h"

CloudDictionaryIterator::CloudDictionaryIterator(const DictionaryClassPtr &record) : mDictionary(record)
{
    if (!record)
        GlobalModule::xERROR(QStringLiteral("d = Nil"));
}

bool CloudDictionaryIterator::HasNext() const
{
    // The index starts at -1, so the first lookup is "Key0"; a null record counts as empty.
    return mDictionary && mDictionary->HasKey(GetIndex(mCurrentIdx + 1));
}

Variant CloudDictionaryIterator::GetNext()
{
    if (!HasNext()) {
        GlobalModule::xERROR(QStringLiteral("Does not have next"));
        return Variant();
    }
    ++mCurrentIdx;
    return CloudModuleClass::Value(mDictionary, GetIndex(mCurrentIdx));
}

Variant CloudDictionaryIterator::CurrentValue() const
{
    if (mDictionary && mDictionary->HasKey(GetIndex(mCurrentIdx)))
        return CloudModuleClass::Value(mDictionary, GetIndex(mCurrentIdx));
    GlobalModule::xERROR(QStringLiteral("Current does not exist"));
    return Variant();
}
