/*
 * Adds up an approximate written size for a value and gives up as soon as the sum passes a budget.
 * EstimateExceeds starts an Estimate with the limit and walks the value depth first: add charges
 * for an element, addObject tells the kinds of object apart, and lists and dictionaries lead back
 * to add one level deeper. A false from spend is passed up through the callers, which ends the
 * walk.
 */
#include "net/messagesize.h"

#include "model/base64stringobj.h"
#include "model/basexmlobj.h"
#include "model/variantlistclass.h"
#include "platform/dictionary.h"
#include "platform/styledtext.h"

namespace NetMessageSize {

namespace {

// The layout, tags and "Type" attribute of one element.
constexpr qsizetype kElementOverhead = 48;
// The style attributes of one styled-text run.
constexpr qsizetype kRunOverhead = 160;
// An item at depth 257 is still charged its own overhead, 48 + 257 = 305, but nothing inside it is
// visited, which also bounds the recursion.
constexpr int kMaxDepth = 256;

class Estimate
{
public:
    explicit Estimate(qsizetype budget) : mBudget(budget) {}

    // False once the budget is passed.
    bool add(const Variant &value, int depth)
    {
        // Charged before the type is looked at, so a long list of empty items uses up the budget
        // too.
        if (!spend(kElementOverhead + depth))
            return false;
        if (depth > kMaxDepth)
            return true; // the reader refuses such nesting; the writer's own size stays small
        switch (value.type()) {
        case Variant::TypeString:
            return spend(value.toString().size());
        case Variant::TypeObject:
            return addObject(value, depth);
        default:
            return spend(24);
        }
    }

private:
    bool spend(qsizetype bytes)
    {
        mUsed += bytes;
        // A sum equal to the budget still fits: with a budget of 100, 100 passes and 101 does not.
        return mUsed <= mBudget;
    }

    bool addObject(const Variant &value, int depth)
    {
        if (auto list = value.as<VariantListClass>()) {
            for (const Variant &item : list->ListData)
                if (!add(item, depth + 1))
                    return false;
            return true;
        }
        if (auto styled = value.as<StyledText>()) {
            for (int i = 0; i < styled->StyleRunCount(); ++i)
                if (!spend(kRunOverhead + styled->StyleRun(i)->Text().size()))
                    return false;
            return true;
        }
        if (auto bytes = value.as<Base64StringObj>())
            return spend(bytes->Base64Text().size());
        if (auto object = value.as<BaseXMLObj>()) {
            // Comes before the walk, so that whatever it puts into the properties is counted.
            object->CompleteProperties();
            return addDictionary(*object->properties, depth);
        }
        if (auto dictionary = value.as<Dictionary>())
            return addDictionary(*dictionary, depth);
        return spend(64);
    }

    bool addDictionary(const Dictionary &dictionary, int depth)
    {
        for (int i = 0; i < dictionary.count(); ++i)
            if (!spend(dictionary.key(i).size()) || !add(dictionary.valueAt(i), depth + 1))
                return false;
        return true;
    }

    qsizetype mBudget;
    qsizetype mUsed = 0;
};

} // namespace

bool EstimateExceeds(const Variant &value, qsizetype maxBytes)
{
    Estimate estimate(maxBytes);
    // add answers whether the value fits, hence the negation.
    return !estimate.add(value, 0);
}

} // namespace NetMessageSize
