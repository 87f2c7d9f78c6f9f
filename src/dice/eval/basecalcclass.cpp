#include "dice/eval/basecalcclass.h"

#include "core/prompts.h"
#include "dice/eval/evalservices_p.h"
#include "dice/sets/rollvalues.h"
#include "model/objecttypewrapper.h"
#include "platform/dictionary.h"
#include "platform/text.h"
#include "tables/tableclass.h"

#include <QVarLengthArray>
#include <bit>
#include <memory>

namespace CalcKeys {
const NodeKey DoUnderline{QStringLiteral("DoUnderline")};
const NodeKey Dropped{QStringLiteral("Dropped")};
const NodeKey RollTexts{QStringLiteral("RollTexts")};
const NodeKey RollSounds{QStringLiteral("RollSounds")};
const NodeKey DiceSet{QStringLiteral("DiceSet")};
const NodeKey Directives{QStringLiteral("Directives")};
const NodeKey Templates{QStringLiteral("Templates")};
const NodeKey RollScripts{QStringLiteral("RollScripts")};
const NodeKey Result{QStringLiteral("Result")};
const NodeKey Calculators{QStringLiteral("Calculators")};
const NodeKey Symbol{QStringLiteral("Symbol")};
const NodeKey PrintOrder{QStringLiteral("PrintOrder")};
const NodeKey Ops{QStringLiteral("Ops")};
const NodeKey Vals{QStringLiteral("Vals")};
const NodeKey Values{QStringLiteral("Values")};
const NodeKey IsASound{QStringLiteral("IsASound")};
const NodeKey SetVariable{QStringLiteral("SetVariable")};
const NodeKey SetVariable_Type{QStringLiteral("SetVariable_Type")};
const NodeKey ShowStyledTexts{QStringLiteral("ShowStyledTexts")};
} // namespace CalcKeys


namespace {

// Where Prototype puts the base keys whose values differ from node to node
// (the base lists are made on first use, see CompleteProperties).
enum BaseKeyAt { kDiceSetAt = 4, kDirectivesAt = 5 };

// Every class's fresh places start with these (MakeNodeBag).
const QList<int> &baseFreshPositions()
{
    static const QList<int> positions{kDiceSetAt, kDirectivesAt};
    return positions;
}
constexpr size_t kBaseFreshCount = 2; // the size of baseFreshPositions

// Asked of every node made and every table read: kept inline here.
bool usableDirectives(const TablePtr &table)
{
    return table && table->NumColumns() != 0 && table->NumRows() != 0;
}

} // namespace

bool BaseCalcClass::UsableDirectives(const TablePtr &table) { return usableDirectives(table); }

BaseCalcClass::BaseCalcClass(const TablePtr &directives, const Variant &parent)
    : BaseXMLObj(parent, BagMadeLater{})
{
    static const Dictionary prototype = Prototype({});
    startFrom(prototype, {}, directives);
}

BaseCalcClass::BaseCalcClass(const TablePtr &directives, const Variant &parent, const Dictionary &prototype)
    : BaseXMLObj(parent, BagMadeLater{})
{
    startFrom(prototype, {}, directives);
}

BaseCalcClass::BaseCalcClass(const TablePtr &directives, const Variant &parent, const NodeBag &bag)
    : BaseXMLObj(parent, BagMadeLater{})
{
    startFrom(bag.prototype, std::span<const int>(bag.fresh.constData(), size_t(bag.fresh.size())).subspan(kBaseFreshCount), directives);
}

Dictionary BaseCalcClass::Prototype(const QList<std::pair<QString, Variant>> &ownKeys)
{
    // The order of the keys is the order in which a node stores them, which
    // is the order they are written in.
    Dictionary bag;
    bag.setValue(CalcKeys::DoUnderline, false);
    bag.setValue(CalcKeys::Dropped, false);
    bag.setValue(CalcKeys::RollTexts, QString());
    bag.setValue(CalcKeys::RollSounds, Variant());
    bag.setValue(CalcKeys::DiceSet, QString());
    bag.setValue(CalcKeys::Directives, Variant());
    bag.setValue(CalcKeys::Templates, Variant());
    bag.setValue(CalcKeys::RollScripts, Variant());
    for (const auto &[key, value] : ownKeys)
        bag.setValue(key, value);
    return bag;
}

BaseCalcClass::NodeBag BaseCalcClass::MakeNodeBag(const QList<std::pair<QString, Variant>> &ownKeys,
                                                  const QStringList &ownLists)
{
    NodeBag bag{Prototype(ownKeys), baseFreshPositions()};
    for (const QString &key : ownLists)
        bag.fresh.append(bag.prototype.indexOf(key));
    return bag;
}

