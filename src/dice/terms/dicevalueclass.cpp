#include "dice/terms/dicevalueclass.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/evalservices_p.h"
#include "dice/eval/rollclass.h"
#include "dice/eval/termstyle_p.h"
#include "dice/sets/rollvalues.h"
#include "dice/terms/rollcondition.h"
#include "dice/terms/rollresult.h"
#include "dice/terms/termhelpers_p.h"
#include "dice/terms/termhooks.h"
#include "platform/dictionary.h"
#include "platform/memory.h"
#include "platform/text.h"
#include "tables/tableclass.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace TermKeys {
const NodeKey Calc{QStringLiteral("Calc")};
const NodeKey Calculated{QStringLiteral("Calculated")};
const NodeKey Rolls{QStringLiteral("Rolls")};
const NodeKey Conditional{QStringLiteral("Conditional")};
const NodeKey DefaultDiceType{QStringLiteral("DefaultDiceType")};
const NodeKey DefaultNumDice{QStringLiteral("DefaultNumDice")};
const NodeKey DiceType{QStringLiteral("DiceType")};
const NodeKey GaveUp{QStringLiteral("GaveUp")};
const NodeKey GreaterThan{QStringLiteral("GreaterThan")};
const NodeKey LessThan{QStringLiteral("LessThan")};
const NodeKey MinIndex{QStringLiteral("MinIndex")};
const NodeKey NumDice{QStringLiteral("NumDice")};
const NodeKey NumDrop{QStringLiteral("NumDrop")};
const NodeKey SetNum{QStringLiteral("SetNum")};
const NodeKey LinkedRoll{QStringLiteral("LinkedRoll")};
const NodeKey LinkedRollName{QStringLiteral("LinkedRollName")};
const NodeKey RollType{QStringLiteral("RollType")};
const NodeKey ScriptResult{QStringLiteral("ScriptResult")};
const NodeKey ResultOnlyOnly{QStringLiteral("ResultOnlyOnly")};
const NodeKey Round{QStringLiteral("Round")};
const NodeKey MethodName{QStringLiteral("MethodName")};
const NodeKey StringOnly{QStringLiteral("StringOnly")};
const NodeKey NormalType{QStringLiteral("NormalType")};
// Written only on a term whose text began with a minus sign.
const NodeKey Negated{QStringLiteral("Negated")};
} // namespace TermKeys

const QString &TermKeys::DefaultRound()
{
    static const QString word = QStringLiteral("Default");
    return word;
}

