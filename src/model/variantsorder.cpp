/*
 * Orders two dynamic values by a chain of tests: plain equality first, then the numbers when the
 * kinds differ, then a rule for the shared kind. Unequal objects are ordered only when both are
 * ValueObjects of the same non-empty order group; other pairs are reported and answered with 0.
 */
#include "model/variantsorder.h"

#include "core/globalmodule.h"
#include "model/valueobject.h"
#include "model/variantsconvert.h"
#include "platform/text.h"

namespace Variants {

namespace {

template<class Number>
int compareNumbers(Number a, Number b)
{
    // A NaN is neither less nor greater, so it gives 0 against any number.
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Blue decides first, then green, then red.
int compareColours(Color a, Color b)
{
    // A blue of 10 against 20 gives -1 whatever green and red hold.
    if (a.blue() != b.blue())
        return compareNumbers(a.blue(), b.blue());
    if (a.green() != b.green())
        return compareNumbers(a.green(), b.green());
    return compareNumbers(a.red(), b.red());
}

int compareObjects(const ObjectPtr &a, const ObjectPtr &b)
{
    const ValueObject *left = valueObjectOf(a);
    const ValueObject *right = valueObjectOf(b);
    if (left && right && !left->orderGroup().isEmpty() && left->orderGroup() == right->orderGroup())
        return compareNumbers(left->orderValue(), right->orderValue());
    GlobalModule::xERROR(QStringLiteral("Invalid objects found in VariantCompare()"));
    return 0;
}

} // namespace

int VariantCompare(const Variant &lhs, const Variant &rhs)
{
    if (lhs.equals(rhs))
        return 0;
    if (lhs.type() != rhs.type())
        return compareNumbers(VariantToDouble(lhs, 0, 1), VariantToDouble(rhs, 0, 1));
    switch (lhs.type()) {
    // Equal values have already left above, so a true lhs here means a false rhs.
    case Variant::TypeBoolean: return lhs.toBoolean() ? 1 : -1;
    case Variant::TypeColor: return compareColours(lhs.toColor(), rhs.toColor());
    case Variant::TypeDate: return compareNumbers(lhs.toDate().totalSeconds(), rhs.toDate().totalSeconds());
    case Variant::TypeInteger:
    case Variant::TypeInt64: return compareNumbers(lhs.toInt64(), rhs.toInt64());
    case Variant::TypeSingle:
    case Variant::TypeDouble: return compareNumbers(lhs.toDouble(), rhs.toDouble());
    case Variant::TypeString: return Text::CompareLexicographic(lhs.toString(), rhs.toString());
    case Variant::TypeObject: return compareObjects(lhs.toObject(), rhs.toObject());
    case Variant::TypeNil: break;
    }
    GlobalModule::xERROR(QStringLiteral("Error in VariantCompare().  Variant Type unknown"));
    return 0;
}

} // namespace Variants
