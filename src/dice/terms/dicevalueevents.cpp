// The requests that travel through a computed roll's tree, as a term answers
// them: drop, highlight and dice-set requests pass down to its nested nodes;
// sound, text and script requests collect lists up, in the order of the
// parts; strip requests empty the term's own sounds or texts and pass down.
#include "dice/terms/dicevalueclass.h"

#include "core/globalmodule.h"
#include "dice/eval/rollclass.h"
#include "dice/terms/rollcondition.h"
#include "dice/terms/rollresult.h"
#include "dice/terms/termhelpers_p.h"

using namespace TermKeys;

namespace {

// These are the kinds whose content sits under LinkedRoll. A plain term uses Rolls and Conditional
// instead, so the collecting and stripping methods branch on this test.
bool isReference(int kind)
{
    return kind == DiceValueClass::KindLinkedRoll || kind == DiceValueClass::KindVariable
        || kind == DiceValueClass::KindTable;
}

} // namespace

// --- Pass-down requests ------------------------------------------------------------------

void DiceValueClass::Drop_Override(bool dropped)
{
    // The result lives either in mRecord or in a node, and mRecord is preferred when present.
    if (mRecord)
        mRecord->dropped = dropped;
    else if (const auto record = OwnValue(CalcKeys::Result).as<BaseCalcClass>())
        record->Drop(dropped);
    // A request does not cause a nested roll to be made. If the roll is still pending, the state
    // is noted in mPending; if neither holds, there is nothing to tell. The linked roll gets no
    // request here, as showReference handles a dropped reference by showing its name.
    if (const RollPtr rolls = madeRollAt(Rolls))
        rolls->Drop(dropped);
    else if (mPending.bits & NestedRolls)
        mPending.rollsDropped = dropped;
    if (const auto condition = OwnValue(Conditional).as<BaseCalcClass>())
        condition->Drop(dropped);
}

void DiceValueClass::SetUnderline_Override(bool underline)
{
    // This follows the same pattern as the drop request: a made roll is told directly, a pending
    // one has the state noted for it.
    if (const RollPtr rolls = madeRollAt(Rolls))
        rolls->SetUnderline(underline);
    else if (mPending.bits & NestedRolls)
        mPending.rollsUnderline = underline;
    if (const auto condition = OwnValue(Conditional).as<BaseCalcClass>())
        condition->SetUnderline(underline);
    // The record is marked as well as the parts, again in whichever of its two forms it exists.
    if (mRecord)
        mRecord->underline = underline;
    else if (const auto record = OwnValue(CalcKeys::Result).as<BaseCalcClass>())
        record->SetUnderline(underline);
}

void DiceValueClass::SetDiceSet_Override(const QString &name)
{
    // Unmade rolls hold nil, so they are not even looked up; they take the
    // set when they are made.
    mPending.termDiceSet = name;
    tellPlainSpecials(name);
    if (mRecord)
        mRecord->diceSet = name;
    // The keys are compared by address, not by text, so the loop below must pass pointers to these
    // same key objects. A copy of Rolls would not be recognised as unmade.
    const auto unmade = [this](const NodeKey *key) {
        return (key == &Rolls && (mPending.bits & NestedRolls)) || (key == &LinkedRoll && (mPending.bits & NestedLinked));
    };
    // A key whose value is absent or not a calculation node gives a null pointer and is passed
    // over.
    for (const NodeKey *key :
         {&CalcKeys::Result, &Rolls, &Conditional, &GreaterThan, &LessThan, &LinkedRoll, &NumDrop})
        if (!unmade(key))
            if (const auto node = OwnValue(*key).as<BaseCalcClass>())
                node->SetDiceSet(name);
}

// --- Collecting requests -------------------------------------------------------------------

