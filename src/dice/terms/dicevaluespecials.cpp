// The specials a dice term or a bracket term may end in, in any order: «>X»
// a lower bound, «<Y» an upper bound, «~Z» the number of lowest dice (or
// repetitions) to drop. X, Y and Z are roll texts, each computed once.
#include "dice/terms/dicevalueclass.h"

#include "dice/eval/dicemodule.h"
#include "dice/eval/rollclass.h"
#include "dice/terms/termhelpers_p.h"
#include "platform/text.h"

using namespace TermKeys;

namespace {

// Where a special stands in the text: x the position of its character (from
// 1, 0 when absent), y the length from it up to the next special or the end.
struct Range {
    int x = 0;
    int y = 0;
};

// Where the roll text search finds a one-character mark (from 1, 0 when
// absent): in a text without marks or sections, the first one that is not
// half of a doubled "<<" or ">>".
int findMark(const QString &text, char16_t mark, bool plain)
{
    if (!plain)
        return DICE::FindStr(text, QString(QChar(mark)), 1);
    const bool angle = mark == u'<' || mark == u'>';
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != mark)
            continue;
        if (angle && ((i > 0 && text.at(i - 1) == mark) || (i + 1 < text.size() && text.at(i + 1) == mark)))
            continue;
        return int(i) + 1;
    }
    return 0;
}

// A bound character that is not followed by "=" (">=" and "<=" are no bounds).
int findBound(const QString &text, char16_t mark, bool plain)
{
    int pos = findMark(text, mark, plain);
    if (pos != 0 && pos < text.size() && text.at(pos) == u'=')
        pos = 0;
    return pos;
}

Range rangeOf(int pos, int other1, int other2, int length)
{
    Range range;
    if (pos == 0)
        return range;
    range.x = pos;
    int next = 0;
    for (int other : {other1, other2})
        if (other > pos && (next == 0 || other < next))
            next = other;
    range.y = next != 0 ? next - pos : length - pos + 1;
    return range;
}

} // namespace

int DiceValueClass::GetSpecials(QString &text)
{
    const NodeKey *keys[3] = {&GreaterThan, &LessThan, &NumDrop};
    // Most terms have no special: none of the three characters, nothing to search for.
    if (Text::SignsIn(text, "><~") == 0) {
        for (const NodeKey *key : keys)
            StoreValue(*key, Variant());
        return 0;
    }
    const bool plain = TermHelpers::HoldsNoMarks(text);
    const int g = findBound(text, u'>', plain);
    const int l = findBound(text, u'<', plain);
    const int d = findMark(text, u'~', plain);
    const int length = int(text.size());
    const Range ranges[3] = {rangeOf(g, l, d, length), rangeOf(l, g, d, length), rangeOf(d, l, g, length)};

    RollPtr rolls[3];
    for (int i = 0; i < 3; ++i) {
        if (ranges[i].x == 0 || ranges[i].y == 0)
            continue;
        rolls[i] = newNestedRoll();
        rolls[i]->Calculate(DiceSet(), text.mid(ranges[i].x, ranges[i].y - 1), false);
    }
    int cut = 0;
    for (const Range &range : ranges)
        if (range.x != 0 && (cut == 0 || range.x < cut))
            cut = range.x;
    if (cut != 0)
        text.truncate(cut - 1);
    for (int i = 0; i < 3; ++i)
        StoreValue(*keys[i], rolls[i] ? Variant(rolls[i]) : Variant());
    return cut;
}
