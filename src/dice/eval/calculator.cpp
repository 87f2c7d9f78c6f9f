// One expression: its keys, its evaluation with two levels of precedence,
// the assignment to a variable and the rendering of its templates.
#include "dice/eval/calculator.h"

#include "core/globalmodule.h"
#include "dice/eval/arithclass.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/evalservices_p.h"
#include "dice/eval/rollclass.h"
#include "model/fontinfoclass.h"
#include "platform/text.h"

#include <utility>


namespace {
const BaseCalcClass::NodeBag &calculatorBag()
{
    // A new expression holds the empty assignment, new lists and no result.
    static const BaseCalcClass::NodeBag bag = BaseCalcClass::MakeNodeBag(
        {{CalcKeys::SetVariable, QString()}, {CalcKeys::SetVariable_Type, QString()},
         {CalcKeys::ShowStyledTexts, Variant()}, {CalcKeys::Ops, Variant()}, {CalcKeys::PrintOrder, Variant()},
         {CalcKeys::Vals, Variant()}, {CalcKeys::Values, Variant()}, {CalcKeys::Result, qint32(0)},
         {CalcKeys::IsASound, false}},
        {});
    return bag;
}

// The lists most expressions never fill, or that only show the working and
// what is left of it, are made when first asked for.
const NodeKey *const kLazyLists[] = {&CalcKeys::Ops, &CalcKeys::Values, &CalcKeys::ShowStyledTexts, &CalcKeys::Vals,
                                     &CalcKeys::PrintOrder};
constexpr int kLazyListCount = 5;
constexpr quint8 kAllLazyLists = 0b11111;
} // namespace

Calculator::Calculator(const TablePtr &directives, const Variant &parent)
    : BaseCalcClass(directives, parent, calculatorBag()), mUnmadeLists(kAllLazyLists)
{
    mOwnCore.host = this;
}

quint8 Calculator::lazyBit(const QString &key)
{
    for (int i = 0; i < kLazyListCount; ++i)
        if (kLazyLists[i]->isNamedBy(key))
            return quint8(1 << i);
    return 0;
}

bool Calculator::holdsWorking(const QString &key)
{
    return CalcKeys::PrintOrder.isNamedBy(key) || CalcKeys::Vals.isNamedBy(key) || CalcKeys::Ops.isNamedBy(key);
}

void Calculator::makeLists(quint8 bits) const
{
    bits &= mUnmadeLists;
    if (!bits)
        return;
    mUnmadeLists &= quint8(~bits);
    for (int i = 0; i < kLazyListCount; ++i)
        if (bits & (1 << i))
            MakeListIfNil(*kLazyLists[i]);
    // The order is only ever made with its items in it.
    if (mOrderPending && (bits & (1 << OrderList)))
        fillOrder(list(CalcKeys::PrintOrder));
}

void Calculator::fillOrder(const VariantListPtr &order) const
{
    mOrderPending = false;
    if (!order)
        return;
    // The operators are made here, once; the order keeps them from now on.
    const Variant owner(order);
    QList<Variant> &items = order->ListData;
    items.reserve(items.size() + mCore->order.size());
    for (OrderItem &item : mCore->order) {
        if (item.code != 0 && !item.node)
            item.node = ArithClass::FromPlain(item.code, mCore->operators(), owner);
        else if (item.code == 0)
            termNode(item).setMParent(owner);
        items.append(Variant(item.node));
    }
}

Variant Calculator::TermParent() { return Variant(selfPointer()); }

void Calculator::fillWorking() const
{
    if (mOrderPending)
        makeLists(quint8(1 << OrderList));
    // While the bag is being made from the slots nothing can be stored: the
    // stacks wait for the next reader.
    if (mStacksPending && properties)
        storeStacks();
}

void Calculator::storeStacks() const
{
    mStacksPending = false;
    // An empty list left unmade is made empty when it is asked for.
    if (const VariantListPtr vals = mCore->vals.isEmpty() ? madeList(ValsList) : lazyList(ValsList)) {
        vals->ListData.clear();
        vals->ListData.reserve(mCore->vals.size());
        for (double value : std::as_const(mCore->vals))
            vals->ListData.append(Variant(value));
    }
    // An expression with operators holds the list, empty or not: walks that
    // weigh a tree count it.
    if (const VariantListPtr ops = mCore->anyOperator ? lazyList(OpsList) : madeList(OpsList)) {
        ops->ListData.clear();
        for (const StackOp &op : std::as_const(mCore->ops))
            ops->ListData.append(Variant(opNode(op)));
    }
}

