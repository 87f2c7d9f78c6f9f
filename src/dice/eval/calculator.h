#pragma once
// The node of one expression of a roll. Calculate tokenises the text into a
// flat print order of term nodes and operator nodes, evaluates it left to
// right with two levels of precedence ("*" and "/" bind tighter than "+",
// "-", "%" and "^", which fold from the front), stores the value, carries out
// an assignment to a dice-set variable and renders the expression's output
// templates. The display shows the working: the rendered templates, or every
// node in text order with separators and, when asked, "=" and the value.
// Class tag "Calculator".
#include "dice/eval/arithclass.h"
#include "dice/eval/basecalcclass.h"
#include "dice/eval/plainexpression_p.h"
#include "dice/eval/termnode.h"

#include <QVarLengthArray>

class Calculator;
using CalculatorPtr = std::shared_ptr<Calculator>;

class Calculator : public BaseCalcClass, private PlainExpressionHost
{
public:
    Calculator(const TablePtr &directives, const Variant &parent);

    QString className() const override { return QStringLiteral("Calculator"); }

    // The whole evaluation of one expression; the flag (top level) is passed
    // on by callers and not used here.
    double Calculate(const QString &diceSet, const QString &text, bool topLevel);
    // Calculate on a node just made, which holds what Reset would store.
    double CalculateNew(const QString &diceSet, const QString &text, bool topLevel);
    void SetResult(double value);
    // Whether the expression consisted only of sound tokens.
    bool IsA_Sound() const;

    // New empty "Ops", "PrintOrder", "Vals", "Values"; "Result" 0, "IsASound" False.
    void Reset();
    // Rewrites the text (parentheses, quotes, assignment) and fills "PrintOrder".
    void SetupPrintOrder(const QString &text);
    // The text with its script calls' and other parentheses turned into
    // brackets and its single quotes into double quotes, as the terms are cut.
    static QString WithRunsRewritten(const QString &source);
    // Recognises "$name$ = ..." / "$name$ op= ..." at the front; stores
    // "SetVariable" and "SetVariable_Type" and returns the text to evaluate.
    QString GetVariableSetting(const QString &text);
    // Evaluates "PrintOrder", stores "Result", runs SetVariableSetting.
    double DoCalculation();
    void AddValue(double value);
    void AddOp(const ArithPtr &op);
    void DoOp();
    void DoReverseOp();
    void SetVariableSetting();
    void UnloadTemplates();

    // The nodes in text order (never nil after construction). Operators the
    // expression kept as codes are made nodes now, once.
    VariantListPtr PrintOrder() const;

    // ValueObject: calculators sort by their values.
    QString orderGroup() const override { return QStringLiteral("Calculator"); }
    double orderValue() const override;
    std::optional<double> conversionNumber() const override { return orderValue(); }

    // "Ops", "Values", "Vals", "PrintOrder" and "ShowStyledTexts" are made
    // when first asked for; "PrintOrder", "Vals" and "Ops" are filled then.
    void CompleteProperties() const override;
    void CompleteProperty(const QString &key) const override;
    void CompleteHeldData() const override;

protected:
    Calculator(); // parameterless: base keys only
    BaseCalcPtr NewBlank(const TablePtr &directives, const Variant &parent) const override;
    DictionaryPtr MakeBag() const override;

    void Drop_Override(bool dropped) override;
    VariantListPtr RollSounds_Override() override;
    void SetUnderline_Override(bool underline) override;
    void Show_Override(StyledTextPtr &styled, bool showResult, bool ignoreTemplates) override;
    double GetValue_Override() override { return orderValue(); }
    void SetDiceSet_Override(const QString &name) override;
    VariantListPtr RollStrings_Override() override;
    void ClearTemplates_Nested_Override(bool flag) override;
    void StripSounds_Override() override;
    void StripComments_Override() override;
    VariantListPtr RollScripts_Override(bool flag) override;

private:
    using OrderItem = PlainExpression::OrderItem;
    using StackOp = PlainExpression::StackOp;
    // Calls term for each term node and op for each operator kept as a code,
    // in text order (from the last item to the first when backwards); with
    // the order filled, every node of "PrintOrder" goes to term. A term kept
    // light goes to light by its number, or is made a node for term when
    // light is nil.
    template<class Term, class Op, class Light = std::nullptr_t>
    void forEachInOrder(bool backwards, Term term, Op op, Light light = nullptr) const;
    // Every item of the order, then "Values", then "Ops", each from its last
    // entry to its first; fn gets the nodes, op the operators kept as codes,
    // light the terms kept light.
    template<class Fn, class Op, class Light>
    void forEachNodeToSet(Fn fn, Op op, Light light);
    // The node of a term of the order, made now when it was kept light.
    BaseCalcClass &termNode(OrderItem &item) const { return mCore->TermNode(item); }
    Variant TermParent() override;
    VariantListPtr collect(const std::function<VariantListPtr(BaseCalcClass &)> &ask);
    void scanTerms(const QString &text);
    VariantListPtr list(const NodeKey &key) const;
    // "Ops", "Values", "ShowStyledTexts", "Vals" and "PrintOrder", made when first asked for.
    enum LazyList { OpsList, ValuesList, ShownList, ValsList, OrderList };
    VariantListPtr lazyList(LazyList which) const;
    // The lazy list when it is made; nil while it is unmade (and so empty).
    VariantListPtr madeList(LazyList which) const;
    static quint8 lazyBit(const QString &key);
    void makeLists(quint8 bits) const;
    // Puts what is kept plain into "PrintOrder", "Vals" and "Ops".
    void fillWorking() const;
    // The order's items into order, its operators made nodes; the terms join it.
    void fillOrder(const VariantListPtr &order) const;
    static bool holdsWorking(const QString &key);
    // What the working stacks hold into "Vals" and "Ops", once, at the end of
    // the evaluation or when they are read.
    void storeStacks() const;
    ArithPtr opNode(const StackOp &op) const;

    // A roll keeps an expression of plain terms without its node; the node,
    // made later, takes the order and working over, step by step as far as
    // the roll has computed them, and ends as CalculateNew would have left it.
    friend class RollClass;
    void adoptCore(std::unique_ptr<PlainExpression> core, const QString &diceSet);
    void adoptScan();
    void adoptValue(double value);
    // Stores the value and what is left of the working; the assignment.
    void endCalculation(double value);

    mutable quint8 mUnmadeLists = 0;
    // The text order is kept in mOrder; "PrintOrder" is unmade meanwhile.
    mutable bool mOrderPending = false;
    // The ends of the stacks are kept in mOps and mVals, not yet in "Vals" and "Ops".
    mutable bool mStacksPending = false;
    // The order and working: the node's own, or one it was made around.
    PlainExpression mOwnCore;
    std::unique_ptr<PlainExpression> mAdoptedCore;
    PlainExpression *mCore = &mOwnCore;
};
