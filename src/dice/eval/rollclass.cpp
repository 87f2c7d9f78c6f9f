// The roll object: cutting a roll text into expressions, the preparations of
// a top-level roll, and the roll's value.
#include "dice/eval/rollclass.h"

#include "core/globalmodule.h"
#include "dice/eval/calculator.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/evalservices_p.h"
#include "dice/eval/plainexpression_p.h"
#include "dice/eval/termstyle_p.h"
#include "dice/sets/rollvalues.h"
#include "platform/memory.h"

#include <array>
#include <optional>
#include <string_view>


namespace {

int gTopLevelDepth = 0;
int gNestingDepth = 0;

// Rolls nest through bracket terms, conditions, variables and scripts; a
// text that nests deeper than this is refused instead of exhausting the stack.
constexpr int kMaxRollNesting = 200;

struct DepthGuard {
    explicit DepthGuard(int &depth) : mDepth(depth) { ++mDepth; }
    ~DepthGuard() { --mDepth; }
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;
    int &mDepth;
};

// While it lives, the dice-set file writes of variable changes are held;
// they are made when it ends, however the roll ends.
struct HeldVariableWrites {
    HeldVariableWrites() { EvalServices::HoldVariableWrites(); }
    ~HeldVariableWrites() { EvalServices::EndHoldingVariableWrites(); }
    HeldVariableWrites(const HeldVariableWrites &) = delete;
    HeldVariableWrites &operator=(const HeldVariableWrites &) = delete;
};

// Whether the value is a list, asked without taking hold of it.
bool holdsList(const Variant &value)
{
    const ObjectPtr *held = value.objectIf();
    return held && ObjectCasts::cast<VariantListClass>(held->get());
}

} // namespace

namespace {
const BaseCalcClass::NodeBag &rollBag()
{
    // A new roll holds what Clear leaves: a new list and no result. The list
    // is kept plain until it is asked for.
    static const BaseCalcClass::NodeBag bag = BaseCalcClass::MakeNodeBag(
        {{CalcKeys::Calculators, Variant()}, {CalcKeys::Result, Variant()}}, {});
    return bag;
}
} // namespace

// What one pass over a roll text tells: whether it is one expression of
// plain terms, computed exactly as its node would compute it (digits, dice
// letters, blanks, operators, the signs of bounds and drops, and parentheses
// only: no marker, section, bracket, quote or assignment, nothing else the
// expression would rewrite), whether it has parentheses and whether they may
// nest (or not close), and whether it holds a ":" or a ";".
struct RollClass::TextSigns {
    bool plain = true;
    bool parentheses = false;
    bool nested = false;
    bool colon = false;
    bool semicolon = false;
};

RollClass::TextSigns RollClass::readSigns(const QString &text)
{
    enum : quint8 { Other, Plain, Parenthesis, Colon, Semicolon };
    static constexpr auto kKinds = [] {
        std::array<quint8, 128> kinds{};
        for (const char c : std::string_view("0123456789 dDmMnN+-*/%^.~<>"))
            kinds[uchar(c)] = Plain;
        kinds['('] = kinds[')'] = Parenthesis;
        kinds[':'] = Colon;
        kinds[';'] = Semicolon;
        return kinds;
    }();
    TextSigns signs;
    bool open = false;
    for (const QChar c : text) {
        const quint8 kind = c.unicode() < 128 ? kKinds[c.unicode()] : quint8(Other);
        if (kind == Plain)
            continue;
        if (kind == Parenthesis) {
            const bool opens = c == u'(';
            signs.parentheses = true;
            signs.nested = signs.nested || opens == open;
            open = opens;
            continue;
        }
        signs.plain = false;
        signs.colon = signs.colon || kind == Colon;
        signs.semicolon = signs.semicolon || kind == Semicolon;
    }
    signs.nested = signs.nested || open;
    return signs;
}

struct RollClass::LightExpression final : PlainExpressionHost, Memory::Recycled<LightExpression> {
    enum Phase { Scanning, Evaluating, Done };
    LightExpression(RollClass &owner, std::unique_ptr<PlainExpression> expression, TablePtr directives,
                    const QString &diceSet)
        : roll(owner), core(std::move(expression)), directives(std::move(directives)), diceSet(diceSet),
          createdSet(EvalServices::CurrentDiceSetName())
    {
        core->host = this;
    }
    // The expression's node, made now as it would have been made with the
    // roll, taking over as much as has been computed.
    const CalculatorPtr &Node()
    {
        if (node)
            return node;
        {
            // Paid for when the expression was begun, and made in the set current then.
            const RollValues::WorkPaidFor paid;
            const EvalServices::CurrentSetAsItWas currentSet(createdSet);
            node = Memory::MakeShared<Calculator>(directives, Variant(roll.selfPointer()));
        }
        node->adoptCore(std::move(core), diceSet);
        if (phase != Scanning)
            node->adoptScan();
        if (phase == Done)
            node->adoptValue(value);
        return node;
    }
    Variant TermParent() override { return Variant(Node()->selfPointer()); }

