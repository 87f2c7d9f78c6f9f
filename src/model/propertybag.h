#pragma once
// The property bag of a data object, as its owner holds it. Most objects make
// their bag at once; an object that keeps its values elsewhere while it works
// (the nodes of a roll, made by the dozen per roll and mostly never written
// or sent) leaves it unmade, and the bag is made from those values the first
// time anyone reaches for it. From then on the bag is the object's state.
#include "platform/dictionary.h"

#include <memory>

class BaseXMLObj;

class PropertyBag
{
public:
    PropertyBag() = default;
    PropertyBag(DictionaryPtr bag) : mBag(std::move(bag)) {}
    PropertyBag(const PropertyBag &) = delete;
    PropertyBag &operator=(const PropertyBag &) = delete;

    // Replaces the bag; whatever was left unmade is dropped with the old one.
    PropertyBag &operator=(DictionaryPtr bag)
    {
        mMaker = nullptr;
        mBag = std::move(bag);
        return *this;
    }

    Dictionary *get() const
    {
        if (mMaker)
            make();
        return mBag.get();
    }
    Dictionary *operator->() const { return get(); }
    Dictionary &operator*() const { return *get(); }
    // The bag as a shared pointer, made first when it is unmade.
    const DictionaryPtr &shared() const
    {
        get();
        return mBag;
    }
    operator DictionaryPtr() const { return shared(); }
    explicit operator bool() const { return mMaker || mBag; }

    // Leaves the bag unmade until it is asked for; maker then builds it.
    void leaveUnmade(const BaseXMLObj *maker)
    {
        mBag.reset();
        mMaker = maker;
    }
    bool unmade() const { return mMaker != nullptr; }

private:
    void make() const;

    mutable DictionaryPtr mBag;
    mutable const BaseXMLObj *mMaker = nullptr;
};
