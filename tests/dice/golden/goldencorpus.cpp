/*
 * Supplies the roll texts of the golden check from two places and converts lists of records to and
 * from one compressed block. Gathered texts are read one per line with their backslash escapes
 * undone. Generated texts come from a single seeded Source that is passed by reference through
 * every helper, so each draw moves the state seen by all later draws. Adding, removing or
 * reordering a draw, or a list entry, therefore changes the texts that follow. Maker builds
 * ordinary rolls by mutual recursion between expression() and term(), while refused() and
 * overBudget() fill in templates.
 */
#include "goldencorpus.h"

#include <QFile>
#include <QStringList>

namespace DiceGolden {

namespace {

// A small generator of our own so that the texts never depend on a library's
// distributions: splitmix64.
class Source
{
public:
    explicit Source(quint64 seed) : mState(seed) {}
    quint64 next()
    {
        // Unsigned arithmetic wraps at 64 bits, which the generator relies on both here and in the
        // multiplications.
        quint64 z = (mState += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. n must be positive: zero would divide by zero, and a negative n would turn
    // into a huge unsigned divisor.
    int below(int n) { return int(next() % quint64(n)); }
    // Uses up one draw whatever the outcome, so 0 is never true and 100 is always true, yet both
    // still advance the state.
    bool chance(int percent) { return below(100) < percent; }
    template<class List>
    const auto &pick(const List &list)
    {
        // The list must not be empty. The result is a reference into the list, so the list has to
        // outlive its use; an entry written several times is picked that much more often.
        return list.at(below(int(list.size())));
    }

private:
    quint64 mState;
};

// One word in six comes out in upper case, one in six in lower case, and the other four keep the
// spelling they were given.
QString oneCase(Source &s, const QString &word)
{
    switch (s.below(6)) {
    case 0:
        return word.toUpper();
    case 1:
        return word.toLower();
    default:
        return word;
    }
}

QString blanks(Source &s) { return s.chance(25) ? QStringLiteral(" ") : QString(); }

// Builds one ordinary roll text at a time. It keeps only a reference to the Source, which must
// outlive it. The depth passed along is what ends the recursion: an expression inside brackets or
// parentheses is one deeper, and from depth 2 on a term is only a number or dice.
class Maker
{
public:
    explicit Maker(Source &source) : s(source) {}

    QString roll()
    {
        QString text;
        // A second expression needs both the 15 percent chance and a 1 from below(2), so about 7.5
        // percent of rolls have two.
        const int expressions = 1 + (s.chance(15) ? s.below(2) : 0);
        for (int i = 0; i < expressions; ++i) {
            if (i > 0)
                text += blanks(s) + u';' + blanks(s);
            // Only this call passes true for top, so an assignment can open an expression of the
            // roll but never one nested in brackets.
            text += expression(0, true);
        }
        if (s.chance(10))
            text = directive() + text;
        return text;
    }

private:
    Source &s;

    QString number()
    {
        // One in ten is a whole number up to 999, one in ten a decimal from 0.0 to 19.9, and the
        // rest are 0 to 20.
        switch (s.below(10)) {
        case 0:
            return QString::number(s.below(1000));
        case 1:
            return QString::number(s.below(20)) + u'.' + QString::number(s.below(10));
        default:
            return QString::number(s.below(21));
        }
    }

    // Half the time a plain 1 to 12, otherwise a single die from 1d2 to 1d11, so places that take
    // a number also get a rolled one.
    QString small() { return s.chance(50) ? QString::number(1 + s.below(12)) : QStringLiteral("1d") + QString::number(2 + s.below(10)); }

    QString dice()
    {
        static const QList<int> sides{2, 3, 4, 6, 8, 10, 12, 20, 100, 1, 0};
        static const QStringList letters{"d", "d", "d", "D", "m", "M", "n", "N"};
        // A fifth of the dice have no count, as in "d6"; the others count from 0 to 12, so "0d6"
        // occurs as well.
        QString text = s.chance(20) ? QString() : QString::number(s.below(13));
        const QString letter = s.pick(letters);
        text += letter;
        // A die of one side that explodes on every face rolls to the cap of a
        // set: the refused texts hold a few, not one in ten terms.
        const int side = s.pick(sides);
        // Sides 0 and 1 survive only with d or D: "D" with 0 stays "D0", while "n" with 0 becomes
        // "n6".
        text += QString::number(side <= 1 && letter.compare(QStringLiteral("d"), Qt::CaseInsensitive) != 0 ? 6 : side);
        return text;
    }

    // Each suffix is drawn on its own, so a text may carry none, some or all of them, but always
    // in the order >, <, ~.
    QString specials()
    {
        QString text;
        if (s.chance(30))
            text += u'>' + small();
        if (s.chance(20))
            text += u'<' + QString::number(10 + s.below(60));
        if (s.chance(40))
            text += u'~' + QString::number(s.below(4));
        return text;
    }

    QString condition(int depth)
    {
        static const QStringList comparisons{">>", "<<", "==", "!=", ">=", "<="};
        QString text = u' ' + oneCase(s, QStringLiteral("if")) + u' ';
        // Without this term the comparison follows "if" directly. Adding 2 to the depth limits the
        // term to a number or dice and keeps it from growing a condition of its own.
        if (s.chance(40))
            text += term(depth + 2) + u' ';
        text += s.pick(comparisons) + u' ' + small() + u' ' + oneCase(s, QStringLiteral("then")) + u' ' + branch(depth);
        if (s.chance(50))
            text += u' ' + oneCase(s, QStringLiteral("else")) + u' ' + branch(depth);
        return text + u' ' + oneCase(s, QStringLiteral("end"));
    }

    QString branch(int depth)
    {
        // The empty entry gives a branch that is a bare value with no operator in front.
        static const QStringList changes{"+", "-", "*", "/", ""};
        return s.pick(changes) + (s.chance(70) ? small() : term(depth + 2));
    }

    QString marker()
    {
        // One quoted marker contains a semicolon, the same character roll() puts between
        // expressions, so the corpus also has semicolons that sit inside quotes.
        static const QStringList markers{"\"note\"",   "\"Attack\"",         "#bell#",         "#DiceRoll_d6#",
                                         "#bell.wav#", "\"a; b\"",           ":Sort=Ascending:", ":Sort=d:",
                                         ":DoNotSend:", ":Template=Hit:", "@Other Set@",    "@Default Set@"};
        return s.pick(markers);
    }

    QString directive()
    {
        static const QStringList directives{":SortMulti=Ascending:", ":SortMulti=d:", ":SortMulti=sideways:",
                                            ":Sort=Descending:", ":SortRoll=a:", ":DoNotSend:"};
        return s.pick(directives);
    }

    QString term(int depth)
    {
        static const QStringList methods{"Ceil",        "Floor",         "Round",       "Default", "ResultOnly",
                                         "Hide",        "NumbersOnly",   "StripSounds", "StripComments"};
        static const QStringList variables{"$a$", "$b$", "$hp$", "$x$", "$none$"};
        static const QStringList buttons{"_Attack_", "_Nope_"};
        static const QStringList tables{"|\"Loot\"|", "|Loot|", "|\"Loot\", \"\", , \"Other\"|", "|\"Missing\"|"};
        static const QStringList forced{"?1d20?", "?1d20,no?", "?2d6+1?"};
        static const QStringList scripts{"Script(Hit)", "Script(Nope)", "Script(Hit, 3)", "Script()"};
        // From depth 2 only kinds 0 to 6 are possible, and none of those calls expression(), which
        // guarantees an end. Shallower terms draw from 20 kinds: six are dice, and 16 to 19 fall
        // to the default, the parentheses.
        const int kind = depth >= 2 ? s.below(7) : s.below(20);
        QString text;
        switch (kind) {
        case 0:
            text = number();
            break;
        case 1: case 2: case 3: case 4: case 5: case 6:
            text = dice() + (s.chance(40) ? specials() : QString());
            break;
        case 7: case 8:
            // Inside another expression the repeat count is always 0 to 3. At depth 0, three in
            // ten use small() instead, so the count can be as high as 12 or be a die such as
            // "1d4".
            text = (s.chance(70) || depth > 0 ? QString::number(s.below(4)) : small()) + u'[' + expression(depth + 1, false) + u']'
                   + (s.chance(40) ? specials() : QString());
            break;
        case 9: case 10:
            text = oneCase(s, s.pick(methods)) + u'[' + expression(depth + 1, false) + u']';
            break;
        case 11:
            text = s.pick(variables);
            break;
        case 12:
            text = s.pick(buttons);
            break;
        case 13:
            text = s.pick(tables);
            break;
        case 14:
            text = s.pick(forced);
            break;
        case 15:
            text = s.pick(scripts);
            break;
        default:
            text = u'(' + expression(depth + 1, false) + u')';
            break;
        }
        // One term in ten gets a marker after it, and half of those get another one in front.
        if (s.chance(10))
            text = (s.chance(50) ? marker() + u' ' : QString()) + text + u' ' + marker();
        // The terms inside a condition are built at depth + 2, so they fail this test and
        // conditions never nest.
        if (depth < 2 && s.chance(10))
            text += condition(depth);
        return text;
    }

    QString expression(int depth, bool top)
    {
        static const QStringList operators{"+", "-", "*", "/", "+", "+", "-"};
        static const QStringList assignments{" = ", " += ", " -= ", " *= ", "="};
        static const QStringList targets{"$a$", "$b$", "$hp$", "$x$"};
        QString text;
        if (top && s.chance(3))
            text = s.pick(targets) + s.pick(assignments);
        if (s.chance(5))
            text += u'-';
        text += term(depth);
        // At the top there are 0 to 2 further terms. Deeper down the product is 1 only when both
        // draws are 1, so a nested expression has a second term one time in four.
        const int more = depth >= 1 ? s.below(2) * s.below(2) : s.below(3);
        for (int i = 0; i < more; ++i)
            text += blanks(s) + s.pick(operators) + blanks(s) + term(depth);
        return text;
    }
};

// Texts the engine must refuse or cut short, with their numbers varied.
QString refused(Source &s)
{
    switch (s.below(12)) {
    case 0:
        return QString::number(100001 + s.below(900000)) + QStringLiteral("d6");
    case 1:
        return QStringLiteral("1d0+") + QString::number(s.below(9));
    case 2:
        // A 1 followed by 320 to 339 zeros is beyond the largest double, about 1.8e308.
        return u'1' + QString(320 + s.below(20), u'0') + QStringLiteral("d6");
    case 3:
    case 4: {
        // Nesting past the limit costs seconds: a few texts of it, the rest shallow.
        const int depth = s.chance(5) ? 250 + s.below(30) : 20 + s.below(20);
        return s.chance(50) ? QString(depth, u'(') + u'1' + QString(depth, u')')
                            : QString(depth, u'[') + u'2' + QString(depth, u']');
    }
    case 5:
        return QStringLiteral("(1+") + QString::number(s.below(9));
    case 6:
        return QStringLiteral("3d+") + QString::number(s.below(9));
    case 7:
        return QStringLiteral("1++") + QString::number(s.below(9)) + QStringLiteral(")(");
    case 8:
        return QStringLiteral("2d6>") + QString::number(12 + s.below(30));
    case 9:
        return s.chance(50) ? QStringLiteral("1d6 if >= 3 then +2") : QStringLiteral("2m1+") + QString::number(s.below(9));
    case 10:
        return QStringLiteral("3[d6]<") + QString::number(s.below(3));
    default:
        return QStringLiteral("0/0%") + QString::number(1 + s.below(9));
    }
}

// Rolls that use up the work budget of a roll.
QString overBudget(Source &s)
{
    switch (s.below(3)) {
    case 0:
        // A thousand six-sided dice total at most 6000, which is where the number after > begins.
        return QString::number(2 + s.below(40)) + QStringLiteral("[1000d6>") + QString::number(6000 + s.below(4000)) + u']';
    case 1:
        // Nine times in ten this case falls through, so the fixed text below makes up about 63
        // percent of the over-budget rolls and the costliest one only about 3 percent.
        if (s.chance(10))
            return QStringLiteral("100000d6; 100000d6; ") + QString::number(2 + s.below(9)) + QStringLiteral("[100000d6]");
        [[fallthrough]];
    default:
        return QStringLiteral("$x$=8; 40[1000d6>9999]");
    }
}

} // namespace

QStringList GatheredTexts(const QString &path)
{
    QFile file(path);
    QStringList texts;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return texts;
    // Text mode has already turned CR LF into LF, so no line keeps a carriage return. The empty
    // piece after a final newline is skipped like any blank line.
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        QString text;
        const QString escaped = QString::fromUtf8(line);
        for (qsizetype i = 0; i < escaped.size(); ++i) {
            // A backslash that ends the line has nothing to escape and is kept as an ordinary
            // character.
            if (escaped.at(i) == u'\\' && i + 1 < escaped.size()) {
                // Taking the next character here stops it from starting an escape itself: two
                // backslashes and an n become one backslash and the letter n. Any character other
                // than n or r stands for itself.
                const QChar next = escaped.at(++i);
                text += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next;
            } else {
                text += escaped.at(i);
            }
        }
        texts.append(text);
    }
    return texts;
}

QStringList GeneratedTexts(int count)
{
    Source s(20261215);
    Maker maker(s);
    QStringList texts;
    texts.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Out of 1000, 0 to 4 give an over-budget roll, 5 to 39 a refused text and 40 to 999 an
        // ordinary roll. Only the chosen function runs and draws from the Source.
        const int kind = s.below(1000);
        texts.append(kind < 5 ? overBudget(s) : kind < 40 ? refused(s) : maker.roll());
    }
    return texts;
}

// The character 0x1E separates the records, so no record may contain it: Unpack would split that
// record in two.
QByteArray Pack(const QStringList &records) { return qCompress(records.join(QChar(0x1E)).toUtf8(), 9); }

QStringList Unpack(const QByteArray &packed)
{
    const QByteArray raw = qUncompress(packed);
    // Splitting an empty string would give one empty record, so empty data is answered with an
    // empty list. Data that does not decompress ends here too, because qUncompress then returns an
    // empty array.
    return raw.isEmpty() ? QStringList() : QString::fromUtf8(raw).split(QChar(0x1E));
}

} // namespace DiceGolden
