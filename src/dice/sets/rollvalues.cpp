#include "dice/sets/rollvalues.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "dice/sets/cache_directives.h"
#include "dice/sets/dicesethooks.h"
#include "model/basexmlobj.h"
#include "model/variantlistclass.h"
#include "platform/dictionary.h"
#include "platform/styledtext.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace RollValues {

namespace {
const DiceSetHooks::RollHooks &hooks() { return DiceSetHooks::Roll(); }

int gDepth = 0;
bool gRefusing = false; // set by the first refusal, cleared when the depth is back to 0
} // namespace

BaseXMLObjPtr NewRoll(const TablePtr &directives, const Variant &parent)
{
    if (!hooks().newRoll)
        return nullptr;
    return hooks().newRoll(directives ? directives : Cache_Directives::Directives_GetDefault(), parent);
}

BaseXMLObjPtr ZeroRoll(const Variant &parent)
{
    BaseXMLObjPtr roll = NewRoll(nullptr, parent);
    if (roll && hooks().setResult)
        hooks().setResult(roll, 0.0);
    return roll;
}

namespace {
bool isStored(const BaseXMLObjPtr &roll);
void markStored(const BaseXMLObjPtr &roll);
bool spendCopyWork(const BaseXMLObjPtr &value);
BaseXMLObjPtr flatRoll(const BaseXMLObjPtr &value, const QString &diceSet, const Variant &parent);
} // namespace

BaseXMLObjPtr CopyRoll(const BaseXMLObjPtr &value, const Variant &parent)
{
    BaseXMLObjPtr copy = NewRoll(nullptr, parent);
    if (!copy || !value)
        return copy;
    if (spendCopyWork(value)) {
        copy->Copy_BaseXMLObj(*value);
        if (isStored(value))
            markStored(copy);
        return copy;
    }
    // Past the roll's budget the copy is the roll of the value's number.
    return flatRoll(value, QString(), parent);
}

double Calculate(const BaseXMLObjPtr &roll, const QString &diceSet, const QString &text, bool topLevel)
{
    if (!roll || !hooks().calculate)
        return 0.0;
    return hooks().calculate(roll, diceSet, text, topLevel);
}

QString ToVariableString(const BaseXMLObjPtr &roll)
{
    if (!roll || !hooks().toVariableString)
        return QString();
    return hooks().toVariableString(roll);
}

int ExpressionCount(const BaseXMLObjPtr &roll)
{
    if (!roll || !hooks().expressionCount)
        return -1;
    return hooks().expressionCount(roll);
}

bool StorableInVariable(const BaseXMLObjPtr &roll, const QString &variableName)
{
    const int count = ExpressionCount(roll);
    if (count < 0 || count == 1)
        return true;
    Prompts::MsgBox_vl(QStringLiteral("The variable '") + variableName
                       + QStringLiteral("' was not changed: a variable can hold the result of one expression, "
                                        "and this roll has ")
                       + QString::number(count) + QStringLiteral("."));
    return false;
}

void ClearTemplates(const BaseXMLObjPtr &roll)
{
    if (roll && hooks().clearTemplates)
        hooks().clearTemplates(roll);
}

double GetValue(const BaseXMLObjPtr &roll)
{
    if (!roll || !hooks().getValue)
        return 0.0;
    return hooks().getValue(roll);
}

StyledTextPtr Show(const BaseXMLObjPtr &roll, bool option)
{
    StyledTextPtr text = StyledText::create();
    if (roll && hooks().show)
        hooks().show(roll, text, option);
    return text;
}

QStringList RollStrings(const BaseXMLObjPtr &roll)
{
    if (!roll || !hooks().rollStrings)
        return {};
    return hooks().rollStrings(roll);
}

bool ConditionHolds(const QString &diceSet, const QString &condition, const TablePtr &directives)
{
    if (!hooks().conditionHolds)
        return false;
    return hooks().conditionHolds(diceSet, condition, directives);
}

void DidSetVariable()
{
    if (hooks().didSetVariable)
        hooks().didSetVariable();
}

void DoNotSend()
{
    if (hooks().doNotSend)
        hooks().doNotSend();
}

