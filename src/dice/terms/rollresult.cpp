#include "dice/terms/rollresult.h"

#include "core/globalmodule.h"
#include "dice/terms/rollcondition.h"
#include "dice/terms/termhelpers_p.h"
#include "dice/eval/termstyle_p.h"
#include "model/numberformatting.h"
#include "platform/dictionary.h"
#include "platform/numbers.h"
#include "platform/text.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>

using namespace TermStyle;

namespace {
const NodeKey kRolls{QStringLiteral("Rolls")};
const NodeKey kNumDrop{QStringLiteral("NumDrop")};
const NodeKey kDropThese{QStringLiteral("DropThese")};
} // namespace

namespace {
const Dictionary &recordPrototype()
{
    static const Dictionary prototype =
        BaseCalcClass::Prototype({{kNumDrop, qint32(0)}, {CalcKeys::Result, qint32(0)}, {kRolls, Variant()}});
    return prototype;
}
} // namespace

RollResult::RollResult(const TablePtr &directives, const Variant &parent)
    : BaseCalcClass(directives, parent, recordPrototype())
{
}

void RollResult::CompleteProperties() const
{
    BaseCalcClass::CompleteProperties();
    makeRolls();
}

void RollResult::CompleteProperty(const QString &key) const
{
    BaseCalcClass::CompleteProperty(key);
    if (mRollsUnmade && Text::Equals(key, kRolls))
        makeRolls();
}

void RollResult::CompleteHeldData() const
{
    if (mRolledInto)
        makeRolls();
}

void RollResult::makeRolls() const
{
    if (!mRollsUnmade)
        return;
    mRollsUnmade = false;
    if (mDice.empty() || !OwnValue(kRolls).isNil()) {
        MakeListIfNil(kRolls);
        return;
    }
    auto rolls = std::make_shared<VariantListClass>();
    rolls->ListData.reserve(qsizetype(mDice.size()));
    for (const int value : mDice)
        rolls->ListData.append(Variant(double(value)));
    mDice = {};
    const_cast<RollResult *>(this)->StoreValue(kRolls, rolls);
}

RollResultPtr RollResult::New(const TablePtr &directives, const Variant &parent)
{
    return std::make_shared<RollResult>(directives, parent);
}

BaseCalcPtr RollResult::NewBlank(const TablePtr &directives, const Variant &parent) const
{
    return New(directives, parent);
}

double RollResult::orderValue() const { return OwnValue(CalcKeys::Result).toDouble(); }

namespace {
// A die that an int holds exactly: whole, in range, and not a negative zero.
bool keptPlain(double value)
{
    return value == std::trunc(value) && value >= -2147483648.0 && value <= 2147483647.0
           && !(value == 0 && std::signbit(value));
}
// Up to this many such dice their sum stays within the whole numbers a
// double holds exactly, whatever the order of adding.
constexpr size_t kMaxPlainDice = size_t(1) << 21;
} // namespace

void RollResult::keepDie(double value)
{
    mRolledInto = true;
    if (mRollsUnmade && keptPlain(value)) {
        mDice.push_back(int(value));
        return;
    }
    if (const VariantListPtr rolls = GetRolls())
        rolls->Append(value);
}

void RollResult::Append(double value) { keepDie(value); }

void RollResult::AppendDice(std::span<const int> dice)
{
    mRolledInto = true;
    if (!mRollsUnmade) {
        for (const int value : dice)
            keepDie(value);
        return;
    }
    mDice.insert(mDice.end(), dice.begin(), dice.end());
}

void RollResult::SetResult(double value) { StoreValue(CalcKeys::Result, value); }

VariantListPtr RollResult::GetRolls() const
{
    // Only the dice list: the record's other lists stay unmade until asked for.
    makeRolls();
    return OwnValue(kRolls).as<VariantListClass>();
}

bool RollResult::holdsDice() const { return diceCount() > 0; }

int RollResult::diceCount() const
{
    if (mRollsUnmade)
        return int(mDice.size());
    const VariantListPtr rolls = OwnValue(kRolls).as<VariantListClass>();
    return rolls ? rolls->Count() : 0;
}

double RollResult::dieAt(int index) const
{
    if (mRollsUnmade)
        return double(mDice[size_t(index)]);
    return OwnValue(kRolls).as<VariantListClass>()->ListData.at(index).toDouble();
}

