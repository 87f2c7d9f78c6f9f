#pragma once
// An object as the owner value handed to the objects it makes or reads.
#include "platform/variant.h"

// The object itself when a shared_ptr holds it, otherwise nil.
inline Variant OwnerValue(const Object &object)
{
    const auto self = std::const_pointer_cast<Object>(object.weak_from_this().lock());
    return self ? Variant(self) : Variant();
}
