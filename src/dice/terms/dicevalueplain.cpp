// The plain evaluator: a term whose text holds no "[" outside sections. It
// cuts the condition block, the quoted texts, sound tokens and directives
// and the dice-set qualifier, decides the kind (reference, forced roll
// request, dice term or number), computes it and applies the condition.
#include "dice/terms/dicevalueclass.h"

#include "dice/eval/dicemodule.h"
#include "dice/eval/evalservices_p.h"
#include "dice/eval/rollclass.h"
#include "dice/terms/rollcondition.h"
#include "dice/terms/rollresult.h"
#include "dice/terms/termhelpers_p.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "storage/plainfilename.h"

#include <algorithm>
#include <array>
#include <string_view>

using namespace TermKeys;

namespace {

// The dice letter of a term's text, letter case ignored: the first "d",
// else the first "m", else the first "n"; kind 0, 1, 2 in that order and its
// position from 1, or kind -1 and position 0 when there is none.
struct DiceLetter {
    int kind = -1;
    int pos = 0;
};

DiceLetter diceLetter(QStringView text)
{
    int firstM = 0, firstN = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 128)
            continue;
        const char16_t lower = c | 0x20;
        if (lower == u'd')
            return {0, int(i) + 1};
        if (lower == u'm' && firstM == 0)
            firstM = int(i) + 1;
        else if (lower == u'n' && firstN == 0)
            firstN = int(i) + 1;
    }
    if (firstM != 0)
        return {1, firstM};
    if (firstN != 0)
        return {2, firstN};
    return {};
}

// What an ASCII character is to the pass over a text without marks: a mark
// (the text needs its node), a character the pass skips, a dice letter or
// one of the specials' signs. The characters other than marks are those
// TermHelpers::HoldsNoMarks lets through.
enum CharClass : quint8 { Mark, Skipped, LetterD, LetterM, LetterN, Greater, Less, Tilde };

constexpr std::array<quint8, 128> kCharClasses = [] {
    std::array<quint8, 128> classes{};
    for (const char c : std::string_view("0123456789. =+-"))
        classes[size_t(c)] = Skipped;
    for (const auto &[c, kind] : {std::pair{'d', LetterD}, {'D', LetterD}, {'m', LetterM}, {'M', LetterM},
                                  {'n', LetterN}, {'N', LetterN}, {'>', Greater}, {'<', Less}, {'~', Tilde}})
        classes[size_t(c)] = kind;
    return classes;
}();

// A count, sides or number of a few digits alone, as they mostly are: read
// here at once, to the value the roll text's own reading gives.
bool fewDigits(QStringView text, double &value)
{
    if (text.isEmpty() || text.size() > 9)
        return false;
    int read = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < u'0' || u > u'9')
            return false;
        read = read * 10 + (u - u'0');
    }
    value = read;
    return true;
}

double countOrSides(QStringView text)
{
    double value;
    return fewDigits(text, value) ? value : Numbers::val(text, nullptr);
}

// The "NormalType" of a dice letter's kind.
const QString &normalType(int kind)
{
    static const QString kinds[3] = {QStringLiteral("Dice"), QStringLiteral("Maximum"), QStringLiteral("Minimum")};
    return kinds[kind];
}

} // namespace

bool DiceValueClass::scanPlain(QStringView text, PlainScan &scan)
{
    // Where the first of each stands, from 1: "d", "m", "n", then ">" and
    // "<" standing alone, and "~".
    int at[6] = {};
    quint8 signs = 0;
    const char16_t *const chars = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i];
        const quint8 kind = c < 128 ? kCharClasses[c] : quint8(Mark);
        if (kind == Skipped)
            continue;
        if (kind == Mark)
            return false;
        const int first = kind - LetterD;
        if (kind >= Greater) {
            signs |= quint8(1 << (kind - Greater));
            // A bound sign doubled («>>») is none.
            if (kind != Tilde && ((i > 0 && chars[i - 1] == c) || (i + 1 < size && chars[i + 1] == c)))
                continue;
        }
        if (at[first] == 0)
            at[first] = int(i) + 1;
    }
    const int kind = at[0] != 0 ? 0 : at[1] != 0 ? 1 : at[2] != 0 ? 2 : -1;
    scan.letterKind = kind;
    scan.letterPos = kind < 0 ? 0 : at[kind];
    scan.signs = signs;
    if (scan.letterPos == 0 || signs == 0)
        return true;
    // ">=" and "<=" are no bounds.
    for (int bound = 3; bound < 5; ++bound)
        if (at[bound] != 0 && at[bound] < size && chars[at[bound]] == u'=')
            at[bound] = 0;
    specialsAt(text, at[3], at[4], at[5], scan.specials);
    return true;
}

