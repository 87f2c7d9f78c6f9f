// The tokeniser of one expression: parentheses become brackets, single
// quotes double quotes, an assignment at the front is taken off, and the text
// is cut into term nodes and operator nodes in print order.
#include "dice/eval/arithclass.h"
#include "dice/eval/calculator.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/evalservices_p.h"
#include "dice/sets/rollvalues.h"
#include "dice/eval/termnode.h"
#include "model/stringmanipulation.h"
#include "platform/text.h"

#include <algorithm>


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

bool opensIf(const QString &text, qsizetype i)
{
    return (text.at(i) == u'i' || text.at(i) == u'I') && i + 1 < text.size()
           && (text.at(i + 1) == u'f' || text.at(i + 1) == u'F');
}

bool opensRun(const QString &text, qsizetype i)
{
    switch (text.at(i).unicode()) {
    case '$': case '_': case '"': case '#': case '?': case '@': case ':': case '|': case '[': return true;
    default: return opensIf(text, i);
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
        end = DICE::FindStr(text, QStringLiteral("]"), int(i) + 1) - 1;
    } else if (opensIf(text, i)) {
        const int found = DICE::FindStr(text, QStringLiteral("end"), int(i) + 1);
        end = found > 0 ? found + 1 : -1; // the "d" of "end"
    } else {
        end = text.indexOf(c, i + 1);
    }
    return end < i || end > last ? last : end;
}

// Script calls: "(" after "Script" and its first ")" become "[" and "]".
void rewriteScriptCalls(QString &text)
{
    int pos = 1;
    while (true) {
        const int open = DICE::FindStr(text, QStringLiteral("("), pos);
        if (open == 0)
            return;
        if (open > 6 && Text::Equals(text.mid(open - 7, 6), QStringLiteral("Script"))) {
            text[open - 1] = u'[';
            const int close = DICE::FindStr(text, QStringLiteral(")"), open + 1);
            if (close > 0) {
                text[close - 1] = u']';
                pos = close;
            } else {
                pos = 1;
            }
        } else {
            pos = open + 1;
        }
    }
}

// Every ")" outside sections becomes "]", then every "(" becomes "[". A
// rewritten ")" stands where no block is open, so it changes nothing for the
// rest of the walk: one pass finds what repeated searches from the start find.
void rewriteParentheses(QString &text)
{
    for (int pos = 1; (pos = DICE::FindStr(text, QStringLiteral(")"), pos)) > 0; ++pos)
        text[pos - 1] = u']';
    QList<int> opens;
    for (int pos = 1; (pos = DICE::FindStr(text, QStringLiteral("("), pos)) > 0; ++pos)
        opens.append(pos);
    for (int pos : std::as_const(opens))
        text[pos - 1] = u'[';
}

// Pairs of single quotes become double quotes.
void rewriteSingleQuotes(QString &text)
{
    int pos = 1;
    while (true) {
        const int first = DICE::FindStr(text, QStringLiteral("'"), pos);
        if (first == 0)
            return;
        text[first - 1] = u'"';
        const int second = DICE::FindStr(text, QStringLiteral("'"), first + 1);
        if (second > 0)
            text[second - 1] = u'"';
        // A search from the start skips the new quoted section to the next
        // double quote; when that is the one just written, going on after it
        // is the same walk.
        const qsizetype nextQuote = text.indexOf(u'"', first);
        if (second > 0 && nextQuote == second - 1)
            pos = second + 1;
        else if (second == 0 && nextQuote < 0)
            return; // the lone quote hides the rest of the text
        else
            pos = 1;
    }
}

} // namespace

void Calculator::SetupPrintOrder(const QString &source)
{
    // Each rewrite looks for one character; most rolls hold none of them, and a
    // plain scan for it is far cheaper than the walk that respects sections.
    QString text = source;
    const quint32 signs = Text::SignsIn(text, "()'=");
    const bool parentheses = signs & 1;
    // No character but "p" and "P" folds to "p": without one there is no "Script".
    if (parentheses && Text::SignsIn(text, "pP") != 0)
        rewriteScriptCalls(text);
    if (signs & 3)
        rewriteParentheses(text);
    if (signs & 4) // the rewrites only turn brackets round, so the other signs stay
        rewriteSingleQuotes(text);
    if (signs & 8)
        text = GetVariableSetting(text);
    scanTerms(text);
}