namespace TermHelpers {

namespace {

// Not-a-number sorts below every number, so the order stays total.
bool below(double a, double b) { return std::isnan(a) ? !std::isnan(b) : (!std::isnan(b) && a < b); }

double sortKey(const Variant &item)
{
    if (item.isObject())
        if (const auto node = item.as<BaseCalcClass>())
            return node->GetValue();
    return item.toDouble();
}

} // namespace

namespace {

enum class SortOrder { Ascending, Descending, None, Unknown };

SortOrder sortOrder(const QString &order)
{
    // The order is nearly always the very text read last (the directive's
    // cell, or a word of the program's): its word is known then.
    thread_local QString known;
    thread_local SortOrder knownOrder = SortOrder::Unknown;
    if (!order.isEmpty() && order.constData() == known.constData() && order.size() == known.size())
        return knownOrder;
    const SortOrder read = Text::Equals(order, QStringLiteral("Descending")) ? SortOrder::Descending
                           : Text::Equals(order, QStringLiteral("Ascending")) ? SortOrder::Ascending
                           : Text::Equals(order, QStringLiteral("None"))      ? SortOrder::None
                                                                               : SortOrder::Unknown;
    known = order;
    knownOrder = read;
    return read;
}

} // namespace

void CheckSortDirective(const TablePtr &directives)
{
    // Cells unchanged since their order was read as a known one hold it
    // still; revisions are never reused. A cell holding an object is read
    // anew each time, as its text may change while the cells do not.
    thread_local quint64 knownRevision = 0;
    const quint64 revision = directives->CellsRevision();
    if (revision != 0 && revision == knownRevision)
        return;
    const QString order = TermStyle::SortDirective(directives);
    SortByValue(nullptr, order);
    static const QString kSort = QStringLiteral("Sort");
    const Variant cell = directives->ValueForKey(kSort, QString());
    knownRevision = sortOrder(order) != SortOrder::Unknown && (cell.isString() || cell.isNil()) ? revision : 0;
}

void SortByValue(const VariantListPtr &list, const QString &order)
{
    const SortOrder word = sortOrder(order);
    const bool descending = word == SortOrder::Descending;
    if (!descending && word != SortOrder::Ascending) {
        if (word != SortOrder::None)
            Prompts::MsgBox_vl(QStringLiteral("Unknown sort order in BaseCalcClass.SortRolls()"));
        return;
    }
    if (!list || list->Count() < 2)
        return;
    const int n = list->Count();
    // The keys are read once each; the items move only once, at the end.
    QVarLengthArray<double, 32> keys(n);
    for (int i = 0; i < n; ++i)
        keys[i] = sortKey(list->ListData.at(i));
    const auto before = [&](int x, int y) { return descending ? below(keys[y], keys[x]) : below(keys[x], keys[y]); };
    // Dice already in order (a second showing, dice rolled in order) stay as
    // they are, which is what the stable sort would leave.
    bool ordered = true;
    for (int i = 1; i < n && ordered; ++i)
        ordered = !before(i, i - 1);
    if (ordered)
        return;
    QVarLengthArray<int, 32> positions(n);
    std::iota(positions.begin(), positions.end(), 0);
    // A handful of dice sorts by insertion, which needs no buffer; both sorts
    // are stable, so they give the same order.
    if (n <= 32) {
        for (int i = 1; i < n; ++i) {
            const int moving = positions[i];
            int j = i;
            for (; j > 0 && before(moving, positions[j - 1]); --j)
                positions[j] = positions[j - 1];
            positions[j] = moving;
        }
    } else {
        std::stable_sort(positions.begin(), positions.end(), before);
    }
    // The items follow their positions cycle by cycle, in place: item k
    // becomes the item that was at positions[k].
    Variant *items = list->ListData.data();
    for (int start = 0; start < n; ++start) {
        if (positions[start] == start)
            continue;
        Variant held = std::move(items[start]);
        int k = start;
        while (positions[k] != start) {
            const int from = positions[k];
            items[k] = std::move(items[from]);
            positions[k] = k;
            k = from;
        }
        items[k] = std::move(held);
        positions[k] = k;
    }
}

int &ReferenceDepth()
{
    static int depth = 0;
    return depth;
}
int &ReferenceRefusals()
{
    static int refusals = 0;
    return refusals;
}
namespace {
qint64 gRepetitionCap = 0;
}
qint64 RepetitionCap() { return gRepetitionCap > 0 ? gRepetitionCap : DICE::kMaxDiceInSet; }
void SetRepetitionCap(qint64 cap) { gRepetitionCap = cap; }
} // namespace TermHelpers

using namespace TermKeys;

// --- Construction ---------------------------------------------------------------------

namespace {

// Every key of a new term at its default, in the order the term stores them;
// the nested rolls are made per term.
const Dictionary &termPrototype()
{
    static const Dictionary prototype = BaseCalcClass::Prototype({
        {Calc, QString()},
        {Calculated, false},
        {Rolls, Variant()},
        {Conditional, Variant()},
        {DefaultDiceType, false},
        {DefaultNumDice, false},
        {DiceType, qint32(-1)},
        {GaveUp, false},
        {GreaterThan, Variant()},
        {LessThan, Variant()},
        {MinIndex, qint32(-1)},
        {NumDice, qint32(-1)},
        {NumDrop, Variant()},
        {CalcKeys::Result, Variant()},
        {SetNum, Variant()},
        {LinkedRoll, Variant()},
        {LinkedRollName, QString()},
        {RollType, qint32(DiceValueClass::KindTerm)},
        {ScriptResult, Variant()},
        {ResultOnlyOnly, false},
        {Round, DefaultRound()},
        {MethodName, QString()},
        {StringOnly, false},
        {NormalType, QStringLiteral("Dice")},
    });
    return prototype;
}

} // namespace

DiceValueClass::DiceValueClass(const QString &diceSet, const TablePtr &directives, const Variant &parent)
    : BaseCalcClass(directives, parent, termPrototype())
{
    mPending.bits = NestedRolls | NestedSetNum | NestedLinked | NestedScript;
    mPending.directives = mDirectives();
    const Variant &createdSet = OwnValue(CalcKeys::DiceSet);
    mPending.createdDiceSet = createdSet.toString();
    // The dice set reaches the two rolls the dice-set request serves.
    mPending.termDiceSet = diceSet;
    // Mostly the term is made in the current set, which it holds already.
    if (const QString *held = createdSet.stringIf(); !held || *held != diceSet)
        StoreValue(CalcKeys::DiceSet, diceSet);
}

