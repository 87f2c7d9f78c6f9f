/*
 * Holds a loot record's parts as values under string keys, with typed getters on top. The getters
 * hand out the stored objects, so changes made through them reach the record, but a missing or
 * wrong-kind value yields a new object that is not stored. New completes what the constructor
 * cannot do before a shared pointer exists. Reading is bracketed by FromXML_Pre and FromXML_Post,
 * which reset and report damage.
 */
#include "loot/lootclass.h"

#include "loot/lootreaddamage.h"
#include "loot/lootsplitinfoclass.h"

#include "core/prompts.h"

namespace {
const QString kName = QStringLiteral("Name");
const QString kLootList = QStringLiteral("LootList");
const QString kNotes = QStringLiteral("Notes");
const QString kHistories = QStringLiteral("Histories");
const QString kPlayerLists = QStringLiteral("PlayerLists");
const QString kGlobals = QStringLiteral("Globals");
const QString kGeneralInfo = QStringLiteral("GeneralInfoClass");

// Makes a new header on each call, so two records do not share one.
GeneralinfoPtr newHeader()
{
    auto header = std::make_shared<GeneralinfoClass>();
    header->cacheType = -1;
    header->FileType = QStringLiteral("LootFile");
    header->OpenContent = true;
    header->Version = 0;
    return header;
}
} // namespace

const QString LootClass::kPartyFund = QStringLiteral("Party Fund");

// Each key gets a value of the kind its getter asks for and FromXML_Post checks; changing a kind
// means changing all three places.
LootClass::LootClass(const Variant &parent) : LootRecord(parent)
{
    SetValue(kName, QString());
    SetValue(kLootList, std::make_shared<VariantListClass>());
    SetValue(kNotes, QString());
    SetValue(kHistories, std::make_shared<VariantListClass>());
    SetValue(kPlayerLists, std::make_shared<Dictionary>());
    SetValue(kGlobals, LootGlobalsClass::New());
    SetValue(kGeneralInfo, newHeader());
}

// Use this rather than make_shared alone: the globals' parent and the fund both need a shared
// pointer to the record, which does not exist inside the constructor.
LootPtr LootClass::New(const Variant &parent)
{
    auto loot = std::make_shared<LootClass>(parent);
    loot->mGlobals()->setMParent(Variant(loot));
    loot->Validate();
    return loot;
}

QString LootClass::mName() const { return textOf(kName); }
void LootClass::setMName(const QString &name) { SetValue(kName, name); }

// Changes to the fallback list are lost, as it is not put into the record. The other object
// getters behave alike.
VariantListPtr LootClass::mLootList() const
{
    auto list = objectOf<VariantListClass>(kLootList);
    return list ? list : std::make_shared<VariantListClass>();
}

DictionaryPtr LootClass::mPlayerLists() const
{
    auto table = objectOf<Dictionary>(kPlayerLists);
    return table ? table : std::make_shared<Dictionary>();
}

GeneralinfoPtr LootClass::mGeneralInfo() const
{
    auto header = objectOf<GeneralinfoClass>(kGeneralInfo);
    return header ? header : newHeader();
}

LootGlobalsPtr LootClass::mGlobals() const
{
    auto globals = objectOf<LootGlobalsClass>(kGlobals);
    return globals ? globals : LootGlobalsClass::New();
}

// Stores the object as given; its parent is not set here, as it is in New.
void LootClass::setMGlobals(const LootGlobalsPtr &globals) { SetValue(kGlobals, globals); }
QString LootClass::mNotes() const { return textOf(kNotes); }
void LootClass::setMNotes(const QString &notes) { SetValue(kNotes, notes); }

VariantListPtr LootClass::mHistories() const
{
    auto list = objectOf<VariantListClass>(kHistories);
    return list ? list : std::make_shared<VariantListClass>();
}

QList<LootItemPtr> LootClass::Items() const { return ElementsOf<LootItemClass>(mLootList()); }

