// Number and dice terms an expression keeps light: the plain evaluator's
// outcome without the node, shown and marked as the node would be, and
// made into that node when anything else asks for the term.
#include "dice/terms/dicevalueclass.h"

#include "dice/eval/evalservices_p.h"
#include "dice/eval/termstyle_p.h"
#include "dice/sets/rollvalues.h"
#include "dice/terms/termhelpers_p.h"
#include "dice/terms/termhooks.h"
#include "platform/memory.h"

#include <QVarLengthArray>

using namespace TermKeys;
using namespace TermStyle;

// One expression's terms after another's: the block is kept for the next.
class LightDiceTerms final : public LightTerms, public Memory::Recycled<LightDiceTerms>
{
public:
    explicit LightDiceTerms(LightContext &&context) : mContext(std::move(context)) {}

    int Add(qsizetype from, qsizetype length) override;
    std::optional<double> Compute(int term) override;
    bool Computed(int term) const override { return mTerms.at(term).marks.computed; }
    void Show(int term, StyledTextPtr &styled, bool showResult) override;
    void Drop(int term, bool dropped) override;
    void SetUnderline(int term, bool underline) override;
    BaseCalcPtr MakeNode(int term, const Variant &parent) override;

private:
    struct Term {
        // Member by member: a term is large, and its buffers need no zeroing.
        Term(qsizetype from = 0, qsizetype length = 0) : from(from), length(length) {}
        qsizetype from;
        qsizetype length;
        QString cut; // the text without its leading minus, when it had one
        DiceValueClass::PlainScan scan; // what Add found in the text
        DiceValueClass::LightMarks marks;
        DiceValueClass::PlainOutcome outcome; // once computed
    };
    QStringView textOf(const Term &term) const { return QStringView(mContext.text).mid(term.from, term.length); }
    // The text computed: without the leading minus.
    QStringView computedText(const Term &term) const { return term.marks.negated ? QStringView(term.cut) : textOf(term); }

    LightContext mContext;
    QVarLengthArray<Term, 2> mTerms;
};

int LightDiceTerms::Add(qsizetype from, qsizetype length)
{
    Term &term = mTerms.emplace_back(from, length);
    if (!DiceValueClass::MayComputePlain(textOf(term), term.scan)) {
        mTerms.removeLast();
        return -1;
    }
    // What its node would have cost the roll.
    RollValues::SpendRollWork(RollValues::kRollNodeWork);
    return int(mTerms.size() - 1);
}

std::optional<double> LightDiceTerms::Compute(int index)
{
    Term &term = mTerms[index];
    if (term.marks.computed)
        return term.outcome.record.total;
    // What the node's computing does around the plain evaluator.
    if (TermHelpers::TermNestingDepth() == 0) {
        TermHelpers::RepetitionsInTerm() = 0;
        TermHelpers::RepetitionCapReported() = false;
    }
    const TermHelpers::NestingGuard nesting(TermHelpers::TermNestingDepth(), DiceTerms::kMaxTermNesting);
    if (!nesting.Entered())
        return std::nullopt; // the node reports it
    // Mostly the term holds no minus to cut: its text is computed as it is.
    const QStringView text = textOf(term);
    const qsizetype minus = TermHelpers::LeadingMinusAt(text);
    const bool negate = minus >= 0;
    if (negate)
        term.cut = text.left(minus).toString().append(text.mid(minus + 1));
    // The specials found in the text stand elsewhere once its minus is cut.
    if (negate ? !DiceValueClass::ComputePlain(term.cut, term.outcome)
               : !DiceValueClass::ComputePlain(text, term.outcome, term.scan))
        return std::nullopt;
    term.marks.computed = true;
    term.marks.negated = negate;
    if (negate)
        term.outcome.record.total = 0.0 - term.outcome.record.total;
    return term.outcome.record.total;
}

void LightDiceTerms::Drop(int index, bool dropped)
{
    Term &term = mTerms[index];
    term.marks.dropped = dropped;
    term.marks.rollsDropped = dropped;
    if (term.marks.computed)
        term.outcome.record.dropped = dropped;
}

void LightDiceTerms::SetUnderline(int index, bool underline)
{
    Term &term = mTerms[index];
    term.marks.underline = underline;
    term.marks.rollsUnderline = underline;
    if (term.marks.computed)
        term.outcome.record.underline = underline;
}

void LightDiceTerms::Show(int index, StyledTextPtr &styled, bool showResult)
{
    Term &term = mTerms[index];
    if (!term.marks.computed)
        return; // only computed terms are shown light
    const DisplayScope scope;
    DiceValueClass::PlainOutcome &outcome = term.outcome;
    const QStringView calc = computedText(term).left(outcome.calcLength);
    if (calc.isEmpty())
        return;
    const bool dropped = term.marks.dropped;
    const DiceValueClass::Look look{dropped, term.marks.underline, WorkingColour(dropped, term.marks.underline)};
    // A number term's count and sides are never filled in.
    DiceValueClass::showWorking(
        *styled,
        DiceValueClass::Working{calc,
                                term.marks.negated,
                                outcome.filledCount,
                                outcome.filledSides,
                                outcome.filledCount ? Variant(outcome.numDice).toInteger() : 0,
                                outcome.filledSides ? Variant(outcome.sides).toInteger() : 0,
                                outcome.stringOnly,
                                {outcome.special(0), outcome.special(1), outcome.special(2)}},
        look);
    DieRecordData &record = outcome.record;
    record.dropped = dropped;
    RollResult::ShowData(styled, record, nullptr, showResult,
                         record.dice.empty() ? QString() : SortDirective(mContext.directives));
    if (outcome.gaveUp.toBoolean())
        AppendRun(*styled, DiceValueClass::GaveUpNotice(outcome.gaveUp), kRed, true);
}

BaseCalcPtr LightDiceTerms::MakeNode(int index, const Variant &parent)
{
    Term &term = mTerms[index];
    // Paid for when the term was made, and made as it was made then.
    const RollValues::WorkPaidFor paid;
    DiceValuePtr node;
    {
        const EvalServices::CurrentSetAsItWas currentSet(mContext.createdSet);
        node = DiceValueClass::New(mContext.diceSet, mContext.directives, parent);
    }
    const QString text = textOf(term).toString();
    node->AddSymbol(text);
    // The record is in the term's set under its directives, as its node's would be.
    term.outcome.record.diceSet = mContext.diceSet;
    term.outcome.record.directives = mContext.directives;
    node->adoptLight(term.marks, term.marks.negated ? term.cut : text, std::move(term.outcome));
    return node;
}

std::unique_ptr<LightTerms> DiceValueClass::NewLightTerms(LightContext &&context)
{
    return std::make_unique<LightDiceTerms>(std::move(context));
}

void DiceValueClass::adoptLight(const LightMarks &marks, const QString &computed, PlainOutcome &&outcome)
{
    if (marks.computed) {
        StoreValue(Calculated, true);
        if (marks.negated)
            StoreValue(Negated, true);
        adoptOutcome(computed, std::move(outcome));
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
