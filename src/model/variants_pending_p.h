/*
 * Compares, copies, orders and prints dynamic values according to the kind they hold. Equality and
 * copying recurse: a dictionary hands each of its values back to the Variant function, which may
 * meet another dictionary. Lists and data objects are left to their own methods.
 */
#pragma once
// TEMPORARY stand-ins for the value utilities (Variants::VariantEquals,
// VariantDuplicate, DictionaryDuplicate, VariantCompare, VariantToString)
// until their own header lands; only this library's XML files include it.
// Internal linkage keeps them apart from the real functions.
#include "model/basexmlobj.h"
#include "model/variantlistclass.h"

#include "platform/dictionary.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/variant.h"

namespace Variants {
namespace {

// Declared ahead because dictionaryEquals and VariantEquals call each other.
inline bool VariantEquals(const Variant &a, const Variant &b);

inline bool dictionaryEquals(const Dictionary &a, const Dictionary &b)
{
    if (a.count() != b.count())
        return false;
    // Entries are compared by position, so the same keys and values stored in another order count
    // as different; the count test above keeps index i valid in both.
    for (int i = 0; i < a.count(); ++i)
        if (a.key(i) != b.key(i) || !VariantEquals(a.valueAt(i), b.valueAt(i)))
            return false;
    return true;
}

inline bool VariantEquals(const Variant &a, const Variant &b)
{
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Variant::TypeNil: return true;
    case Variant::TypeString: return a.toString() == b.toString();
    case Variant::TypeObject: break;
    default: return a.isSameAs(b);
    }
    // Each class test needs both sides to match. A dictionary against a list fails all three tests
    // and ends at the identity comparison below.
    if (auto da = a.as<Dictionary>(), db = b.as<Dictionary>(); da && db)
        return dictionaryEquals(*da, *db);
    if (auto la = a.as<VariantListClass>(), lb = b.as<VariantListClass>(); la && lb)
        return la->Equals_VariantListClass(lb);
    if (auto oa = a.as<BaseXMLObj>(), ob = b.as<BaseXMLObj>(); oa && ob)
        return oa->Equals_BaseXMLObj(ob);
    return a.toObject() == b.toObject();
}

inline Variant VariantDuplicate(const Variant &value);

inline DictionaryPtr DictionaryDuplicate(const DictionaryPtr &source)
{
    if (!source)
        return nullptr;
    auto copy = std::make_shared<Dictionary>();
    for (int i = 0; i < source->count(); ++i)
        copy->setValue(source->key(i), VariantDuplicate(source->valueAt(i)));
    return copy;
}

inline Variant VariantDuplicate(const Variant &value)
{
    if (auto d = value.as<Dictionary>())
        return Variant(DictionaryDuplicate(d));
    if (auto l = value.as<VariantListClass>())
        return Variant(l->Duplicate());
    if (auto o = value.as<BaseXMLObj>()) {
        auto copy = o->Duplicate_BaseXMLObj();
        return Variant(copy);
    }
    // Plain values, and objects of none of the classes above, are handed back as they are, so such
    // an object stays shared.
    return value;
}

inline int VariantCompare(const Variant &a, const Variant &b)
{
    if (a.isNil() && b.isNil())
        return 0;
    if (a.type() == Variant::TypeString && b.type() == Variant::TypeString)
        return Text::Compare(a.toString(), b.toString());
    // Any pair other than two nils or two strings is ordered by number, so Integer 5 and Double
    // 5.0 compare as 0.
    const double x = a.toDouble();
    const double y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

inline QString VariantToString(const Variant &value)
{
    if (value.type() == Variant::TypeBoolean)
        return value.toBoolean() ? QStringLiteral("yes") : QStringLiteral("no");
    return value.toString();
}

} // namespace
} // namespace Variants
