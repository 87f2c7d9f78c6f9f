// The display of a roll, its variable text and the node events it passes on
// to its expressions.
#include "core/prompts.h"
#include "core/xmlpreferences.h"
#include "dice/eval/calculator.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/rollclass.h"
#include "dice/eval/termstyle_p.h"
#include "model/numberformatting.h"
#include "model/variants.h"
#include "platform/text.h"


namespace {

using namespace TermStyle;

// The divider keeps this size, and black, whatever styles the expressions on either side of it
// use.
constexpr int kDividerSize = 10;

} // namespace

// Expressions that show nothing leave no trace: neither empty runs nor a divider remain for them.
// styled must already exist, because it is asked for its text before anything is shown.
void RollClass::Show_Override(StyledTextPtr &styled, bool showResult, bool ignoreTemplates)
{
    Q_UNUSED(ignoreTemplates);
    // A single expression has no order to keep and is shown without making
    // the list, but the node still settles its directives as reading
    // "SortMulti" would.
    const bool single = expressionCount() <= 1;
    // Several expressions need the real list, because sorting reorders it. For a single plain one
    // the nil here means "not asked for", so the next test leaves early only when there is neither
    // a list nor plain expressions.
    const VariantListPtr calculators = single && expressionsPlain() ? nullptr : Calculators();
    if (!calculators && !expressionsPlain())
        return;
    const DisplayScope scope;
    if (!single)
        SortRolls(calculators, GetDirective(QStringLiteral("SortMulti"), 0));
    else
        mDirectives();
    bool styledHasText = styled->HasText();
    const auto showExpression = [&](qsizetype i, auto show) {
        if (!styledHasText) {
            // Before any text an expression shows as it would on its own and
            // needs no divider, so it writes straight into the text.
            const int before = styled->StyleRunCount();
            show(styled);
            // Runs from index before onwards belong to this expression. If it added one empty run
            // to a text of 2 runs, the count falls back to 2, styledHasText stays false, and the
            // next expression also starts without a divider.
            styled->RemoveEmptyRuns(before);
            styledHasText = styled->StyleRunCount() > before;
            return;
        }
        // Once there is text, the expression is shown into a block of its own, so that whether it
        // shows anything is known before a divider is written.
        StyledTextPtr block = StyledText::create();
        show(block);
        if (!block->HasText())
            return;
        // Text that the caller had already put into styled is followed by expression 0 directly;
        // the divider stands only in front of later expressions.
        if (i > 0) {
            StyleRun divider(Text::EndOfLine()
                             + XMLPreferences::GetPrefString(QStringLiteral("MultipleDivider"), QStringLiteral("------"))
                             + Text::EndOfLine());
            divider.SetTextColor(kBlack);
            divider.SetSize(kDividerSize);
            styled->AppendStyleRun(divider);
        }
        block->RemoveEmptyRuns();
        styled->AppendRuns(*block);
    };
    // An expression kept light is the whole roll, so it takes index 0. This must be asked before
    // expressions(), so that showing it needs no node.
    if (expressionsPlain() && lightKept()) {
        showExpression(0, [&](StyledTextPtr &into) { showLight(into, showResult); });
        return;
    }
    const QVarLengthArray<BaseCalcPtr, 1> shown = expressions();
    // Nil items are skipped but still count in i, so an expression behind a nil first item is
    // treated as a later one.
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (const BaseCalcPtr &calculator = shown[i])
            showExpression(i, [&](StyledTextPtr &into) { calculator->Show(into, showResult, false); });
}

