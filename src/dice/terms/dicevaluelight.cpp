// Number and dice terms an expression keeps light: the plain evaluator's
// outcome without the node, shown and marked as the node would be, and
// made into that node when anything else asks for the term.
#include "dice/terms/dicevalueclass.h"

#include "dice/eval/evalservices_p.h"
#include "dice/eval/termstyle_p.h"
#include "dice/sets/rollvalues.h"
#include "dice/terms/termhelpers_p.h"
#include "dice/terms/termhooks.h"

using namespace TermKeys;
using namespace TermStyle;

class LightDiceTerm final : public LightTerm
{
public:
    explicit LightDiceTerm(const QString &text) : mText(text)
    {
        // What its node would have cost the roll.
        RollValues::SpendRollWork(RollValues::kRollNodeWork);
    }

    std::optional<double> Compute(const LightContext &context) override;
    bool Computed() const override { return mMarks.computed; }
    void Show(StyledTextPtr &styled, bool showResult) override;
    void Drop(bool dropped) override;
    void SetUnderline(bool underline) override;
    BaseCalcPtr MakeNode(const Variant &parent, const LightContext &context) override;

private:
    QString mText;
    DiceValueClass::LightMarks mMarks;
    DiceValueClass::PlainOutcome mOutcome; // once computed
};

std::optional<double> LightDiceTerm::Compute(const LightContext &context)
{
    if (mMarks.computed)
        return mOutcome.record.total;
    // What the node's computing does around the plain evaluator.
    if (TermHelpers::TermNestingDepth() == 0) {
        TermHelpers::RepetitionsInTerm() = 0;
        TermHelpers::RepetitionCapReported() = false;
    }
    const TermHelpers::NestingGuard nesting(TermHelpers::TermNestingDepth(), DiceTerms::kMaxTermNesting);
    if (!nesting.Entered())
        return std::nullopt; // the node reports it
    // Mostly the term holds no minus to cut: its text is computed as it is.
    qsizetype first = 0;
    while (first < mText.size() && mText.at(first).isSpace())
        ++first;
    const bool negate = first < mText.size() && mText.at(first) == u'-';
    QString cut;
    if (negate) {
        cut = mText;
        TermHelpers::TakeLeadingMinus(cut);
    }
    if (!DiceValueClass::ComputePlain(negate ? cut : mText, context.diceSet, context.directives, mOutcome))
        return std::nullopt;
    mMarks.computed = true;
    mMarks.negated = negate;
    if (negate)
        mOutcome.record.total = 0.0 - mOutcome.record.total;
    return mOutcome.record.total;
}

void LightDiceTerm::Drop(bool dropped)
{
    mMarks.dropped = dropped;
    mMarks.rollsDropped = dropped;
    if (mMarks.computed)
        mOutcome.record.dropped = dropped;
}

void LightDiceTerm::SetUnderline(bool underline)
{
    mMarks.underline = underline;
    mMarks.rollsUnderline = underline;
    if (mMarks.computed)
        mOutcome.record.underline = underline;
}

void LightDiceTerm::Show(StyledTextPtr &styled, bool showResult)
{
    if (!mMarks.computed)
        return; // only computed terms are shown light
    const DisplayScope scope;
    DiceValueClass::PlainOutcome &outcome = mOutcome;
    if (outcome.calc.isEmpty())
        return;
    const bool dropped = mMarks.dropped;
    const DiceValueClass::Look look{dropped, mMarks.underline, WorkingColour(dropped, mMarks.underline)};
    const auto special = [&outcome](int i) {
        const std::optional<DiceValueClass::PlainSpecial> &held = outcome.specials[i];
        return held ? DICE::SetSpecial{nullptr, held->value} : DICE::SetSpecial{};
    };
    DiceValueClass::showWorking(*styled,
                                DiceValueClass::Working{outcome.calc,
                                                        mMarks.negated,
                                                        outcome.filledCount,
                                                        outcome.filledSides,
                                                        outcome.numDice,
                                                        outcome.diceType,
                                                        outcome.stringOnly,
                                                        {special(0), special(1), special(2)}},
                                look);
    DieRecordData &record = outcome.record;
    record.dropped = dropped;
    RollResult::ShowData(styled, record, nullptr, showResult,
                         record.dice.empty() ? QString() : SortDirective(record.directives));
    if (outcome.gaveUp.toBoolean())
        AppendRun(*styled, DiceValueClass::GaveUpNotice(outcome.gaveUp), kRed, true);
}

BaseCalcPtr LightDiceTerm::MakeNode(const Variant &parent, const LightContext &context)
{
    // Paid for when the term was made, and made as it was made then.
    const RollValues::WorkPaidFor paid;
    DiceValuePtr node;
    {
        const EvalServices::CurrentSetAsItWas currentSet(context.createdSet);
        node = DiceValueClass::New(context.diceSet, context.directives, parent);
    }
    node->AddSymbol(mText);
    node->adoptLight(mMarks, std::move(mOutcome));
    return node;
}

std::unique_ptr<LightTerm> DiceValueClass::NewLight(const QString &text)
{
    if (!MayComputePlain(text))
        return nullptr;
    return std::make_unique<LightDiceTerm>(text);
}

void DiceValueClass::adoptLight(const LightMarks &marks, PlainOutcome &&outcome)
{
    if (marks.computed) {
        StoreValue(Calculated, true);
        if (marks.negated)
            StoreValue(Negated, true);
        adoptOutcome(std::move(outcome));
    }
    StoreUnlessSame(CalcKeys::Dropped, marks.dropped);
    StoreUnlessSame(CalcKeys::DoUnderline, marks.underline);
    if (mPending.bits & NestedRolls) {
        if (marks.rollsDropped)
            mPending.rollsDropped = marks.rollsDropped;
        if (marks.rollsUnderline)
            mPending.rollsUnderline = marks.rollsUnderline;
    }
}