    RollClass &roll;
    std::unique_ptr<PlainExpression> core; // handed to the node when it is made
    CalculatorPtr node;
    TablePtr directives;
    QString diceSet;
    QString createdSet;
    double value = 0;
    Phase phase = Scanning;
};

RollClass::RollClass(const TablePtr &directives, const Variant &parent)
    : BaseCalcClass(directives, parent, rollBag()), mExpressionsPlain(true)
{
}

RollClass::~RollClass() = default;

std::optional<double> RollClass::computeLight(const QString &diceSet, const QString &text, const TextSigns &signs)
{
    if (!signs.plain || !mPlain.isEmpty() || mLight || text.isEmpty() || !DICE::KeepsTermsLight())
        return std::nullopt;
    const bool parentheses = signs.parentheses;
    const bool nested = signs.nested;
    TablePtr directives = mDirectives();
    if (!UsableDirectives(directives))
        return std::nullopt;
    // What the expression's node costs the roll, paid when it would be made.
    RollValues::SpendRollWork(RollValues::kRollNodeWork);
    mLight = std::make_unique<LightExpression>(*this, std::make_unique<PlainExpression>(), std::move(directives),
                                               diceSet);
    LightExpression &light = *mLight;
    // A term that needs its node after all makes the expression's node first,
    // which then holds the order: it is told of each step as it ends.
    PlainExpression *core = light.core.get();
    // Parentheses that do not nest are read as brackets where they stand.
    if (parentheses && nested)
        core->Scan(PlainExpression::WithBrackets(text), light.directives, light.diceSet);
    else
        core->Scan(text, light.directives, light.diceSet, parentheses);
    if (light.node)
        light.node->adoptScan();
    light.phase = LightExpression::Evaluating;
    light.value = core->Evaluate();
    light.phase = LightExpression::Done;
    const double value = light.value;
    if (light.node) {
        light.node->adoptValue(value);
        mPlain.append(light.node);
        mLight.reset();
    }
    return value;
}

void RollClass::AdoptLight(std::unique_ptr<PlainExpression> expression, const QString &diceSet, double value)
{
    mLight = std::make_unique<LightExpression>(*this, std::move(expression), mDirectives(), diceSet);
    LightExpression &light = *mLight;
    light.value = value;
    light.phase = LightExpression::Done;
}

bool RollClass::lightKept() const { return mLight && mLight->phase == LightExpression::Done; }

void RollClass::showLight(StyledTextPtr &styled, bool showResult)
{
    LightExpression &light = *mLight;
    // A term shown may have made the node in an earlier display: it holds the order now.
    if (light.node) {
        light.node->Show(styled, showResult, false);
        return;
    }
    const TermStyle::DisplayScope scope;
    if (!styled)
        styled = StyledText::create();
    light.core->Show(styled, {showResult, false, false, false, light.value});
}

void RollClass::makeLightNode() const
{
    // While it is being computed the expression is not in the list yet.
    if (!lightKept())
        return;
    const CalculatorPtr node = mLight->Node();
    mLight.reset();
    mPlain.append(node);
}

Variant RollClass::takeExpressionList() const
{
    plainList();
    mExpressionsPlain = false;
    auto list = std::make_shared<VariantListClass>();
    list->ListData.reserve(mPlain.size());
    for (const CalculatorPtr &calculator : std::as_const(mPlain))
        list->ListData.append(Variant(calculator));
    mPlain.clear();
    return Variant(list);
}

void RollClass::makeExpressionList() const
{
    // Nothing was stored there meanwhile: storing any value ends the plain list.
    if (mExpressionsPlain)
        const_cast<RollClass *>(this)->StoreValue(CalcKeys::Calculators, takeExpressionList());
}

void RollClass::CompleteProperties() const
{
    BaseCalcClass::CompleteProperties();
    if (expressionsPlain())
        makeExpressionList();
}

void RollClass::CompleteProperty(const QString &key) const
{
    BaseCalcClass::CompleteProperty(key);
    if (expressionsPlain() && CalcKeys::Calculators.isNamedBy(key))
        makeExpressionList();
}

void RollClass::CompleteHeldData() const
{
    if (expressionsPlain())
        makeExpressionList();
}

DictionaryPtr RollClass::MakeBag() const
{
    DictionaryPtr bag = BaseCalcClass::MakeBag();
    // While the bag is being made the slots cannot be written: the list goes
    // into the bag itself.
    if (mExpressionsPlain)
        bag->setValue(CalcKeys::Calculators, takeExpressionList());
    return bag;
}

