#pragma once
// Base of every node of a roll's calculation tree: the roll (RollClass), its
// expressions (Calculator), operators (ArithClass), terms (DiceValueClass),
// conditions (RollCondition) and die records (RollResult). A node keeps its
// whole state in the property bag of BaseXMLObj, so that a computed roll
// travels as XML with every key. The base owns the keys every node shares
// ("DoUnderline", "Dropped", "RollTexts", "RollSounds", "DiceSet",
// "Directives", "Templates", "RollScripts") and the node events: each public
// event does the base's small step, then raises the hook of the same name
// with _Override behind it, which subclasses fill.
//
// The bag is left unmade while the node works: its values sit in slots in
// the order of its class's prototype (and any key stored beyond it after
// them), and the bag is made from them when anyone outside the node asks for
// it (XML, scripts, node events, a copy). From then on the node reads and
// writes the bag. A roll makes a dozen nodes per small roll and mostly never
// writes them anywhere.
//
// Directives: a node works on its own directives table. The table given at
// construction is shared until the node writes to it, so making the many
// nodes of a roll copies no table; every write goes through SetDirective (or
// mDirectivesForWrite), which makes the node's own copy first.
#include "dice/eval/nodekey.h"
#include "model/basexmlobj.h"
#include "model/valueobject.h"
#include "platform/styledtext.h"

#include <QString>
#include <QVarLengthArray>
#include <memory>
#include <span>

class BaseCalcClass;
class TableClass;
using BaseCalcPtr = std::shared_ptr<BaseCalcClass>;
using TablePtr = std::shared_ptr<TableClass>;

class BaseCalcClass : public BaseXMLObj, public ValueObject
{
public:
    // directives may be nil (the default directives are used); parent may be nil.
    BaseCalcClass(const TablePtr &directives, const Variant &parent);
    ~BaseCalcClass() override;
    BaseCalcClass(const BaseCalcClass &) = delete;
    BaseCalcClass &operator=(const BaseCalcClass &) = delete;

    QString className() const override { return QStringLiteral("BaseCalcClass"); }

    // The three empty base lists ("RollSounds", "Templates", "RollScripts")
    // are made when first asked for: most nodes of a roll never hold a sound,
    // template or script. Subclasses that override these call them first.
    void CompleteProperties() const override;
    void CompleteProperty(const QString &key) const override;

    // --- Node events ---------------------------------------------------------------
    void Drop(bool dropped);
    double GetValue();
    void SetUnderline(bool underline);
    // Appends the node's display to styled (a new styled text when nil).
    // showResult: show the result beside the working; ignoreTemplates: an
    // expression shows its working even when its templates rendered output.
    void Show(StyledTextPtr &styled, bool showResult, bool ignoreTemplates);
    // Sound names, comment strings and script names of the subtree; nil when
    // the node has none to give.
    VariantListPtr RollSounds();
    VariantListPtr RollStrings();
    VariantListPtr RollScripts(bool flag);
    void SetDiceSet(const QString &name);
    QString DiceSet() const;
    void StripSounds();
    void StripComments();
    // StripComments, then StripSounds.
    void NumbersOnly();
    // Clears nothing and raises no hook.
    void ClearTemplates(bool flag);

    // --- Directives ---------------------------------------------------------------
    // Field index (from 0) of the comma-separated value of the directive, read
    // from table or, when nil, the node's own; "" when absent.
    QString GetDirective(const QString &name, int index, const TablePtr &table = nullptr);
    // Applies one directive to the node's own table (or to the roll in
    // progress: "DoNotSend"; or to the node: "Template").
    void SetDirective(const QString &name, const QString &value);
    // The "DoNotSend" row of the node's table, as a Boolean.
    bool DoNotSend();
    // The node's table, never nil (the default directives when it has none
    // usable). Read only: it may be shared with other nodes.
    TablePtr mDirectives();
    // A table with at least one row and one column; a node made with any
    // other holds the default directives instead.
    static bool UsableDirectives(const TablePtr &table);
    void setMDirectives(const TablePtr &table);
    // The node's own table, copied first when it is still shared.
    TablePtr mDirectivesForWrite();

    // --- Templates and results --------------------------------------------------
    // Records a template: the text of that name in the node's dice set, else
    // in "Global Dice Set", else the argument itself.
    void AddTemplate(const QString &nameOrText);
    // Sounds ("Sound"), strings ("String"), the value ("RollResultValue") and
    // the node ("Roll") as ObjectTypeWrapper items.
    VariantListPtr RollVariantList();