namespace {
// Dice span few faces: a big set is sorted by counting each face, a small
// one by comparison.
void sortWholeNumbers(std::span<int> dice, bool descending)
{
    constexpr size_t kCountingFrom = 64;
    constexpr int kMaxFaces = 4096;
    if (dice.size() >= kCountingFrom) {
        const auto [low, high] = std::minmax_element(dice.begin(), dice.end());
        const int from = *low;
        const qint64 faces = qint64(*high) - from + 1;
        if (faces <= kMaxFaces) {
            QVarLengthArray<int, 256> counts(faces, 0);
            for (const int die : dice)
                ++counts[die - from];
            auto out = dice.begin();
            for (qint64 i = 0; i < faces; ++i) {
                const qint64 face = descending ? faces - 1 - i : i;
                out = std::fill_n(out, counts[face], int(from + face));
            }
            return;
        }
    }
    // A handful of dice sorts by insertion, which costs less than setting up the general sort.
    constexpr size_t kInsertingUpTo = 16;
    if (dice.size() <= kInsertingUpTo) {
        for (size_t i = 1; i < dice.size(); ++i) {
            const int moving = dice[i];
            size_t j = i;
            for (; j > 0 && (descending ? dice[j - 1] < moving : moving < dice[j - 1]); --j)
                dice[j] = dice[j - 1];
            dice[j] = moving;
        }
        return;
    }
    if (descending)
        std::sort(dice.begin(), dice.end(), std::greater<int>());
    else
        std::sort(dice.begin(), dice.end());
}
} // namespace

namespace {
// Plain whole numbers: equal dice cannot be told apart, so any sort gives
// the order the stable sort of the list would.
template <class Dice>
void sortPlainDice(Dice &dice, const QString &order)
{
    // The directive is mostly written as the word itself: an exact match is quickest.
    static const QString descending = QStringLiteral("Descending");
    if (order == descending || Text::Equals(order, descending))
        sortWholeNumbers(std::span<int>(dice.data(), size_t(dice.size())), true);
    else if (Text::Equals(order, QStringLiteral("Ascending")))
        sortWholeNumbers(std::span<int>(dice.data(), size_t(dice.size())), false);
    else
        TermHelpers::SortByValue(nullptr, order); // "None", or the report of an unknown order
}
} // namespace

void RollResult::sortDice(const QString &order)
{
    if (!mRollsUnmade) {
        TermHelpers::SortByValue(GetRolls(), order);
        return;
    }
    sortPlainDice(mDice, order);
}

QString RollResult::DropKey(double value) { return Numbers::doubleText(value); }

namespace {

// Sorts the dice from the highest and adds up all but the lowest numDrop:
// how many are kept, and their total.
template<typename List>
std::pair<int, double> keepHighest(List &dice, int numDrop)
{
    std::sort(dice.begin(), dice.end(), std::greater<typename List::value_type>());
    const int kept = int(dice.size()) - std::clamp(numDrop, 0, int(dice.size()));
    double total = 0;
    for (int i = 0; i < kept; ++i)
        total += dice.at(i);
    return {kept, total};
}

} // namespace

void RollResult::DoTotal(int numDrop, const TablePtr &directives)
{
    Q_UNUSED(directives);
    mRolledInto = true;
    if (mRollsUnmade && numDrop <= 0 && mDice.size() < kMaxPlainDice) {
        // Nothing dropped: every die counts, and whole numbers add up to the
        // same total in the order rolled as in sorted order.
        qint64 total = 0;
        for (const int die : mDice)
            total += die;
        StoreUnlessSame(kNumDrop, qint32(0));
        StoreValue(CalcKeys::Result, double(total));
        StoreValue(kDropThese, std::make_shared<Dictionary>());
        return;
    }
    // A set of a handful of dice is sorted without a heap buffer.
    QVarLengthArray<double, 32> dice;
    if (mRollsUnmade) {
        dice.reserve(qsizetype(mDice.size()));
        for (const int die : mDice)
            dice.append(die);
    } else if (const VariantListPtr rolls = GetRolls()) {
        dice.reserve(rolls->Count());
        for (const Variant &die : rolls->ListData)
            dice.append(die.toDouble());
    }
    const auto [kept, total] = keepHighest(dice, numDrop);
    const int dropped = int(dice.size()) - kept;
    auto dropThese = std::make_shared<Dictionary>();
    for (int i = kept; i < dice.size(); ++i) {
        const QString key = DropKey(dice.at(i));
        dropThese->setValue(key, qint32(dropThese->value(key).toInteger() + 1));
    }
    StoreValue(kNumDrop, qint32(dropped));
    StoreValue(CalcKeys::Result, total);
    StoreValue(kDropThese, dropThese);
}

