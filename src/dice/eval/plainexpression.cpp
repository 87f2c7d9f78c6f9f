// The cutting of an expression into terms and operators, and its
// evaluation with two levels of precedence, on plain data.
#include "dice/eval/plainexpression_p.h"

#include "dice/eval/dicemodule.h"
#include "dice/eval/evalservices_p.h"
#include "dice/eval/termstyle_p.h"
#include "dice/sets/rollvalues.h"
#include "model/numberformatting.h"
#include "platform/text.h"

#include <algorithm>
#include <utility>

namespace {

bool isOperatorChar(QChar c)
{
    return c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'%' || c == u'^';
}

// The code of an operator character.
int operatorCode(QChar c)
{
    switch (c.unicode()) {
    case '+': return ArithClass::Add;
    case '-': return ArithClass::Subtract;
    case '*': return ArithClass::Multiply;
    case '/': return ArithClass::Divide;
    case '%': return ArithClass::Remainder;
    default: return ArithClass::Power;
    }
}

// Parentheses read as the brackets they stand for.
QChar asBracket(QChar c) { return c == u'(' ? QChar(u'[') : c == u')' ? QChar(u']') : c; }

// c is the character at i, as read.
bool opensRun(QChar c, const QString &text, qsizetype i)
{
    switch (c.unicode()) {
    case '$': case '_': case '"': case '#': case '?': case '@': case ':': case '|': case '[': return true;
    default: return DICE::OpensIfAt(text, i);
    }
}

// The 0-based index of the last character of the run that opens at i.
qsizetype runEnd(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    const qsizetype last = text.size() - 1;
    qsizetype end = -1;
    if (c == u'?' || c == u'|') {
        static const QString question = QStringLiteral("?");
        static const QString bar = QStringLiteral("|");
        end = DICE::FindStr(text, c == u'?' ? question : bar, int(i) + 2) - 1;
    } else if (c == u'[') {
        // Mostly nothing before the first "]" opens a section or block: that
        // one closes the bracket, as the search that skips them finds.
        end = text.indexOf(u']', i + 1);
        if (end < 0 || !DICE::OpensNoSection(QStringView(text).mid(i + 1, end - i - 1)))
            end = DICE::FindStr(text, QStringLiteral("]"), int(i) + 1) - 1;
    } else if (DICE::OpensIfAt(text, i)) {
        const int found = DICE::FindStr(text, QStringLiteral("end"), int(i) + 1);
        end = found > 0 ? found + 1 : -1; // the "d" of "end"
    } else {
        end = text.indexOf(c, i + 1);
    }
    return end < i || end > last ? last : end;
}

} // namespace

QString PlainExpression::WithBrackets(QString text)
{
    for (QChar &c : text)
        c = asBracket(c);
    return text;
}

void PlainExpression::Scan(const QString &text, const TablePtr &directives, const QString &diceSet,
                           bool parentheses)
{
    scan(text, 0, text.size(), directives, diceSet, nullptr, parentheses);
}

bool PlainExpression::ScanLight(const QString &text, qsizetype from, qsizetype to, const TablePtr &directives,
                                const QString &diceSet, qsizetype &owedNodes)
{
    return scan(text, from, to, directives, diceSet, &owedNodes, false);
}