VariantListPtr DiceValueClass::collectByKind(const std::function<VariantListPtr(BaseCalcClass &)> &ask,
                                             const QString &ownKey, bool ownAsOneText,
                                             const QString &unknownMessage)
{
    // The sound, text and script requests share this walk and differ in the question put to nested
    // nodes, the key of the term's own entries and the form of those entries. A forced roll
    // contributes nothing and is no error, while an unknown kind is reported; both return null.
    const int t = kind();
    if (t == KindForcedRoll)
        return nullptr;
    if (t != KindTerm && !isReference(t)) {
        GlobalModule::xERROR(unknownMessage);
        return nullptr;
    }
    auto list = std::make_shared<VariantListClass>();
    // Quoted texts are stored as one string and become a single entry. Sounds and scripts are
    // stored as lists and are merged in.
    const auto addOwn = [&] {
        if (ownAsOneText)
            list->Append(Value(ownKey).toString());
        else
            list->UnionWith(Value(ownKey).as<VariantListClass>(), false, true);
    };
    // The question goes to the nested node itself, which answers for its own subtree. A part that
    // is absent adds nothing.
    const auto addFrom = [&](const QString &key) {
        if (const auto node = OwnValue(key).as<BaseCalcClass>())
            list->UnionWith(ask(*node), false, true);
    };
    // The order of the calls sets the order of the list. A reference with own sound A and linked
    // sound B gives B, A. A term with own sound A, nested sound B and condition sound C gives A,
    // B, C.
    if (isReference(t)) {
        addFrom(LinkedRoll);
        addOwn();
    } else {
        addOwn();
        addFrom(Rolls);
        addFrom(Conditional);
    }
    // An empty collection is returned as null, so callers test the pointer, as showResultOnly and
    // showScript do before joining the texts.
    return list->IsEmpty() ? nullptr : list;
}

VariantListPtr DiceValueClass::RollSounds_Override()
{
    return collectByKind([](BaseCalcClass &node) { return node.RollSounds(); }, CalcKeys::RollSounds, false,
                         QStringLiteral("What other types are there?  DiceValueClass.RollSounds_Override()"));
}

VariantListPtr DiceValueClass::RollStrings_Override()
{
    // The true flag matches how the texts are stored: StripComments_Override writes a QString
    // under this key, not a list.
    return collectByKind([](BaseCalcClass &node) { return node.RollStrings(); }, CalcKeys::RollTexts, true,
                         QStringLiteral("What other types are there?  DiceValueClass.RollStrings_Override()"));
}

VariantListPtr DiceValueClass::RollScripts_Override(bool flag)
{
    // The flag is captured and passed unchanged to the nested nodes. It has no effect on how the
    // term's own scripts are gathered.
    return collectByKind([flag](BaseCalcClass &node) { return node.RollScripts(flag); }, CalcKeys::RollScripts,
                         false, QStringLiteral("What other types are there?  DiceValueClass.Rollscripts_Override()"));
}

// --- Stripping requests --------------------------------------------------------------------

void DiceValueClass::StripSounds_Override()
{
    const int t = kind();
    if (isReference(t)) {
        // madeRollAt is used so that a linked roll is not made merely to be stripped.
        if (const RollPtr linked = madeRollAt(LinkedRoll))
            linked->StripSounds();
        // A new empty list replaces the old one instead of clearing it, so another holder of the
        // old list keeps its entries. The key still holds a list, which is the form collectByKind
        // reads.
        StoreValue(CalcKeys::RollSounds, std::make_shared<VariantListClass>());
    } else if (t == KindTerm) {
        StoreValue(CalcKeys::RollSounds, std::make_shared<VariantListClass>());
        if (const RollPtr rolls = madeRollAt(Rolls))
            rolls->StripSounds();
        // The condition can carry sounds of its own, which collectByKind would otherwise still
        // gather.
        if (const auto condition = OwnValue(Conditional).as<BaseCalcClass>())
            condition->StripSounds();
    } else if (t != KindForcedRoll) {
        // As in the other requests, a forced roll is passed over silently and just an unknown kind
        // is reported.
        GlobalModule::xERROR(QStringLiteral("DiceValueClass.StripSounds_Override : What other types are there?  "
                                            "DiceValueClass.RollSounds_Override()"));
    }
}

void DiceValueClass::StripComments_Override()
{
    const int t = kind();
    if (isReference(t)) {
        if (const RollPtr linked = madeRollAt(LinkedRoll))
            linked->StripComments();
        // The texts are reset to an empty string, not an empty list, because they are stored as
        // one string. ShowQuoteString_FromString then returns at once for this term.
        StoreValue(CalcKeys::RollTexts, QString());
    } else if (t == KindTerm) {
        StoreValue(CalcKeys::RollTexts, QString());
        // The nested rolls and the condition are stripped too, since their texts are collected and
        // shown separately from the term's own.
        if (const RollPtr rolls = madeRollAt(Rolls))
            rolls->StripComments();
        if (const auto condition = OwnValue(Conditional).as<BaseCalcClass>())
            condition->StripComments();
    } else if (t != KindForcedRoll) {
        GlobalModule::xERROR(QStringLiteral("DiceValueClass.StripComments_Override : What other types are there?  "
                                            "DiceValueClass.RollSounds_Override()"));
    }
}
