#pragma once
// The record of what one term rolled: the value of every die in the order
// rolled ("Rolls"), how many dice were left out of the total ("NumDrop") and
// of which values ("DropThese", die value -> count), and the total
// ("Result"). Dice rolling fills it die by die and totals it; terms whose
// value does not come from dice keep a record that holds only a total, which
// shows nothing of its own. The term display shows a record as the dice in
// parentheses, dropped dice grey, then "=" and the total. Class tag
// "RollResult".
#include "dice/eval/basecalcclass.h"
#include "dice/eval/termnode.h"

class RollCondition;
class RollResult;
using RollConditionPtr = std::shared_ptr<RollCondition>;
using RollResultPtr = std::shared_ptr<RollResult>;

class RollResult : public BaseCalcClass, public DieRecordNode
{
public:
    // The only way to make a record: "NumDrop" 0, "Result" 0, "Rolls" empty.
    // Records of numbers never hold a die, so the empty list is made when
    // first asked for.
    RollResult(const TablePtr &directives, const Variant &parent);
    static RollResultPtr New(const TablePtr &directives, const Variant &parent = Variant());

    QString className() const override { return QStringLiteral("RollResult"); }

    // Appends one die to "Rolls".
    void Append(double value) override;
    void SetResult(double value);
    // "Rolls" itself, not a copy.
    VariantListPtr GetRolls() const;

    void CompleteProperties() const override;
    void CompleteProperty(const QString &key) const override;
    // Sets "NumDrop", "Result" (the highest dice) and "DropThese" (the
    // lowest numDrop dice, counted by value) from "Rolls". The directives
    // play no part.
    void DoTotal(int numDrop, const TablePtr &directives) override;

    // Appends the dice in parentheses (sorted by the "Sort" directive, which
    // reorders "Rolls"), the condition when there is one, and with showTotal
    // "=" and the total. styled must exist.
    void ShowRollResult(const StyledTextPtr &styled, const RollConditionPtr &condition, bool showTotal);

    // The key under which "DropThese" counts dice of that value.
    static QString DropKey(double value);

    // ValueObject: records order by their totals.
    QString orderGroup() const override { return QStringLiteral("RollResult"); }
    double orderValue() const override;

protected:
    BaseCalcPtr NewBlank(const TablePtr &directives, const Variant &parent) const override;

    double GetValue_Override() override { return orderValue(); }
    VariantListPtr RollSounds_Override() override { return nullptr; }
    // Reports misuse: a record shows itself only through ShowRollResult.
    void Show_Override(StyledTextPtr &styled, bool showResult, bool ignoreTemplates) override;
    VariantListPtr RollStrings_Override() override { return nullptr; }
    void StripSounds_Override() override {}
    void StripComments_Override() override {}
    VariantListPtr RollScripts_Override(bool flag) override
    {
        Q_UNUSED(flag);
        return nullptr;
    }

private:
    void showDice(StyledText &styled, const VariantListPtr &rolls, bool dropped, bool underline);
    // "Rolls" when it holds a die; nil while it is unmade or empty.
    VariantListPtr diceHeld() const;
    void makeRolls() const;

    mutable bool mRollsUnmade = true;
};