bool DiceValueClass::MayComputePlain(QStringView text, PlainScan &scan)
{
    if (!scanPlain(text, scan))
        return false;
    return scan.signs == 0 || scan.letterPos == 0 || readPlainNumbers(scan.specials, scan.specialValues);
}

bool DiceValueClass::ComputePlain(QStringView text, PlainOutcome &outcome)
{
    PlainScan scan;
    return MayComputePlain(text, scan) && ComputePlain(text, outcome, scan);
}

bool DiceValueClass::ComputePlain(QStringView text, PlainOutcome &outcome, const PlainScan &scan)
{
    outcome.stringOnly = text.isEmpty();
    outcome.calcLength = text.size();
    if (scan.letterPos == 0) {
        const QStringView number = text.startsWith(u'~') ? text.mid(1) : text;
        double value;
        plainNumberRecord(outcome.record, fewDigits(number, value) ? value : DICE::NumberInRollText(number));
        outcome.dice = false;
    } else {
        const int letterPos = scan.letterPos;
        outcome.dice = true;
        outcome.normalKind = std::max(scan.letterKind, 0);
        if (scan.signs != 0) {
            if (!takePlainSpecials(text, scan, outcome))
                return false;
            if (scan.specials.cut != 0)
                text.truncate(scan.specials.cut - 1);
            outcome.calcLength = text.size();
        }
        double numDice = countOrSides(text.left(letterPos - 1));
        if (TermHelpers::ToCount(numDice) == 0) {
            numDice = 1;
            outcome.filledCount = true;
        }
        double sides = countOrSides(text.mid(letterPos));
        if (TermHelpers::ToCount(sides) == 0) {
            sides = 20;
            outcome.filledSides = true;
        }
        numDice = std::max(1.0, numDice);
        outcome.numDice = numDice;
        outcome.sides = sides;
        outcome.specialValues[2] = std::max(outcome.specialValues[2], 0.0);
        const DICE::SetSpecial greater = outcome.special(0);
        const DICE::SetSpecial less = outcome.special(1);
        const DICE::RolledSet rolled =
            DICE::RollDiceSet(outcome.record.dice, TermHelpers::ToCount(numDice), TermHelpers::ToCount(sides), greater,
                              less, outcome.special(2), DICE::DiceKind(outcome.normalKind));
        RollResult::TotalInto(outcome.record, rolled.drop);
        const double total = outcome.record.total;
        const bool holds = (!greater || greater.Value() < total) && (!less || total < less.Value());
        outcome.gaveUp = TermHelpers::GaveUpMark(holds, rolled.sets, DICE::kMaxBoundRerolls);
    }
    return true;
}

