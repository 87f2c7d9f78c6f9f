// Number and dice terms an expression keeps light: the plain evaluator's
// outcome without the node, shown and marked as the node would be, and
// made into that node when anything else asks for the term.
#include "dice/terms/dicevalueclass.h"

#include "dice/eval/evalservices_p.h"
#include "dice/eval/plainexpression_p.h"
#include "dice/eval/rollclass.h"
#include "dice/eval/termstyle_p.h"
#include "dice/sets/rollvalues.h"
#include "dice/terms/termhelpers_p.h"
#include "dice/terms/termhooks.h"
#include "model/numberformatting.h"
#include "model/stringmanipulation.h"
#include "platform/memory.h"
#include "platform/text.h"

#include <QVarLengthArray>

using namespace TermKeys;
using namespace TermStyle;

namespace {

// Whether text is a bracket alone whose inside is one expression of plain
// number and dice terms without bounds or drops: «[1d8+3]», as parentheses
// reach a term. Such an inside never needs a node of its own.
bool plainBracket(QStringView text)
{
    if (text.size() < 3)
        return false;
    const QChar first = text.front();
    if (!((first == u'[' && text.back() == u']') || (first == u'(' && text.back() == u')')))
        return false;
    constexpr auto bit = [](char16_t c) { return quint64(1) << (c & 63); };
    constexpr quint64 low = bit(u'0') | bit(u'1') | bit(u'2') | bit(u'3') | bit(u'4') | bit(u'5') | bit(u'6')
                          | bit(u'7') | bit(u'8') | bit(u'9') | bit(u'.') | bit(u' ') | bit(u'+') | bit(u'-')
                          | bit(u'*') | bit(u'/') | bit(u'%');
    constexpr quint64 high = bit(u'd') | bit(u'D') | bit(u'm') | bit(u'M') | bit(u'n') | bit(u'N') | bit(u'^');
    bool blank = true;
    for (const QChar c : text.mid(1, text.size() - 2)) {
        const char16_t u = c.unicode();
        if (u >= 128 || !(((u < 64 ? low : high) >> (u & 63)) & 1))
            return false;
        blank = blank && u == u' ';
    }
    return !blank;
}

} // namespace

// One expression's terms after another's: the block is kept for the next.
class LightDiceTerms final : public LightTerms, public PlainExpressionHost, public Memory::Recycled<LightDiceTerms>
{
public:
    explicit LightDiceTerms(LightContext &&context) : mContext(std::move(context)) {}

    int Add(qsizetype from, qsizetype length) override;
    std::optional<double> Compute(int term) override;
    bool Computed(int term) const override
    {
        const Term &held = mTerms.at(term);
        return held.marks.computed && !(held.isBracket && marked(held));
    }
    void Show(int term, StyledTextPtr &styled, bool showResult) override;
    void Drop(int term, bool dropped) override;
    void SetUnderline(int term, bool underline) override;
    BaseCalcPtr MakeNode(int term, const Variant &parent) override;
    const LightContext &Context() const override { return mContext; }
    // The host of the insides of brackets: every term of those is light, so
    // none asks where its node belongs.
    Variant TermParent() override { return Variant(); }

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
        bool isBracket = false;
        // A bracket alone, once computed: its inside, as the nested roll
        // would hold it, and the inside's value.
        std::unique_ptr<PlainExpression> inside;
        double insideValue = 0;
    };
    QStringView textOf(const Term &term) const { return QStringView(mContext.text).mid(term.from, term.length); }
    // The text computed: without the leading minus.
    QStringView computedText(const Term &term) const { return term.marks.negated ? QStringView(term.cut) : textOf(term); }

    // index: the bracket's term, which the inside's terms follow in mTerms.
    std::optional<double> computeBracket(int index);
    // The inside's own light terms, its terms moved there, before it goes.
    void giveInsideItsTerms(PlainExpression &inside);
    void showBracket(Term &term, StyledTextPtr &styled, bool showResult);
    BaseCalcPtr makeBracketNode(Term &term, const Variant &parent);
    // A bracket's marks go to its node and its nested roll: a marked one is
    // shown by its node.
    static bool marked(const Term &term) { return term.marks.rollsDropped || term.marks.rollsUnderline; }

    LightContext mContext;
    // A bracket's inside keeps its terms here too while it is light.
    QVarLengthArray<Term, 4> mTerms;
};

int LightDiceTerms::Add(qsizetype from, qsizetype length)
{
    Term &term = mTerms.emplace_back(from, length);
    if (const QChar first = mContext.text.at(from); first == u'[' || (mContext.parentheses && first == u'(')) {
        term.isBracket = plainBracket(textOf(term));
        if (!term.isBracket) {
            mTerms.removeLast();
            return -1;
        }
    } else if (!DiceValueClass::MayComputePlain(textOf(term), term.scan)) {
        mTerms.removeLast();
        return -1;
    }
    return int(mTerms.size() - 1);
}