void Calculator::scanTerms(const QString &text)
{
    // An order nobody has asked for yet stays unmade until someone does.
    const bool orderUnmade = mUnmadeLists & (1 << OrderList);
    if (!orderUnmade && !list(CalcKeys::PrintOrder))
        return;
    const TablePtr directives = mDirectives();
    const QString diceSet = DiceSet();
    // A term of ordinary characters only is kept light when it may be; any
    // other becomes a node at once. Operators are kept as their codes;
    // fillWorking makes their nodes when someone reads the order.
    if (!mOrder.isEmpty())
        mOrder.clear();
    mLight.reset();
    bool anyOperator = false;
    OrderItem term;
    bool termOpen = false;
    DiceTermNode *termText = nullptr;
    bool termBlank = false; // the open term holds only blanks so far
    // Ordinary characters not yet handed to the term: they always stand
    // together, so they are kept as a stretch of the text and cut out once.
    qsizetype pendingFrom = 0;
    qsizetype pendingLength = 0;
    const auto pendingText = [&] {
        return pendingLength == text.size() ? text : text.mid(pendingFrom, pendingLength);
    };

    const auto openTerm = [&] {
        if (termOpen)
            return;
        termOpen = true;
        termBlank = true;
    };
    const auto makeNode = [&] {
        if (term.node)
            return;
        term.node = DICE::NewTerm(diceSet, directives, Variant(selfPointer()));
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
            if (!mLight)
                mLight = DICE::NewLightTerms(LightContext{diceSet, directives, EvalServices::CurrentDiceSetName(), text});
            term.light = mLight ? mLight->Add(pendingFrom, pendingLength) : -1;
            if (term.light < 0) {
                makeNode();
                flush();
            }
            pendingLength = 0;
        } else {
            flush();
        }
        mOrder.append(std::move(term));
        term = OrderItem();
        termText = nullptr;
        termOpen = false;
    };

    const qsizetype length = text.size();
    // Room for every operator and the terms between them, made once.
    const qsizetype operators = std::count_if(text.cbegin(), text.cend(), isOperatorChar);
    mOrder.reserve(2 * operators + 1);
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = text.at(i);
        if (opensRun(text, i)) {
            openTerm();
            makeNode();
            const qsizetype end = runEnd(text, i);
            flush();
            if (termText)
                termText->AddSymbol(text.mid(i, end - i + 1));
            termBlank = false;
            i = end;
        } else if (isOperatorChar(c) && termOpen && !(termBlank && (c == u'-' || c == u'+'))) {
            closeTerm();
            if (!anyOperator) {
                anyOperator = true;
                mPlainOps.directives = directives;
                mPlainOps.diceSet = EvalServices::CurrentDiceSetName();
                mPlainOps.dropped = false;
                mPlainOps.underline = false;
            }
            // The operator counts against the roll's work as its node would.
            RollValues::SpendRollWork(RollValues::kRollNodeWork);
            mOrder.append({nullptr, operatorCode(c)});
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
    if (termOpen)
        closeTerm();
    if (mOrder.isEmpty())
        return;
    mOrderPending = true;
    // An order made already may be held by someone: it gets its items at once.
    if (!orderUnmade)
        fillOrder(list(CalcKeys::PrintOrder));
}

QString Calculator::GetVariableSetting(const QString &text)
{
    int pos = 1;
    while (true) {
        const int eq = DICE::FindStr(text, QStringLiteral("="), pos);
        if (eq == 0)
            return text;
        pos = eq + 1;
        const bool single = (eq == 1 || text.at(eq - 2) != u'=') && (eq == text.size() || text.at(eq) != u'=');
        if (!single)
            continue;
        const QChar before = eq > 1 ? text.at(eq - 2) : QChar();
        const bool compound = eq > 1 && QStringLiteral("/+-*^%").contains(before);
        const QString type = compound ? QString(before) : QString();
        StoreValue(CalcKeys::SetVariable_Type, type);
        int left = compound ? eq - 2 : eq - 1; // last character of the left side, from 1
        while (left > 0 && text.at(left - 1).isSpace())
            --left;
        if (left > 1 && text.at(left - 1) == u'$') {
            const int opening = StringManipulation::InStrBackwards(text, QStringLiteral("$"), left - 1);
            if (opening > 0) {
                const QString name = text.mid(opening, left - opening - 1);
                StoreValue(CalcKeys::SetVariable, name);
                QString rest = Text::Trim(text.mid(eq));
                if (!type.isEmpty())
                    rest = QStringLiteral("$") + name + QStringLiteral("$") + type + rest;
                return rest;
            }
        }
    }
}
