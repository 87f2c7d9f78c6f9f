#pragma once
// The result object of every roll: it cuts a roll text into expressions at
// each ";" outside sections, computes each in a Calculator of its own and
// keeps them in "Calculators". Its value is the value of its first
// expression, stored in "Result" the first time it is asked for. Dice-set
// variables hold their values as rolls; computed rolls are sent to other
// participants as XML under the class tag "Roll".
//
// A top-level roll opens a temporary variable set, has the dice sets forget
// their cached variables, re-reads the default directives and clears the
// marks DICE::gDidSetVariable and DICE::gDoNotSend. Top-level rolls may nest
// (the count of a bracket term, a script's dice); only the outermost one
// clears the marks, the variable caches and the directives, so that a nested
// roll never forgets what the enclosing roll marked. The outermost one also
// holds the dice-set file writes of the variables it changes and writes each
// changed set once when it ends.
#include "dice/eval/basecalcclass.h"

class Calculator;
class PlainExpression;
class RollClass;
using CalculatorPtr = std::shared_ptr<Calculator>;
using RollPtr = std::shared_ptr<RollClass>;

class RollClass : public BaseCalcClass
{
public:
    RollClass(const TablePtr &directives, const Variant &parent);
    static RollPtr New(const TablePtr &directives, const Variant &parent = Variant());
    ~RollClass() override;

    QString className() const override { return QStringLiteral("RollClass"); }

    double Calculate(const QString &diceSet, const QString &text, bool topLevel);
    // One more expression of the whole text (not cut at ";"); its value.
    double AddRoll(const QString &diceSet, const QString &text, bool topLevel);
    // Makes the roll hold expression, computed light in set diceSet to value
    // (in the set current now), as AddRoll would have left it.
    void AdoptLight(std::unique_ptr<PlainExpression> expression, const QString &diceSet, double value);
    // Drops the last n expressions of the list; the sum of their values.
    double DropLowCalcs(int n);
    void SetResult(double value);
    void Clear();
    bool Empty() const;
    bool IsA_Sound() const;
    // Makes the roll hold that one expression (itself) and its value.
    void SetCalculator_Copy(const CalculatorPtr &calculator);
    // The expressions joined as the inside of a bracket term.
    void ShowForBracketCalculation(StyledTextPtr &styled, bool showResult);
    // The value, its quoted texts and its sounds, for a dice-set variable.
    QString ToVariableString();

    // The expressions (nil when "Calculators" holds no list).
    VariantListPtr Calculators() const;
    // How many top-level rolls are in progress (the outermost is 1).
    static int TopLevelDepth();
    // Whether a roll computed now may nest one level deeper (Calculate refuses it otherwise).
    static bool MayNestDeeper();

    // ValueObject: a roll stands for its value.
    std::optional<double> conversionNumber() const override;
    std::optional<QString> conversionText() const override;

    // "Calculators" is made, with its expressions, when first asked for.
    void CompleteProperties() const override;
    void CompleteProperty(const QString &key) const override;
    void CompleteHeldData() const override;

protected:
    RollClass(); // parameterless: base keys only
    BaseCalcPtr NewBlank(const TablePtr &directives, const Variant &parent) const override;

    void Drop_Override(bool dropped) override;
    double GetValue_Override() override;
    VariantListPtr RollSounds_Override() override;
    void SetUnderline_Override(bool underline) override;
    void Show_Override(StyledTextPtr &styled, bool showResult, bool ignoreTemplates) override;
    void SetDiceSet_Override(const QString &name) override;
    VariantListPtr RollStrings_Override() override;
    void ClearTemplates_Nested_Override(bool flag) override;
    void StripSounds_Override() override;
    void StripComments_Override() override;
    VariantListPtr RollScripts_Override(bool flag) override;
    DictionaryPtr MakeBag() const override;

private:
    // What one pass over a roll text tells (rollclass.cpp).
    struct TextSigns;
    static TextSigns readSigns(const QString &text);
    // diceSet: the set the roll holds; signs: text's.
    void cutAndCompute(const QString &diceSet, const QString &text, bool topLevel, const TextSigns &signs);
    VariantListPtr collect(const std::function<VariantListPtr(BaseCalcClass &)> &ask);
    // Whether the expressions are kept plain in mPlain, "Calculators" unmade.
    // Only while the bag is: a bag made or replaced holds the list itself.
    bool expressionsPlain() const { return mExpressionsPlain && properties.unmade(); }
    // The expressions kept plain as a new list; they are kept plain no more.
    Variant takeExpressionList() const;
    // Puts the expressions kept plain into a new "Calculators" list.
    void makeExpressionList() const;
    void appendExpression(const CalculatorPtr &calculator);
    // Calls fn for each expression in list order, without making the list.
    void forEachExpression(const std::function<void(BaseCalcClass &)> &fn) const;
    // The expressions in list order (nil items for what the list holds that
    // is no node), without making the list.
    QVarLengthArray<BaseCalcPtr, 1> expressions() const;
    // The first expression; nil when there is none.
    CalculatorPtr firstExpression() const;
    int expressionCount() const;

    // Most rolls are computed, read for their value and shown or dropped
    // without anyone asking for their list of expressions.
    mutable bool mExpressionsPlain = false;
    mutable QVarLengthArray<CalculatorPtr, 1> mPlain;

    // A roll of one expression of plain terms keeps it without its node
    // until anyone asks for the expression (then it is made, at the end of
    // mPlain, which is empty meanwhile).
    struct LightExpression;
    mutable std::unique_ptr<LightExpression> mLight;
    // Computes text (signs: what readSigns tells of it) as such an
    // expression in set diceSet: its value; nil, with nothing done, when it
    // is not one.
    std::optional<double> computeLight(const QString &diceSet, const QString &text, const TextSigns &signs);
    // Whether an expression computed light is kept (the list is empty then).
    bool lightKept() const;
    // The node of the expression kept light, made now.
    void makeLightNode() const;
    // Shows the expression kept light as its node would show itself.
    void showLight(StyledTextPtr &styled, bool showResult);
    // mPlain, the expression kept light made a node first.
    QVarLengthArray<CalculatorPtr, 1> &plainList() const
    {
        if (mLight)
            makeLightNode();
        return mPlain;
    }
};