void RollClass::ShowForBracketCalculation(StyledTextPtr &styled, bool showResult)
{
    if (!expressionsPlain() && !Calculators())
        return;
    const DisplayScope scope;
    if (expressionsPlain() && lightKept()) {
        showLight(styled, showResult);
        return;
    }
    const QVarLengthArray<BaseCalcPtr, 1> shown = expressions();
    const qsizetype n = shown.size();
    const bool separate = SeparateLines();
    const bool underline = DoUnderline();
    for (qsizetype i = 0; i < n; ++i) {
        const BaseCalcPtr &calculator = shown[i];
        // The result is shown only when the bracket holds a single expression; with several, just
        // their terms appear.
        if (calculator)
            calculator->Show(styled, showResult && n <= 1, false);
        // An item may be nil, or styled may still be nil after it, and AppendRun needs a text to
        // write to.
        if (!styled)
            styled = StyledText::create();
        // Separators stand between items only: three items get two, and a nil item still gets its
        // own.
        if (i < n - 1) {
            AppendRun(*styled, separate ? Text::EndOfLine() : QStringLiteral(" "), underline ? kGreen : kBlack);
        }
    }
}

QString RollClass::ToVariableString()
{
    // A variable holds exactly one expression. With none or several, the user sees a message and
    // the variable text is empty.
    const CalculatorPtr calculator = expressionCount() == 1 ? firstExpression() : nullptr;
    if (!calculator) {
        Prompts::MsgBox_vl(QStringLiteral("# of calculators does not equal 1 in RollClass.ToVariableString()"));
        return QString();
    }
    // Value, texts and sounds are written with the markers that SetNonCalcItems cuts out again. A
    // value of 7 with the text fire and the sound hit.wav gives 7"fire"#hit.wav#.
    QString text = StringManipulation::FormatRollResult(calculator->Value(CalcKeys::Result).toDouble());
    if (const VariantListPtr strings = calculator->RollStrings()) {
        for (const Variant &item : std::as_const(strings->ListData)) {
            const QString comment = Variants::VariantToString(item);
            if (!comment.isEmpty())
                text += QStringLiteral("\"") + comment + QStringLiteral("\"");
        }
    }
    if (const VariantListPtr sounds = calculator->RollSounds())
        for (const Variant &item : std::as_const(sounds->ListData))
            text += QStringLiteral("#") + item.toString() + QStringLiteral("#");
    return text;
}

// --- Node events, passed to every expression in list order ----------------------

void RollClass::Drop_Override(bool dropped)
{
    forEachExpression([dropped](BaseCalcClass &c) { c.Drop(dropped); });
}

void RollClass::SetUnderline_Override(bool underline)
{
    forEachExpression([underline](BaseCalcClass &c) { c.SetUnderline(underline); });
}

void RollClass::SetDiceSet_Override(const QString &name)
{
    forEachExpression([&name](BaseCalcClass &c) { c.SetDiceSet(name); });
}

// The event ends at this roll: its expressions are not visited and keep their templates.
void RollClass::ClearTemplates_Nested_Override(bool flag) { Q_UNUSED(flag); }

void RollClass::StripSounds_Override()
{
    forEachExpression([](BaseCalcClass &c) { c.StripSounds(); });
}

void RollClass::StripComments_Override()
{
    forEachExpression([](BaseCalcClass &c) { c.StripComments(); });
}

// Merges the answers into a new list on each call, so a roll without expressions gives an empty
// list, not nil, and adding to the result leaves the expressions' own lists alone.
VariantListPtr RollClass::collect(const std::function<VariantListPtr(BaseCalcClass &)> &ask)
{
    auto all = std::make_shared<VariantListClass>();
    forEachExpression([&](BaseCalcClass &c) { all->UnionWith(ask(c), false, false); });
    return all;
}

VariantListPtr RollClass::RollSounds_Override()
{
    return collect([](BaseCalcClass &c) { return c.RollSounds(); });
}

VariantListPtr RollClass::RollStrings_Override()
{
    return collect([](BaseCalcClass &c) { return c.RollStrings(); });
}

VariantListPtr RollClass::RollScripts_Override(bool flag)
{
    return collect([flag](BaseCalcClass &c) { return c.RollScripts(flag); });
}
