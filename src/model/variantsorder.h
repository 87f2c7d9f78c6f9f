#pragma once
// The one three-way ordering of the program's dynamic values, behind list
// sorting, the key-by-key comparison of data objects and the scripts'
// comparisons. Values equal by the framework's plain comparison order
// together (so texts ignore letter case here); values of different kinds
// order by their numbers; otherwise by kind.
#include "platform/variant.h"

namespace Variants {

// Exactly -1, 0 or 1: lhs before, with, or after rhs.
int VariantCompare(const Variant &lhs, const Variant &rhs);

} // namespace Variants
