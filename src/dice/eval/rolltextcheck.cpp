#include "dice/eval/rolltextcheck.h"

#include "dice/eval/calculator.h"
#include "dice/eval/dicemodule.h"

#include <QRegularExpression>

#include <vector>

namespace RollTextCheck {

namespace {

bool isOperator(QChar c)
{
    return c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'%' || c == u'^';
}

// A number at the front, as a term's number is read: a sign, then digits
// or a point and digits.
bool beginsWithNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?\\s*\\.?\\d"));
    return number.match(text.trimmed()).hasMatch();
}

// Whether the characters of a term outside its runs read a number or dice.
bool readsNumber(const QString &bare)
{
    const QString text = bare.trimmed();
    if (text.isEmpty())
        return true;
    qsizetype letter = text.indexOf(u'd', 0, Qt::CaseInsensitive);
    if (letter < 0)
        letter = text.indexOf(u'm', 0, Qt::CaseInsensitive);
    if (letter < 0)
        letter = text.indexOf(u'n', 0, Qt::CaseInsensitive);
    if (letter < 0) {
        QString number = text;
        if (number.startsWith(u'~'))
            number.remove(0, 1);
        return beginsWithNumber(number);
    }
    // Dice: a count and sides, each left out or a number; the bounds and
    // the drop count after the sides are rolls of their own.
    const QString count = text.left(letter).trimmed();
    QString sides = text.mid(letter + 1);
    const qsizetype special = sides.indexOf(QRegularExpression(QStringLiteral("[<>~]")));
    if (special >= 0)
        sides.truncate(special);
    sides = sides.trimmed();
    return (count.isEmpty() || beginsWithNumber(count)) && (sides.isEmpty() || beginsWithNumber(sides));
}

// Where the run opened at index (0-based) ends, as the terms are cut: the
// index of its last character.
qsizetype runEnd(const QString &text, qsizetype index)
{
    const QChar c = text.at(index);
    const int from = int(index) + 1; // 1-based position of the opener
    int close = 0;
    if (c == u'[')
        close = DICE::FindStr(text, QStringLiteral("]"), from);
    else if (c == u'?' || c == u'|')
        close = DICE::FindStr(text, QString(c), from + 1);
    else if (DICE::OpensIfAt(text, index))
        close = [&] {
            const int end = DICE::FindStr(text, QStringLiteral("end"), from);
            return end > 0 ? end + 2 : 0;
        }();
    else
        close = int(text.indexOf(c, index + 1)) + 1;
    return close > 0 ? close - 1 : text.size() - 1;
}

bool opensRun(const QString &text, qsizetype index)
{
    static const QString openers = QStringLiteral("$_\"#?@:|[");
    return openers.contains(text.at(index)) || DICE::OpensIfAt(text, index);
}

// The terms of a text whose parentheses are already brackets, in text
// order: the first that reads no number. A bracket is rolled as a roll of its own, so its terms are checked as the
// walk goes through it; a script call's arguments are not terms.
QString unreadTermIn(const QString &text)
{
    struct Term {
        qsizetype start = -1;
        QString bare;
        bool taken = false; // a run decides what the term reads
        bool blockOpened = false; // an if-block, and what follows it, is the term's condition
    };
    std::vector<Term> open(1); // the term of each bracket the walk is in
    const auto closeTerm = [&](qsizetype end) -> QString {
        Term &term = open.back();
        const bool reads = term.taken || readsNumber(term.bare);
        const QString written = term.start >= 0 ? text.mid(term.start, end - term.start).trimmed() : QString();
        term = Term();
        return reads ? QString() : written;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool scriptCall
            = c == u'[' && i >= 6 && QStringView(text).mid(i - 6, 6).compare(u"Script", Qt::CaseInsensitive) == 0;
        if (c == u'[' && !scriptCall) {
            Term &outer = open.back();
            if (outer.start < 0)
                outer.start = i;
            outer.taken = true;
            open.emplace_back();
            continue;
        }
        if (c == u']' && open.size() > 1) {
            const QString unread = closeTerm(i);
            if (!unread.isEmpty())
                return unread;
            open.pop_back();
            continue;
        }
        Term &term = open.back();
        if (opensRun(text, i)) {
            if (term.start < 0)
                term.start = i;
            // Comments, sounds, directives and a dice-set name are cut from
            // the term; the rest of the runs give it its value.
            if (DICE::OpensIfAt(text, i))
                term.blockOpened = true;
            else if (c != u'"' && c != u'#' && c != u':' && c != u'@')
                term.taken = true;
            i = runEnd(text, i);
            continue;
        }
        if (isOperator(c) && term.start >= 0) {
            const QString unread = closeTerm(i);
            if (!unread.isEmpty())
                return unread;
            continue;
        }
        if (term.start < 0)
            term.start = i;
        if (!term.blockOpened)
            term.bare.append(c);
    }
    // A bracket left open runs to the end of the text.
    while (!open.empty()) {
        const QString unread = closeTerm(text.size());
        if (!unread.isEmpty())
            return unread;
        open.pop_back();
    }
    return QString();
}

// One expression's terms, in text order: the first that reads no number.
QString termWithoutNumberIn(const QString &expression)
{
    return unreadTermIn(Calculator::WithRunsRewritten(expression));
}

} // namespace

QString TermWithoutNumber(const QString &text)
{
    int start = 1;
    while (start <= text.size()) {
        const int cut = DICE::FindStr(text, QStringLiteral(";"), start);
        const int end = cut > 0 ? cut : int(text.size()) + 1;
        const QString unread = termWithoutNumberIn(text.mid(start - 1, end - start));
        if (!unread.isEmpty())
            return unread;
        start = end + 1;
    }
    return QString();
}

QString VariableValueRefusal(const QString &value)
{
    const QString unread = TermWithoutNumber(value);
    if (unread.isEmpty())
        return QString();
    return QStringLiteral("The variable's value was not taken.\n\n'") + unread
           + QStringLiteral("' is neither a number nor dice, and a roll would count it as 0. Please type a number "
                            "or a roll, such as 2 or 1d6+1, or put a text in double quotes.");
}

} // namespace RollTextCheck