namespace {

// What the nodes of one class read while their bags are unmade, made once
// per class: the prototype slot of every key number and the prototype's values.
struct SlotLayout {
    const Dictionary *prototype;
    std::vector<qint8> byId;
    QList<Variant> defaults;
};

std::vector<std::unique_ptr<SlotLayout>> gSlotLayouts;

const SlotLayout &slotLayout(const Dictionary &prototype)
{
    // A handful of classes, each found in one step once it was looked up.
    static const SlotLayout *recent[8] = {};
    const SlotLayout *&last = recent[(quintptr(&prototype) >> 4) & 7];
    if (last && last->prototype == &prototype)
        return *last;
    std::vector<std::unique_ptr<SlotLayout>> &made = gSlotLayouts;
    for (const auto &entry : made)
        if (entry->prototype == &prototype)
            return *(last = entry.get());
    const std::vector<const QString *> &names = NodeKey::names();
    auto layout = std::make_unique<SlotLayout>(SlotLayout{&prototype, std::vector<qint8>(names.size(), qint8(-1)),
                                                          prototype.values()});
    for (size_t id = 0; id < names.size(); ++id)
        layout->byId[id] = qint8(prototype.indexOf(*names[id]));
    made.push_back(std::move(layout));
    return *(last = made.back().get());
}

} // namespace

void BaseCalcClass::startFrom(const Dictionary &prototype, std::span<const int> ownLists, const TablePtr &directives)
{
    mLayout = &prototype;
    const SlotLayout &layout = slotLayout(prototype);
    mSlotById = layout.byId.data();
    mSlotByIdSize = int(layout.byId.size());
    mDefaults = layout.defaults.constData();
    openSlots(layout.defaults.size());
    // Every node holds its own dice set and directives (the base's fresh
    // places), made in place; then the class's own lists.
    std::construct_at(&mSlots[kDiceSetAt], EvalServices::CurrentDiceSetName());
    std::construct_at(&mSlots[kDirectivesAt],
                      usableDirectives(directives) ? Variant(directives) : Variant(EvalServices::DefaultDirectives()));
    mWritten |= (quint64(1) << kDiceSetAt) | (quint64(1) << kDirectivesAt);
    for (const int at : ownLists)
        writableSlot(at) = std::make_shared<VariantListClass>();
    mBaseListsUnmade = true;
    properties.leaveUnmade(this);
    // Made or copied inside a roll: the node counts against its work. The
    // roll stops making nodes once the budget is spent (RollClass::Calculate).
    RollValues::SpendRollWork(RollValues::kRollNodeWork);
}

BaseCalcClass::BaseCalcClass() : BaseXMLObj(Variant()) {}

BaseCalcClass::~BaseCalcClass() { closeSlots(); }

void BaseCalcClass::openSlots(qsizetype count)
{
    mSlotCount = int(count);
    mSlots = count <= kInlineSlots ? reinterpret_cast<Variant *>(mInlineSlots) : std::allocator<Variant>().allocate(count);
    for (qsizetype at = 64; at < count; ++at)
        std::construct_at(&mSlots[at], mDefaults[at]);
}

void BaseCalcClass::closeSlots()
{
    if (!mSlots)
        return;
    for (quint64 own = mWritten; own; own &= own - 1)
        std::destroy_at(&mSlots[std::countr_zero(own)]);
    for (int at = 64; at < mSlotCount; ++at)
        std::destroy_at(&mSlots[at]);
    if (mSlotCount > kInlineSlots)
        std::allocator<Variant>().deallocate(mSlots, mSlotCount);
    mSlots = nullptr;
}

DictionaryPtr BaseCalcClass::MakeBag() const
{
    // The slots stay as they are: a value read from them in place must
    // outlive the making of the bag.
    QVarLengthArray<Dictionary::Fresh, 32> fresh;
    for (int at = 0; at < mSlotCount; ++at)
        if (ownSlot(at))
            fresh.append({at, mSlots[at]});
    auto bag = std::make_shared<Dictionary>();
    bag->assignFrom(*mLayout, std::span(fresh.data(), size_t(fresh.size())));
    for (const auto &[key, value] : mBeyond)
        bag->setValue(key, value);
    return bag;
}

const Variant &BaseCalcClass::nilValue()
{
    static const Variant nil;
    return nil;
}

Variant *BaseCalcClass::beyondSlot(const QString &key) const
{
    if (Variant *held = beyondSlotOfString(key))
        return held;
    for (auto &[name, value] : mBeyond)
        if (Text::Equals(name, key))
            return const_cast<Variant *>(&value);
    return nullptr;
}

Variant *BaseCalcClass::beyondSlotOfString(const QString &key) const
{
    // A key beyond the prototype is mostly read with the very string that stored it.
    for (auto &[name, value] : mBeyond)
        if (name.constData() == key.constData() && name.size() == key.size())
            return const_cast<Variant *>(&value);
    return nullptr;
}