const DiceValueClass::NestedKey DiceValueClass::kNestedKeys[4] = {
    {&Rolls, NestedRolls}, {&SetNum, NestedSetNum}, {&LinkedRoll, NestedLinked}, {&ScriptResult, NestedScript}};

quint8 DiceValueClass::nestedBit(const QString &key)
{
    // Callers mostly pass the key strings themselves.
    for (const NestedKey &nested : kNestedKeys)
        if (key.constData() == nested.key->name().constData())
            return nested.bit;
    for (const NestedKey &nested : kNestedKeys)
        if (Text::Equals(key, *nested.key))
            return nested.bit;
    return 0;
}

void DiceValueClass::makeNested(const QString &key, quint8 bit) const
{
    // Making a roll that nobody has seen yet changes nothing anyone has read.
    auto *self = const_cast<DiceValueClass *>(this);
    mPending.bits &= quint8(~bit);
    const RollPtr roll = RollClass::New(mPending.directives);
    const bool followsTerm = bit == NestedRolls || bit == NestedLinked;
    const QString &diceSet = followsTerm ? mPending.termDiceSet : mPending.createdDiceSet;
    if (roll->DiceSet() != diceSet)
        roll->SetDiceSet(diceSet);
    if (bit == NestedRolls) {
        if (mPending.rollsDropped)
            roll->Drop(*mPending.rollsDropped);
        if (mPending.rollsUnderline)
            roll->SetUnderline(*mPending.rollsUnderline);
    }
    roll->setMParent(Variant(self->selfPointer()));
    self->StoreValue(key, roll);
    if (!mPending.bits)
        mPending = PendingRolls();
}

void DiceValueClass::CompleteProperties() const
{
    BaseCalcClass::CompleteProperties();
    for (const NestedKey &nested : kNestedKeys)
        if (mPending.bits & nested.bit)
            makeNested(*nested.key, nested.bit);
    makePlainCount();
    for (int i = 0; i < 3; ++i)
        makePlainSpecial(i);
    makeRecord();
}

void DiceValueClass::CompleteProperty(const QString &key) const
{
    BaseCalcClass::CompleteProperty(key);
    if (mPending.bits)
        if (const quint8 bit = nestedBit(key); mPending.bits & bit)
            makeNested(key, bit);
    if (mPlainSpecials[0] || mPlainSpecials[1] || mPlainSpecials[2])
        if (const int i = specialIndex(key); i >= 0)
            makePlainSpecial(i);
    if (mPlainCount && SetNum.isNamedBy(key))
        makePlainCount();
    if (mRecord && CalcKeys::Result.isNamedBy(key))
        makeRecord();
}

void DiceValueClass::CompleteHeldData() const
{
    makePlainCount();
    for (int i = 0; i < 3; ++i)
        makePlainSpecial(i);
    makeRecord();
}

void DiceValueClass::keepPlainCount(const QString &diceSet)
{
    mPending.bits &= quint8(~NestedSetNum);
    StoreValue(SetNum, Variant());
    mPlainCount = PlainCount{mDirectives(), diceSet};
    // A bag made already is read as it is: the roll goes into it at once.
    if (!properties.unmade())
        makePlainCount();
}

void DiceValueClass::makePlainCount() const
{
    if (const RollPtr count = takePlainCountNode())
        const_cast<DiceValueClass *>(this)->StoreValue(SetNum, count);
}

RollPtr DiceValueClass::takePlainCountNode() const
{
    if (!mPlainCount)
        return nullptr;
    const PlainCount plain = std::move(*mPlainCount);
    mPlainCount.reset();
    // The roll paid for it when the term was computed.
    const RollValues::WorkPaidFor paid;
    auto *self = const_cast<DiceValueClass *>(this);
    // What computing the empty text leaves: the set, and the count raised to one.
    const RollPtr count = RollClass::New(plain.directives, Variant(self->selfPointer()));
    count->SetDiceSet(plain.diceSet);
    count->SetResult(1);
    return count;
}