ReferenceDepth::ReferenceDepth(const QString &routine, const QString &name)
{
    if (gRefusing)
        return;
    if (gDepth >= kMaxDepth) {
        gRefusing = true;
        GlobalModule::xERROR(routine + QStringLiteral(" : variables and button links refer to each other more than ")
                             + QString::number(kMaxDepth) + QStringLiteral(" levels deep (at \"") + name
                             + QStringLiteral("\").  Please make sure you are not doing a never-ending circular "
                                              "reference in your Dice Rolling Buttons!!!"));
        return;
    }
    ++gDepth;
    mEntered = true;
}

ReferenceDepth::~ReferenceDepth()
{
    if (!mEntered)
        return;
    if (--gDepth == 0)
        gRefusing = false;
}

namespace {

using RollWork = RollWorkDetail::State;

RollWork &rollWork() { return RollWorkDetail::gState; }

// Object levels a stored roll may hold: a few dozen references to other
// variables, far more than any roll a user writes.
constexpr int kMaxStoredNesting = 200;

// Whether the value holds objects nested deeper than levels; walks no deeper.
bool nestsDeeper(const Variant &value, int levels)
{
    const ObjectPtr object = value.toObject();
    if (!object)
        return false;
    if (levels <= 0)
        return true;
    if (const auto list = std::dynamic_pointer_cast<VariantListClass>(object)) {
        for (const Variant &item : list->ListData)
            if (nestsDeeper(item, levels - 1))
                return true;
    } else if (const auto data = std::dynamic_pointer_cast<BaseXMLObj>(object)) {
        data->CompleteHeldData();
        if (data->properties)
            for (const Variant &item : data->properties->values())
                if (nestsDeeper(item, levels - 1))
                    return true;
    }
    return false;
}

// The work of holding value's tree, counted no further than limit: a tree
// that shares its branches is counted along every path, as it is shown.
qint64 heldWork(const Variant &value, qint64 limit)
{
    const ObjectPtr object = value.toObject();
    if (!object)
        return kHeldValueWork;
    qint64 work = kRollNodeWork;
    const auto add = [&](const QList<Variant> &items) {
        for (const Variant &item : items) {
            if (work > limit)
                return;
            work += heldWork(item, limit - work);
        }
    };
    if (const auto list = std::dynamic_pointer_cast<VariantListClass>(object))
        add(list->ListData);
    else if (const auto data = std::dynamic_pointer_cast<BaseXMLObj>(object); data && data->properties) {
        data->CompleteHeldData();
        add(data->properties->values());
    }
    return work;
}

// The rolls a roll stored in a variable (and their copies): a stored roll
// keeps no other stored roll's tree, only its number.
std::unordered_map<const void *, std::weak_ptr<BaseXMLObj>> &storedRolls()
{
    static std::unordered_map<const void *, std::weak_ptr<BaseXMLObj>> rolls;
    return rolls;
}

bool isStored(const BaseXMLObjPtr &roll)
{
    const auto &rolls = storedRolls();
    const auto found = rolls.find(roll.get());
    return found != rolls.end() && found->second.lock() == roll;
}

void markStored(const BaseXMLObjPtr &roll)
{
    auto &rolls = storedRolls();
    static size_t pruneAt = 64;
    if (rolls.size() >= pruneAt) {
        std::erase_if(rolls, [](const auto &entry) { return entry.second.expired(); });
        pruneAt = std::max<size_t>(64, 2 * rolls.size());
    }
    rolls[roll.get()] = roll;
}

// Whether value's tree holds a stored roll below its top; each object is
// looked at once, however often the tree shares it.
bool holdsStoredRoll(const Variant &value, std::unordered_set<const void *> &seen)
{
    const ObjectPtr object = value.toObject();
    if (!object || !seen.insert(object.get()).second)
        return false;
    const auto has = [&](const QList<Variant> &items) {
        for (const Variant &item : items) {
            if (const auto data = std::dynamic_pointer_cast<BaseXMLObj>(item.toObject()); data && isStored(data))
                return true;
            if (holdsStoredRoll(item, seen))
                return true;
        }
        return false;
    };
    if (const auto list = std::dynamic_pointer_cast<VariantListClass>(object))
        return has(list->ListData);
    if (const auto data = std::dynamic_pointer_cast<BaseXMLObj>(object); data && data->properties) {
        data->CompleteHeldData();
        return has(data->properties->values());
    }
    return false;
}

// While it lives, the roll's spent budget does not stop the little work of
// making a roll of one number.
struct FlatWork {
    static int &depth() { return RollWorkDetail::gState.flat; }
    FlatWork() { ++depth(); }
    ~FlatWork() { --depth(); }
    FlatWork(const FlatWork &) = delete;
    FlatWork &operator=(const FlatWork &) = delete;
};

// A roll of value's number alone: what a stored roll keeps in place of a
// tree it may not hold, so that it still holds the value the roll shows.
BaseXMLObjPtr flatRoll(const BaseXMLObjPtr &value, const QString &diceSet, const Variant &parent)
{
    const BaseXMLObjPtr flat = NewRoll(nullptr, parent);
    if (!flat || !value)
        return flat;
    FlatWork free;
    Calculate(flat, diceSet, QString::number(GetValue(value), 'g', 17), false);
    return flat;
}

} // namespace

