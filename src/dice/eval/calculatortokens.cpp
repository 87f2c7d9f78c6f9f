// The rewrites of one expression's text before it is cut into terms:
// parentheses become brackets, single quotes double quotes, and an
// assignment at the front is taken off.
#include "dice/eval/arithclass.h"
#include "dice/eval/calculator.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/evalservices_p.h"
#include "dice/eval/plainexpression_p.h"
#include "dice/sets/rollvalues.h"
#include "dice/eval/termnode.h"
#include "model/stringmanipulation.h"
#include "platform/text.h"

#include <algorithm>


namespace {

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
    // With no section or block in the text, every parenthesis is outside
    // them: all turn round in one pass.
    if (DICE::OpensNoSection(text)) {
        text = PlainExpression::WithBrackets(std::move(text));
        return;
    }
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

// The rewrites of parentheses and single quotes, given which of "(", ")"
// and "'" the text holds as the bits of Text::SignsIn.
void rewriteRuns(QString &text, quint32 signs)
{
    const bool parentheses = signs & 1;
    // No character but "p" and "P" folds to "p": without one there is no "Script".
    if (parentheses && Text::SignsIn(text, "pP") != 0)
        rewriteScriptCalls(text);
    if (signs & 3)
        rewriteParentheses(text);
    if (signs & 4) // the rewrites only turn brackets round, so the other signs stay
        rewriteSingleQuotes(text);
}

} // namespace

QString Calculator::WithRunsRewritten(const QString &source)
{
    QString text = source;
    rewriteRuns(text, Text::SignsIn(text, "()'"));
    return text;
}

void Calculator::SetupPrintOrder(const QString &source)
{
    // Each rewrite looks for one character; most rolls hold none of them, and a
    // plain scan for it is far cheaper than the walk that respects sections.
    QString text = source;
    const quint32 signs = Text::SignsIn(text, "()'=");
    rewriteRuns(text, signs);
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
    mCore->Scan(text, mDirectives(), DiceSet());
    if (mCore->order.isEmpty())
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