std::optional<double> LightDiceTerms::Compute(int index)
{
    Term &term = mTerms[index];
    if (term.marks.computed)
        return term.outcome.record.total;
    if (term.isBracket)
        return computeBracket(index);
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

std::optional<double> LightDiceTerms::computeBracket(int index)
{
    // The bracket node rolls its count of one plainly and its inside once,
    // into a nested roll holding the inside light. Wherever its computing
    // could go another way, or the inside needs a node, the node computes
    // the term instead; nothing has been done here then.
    int &depth = TermHelpers::TermNestingDepth();
    const TablePtr &directives = mContext.directives;
    if (RollClass::TopLevelDepth() <= 0 || !RollClass::MayNestDeeper() || depth + 1 >= DiceTerms::kMaxTermNesting
        || !BaseCalcClass::UsableDirectives(directives)
        || (depth > 0 ? TermHelpers::RepetitionsInTerm() : 0) >= TermHelpers::RepetitionCap()
        || !Text::SameText(EvalServices::CurrentDiceSetName(), mContext.createdSet))
        return std::nullopt;
    auto held = std::make_unique<PlainExpression>();
    PlainExpression &inside = *held;
    inside.host = this;
    inside.borrowed = this; // its terms follow ours, in the same context
    const qsizetype termsBefore = mTerms.size();
    const qsizetype from = mTerms.at(index).from + 1;
    const qsizetype to = from + mTerms.at(index).length - 2;
    qsizetype insideNodes = 0;
    bool light = inside.ScanLight(mContext.text, from, to, directives, mContext.diceSet, insideNodes);
    // The count, the nested roll, the repetition and the inside's expression
    // and terms, charged at once: all of it fits.
    const qint64 work = 3 * RollValues::kRollNodeWork + 1 + insideNodes * RollValues::kRollNodeWork;
    light = light && RollValues::RollWorkLeftFor(work);
    if (!light) {
        while (mTerms.size() > termsBefore)
            mTerms.removeLast();
        return std::nullopt;
    }

    if (depth == 0) {
        TermHelpers::RepetitionsInTerm() = 0;
        TermHelpers::RepetitionCapReported() = false;
    }
    const TermHelpers::NestingGuard nesting(depth, DiceTerms::kMaxTermNesting);
    RollValues::SpendRollWork(work);
    ++TermHelpers::RepetitionsInTerm();
    const double value = inside.Evaluate();
    // The order of the repetitions is checked even for one.
    TermHelpers::CheckSortDirective(directives);
    RollValues::SpendRollWork(RollValues::kRollNodeWork); // the record of the total
    Term &term = mTerms[index]; // the scan of the inside may have moved it
    term.insideValue = value;
    term.marks.computed = true;
    term.outcome.record.total = 0.0 + value;
    term.inside = std::move(held);
    return term.outcome.record.total;
}

void LightDiceTerms::giveInsideItsTerms(PlainExpression &inside)
{
    if (!inside.borrowed)
        return;
    auto own = std::make_unique<LightDiceTerms>(LightContext(mContext));
    for (PlainExpression::OrderItem &item : inside.order) {
        if (item.light < 0)
            continue;
        own->mTerms.append(std::move(mTerms[item.light]));
        item.light = int(own->mTerms.size() - 1);
    }
    inside.light = std::move(own);
    inside.borrowed = nullptr;
}

void LightDiceTerms::showBracket(Term &term, StyledTextPtr &styled, bool showResult)
{
    // As the node shows itself unmarked: the inside between brackets as its
    // nested roll shows it, then the total.
    AppendRun(*styled, u"[", kBlack);
    term.inside->Show(styled, {showResult, false, false, false, term.insideValue});
    AppendRun(*styled, u"]", kBlack);
    if (showResult) {
        AppendRun(*styled, u"=", kBlack);
        AppendTotal(*styled, StringManipulation::FormatRollResult(term.outcome.record.total), false, false);
    }
}

BaseCalcPtr LightDiceTerms::makeBracketNode(Term &term, const Variant &parent)
{
    // Paid for when it was computed, and made in the set current then (the
    // same as when the term was made).
    const RollValues::WorkPaidFor paid;
    const EvalServices::CurrentSetAsItWas currentSet(mContext.createdSet);
    const DiceValuePtr node = DiceValueClass::New(mContext.diceSet, mContext.directives, parent);
    QString text = textOf(term).toString();
    if (mContext.parentheses) { // as the node reads it
        text.front() = u'[';
        text.back() = u']';
    }
    node->AddSymbol(text);
    if (term.marks.computed) {
        giveInsideItsTerms(*term.inside);
        node->adoptPlainBracket(std::move(term.inside), term.insideValue);
    }
    if (term.marks.rollsDropped)
        node->Drop(*term.marks.rollsDropped);
    if (term.marks.rollsUnderline)
        node->SetUnderline(*term.marks.rollsUnderline);
    return node;
}

void LightDiceTerms::Drop(int index, bool dropped)
{
    Term &term = mTerms[index];
    if (term.isBracket) {
        term.marks.rollsDropped = dropped;
        return;
    }
    term.marks.dropped = dropped;
    term.marks.rollsDropped = dropped;
    if (term.marks.computed)
        term.outcome.record.dropped = dropped;
}

void LightDiceTerms::SetUnderline(int index, bool underline)
{
    Term &term = mTerms[index];
    if (term.isBracket) {
        term.marks.rollsUnderline = underline;
        return;
    }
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
    if (term.isBracket) {
        showBracket(term, styled, showResult);
        return;
    }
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
    if (term.isBracket)
        return makeBracketNode(term, parent);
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