namespace {

// What holding value costs the running roll, counted no further than the
// budget left; 0 outside a roll or while a roll of one number is made.
qint64 heldWorkInRoll(const BaseXMLObjPtr &value)
{
    const RollWork &work = rollWork();
    if (work.scopes == 0 || !value || FlatWork::depth() > 0)
        return 0;
    return heldWork(Variant(value), kRollWorkBudget - work.spent);
}

// A copy makes every object of the tree anew: even a small tree costs a
// share of holding it, or a bracket rerunning an assignment would copy
// without bound.
bool spendCopyWork(const BaseXMLObjPtr &value)
{
    const qint64 held = heldWorkInRoll(value);
    return SpendRollWork(held <= kSmallHeldWork ? held / kSmallCopyShare : held);
}

} // namespace

bool SpendHeldRollWork(const BaseXMLObjPtr &value)
{
    const qint64 held = heldWorkInRoll(value);
    // A tree no bigger than a roll of one number costs no more than the
    // node that holds it, already counted.
    if (held <= kSmallHeldWork)
        return true;
    return SpendRollWork(held);
}

BaseXMLObjPtr RollToStore(const BaseXMLObjPtr &value, const QString &diceSet)
{
    if (!value)
        return CopyRoll(value, Variant());
    std::unordered_set<const void *> seen;
    BaseXMLObjPtr stored;
    // The search for a stored roll mostly ends early; the depth walk does not.
    if (!holdsStoredRoll(Variant(value), seen) && !nestsDeeper(Variant(value), kMaxStoredNesting)
        && spendCopyWork(value)) {
        stored = NewRoll(nullptr, Variant());
        if (stored)
            stored->Copy_BaseXMLObj(*value);
    } else {
        stored = flatRoll(value, diceSet, Variant());
    }
    if (stored)
        markStored(stored);
    return stored;
}

RollWorkScope::RollWorkScope()
{
    RollWork &work = rollWork();
    if (work.scopes++ == 0) {
        work.spent = 0;
        work.reported = false;
    }
}

RollWorkScope::~RollWorkScope() { --rollWork().scopes; }

namespace {
int &paidForDepth() { return RollWorkDetail::gState.paidFor; }
} // namespace

WorkPaidFor::WorkPaidFor() { ++paidForDepth(); }
WorkPaidFor::~WorkPaidFor() { --paidForDepth(); }

RollWorkDetail::State RollWorkDetail::gState;

bool RollWorkDetail::spendRollWorkSlowly(qint64 units)
{
    RollWork &work = rollWork();
    if (work.scopes == 0 || paidForDepth() > 0)
        return true;
    if (FlatWork::depth() > 0) {
        // A roll of one number is always made, and counts while the budget lasts.
        work.spent = std::min(kRollWorkBudget, work.spent + units);
        return true;
    }
    if (work.spent + units <= kRollWorkBudget) {
        work.spent += units;
        return true;
    }
    work.spent = kRollWorkBudget;
    if (!work.reported) {
        work.reported = true;
        Prompts::MsgBox_vl(QStringLiteral("This roll asks for more work than one roll may do (")
                           + QString::number(kRollWorkBudget)
                           + QStringLiteral(" dice, repetitions and parts in all). It was stopped there; its "
                                            "result counts what was rolled."));
    }
    return false;
}

bool RollWorkSpent()
{
    const RollWork &work = rollWork();
    return work.scopes > 0 && paidForDepth() == 0 && FlatWork::depth() == 0 && work.spent >= kRollWorkBudget;
}

} // namespace RollValues