bool PlainExpression::scan(const QString &text, qsizetype from, qsizetype to, const TablePtr &directives,
                           const QString &diceSet, qsizetype *owedNodes, bool parentheses)
{
    // A term of ordinary characters only, or a bracket alone, is kept light
    // when it may be; any other becomes a node at once. Operators are kept as
    // their codes; the expression makes their nodes when someone reads the order.
    if (!order.isEmpty())
        order.clear();
    if (plainOpsFromLight)
        operators(); // what the terms' context holds stays
    light.reset();
    bool refused = false;
    // What the nodes of the order cost the roll: spent now, or owed.
    const auto spendNode = [&] {
        if (owedNodes)
            ++*owedNodes;
        else
            RollValues::SpendRollWork(RollValues::kRollNodeWork);
    };
    bool anyOp = false;
    OrderItem term;
    bool termOpen = false;
    DiceTermNode *termText = nullptr;
    bool termBlank = false; // the open term holds only blanks so far
    // Ordinary characters not yet handed to the term: they always stand
    // together, so they are kept as a stretch of the text and cut out once.
    qsizetype pendingFrom = 0;
    qsizetype pendingLength = 0;
    // A stretch of the text as a term's node reads it.
    const auto piece = [&](qsizetype at, qsizetype length) {
        const QString cut = length == text.size() ? text : text.mid(at, length);
        return parentheses ? WithBrackets(cut) : cut;
    };
    const auto pendingText = [&] { return piece(pendingFrom, pendingLength); };

    const auto openTerm = [&] {
        if (termOpen)
            return;
        termOpen = true;
        termBlank = true;
    };
    const auto makeNode = [&] {
        if (term.node)
            return;
        if (owedNodes) {
            refused = true;
            return;
        }
        term.node = DICE::NewTerm(diceSet, directives, host->TermParent());
        termText = DICE::AsTerm(term.node);
    };
    const auto flush = [&] {
        if (pendingLength > 0 && termText)
            termText->AddSymbol(pendingText());
        pendingLength = 0;
    };
    const auto closeTerm = [&] {
        if (!term.node) {
            // Only ordinary characters: kept light when the term may be.
            if (!terms())
                light = DICE::NewLightTerms(
                    LightContext{diceSet, directives, EvalServices::CurrentDiceSetName(), text, parentheses});
            term.light = terms() ? terms()->Add(pendingFrom, pendingLength) : -1;
            if (term.light >= 0) {
                spendNode(); // what its node would have cost
            } else {
                makeNode();
                flush();
            }
            pendingLength = 0;
        } else {
            flush();
        }
        order.append(std::move(term));
        term = OrderItem();
        termText = nullptr;
        termOpen = false;
    };

    // Room for every operator and the terms between them, made once; a short
    // text has room enough, or grows once.
    if (to - from > 2 * order.capacity())
        order.reserve(2 * std::count_if(text.cbegin() + from, text.cbegin() + to, isOperatorChar) + 1);
    // The end of the text closes the open term as an operator does: one
    // place closes terms.
    for (qsizetype i = from;; ++i) {
        const bool atEnd = i >= to;
        const QChar c = atEnd ? QChar(u' ') : parentheses ? asBracket(text.at(i)) : text.at(i);
        if (!atEnd && opensRun(c, text, i)) {
            if (owedNodes)
                return false; // a run is a node, or a bracket the part scanned may cut
            // Parentheses do not nest here: each closes at the next ")".
            qsizetype close = -1;
            if (parentheses && c == u'[')
                for (qsizetype j = i + 1; j < to && close < 0; ++j)
                    close = text.at(j) == u')' ? j : -1;
            const qsizetype end = close >= 0 ? close : runEnd(text, i);
            openTerm();
            if (c == u'[' && !term.node && pendingLength == 0) {
                // A bracket opening its term: the term may be that bracket
                // alone, kept light. Its text goes with what follows it.
                pendingFrom = i;
                pendingLength = end - i + 1;
            } else {
                makeNode();
                flush();
                if (termText)
                    termText->AddSymbol(piece(i, end - i + 1));
            }
            termBlank = false;
            i = end;
        } else if (atEnd || (isOperatorChar(c) && termOpen && !(termBlank && (c == u'-' || c == u'+')))) {
            if (termOpen) {
                closeTerm();
                if (refused)
                    return false;
            }
            if (atEnd)
                break;
            if (!anyOp) {
                anyOp = true;
                // Mostly the light terms' context holds both already.
                plainOpsFromLight = terms() != nullptr;
                if (!plainOpsFromLight) {
                    plainOps.directives = directives;
                    plainOps.diceSet = EvalServices::CurrentDiceSetName();
                }
                plainOps.dropped = false;
                plainOps.underline = false;
            }
            // The operator counts against the roll's work as its node would.
            spendNode();
            order.append({nullptr, operatorCode(c)});
        } else {
            // Digits, letters, blanks and the rest; an operator character with
            // no term before it (or only blanks) is the sign of the next term.
            openTerm();
            if (pendingLength++ == 0)
                pendingFrom = i;
            if (!c.isSpace())
                termBlank = false;
        }
    }
    return true;
}

PlainOperators &PlainExpression::operators()
{
    if (std::exchange(plainOpsFromLight, false) && terms()) {
        const LightContext &context = terms()->Context();
        plainOps.directives = context.directives;
        plainOps.diceSet = context.createdSet;
    }
    return plainOps;
}

void PlainExpression::ClearStacks()
{
    // (Clearing an array of this kind reallocates it even when it is empty.)
    if (!ops.isEmpty())
        ops.clear();
    if (!vals.isEmpty())
        vals.clear();
    anyOperator = false;
}

double PlainExpression::Evaluate()
{
    // By place, not by reference: a term may have the order read as nodes meanwhile.
    for (qsizetype at = 0; at < order.size(); ++at) {
        if (const int code = order.at(at).code)
            PushOp({nullptr, code, at});
        else
            AddValue(TermValue(at));
    }
    FoldLeftToRight();
    return Value();
}

BaseCalcClass &PlainExpression::TermNode(OrderItem &item)
{
    if (item.light >= 0) {
        const int number = std::exchange(item.light, -1);
        item.node = terms()->MakeNode(number, host->TermParent());
    }
    return *item.node;
}

double PlainExpression::TermValue(qsizetype at)
{
    if (const int number = order[at].light; number >= 0)
        if (const std::optional<double> value = terms()->Compute(number))
            return *value;
    // The order keeps the term while it computes.
    return TermNode(order[at]).GetValue();
}