    // --- Convenience readers of the base keys --------------------------------------
    bool Dropped() const;
    bool DoUnderline() const;
    // The node's comments, joined by blanks.
    QString RollTexts() const;

    // The base keys with their initial values, followed by a subclass's own
    // keys (with placeholder values the subclass constructor then stores).
    static Dictionary Prototype(const QList<std::pair<QString, Variant>> &ownKeys);
    // What the nodes of a class start from: its prototype and the positions
    // of the keys whose values differ from node to node, the base ones and
    // the class's own keys that hold a new empty list each.
    struct NodeBag {
        Dictionary prototype;
        QList<int> fresh;
    };
    static NodeBag MakeNodeBag(const QList<std::pair<QString, Variant>> &ownKeys, const QStringList &ownLists);

    // --- ValueObject: copies are blank nodes with this node's parent ------------
    ObjectPtr blankForCopy() const override;

    // Cuts the accepted markers (comments, sounds, directive blocks) out of
    // text and returns the rest; "" accepts all three, names nil all names.
    QString SetNonCalcItems(const QString &text, const QString &acceptedMarkers, const QStringList *acceptedNames);

    // Sorts the list in place by the "Sort" directive of table (nil: the node's).
    void SortRolls(const VariantListPtr &list, const TablePtr &table);
    // Sorts by an order text, normalised as a "Sort" directive value.
    void SortRolls(const VariantListPtr &list, const QString &order);

protected:
    // For the parameterless constructors of subclasses: no keys at all.
    BaseCalcClass();
    // The same node as the first constructor, made from a prototype bag that
    // Prototype built once per class: one copy of the bag instead of one
    // insertion per key, which matters for the many nodes of every roll.
    BaseCalcClass(const TablePtr &directives, const Variant &parent, const Dictionary &prototype);

    // The same node again, its own lists made along with the bag.
    BaseCalcClass(const TablePtr &directives, const Variant &parent, const NodeBag &bag);

    // A new node of this class for blankForCopy (blank directives, parent).
    virtual BaseCalcPtr NewBlank(const TablePtr &directives, const Variant &parent) const
    {
        Q_UNUSED(directives);
        Q_UNUSED(parent);
        return nullptr;
    }

    // --- Hooks, in the order the class declares them ------------------------------
    virtual void Drop_Override(bool dropped) { Q_UNUSED(dropped); }
    virtual double GetValue_Override() { return 0; }
    virtual VariantListPtr RollSounds_Override() { return nullptr; }
    virtual void SetUnderline_Override(bool underline) { Q_UNUSED(underline); }
    virtual void Show_Override(StyledTextPtr &styled, bool showResult, bool ignoreTemplates)
    {
        Q_UNUSED(styled);
        Q_UNUSED(showResult);
        Q_UNUSED(ignoreTemplates);
    }
    virtual void SetDiceSet_Override(const QString &name) { Q_UNUSED(name); }
    virtual VariantListPtr RollStrings_Override() { return nullptr; }
    virtual void ClearTemplates_Nested_Override(bool flag) { Q_UNUSED(flag); }
    virtual void StripSounds_Override() {}
    virtual void StripComments_Override() {}
    virtual VariantListPtr RollScripts_Override(bool flag)
    {
        Q_UNUSED(flag);
        return nullptr;
    }

