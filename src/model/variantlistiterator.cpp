/*
 * Walks a shared list by moving one integer position, which the reading, replacing and removing
 * methods then act on. The list is not copied, so SetValue and Remove change the caller's list.
 * Bounds are tested against the list's current size on each call.
 */
#include "model/variantlistiterator.h"

#include "core/globalmodule.h"

VariantListIterator::VariantListIterator(const VariantListPtr &list, bool fromEnd) : mList(list)
{
    // A nil list is only reported; the cursor still exists, and the methods that use mList test it
    // first.
    if (!mList)
        GlobalModule::xERROR(QStringLiteral("variantlistclass = Nil"));
    // With three items a backward walk starts at 3, so the first GetPrevious steps to index 2; a
    // forward walk starts at -1 and steps to 0.
    mPosition = fromEnd ? (mList ? mList->Count() : 0) : -1;
}

bool VariantListIterator::onItem() const { return mList && mPosition >= 0 && mPosition <= mList->UBound(); }

bool VariantListIterator::HasNext() const { return mList && mPosition < mList->UBound(); }

Variant VariantListIterator::GetNext()
{
    if (!HasNext()) {
        mPosition = 0;
        return Variant();
    }
    return mList->ListData.at(++mPosition);
}

bool VariantListIterator::HasPrevious() const { return mList && mPosition > 0; }

Variant VariantListIterator::GetPrevious()
{
    if (!HasPrevious()) {
        mPosition = 0;
        return Variant();
    }
    return mList->ListData.at(--mPosition);
}

void VariantListIterator::MoveTo(const Variant &index)
{
    const int i = index.toInteger();
    if (mList && i >= 0 && i <= mList->UBound()) {
        mPosition = i;
        return;
    }
    GlobalModule::xERROR(QStringLiteral("idx is out of bounds - ") + index.toString());
    // A rejected index still moves the cursor, to position 0 and not back to where it was.
    mPosition = 0;
}

void VariantListIterator::SetValue(const Variant &value)
{
    if (!onItem()) {
        GlobalModule::xERROR(QStringLiteral("idx out of bounds - ") + QString::number(mPosition));
        return;
    }
    mList->ListData[mPosition] = value;
}

void VariantListIterator::Remove(bool stepForward)
{
    if (!onItem()) {
        GlobalModule::xERROR(QStringLiteral("index out of bounds - ") + QString::number(mPosition));
        return;
    }
    mList->Remove(mPosition);
    if (stepForward)
        mPosition = HasNext() ? mPosition + 1 : mList->Count();
    else
        --mPosition;
}

Variant VariantListIterator::CurrentValue() const
{
    if (!onItem()) {
        GlobalModule::xERROR(QStringLiteral("out of bounds - ") + QString::number(mPosition));
        return Variant();
    }
    return mList->ListData.at(mPosition);
}
