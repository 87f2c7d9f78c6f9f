#pragma once
// The condition a term may carry: «if L op R then [op]X else [op]Y end».
// Setup parses the block, computes both sides of the comparison and the
// branch that applies as nested rolls, and records every part in the
// property bag, so that the condition is shown with the roll and travels in
// XML with it; Calculate then applies the branch to the term's value: the
// branch value is added, subtracted, multiplied, divided or replaces it. The
// branch that does not apply is kept as its text and never computed. Class
// tag "RollCondition".
//
// Comparison operators, searched in this order: "!=", "<>", ">>", "<<",
// "==", "<=", ">=". A branch's first character "+", "-", "*" or "/" is its
// operator; "=", any other character or an empty branch replaces the value.
#include "dice/eval/basecalcclass.h"

class ArithClass;
class RollClass;
class RollCondition;
using ArithPtr = std::shared_ptr<ArithClass>;
using RollPtr = std::shared_ptr<RollClass>;
using RollConditionPtr = std::shared_ptr<RollCondition>;

class RollCondition : public BaseCalcClass
{
public:
    // Every key at its default (nil; "HasLeftValue" and "HasFalseValue" False).
    RollCondition(const TablePtr &directives, const Variant &parent);
    static RollConditionPtr New(const TablePtr &directives, const Variant &parent = Variant());

    QString className() const override { return QStringLiteral("RollCondition"); }

    // Parses conditionText (from "if" through "end"), computes its rolls in
    // the dice set and records them; value is the carried value, compared
    // when nothing stands before the operator and kept when the block has no
    // "else". False when the block is unusable (not "if" ... "end", or no
    // comparison operator, which the user is told).
    bool Setup(const QString &diceSet, const QString &conditionText, double value);
    // The carried value with the branch that Setup chose applied; the branch
    // not taken is marked dropped when it holds a roll.
    double Calculate(double value);
    bool GetConditionResult() const;

    // The carried value as roll text: "#" for whole values, "#.#" otherwise.
    static QString CarriedValueText(double value);

protected:
    BaseCalcPtr NewBlank(const TablePtr &directives, const Variant &parent) const override;

    VariantListPtr RollSounds_Override() override;
    void SetUnderline_Override(bool underline) override;
    void Show_Override(StyledTextPtr &styled, bool showResult, bool ignoreTemplates) override;
    void Drop_Override(bool dropped) override;
    // A condition has no value of its own: reported, 0.
    double GetValue_Override() override;
    void SetDiceSet_Override(const QString &name) override;
    VariantListPtr RollStrings_Override() override;
    void ClearTemplates_Nested_Override(bool flag) override { Q_UNUSED(flag); }
    void StripSounds_Override() override;
    void StripComments_Override() override;
    VariantListPtr RollScripts_Override(bool flag) override;

private:
    double ApplyConditionalResult(double value, const ArithPtr &op, const RollPtr &branch);

    // A new nested roll (the condition's directives, the condition as
    // parent), computed from text.
    RollPtr nestedRoll(const QString &text);
    // The branch operator of text's first character; the character is taken
    // off text when it is an operator or "=".
    ArithPtr branchOperator(QString &text);

    // Parts as stored; nil when missing or of another kind.
    RollPtr roll(const QString &key) const;
    ArithPtr op(const QString &key) const;
    bool result() const;

    // Display helpers (rollconditiondisplay.cpp).
    void markBranches(bool dropped, bool taken);
    void showBranchValue(StyledTextPtr &styled, const Variant &value, bool showResult, bool ignoreTemplates);
    VariantListPtr collect(const std::function<VariantListPtr(BaseCalcClass &)> &ask, bool includeNotTaken);
};
