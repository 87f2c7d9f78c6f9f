// The bracket evaluator: «3[d6]» rolls the inside three times and totals the
// repetitions; «4[d6]~1» drops the lowest; «3[d6]>12» rolls all of them
// again until the total passes the bounds; «Floor[7/2]», «Hide[d20]» and the
// other method keywords apply to a single roll of the inside; «Script[...]»
// is a script call. Parentheses in a roll text reach here as brackets.
#include "dice/terms/dicevalueclass.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/evalservices_p.h"
#include "dice/eval/plainexpression_p.h"
#include "dice/eval/rollclass.h"
#include "dice/eval/termstyle_p.h"
#include "dice/sets/rollvalues.h"
#include "dice/terms/rollcondition.h"
#include "dice/terms/rollresult.h"
#include "dice/terms/termhelpers_p.h"
#include "platform/text.h"

#include <algorithm>

using namespace TermKeys;

namespace {

// How a method keyword written before the bracket is handled.
enum class Method { Count, Rounding, ResultOnly, Display, Strip, Script };

Method methodOf(const QString &keyword)
{
    // Made once: a count («4», or nothing for parentheses) is compared with every word.
    static const std::pair<QString, Method> words[] = {
        {QStringLiteral("Ceil"), Method::Rounding},       {QStringLiteral("Floor"), Method::Rounding},
        {QStringLiteral("Round"), Method::Rounding},      {QStringLiteral("Default"), Method::Rounding},
        {QStringLiteral("ResultOnly"), Method::ResultOnly}, {QStringLiteral("Hide"), Method::Display},
        {QStringLiteral("NumbersOnly"), Method::Strip},   {QStringLiteral("StripSounds"), Method::Strip},
        {QStringLiteral("StripComments"), Method::Strip}, {QStringLiteral("Script"), Method::Script},
    };
    if (keyword.isEmpty()) // parentheses
        return Method::Count;
    for (const auto &[word, method] : words)
        if (Text::Equals(keyword, word))
            return method;
    return Method::Count;
}

// Counts one more repetition of the outermost term's brackets; False, after
// telling the user once, when the cap of one term is reached.
bool takeRepetition()
{
    if (!RollValues::SpendRollWork(1))
        return false;
    qint64 &count = TermHelpers::RepetitionsInTerm();
    if (count >= TermHelpers::RepetitionCap()) {
        if (!TermHelpers::RepetitionCapReported()) {
            TermHelpers::RepetitionCapReported() = true;
            Prompts::MsgBox_vl(QStringLiteral("Too many repetitions: the brackets of one term may roll their "
                                              "insides at most ")
                               + QString::number(TermHelpers::RepetitionCap())
                               + QStringLiteral(" times in all. The remaining repetitions were not made."));
        }
        return false;
    }
    ++count;
    return true;
}

bool repetitionCapReached() { return TermHelpers::RepetitionsInTerm() >= TermHelpers::RepetitionCap(); }

bool boundsHold(double total, const DICE::SetSpecial &greater, const DICE::SetSpecial &less)
{
    return (!less || total < less.Value()) && (!greater || total > greater.Value());
}

} // namespace