void RollResult::Show_Override(StyledTextPtr &styled, bool showResult, bool ignoreTemplates)
{
    Q_UNUSED(styled);
    Q_UNUSED(showResult);
    Q_UNUSED(ignoreTemplates);
    GlobalModule::xERROR(QStringLiteral("Don't use RollResult.Show().  Use RollResult.ShowRollResult() isntead."));
}

namespace {

// The few styles of a record's dice, looked up once for all of them.
struct DiceStyles {
    int bracket;
    int grey;
    int kept;
    int comma;
};

// Only the styles some run takes are looked up: grey when the record is
// dropped or may leave dice out, the others when it is not dropped.
DiceStyles diceStyles(StyledText &styled, bool dropped, bool underline, bool mayLeaveOut = true)
{
    const int grey = dropped || mayLeaveOut ? StyleOf(styled, kGrey) : -1;
    if (dropped)
        return {grey, grey, -1, -1};
    return {StyleOf(styled, underline ? kGreen : kBlack, true), grey, StyleOf(styled, kGreen, !underline),
            StyleOf(styled, underline ? kGreen : kBlack)};
}

// The number a die shows: a whole die in range converts as the general
// conversion would.
qint32 shownDie(double value)
{
    return value == std::trunc(value) && std::fabs(value) < 2147483648.0 ? qint32(value) : Variant(value).toInteger();
}
qint32 shownDie(int value) { return value; }

// The text of a die as IntegerText gives it; the faces of common dice
// (0 to 99) come from a table, since a record shows one per die.
class DieText
{
public:
    explicit DieText(qint32 n)
    {
        if (n >= 0 && n < 100)
            mView = QStringView(kFaces.data() + 2 * n + (n < 10 ? 1 : 0), n < 10 ? 1 : 2);
        else
            mView = mWritten.emplace(n).view();
    }
    QStringView view() const { return mView; }

private:
    static constexpr auto kFaces = [] {
        std::array<char16_t, 200> faces{};
        for (int n = 0; n < 100; ++n) {
            faces[size_t(2 * n)] = char16_t(u'0' + n / 10);
            faces[size_t(2 * n + 1)] = char16_t(u'0' + n % 10);
        }
        return faces;
    }();
    std::optional<IntegerText> mWritten;
    QStringView mView;
};

// The dice after the opening "(": each grey when the record is dropped or
// leftOut(value) takes it as one of the dice left out of the total.
template <class DieAt, class LeftOut>
void appendDiceList(StyledText &styled, const DiceStyles &styles, int n, const DieAt &dieAt, const LeftOut &leftOut,
                    bool dropped)
{
    for (int i = 0; i < n; ++i) {
        const auto value = dieAt(i);
        const bool greyed = leftOut(value) || dropped;
        styled.AppendRun(DieText(shownDie(value)).view(), greyed ? styles.grey : styles.kept);
        if (i < n - 1)
            styled.AppendRun(u", ", greyed ? styles.grey : styles.comma);
    }
    styled.AppendRun(u")", styles.bracket);
}

// What follows the dice: the condition, and with showTotal "=" and the total.
void appendRecordTail(const StyledTextPtr &styled, const RollConditionPtr &condition, bool hasDice, bool showTotal,
                      bool dropped, bool underline, double total)
{
    if (condition) {
        StyledTextPtr target = styled;
        condition->Show(target, showTotal, false);
        condition->SetUnderline(underline);
        condition->Drop(dropped);
    }
    if (hasDice && showTotal) {
        AppendRun(*styled, u"=", underline ? kGreen : (dropped ? kGrey : kBlack));
        const QString text = StringManipulation::FormatRollResult(total);
        if (dropped)
            AppendRun(*styled, text, kGrey);
        else
            AppendRun(*styled, text, underline ? kGreen : kRed, true);
    }
}

} // namespace

void RollResult::ShowRollResult(const StyledTextPtr &styled, const RollConditionPtr &condition, bool showTotal)
{
    if (!styled)
        return;
    const DisplayScope scope;
    const bool hasDice = holdsDice();
    const bool dropped = Dropped();
    const bool underline = DoUnderline();
    if (hasDice)
        showDice(*styled, dropped, underline);
    appendRecordTail(styled, condition, hasDice, showTotal, dropped, underline, GetValue());
}