DictionaryPtr DiceValueClass::MakeBag() const
{
    // The bag is being made: the slots can no longer be stored into.
    const RollResultPtr record = takeRecordNode();
    RollPtr specials[3];
    for (int i = 0; i < 3; ++i)
        specials[i] = takePlainSpecialNode(i);
    const RollPtr count = takePlainCountNode();
    DictionaryPtr bag = BaseCalcClass::MakeBag();
    if (record)
        bag->setValue(CalcKeys::Result, record);
    for (int i = 0; i < 3; ++i)
        if (specials[i])
            bag->setValue(*kSpecialKeys[i], specials[i]);
    if (count)
        bag->setValue(SetNum, count);
    return bag;
}

RollResultPtr DiceValueClass::takeRecordNode() const
{
    if (!mRecord)
        return nullptr;
    DieRecordData data = std::move(*mRecord);
    mRecord.reset();
    // The roll paid for the record when it was computed.
    const RollValues::WorkPaidFor paid;
    return RollResult::FromData(std::move(data), Variant(const_cast<DiceValueClass *>(this)->selfPointer()));
}

void DiceValueClass::makeRecord() const
{
    if (const RollResultPtr record = takeRecordNode())
        const_cast<DiceValueClass *>(this)->StoreValue(CalcKeys::Result, record);
}

void DiceValueClass::plainNumberRecord(DieRecordData &record, double value)
{
    // What making the record's node would cost the roll.
    RollValues::SpendRollWork(RollValues::kRollNodeWork);
    record.total = value;
}

DieRecordData DiceValueClass::numberRecord(double value)
{
    DieRecordData record;
    plainNumberRecord(record, value);
    record.directives = mDirectives();
    record.diceSet = EvalServices::CurrentDiceSet();
    return record;
}

void DiceValueClass::keepRecord(DieRecordData &&record)
{
    if (!OwnValue(CalcKeys::Result).isNil())
        StoreValue(CalcKeys::Result, Variant());
    mRecord = std::move(record);
    // A bag made already is read as it is: the record goes into it at once.
    if (!properties.unmade())
        makeRecord();
}

bool DiceValueClass::holdsRecord() const { return mRecord || result(); }

double DiceValueClass::recordValue() const
{
    if (mRecord)
        return mRecord->total;
    const RollResultPtr record = result();
    return record ? record->GetValue() : 0;
}

void DiceValueClass::setRecordValue(double value)
{
    if (mRecord)
        mRecord->total = value;
    else if (const RollResultPtr record = result())
        record->SetResult(value);
}

void DiceValueClass::dropRecord(bool dropped)
{
    if (mRecord)
        mRecord->dropped = dropped;
    else if (const RollResultPtr record = result())
        record->Drop(dropped);
}

QString DiceValueClass::recordSortOrder()
{
    if (!mRecord || mRecord->dice.empty())
        return QString();
    const TablePtr own = mDirectives();
    if (mRecord->directives == own)
        return TermStyle::SortDirective(*this, own);
    return TermStyle::SortOrderIn(*this, mRecord->directives);
}

void DiceValueClass::storeNested(const QString &key, const Variant &value)
{
    mPending.bits &= quint8(~nestedBit(key));
    StoreValue(key, value);
}

DiceValuePtr DiceValueClass::New(const QString &diceSet, const TablePtr &directives, const Variant &parent)
{
    return Memory::MakeShared<DiceValueClass>(diceSet, directives, parent);
}

BaseCalcPtr DiceValueClass::NewBlank(const TablePtr &directives, const Variant &parent) const
{
    return New(EvalServices::CurrentDiceSet(), directives, parent);
}

void DiceValueClass::AddSymbol(const QString &text)
{
    // Most terms get their whole text at once: it is stored as it is, shared.
    const Variant &held = OwnValue(Calc);
    if (held.isString() && held.stringIf()->isEmpty())
        StoreValue(Calc, text);
    else
        StoreValue(Calc, held.toString() + text);
}

bool DiceValueClass::HasConditional() { return conditional() != nullptr; }

QString DiceValueClass::GaveUpNotice(const Variant &mark)
{
    return Text::EndOfLine() + QStringLiteral(" -- Gave up after ")
         + QString::number(TermHelpers::GaveUpRolls(mark, DICE::kMaxBoundRerolls))
         + QStringLiteral(" rolls. --") + Text::EndOfLine();
}

// --- State helpers ----------------------------------------------------------------------

// The readers below take one look-up instead of Value's two: every key is in
// a term's bag from its construction, and a damaged stored term that lacks
// one reads nil, which the unknown-kind and rounding reports then name.
int DiceValueClass::kind() const { return OwnValue(RollType).toInteger(); }
QString DiceValueClass::calc() const { return OwnValue(Calc).toString(); }
RollPtr DiceValueClass::rollAt(const QString &key) const
{
    DiceValueClass::CompleteProperty(key);
    return OwnValue(key).as<RollClass>();
}