void Calculator::CompleteProperties() const
{
    BaseCalcClass::CompleteProperties();
    makeLists(kAllLazyLists);
    fillWorking();
}

void Calculator::CompleteProperty(const QString &key) const
{
    BaseCalcClass::CompleteProperty(key);
    if (mUnmadeLists)
        makeLists(lazyBit(key));
    if ((mOrderPending || mStacksPending) && holdsWorking(key))
        fillWorking();
}

void Calculator::CompleteHeldData() const
{
    // "Vals" and "PrintOrder" were always lists: walks that weigh a tree count them.
    makeLists(quint8(1 << ValsList | 1 << OrderList));
    fillWorking();
}

DictionaryPtr Calculator::MakeBag() const
{
    DictionaryPtr bag = BaseCalcClass::MakeBag();
    // Every bag holds the order as a list; while the bag is being made the
    // slots cannot be written, so the list goes into the bag itself.
    if (mUnmadeLists & (1 << OrderList)) {
        mUnmadeLists &= quint8(~(1 << OrderList));
        auto order = std::make_shared<VariantListClass>();
        if (mOrderPending)
            fillOrder(order);
        bag->setValue(CalcKeys::PrintOrder, Variant(order));
    }
    return bag;
}

Calculator::Calculator() = default;

BaseCalcPtr Calculator::NewBlank(const TablePtr &directives, const Variant &parent) const
{
    return std::make_shared<Calculator>(directives, parent);
}

void Calculator::Reset()
{
    mCore->ops.clear();
    mCore->vals.clear();
    mCore->order.clear();
    mCore->operators();
    mCore->light.reset();
    mOrderPending = false;
    mStacksPending = false;
    mUnmadeLists &= quint8(~(1 << OpsList) & ~(1 << ValuesList) & ~(1 << ValsList) & ~(1 << OrderList));
    StoreValue(CalcKeys::Ops, std::make_shared<VariantListClass>());
    StoreValue(CalcKeys::PrintOrder, std::make_shared<VariantListClass>());
    StoreValue(CalcKeys::Vals, std::make_shared<VariantListClass>());
    StoreValue(CalcKeys::Values, std::make_shared<VariantListClass>());
    StoreUnlessSame(CalcKeys::Result, qint32(0));
    StoreUnlessSame(CalcKeys::IsASound, false);
}

VariantListPtr Calculator::list(const NodeKey &key) const { return OwnValue(key).as<VariantListClass>(); }

VariantListPtr Calculator::lazyList(LazyList which) const
{
    makeLists(quint8(1 << which));
    return OwnValue(*kLazyLists[which]).as<VariantListClass>();
}

VariantListPtr Calculator::madeList(LazyList which) const
{
    if (mUnmadeLists & (1 << which))
        return nullptr;
    return OwnValue(*kLazyLists[which]).as<VariantListClass>();
}

VariantListPtr Calculator::PrintOrder() const
{
    fillWorking();
    return lazyList(OrderList);
}

double Calculator::orderValue() const { return OwnValue(CalcKeys::Result).toDouble(); }

double Calculator::Calculate(const QString &diceSet, const QString &text, bool topLevel)
{
    Reset();
    return CalculateNew(diceSet, text, topLevel);
}

double Calculator::CalculateNew(const QString &diceSet, const QString &text, bool topLevel)
{
    // A new node needs no Reset: it would only swap the new empty lists for others.
    Q_UNUSED(topLevel);
    static const QStringList templateOnly{QStringLiteral("Template")};
    // SetDiceSet without its walk of the node's lists: they are empty still.
    StoreDiceSet(diceSet);
    StoreUnlessSame(CalcKeys::IsASound, DICE::IsA_Sound(text));
    SetupPrintOrder(SetNonCalcItems(text, QStringLiteral(":"), &templateOnly));
    const double value = DoCalculation();
    UnloadTemplates();
    return value;
}