const Variant *BaseCalcClass::heldFor(const QString &key) const
{
    // A key the prototype lacks would cost a search of all its keys first.
    if (const Variant *held = beyondSlotOfString(key))
        return held;
    if (const int at = mLayout->indexOf(key); at >= 0)
        return &slotAt(at);
    return beyondSlot(key);
}

void BaseCalcClass::storeBeyond(const QString &key, const Variant &value)
{
    if (Variant *held = beyondSlot(key))
        *held = value;
    else
        mBeyond.emplace_back(key, value); // a new key keeps the spelling it was first stored with
}

const Variant &BaseCalcClass::slotValue(const QString &key) const
{
    const Variant *held = heldFor(key);
    return held ? *held : nilValue();
}

void BaseCalcClass::storeInSlot(const QString &key, const Variant &value)
{
    if (Variant *held = beyondSlotOfString(key))
        *held = value;
    else if (const int at = mLayout->indexOf(key); at >= 0)
        writableSlot(at) = value;
    else
        storeBeyond(key, value);
}

Variant BaseCalcClass::Value(const QString &key) const
{
    if (properties.unmade()) {
        CompleteProperty(key);
        if (properties.unmade())
            if (const Variant *held = heldFor(key))
                return *held;
    }
    return BaseXMLObj::Value(key);
}

void BaseCalcClass::CompleteProperties() const
{
    if (!mBaseListsUnmade)
        return;
    mBaseListsUnmade = false;
    for (const NodeKey *key : {&CalcKeys::RollSounds, &CalcKeys::Templates, &CalcKeys::RollScripts})
        MakeListIfNil(*key);
}

void BaseCalcClass::MakeListIfNil(const NodeKey &key) const
{
    if (OwnValue(key).isNil())
        const_cast<BaseCalcClass *>(this)->StoreValue(key, std::make_shared<VariantListClass>());
}

void BaseCalcClass::CompleteProperty(const QString &key) const
{
    if (mBaseListsUnmade
        && (Text::Equals(key, CalcKeys::RollSounds) || Text::Equals(key, CalcKeys::Templates)
            || Text::Equals(key, CalcKeys::RollScripts)))
        CompleteProperties();
}

void BaseCalcClass::StoreUnlessSame(const NodeKey &key, const Variant &value)
{
    if (!OwnValue(key).isSameAs(value))
        StoreValue(key, value);
}

// --- Node events ----------------------------------------------------------------

void BaseCalcClass::Drop(bool dropped)
{
    // Marking a subtree again mostly finds its flags in place.
    StoreUnlessSame(CalcKeys::Dropped, dropped);
    Drop_Override(dropped);
}

double BaseCalcClass::GetValue() { return GetValue_Override(); }

void BaseCalcClass::SetUnderline(bool underline)
{
    StoreUnlessSame(CalcKeys::DoUnderline, underline);
    SetUnderline_Override(underline);
}

void BaseCalcClass::Show(StyledTextPtr &styled, bool showResult, bool ignoreTemplates)
{
    if (!styled)
        styled = StyledText::create();
    Show_Override(styled, showResult, ignoreTemplates);
}

VariantListPtr BaseCalcClass::RollSounds() { return RollSounds_Override(); }
VariantListPtr BaseCalcClass::RollStrings() { return RollStrings_Override(); }
VariantListPtr BaseCalcClass::RollScripts(bool flag) { return RollScripts_Override(flag); }

void BaseCalcClass::StoreDiceSet(const QString &name)
{
    // Mostly it is the one the node holds, and reading is cheaper than writing.
    // The name is mostly the very text the node was made with.
    if (const QString *held = OwnValue(CalcKeys::DiceSet).stringIf(); !held || !Text::SameText(*held, name))
        StoreValue(CalcKeys::DiceSet, name);
}

void BaseCalcClass::SetDiceSet(const QString &name)
{
    StoreDiceSet(name);
    SetDiceSet_Override(name);
}

QString BaseCalcClass::DiceSet() const
{
    // Every node holds its dice set as made text from construction on, and
    // terms ask for it several times per roll; the general reader, which
    // makes unmade values and reports a missing key, serves the rest.
    if (const QString *held = OwnValue(CalcKeys::DiceSet).stringIf())
        return *held;
    return Value(CalcKeys::DiceSet).toString();
}

void BaseCalcClass::StripSounds() { StripSounds_Override(); }
void BaseCalcClass::StripComments() { StripComments_Override(); }

void BaseCalcClass::NumbersOnly()
{
    StripComments();
    StripSounds();
}

void BaseCalcClass::ClearTemplates(bool flag) { Q_UNUSED(flag); }

