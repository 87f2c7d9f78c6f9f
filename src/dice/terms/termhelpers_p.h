#pragma once
// Helpers shared by the files of the term node: its keys, the conversion of
// counts to integers, and the guards against runaway nesting.
#include "dice/eval/nodekey.h"
#include "model/variantlistclass.h"

#include <QString>
#include <cmath>
#include <limits>

namespace TermKeys {
extern const NodeKey Calc, Calculated, Rolls, Conditional, DefaultDiceType, DefaultNumDice, DiceType, GaveUp,
    GreaterThan, LessThan, MinIndex, NumDice, NumDrop, SetNum, LinkedRoll, LinkedRollName, RollType,
    ScriptResult, ResultOnlyOnly, Round, MethodName, StringOnly, NormalType, Negated;
// The "Round" word of a term that is not rounded.
const QString &DefaultRound();
}

namespace TermHelpers {

// A count, a number of sides or a drop count as a 32-bit integer: the
// fraction cut off, values beyond the range held at its ends, not-a-number 0.
inline int ToCount(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

// Counts one level of nesting while it lives. Entered() is False when the
// limit was already reached; the caller then reports and gives up.
class NestingGuard
{
public:
    NestingGuard(int &depth, int limit) : mDepth(depth), mEntered(depth < limit)
    {
        if (mEntered)
            ++mDepth;
    }
    ~NestingGuard()
    {
        if (mEntered)
            --mDepth;
    }
    NestingGuard(const NestingGuard &) = delete;
    NestingGuard &operator=(const NestingGuard &) = delete;
    bool Entered() const { return mEntered; }

private:
    int &mDepth;
    bool mEntered;
};

// Whether text is made only of the characters of numbers and dice terms
// (digits, ".", blanks, "d", "m", "n", "~", "<", ">", "=", "+", "-"), as
// nested rolls mostly are: such a text holds no condition, quoted part,
// dice-set qualifier, reference, forced roll request or section, so a search
// for a mark in it finds the first one.
inline bool HoldsNoMarks(QStringView text)
{
    // Those characters as a set of the first 128: one test per character.
    constexpr auto bit = [](char16_t c) { return quint64(1) << (c & 63); };
    constexpr quint64 low = bit(u'0') | bit(u'1') | bit(u'2') | bit(u'3') | bit(u'4') | bit(u'5') | bit(u'6')
                          | bit(u'7') | bit(u'8') | bit(u'9') | bit(u'.') | bit(u' ') | bit(u'<')
                          | bit(u'>') | bit(u'=') | bit(u'+') | bit(u'-');
    constexpr quint64 high = bit(u'd') | bit(u'D') | bit(u'm') | bit(u'M') | bit(u'n') | bit(u'N') | bit(u'~');
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 128 || !(((u < 64 ? low : high) >> (u & 63)) & 1))
            return false;
    }
    return true;
}

// A leading minus sign (after blanks) is cut off text; True when there was
// one. It negates the whole term: «-2d6» is -(2d6), not a count.
// Where that sign stands (after blanks only), or -1.
inline qsizetype LeadingMinusAt(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'-')
            return i;
        if (!text.at(i).isSpace())
            return -1;
    }
    return -1;
}
inline bool TakeLeadingMinus(QString &text)
{
    const qsizetype at = LeadingMinusAt(text);
    if (at >= 0)
        text.remove(at, 1);
    return at >= 0;
}

// Sorts the list in place by the value of its items (numbers, or nodes by
// GetValue) in the order a "Sort" directive names: "Descending", "Ascending"
// or "None" (letter case ignored); any other order is shown to the user as
// SortRolls shows it, and the list is left. A stable O(n log n) sort: a
// bracket of 100,000 repetitions or a term of 100,000 dice sorts at once;
// equal values keep the order they were rolled in.
void SortByValue(const VariantListPtr &list, const QString &order);
// What SortByValue tells of the "Sort" directive of directives (never nil)
// for a list that needs no sorting: an unknown order is reported.
void CheckSortDirective(const std::shared_ptr<TableClass> &directives);

// The module's depth counters: terms being computed inside one another, and
// button links, variables, tables and scripts being rolled inside one another.
// Inline: a roll asks for these around every term it computes.
inline int &TermNestingDepth()
{
    static int depth = 0;
    return depth;
}
int &ReferenceDepth();
// How many references were refused at the depth limit so far.
int &ReferenceRefusals();
// Bracket repetitions rolled since the outermost term being computed began,
// so that nested counts («1000[1000[1000[d6]]]») cannot multiply past the
// cap of one term; and whether the user has been told that it was reached.
inline qint64 &RepetitionsInTerm()
{
    static qint64 count = 0;
    return count;
}
inline bool &RepetitionCapReported()
{
    static bool reported = false;
    return reported;
}
// That cap: DICE::kMaxDiceInSet, the cap of the dice one term may roll.
// Tests lower it so that reaching it stays quick; 0 restores it.
qint64 RepetitionCap();
void SetRepetitionCap(qint64 cap);

// The "GaveUp" mark of a dice term whose bounds were not met: True after the
// full reroll limit; the number of sets rolled when the rerolls stopped
// sooner at the cap of dice per call, so that its notice tells the truth;
// False when the bounds held or no set was rolled (the refusal was shown).
inline Variant GaveUpMark(bool boundsHeld, int setsRolled, int rerollLimit)
{
    if (boundsHeld || setsRolled < 1)
        return false;
    return setsRolled > rerollLimit ? Variant(true) : Variant(qint32(setsRolled));
}
// The number of rolls a "GaveUp" mark stands for.
inline int GaveUpRolls(const Variant &mark, int rerollLimit)
{
    return mark.type() == Variant::TypeInteger ? mark.toInteger() : rerollLimit;
}

} // namespace TermHelpers