void RollClass::appendExpression(const CalculatorPtr &calculator)
{
    if (expressionsPlain())
        plainList().append(calculator);
    else if (const VariantListPtr calculators = Calculators())
        calculators->Append(Variant(calculator));
}

void RollClass::forEachExpression(const std::function<void(BaseCalcClass &)> &fn) const
{
    if (expressionsPlain()) {
        // The list is walked by index: an expression may add to it meanwhile.
        plainList();
        for (qsizetype i = 0; i < mPlain.size(); ++i) {
            const CalculatorPtr calculator = mPlain[i];
            fn(*calculator);
        }
        return;
    }
    const VariantListPtr calculators = Calculators();
    if (!calculators)
        return;
    for (const Variant &item : std::as_const(calculators->ListData))
        if (const auto node = item.as<BaseCalcClass>())
            fn(*node);
}

QVarLengthArray<BaseCalcPtr, 1> RollClass::expressions() const
{
    QVarLengthArray<BaseCalcPtr, 1> all;
    if (expressionsPlain()) {
        for (const CalculatorPtr &calculator : std::as_const(plainList()))
            all.append(calculator);
    } else if (const VariantListPtr calculators = Calculators()) {
        for (const Variant &item : std::as_const(calculators->ListData))
            all.append(item.as<BaseCalcClass>());
    }
    return all;
}

CalculatorPtr RollClass::firstExpression() const
{
    if (expressionsPlain())
        return plainList().isEmpty() ? nullptr : mPlain.first();
    const VariantListPtr calculators = Calculators();
    return calculators && !calculators->IsEmpty() ? calculators->First().as<Calculator>() : nullptr;
}

int RollClass::expressionCount() const
{
    if (expressionsPlain())
        return int(mPlain.size()) + (lightKept() ? 1 : 0);
    const VariantListPtr calculators = Calculators();
    return calculators ? calculators->Count() : 0;
}

RollClass::RollClass() = default;

RollPtr RollClass::New(const TablePtr &directives, const Variant &parent)
{
    return Memory::MakeShared<RollClass>(directives, parent);
}

BaseCalcPtr RollClass::NewBlank(const TablePtr &directives, const Variant &parent) const
{
    return std::make_shared<RollClass>(directives, parent);
}

int RollClass::TopLevelDepth() { return gTopLevelDepth; }
bool RollClass::MayNestDeeper() { return gNestingDepth < kMaxRollNesting; }

VariantListPtr RollClass::Calculators() const
{
    if (expressionsPlain())
        makeExpressionList();
    return OwnValue(CalcKeys::Calculators).as<VariantListClass>();
}

double RollClass::Calculate(const QString &diceSet, const QString &text, bool topLevel)
{
    if (gNestingDepth >= kMaxRollNesting) {
        if (gNestingDepth == kMaxRollNesting)
            GlobalModule::xERROR(QStringLiteral("RollClass.Calculate : the roll nests more than ")
                                 + QString::number(kMaxRollNesting)
                                 + QStringLiteral(" levels deep (a reference that names itself?). The rest was "
                                                  "not rolled."));
        DepthGuard refused(gNestingDepth); // one report per refused tree
        return 0;
    }
    // The outermost roll opens the work budget that every nested one shares.
    std::optional<RollValues::RollWorkScope> work;
    if (gNestingDepth == 0)
        work.emplace();
    else if (RollValues::RollWorkSpent())
        return 0; // the roll it is part of has done all the work it may
    DepthGuard nesting(gNestingDepth);
    // Only the outermost top-level roll prepares and ends the roll in
    // progress, so that a nested one never clears what it marked.
    const bool outermost = topLevel && gTopLevelDepth == 0;
    std::optional<DepthGuard> top;
    if (topLevel)
        top.emplace(gTopLevelDepth);
    std::optional<HeldVariableWrites> heldWrites;
    int tempSet = 0;
    if (outermost) {
        heldWrites.emplace();
        tempSet = EvalServices::AddTempSet();
        EvalServices::ResetVariables();
        EvalServices::LoadDirectives();
        DICE::gDidSetVariable().ClearUpdating();
        DICE::gDoNotSend().ClearUpdating();
    }
    const bool plain = expressionsPlain();
    const VariantListPtr calculators = plain ? nullptr : Calculators();
    // A new roll has no expression yet to tell its set: only the key is stored.
    if (plain ? plainList().isEmpty() : calculators && calculators->IsEmpty())
        StoreDiceSet(diceSet);
    else
        SetDiceSet(diceSet);
    if (plain || calculators) {
        if (calculators)
            calculators->Clear();
        else if (!mPlain.isEmpty())
            mPlain.clear();
        static const QStringList sortMulti{QStringLiteral("SortMulti")};
        // Only the directive matters here, and only a ":" opens its block;
        // most texts hold neither that nor a ";" to cut at.
        const TextSigns signs = readSigns(text);
        if (signs.colon)
            SetNonCalcItems(text, QStringLiteral(":"), &sortMulti);
        cutAndCompute(diceSet, text, topLevel, signs);
    }
    if (outermost) {
        heldWrites.reset(); // each changed set's file once
        if (DICE::gDidSetVariable().IsUpdating())
            DICE::RefreshVariables();
        EvalServices::RemoveTempSet(tempSet);
    }
    return expressionsPlain() || holdsList(OwnValue(CalcKeys::Calculators)) ? GetValue() : 0;
}