void RollResult::showDice(StyledText &styled, bool dropped, bool underline)
{
    const DiceStyles styles = diceStyles(styled, dropped, underline);
    styled.AppendRun(u"(", styles.bracket);
    sortDice(SortDirective(*this));
    // A working copy: every showing greys the same dice.
    Dictionary counts;
    if (const auto dropThese = Value(kDropThese).as<Dictionary>(); dropThese && dropThese->count() > 0)
        counts = *dropThese;
    // Without dropped dice no die needs its key.
    const bool anyDropped = counts.count() > 0;
    const auto leftOut = [&](double value) {
        if (!anyDropped)
            return false;
        const QString key = DropKey(value);
        const int left = counts.value(key).toInteger();
        if (left <= 0)
            return false;
        counts.setValue(key, qint32(left - 1));
        return true;
    };
    appendDiceList(styled, styles, diceCount(), [this](int i) { return dieAt(i); }, leftOut, dropped);
}

// --- Plain records ---------------------------------------------------------------------

void RollResult::TotalInto(DieRecordData &data, int numDrop)
{
    const DICE::DiceList &dice = data.dice;
    data.rolled = true;
    if (!data.left.isEmpty())
        data.left.clear();
    data.numDrop = 0;
    // Whole numbers: any order of adding gives the same sum.
    const qint64 sum = std::reduce(dice.begin(), dice.end(), qint64(0));
    if (numDrop <= 0 || dice.isEmpty()) {
        data.total = double(sum);
        return;
    }
    if (numDrop == 1) {
        // The lowest die alone, as «4d6~1» mostly asks.
        const int lowest = *std::min_element(dice.begin(), dice.end());
        data.left.push_back(lowest);
        data.numDrop = 1;
        data.total = double(sum - lowest);
        return;
    }
    // The lowest dice, highest first, and the sum of the others; a handful
    // is sorted without a heap block.
    constexpr qsizetype kOnStack = 32;
    std::array<int, kOnStack> few;
    std::vector<int> many;
    if (dice.size() > kOnStack)
        many.assign(dice.begin(), dice.end());
    else
        std::copy(dice.begin(), dice.end(), few.begin());
    const std::span<int> sorted(many.empty() ? few.data() : many.data(), size_t(dice.size()));
    sortWholeNumbers(sorted, true);
    const size_t kept = sorted.size() - size_t(std::min<qsizetype>(numDrop, dice.size()));
    for (size_t i = kept; i < sorted.size(); ++i)
        data.left.push_back(sorted[i]);
    data.numDrop = qint32(data.left.size());
    data.total = double(sum - std::reduce(data.left.begin(), data.left.end(), qint64(0)));
}

RollResultPtr RollResult::FromData(DieRecordData &&data, const Variant &parent)
{
    const RollResultPtr record = New(data.directives, parent);
    record->mDice.assign(data.dice.begin(), data.dice.end());
    record->mRolledInto = data.rolled;
    if (data.rolled)
        record->StoreValue(kNumDrop, data.numDrop);
    record->StoreValue(CalcKeys::Result, data.total);
    if (data.rolled) {
        auto dropThese = std::make_shared<Dictionary>();
        for (const int die : data.left) {
            const QString key = DropKey(die);
            dropThese->setValue(key, qint32(dropThese->value(key).toInteger() + 1));
        }
        record->StoreValue(kDropThese, dropThese);
    }
    record->StoreValue(CalcKeys::DiceSet, data.diceSet);
    record->StoreValue(CalcKeys::Dropped, data.dropped);
    record->StoreValue(CalcKeys::DoUnderline, data.underline);
    return record;
}

void RollResult::ShowData(const StyledTextPtr &styled, DieRecordData &data, const RollConditionPtr &condition,
                          bool showTotal, const QString &sortOrder)
{
    if (!styled)
        return;
    const DisplayScope scope;
    const bool hasDice = !data.dice.empty();
    if (hasDice) {
        const DiceStyles styles = diceStyles(*styled, data.dropped, data.underline, !data.left.empty());
        // A die and its comma each, the brackets, and the total after them.
        const int n = int(data.dice.size());
        styled->Reserve(2 * n + 4, 4 * n + 16);
        styled->AppendRun(u"(", styles.bracket);
        sortPlainDice(data.dice, sortOrder);
        // The dice left out, counted by value (highest first, as they are
        // kept); every showing greys the same dice.
        QVarLengthArray<std::pair<int, int>, 8> counts;
        for (const int die : data.left) {
            if (counts.isEmpty() || counts.back().first != die)
                counts.append({die, 0});
            ++counts.back().second;
        }
        const auto leftOut = [&counts](int value) {
            if (counts.isEmpty())
                return false;
            for (auto &[die, count] : counts)
                if (die == value && count > 0) {
                    --count;
                    return true;
                }
            return false;
        };
        appendDiceList(*styled, styles, n, [&data](int i) { return data.dice[i]; },
                       leftOut, data.dropped);
    }
    appendRecordTail(styled, condition, hasDice, showTotal, data.dropped, data.underline, data.total);
}
