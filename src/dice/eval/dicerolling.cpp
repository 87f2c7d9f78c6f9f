// Rolling a set of dice into a die record: added dice for the "Maximum" and
// "Minimum" kinds, rerolls until the total lies between the bounds, and the
// lowest dice dropped from the total.
#include "dice/eval/dicemodule.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "dice/eval/randomizer.h"
#include "dice/eval/rollclass.h"
#include "dice/eval/termnode.h"
#include "dice/sets/rollvalues.h"
#include "platform/numbers.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace DICE {

namespace {

// Rerolls for bounds stop early once this many dice were rolled in all, so
// that a large set with bounds it cannot meet still ends at once.
constexpr qint64 kMaxDicePerCall = 1000000;

enum class SetOutcome { Rolled, Refused, OutOfWork };

// The refusals of a set, told to the user: kept out of the rolling itself,
// which runs for every set.
Q_DECL_COLD_FUNCTION SetOutcome refuseSides(int numDice, int sides)
{
    Prompts::MsgBox_vl(QStringLiteral("Dice must have at least one side: a roll of ") + QString::number(numDice)
                       + QStringLiteral(" dice of ") + QString::number(sides) + QStringLiteral(" sides was not made."));
    return SetOutcome::Refused;
}

Q_DECL_COLD_FUNCTION SetOutcome refuseCount(int numDice, int sides)
{
    Prompts::MsgBox_vl(QStringLiteral("Too many dice: one dice term may roll at most ") + QString::number(kMaxDiceInSet)
                       + QStringLiteral(" dice (") + QString::number(numDice) + QStringLiteral(" dice of ")
                       + QString::number(sides) + QStringLiteral(" sides asked for). The roll was not made."));
    return SetOutcome::Refused;
}

// Rolls one set into dice: a set that the bounds send back is only
// totalled, so each rerolled die costs its draw and no node. The set rolled
// before stays in dice when the roll's budget ends before this one.
SetOutcome rollOneSet(DiceList &dice, int numDice, int sides, bool addOnMax, bool addOnMin, qint64 &rolledInCall)
{
    if (numDice <= 0) {
        dice.clear();
        return SetOutcome::Rolled;
    }
    if (sides < 1)
        return refuseSides(numDice, sides);
    // Refused before any die: the dice that "m" and "n" add count on top of
    // this, and never wrap the count around.
    if (numDice > kMaxDiceInSet)
        return refuseCount(numDice, sides);
    if (!RollValues::SpendRollWork(numDice))
        return SetOutcome::OutOfWork;
    // The dice asked for are drawn as one batch; the dice "m" and "n" add
    // follow one by one, in the order the batch asks for them.
    dice.resize(numDice);
    GetRandomizer().FillInRange(1, sides, dice.data(), numDice);
    rolledInCall += numDice;
    if (!addOnMax && !addOnMin)
        return SetOutcome::Rolled;
    // The face that adds a die: the highest for "m", 1 for "n".
    const int addingFace = addOnMax ? sides : 1;
    const auto addsDie = [addingFace](int value) { return value == addingFace; };
    qint64 target = numDice;
    for (const int value : dice)
        target += value == addingFace;
    for (qint64 count = numDice; count < target; ++count) {
        if (count >= kMaxDiceInSet)
            return refuseCount(numDice, sides);
        if (!RollValues::SpendRollWork(1))
            break; // an added die past the roll's budget
        const int value = GetRandomDiceValue(sides);
        dice.push_back(value);
        ++rolledInCall;
        if (addsDie(value))
            ++target;
    }
    return SetOutcome::Rolled;
}

// The total of a set without its drop lowest dice, as its record totals it.
double setTotal(const DiceList &dice, int drop, std::vector<int> &sorted)
{
    const auto sum = [](auto begin, auto end) {
        double total = 0;
        for (auto it = begin; it != end; ++it)
            total += *it;
        return total;
    };
    if (drop <= 0)
        return sum(dice.begin(), dice.end());
    sorted.assign(dice.begin(), dice.end());
    const auto keptEnd = sorted.end() - std::min<qsizetype>(qsizetype(sorted.size()), drop);
    std::partial_sort(sorted.begin(), keptEnd, sorted.end(), std::greater<int>());
    return sum(sorted.begin(), keptEnd);
}

int dropCount(const SetSpecial &numDrop)
{
    if (!numDrop)
        return 0;
    const double v = numDrop.Value();
    if (std::isnan(v) || v <= 0)
        return 0;
    return v >= double(kMaxDiceInSet) ? kMaxDiceInSet : int(v);
}

bool accepted(double total, const SetSpecial &greaterThan, const SetSpecial &lessThan)
{
    return (!greaterThan || total > greaterThan.Value()) && (!lessThan || total < lessThan.Value());
}

} // namespace

double NumberInRollText(QStringView text)
{
    bool overflows = false;
    const double number = Numbers::val(text, &overflows);
    if (!overflows)
        return number;
    const QString shown = text.size() > 20 ? text.left(20).toString() + QStringLiteral("...") : text.toString();
    Prompts::MsgBox_vl(QStringLiteral("Number too large: ") + shown + QStringLiteral(" (")
                       + QString::number(text.size()) + QStringLiteral(" characters) is beyond any number a roll can "
                                                                        "hold. It counts as 0."));
    return 0;
}

