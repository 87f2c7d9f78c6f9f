// The specials a dice term or a bracket term may end in, in any order: «>X»
// a lower bound, «<Y» an upper bound, «~Z» the number of lowest dice (or
// repetitions) to drop. X, Y and Z are roll texts, each computed once.
#include "dice/terms/dicevalueclass.h"

#include "dice/eval/dicemodule.h"
#include "dice/eval/evalservices_p.h"
#include "dice/eval/rollclass.h"
#include "dice/sets/rollvalues.h"
#include "dice/terms/termhelpers_p.h"
#include "dice/terms/termhooks.h"
#include "platform/text.h"

#include <algorithm>
#include <iterator>
#include <utility>

using namespace TermKeys;

namespace {

// Where the roll text search finds a one-character mark (from 1, 0 when
// absent): in a text without marks or sections, the first one that is not
// half of a doubled "<<" or ">>".
int findMark(QStringView text, char16_t mark, bool plain)
{
    if (!plain)
        return DICE::FindStr(text.toString(), QString(QChar(mark)), 1);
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
int findBound(QStringView text, char16_t mark, bool plain)
{
    int pos = findMark(text, mark, plain);
    if (pos != 0 && pos < text.size() && text.at(pos) == u'=')
        pos = 0;
    return pos;
}

// A number a roll text computes to alone, without a message: a few digits.
bool isPlainNumber(QStringView text)
{
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// What computing a roll of one number costs the roll: the roll, its
// expression, its term and the term's record.
constexpr qint64 kNumberRollWork = 4 * RollValues::kRollNodeWork;

} // namespace

const NodeKey *const DiceValueClass::kSpecialKeys[3] = {&GreaterThan, &LessThan, &NumDrop};

DiceValueClass::SpecialTexts DiceValueClass::findSpecials(QStringView text)
{
    const bool plain = TermHelpers::HoldsNoMarks(text);
    // Most texts hold none of the three, or only a "~": one plain pass tells.
    const quint32 signs = Text::SignsIn(text, "><~");
    const int g = (signs & 1) ? findBound(text, u'>', plain) : 0;
    const int l = (signs & 2) ? findBound(text, u'<', plain) : 0;
    const int d = (signs & 4) ? findMark(text, u'~', plain) : 0;
    SpecialTexts found;
    specialsAt(text, g, l, d, found);
    return found;
}

void DiceValueClass::specialsAt(QStringView text, int g, int l, int d, SpecialTexts &found)
{
    // Each special runs from its sign up to the next special's sign or the end.
    const int at[3] = {g, l, d};
    for (int i = 0; i < 3; ++i) {
        if (at[i] == 0)
            continue;
        int next = int(text.size()) + 1;
        for (const int other : at)
            if (other > at[i] && other < next)
                next = other;
        found.texts[i] = text.mid(at[i], next - at[i] - 1);
        if (found.cut == 0 || at[i] < found.cut)
            found.cut = at[i];
    }
}

int DiceValueClass::GetSpecials(QString &text)
{
    const NodeKey *const *keys = kSpecialKeys;
    // Most terms have no special: none of the three characters, nothing to search for.
    if (Text::SignsIn(text, "><~") == 0) {
        clearSpecials();
        return 0;
    }
    for (std::optional<PlainSpecial> &plain : mPlainSpecials)
        plain.reset();
    const SpecialTexts found = findSpecials(text);
    RollPtr rolls[3];
    for (int i = 0; i < 3; ++i)
        if (found.texts[i])
            rolls[i] = computeSpecial(i, found.texts[i]->toString());
    if (found.cut != 0)
        text.truncate(found.cut - 1);
    for (int i = 0; i < 3; ++i)
        StoreValue(*keys[i], rolls[i] ? Variant(rolls[i]) : Variant());
    // A bag made already is read as it is: the rolls go into it at once.
    if (!properties.unmade())
        for (int i = 0; i < 3; ++i)
            makePlainSpecial(i);
    return found.cut;
}

bool DiceValueClass::readPlainNumbers(const SpecialTexts &found, int (&values)[3])
{
    for (int i = 0; i < 3; ++i) {
        if (!found.texts[i])
            continue;
        const QStringView text = *found.texts[i];
        if (!isPlainNumber(text))
            return false;
        int value = 0;
        for (const QChar c : text)
            value = value * 10 + (c.unicode() - u'0');
        values[i] = value;
    }
    return true;
}

namespace {

bool mayKeepPlainNow(int count)
{
    return RollClass::MayNestDeeper() && TermHelpers::TermNestingDepth() < DiceTerms::kMaxTermNesting
        && RollValues::RollWorkLeftFor(count * kNumberRollWork);
}

} // namespace

bool DiceValueClass::takePlainSpecials(QStringView text, const PlainScan &scan, PlainOutcome &outcome)
{
    const SpecialTexts &found = scan.specials;
    const int count = int(found.texts[0].has_value()) + found.texts[1].has_value() + found.texts[2].has_value();
    // Each one in turn would find the work left for it: so all of them together.
    if (!mayKeepPlainNow(count))
        return false;
    outcome.specialsCurrentSet = EvalServices::CurrentDiceSetName();
    for (int i = 0; i < 3; ++i) {
        if (!found.texts[i])
            continue;
        RollValues::SpendRollWork(kNumberRollWork);
        outcome.specials |= quint8(1 << i);
        outcome.specialValues[i] = double(scan.specialValues[i]);
        outcome.specialFrom[i] = found.texts[i]->data() - text.data();
        outcome.specialLength[i] = found.texts[i]->size();
    }
    return true;
}

RollPtr DiceValueClass::computeSpecial(int index, const QString &text)
{
    // Kept plain only where making the roll later gives the very roll made
    // now: no refusal for depth, and work the budget holds in any steps.
    if (isPlainNumber(text) && mayKeepPlainNow(1)) {
        RollValues::SpendRollWork(kNumberRollWork);
        mPlainSpecials[index] = PlainSpecial{text, double(text.toInt()), mDirectives(), DiceSet(),
                                             EvalServices::CurrentDiceSetName(), std::nullopt};
        return nullptr;
    }
    const RollPtr roll = newNestedRoll();
    roll->Calculate(DiceSet(), text, false);
    return roll;
}

int DiceValueClass::specialIndex(const QString &key)
{
    for (int i = 0; i < 3; ++i)
        if (key.constData() == kSpecialKeys[i]->name().constData())
            return i;
    for (int i = 0; i < 3; ++i)
        if (Text::Equals(key, *kSpecialKeys[i]))
            return i;
    return -1;
}

std::optional<DiceValueClass::PlainSpecial> *DiceValueClass::plainSpecial(const NodeKey &key) const
{
    // The engine passes the keys themselves.
    for (int i = 0; i < 3; ++i)
        if (&key == kSpecialKeys[i])
            return mPlainSpecials[i] ? &mPlainSpecials[i] : nullptr;
    const int i = specialIndex(key);
    return i >= 0 && mPlainSpecials[i] ? &mPlainSpecials[i] : nullptr;
}

DICE::SetSpecial DiceValueClass::special(const NodeKey &key) const
{
    if (const std::optional<PlainSpecial> *plain = plainSpecial(key))
        return {nullptr, (*plain)->value};
    const Variant &held = OwnValue(key);
    return {held.isNil() ? nullptr : held.as<RollClass>(), std::nullopt};
}

void DiceValueClass::setSpecialValue(const NodeKey &key, double value)
{
    if (std::optional<PlainSpecial> *plain = plainSpecial(key))
        (*plain)->value = value;
    else if (const RollPtr roll = OwnValue(key).as<RollClass>())
        roll->SetResult(value);
}

void DiceValueClass::clearSpecials()
{
    for (int i = 0; i < 3; ++i) {
        mPlainSpecials[i].reset();
        if (!OwnValue(*kSpecialKeys[i]).isNil())
            StoreValue(*kSpecialKeys[i], Variant());
    }
}

void DiceValueClass::tellPlainSpecials(const QString &name)
{
    for (std::optional<PlainSpecial> &plain : mPlainSpecials)
        if (plain)
            plain->toldSet = name;
}

RollPtr DiceValueClass::takePlainSpecialNode(int index) const
{
    if (!mPlainSpecials[index])
        return nullptr;
    const PlainSpecial plain = std::move(*mPlainSpecials[index]);
    mPlainSpecials[index].reset();
    // Computed as it was: paid for then, in the current set of then, inside a
    // term (so the repetition counts of the roll in progress stay as they are).
    const RollValues::WorkPaidFor paid;
    const EvalServices::CurrentSetAsItWas currentSet(plain.currentSet);
    const int depth = std::exchange(TermHelpers::TermNestingDepth(), 1);
    auto *self = const_cast<DiceValueClass *>(this);
    const RollPtr roll = RollClass::New(plain.directives, Variant(self->selfPointer()));
    roll->Calculate(plain.diceSet, plain.text, false);
    TermHelpers::TermNestingDepth() = depth;
    if (plain.toldSet)
        roll->SetDiceSet(*plain.toldSet);
    roll->SetResult(plain.value);
    return roll;
}

void DiceValueClass::makePlainSpecial(int index) const
{
    if (const RollPtr roll = takePlainSpecialNode(index))
        const_cast<DiceValueClass *>(this)->StoreValue(*kSpecialKeys[index], roll);
}
