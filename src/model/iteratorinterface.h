/*
 * Lets callers step both ways through a collection, jump to an index, and read, replace or remove
 * values without knowing which collection lies behind it.
 */
#pragma once
// The cursor interface that the system's iterators implement.
#include "platform/variant.h"

class IteratorInterface
{
public:
    virtual ~IteratorInterface() = default;
    virtual Variant GetNext() = 0;
    virtual bool HasNext() const = 0;
    virtual void MoveTo(const Variant &index) = 0;
    virtual void SetValue(const Variant &value) = 0;
    virtual void Remove(bool stepForward) = 0;
    virtual Variant GetPrevious() = 0;
    virtual bool HasPrevious() const = 0;
    virtual Variant CurrentValue() const = 0;
};