int GetRandomDiceValue(int sides)
{
    if (sides < 1)
        return 0;
    return GetRandomizer().InRange(1, sides);
}

DiceKind DiceKindNamed(const QString &word)
{
    if (Text::Equals(word, QStringLiteral("Maximum")))
        return DiceKind::Maximum;
    return Text::Equals(word, QStringLiteral("Minimum")) ? DiceKind::Minimum : DiceKind::Dice;
}

namespace {

// Rolls the sets up to the one that stands into dice; the record is left to
// the caller.
RolledSet rollSets(DiceList &dice, int numDice, int sides, const SetSpecial &greaterThan, const SetSpecial &lessThan,
                   const SetSpecial &numDrop, DiceKind kind)
{
    const bool addOnMax = kind == DiceKind::Maximum;
    const bool addOnMin = kind == DiceKind::Minimum;
    RolledSet rolled;
    rolled.drop = dropCount(numDrop);
    qint64 rolledInCall = 0;
    std::vector<int> sorted;
    bool haveSet = false;
    int sets = 0;
    for (;; ++sets) {
        const SetOutcome outcome = rollOneSet(dice, numDice, sides, addOnMax, addOnMin, rolledInCall);
        if (outcome == SetOutcome::OutOfWork && haveSet) {
            --sets; // the roll's budget ends the rerolls: the last set stands
            break;
        }
        if (outcome != SetOutcome::Rolled) {
            dice.clear(); // a refused set leaves an empty record
            sets = -1;
            break;
        }
        haveSet = true;
        if (!greaterThan && !lessThan)
            break;
        if (accepted(setTotal(dice, rolled.drop, sorted), greaterThan, lessThan) || sets >= kMaxBoundRerolls
            || rolledInCall >= kMaxDicePerCall || RollValues::RollWorkSpent())
            break;
    }
    rolled.sets = sets + 1;
    return rolled;
}

void traceManyDice(size_t kept)
{
    if (kept > size_t(kManyDiceReport)) {
        // A trace the original left for large sets; a legitimate roll, so it
        // goes to the log only, once per run.
        static bool reported = false;
        if (!reported) {
            reported = true;
            GlobalModule::xERROR_LogOnly(QStringLiteral("HERE I AM!!"));
        }
    }
}

// The dice kept are shown: they cost more than the rerolled ones.
void spendKeptDice(size_t kept) { RollValues::SpendRollWork((RollValues::kHeldValueWork - 1) * qint64(kept)); }

} // namespace

double SetSpecial::Value() const { return roll ? roll->GetValue() : number.value_or(0); }

RolledDice RollDiceSet(int numDice, int sides, const RollPtr &greaterThan, const RollPtr &lessThan,
                       const RollPtr &numDrop, const QString &kind)
{
    RolledDice rolled;
    static_cast<RolledSet &>(rolled) =
        RollDiceSet(rolled.dice, numDice, sides, SetSpecial{greaterThan, {}}, SetSpecial{lessThan, {}},
                    SetSpecial{numDrop, {}}, DiceKindNamed(kind));
    return rolled;
}

RolledSet RollDiceSet(DiceList &dice, int numDice, int sides, const SetSpecial &greaterThan,
                      const SetSpecial &lessThan, const SetSpecial &numDrop, DiceKind kind)
{
    const RolledSet rolled = rollSets(dice, numDice, sides, greaterThan, lessThan, numDrop, kind);
    RollValues::SpendRollWork(RollValues::kRollNodeWork); // the record the set goes into
    traceManyDice(size_t(dice.size()));
    spendKeptDice(size_t(dice.size()));
    return rolled;
}

BaseCalcPtr RollDiceValue(int numDice, int sides, const RollPtr &greaterThan, const RollPtr &lessThan,
                          const RollPtr &numDrop, const TablePtr &directives, const QString &kind,
                          int *setsRolled)
{
    DiceList dice;
    const RolledSet rolled = rollSets(dice, numDice, sides, SetSpecial{greaterThan, {}}, SetSpecial{lessThan, {}},
                                      SetSpecial{numDrop, {}}, DiceKindNamed(kind));
    BaseCalcPtr record = NewDieRecord(directives);
    DieRecordNode *held = AsDieRecord(record);
    if (!held) {
        GlobalModule::xERROR(QStringLiteral("DICE.RollDiceValue : the die record cannot hold dice"));
        return record;
    }
    held->AppendDice(std::span<const int>(dice.data(), size_t(dice.size())));
    if (setsRolled)
        *setsRolled = rolled.sets;
    traceManyDice(size_t(dice.size()));
    held->DoTotal(rolled.drop, directives);
    spendKeptDice(size_t(dice.size()));
    return record;
}

double RollDice(int numDice, int sides, const RollPtr &greaterThan, const RollPtr &lessThan, const RollPtr &numDrop,
                const TablePtr &directives, const QString &kind)
{
    const BaseCalcPtr record = RollDiceValue(numDice, sides, greaterThan, lessThan, numDrop, directives, kind);
    return record ? record->GetValue() : 0;
}

} // namespace DICE
