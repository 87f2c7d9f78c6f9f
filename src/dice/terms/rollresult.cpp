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
#include <cmath>

using namespace TermStyle;

namespace {
const QString kRolls = QStringLiteral("Rolls");
const QString kNumDrop = QStringLiteral("NumDrop");
const QString kDropThese = QStringLiteral("DropThese");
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

void RollResult::makeRolls() const
{
    if (!mRollsUnmade)
        return;
    mRollsUnmade = false;
    MakeListIfNil(kRolls);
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

void RollResult::Append(double value)
{
    if (const VariantListPtr rolls = GetRolls())
        rolls->Append(value);
}

void RollResult::SetResult(double value) { StoreValue(CalcKeys::Result, value); }

VariantListPtr RollResult::GetRolls() const
{
    // Only the dice list: the record's other lists stay unmade until asked for.
    makeRolls();
    return OwnValue(kRolls).as<VariantListClass>();
}

VariantListPtr RollResult::diceHeld() const
{
    if (mRollsUnmade)
        return nullptr;
    const VariantListPtr rolls = OwnValue(kRolls).as<VariantListClass>();
    return rolls && !rolls->IsEmpty() ? rolls : nullptr;
}

QString RollResult::DropKey(double value) { return Numbers::doubleText(value); }

void RollResult::DoTotal(int numDrop, const TablePtr &directives)
{
    Q_UNUSED(directives);
    // A set of a handful of dice is sorted without a heap buffer.
    QVarLengthArray<double, 32> dice;
    if (const VariantListPtr rolls = GetRolls()) {
        dice.reserve(rolls->Count());
        for (const Variant &die : rolls->ListData)
            dice.append(die.toDouble());
    }
    std::sort(dice.begin(), dice.end(), std::greater<double>());
    const int dropped = std::clamp(numDrop, 0, int(dice.size()));
    const int kept = int(dice.size()) - dropped;
    double total = 0;
    for (int i = 0; i < kept; ++i)
        total += dice.at(i);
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

void RollResult::ShowRollResult(const StyledTextPtr &styled, const RollConditionPtr &condition, bool showTotal)
{
    if (!styled)
        return;
    const DisplayScope scope;
    const VariantListPtr rolls = diceHeld();
    const bool hasDice = rolls != nullptr;
    const bool dropped = Dropped();
    const bool underline = DoUnderline();
    if (hasDice)
        showDice(*styled, rolls, dropped, underline);
    if (condition) {
        StyledTextPtr target = styled;
        condition->Show(target, showTotal, false);
        condition->SetUnderline(underline);
        condition->Drop(dropped);
    }
    if (hasDice && showTotal) {
        AppendRun(*styled, u"=", underline ? kGreen : (dropped ? kGrey : kBlack));
        const QString total = StringManipulation::FormatRollResult(GetValue());
        if (dropped)
            AppendRun(*styled, total, kGrey);
        else
            AppendRun(*styled, total, underline ? kGreen : kRed, true);
    }
}

void RollResult::showDice(StyledText &styled, const VariantListPtr &rolls, bool dropped, bool underline)
{
    // The few styles of the dice, looked up once for all of them.
    const int bracket = dropped ? StyleOf(styled, kGrey) : StyleOf(styled, underline ? kGreen : kBlack, true);
    const int grey = StyleOf(styled, kGrey);
    const int kept = StyleOf(styled, kGreen, !underline);
    const int comma = StyleOf(styled, underline ? kGreen : kBlack);
    styled.AppendRun(u"(", bracket);
    TermHelpers::SortByValue(rolls, SortDirective(*this));
    // A working copy: every showing greys the same dice.
    Dictionary counts;
    if (const auto dropThese = Value(kDropThese).as<Dictionary>(); dropThese && dropThese->count() > 0)
        counts = *dropThese;
    // Without dropped dice no die needs its key.
    const bool anyDropped = counts.count() > 0;
    const int n = rolls->Count();
    for (int i = 0; i < n; ++i) {
        const double value = rolls->ListData.at(i).toDouble();
        bool dieDropped = false;
        if (anyDropped) {
            const QString key = DropKey(value);
            const int left = counts.value(key).toInteger();
            dieDropped = left > 0;
            if (dieDropped)
                counts.setValue(key, qint32(left - 1));
        }
        // A whole die in range converts as the general conversion would.
        const qint32 whole = value == std::trunc(value) && std::fabs(value) < 2147483648.0 ? qint32(value)
                                                                                           : Variant(value).toInteger();
        const bool greyed = dropped || dieDropped;
        styled.AppendRun(IntegerText(whole).view(), greyed ? grey : kept);
        if (i < n - 1)
            styled.AppendRun(u", ", greyed ? grey : comma);
    }
    styled.AppendRun(u")", bracket);
}
