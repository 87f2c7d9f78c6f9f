// How a condition shows itself («IF left >= right THEN +x ELSE -y END», the
// branch taken green, the other grey) and how it passes the requests of the
// calculation tree to its parts.
#include "dice/terms/rollcondition.h"

#include "core/globalmodule.h"
#include "dice/eval/arithclass.h"
#include "dice/eval/rollclass.h"
#include "dice/terms/rollconditionkeys_p.h"
#include "dice/eval/termstyle_p.h"
#include "model/numberformatting.h"

using namespace TermStyle;

using namespace ConditionKeys;

namespace {

// Parts may be nil: a branch that does not apply is kept as text, and a branch without an operator
// stores none. Such a part is passed over, so callers need not test first.
void markPart(const std::shared_ptr<BaseCalcClass> &part, bool dropped, bool underline)
{
    if (!part)
        return;
    part->Drop(dropped);
    part->SetUnderline(underline);
}

} // namespace

// Exactly one branch counts as live, and none when the condition itself is dropped. With dropped
// false and taken true, the THEN roll and operator get Drop(false) and SetUnderline(true), while
// the ELSE pair gets Drop(true) and SetUnderline(false). With dropped true all four are dropped
// and none is underlined.
void RollCondition::markBranches(bool dropped, bool taken)
{
    markPart(roll(TrueValue), dropped || !taken, !dropped && taken);
    markPart(op(TrueOperator), dropped || !taken, !dropped && taken);
    markPart(roll(FalseValue), dropped || taken, !dropped && !taken);
    markPart(op(FalseOperator), dropped || taken, !dropped && !taken);
}

// A branch that was computed shows itself as a roll; one still held as text is written as it
// stands, in grey.
void RollCondition::showBranchValue(StyledTextPtr &styled, const Variant &value, bool showResult, bool ignoreTemplates)
{
    if (const RollPtr branch = value.as<RollClass>())
        branch->Show(styled, showResult, ignoreTemplates);
    else
        AppendRun(*styled, value.toString(), kGrey, false, true);
}

void RollCondition::Show_Override(StyledTextPtr &styled, bool showResult, bool ignoreTemplates)
{
    const DisplayScope scope;
    if (!roll(LeftValue))
        Calculate(0);
    const bool dropped = Dropped();
    const bool taken = result();
    // Showing changes the parts: the marks must be set before the branches are shown below, and
    // they stay on the parts afterwards.
    markBranches(dropped, taken);
    // Underline wins over dropped here. This colour serves IF, the comparison and END; THEN and
    // ELSE take theirs from the branch that applies.
    const Color keyword = DoUnderline() ? kGreen : (dropped ? kGrey : kBlack);

    AppendRun(*styled, !styled->HasText() ? u"IF " : u" IF ", keyword);
    // Read only after the Calculate above, and still tested for nil at each use.
    const RollPtr left = roll(LeftValue);
    if (left)
        left->Show(styled, showResult, ignoreTemplates);
    if (const ArithPtr comparison = op(Operator)) {
        AppendRun(*styled, u" ", keyword);
        // Joins the run just opened, so the symbol and the space after it take the keyword colour.
        styled->AppendToLastRun(comparison->Symbol());
        styled->AppendToLastRun(u" ");
    } else {
        GlobalModule::xERROR(
            QStringLiteral("How does it have a non-operator here?  it's required to have a valid condition"));
        AppendRun(*styled, QStringView(), keyword);
    }
    if (const RollPtr right = roll(RightValue))
        right->Show(styled, showResult, ignoreTemplates);

    AppendRun(*styled, u" THEN ", dropped || !taken ? kGrey : kGreen);
    // Tests the stored value rather than roll(TrueValue), because a branch kept as text must be
    // shown too.
    if (const Variant trueValue = OwnValue(TrueValue); !trueValue.isNil()) {
        if (const ArithPtr thenOp = op(TrueOperator))
            thenOp->Show(styled, showResult, ignoreTemplates);
        showBranchValue(styled, trueValue, showResult, ignoreTemplates);
    } else {
        // With no THEN value stored, the left side's value stands in for it, or 0 when there is no
        // left roll.
        AppendRun(*styled, u" + ", taken ? kGreen : kGrey, false, true);
        styled->AppendToLastRun(StringManipulation::FormatRollResult(left ? left->GetValue() : 0));
    }
    // The flag decides whether ELSE appears, not whether FalseValue is nil.
    if (OwnValue(HasFalseValue).toBoolean()) {
        AppendRun(*styled, u" ELSE ", dropped || taken ? kGrey : kGreen);
        if (const ArithPtr elseOp = op(FalseOperator))
            elseOp->Show(styled, showResult, ignoreTemplates);
        const Variant falseValue = OwnValue(FalseValue);
        showBranchValue(styled, falseValue, showResult, ignoreTemplates);
    }
    AppendRun(*styled, u" END ", keyword);
}

