/*
 * Connects the term nodes to the XML reader, the expression engine and the dice-set templates by
 * giving each of them functions that create or evaluate nodes. Install() does all the registering:
 * class tags first, then the factories, then the condition test where dice sets are built in. The
 * functions run later, when a document is read or a roll needs a node.
 */
#include "dice/terms/termsetup.h"

#include "dice/terms/dicevalueclass.h"
#include "dice/eval/evalclasstags_p.h"
#include "dice/eval/evalservices_p.h"
#include "dice/terms/rollcondition.h"
#include "dice/terms/rollresult.h"
#include "dice/eval/termnode.h"
#include "model/classtags.h"

#if VL_DICE_HAS_SETS
#include "dice/sets/dicesethooks.h"
#endif

namespace DiceTerms {

namespace {

void registerClassTags()
{
    // Read back from XML, a node starts with blank directives (a term also
    // with the current dice set) and takes its keys from the document.
    XMLmodule::RegisterClassTag<DiceValueClass>(
        QStringLiteral("DiceValue"), EvalClassTags::kDiceValueOrder, [](const Variant &parent) {
            // The dice set and the directives are asked for when a node is read, not at
            // registration, so a term gets the set that is current then.
            return DiceValueClass::New(EvalServices::CurrentDiceSet(), EvalServices::BlankDirectives(), parent);
        });
    XMLmodule::RegisterClassTag<RollCondition>(
        QStringLiteral("RollCondition"), EvalClassTags::kRollConditionOrder,
        [](const Variant &parent) { return RollCondition::New(EvalServices::BlankDirectives(), parent); });
    XMLmodule::RegisterClassTag<RollResult>(
        QStringLiteral("RollResult"), EvalClassTags::kRollResultOrder,
        [](const Variant &parent) { return RollResult::New(EvalServices::BlankDirectives(), parent); });
}

} // namespace

void Install()
{
    registerClassTags();
    DICE::SetTermFactory([](const QString &diceSet, const TablePtr &directives, const Variant &parent) {
        return BaseCalcPtr(DiceValueClass::New(diceSet, directives, parent));
    });
    DICE::SetLightTermsFactory(&DiceValueClass::NewLightTerms);
    DICE::SetDieRecordFactory(
        [](const TablePtr &directives) { return BaseCalcPtr(RollResult::New(directives, Variant())); });
#if VL_DICE_HAS_SETS
    // The hooks are taken as a copy, one member is replaced and the whole set is put back; a fresh
    // RollHooks would wipe the members set elsewhere.
    DiceSetHooks::RollHooks hooks = DiceSetHooks::Roll();
    hooks.conditionHolds = [](const QString &diceSet, const QString &condition, const TablePtr &directives) {
        const RollConditionPtr test = RollCondition::New(directives, Variant());
        // Setup hands the new node its condition, so it has to come before the result is asked
        // for.
        test->Setup(diceSet, condition, 0);
        return test->GetConditionResult();
    };
    DiceSetHooks::SetRollHooks(std::move(hooks));
#endif
}

} // namespace DiceTerms
