#pragma once
// A cursor over a VariantListClass by position, in either direction. The
// list is held by reference, so changes to it show in the walk. The position
// is -1 before a forward walk and the count before a backward one; after each
// step it is the index of the item just returned, on which CurrentValue,
// SetValue and Remove act.
#include "model/iteratorinterface.h"
#include "model/variantlistclass.h"

class VariantListIterator : public IteratorInterface
{
public:
    VariantListIterator(const VariantListPtr &list, bool fromEnd);

    bool HasNext() const override;
    // The next item; past the end nil, and the position goes to 0.
    Variant GetNext() override;
    bool HasPrevious() const override;
    // The previous item; before the start nil, and the position goes to 0.
    Variant GetPrevious() override;
    void MoveTo(const Variant &index) override;
    // Replaces the current item (its owner link is left alone).
    void SetValue(const Variant &value) override;
    // Removes the current item, then steps once. Forward: to the next item,
    // or past the end when there is none (the walk ends). Backward: to the
    // item before, or before the first when the first was removed, so that a
    // forward walk goes on with the item that followed the removed one.
    void Remove(bool stepForward) override;
    Variant CurrentValue() const override;
    int CurrentPosition() const { return mPosition; }

private:
    bool onItem() const;

    VariantListPtr mList;
    int mPosition = 0;
};
