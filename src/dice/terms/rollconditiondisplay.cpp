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

void markPart(const std::shared_ptr<BaseCalcClass> &part, bool dropped, bool underline)
{
    if (!part)
        return;
    part->Drop(dropped);
    part->SetUnderline(underline);
}

} // namespace

void RollCondition::markBranches(bool dropped, bool taken)
{
    markPart(roll(TrueValue), dropped || !taken, !dropped && taken);
    markPart(op(TrueOperator), dropped || !taken, !dropped && taken);
    markPart(roll(FalseValue), dropped || taken, !dropped && !taken);
    markPart(op(FalseOperator), dropped || taken, !dropped && !taken);
}

void RollCondition::showBranchValue(StyledTextPtr &styled, const QString &key, bool showResult, bool ignoreTemplates)
{
    const Variant value = OwnValue(key);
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
    markBranches(dropped, taken);
    const Color keyword = DoUnderline() ? kGreen : (dropped ? kGrey : kBlack);

    AppendRun(*styled, !styled->HasText() ? QStringLiteral("IF ") : QStringLiteral(" IF "), keyword);
    if (const RollPtr left = roll(LeftValue))
        left->Show(styled, showResult, ignoreTemplates);
    if (const ArithPtr comparison = op(Operator)) {
        AppendRun(*styled, QStringLiteral(" ") + comparison->Symbol() + QStringLiteral(" "), keyword);
    } else {
        GlobalModule::xERROR(
            QStringLiteral("How does it have a non-operator here?  it's required to have a valid condition"));
        AppendRun(*styled, QString(), keyword);
    }
    if (const RollPtr right = roll(RightValue))
        right->Show(styled, showResult, ignoreTemplates);

    AppendRun(*styled, QStringLiteral(" THEN "), dropped || !taken ? kGrey : kGreen);
    if (!OwnValue(TrueValue).isNil()) {
        if (const ArithPtr thenOp = op(TrueOperator))
            thenOp->Show(styled, showResult, ignoreTemplates);
        showBranchValue(styled, TrueValue, showResult, ignoreTemplates);
    } else {
        const RollPtr left = roll(LeftValue);
        AppendRun(*styled,
                  QStringLiteral(" + ") + StringManipulation::FormatRollResult(left ? left->GetValue() : 0),
                  taken ? kGreen : kGrey, false, true);
    }
    if (OwnValue(HasFalseValue).toBoolean()) {
        AppendRun(*styled, QStringLiteral(" ELSE "), dropped || taken ? kGrey : kGreen);
        if (const ArithPtr elseOp = op(FalseOperator))
            elseOp->Show(styled, showResult, ignoreTemplates);
        showBranchValue(styled, FalseValue, showResult, ignoreTemplates);
    }
    AppendRun(*styled, QStringLiteral(" END "), keyword);
}

// --- Pass-down requests ------------------------------------------------------------------

void RollCondition::Drop_Override(bool dropped)
{
    const bool taken = result();
    for (const NodeKey *key : {&LeftValue, &RightValue, &Operator})
        if (const auto part = OwnValue(*key).as<BaseCalcClass>())
            part->Drop(dropped);
    for (const NodeKey *key : {&FalseValue, &TrueValue, &FalseOperator, &TrueOperator}) {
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
    for (const NodeKey *key : {&FalseValue, &TrueValue, &FalseOperator, &TrueOperator}) {
        const bool elsePart = key == &FalseValue || key == &FalseOperator;
        if (const auto part = OwnValue(*key).as<BaseCalcClass>())
            part->SetUnderline(underline && (elsePart ? !taken : taken));
    }
}

void RollCondition::SetDiceSet_Override(const QString &name)
{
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
    QList<const NodeKey *> keys{&LeftValue, &RightValue, taken ? &TrueValue : &FalseValue};
    if (includeNotTaken)
        keys.append(taken ? &FalseValue : &TrueValue);
    for (const NodeKey *key : keys)
        if (const RollPtr part = roll(*key))
            list->UnionWith(ask(*part), false, true);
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
    return collect([flag](BaseCalcClass &part) { return part.RollScripts(flag); }, flag);
}