// Follows the table's order and leaves out entries that are not players, so the result can be
// shorter than the table.
QList<LootPlayerPtr> LootClass::Members() const
{
    QList<LootPlayerPtr> out;
    const DictionaryPtr table = mPlayerLists();
    for (int i = 0; i < table->count(); ++i)
        if (auto member = table->valueAt(i).as<LootPlayerClass>())
            out.append(std::move(member));
    return out;
}

QList<LootSplitInfoPtr> LootClass::Splits() const { return ElementsOf<LootSplitInfoClass>(mHistories()); }

// Null when the name has no player; Validate relies on this to see whether the fund is missing.
LootPlayerPtr LootClass::Member(const QString &name) const { return mPlayerLists()->value(name).as<LootPlayerClass>(); }

// Can be called repeatedly: once the fund exists it changes nothing. An entry under the fund's
// name that is not a player is replaced.
void LootClass::Validate()
{
    // A table of the wrong kind in a damaged file has been replaced on reading.
    if (!objectOf<Dictionary>(kPlayerLists))
        SetValue(kPlayerLists, std::make_shared<Dictionary>());
    if (Member(kPartyFund))
        return;
    auto fund = LootPlayerClass::New(kPartyFund, Variant(std::static_pointer_cast<Object>(selfPointer())));
    // The fund is kept as a member of the table but takes no share itself.
    fund->setMGetsShare(false);
    fund->setMNotes(QStringLiteral("This is the party share repository of items. Parties can levy a tax or divvy "
                                   "loot split items to be for general party use. Such apportioned items will "
                                   "appear here."));
    mPlayerLists()->setValue(kPartyFund, Variant(fund));
}

// Empties the item list only; name, notes, histories, players and globals stay.
void LootClass::Clear() { mLootList()->Clear(); }

void LootClass::WriteToFile_Pre(const FolderItemPtr &file)
{
    setMFile(file);
    mGeneralInfo()->GetMyDataSet(file);
}

// The returned number is dropped on purpose: the call starts the count afresh, so damage from an
// earlier read is not reported for this one.
void LootClass::FromXML_Pre() { LootReadDamage::Take(); }

// Checks the kinds first, so that the getters used afterwards return stored objects and not
// temporary ones. It does not add the party fund; that is left to Validate.
void LootClass::FromXML_Post()
{
    keepKind(kName, holds(kName, Variant::TypeString), [] { return QString(); });
    keepKind(kLootList, holdsObject<VariantListClass>(kLootList), [] { return std::make_shared<VariantListClass>(); });
    keepKind(kNotes, holds(kNotes, Variant::TypeString), [] { return QString(); });
    keepKind(kHistories, holdsObject<VariantListClass>(kHistories), [] { return std::make_shared<VariantListClass>(); });
    keepKind(kPlayerLists, holdsObject<Dictionary>(kPlayerLists), [] { return std::make_shared<Dictionary>(); });
    keepKind(kGlobals, holdsObject<LootGlobalsClass>(kGlobals), [] { return LootGlobalsClass::New(); });
    keepKind(kGeneralInfo, holdsObject<GeneralinfoClass>(kGeneralInfo), [] { return newHeader(); });
    countStrangers<LootItemClass>(mLootList());
    countStrangers<LootSplitInfoClass>(mHistories());
    const DictionaryPtr table = mPlayerLists();
    // Noted once however many entries are wrong: a table of five with three players adds a single
    // note.
    if (Members().size() != table->count())
        LootReadDamage::Note();
    // Take is called once, after all checks, so several kinds of damage lead to one message.
    if (LootReadDamage::Take() > 0)
        Prompts::MsgBox_vl(QStringLiteral("Parts of this loot file could not be read as loot: values of the wrong "
                                          "kind were reset and other entries are left out of the loot (they stay "
                                          "in the file)."));
}