RollPtr DiceValueClass::madeRollAt(const QString &key) const
{
    return (mPending.bits & nestedBit(key)) ? nullptr : OwnValue(key).as<RollClass>();
}
RollResultPtr DiceValueClass::result() const { return OwnValue(CalcKeys::Result).as<RollResult>(); }
RollConditionPtr DiceValueClass::conditional() const { return OwnValue(Conditional).as<RollCondition>(); }

RollPtr DiceValueClass::newNestedRoll() { return RollClass::New(mDirectives(), Variant(selfPointer())); }

RollResultPtr DiceValueClass::newResult(double value)
{
    mRecord.reset(); // the node made here takes its place
    auto record = RollResult::New(mDirectives(), Variant(selfPointer()));
    record->SetResult(value);
    return record;
}

double DiceValueClass::rounded(double value, const QString &round, const QString &message)
{
    // Computed terms hold the shared word itself.
    if (round.constData() == DefaultRound().constData() || Text::Equals(round, DefaultRound()))
        return value;
    if (Text::Equals(round, QStringLiteral("Ceil")))
        return std::ceil(value);
    if (Text::Equals(round, QStringLiteral("Floor")))
        return std::floor(value);
    if (Text::Equals(round, QStringLiteral("Round")))
        return std::round(value);
    GlobalModule::xERROR(message);
    return value;
}

// --- Value -----------------------------------------------------------------------------

double DiceValueClass::GetValue_Override()
{
    const int t = kind();
    double v = 0;
    if (t == KindLinkedRoll || t == KindVariable || t == KindTable) {
        const RollPtr linked = rollAt(LinkedRoll);
        v = linked ? linked->GetValue() : 0;
        if (OwnValue(Negated).toBoolean())
            v = 0.0 - v;
    } else if (t == KindTerm) {
        if (!OwnValue(Calculated).toBoolean()) {
            StoreValue(Calculated, true);
            DoCalc();
        }
        if (holdsRecord())
            v = recordValue();
        else if (const RollPtr rolls = rollAt(Rolls))
            v = rolls->GetValue();
    } else if (t != KindForcedRoll) {
        GlobalModule::xERROR(QStringLiteral("What other types are there? DiceValueClass.GetValue_Override()"));
    }
    // A computed term holds the shared default word: nothing to round.
    const Variant &round = OwnValue(Round);
    if (const QString *word = round.stringIf(); word && word->constData() == DefaultRound().constData())
        return v;
    return rounded(v, round.toString(), QStringLiteral("DiceValueClass.GetValue_Override : Unkonwn rounding type"));
}

void DiceValueClass::DoCalc()
{
    if (TermHelpers::TermNestingDepth() == 0) {
        TermHelpers::RepetitionsInTerm() = 0;
        TermHelpers::RepetitionCapReported() = false;
    }
    TermHelpers::NestingGuard nesting(TermHelpers::TermNestingDepth(), DiceTerms::kMaxTermNesting);
    if (!nesting.Entered()) {
        GlobalModule::xERROR(QStringLiteral("DiceValueClass.DoCalc : the roll nests more than ")
                             + QString::number(DiceTerms::kMaxTermNesting)
                             + QStringLiteral(" terms deep; the term counts 0."));
        return;
    }
    // A leading minus negates the whole term: «-2d6» is -(2d6), not a count.
    QString text = calc();
    const bool negate = TermHelpers::TakeLeadingMinus(text);
    if (negate) {
        StoreValue(Calc, text);
        StoreValue(Negated, true);
    }
    // Most terms hold no "[" at all, which a plain scan tells at once.
    if (text.contains(u'[') && DICE::FindStr(text, QStringLiteral("["), 1) != 0)
        DoCalcBracket();
    else
        DoCalcNormal();
    if (negate && holdsRecord())
        setRecordValue(0.0 - recordValue());
}

QString DiceValueClass::DoConditional(QString &text)
{
    QString block;
    const int w = DICE::FindStr(text, QStringLiteral("if"), 1);
    if (w != 0) {
        const int e = DICE::FindStr(text, QStringLiteral("end"), w);
        if (e != 0) {
            block = text.mid(w - 1, e + 3 - w);
            text = text.left(w - 1);
        }
    }
    StoreValue(Calc, text);
    return block;
}
