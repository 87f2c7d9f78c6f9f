/*
 * Decides whether two dynamic values are equal in content and makes copies of them. VariantEquals
 * and VariantDuplicate handle plain kinds themselves and pass objects to objectEquals and
 * duplicateObject, which ask the ValueObject interface first and then try the known classes in
 * turn. Containers call back into the Variant functions for their values. Both operations share
 * one depth counter, which cuts off values nested too deeply, including those that contain
 * themselves.
 */
#include "model/variantsequality.h"

#include "core/globalmodule.h"
#include "model/base64stringobj.h"
#include "model/basexmlobj.h"
#include "model/classtags.h"
#include "model/dictionaryclass.h"
#include "model/generalinfoclass.h"
#include "model/pointdbl.h"
#include "model/rectdbl.h"
#include "model/styledtextcopy.h"
#include "model/valueobject.h"
#include "model/variantlistclass.h"
#include "platform/text.h"

#include <cmath>

namespace Variants {

namespace {

// Nesting depth of the equality and copy in progress (main thread only).
int gDepth = 0;

// Counts one nesting level for as long as it lives, so every way out of a function restores the
// depth. Users must ask tooDeep() before going further down.
class NestingGuard
{
public:
    explicit NestingGuard(const char *operation)
    {
        // The level is counted even when it is too deep, because the destructor takes one off in
        // either case.
        if (++gDepth > kMaxNesting) {
            mTooDeep = true;
            if (!gReported)
                GlobalModule::xERROR(QStringLiteral("Variants.") + QLatin1String(operation)
                                     + QStringLiteral(" : values nested too deeply"));
            gReported = true;
        }
    }
    ~NestingGuard()
    {
        // Back at depth 0 the outermost operation is over, so the next one may report again.
        if (--gDepth == 0)
            gReported = false;
    }
    bool tooDeep() const { return mTooDeep; }

private:
    static inline bool gReported = false; // one report per outermost call
    bool mTooDeep = false;
};

bool lexicographicEqual(const QString &a, const QString &b)
{
    return Text::CompareLexicographic(a, b) == 0;
}

bool binaryEqual(const QString &a, const QString &b)
{
    return Text::CompareBinary(a, b) == 0;
}

qint64 wholeSeconds(const Date &d)
{
    // Fractions of a second are ignored: 10.2 and 10.9 both become 10 and match, while 10.9 and
    // 11.0 do not.
    const double s = std::trunc(d.totalSeconds());
    // The bounds lie just inside the 64-bit range so that the cast is defined; infinite or NaN
    // seconds count as 0.
    return std::isfinite(s) ? qint64(qBound(-9.2e18, s, 9.2e18)) : 0;
}

bool runsEqual(const StyleRun &a, const StyleRun &b)
{
    return a.Bold() == b.Bold() && binaryEqual(a.Font(), b.Font()) && a.Italic() == b.Italic()
           && a.Size() == b.Size() && binaryEqual(a.Text(), b.Text())
           && ColorEquals(a.TextColor(), b.TextColor()) && a.Underline() == b.Underline();
}

// The class of a chooses the comparison. Both pointers must be set, since b is dereferenced for
// the ValueObject call.
bool objectEquals(const ObjectPtr &a, const ObjectPtr &b)
{
    // A second value of another class than the first's is simply not equal.
    if (const ValueObject *own = valueObjectOf(a)) {
        // No answer from the interface means undecided, not unequal, and the class tests below go
        // on.
        if (const std::optional<bool> equal = own->valueEquals(*b))
            return *equal;
    }
    if (const auto list = std::dynamic_pointer_cast<VariantListClass>(a)) {
        const auto other = std::dynamic_pointer_cast<VariantListClass>(b);
        return other && list->Equals_VariantListClass(other);
    }
    if (const auto header = std::dynamic_pointer_cast<GeneralinfoClass>(a)) {
        const auto other = std::dynamic_pointer_cast<GeneralinfoClass>(b);
        return other && header->Equals_GeneralInfoClass(other);
    }
    if (const auto dictionary = std::dynamic_pointer_cast<Dictionary>(a))
        return DictionaryEquals(dictionary, std::dynamic_pointer_cast<Dictionary>(b));
    if (const auto data = std::dynamic_pointer_cast<BaseXMLObj>(a))
        return data->Equals_BaseXMLObj(std::dynamic_pointer_cast<BaseXMLObj>(b));
    if (const auto text = std::dynamic_pointer_cast<StyledText>(a))
        return StyledTextEquals(text, std::dynamic_pointer_cast<StyledText>(b));
    GlobalModule::xERROR(QStringLiteral("Unknown object type in Variants.VariantEquals() - A"));
    return false;
}

// The new, empty object of the source's class that a data-object copy fills.
BaseXMLObjPtr blankDataObject(const BaseXMLObjPtr &source)
{
    if (const ValueObject *own = valueObjectOf(source)) {
        if (const ObjectPtr blank = own->blankForCopy())
            return std::dynamic_pointer_cast<BaseXMLObj>(blank);
    }
    // The blank gets the source's parent, so the copy refers to the same owner as the original.
    const Variant parent = source->mParent();
    if (std::dynamic_pointer_cast<PointDbl>(source))
        return std::make_shared<PointDbl>(parent);
    if (std::dynamic_pointer_cast<RectDbl>(source))
        return RectDbl::Create(parent);
    if (std::dynamic_pointer_cast<DictionaryClass>(source))
        return std::make_shared<DictionaryClass>(parent);
    // Other classes are made from their class tag, so a data class without its own blank must be
    // known to the tag factory to be copied.
    const QString tag = XMLmodule::ClassName(Variant(source));
    return std::dynamic_pointer_cast<BaseXMLObj>(XMLmodule::ClassObj(tag, parent));
}

Variant duplicateObject(const ObjectPtr &object)
{
    if (const ValueObject *own = valueObjectOf(object)) {
        // The object's own duplicate takes precedence; without one the class tests follow.
        if (const ObjectPtr copy = own->valueDuplicate())
            return Variant(copy);
    }
    if (const auto dictionary = std::dynamic_pointer_cast<Dictionary>(object))
        return Variant(DictionaryDuplicate(dictionary));
    if (const auto list = std::dynamic_pointer_cast<VariantListClass>(object))
        return Variant(list->Duplicate());
    if (const auto header = std::dynamic_pointer_cast<GeneralinfoClass>(object))
        return Variant(header->Duplicate());
    if (std::dynamic_pointer_cast<Base64StringObj>(object))
        return Variant(object);
    if (const auto text = std::dynamic_pointer_cast<StyledText>(object))
        return Variant(StringManipulation::Copy(text));
    if (const auto data = std::dynamic_pointer_cast<BaseXMLObj>(object)) {
        // The class-tag factory has reported a class it cannot make.
        const BaseXMLObjPtr copy = blankDataObject(data);
        if (!copy)
            return Variant();
        // The blank has only its class and parent until this call fills in the content.
        copy->Copy_BaseXMLObj(*data);
        return Variant(copy);
    }
    GlobalModule::xERROR(QStringLiteral("Unknown object type in VariantDuplicate() - A"));
    return Variant();
}

} // namespace

bool VariantIsAString(const Variant &value)
{
    return value.type() == Variant::TypeString;
}

bool VariantEquals(const Variant &a, const Variant &b)
{
    // Kinds must match exactly before values are looked at: Integer 1 equals neither Double 1.0
    // nor Int64 1, although Integer and Int64 share a case below.
    if (a.type() != b.type())
        return false;
    const NestingGuard guard("VariantEquals");
    // Beyond the depth limit the values count as unequal, which makes the containers around them
    // unequal too.
    if (guard.tooDeep())
        return false;
    switch (a.type()) {
    case Variant::TypeNil: return true;
    case Variant::TypeInteger:
    case Variant::TypeInt64: return a.toInt64() == b.toInt64();
    case Variant::TypeSingle:
    case Variant::TypeDouble: return a.toDouble() == b.toDouble();
    case Variant::TypeDate: return wholeSeconds(a.toDate()) == wholeSeconds(b.toDate());
    case Variant::TypeString: return lexicographicEqual(a.toString(), b.toString());
    case Variant::TypeBoolean: return a.toBoolean() == b.toBoolean();
    case Variant::TypeColor: return ColorEquals(a.toColor(), b.toColor());
    case Variant::TypeObject: return objectEquals(a.toObject(), b.toObject());
    }
    GlobalModule::xERROR(QStringLiteral("Unknown object type in Variants.VariantEquals() - B"));
    return false;
}

Variant VariantDuplicate(const Variant &value)
{
    switch (value.type()) {
    case Variant::TypeNil:
    case Variant::TypeInteger:
    case Variant::TypeInt64:
    case Variant::TypeSingle:
    case Variant::TypeDouble:
    case Variant::TypeDate:
    case Variant::TypeString:
    case Variant::TypeBoolean:
    case Variant::TypeColor: return value; // plain values: the copy is the value
    case Variant::TypeObject: {
        // Only objects can nest, so plain values are not counted. Past the limit nil takes the
        // place of the inner object while the rest of the copy goes on.
        const NestingGuard guard("VariantDuplicate");
        return guard.tooDeep() ? Variant() : duplicateObject(value.toObject());
    }
    }
    GlobalModule::xERROR(QStringLiteral("Unknown object type in VariantDuplicate() - B"));
    return Variant();
}

bool StyledTextEquals(const StyledTextPtr &a, const StyledTextPtr &b)
{
    // Covers two nil texts as well as the same object.
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    // Equal run counts let the loop use one index for both. Runs are compared in pairs, so "ab" +
    // "c" differs from "a" + "bc" although the whole text is the same.
    if (!lexicographicEqual(a->Text(), b->Text()) || a->StyleRunCount() != b->StyleRunCount())
        return false;
    for (int i = 0; i < a->StyleRunCount(); ++i) {
        if (!runsEqual(*a->StyleRun(i), *b->StyleRun(i)))
            return false;
    }
    return true;
}

bool DictionaryEquals(const DictionaryPtr &a, const DictionaryPtr &b)
{
    if (a == b)
        return true;
    if (!a || !b || a->count() != b->count())
        return false;
    // Keys must agree position by position, so the same entries in another order are unequal. All
    // keys are checked before the values, whose comparison may recurse.
    for (int i = 0; i < a->count(); ++i) {
        if (!lexicographicEqual(a->key(i), b->key(i)))
            return false;
    }
    for (int i = 0; i < a->count(); ++i) {
        if (!VariantEquals(a->valueAt(i), b->value(a->key(i))))
            return false;
    }
    return true;
}

DictionaryPtr DictionaryDuplicate(const DictionaryPtr &source)
{
    if (!source)
        return nullptr;
    auto copy = std::make_shared<Dictionary>();
    // Each value goes through VariantDuplicate, so nested dictionaries are copied as well and
    // count towards the depth limit.
    for (int i = 0; i < source->count(); ++i)
        copy->setValue(source->key(i), VariantDuplicate(source->valueAt(i)));
    return copy;
}

bool ColorEquals(Color a, Color b)
{
    return a.red() == b.red() && a.green() == b.green() && a.blue() == b.blue();
}

} // namespace Variants
