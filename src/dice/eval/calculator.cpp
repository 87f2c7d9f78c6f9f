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


namespace {
const BaseCalcClass::NodeBag &calculatorBag()
{
    // A new expression holds the empty assignment, new lists and no result.
    static const BaseCalcClass::NodeBag bag = BaseCalcClass::MakeNodeBag(
        {{CalcKeys::SetVariable, QString()}, {CalcKeys::SetVariable_Type, QString()},
         {CalcKeys::ShowStyledTexts, Variant()}, {CalcKeys::Ops, Variant()}, {CalcKeys::PrintOrder, Variant()},
         {CalcKeys::Vals, Variant()}, {CalcKeys::Values, Variant()}, {CalcKeys::Result, qint32(0)},
         {CalcKeys::IsASound, false}},
        {CalcKeys::PrintOrder, CalcKeys::Vals});
    return bag;
}

// The lists most expressions never fill are made when first asked for.
const NodeKey *const kLazyLists[] = {&CalcKeys::Ops, &CalcKeys::Values, &CalcKeys::ShowStyledTexts};
constexpr quint8 kAllLazyLists = 0b111;
} // namespace

Calculator::Calculator(const TablePtr &directives, const Variant &parent)
    : BaseCalcClass(directives, parent, calculatorBag()), mUnmadeLists(kAllLazyLists)
{
}

quint8 Calculator::lazyBit(const QString &key)
{
    for (int i = 0; i < 3; ++i)
        if (key.constData() == kLazyLists[i]->name().constData() || Text::Equals(key, *kLazyLists[i]))
            return quint8(1 << i);
    return 0;
}

void Calculator::makeLists(quint8 bits) const
{
    bits &= mUnmadeLists;
    if (!bits)
        return;
    mUnmadeLists &= quint8(~bits);
    for (int i = 0; i < 3; ++i)
        if (bits & (1 << i))
            MakeListIfNil(*kLazyLists[i]);
}

void Calculator::CompleteProperties() const
{
    BaseCalcClass::CompleteProperties();
    makeLists(kAllLazyLists);
}

void Calculator::CompleteProperty(const QString &key) const
{
    BaseCalcClass::CompleteProperty(key);
    if (mUnmadeLists)
        makeLists(lazyBit(key));
}

Calculator::Calculator() = default;

BaseCalcPtr Calculator::NewBlank(const TablePtr &directives, const Variant &parent) const
{
    return std::make_shared<Calculator>(directives, parent);
}

void Calculator::Reset()
{
    mUnmadeLists &= quint8(~(1 << OpsList) & ~(1 << ValuesList));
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

VariantListPtr Calculator::PrintOrder() const { return list(CalcKeys::PrintOrder); }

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
    SetDiceSet(diceSet);
    StoreUnlessSame(CalcKeys::IsASound, DICE::IsA_Sound(text));
    SetupPrintOrder(SetNonCalcItems(text, QStringLiteral(":"), &templateOnly));
    const double value = DoCalculation();
    UnloadTemplates();
    return value;
}

void Calculator::SetResult(double value) { StoreValue(CalcKeys::Result, value); }

bool Calculator::IsA_Sound() const { return Value(CalcKeys::IsASound).toBoolean(); }

double Calculator::DoCalculation()
{
    const VariantListPtr order = PrintOrder();
    if (order) {
        // Terms are asked for their values in text order, whatever the
        // precedence: dice roll, variables are read and scripts run left to right.
        for (const Variant &item : std::as_const(order->ListData)) {
            if (const auto op = item.as<ArithClass>())
                AddOp(op);
            else if (const auto node = item.as<BaseCalcClass>())
                AddValue(node->GetValue());
        }
    }
    const VariantListPtr ops = madeList(OpsList); // unmade: no operator to fold
    const VariantListPtr vals = list(CalcKeys::Vals);
    if (ops && vals)
        foldLeftToRight(*ops, *vals);
    const double value = vals && !vals->IsEmpty() ? vals->First().toDouble() : 0.0;
    StoreValue(CalcKeys::Result, value);
    SetVariableSetting();
    return value;
}

void Calculator::AddValue(double value)
{
    const VariantListPtr vals = list(CalcKeys::Vals);
    const VariantListPtr ops = madeList(OpsList);
    if (!vals)
        return;
    vals->Push(value);
    if (ops && !ops->IsEmpty()) {
        const auto last = ops->Last().as<ArithClass>();
        const int code = last ? ArithClass::CodeOfSymbol(last->Symbol()) : 0;
        if (code == ArithClass::Multiply || code == ArithClass::Divide)
            DoOp();
    }
}

void Calculator::AddOp(const ArithPtr &op)
{
    if (!op) {
        GlobalModule::xERROR(QStringLiteral("Op = nil in Calculator.AddOp()"));
        return;
    }
    // The operator itself, not a fresh one of the same code: "Ops" is used up
    // by the evaluation, and an operator is never changed by being applied.
    // Pushed, so that it stays the child of "PrintOrder".
    if (const VariantListPtr ops = lazyList(OpsList))
        ops->Push(Variant(op));
}

void Calculator::DoOp()
{
    const VariantListPtr ops = lazyList(OpsList);
    const VariantListPtr vals = list(CalcKeys::Vals);
    if (!ops || !vals)
        return;
    ArithPtr op = ops->IsEmpty() ? nullptr : ops->Pop().as<ArithClass>();
    if (!op)
        op = std::make_shared<ArithClass>(double(ArithClass::NoSymbol), mDirectives(), Variant(selfPointer()));
    double left = 0;
    double right = 0;
    if (vals->Count() >= 2)
        left = vals->ListData.takeAt(vals->Count() - 2).toDouble();
    if (!vals->IsEmpty())
        right = vals->Pop().toDouble();
    vals->Push(op->HandleArith(left, right));
}

// The operator item, or an addition in place of an item that is none.
ArithPtr Calculator::operatorOrAdd(const Variant &item)
{
    if (ArithPtr op = item.as<ArithClass>())
        return op;
    return std::make_shared<ArithClass>(double(ArithClass::Add), mDirectives(), Variant(selfPointer()));
}

void Calculator::DoReverseOp()
{
    const VariantListPtr ops = lazyList(OpsList);
    const VariantListPtr vals = list(CalcKeys::Vals);
    if (!ops || !vals)
        return;
    const ArithPtr op = operatorOrAdd(ops->IsEmpty() ? Variant() : ops->Lop());
    double left = 0;
    double right = 0;
    if (vals->Count() >= 2)
        right = vals->ListData.takeAt(1).toDouble();
    if (!vals->IsEmpty())
        left = vals->Lop().toDouble();
    vals->ListData.prepend(Variant(op->HandleArith(left, right)));
}

// What DoReverseOp does until the operators or the values run out, in one
// pass: taking items off the front of the lists one at a time would move
// the rest of them each time.
void Calculator::foldLeftToRight(VariantListClass &ops, VariantListClass &vals)
{
    const qsizetype steps = qMin(ops.ListData.size(), vals.ListData.size() - 1);
    if (steps <= 0)
        return;
    double value = vals.ListData.at(0).toDouble();
    for (qsizetype i = 0; i < steps; ++i)
        value = operatorOrAdd(ops.ListData.at(i))->HandleArith(value, vals.ListData.at(i + 1).toDouble());
    ops.ListData.remove(0, steps);
    vals.ListData.remove(1, steps);
    vals.ListData[0] = Variant(value);
}

void Calculator::SetVariableSetting()
{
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
