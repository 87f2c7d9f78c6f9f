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

// While the order is pending the items come from the core, otherwise from "PrintOrder", whose
// operators are nodes too and so go to term, never to op. A caller that treats operators specially
// must therefore cope with both forms. Walking backwards over three items visits 2, 1, 0.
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
                // The choice is made at compile time because a nullptr light cannot be called; the
                // other branch would not compile for it.
                if constexpr (std::is_same_v<Light, std::nullptr_t>)
                    term(termNode(item));
                else
                    light(item.light);
            } else {
                // An item with neither a code nor a light number must already hold its node, as
                // nothing is checked here.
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

// The styled text is taken by reference, so one created here for a nil argument reaches the
// caller.
void Calculator::Show_Override(StyledTextPtr &styled, bool showResult, bool ignoreTemplates)
{
    const DisplayScope scope;
    if (!styled) {
        GlobalModule::xERROR(QStringLiteral("Style = nil in Calculator.show()"));
        styled = StyledText::create();
    }
    // An unmade list means no template was rendered, so it is only looked up and displaying does
    // not create it.
    const VariantListPtr rendered = madeList(ShownList);
    if (!ignoreTemplates && rendered && !rendered->IsEmpty()) {
        for (const Variant &item : std::as_const(rendered->ListData))
            StringManipulation::AppendStyledText(styled, item.as<StyledText>());
        return;
    }
    const VariantListPtr order = mOrderPending ? nullptr : list(CalcKeys::PrintOrder);
    if (!mOrderPending && !order)
        return;
    // A null list goes with a pending order, which the core then holds itself. The value passed is
    // the stored "Result"; nothing is evaluated again.
    mCore->Show(styled, {showResult, ignoreTemplates, Dropped(), DoUnderline(), orderValue()},
                order ? &order->ListData : nullptr);
}

// An operator left on the stack is the same node in "Ops" as in the order, so fn can reach it
// twice and must be harmless when repeated.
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

// Operators kept as codes share one flag in the core, so an expression with two of them just
// writes the same value twice. Light terms are marked by number and stay light.
void Calculator::Drop_Override(bool dropped)
{
    forEachNodeToSet([dropped](BaseCalcClass &node) { node.Drop(dropped); },
                     [this, dropped](int) { mCore->plainOps.dropped = dropped; },
                     [this, dropped](int term) { mCore->terms()->Drop(term, dropped); });
}

void Calculator::SetUnderline_Override(bool underline)
{
    forEachNodeToSet([underline](BaseCalcClass &node) { node.SetUnderline(underline); },
                     [this, underline](int) { mCore->plainOps.underline = underline; },
                     [this, underline](int term) { mCore->terms()->SetUnderline(term, underline); });
}

// Passing nullptr for light makes every light term a node, so that each receives the name itself.
// For operators still kept as codes the name is stored in the state that fillOrder hands to the
// nodes it makes.
void Calculator::SetDiceSet_Override(const QString &name)
{
    forEachNodeToSet([&name](BaseCalcClass &node) { node.SetDiceSet(name); },
                     [this, &name](int) { mCore->operators().diceSet = name; }, nullptr);
}

void Calculator::ClearTemplates_Nested_Override(bool flag)
{
    // A light term holds no templates.
    forEachNodeToSet([flag](BaseCalcClass &node) { node.ClearTemplates(flag); }, [](int) {}, [](int) {});
}

// Walking forwards gathers the answers in text order. Light terms become nodes here, since ask
// needs one, and the result is an empty list, not nil, when there are no items.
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

// With no light callback given, light terms are made nodes first and then stripped.
void Calculator::StripSounds_Override()
{
    forEachInOrder(false, [](BaseCalcClass &node) { node.StripSounds(); }, [](int) {});
}

void Calculator::StripComments_Override()
{
    forEachInOrder(false, [](BaseCalcClass &node) { node.StripComments(); }, [](int) {});
}