void DiceValueClass::adoptOutcome(const QString &text, PlainOutcome &&outcome)
{
    keepSoundNamesPlain();
    storeUnlessHeld(StringOnly, outcome.stringOnly);
    storeUnlessHeld(RollType, qint32(KindTerm));
    if (outcome.dice) {
        StoreUnlessSame(NormalType, normalType(outcome.normalKind));
        if (outcome.anySpecial()) {
            // Computed in the term's set under its directives; the set passed
            // down once the term is computed reaches them.
            for (int i = 0; i < 3; ++i) {
                if ((outcome.specials >> i) & 1)
                    mPlainSpecials[i] = PlainSpecial{text.mid(outcome.specialFrom[i], outcome.specialLength[i]),
                                                     outcome.specialValues[i],
                                                     mDirectives(), DiceSet(), outcome.specialsCurrentSet, DiceSet()};
                else
                    mPlainSpecials[i].reset();
                StoreValue(*kSpecialKeys[i], Variant());
            }
            if (!properties.unmade())
                for (int i = 0; i < 3; ++i)
                    makePlainSpecial(i);
        } else {
            clearSpecials();
        }
        if (outcome.filledCount)
            StoreValue(DefaultNumDice, true);
        if (outcome.filledSides)
            StoreValue(DefaultDiceType, true);
        StoreValue(NumDice, outcome.numDice);
        StoreValue(DiceType, outcome.sides);
        keepRecord(std::move(outcome.record));
        StoreUnlessSame(GaveUp, outcome.gaveUp);
    } else {
        keepRecord(std::move(outcome.record));
        clearSpecials();
        StoreValue(NumDice, qint32(0));
        StoreValue(DiceType, qint32(0));
    }
    StoreValue(Conditional, Variant());
    endPlainCalc(text.left(outcome.calcLength), !outcome.anySpecial());
}

void DiceValueClass::endPlainCalc(const QString &text, bool mayHoldNoNode)
{
    StoreValue(Calc, text);
    if (const QString *round = OwnValue(Round).stringIf(); !round || round->constData() != DefaultRound().constData())
        StoreValue(Round, DefaultRound());
    // The set is passed down to the nodes the term holds. A plain number or
    // dice term of unmade nested rolls and bag, no bound, drop or condition
    // holds none: only its record and its unmade rolls take the name.
    if (mayHoldNoNode && properties.unmade()
        && (mPending.bits & (NestedRolls | NestedLinked)) == (NestedRolls | NestedLinked)
        && OwnValue(Conditional).isNil()) {
        if (const QString *held = OwnValue(CalcKeys::DiceSet).stringIf()) {
            mPending.termDiceSet = *held;
            if (mRecord)
                mRecord->diceSet = *held;
            return;
        }
    }
    SetDiceSet(DiceSet());
}

void DiceValueClass::DoCalcNormal()
{
    QString text = calc();
    const bool plain = TermHelpers::HoldsNoMarks(text);
    if (plain) {
        // The record's set and directives as they stand before the term rolls.
        PlainOutcome outcome;
        outcome.record.diceSet = DiceSet();
        outcome.record.directives = mDirectives();
        if (ComputePlain(text, outcome)) {
            adoptOutcome(text, std::move(outcome));
            return;
        }
    }
    // A plain text's "Calc" stays as it is.
    const QString block = plain ? QString() : DoConditional(text);
    // A plain text holds no quote, sound or directive marker to cut.
    if (!plain)
        text = SetNonCalcItems(text, QString(), nullptr);
    keepSoundNamesPlain();
    storeUnlessHeld(StringOnly, text.isEmpty());
    if (!plain)
        takeDiceSetQualifier(text);

    bool found = false;
    bool nodesHeld = !plain; // a marked text may have made nodes anywhere
    static const QString linkMark = QStringLiteral("_"), variableMark = QStringLiteral("$"),
                         tableMark = QStringLiteral("|");
    for (const auto &[mark, code] :
         {std::pair{&linkMark, KindLinkedRoll}, {&variableMark, KindVariable}, {&tableMark, KindTable}}) {
        const int pos = plain ? 0 : DICE::FindStr(text, *mark, 1);
        if (pos != 0) {
            calcReference(text, code, pos);
            found = true;
            break;
        }
    }
    if (!found) {
        if (!plain && DICE::FindStr(text, QStringLiteral("?"), 1) != 0) {
            calcForcedRoll(text);
        } else {
            const DiceLetter found = diceLetter(text);
            const int letter = found.pos;
            const QString &typeName = normalType(std::max(found.kind, 0));
            storeUnlessHeld(RollType, qint32(KindTerm));
            if (letter != 0)
                nodesHeld = calcDiceTerm(text, letter, typeName);
            else
                calcNumberTerm(text);
        }
    }
    applyCondition(block);
    endPlainCalc(text, plain && !nodesHeld);
}

