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

#include <span>
#include <vector>

class RollCondition;
class RollResult;
using RollConditionPtr = std::shared_ptr<RollCondition>;
using RollResultPtr = std::shared_ptr<RollResult>;

// A term's die record kept as plain data until someone outside the engine
// asks for the record itself: the RollResult made from it then holds the
// same keys and values, in the same order, as one made at once.
struct DieRecordData {
    DICE::DiceList dice;      // "Rolls", in the order rolled or as a display last sorted them
    QVarLengthArray<int, 4> left; // the dice left out of the total ("DropThese"), highest first
    double total = 0;         // "Result"
    qint32 numDrop = 0;       // "NumDrop"
    bool rolled = false;      // filled by dice rolling: it holds "DropThese" and its "Rolls"
    bool dropped = false;     // "Dropped"
    bool underline = false;   // "DoUnderline"
    QString diceSet;          // "DiceSet"
    TablePtr directives;      // "Directives"
};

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
    void AppendDice(std::span<const int> dice) override;
    void SetResult(double value);
    // "Rolls" itself, not a copy.
    VariantListPtr GetRolls() const;

    void CompleteProperties() const override;
    void CompleteProperty(const QString &key) const override;
    void CompleteHeldData() const override;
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

    // Totals the dice a plain record holds as DoTotal totals a record's.
    static void TotalInto(DieRecordData &data, int numDrop);
    // The node of a plain record, its parent given.
    static RollResultPtr FromData(DieRecordData &&data, const Variant &parent);
    // ShowRollResult of a plain record, its dice sorted by sortOrder as the
    // node sorts its own.
    static void ShowData(const StyledTextPtr &styled, DieRecordData &data, const RollConditionPtr &condition,
                         bool showTotal, const QString &sortOrder);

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
    void showDice(StyledText &styled, bool dropped, bool underline);
    bool holdsDice() const;
    // The dice in order, from mDice or from "Rolls" once it is made.
    int diceCount() const;
    double dieAt(int index) const;
    // Reorders the dice by a "Sort" directive value.
    void sortDice(const QString &order);
    // Adds a die that mDice can hold exactly, else makes "Rolls" for it.
    void keepDie(double value);
    void makeRolls() const;

    // Until "Rolls" is asked for, the dice live here as plain numbers (whole
    // ones that an int holds, so that totalling them in any order gives the
    // same sum);
    // making "Rolls" moves them into it, and from then on the list is the
    // record's dice, whoever writes it.
    mutable std::vector<int> mDice;
    mutable bool mRollsUnmade = true;
    // Dice rolling has filled or totalled the record: its "Rolls" counts as
    // made for the walks of CompleteHeldData, even when it holds no die.
    bool mRolledInto = false;
};