    // Reads a key that the node's constructor always stores, without the
    // missing-key report (nil when absent).
    // In place: valid until the node's bag is next changed (copy it to keep it).
    // Inline: nodes read their own keys hundreds of times per roll.
    const Variant &OwnValue(const QString &key) const
    {
        if (properties.unmade())
            return slotValue(key);
        return properties ? properties->valueRef(key) : nilValue();
    }
    const Variant &OwnValue(const NodeKey &key) const
    {
        if (properties.unmade()) {
            if (const int at = slotOfId(key.id()); at >= 0)
                return slotAt(at);
            const Variant *held = beyondSlot(key.name());
            return held ? *held : nilValue();
        }
        return properties ? properties->valueRef(key) : nilValue();
    }
    // Stores a key without the SetValue hooks; constructors and hot paths.
    void StoreValue(const NodeKey &key, const Variant &value)
    {
        if (properties.unmade()) {
            if (const int at = slotOfId(key.id()); at >= 0)
                writableSlot(at) = value;
            else
                storeBeyond(key.name(), value);
        } else if (properties) {
            properties->setValue(key, value);
        }
    }
    void StoreValue(const QString &key, const Variant &value)
    {
        if (properties.unmade())
            storeInSlot(key, value);
        else if (properties)
            properties->setValue(key, value);
    }
    // StoreValue unless the key holds that value of that type already:
    // reading the bag is cheaper than writing it.
    void StoreUnlessSame(const NodeKey &key, const Variant &value);
    // Stores name as the node's own dice set unless it holds that one already,
    // without passing it down: nodes are told their set again and again.
    void StoreDiceSet(const QString &name);
    // Makes a list left unmade: a new empty one under key unless the node
    // stored something there meanwhile. Making a list nobody has seen yet
    // changes nothing anyone has read, so the readers that do it are const.
    void MakeListIfNil(const NodeKey &key) const;

    // The bag from the slots, when it is first asked for.
    DictionaryPtr MakeBag() const override;

public:
    // The value under key; read from the slots while the bag is unmade, so
    // that a node reading another's keys leaves its bag unmade.
    Variant Value(const QString &key) const override;

private:
    static const Variant &nilValue();
    const Variant &slotValue(const QString &key) const;
    void storeInSlot(const QString &key, const Variant &value);
    // The value of key while the bag is unmade, in the prototype's places or
    // among the keys stored beyond it; nil when the node holds no such key.
    const Variant *heldFor(const QString &key) const;
    Variant *beyondSlot(const QString &key) const;
    // The same for the very string a key was stored with; nil for any other.
    Variant *beyondSlotOfString(const QString &key) const;
    void storeBeyond(const QString &key, const Variant &value);
    // The prototype slot of the key numbered id, or -1.
    int slotOfId(int id) const { return id < mSlotByIdSize ? mSlotById[id] : -1; }

    mutable bool mBaseListsUnmade = false;
    // While the bag is unmade: the class's prototype (keys and order) and
    // the node's values in that order, then the keys stored beyond it.
    // A slot the node has not written reads the prototype's value in place,
    // and holds no value of its own until it is written: most keys of most
    // nodes keep their defaults, and copying them in and freeing them again
    // was most of what making a node cost. Slots past the first 64, which no
    // class has, hold their own values from the start.
    static constexpr int kInlineSlots = 18; // every class but the terms
    const Dictionary *mLayout = nullptr;
    const Variant *mDefaults = nullptr; // the prototype's values, slot by slot
    const qint8 *mSlotById = nullptr;   // the prototype slot of each key number, -1 for none
    int mSlotByIdSize = 0;
    int mSlotCount = 0;
    quint64 mWritten = 0;       // the slots below 64 that hold a value of the node's own
    Variant *mSlots = nullptr;  // mSlotCount places, a value in the node's own ones only
    alignas(Variant) unsigned char mInlineSlots[kInlineSlots * sizeof(Variant)];
    bool ownSlot(int at) const { return at >= 64 || (mWritten >> at) & 1; }
    const Variant &slotAt(int at) const { return ownSlot(at) ? mSlots[at] : mDefaults[at]; }
    // The slot's own value, made (nil) when it has none yet.
    Variant &writableSlot(int at)
    {
        if (!ownSlot(at)) {
            std::construct_at(&mSlots[at]);
            mWritten |= quint64(1) << at;
        }
        return mSlots[at];
    }
    void openSlots(qsizetype count);
    void closeSlots();
    std::vector<std::pair<QString, Variant>> mBeyond;
    // Starts the slots from prototype, with the node's own dice set and
    // directives and a new empty list at each of ownLists.
    void startFrom(const Dictionary &prototype, std::span<const int> ownLists, const TablePtr &directives);
    void ParseDirectives(const QString &block, const QStringList *acceptedNames);
    static TablePtr CheckDirectives(const TablePtr &table);
};

// The keys of the calculation nodes, made once so that look-ups hash shared
// strings instead of building new ones.
namespace CalcKeys {
extern const NodeKey DoUnderline, Dropped, RollTexts, RollSounds, DiceSet, Directives, Templates, RollScripts,
    Result, Calculators, Symbol, PrintOrder, Ops, Vals, Values, IsASound, SetVariable, SetVariable_Type,
    ShowStyledTexts;
}
