/*
 * Evaluates "if A >= B then X else Y end" conditions against a value carried in from the caller.
 * Setup cuts the text into its parts, rolls both sides of the comparison, stores whether it holds,
 * and rolls just the branch that was taken. Calculate then applies that branch to the value it is
 * given, so Setup has to run first. The parts travel between the two as entries under the
 * ConditionKeys names, which start out nil or false.
 */
#include "dice/terms/rollcondition.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "dice/eval/arithclass.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/rollclass.h"
#include "dice/terms/rollconditionkeys_p.h"
#include "model/stringmanipulation.h"
#include "platform/dictionary.h"
#include "platform/text.h"

#include <cmath>

namespace ConditionKeys {
const NodeKey LeftValue{QStringLiteral("ConditionLeftValue")};
const NodeKey Operator{QStringLiteral("ConditionOperator")};
const NodeKey Result{QStringLiteral("ConditionResult")};
const NodeKey RightValue{QStringLiteral("ConditionRightValue")};
const NodeKey FalseOperator{QStringLiteral("FalseOperator")};
// After Setup this holds a roll if the condition failed and the unrolled else text if it held.
// TrueValue is the reverse, except that it is nil when the condition held without a then part.
const NodeKey FalseValue{QStringLiteral("FalseValue")};
const NodeKey HasLeftValue{QStringLiteral("HasLeftValue")};
const NodeKey TrueOperator{QStringLiteral("TrueOperator")};
const NodeKey TrueValue{QStringLiteral("TrueValue")};
const NodeKey HasFalseValue{QStringLiteral("HasFalseValue")};
} // namespace ConditionKeys

using namespace ConditionKeys;

namespace {
// Every part missing until Setup; the order is the order the keys are written.
const Dictionary &conditionPrototype()
{
    static const Dictionary prototype = BaseCalcClass::Prototype({
        {LeftValue, Variant()},
        {Operator, Variant()},
        {Result, Variant()},
        {RightValue, Variant()},
        {FalseOperator, Variant()},
        {FalseValue, Variant()},
        {HasLeftValue, false},
        {TrueOperator, Variant()},
        {TrueValue, Variant()},
        {HasFalseValue, false},
    });
    return prototype;
}
} // namespace

RollCondition::RollCondition(const TablePtr &directives, const Variant &parent)
    : BaseCalcClass(directives, parent, conditionPrototype())
{
}

RollConditionPtr RollCondition::New(const TablePtr &directives, const Variant &parent)
{
    return std::make_shared<RollCondition>(directives, parent);
}

BaseCalcPtr RollCondition::NewBlank(const TablePtr &directives, const Variant &parent) const
{
    return New(directives, parent);
}

RollPtr RollCondition::roll(const QString &key) const { return OwnValue(key).as<RollClass>(); }
ArithPtr RollCondition::op(const QString &key) const { return OwnValue(key).as<ArithClass>(); }
bool RollCondition::result() const { return OwnValue(Result).toBoolean(); }
bool RollCondition::GetConditionResult() const { return result(); }

QString RollCondition::CarriedValueText(double value)
{
    if (value == std::floor(value))
        return QString::number(value, 'f', 0);
    QString text = QString::number(value, 'f', 1);
    if (text.endsWith(QStringLiteral(".0")))
        text.chop(2);
    return text;
}

// Computes against this condition's dice set, so Setup has to call SetDiceSet before the first
// use.
RollPtr RollCondition::nestedRoll(const QString &text)
{
    const RollPtr nested = RollClass::New(mDirectives(), Variant(selfPointer()));
    nested->Calculate(DiceSet(), text, false);
    return nested;
}

// Takes the leading sign off the text and returns it as the operator: "+2" leaves "2" with a plus.
// A branch "-3" is therefore a minus applied to 3, while "=-3" leaves "-3" with no operator.
ArithPtr RollCondition::branchOperator(QString &text)
{
    const QChar first = text.isEmpty() ? QChar() : text.at(0);
    if (first == u'+' || first == u'-' || first == u'*' || first == u'/') {
        text.remove(0, 1);
        return std::make_shared<ArithClass>(QString(first), mDirectives(), Variant(selfPointer()));
    }
    if (first == u'=')
        text.remove(0, 1);
    return std::make_shared<ArithClass>(double(ArithClass::NoSymbol), mDirectives(), Variant(selfPointer()));
}