bool BaseCalcClass::Dropped() const { return OwnValue(CalcKeys::Dropped).toBoolean(); }
bool BaseCalcClass::DoUnderline() const { return OwnValue(CalcKeys::DoUnderline).toBoolean(); }
QString BaseCalcClass::RollTexts() const { return OwnValue(CalcKeys::RollTexts).toString(); }

// --- Directives ------------------------------------------------------------------

TablePtr BaseCalcClass::CheckDirectives(const TablePtr &table)
{
    if (!usableDirectives(table))
        return EvalServices::DefaultDirectives();
    return table;
}

TablePtr BaseCalcClass::mDirectives()
{
    TablePtr held = OwnValue(CalcKeys::Directives).as<TableClass>();
    // Nearly always the node holds a usable table: nothing to replace.
    if (usableDirectives(held))
        return held;
    const TablePtr checked = CheckDirectives(held);
    if (checked != held)
        StoreValue(CalcKeys::Directives, checked);
    return checked;
}

void BaseCalcClass::setMDirectives(const TablePtr &table) { StoreValue(CalcKeys::Directives, CheckDirectives(table)); }

TablePtr BaseCalcClass::mDirectivesForWrite()
{
    TablePtr table = mDirectives();
    // The bag and this function hold two references; any other holder (the
    // table the node was made with, the default table, a node made from
    // this one) must not see the write.
    if (table.use_count() > 2) {
        table = table->Duplicate();
        StoreValue(CalcKeys::Directives, table);
    }
    return table;
}

QString BaseCalcClass::GetDirective(const QString &name, int index, const TablePtr &table)
{
    const TablePtr source = table ? table : mDirectives();
    if (!source)
        return QString();
    const QString value = source->ValueForKey(name, QString()).toString();
    return Text::NthField(value, QStringLiteral(","), index + 1);
}

void BaseCalcClass::SetDirective(const QString &name, const QString &value)
{
    EvalServices::SetDirectiveValue(mDirectivesForWrite(), name, value, Variant(selfPointer()));
}

bool BaseCalcClass::DoNotSend()
{
    const TablePtr table = mDirectives();
    return table && table->ValueForKey(QStringLiteral("DoNotSend"), QString()).toBoolean();
}

void BaseCalcClass::SortRolls(const VariantListPtr &list, const TablePtr &table)
{
    const QString order = GetDirective(QStringLiteral("Sort"), 0, table);
    if (Text::Equals(order, QStringLiteral("Ascending")) || Text::Equals(order, QStringLiteral("Descending"))) {
        if (list)
            list->Sort(Text::Equals(order, QStringLiteral("Descending")));
    } else if (!Text::Equals(order, QStringLiteral("None"))) {
        Prompts::MsgBox_vl(QStringLiteral("Unknown sort order in BaseCalcClass.SortRolls()"));
    }
}

void BaseCalcClass::SortRolls(const VariantListPtr &list, const QString &order)
{
    // One scratch table serves every call: the order is normalised as a
    // "Sort" directive into it, read back at once, and nothing else keeps it.
    static const TablePtr scratch = EvalServices::BlankDirectives();
    EvalServices::SetDirectiveValue(scratch, QStringLiteral("Sort"), order, Variant());
    SortRolls(list, scratch);
}

// --- Templates and results ---------------------------------------------------------

void BaseCalcClass::AddTemplate(const QString &nameOrText)
{
    QString text = EvalServices::TemplateText(DiceSet(), nameOrText);
    if (text.isEmpty())
        text = nameOrText;
    auto record = std::make_shared<Dictionary>();
    record->setValue(QStringLiteral("TemplateStr"), text);
    record->setValue(QStringLiteral("TemplateID"), qint32(EvalServices::AddTemplateVarSet(text)));
    VariantListPtr templates = OwnValue(CalcKeys::Templates).as<VariantListClass>();
    if (!templates) {
        templates = std::make_shared<VariantListClass>();
        StoreValue(CalcKeys::Templates, templates);
    }
    templates->Append(Variant(record));
}

VariantListPtr BaseCalcClass::RollVariantList()
{
    auto items = std::make_shared<VariantListClass>();
    const Variant self(selfPointer());
    const auto addAll = [&](const VariantListPtr &list, const QString &type) {
        if (list)
            for (const Variant &item : list->ListData)
                items->Append(Variant(std::make_shared<ObjectTypeWrapper>(item, type, self)));
    };
    addAll(RollSounds(), QStringLiteral("Sound"));
    addAll(RollStrings(), QStringLiteral("String"));
    items->Append(Variant(std::make_shared<ObjectTypeWrapper>(GetValue(), QStringLiteral("RollResultValue"), self)));
    items->Append(Variant(std::make_shared<ObjectTypeWrapper>(self, QStringLiteral("Roll"), self)));
    return items;
}

ObjectPtr BaseCalcClass::blankForCopy() const { return NewBlank(EvalServices::BlankDirectives(), mParent()); }
