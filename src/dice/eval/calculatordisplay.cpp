// The display of one expression and the node events it passes on to its
// terms and operators.
#include "core/globalmodule.h"
#include "dice/eval/arithclass.h"
#include "dice/eval/calculator.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/termnode.h"
#include "dice/eval/termstyle_p.h"
#include "model/numberformatting.h"
#include "model/styledtextcopy.h"
#include "platform/text.h"

using namespace TermStyle;

void Calculator::Show_Override(StyledTextPtr &styled, bool showResult, bool ignoreTemplates)
{
    const DisplayScope scope;
    if (!styled) {
        GlobalModule::xERROR(QStringLiteral("Style = nil in Calculator.show()"));
        styled = StyledText::create();
    }
    const VariantListPtr rendered = madeList(ShownList);
    if (!ignoreTemplates && rendered && !rendered->IsEmpty()) {
        for (const Variant &item : std::as_const(rendered->ListData))
            StringManipulation::AppendStyledText(styled, item.as<StyledText>());
        return;
    }
    const VariantListPtr order = PrintOrder();
    if (!order || order->IsEmpty())
        return;
    const bool dropped = Dropped();
    const bool underline = DoUnderline();
    const int n = order->Count();
    const QString separator = n > 1 && SeparateLines() ? Text::EndOfLine() : QStringLiteral(" ");
    // Runs are only ever appended, so once the text holds something it stays so.
    bool hasText = styled->HasText();
    for (int i = 0; i < n; ++i) {
        const Variant &item = order->ListData.at(i);
        const auto node = item.as<BaseCalcClass>();
        if (!node)
            continue;
        const bool isOperator = item.as<ArithClass>() != nullptr;
        const int before = styled->StyleRunCount();
        node->Show(styled, showResult && n == 1, ignoreTemplates);
        hasText = hasText || styled->HasText(before);
        if (i < n - 1 && !isOperator && hasText)
            AppendRun(*styled, separator, underline ? kGreen : kBlack);
    }
    if (!showResult || !hasText)
        return;
    const auto first = order->First().as<BaseCalcClass>();
    bool showTotal = n > 1 || DICE::AsDieRecord(first) != nullptr;
    if (!showTotal && n == 1) {
        DiceTermNode *term = DICE::AsTerm(first);
        showTotal = term && term->HasConditional();
    }
    if (!showTotal)
        return;
    AppendRun(*styled, u"=", underline ? kGreen : dropped ? kGrey : kBlack);
    AppendRun(*styled, StringManipulation::FormatRollResult(orderValue()), underline ? kGreen : dropped ? kGrey : kRed,
              !dropped);
}

template<class Fn>
void Calculator::forEachNodeToSet(Fn fn)
{
    for (const VariantListPtr &nodes : {PrintOrder(), madeList(ValuesList), madeList(OpsList)}) {
        if (!nodes)
            continue;
        for (int i = nodes->Count() - 1; i >= 0; --i)
            if (const auto node = nodes->ListData.at(i).as<BaseCalcClass>())
                fn(*node);
    }
}

void Calculator::Drop_Override(bool dropped)
{
    forEachNodeToSet([dropped](BaseCalcClass &node) { node.Drop(dropped); });
}

void Calculator::SetUnderline_Override(bool underline)
{
    forEachNodeToSet([underline](BaseCalcClass &node) { node.SetUnderline(underline); });
}

void Calculator::SetDiceSet_Override(const QString &name)
{
    forEachNodeToSet([&name](BaseCalcClass &node) { node.SetDiceSet(name); });
}

void Calculator::ClearTemplates_Nested_Override(bool flag)
{
    forEachNodeToSet([flag](BaseCalcClass &node) { node.ClearTemplates(flag); });
}

VariantListPtr Calculator::collect(const std::function<VariantListPtr(BaseCalcClass &)> &ask)
{
    auto all = std::make_shared<VariantListClass>();
    if (const VariantListPtr order = PrintOrder())
        for (const Variant &item : std::as_const(order->ListData))
            if (const auto node = item.as<BaseCalcClass>())
                all->UnionWith(ask(*node), false, false);
    return all;
}

VariantListPtr Calculator::RollSounds_Override()
{
    return collect([](BaseCalcClass &node) { return node.RollSounds(); });
}

VariantListPtr Calculator::RollStrings_Override()
{
    return collect([](BaseCalcClass &node) { return node.RollStrings(); });
}

VariantListPtr Calculator::RollScripts_Override(bool flag)
{
    return collect([flag](BaseCalcClass &node) { return node.RollScripts(flag); });
}

void Calculator::StripSounds_Override()
{
    if (const VariantListPtr order = Value(CalcKeys::PrintOrder).as<VariantListClass>())
        for (const Variant &item : std::as_const(order->ListData))
            if (const auto node = item.as<BaseCalcClass>())
                node->StripSounds();
}

void Calculator::StripComments_Override()
{
    if (const VariantListPtr order = Value(CalcKeys::PrintOrder).as<VariantListClass>())
        for (const Variant &item : std::as_const(order->ListData))
            if (const auto node = item.as<BaseCalcClass>())
                node->StripComments();
}
