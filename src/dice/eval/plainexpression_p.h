#pragma once
// What one expression computes with, as plain data: its terms in text order
// (kept light where they may be, else nodes), its operators as codes, and the
// working stacks of its evaluation. The expression node (Calculator) holds
// one; a roll of one plain expression holds one without the node, and the
// node is made around it when anything asks for the expression.
#include "dice/eval/arithclass.h"
#include "dice/eval/termnode.h"
#include "platform/memory.h"

#include <QVarLengthArray>

// Where the term nodes of an expression belong: its node, which an
// expression kept without one makes first.
class PlainExpressionHost
{
public:
    virtual ~PlainExpressionHost() = default;
    virtual Variant TermParent() = 0;
};

class PlainExpression : public Memory::Recycled<PlainExpression>
{
public:
    // One item of the text order: a term node, or an operator as its code,
    // made a node only when the order is read from outside.
    struct OrderItem {
        BaseCalcPtr node;
        int code = 0; // 0 for a term
        // A number or dice term kept light (its number in light): node is
        // nil until it is made.
        int light = -1;
    };
    // An operator on the working stack: its node when the order was read as
    // nodes, else its place in the plain order.
    struct StackOp {
        ArithPtr node;
        int code = 0;
        qsizetype at = -1;
    };

    // Text with its parentheses turned into brackets, as an expression's
    // node turns them round where no section holds them.
    static QString WithBrackets(QString text);
    // Cuts text into terms and operators in text order; the terms are made
    // in set diceSet under those directives. With parentheses, text's
    // parentheses are read as brackets; none may nest in another.
    void Scan(const QString &text, const TablePtr &directives, const QString &diceSet, bool parentheses = false);
    // The same for the part of text from from to to, as if it stood alone,
    // taking light terms only: False, the scan given up, where a term would
    // need its node (or a section or bracket opens). What the nodes of the
    // order would cost the roll is added to owedNodes, not spent.
    bool ScanLight(const QString &text, qsizetype from, qsizetype to, const TablePtr &directives,
                   const QString &diceSet, qsizetype &owedNodes);
    // Asks the terms of the order for their values in text order (dice roll,
    // variables are read and scripts run left to right, whatever the
    // precedence) and folds what is left; the expression's value.
    double Evaluate();
    // Empty stacks, as every evaluation starts.
    void ClearStacks();

    // The node of a term of the order, made now when it was kept light.
    BaseCalcClass &TermNode(OrderItem &item);
    // The value of the term at that place of the order, computed.
    double TermValue(qsizetype at);

    // (Inline: an evaluation does these for every term and operator.)
    void PushOp(StackOp op)
    {
        anyOperator = true;
        ops.append(std::move(op));
    }
    // A value on the stack; one after "*" or "/" is taken at once.
    void AddValue(double value)
    {
        vals.append(value);
        if (!ops.isEmpty()) {
            const StackOp &last = ops.last();
            const int code = last.node ? ArithClass::CodeOfSymbol(last.node->Symbol()) : last.code;
            if (code == ArithClass::Multiply || code == ArithClass::Divide)
                DoOp();
        }
    }
    void DoOp();
    void DoReverseOp();
    // What DoReverseOp does until the operators or the values run out.
    void FoldLeftToRight();
    double Apply(const StackOp &op, double left, double right) const;
    double Value() const { return vals.isEmpty() ? 0.0 : vals.first(); }

    // What the expression's node holds that its display shows.
    struct Look {
        bool showResult = false;
        bool ignoreTemplates = false;
        bool dropped = false;
        bool underline = false;
        double value = 0; // its "Result"
    };
    // Shows the working: every term and operator in text order, with
    // separators and, when asked, "=" and the value. With nodes, those are
    // shown (the order as read from outside) in place of the order.
    void Show(StyledTextPtr &styled, const Look &look, const QList<Variant> *nodes = nullptr);

    PlainExpressionHost *host = nullptr;
    QVarLengthArray<OrderItem, 8> order;
    std::unique_ptr<LightTerms> light;
    // The light terms of another expression this one's are kept among
    // (a bracket's inside among its expression's), while light is nil.
    LightTerms *borrowed = nullptr;
    LightTerms *terms() const { return light ? light.get() : borrowed; }
    // What operators kept as codes are made with. Their directives and set
    // are those of the light terms' context until anyone asks: read them here.
    PlainOperators &operators();
    PlainOperators plainOps;
    bool plainOpsFromLight = false;
    // The evaluation's working stacks: the node's "Ops" and "Vals" only show
    // what is left of them when the evaluation ends.
    QVarLengthArray<StackOp, 4> ops;
    QVarLengthArray<double, 4> vals;
    // The last evaluation met an operator.
    bool anyOperator = false;

private:
    bool scan(const QString &text, qsizetype from, qsizetype to, const TablePtr &directives, const QString &diceSet,
              qsizetype *owedNodes, bool parentheses);
};