void Calculator::adoptCore(std::unique_ptr<PlainExpression> core, const QString &diceSet)
{
    StoreDiceSet(diceSet);
    mAdoptedCore = std::move(core);
    mCore = mAdoptedCore.get();
    mCore->host = this;
}

void Calculator::adoptScan() { mOrderPending = !mCore->order.isEmpty(); }

void Calculator::adoptValue(double value)
{
    endCalculation(value);
    UnloadTemplates();
}

void Calculator::SetResult(double value) { StoreValue(CalcKeys::Result, value); }

bool Calculator::IsA_Sound() const { return Value(CalcKeys::IsASound).toBoolean(); }

double Calculator::DoCalculation()
{
    // Every calculation starts from empty stacks, also one run again.
    mCore->ClearStacks();
    if (mOrderPending) {
        mCore->Evaluate();
    } else {
        if (const VariantListPtr order = list(CalcKeys::PrintOrder)) {
            for (const Variant &item : std::as_const(order->ListData)) {
                if (auto op = item.as<ArithClass>())
                    AddOp(op);
                else if (const auto node = item.as<BaseCalcClass>())
                    AddValue(node->GetValue());
            }
        }
        mCore->FoldLeftToRight();
    }
    const double value = mCore->Value();
    endCalculation(value);
    return value;
}

void Calculator::endCalculation(double value)
{
    // Until someone reads the order, what is left of the stacks stays here.
    if (mOrderPending)
        mStacksPending = true;
    else
        storeStacks();
    StoreValue(CalcKeys::Result, value);
    SetVariableSetting();
}

ArithPtr Calculator::opNode(const StackOp &op) const
{
    if (op.node || op.at < 0)
        return op.node;
    fillWorking(); // an operator is made together with the order it stands in
    return std::static_pointer_cast<ArithClass>(mCore->order.at(op.at).node);
}

void Calculator::AddValue(double value) { mCore->AddValue(value); }

void Calculator::AddOp(const ArithPtr &op)
{
    if (!op) {
        GlobalModule::xERROR(QStringLiteral("Op = nil in Calculator.AddOp()"));
        return;
    }
    // The operator itself, not a fresh one of the same code: the stack is used
    // up by the evaluation, and an operator is never changed by being applied.
    mCore->PushOp({op, 0, -1});
}

void Calculator::DoOp() { mCore->DoOp(); }

void Calculator::DoReverseOp() { mCore->DoReverseOp(); }

void Calculator::SetVariableSetting()
{
    // Most expressions assign nothing: their name is the empty text they were made with.
    if (const QString *held = OwnValue(CalcKeys::SetVariable).stringIf(); held && held->isEmpty())
        return;
    const QString name = Text::Trim(OwnValue(CalcKeys::SetVariable).toString());
    if (name.isEmpty())
        return;
    const Variant self(selfPointer());
    const auto me = objectCast<Calculator>(selfPointer());
    if (!me)
        return;
    // Wrapping the expression as a roll of its own re-parents it to that
    // roll's list; it still belongs to the roll that made it.
    const Variant owner = mParent();
    const RollPtr roll = RollClass::New(mDirectives(), self);
    roll->SetCalculator_Copy(me);
    EvalServices::SetVariableValue(DiceSet(), name, roll);
    setMParent(owner);
}

void Calculator::UnloadTemplates()
{
    // Most expressions hold no template: the list was never made.
    if (OwnValue(CalcKeys::Templates).isNil())
        return;
    const VariantListPtr templates = list(CalcKeys::Templates);
    if (!templates || templates->IsEmpty())
        return;
    VariantListPtr shown = lazyList(ShownList);
    if (!shown) {
        shown = std::make_shared<VariantListClass>();
        StoreValue(CalcKeys::ShowStyledTexts, shown);
    }
    const auto font = std::make_shared<FontInfoClass>();
    for (const Variant &item : std::as_const(templates->ListData)) {
        const DictionaryPtr record = item.as<Dictionary>();
        if (!record)
            continue;
        const StyledTextPtr text = EvalServices::LoadTemplateStyledText(
            record->value(QStringLiteral("TemplateStr")).toString(),
            record->value(QStringLiteral("TemplateID")).toInteger(), DiceSet(), mDirectives(), font);
        shown->Append(Variant(text));
    }
}