// --- Pass-down requests ------------------------------------------------------------------

void RollCondition::Drop_Override(bool dropped)
{
    const bool taken = result();
    for (const NodeKey *key : {&LeftValue, &RightValue, &Operator})
        if (const auto part = OwnValue(*key).as<BaseCalcClass>())
            part->Drop(dropped);
    // Lifting the drop from the condition must not revive the branch not taken: with taken true,
    // Drop(false) still sends Drop(true) to the ELSE parts.
    for (const NodeKey *key : {&FalseValue, &TrueValue, &FalseOperator, &TrueOperator}) {
        // Compares addresses, which works because the list holds pointers to these same key
        // objects.
        const bool elsePart = key == &FalseValue || key == &FalseOperator;
        if (const auto part = OwnValue(*key).as<BaseCalcClass>())
            part->Drop(dropped || (elsePart ? taken : !taken));
    }
}

void RollCondition::SetUnderline_Override(bool underline)
{
    const bool taken = result();
    for (const NodeKey *key : {&LeftValue, &Operator, &RightValue})
        if (const auto part = OwnValue(*key).as<BaseCalcClass>())
            part->SetUnderline(underline);
    // Only the branch taken can be underlined; the other is always sent false.
    for (const NodeKey *key : {&FalseValue, &TrueValue, &FalseOperator, &TrueOperator}) {
        const bool elsePart = key == &FalseValue || key == &FalseOperator;
        if (const auto part = OwnValue(*key).as<BaseCalcClass>())
            part->SetUnderline(underline && (elsePart ? !taken : taken));
    }
}

void RollCondition::SetDiceSet_Override(const QString &name)
{
    // Both branches get the dice set, whichever applies; parts held as text are skipped.
    for (const NodeKey *key : {&LeftValue, &RightValue, &Operator, &FalseValue, &TrueValue, &FalseOperator, &TrueOperator})
        if (const auto part = OwnValue(*key).as<BaseCalcClass>())
            part->SetDiceSet(name);
}

void RollCondition::StripSounds_Override()
{
    for (const NodeKey *key : {&LeftValue, &RightValue, &TrueValue, &FalseValue})
        if (const RollPtr part = roll(*key))
            part->StripSounds();
}

void RollCondition::StripComments_Override()
{
    for (const NodeKey *key : {&LeftValue, &RightValue, &TrueValue, &FalseValue})
        if (const RollPtr part = roll(*key))
            part->StripComments();
}

// --- Collecting requests -------------------------------------------------------------------

VariantListPtr RollCondition::collect(const std::function<VariantListPtr(BaseCalcClass &)> &ask, bool includeNotTaken)
{
    const bool taken = result();
    auto list = std::make_shared<VariantListClass>();
    // The order fixes the order of asking: left, right, the branch taken, then the other if
    // wanted.
    QList<const NodeKey *> keys{&LeftValue, &RightValue, taken ? &TrueValue : &FalseValue};
    if (includeNotTaken)
        keys.append(taken ? &FalseValue : &TrueValue);
    for (const NodeKey *key : keys)
        if (const RollPtr part = roll(*key))
            list->UnionWith(ask(*part), false, true);
    // Nothing collected is answered with nil, not an empty list.
    return list->IsEmpty() ? nullptr : list;
}

VariantListPtr RollCondition::RollSounds_Override()
{
    return collect([](BaseCalcClass &part) { return part.RollSounds(); }, false);
}

VariantListPtr RollCondition::RollStrings_Override()
{
    return collect([](BaseCalcClass &part) { return part.RollStrings(); }, false);
}

VariantListPtr RollCondition::RollScripts_Override(bool flag)
{
    // The flag does double duty: it is handed on to each part and also lets the branch not taken
    // contribute, provided that branch holds a roll.
    return collect([flag](BaseCalcClass &part) { return part.RollScripts(flag); }, flag);
}
