#pragma once
// Stand-ins for the term node and the die record until those classes are
// installed (termnode.h): a term that knows numbers with an optional sign,
// dice terms NdS, NmS ("Maximum") and NnS ("Minimum") with an optional "~"
// drop count, and bracketed sub-rolls; and a record of the dice one term
// rolled. They keep the keys the real classes keep, so rolls that hold them
// display, total and travel as XML ("DiceValue", "RollResult").
#include "dice/eval/basecalcclass.h"
#include "dice/eval/termnode.h"

class PlainDieRecord : public BaseCalcClass, public DieRecordNode
{
public:
    PlainDieRecord(const TablePtr &directives, const Variant &parent);
    QString className() const override { return QStringLiteral("RollResult"); }

    void Append(double value) override;
    void DoTotal(int numDrop, const TablePtr &directives) override;
    void SetResult(double value);
    VariantListPtr GetRolls() const;
    // The dice in brackets, dropped ones grey, then "=" and the total.
    void ShowRollResult(StyledText &styled, bool showTotal);

    QString orderGroup() const override { return QStringLiteral("RollResult"); }
    double orderValue() const override;

protected:
    BaseCalcPtr NewBlank(const TablePtr &directives, const Variant &parent) const override;
    double GetValue_Override() override { return orderValue(); }
};

class PlainTermNode : public BaseCalcClass, public DiceTermNode
{
public:
    PlainTermNode(const QString &diceSet, const TablePtr &directives, const Variant &parent);
    QString className() const override { return QStringLiteral("DiceValueClass"); }

    void AddSymbol(const QString &text) override;
    bool HasConditional() override { return false; }

protected:
    BaseCalcPtr NewBlank(const TablePtr &directives, const Variant &parent) const override;
    double GetValue_Override() override;
    void Show_Override(StyledTextPtr &styled, bool showResult, bool ignoreTemplates) override;
    void Drop_Override(bool dropped) override;
    void SetUnderline_Override(bool underline) override;
    void SetDiceSet_Override(const QString &name) override;
    VariantListPtr RollSounds_Override() override;
    VariantListPtr RollStrings_Override() override;
    void StripSounds_Override() override;
    void StripComments_Override() override;
    VariantListPtr RollScripts_Override(bool flag) override;

private:
    double evaluate(const QString &text);
    BaseCalcPtr record() const;
    BaseCalcPtr nestedRoll() const;
};