void DiceValueClass::takeDiceSetQualifier(QString &text)
{
    const int a = DICE::FindStr(text, QStringLiteral("@"), 1);
    if (a == 0)
        return;
    const int b = Text::InStrExact(a + 1, text, QStringLiteral("@"));
    if (b == 0)
        return;
    SetDiceSet(text.mid(a, b - a - 1));
    text = text.left(a - 1) + text.mid(b);
}

void DiceValueClass::keepSoundNamesPlain()
{
    // A sound token may come from a table, a variable or a peer's forced
    // roll: it names a file inside the sound folders and nothing else.
    const auto sounds = OwnValue(CalcKeys::RollSounds).as<VariantListClass>();
    if (!sounds || sounds->IsEmpty())
        return;
    QList<Variant> plain;
    for (const Variant &item : sounds->ListData) {
        const QString name = FileNames_PathsModule::PlainFileName(item.toString());
        if (!name.isEmpty())
            plain.append(name == item.toString() ? item : Variant(name));
    }
    sounds->ListData = plain;
}

bool DiceValueClass::calcDiceTerm(QString &text, int letterPos, const QString &normalType)
{
    StoreUnlessSame(NormalType, normalType);
    GetSpecials(text);

    double numDice = Numbers::val(QStringView(text).left(letterPos - 1), nullptr);
    if (TermHelpers::ToCount(numDice) == 0) {
        numDice = 1;
        StoreValue(DefaultNumDice, true);
    }
    double sides = Numbers::val(QStringView(text).mid(letterPos), nullptr);
    if (TermHelpers::ToCount(sides) == 0) {
        sides = 20;
        StoreValue(DefaultDiceType, true);
    }
    numDice = std::max(1.0, numDice);
    StoreValue(NumDice, numDice);
    StoreValue(DiceType, sides);

    if (const DICE::SetSpecial drop = special(NumDrop))
        setSpecialValue(NumDrop, std::max(drop.Value(), 0.0));
    const DICE::SetSpecial greater = special(GreaterThan);
    const DICE::SetSpecial less = special(LessThan);
    const DICE::SetSpecial drop = special(NumDrop);

    DieRecordData record;
    const DICE::RolledSet rolled =
        DICE::RollDiceSet(record.dice, TermHelpers::ToCount(numDice), TermHelpers::ToCount(sides), greater, less,
                          drop, DICE::DiceKindNamed(normalType));
    record.directives = mDirectives();
    record.diceSet = EvalServices::CurrentDiceSet();
    RollResult::TotalInto(record, rolled.drop);
    const double total = record.total;
    keepRecord(std::move(record));
    const bool holds = (!greater || greater.Value() < total) && (!less || total < less.Value());
    StoreUnlessSame(GaveUp, TermHelpers::GaveUpMark(holds, rolled.sets, DICE::kMaxBoundRerolls));
    return greater || less || drop;
}

void DiceValueClass::calcNumberTerm(const QString &text)
{
    const double number = DICE::NumberInRollText(text.startsWith(u'~') ? text.mid(1) : text);
    keepResult(number);
    clearSpecials();
    StoreValue(NumDice, qint32(0));
    StoreValue(DiceType, qint32(0));
}

void DiceValueClass::applyCondition(const QString &block)
{
    if (block.isEmpty() || !holdsRecord()) {
        // A forced roll request has no value to test: its block is skipped.
        StoreValue(Conditional, Variant());
        return;
    }
    const auto condition = RollCondition::New(mDirectives(), Variant(selfPointer()));
    if (condition->Setup(DiceSet(), block, recordValue())) {
        setRecordValue(condition->Calculate(recordValue()));
        StoreValue(Conditional, condition);
    } else {
        StoreValue(Conditional, Variant());
    }
}