double PlainExpression::Apply(const StackOp &op, double left, double right) const
{
    // An operator made a node meanwhile is asked itself: a script may have changed it.
    if (op.node)
        return op.node->HandleArith(left, right);
    if (op.at >= 0)
        if (const BaseCalcPtr &made = order.at(op.at).node)
            return static_cast<ArithClass &>(*made).HandleArith(left, right);
    // No operator at all (an empty stack) stands for its code alone.
    return ArithClass::Arith(op.code, left, right);
}

void PlainExpression::DoOp()
{
    StackOp op{nullptr, ArithClass::NoSymbol, -1};
    if (!ops.isEmpty()) {
        op = std::move(ops.last());
        ops.removeLast();
    }
    if (vals.size() >= 2) {
        // The result takes the left value's place.
        const double left = vals.at(vals.size() - 2);
        const double right = vals.last();
        vals.removeLast();
        vals.last() = Apply(op, left, right);
        return;
    }
    double right = 0;
    if (!vals.isEmpty()) {
        right = vals.last();
        vals.removeLast();
    }
    vals.append(Apply(op, 0, right));
}

void PlainExpression::DoReverseOp()
{
    // An addition in place of a missing operator.
    StackOp op{nullptr, ArithClass::Add, -1};
    if (!ops.isEmpty()) {
        op = ops.first();
        ops.remove(0);
    }
    double left = 0;
    double right = 0;
    if (vals.size() >= 2) {
        right = vals.at(1);
        vals.remove(1);
    }
    if (!vals.isEmpty()) {
        left = vals.first();
        vals.remove(0);
    }
    vals.insert(vals.cbegin(), Apply(op, left, right));
}

// In one pass: taking items off the front of the stacks one at a time would
// move the rest of them each time.
void PlainExpression::FoldLeftToRight()
{
    const qsizetype steps = qMin(ops.size(), vals.size() - 1);
    if (steps <= 0)
        return;
    double value = vals.at(0);
    for (qsizetype i = 0; i < steps; ++i)
        value = Apply(ops.at(i), value, vals.at(i + 1));
    if (steps == ops.size() && steps == vals.size() - 1) {
        // Everything folded, as mostly: nothing is left to move up.
        for (qsizetype i = 0; i < steps; ++i) {
            ops.removeLast();
            vals.removeLast();
        }
    } else {
        ops.remove(0, steps);
        vals.remove(1, steps);
    }
    vals[0] = value;
}

void PlainExpression::Show(StyledTextPtr &styled, const Look &look, const QList<Variant> *nodes)
{
    using namespace TermStyle;
    const int n = nodes ? int(nodes->size()) : int(order.size());
    if (n == 0)
        return;
    const bool underline = look.underline;
    const QString separator = n > 1 && SeparateLines() ? Text::EndOfLine() : QStringLiteral(" ");
    // Runs are only ever appended, so once the text holds something it stays so.
    bool hasText = styled->HasText();
    BaseCalcClass *first = nullptr;
    const bool termResult = look.showResult && n == 1;
    const auto showTerm = [&](int i, bool isOperator, auto show) {
        const int before = styled->StyleRunCount();
        show();
        hasText = hasText || styled->HasText(before);
        if (i < n - 1 && !isOperator && hasText)
            AppendRun(*styled, separator, underline ? kGreen : kBlack);
    };
    const auto showNode = [&](BaseCalcClass &node, int i) {
        if (i == 0)
            first = &node;
        showTerm(i, ObjectCasts::cast<ArithClass>(&node) != nullptr,
                 [&] { node.Show(styled, termResult, look.ignoreTemplates); });
    };
    if (!nodes) {
        for (int i = 0; i < n; ++i) {
            OrderItem &item = order[i];
            if (item.light >= 0 && terms()->Computed(item.light)) {
                // A light term holds no die record of its own and no condition.
                showTerm(i, false, [&] { terms()->Show(item.light, styled, termResult); });
            } else if (item.code == 0) {
                showNode(TermNode(item), i);
            } else {
                // An operator kept as a code shows as its node would.
                AppendRun(*styled, ArithClass::SymbolOf(item.code), WorkingColour(plainOps.dropped, plainOps.underline));
                hasText = true;
            }
        }
    } else {
        for (int i = 0; i < n; ++i)
            if (const auto node = nodes->at(i).as<BaseCalcClass>())
                showNode(*node, i);
    }
    if (!look.showResult || !hasText)
        return;
    bool showTotal = n > 1 || (first && ObjectCasts::cast<DieRecordNode>(first) != nullptr);
    if (!showTotal && n == 1 && first) {
        DiceTermNode *term = ObjectCasts::cast<DiceTermNode>(first);
        showTotal = term && term->HasConditional();
    }
    if (!showTotal)
        return;
    const bool dropped = look.dropped;
    AppendRun(*styled, u"=", underline ? kGreen : dropped ? kGrey : kBlack);
    AppendRun(*styled, StringManipulation::FormatRollResult(look.value), underline ? kGreen : dropped ? kGrey : kRed,
              !dropped);
}
