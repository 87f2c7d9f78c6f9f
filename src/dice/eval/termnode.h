#pragma once
// The seam between the expression engine and the term nodes. The tokeniser
// makes one term node per operand and feeds it its text; dice rolling fills
// a die record. The term classes (DiceValueClass, RollResult) implement these
// interfaces beside BaseCalcClass, and the factories below make them; until
// they are installed, a plain term node that knows numbers, dice terms and
// bracketed sub-rolls stands in, so that expressions evaluate.
#include "dice/eval/basecalcclass.h"

#include <QVarLengthArray>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class RollClass;

// What the tokeniser and the expression display need of a term node.
class DiceTermNode
{
public:
    virtual ~DiceTermNode() = default;
    // Appends text to the term's text ("Calc").
    virtual void AddSymbol(const QString &text) = 0;
    // Whether the term holds an if-condition.
    virtual bool HasConditional() = 0;
};

// What dice rolling needs of a die record.
class DieRecordNode
{
public:
    virtual ~DieRecordNode() = default;
    // Adds one die to "Rolls".
    virtual void Append(double value) = 0;
    // Adds a whole set of dice, in the order rolled.
    virtual void AppendDice(std::span<const int> dice)
    {
        for (const int value : dice)
            Append(value);
    }
    // Sets "NumDrop", "Result" and "DropThese" from "Rolls".
    virtual void DoTotal(int numDrop, const TablePtr &directives) = 0;
};

// What the terms an expression keeps light share: the set and directives
// their nodes would have been made with, the program's current set then, and
// the expression's text they are stretches of.
struct LightContext {
    QString diceSet;
    TablePtr directives;
    QString createdSet;
    QString text;
    bool parentheses = false; // the text's parentheses stand for brackets
};

// The number and dice terms an expression keeps as plain data instead of
// nodes, numbered in the order they were added: each computes, shows and
// takes drop and highlight marks on its own, and makes the very node it
// stands for when anything else asks for the term.
class LightTerms
{
public:
    virtual ~LightTerms() = default;
    // Keeps the stretch of the context's text as a light term: its number,
    // or -1 when such a term needs its node.
    virtual int Add(qsizetype from, qsizetype length) = 0;
    // Computes the term once; nil when it needs its node for that after all
    // (nothing was done then: the node computes it as it would have).
    virtual std::optional<double> Compute(int term) = 0;
    virtual bool Computed(int term) const = 0;
    // As its node shows itself; only a computed term.
    virtual void Show(int term, StyledTextPtr &styled, bool showResult) = 0;
    virtual void Drop(int term, bool dropped) = 0;
    virtual void SetUnderline(int term, bool underline) = 0;
    // The node of the term as it stands now, with parent; made once, after
    // which the term is spent.
    virtual BaseCalcPtr MakeNode(int term, const Variant &parent) = 0;
    // What the terms share.
    virtual const LightContext &Context() const = 0;
};

namespace DICE {

// The light terms of one expression; nil where there are none (the stand-in
// nodes keep none).
using LightTermsFactory = std::unique_ptr<LightTerms> (*)(LightContext &&context);
void SetLightTermsFactory(LightTermsFactory factory);
std::unique_ptr<LightTerms> NewLightTerms(LightContext &&context);
// Whether terms are kept light at all.
bool KeepsTermsLight();

// DiceValueClass (diceSet, directives, parent).
using TermFactory = std::function<BaseCalcPtr(const QString &diceSet, const TablePtr &directives,
                                              const Variant &parent)>;
// RollResult (directives, no parent).
using DieRecordFactory = std::function<BaseCalcPtr(const TablePtr &directives)>;

// Empty functions restore the stand-ins.
void SetTermFactory(TermFactory factory);
void SetDieRecordFactory(DieRecordFactory factory);

// A new term node / die record from the installed factory.
BaseCalcPtr NewTerm(const QString &diceSet, const TablePtr &directives, const Variant &parent);
BaseCalcPtr NewDieRecord(const TablePtr &directives);

// The interfaces of a node, or null when it has none.
DiceTermNode *AsTerm(const BaseCalcPtr &node);
DieRecordNode *AsDieRecord(const BaseCalcPtr &node);

// A set of dice: the handful a term mostly rolls is held without a heap block.
using DiceList = QVarLengthArray<int, 16>;
// How a set of dice was rolled, beside the dice.
struct RolledSet {
    int drop = 0; // how many of the lowest dice the total leaves out
    int sets = 0; // as RollDiceValue's setsRolled
};
// A set of dice as RollDiceValue rolls it, without the die record: a term
// keeps it as plain data and makes its record only when one is asked for.
struct RolledDice : RolledSet {
    DiceList dice; // the set kept, in the order rolled
};
// The same draws, messages and work as RollDiceValue, the record's own
// included.
RolledDice RollDiceSet(int numDice, int sides, const std::shared_ptr<RollClass> &greaterThan,
                       const std::shared_ptr<RollClass> &lessThan, const std::shared_ptr<RollClass> &numDrop,
                       const QString &kind);
// A bound or drop count of a set: none, a roll (asked for its value only
// when the value is needed, as RollDiceValue asks), or a plain number.
struct SetSpecial {
    std::shared_ptr<RollClass> roll;
    std::optional<double> number;
    explicit operator bool() const { return roll || number; }
    double Value() const;
};
// The dice a term's kind adds: "Maximum" one more for each highest face
// rolled, "Minimum" one more for each 1.
enum class DiceKind { Dice, Maximum, Minimum };
// The kind a "NormalType" word names ("Maximum", "Minimum", letter case
// ignored); any other is Dice.
DiceKind DiceKindNamed(const QString &word);
// The same, rolled into dice: a term's record holds them where they were
// rolled.
RolledSet RollDiceSet(DiceList &dice, int numDice, int sides, const SetSpecial &greaterThan,
                      const SetSpecial &lessThan, const SetSpecial &numDrop, DiceKind kind);

} // namespace DICE