bool RollCondition::Setup(const QString &diceSet, const QString &conditionText, double value)
{
    SetDiceSet(diceSet);
    // With the spaces gone, "if >= 5 then +2 end" becomes "if>=5then+2end", and the positions
    // below can be counted from the keywords alone.
    QString text = StringManipulation::RemoveAllSpacesNotInSection(conditionText, DICE::AllSymbols());
    // Templates hand over bare comparisons: the parts are still computed, the
    // block merely counts as unusable.
    const bool wellFormed = Text::StartsWith(text, QStringLiteral("if")) && Text::EndsWith(text, QStringLiteral("end"));
    if (wellFormed) {
        text.remove(0, 2);
        if (Text::EndsWith(text, QStringLiteral("end")))
            text.chop(3);
    }

    // Positions count from 1. In ">=5then+2" the word is at 4, so left(3) is the comparison and
    // mid(7), taken further down, is "+2".
    const int thenPos = DICE::FindStr(text, QStringLiteral("then"), 1);
    const QString comparison = thenPos > 0 ? text.left(thenPos - 1) : text;
    int opPos = 0;
    // The first symbol in this list that is found wins, wherever it stands in the comparison. A
    // single "<", ">" or "=" is not accepted.
    for (const char *symbol : {"!=", "<>", ">>", "<<", "==", "<=", ">="}) {
        // An operator whose characters the comparison lacks cannot be found there.
        if (!comparison.contains(QLatin1Char(symbol[0])) || !comparison.contains(QLatin1Char(symbol[1])))
            continue;
        opPos = DICE::FindStr(comparison, QLatin1String(symbol), 1);
        if (opPos != 0)
            break;
    }
    // Leaves before any part is stored.
    if (opPos == 0) {
        Prompts::MsgBox_vl(QStringLiteral("An 'if ... then ... else ... end statement must use a valid operator from "
                                          "the following list: ")
                           + Text::EndOfLine() + QStringLiteral(" != <> >> << == <= >="));
        return false;
    }

    // A comparison that begins with its operator tests the carried value: with 7 carried in, ">=5"
    // compares 7 with 5.
    const RollPtr left = nestedRoll(opPos > 1 ? comparison.left(opPos - 1) : CarriedValueText(value));
    StoreValue(HasLeftValue, true);
    StoreValue(LeftValue, left);
    const RollPtr right = nestedRoll(comparison.mid(opPos + 1));
    StoreValue(RightValue, right);
    const auto comparisonOp = std::make_shared<ArithClass>(comparison.mid(opPos - 1, 2), mDirectives(),
                                                           Variant(selfPointer()));
    StoreValue(Operator, comparisonOp);
    const QString rest = thenPos > 0 ? text.mid(thenPos + 3) : QString();

    const bool holds = comparisonOp->HandleConditional(left->GetValue(), right->GetValue());
    StoreValue(Result, holds);

    const int elsePos = DICE::FindStr(rest, QStringLiteral("else"), 1);
    QString thenText = elsePos > 0 ? rest.left(elsePos - 1) : rest;
    QString elseText = elsePos > 0 ? rest.mid(elsePos + 3) : QString();

    // Only the branch taken is kept as a roll (the other as its text), so only
    // that one is made.
    RollPtr thenRoll;
    ArithPtr thenOp;
    // An empty then part gets neither operator nor roll, so when the condition holds Calculate
    // returns its value unchanged.
    if (!thenText.isEmpty()) {
        thenOp = branchOperator(thenText);
        if (holds)
            thenRoll = nestedRoll(thenText);
    }
    RollPtr elseRoll;
    ArithPtr elseOp;
    if (elsePos != 0) {
        StoreValue(HasFalseValue, true);
        // Must come before the roll and before the text is stored, because it removes the sign
        // from elseText.
        elseOp = branchOperator(elseText);
        if (!holds)
            elseRoll = nestedRoll(elseText);
    } else {
        StoreValue(HasFalseValue, false);
        // A failed condition without an else part goes on with the carried value, as a roll of its
        // text.
        if (!holds)
            elseRoll = nestedRoll(CarriedValueText(value));
        elseOp = std::make_shared<ArithClass>(double(ArithClass::NoSymbol), mDirectives(), Variant(selfPointer()));
    }
    StoreValue(TrueOperator, thenOp ? Variant(thenOp) : Variant());
    StoreValue(FalseOperator, elseOp);
    if (holds) {
        StoreValue(TrueValue, thenRoll ? Variant(thenRoll) : Variant());
        StoreValue(FalseValue, elseText);
    } else {
        StoreValue(FalseValue, elseRoll);
        StoreValue(TrueValue, thenText);
    }
    // A bare comparison returns false here although its parts are stored and GetConditionResult
    // can answer.
    return wellFormed && (!OwnValue(HasLeftValue).toBoolean() || roll(LeftValue)) && roll(RightValue);
}

double RollCondition::Calculate(double value)
{
    // Only reports the missing side; the calculation goes on with the stored result.
    if (!roll(LeftValue) || !roll(RightValue))
        GlobalModule::xERROR(QStringLiteral("Error: either left or right value = nil in RollCondition.Calculate()"));
    const Variant thenValue = OwnValue(TrueValue);
    const Variant elseValue = OwnValue(FalseValue);
    const bool holds = result();
    const Variant &taken = holds ? thenValue : elseValue;
    const Variant &other = holds ? elseValue : thenValue;
    if (!taken.isNil())
        value = ApplyConditionalResult(value, op(holds ? TrueOperator : FalseOperator), taken.as<RollClass>());
    // After Setup the branch not taken is text, so this cast gives null and nothing is dropped; it
    // matters only if a roll was stored there.
    if (const RollPtr notTaken = other.as<RollClass>())
        notTaken->Drop(true);
    return value;
}

double RollCondition::ApplyConditionalResult(double value, const ArithPtr &op, const RollPtr &branch)
{
    if (OwnValue(TrueValue).isNil())
        GlobalModule::xERROR(QStringLiteral("TrueValue = nil in RollCondition.ApplyConditionalResult()"));
    // A missing branch roll counts 0, and without an operator the branch value replaces the
    // carried one. With 10 carried in, "+2" gives 12.
    const double branchValue = branch ? branch->GetValue() : 0;
    return op ? op->HandleArith(value, branchValue) : branchValue;
}

double RollCondition::GetValue_Override()
{
    // A condition has no value without one carried in, so a plain read is reported and gives 0.
    GlobalModule::xERROR(QStringLiteral("Don't use RollCondition.getvalue().  Use RollCondition.Calculate instead()."));
    return 0;
}
