#pragma once
// One valuation of a loot document: the full and selling values of all its
// items and of those nobody took, the party fund's amount, the equal
// portion of each member who gets a share, each member's share (money and
// taken items), what cannot be divided, and the errors that keep the split
// from being applied. A split without errors is applied to the document and
// kept in its history, whose entries the split reports show again. Class
// tag "LootSplitInfo".
#include "loot/lootglobalsclass.h"
#include "loot/lootrecord.h"
#include "loot/lootsplitplayerinfoclass.h"

#include "platform/date.h"

class LootClass;
class LootSplitInfoClass;
using LootSplitInfoPtr = std::shared_ptr<LootSplitInfoClass>;

class LootSplitInfoClass : public LootRecord
{
public:
    explicit LootSplitInfoClass(const Variant &parent);
    static LootSplitInfoPtr New(const Variant &parent = Variant());

    QString className() const override { return QStringLiteral("LootSplitInfoClass"); }

    VariantListPtr mErrors() const;
    QStringList Errors() const;
    DictionaryPtr mPlayerSplits() const;
    LootSplitPlayerInfoPtr Share(const QString &name) const;
    PreciseDoublePtr mSellWorth_All() const;
    PreciseDoublePtr mSellWorth_Split() const;
    PreciseDoublePtr mTotalWorth_Split() const;
    PreciseDoublePtr mTotalWorth_All() const;
    PreciseDoublePtr mLeftOver() const;
    PreciseDoublePtr mPerPlayer() const;
    // Nil until a split without errors.
    Variant mSplitDate() const;
    LootGlobalsPtr mGlobalsUsed() const;
    VariantListPtr mItemsSold() const;

    // Computes the record from the document (once, on a new record); the
    // document changes only in gaining its "Party Fund" member.
    void Split(LootClass &loot);
    // Split for its figures alone (the editor shows them after every edit):
    // the same amounts, shares and errors, without copies of the items sold.
    void SplitFigures(LootClass &loot);
    // The worth of one item, which a caller that shows it has at hand.
    struct ItemWorth {
        PreciseDoublePtr full;
        PreciseDoublePtr sell;
    };
    // SplitFigures with each item's worth already known, in the order of
    // loot.Items() (ignored unless there is one for each item).
    void SplitFigures(LootClass &loot, const QList<ItemWorth> &worths);
    // A refused record shows its errors; a ready one pays the members, empties
    // the loot list, adds the "Leftovers" item and joins the history.
    void Apply(LootClass &loot);
    void ShowErrors() const;
    // The party fund's share: its money plus the selling value of its items.
    PreciseDoublePtr PartyTaken(const LootGlobalsClass &settings) const;

    // The plain-text report of a stored split, and showing it in the console.
    QString HistoryReport() const;
    void ShowHistoryReport() const;

protected:
    void FromXML_Post() override;

private:
    void split(LootClass &loot, bool copySoldItems, const QList<ItemWorth> &worths = {});
    void setAmount(const QString &key, const PreciseDoublePtr &amount);
    void addError(const QString &message);
    // The settings the split was made with (the defaults for a refused one).
    LootGlobalsPtr settingsUsed() const;
    QString ShowItemsTaken() const;
    QString ShowItemsSold() const;
    QString ShowPlayerMoney() const;
    QString ShowTotals() const;
};