void DiceValueClass::DoCalcBracket()
{
    QString text = calc();
    takeDiceSetQualifier(text);
    StoreValue(Calc, text);

    // Locating the bracket; a script call closes at the first "]".
    const int open = DICE::FindStr(text, QStringLiteral("["), 1);
    const QString before = text.left(open - 1);
    const int close = Text::EndsWith(before, QStringLiteral("Script"))
                          ? Text::InStrExact(open, text, QStringLiteral("]"))
                          : DICE::FindStr(text, QStringLiteral("]"), open);
    if (open == 0 || close == 0)
        return;

    const QString inner = text.mid(open, close - open - 1);
    QString tail = text.mid(close);
    const QString conditionText = DoConditional(tail);
    StoreValue(Calc, before + tail);
    tail = SetNonCalcItems(tail, QString(), nullptr);
    SetNonCalcItems(before, QStringLiteral(":"), nullptr);
    keepSoundNamesPlain();
    GetSpecials(tail);

    int repetitions = 0;
    StoreValue(GaveUp, false);
    // Plain parentheses: their count roll, of the empty text, is kept plain.
    // A roll that would be refused for its depth, or be the outermost one,
    // is made as it always was.
    const bool plainCount =
        mAdoptedBracket || (before.isEmpty() && RollClass::TopLevelDepth() > 0 && RollClass::MayNestDeeper());
    const RollPtr count = plainCount ? nullptr : newNestedRoll();
    if (plainCount)
        RollValues::SpendRollWork(RollValues::kRollNodeWork); // what making it would cost
    const QString keyword = Text::Trim(before);
    StoreValue(MethodName, keyword);
    const Method method = methodOf(keyword);
    if (method == Method::Script) {
        DoScriptCall(inner);
        return;
    }
    if (plainCount) {
        // The empty text computes to nothing, so the count is raised to one;
        // a roll out of work is not computed at all and keeps the set it was made in.
        keepPlainCount(!mAdoptedBracket && RollValues::RollWorkSpent() ? EvalServices::CurrentDiceSetName()
                                                                        : DiceSet());
        StoreValue(MethodName, QString());
    } else if (method == Method::Count) {
        count->Calculate(DiceSet(), before, true);
        StoreValue(MethodName, QString());
    } else {
        if (method == Method::Rounding)
            StoreValue(Round, keyword);
        else if (method == Method::ResultOnly)
            StoreValue(ResultOnlyOnly, true);
        count->Calculate(DiceSet(), QStringLiteral("1"), true);
        clearSpecials();
    }

    if (count)
        storeNested(SetNum, count);
    const RollPtr repeats = newNestedRoll();
    const bool drops = bool(special(NumDrop));
    double wanted = count ? count->GetValue() : 1;
    if (!(wanted - 1 >= 0)) { // below one, or not a number
        count->SetResult(1);
        wanted = 1;
    }
    if (wanted > double(DICE::kMaxDiceInSet)) {
        Prompts::MsgBox_vl(QStringLiteral("Too many repetitions: one bracket term may roll its inside at most ")
                           + QString::number(DICE::kMaxDiceInSet) + QStringLiteral(" times (")
                           + QString::number(wanted, 'g', 15) + QStringLiteral(" asked for). The roll was not made."));
        StoreValue(CalcKeys::Result, newResult(0));
        storeNested(Rolls, repeats);
        return;
    }
    const int last = TermHelpers::ToCount(wanted - 1);

    double total = 0;
    VariantListPtr rollOrder;
    bool holds = false;
    bool again = false;
    do {
        if (again) // a new nested roll starts empty
            repeats->Clear();
        again = true;
        total = 0;
        for (int i = 0; i <= last; ++i) {
            if (mAdoptedBracket) { // rolled already, and counted
                ++repetitions;
                repeats->AdoptLight(std::move(mAdoptedBracket->inside), DiceSet(), mAdoptedBracket->value);
                total += mAdoptedBracket->value;
                continue;
            }
            if (!takeRepetition())
                break;
            ++repetitions;
            total += repeats->AddRoll(DiceSet(), inner, false);
        }
        if (drops) {
            // The lowest repetitions are found in an order by value; the roll
            // keeps them in the order they were rolled.
            rollOrder = std::make_shared<VariantListClass>();
            rollOrder->Copy_VariantListClass(repeats->Calculators());
            TermHelpers::SortByValue(repeats->Calculators(), QStringLiteral("Descending"));
            setSpecialValue(NumDrop, std::min(special(NumDrop).Value(), double(last)));
            setSpecialValue(NumDrop, std::max(special(NumDrop).Value(), 0.0));
            total -= repeats->DropLowCalcs(TermHelpers::ToCount(special(NumDrop).Value()));
        }
        RollConditionPtr condition;
        if (!conditionText.isEmpty()) {
            // The directives as the term's own sections have left them.
            condition = RollCondition::New(mDirectives(), Variant(selfPointer()));
            if (condition->Setup(DiceSet(), conditionText, total))
                total = condition->Calculate(total);
            else
                condition.reset();
        }
        StoreValue(Conditional, condition ? Variant(condition) : Variant());
        holds = boundsHold(total, special(GreaterThan), special(LessThan));
    } while (!holds && !mAdoptedBracket && repetitions <= DICE::kMaxBoundRerolls && !repetitionCapReached()
             && !RollValues::RollWorkSpent());

    StoreValue(GaveUp, !holds);
    if (rollOrder)
        repeats->SetValue(CalcKeys::Calculators, rollOrder);
    else if (last > 0)
        rollOrder = repeats->Calculators(); // in the order rolled already
    // One repetition is in order whichever the order: its list stays unmade,
    // but the order is checked all the same.
    if (!mAdoptedBracket) // told already
        TermHelpers::SortByValue(rollOrder, TermStyle::SortDirective(*repeats));
    total = rounded(total, OwnValue(Round).toString(), QStringLiteral("DiceValueClass.DoCalcBracket : Unkonwn rounding type"));
    keepResult(total);
    storeNested(Rolls, repeats);

    const QString methodName = OwnValue(MethodName).toString();
    if (Text::Equals(methodName, QStringLiteral("NumbersOnly")))
        NumbersOnly();
    else if (Text::Equals(methodName, QStringLiteral("StripSounds")))
        StripSounds();
    else if (Text::Equals(methodName, QStringLiteral("StripComments")))
        StripComments();
}

void DiceValueClass::adoptPlainBracket(std::unique_ptr<PlainExpression> inside, double value)
{
    PlainBracket adopted{std::move(inside), value};
    mAdoptedBracket = &adopted;
    StoreValue(Calculated, true);
    DoCalcBracket();
    mAdoptedBracket = nullptr;
}
