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

template<class Term, class Op, class Light>
void Calculator::forEachInOrder(bool backwards, Term term, Op op, Light light) const
{
    if (mOrderPending) {
        const qsizetype n = mCore->order.size();
        for (qsizetype k = 0; k < n; ++k) {
            OrderItem &item = mCore->order[backwards ? n - 1 - k : k];
            if (item.code != 0) {
                op(item.code);
            } else if (item.light >= 0) {
                if constexpr (std::is_same_v<Light, std::nullptr_t>)
                    term(termNode(item));
                else
                    light(item.light);
            } else {
                term(*item.node);
            }
        }
        return;
    }
    const VariantListPtr order = list(CalcKeys::PrintOrder);
    if (!order)
        return;
    const qsizetype n = order->ListData.size();
    for (qsizetype k = 0; k < n; ++k)
        if (const auto node = order->ListData.at(backwards ? n - 1 - k : k).as<BaseCalcClass>())
            term(*node);
}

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
    const bool dropped = Dropped();
    const bool underline = DoUnderline();
    const int n = mOrderPending ? int(mCore->order.size()) : [&] {
        const VariantListPtr order = list(CalcKeys::PrintOrder);
        return order ? order->Count() : 0;
    }();
    if (n == 0)
        return;
    const QString separator = n > 1 && SeparateLines() ? Text::EndOfLine() : QStringLiteral(" ");
    // Runs are only ever appended, so once the text holds something it stays so.
    bool hasText = styled->HasText();
    BaseCalcClass *first = nullptr;
    const auto showTerm = [&](int i, bool isOperator, auto show) {
        const int before = styled->StyleRunCount();
        show();
        hasText = hasText || styled->HasText(before);
        if (i < n - 1 && !isOperator && hasText)
            AppendRun(*styled, separator, underline ? kGreen : kBlack);
    };
    const auto showNode = [&](BaseCalcClass &node, int i) {
        if (i == 0)
            first = &node;
        showTerm(i, ObjectCasts::cast<ArithClass>(&node) != nullptr,
                 [&] { node.Show(styled, showResult && n == 1, ignoreTemplates); });
    };
    if (mOrderPending) {
        for (int i = 0; i < n; ++i) {
            OrderItem &item = mCore->order[i];
            if (item.light >= 0 && mCore->light->Computed(item.light)) {
                // A light term holds no die record of its own and no condition.
                showTerm(i, false, [&] { mCore->light->Show(item.light, styled, showResult && n == 1); });
            } else if (item.code == 0) {
                showNode(termNode(item), i);
            } else {
                // An operator kept as a code shows as its node would.
                AppendRun(*styled, ArithClass::SymbolOf(item.code),
                          WorkingColour(mCore->plainOps.dropped, mCore->plainOps.underline));
                hasText = true;
            }
        }
    } else {
        const VariantListPtr order = list(CalcKeys::PrintOrder);
        for (int i = 0; i < n; ++i)
            if (const auto node = order->ListData.at(i).as<BaseCalcClass>())
                showNode(*node, i);
    }
    if (!showResult || !hasText)
        return;
    bool showTotal = n > 1 || (first && ObjectCasts::cast<DieRecordNode>(first) != nullptr);
    if (!showTotal && n == 1 && first) {
        DiceTermNode *term = ObjectCasts::cast<DiceTermNode>(first);
        showTotal = term && term->HasConditional();
    }
    if (!showTotal)
        return;
    AppendRun(*styled, u"=", underline ? kGreen : dropped ? kGrey : kBlack);
    AppendRun(*styled, StringManipulation::FormatRollResult(orderValue()), underline ? kGreen : dropped ? kGrey : kRed,
              !dropped);
}

template<class Fn, class Op, class Light>
void Calculator::forEachNodeToSet(Fn fn, Op op, Light light)
{
    forEachInOrder(true, fn, op, light);
    const VariantListPtr values = madeList(ValuesList);
    // While the stacks wait, the operators left on them are the plain ones just told.
    const VariantListPtr ops = mStacksPending ? nullptr : madeList(OpsList);
    for (const VariantListPtr &nodes : {values, ops}) {
        if (!nodes)
            continue;
        for (int k = nodes->Count() - 1; k >= 0; --k)
            if (const auto node = nodes->ListData.at(k).as<BaseCalcClass>())
                fn(*node);
    }
}

void Calculator::Drop_Override(bool dropped)
{
    forEachNodeToSet([dropped](BaseCalcClass &node) { node.Drop(dropped); },
                     [this, dropped](int) { mCore->plainOps.dropped = dropped; },
                     [this, dropped](int term) { mCore->light->Drop(term, dropped); });
}

void Calculator::SetUnderline_Override(bool underline)
{
    forEachNodeToSet([underline](BaseCalcClass &node) { node.SetUnderline(underline); },
                     [this, underline](int) { mCore->plainOps.underline = underline; },
                     [this, underline](int term) { mCore->light->SetUnderline(term, underline); });
}

void Calculator::SetDiceSet_Override(const QString &name)
{
    forEachNodeToSet([&name](BaseCalcClass &node) { node.SetDiceSet(name); },
                     [this, &name](int) { mCore->plainOps.diceSet = name; }, nullptr);
}

void Calculator::ClearTemplates_Nested_Override(bool flag)
{
    // A light term holds no templates.
    forEachNodeToSet([flag](BaseCalcClass &node) { node.ClearTemplates(flag); }, [](int) {}, [](int) {});
}

VariantListPtr Calculator::collect(const std::function<VariantListPtr(BaseCalcClass &)> &ask)
{
    // Operators have no sounds, strings or scripts to give.
    auto all = std::make_shared<VariantListClass>();
    forEachInOrder(false, [&](BaseCalcClass &node) { all->UnionWith(ask(node), false, false); }, [](int) {});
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
    forEachInOrder(false, [](BaseCalcClass &node) { node.StripSounds(); }, [](int) {});
}

void Calculator::StripComments_Override()
{
    forEachInOrder(false, [](BaseCalcClass &node) { node.StripComments(); }, [](int) {});
}
