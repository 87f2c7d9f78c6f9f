#pragma once
// Deep equality and deep copy of the program's dynamic values. VariantEquals
// is the equality behind list searches and behind list, table, data-object
// and dictionary equality; VariantDuplicate is the copy behind columns handed
// out by value, duplicated tables and dice sets, directives, undo items and
// the copy of every data object's properties. Values of different kinds are
// never equal (Integer 3 is not Double 3.0); texts compare with letter case
// counting. Failures are reported and give False or nil.
#include "platform/color.h"
#include "platform/dictionary.h"
#include "platform/styledtext.h"
#include "platform/variant.h"

namespace Variants {

bool VariantIsAString(const Variant &value);

// Deep equality: by kind, then for objects by the class of a (notes and
// tables by their own rule, lists item by item, file headers field by field,
// dictionaries, data objects by their properties, styled texts run by run).
bool VariantEquals(const Variant &a, const Variant &b);

// A copy: plain values as they are, dictionaries and data objects all the
// way down, lists and tables one level (their items are shared), styled text
// run by run; Base64 payloads and window controls are handed out themselves.
Variant VariantDuplicate(const Variant &value);

// Same text and the same runs in the same division, run by run.
bool StyledTextEquals(const StyledTextPtr &a, const StyledTextPtr &b);
// Same keys in the same order (letter case counting) with equal values.
bool DictionaryEquals(const DictionaryPtr &a, const DictionaryPtr &b);
// A new dictionary with every value copied by VariantDuplicate; nil for nil.
DictionaryPtr DictionaryDuplicate(const DictionaryPtr &source);
bool ColorEquals(Color a, Color b);

// Nesting deeper than this (a dictionary that holds itself, a hostile data
// file) is reported instead of exhausting the stack.
constexpr int kMaxNesting = 200;

} // namespace Variants