void RollClass::cutAndCompute(const QString &diceSet, const QString &text, bool topLevel, const TextSigns &signs)
{
    // Each piece is trimmed by its bounds; a text of one piece without
    // blanks around it is computed as it is, uncopied.
    const qsizetype length = text.size();
    qsizetype start = 0;
    while (true) {
        while (start < length && text.at(start).isSpace())
            ++start;
        if (start >= length)
            return;
        // Most texts hold a single expression: no ";" at all is known at once.
        const int cut = !signs.semicolon || text.indexOf(u';', start) < 0
                            ? 0
                            : DICE::FindStr(text, QStringLiteral(";"), int(start) + 1);
        qsizetype end = cut < 1 ? length : cut - 1;
        const qsizetype next = cut < 1 ? length : cut;
        while (end > start && text.at(end - 1).isSpace())
            --end;
        if (end > start) {
            if (start == 0 && end == length && computeLight(diceSet, text, signs))
                return;
            const QString piece = start == 0 && end == length ? text : text.mid(start, end - start);
            const auto calculator = Memory::MakeShared<Calculator>(mDirectives(), Variant(selfPointer()));
            calculator->CalculateNew(diceSet, piece, topLevel);
            appendExpression(calculator);
        }
        start = next;
    }
}

double RollClass::GetValue_Override()
{
    if (const Variant &stored = OwnValue(CalcKeys::Result); !stored.isNil())
        return stored.toDouble();
    double value = 0;
    if (expressionsPlain()) {
        if (lightKept())
            value = mLight->value;
        else if (!mPlain.isEmpty())
            value = mPlain.first()->GetValue();
    } else if (const VariantListPtr calculators = Calculators(); calculators && !calculators->IsEmpty()) {
        if (const auto first = calculators->First().as<BaseCalcClass>())
            value = first->GetValue();
    }
    StoreValue(CalcKeys::Result, value);
    return value;
}

double RollClass::AddRoll(const QString &diceSet, const QString &text, bool topLevel)
{
    if (const std::optional<double> value = computeLight(diceSet, text, readSigns(text)))
        return *value;
    const auto calculator = Memory::MakeShared<Calculator>(mDirectives(), Variant(selfPointer()));
    const double value = calculator->CalculateNew(diceSet, text, topLevel);
    appendExpression(calculator);
    return value;
}

double RollClass::DropLowCalcs(int n)
{
    const VariantListPtr calculators = Calculators();
    if (n < 1 || !calculators)
        return 0;
    double sum = 0;
    for (int i = qMax(0, calculators->Count() - n); i < calculators->Count(); ++i) {
        if (const auto calculator = calculators->ListData.at(i).as<BaseCalcClass>()) {
            calculator->Drop(true);
            sum += calculator->GetValue();
        }
    }
    return sum;
}

void RollClass::SetResult(double value) { StoreValue(CalcKeys::Result, value); }

void RollClass::Clear()
{
    mLight.reset();
    if (!mPlain.isEmpty())
        mPlain.clear();
    if (properties.unmade()) {
        mExpressionsPlain = true;
        StoreValue(CalcKeys::Calculators, Variant());
    } else {
        StoreValue(CalcKeys::Calculators, std::make_shared<VariantListClass>());
    }
    StoreValue(CalcKeys::Result, Variant());
}

bool RollClass::Empty() const { return expressionCount() == 0; }

bool RollClass::IsA_Sound() const
{
    const CalculatorPtr first = firstExpression();
    return first && first->IsA_Sound();
}

void RollClass::SetCalculator_Copy(const CalculatorPtr &calculator)
{
    Clear();
    mExpressionsPlain = false;
    const auto calculators = std::make_shared<VariantListClass>();
    StoreValue(CalcKeys::Calculators, calculators);
    if (!calculator)
        return;
    calculators->Append(Variant(calculator));
    StoreValue(CalcKeys::Result, calculator->GetValue());
}

std::optional<double> RollClass::conversionNumber() const
{
    return const_cast<RollClass *>(this)->GetValue();
}

std::optional<QString> RollClass::conversionText() const
{
    StyledTextPtr text;
    const_cast<RollClass *>(this)->Show(text, true, false);
    return text ? text->Text() : QString();
}
