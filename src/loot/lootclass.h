#pragma once
// A loot document: the items not yet handed out, the party members keyed
// by name (always with a "Party Fund" member that stands for the party),
// the file header, the split settings, notes and the history of applied
// splits. Stored as one loot file in a data set's Loot folder. Class tag
// "Loot".
#include "loot/lootglobalsclass.h"
#include "loot/lootitemclass.h"
#include "loot/lootplayerclass.h"
#include "loot/lootrecord.h"

#include "model/generalinfoclass.h"

class LootClass;
class LootSplitInfoClass;
using LootPtr = std::shared_ptr<LootClass>;
using LootSplitInfoPtr = std::shared_ptr<LootSplitInfoClass>;

class LootClass : public LootRecord
{
public:
    static const QString kPartyFund;

    explicit LootClass(const Variant &parent);
    static LootPtr New(const Variant &parent = Variant());

    QString className() const override { return QStringLiteral("LootClass"); }

    QString mName() const;
    void setMName(const QString &name);
    VariantListPtr mLootList() const;
    DictionaryPtr mPlayerLists() const;
    GeneralinfoPtr mGeneralInfo() const;
    LootGlobalsPtr mGlobals() const;
    void setMGlobals(const LootGlobalsPtr &globals);
    QString mNotes() const;
    void setMNotes(const QString &notes);
    VariantListPtr mHistories() const;

    // The loot items, members and stored splits (other elements passed over).
    QList<LootItemPtr> Items() const;
    QList<LootPlayerPtr> Members() const;
    QList<LootSplitInfoPtr> Splits() const;
    // The member stored under name (letter case ignored), or nil.
    LootPlayerPtr Member(const QString &name) const;

    // Makes sure the member table holds a "Party Fund" member.
    void Validate();
    // Empties the item list.
    void Clear();

protected:
    void WriteToFile_Pre(const FolderItemPtr &file) override;
    void FromXML_Pre() override;
    void FromXML_Post() override;
};
