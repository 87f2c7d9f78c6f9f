/*
 * Divides the worth of a loot list among the members who get a share, and pays it out. The private
 * split sums the items, collects taken ones in their taker's share, sets the party amount aside
 * and divides what remains. A problem is added as an error while the figures are still computed,
 * so that they can be shown beside it. Apply works on the stored result, so a split has to come
 * first, and with errors present it only shows them. The results live in the property bag, where
 * the readers replace a value of the wrong kind with a neutral one.
 */
#include "loot/lootsplitinfoclass.h"

#include "loot/lootclass.h"
#include "loot/lootmodule.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "platform/text.h"

namespace {
const QString kErrors = QStringLiteral("Errors");
const QString kPlayerSplits = QStringLiteral("PlayerSplits");
const QString kSellAll = QStringLiteral("SellWorthAll");
const QString kSellSplit = QStringLiteral("SellWorthSplit");
const QString kTotalSplit = QStringLiteral("TotalWorthSplit");
const QString kTotalAll = QStringLiteral("TotalWorthAll");
const QString kLeftOver = QStringLiteral("LeftOver");
const QString kPerPlayer = QStringLiteral("PerPlayer");
const QString kSplitDate = QStringLiteral("SplitDate");
const QString kGlobalsUsed = QStringLiteral("GlobalsUsed");
const QString kItemsSold = QStringLiteral("ItemsSold");

// Construction, the overflow check in split and the repair in FromXML_Post walk this one list, so
// an amount added here is covered by all three.
const QStringList &amountKeys()
{
    static const QStringList keys{kSellAll, kSellSplit, kTotalSplit, kTotalAll, kLeftOver, kPerPlayer};
    return keys;
}

PreciseDoublePtr zeroAt2() { return PreciseDoubleClass::New(2, 0); }

// The running sums of one pass over the loot list, each starting at zero
// with 2 places.
struct Sums {
    PreciseSum totalAll;
    PreciseSum totalSplit;
    PreciseSum sellAll;
    PreciseSum sellSplit;
    // Items of members without a share: theirs, never divided among the others.
    PreciseSum keptApart;
};

} // namespace

LootSplitInfoClass::LootSplitInfoClass(const Variant &parent) : LootRecord(parent)
{
    SetValue(kErrors, std::make_shared<VariantListClass>());
    SetValue(kPlayerSplits, std::make_shared<Dictionary>());
    for (const QString &key : amountKeys())
        SetValue(key, zeroAt2());
    SetValue(kSplitDate, Variant());
    SetValue(kGlobalsUsed, Variant());
    SetValue(kItemsSold, std::make_shared<VariantListClass>());
}

LootSplitInfoPtr LootSplitInfoClass::New(const Variant &parent) { return std::make_shared<LootSplitInfoClass>(parent); }

// For a value of the wrong kind the list returned is new and not in the bag, so anything appended
// to it would be lost. addError relies on the constructor and FromXML_Post keeping a real list
// under the key.
VariantListPtr LootSplitInfoClass::mErrors() const
{
    auto list = objectOf<VariantListClass>(kErrors);
    return list ? list : std::make_shared<VariantListClass>();
}

QStringList LootSplitInfoClass::Errors() const
{
    QStringList out;
    // The local keeps the list alive while the loop walks its data; a temporary pointer inside the
    // loop header would be gone before the first element.
    const VariantListPtr errors = mErrors(); // may be a new list
    for (const Variant &error : errors->ListData)
        out.append(error.toString());
    return out;
}

DictionaryPtr LootSplitInfoClass::mPlayerSplits() const
{
    auto table = objectOf<Dictionary>(kPlayerSplits);
    return table ? table : std::make_shared<Dictionary>();
}

LootSplitPlayerInfoPtr LootSplitInfoClass::Share(const QString &name) const
{
    return mPlayerSplits()->value(name).as<LootSplitPlayerInfoClass>();
}

static PreciseDoublePtr amountOr0(const PreciseDoublePtr &amount) { return amount ? amount : zeroAt2(); }

PreciseDoublePtr LootSplitInfoClass::mSellWorth_All() const { return amountOr0(objectOf<PreciseDoubleClass>(kSellAll)); }
PreciseDoublePtr LootSplitInfoClass::mSellWorth_Split() const { return amountOr0(objectOf<PreciseDoubleClass>(kSellSplit)); }
PreciseDoublePtr LootSplitInfoClass::mTotalWorth_Split() const { return amountOr0(objectOf<PreciseDoubleClass>(kTotalSplit)); }
PreciseDoublePtr LootSplitInfoClass::mTotalWorth_All() const { return amountOr0(objectOf<PreciseDoubleClass>(kTotalAll)); }
PreciseDoublePtr LootSplitInfoClass::mLeftOver() const { return amountOr0(objectOf<PreciseDoubleClass>(kLeftOver)); }
PreciseDoublePtr LootSplitInfoClass::mPerPlayer() const { return amountOr0(objectOf<PreciseDoubleClass>(kPerPlayer)); }

Variant LootSplitInfoClass::mSplitDate() const
{
    const Variant &date = properties->valueRef(kSplitDate);
    return date.type() == Variant::TypeDate ? date : Variant();
}

LootGlobalsPtr LootSplitInfoClass::mGlobalsUsed() const { return objectOf<LootGlobalsClass>(kGlobalsUsed); }

VariantListPtr LootSplitInfoClass::mItemsSold() const
{
    auto list = objectOf<VariantListClass>(kItemsSold);
    return list ? list : std::make_shared<VariantListClass>();
}

void LootSplitInfoClass::setAmount(const QString &key, const PreciseDoublePtr &amount) { SetValue(key, amount); }

void LootSplitInfoClass::addError(const QString &message) { mErrors()->Append(message); }

void LootSplitInfoClass::Split(LootClass &loot) { split(loot, true); }

void LootSplitInfoClass::SplitFigures(LootClass &loot) { split(loot, false); }

void LootSplitInfoClass::SplitFigures(LootClass &loot, const QList<ItemWorth> &worths)
{
    split(loot, false, worths);
}

// Amounts and shares are replaced by a run, but errors and sold items are appended to what the
// record already holds, which is why it needs a new record.
void LootSplitInfoClass::split(LootClass &loot, bool copySoldItems, const QList<ItemWorth> &worths)
{
    const LootGlobalsPtr settings = loot.mGlobals();
    // Has to come before the member table and the items are read, since the shares are built from
    // the document as this call leaves it.
    loot.Validate();
    const Variant self(std::static_pointer_cast<Object>(selfPointer()));

    // Shares, in the member table's order, which the division keeps.
    const DictionaryPtr table = loot.mPlayerLists();
    const DictionaryPtr shares = mPlayerSplits();
    QList<QString> sharerNames;
    for (int i = 0; i < table->count(); ++i) {
        const QString name = table->key(i);
        // Members without a share get an entry too, because they may have taken items. Only those
        // who get a share are counted in the division.
        shares->setValue(name, Variant(LootSplitPlayerInfoClass::New(self)));
        const LootPlayerPtr member = table->valueAt(i).as<LootPlayerClass>();
        if (member && member->mGetsShare())
            sharerNames.append(name);
    }
    // The fund's share is used further down without a null check, so it must exist from here on.
    if (!Share(LootClass::kPartyFund))
        shares->setValue(LootClass::kPartyFund, Variant(LootSplitPlayerInfoClass::New(self)));

    Sums sums;
    const QList<LootItemPtr> items = loot.Items();
    // Given worths are matched to items by position, so a list of another length, such as the
    // empty default, is ignored and each item is priced here.
    const bool known = worths.size() == items.size();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const LootItemPtr &item = items.at(i);
        const PreciseDoublePtr full = known ? worths.at(i).full : item->FullPrice(*settings);
        const PreciseDoublePtr sell = known ? worths.at(i).sell : item->SellPriceOf(full, *settings);
        const QString taker = item->mTakenBy();
        if (taker.isEmpty()) {
            sums.totalSplit.add(*full);
            sums.sellSplit.add(*sell);
            if (auto copy = copySoldItems ? item->DuplicateItem() : nullptr)
                mItemsSold()->Append(Variant(copy));
        } else if (const LootSplitPlayerInfoPtr share = Share(taker)) {
            // Copied even when only the figures are wanted, because the charges below are computed
            // from the items in each share. Only the copies of sold items can be left out.
            if (auto copy = item->DuplicateItem())
                share->mItems()->Append(Variant(copy));
            const LootPlayerPtr member = loot.Member(taker);
            // Such a member keeps the item without being charged for it, so its worth must leave
            // the sum to divide. With items selling for 100 in total, 30 of them held by a member
            // without a share, 70 is left. The fund is excepted because its items are charged
            // against the party amount.
            if (!Text::Equals(taker, LootClass::kPartyFund) && !(member && member->mGetsShare()))
                sums.keptApart.add(*sell);
        } else {
            addError(QStringLiteral("Loot Item assigned to unknown player: ") + taker
                     + QStringLiteral(". Loot can not be split until either this player has been added or the item "
                                      "has been unassigned to this player."));
        }
        // Outside the branches on purpose: an item counts in the overall totals whoever holds it,
        // even an unknown player.
        sums.totalAll.add(*full);
        sums.sellAll.add(*sell);
    }
    setAmount(kTotalAll, sums.totalAll.number());
    setAmount(kTotalSplit, sums.totalSplit.number());
    const PreciseDoublePtr sellAll = sums.sellAll.number();
    const PreciseDoublePtr sellSplit = sums.sellSplit.number();
    setAmount(kSellAll, sellAll);
    setAmount(kSellSplit, sellSplit);

    // The party's part.
    const PreciseDoublePtr zero = LootModule::IntegerToPreciseDouble(0);
    const PreciseDoublePtr base = sellAll->Subtract(*sums.keptApart.number());
    const PreciseDoublePtr party = LootModule::PartyAmount(*base, *settings);
    const LootSplitPlayerInfoPtr fund = Share(LootClass::kPartyFund);
    // Stays at the full base when the party amount is refused, so the portions below are still
    // computed and shown along with the error.
    PreciseDoublePtr remainder = base;
    bool fundCharged = false;
    if (party->Compare(*zero) < 0) {
        addError(QStringLiteral("Party share is less than 0. The loot can not be split until the party share is at "
                                "least 0."));
    } else if (party->Compare(*sellSplit) > 0) {
        addError(QStringLiteral("Party is taking too much. Decrease the party share amount."));
    } else {
        // TotalTaken includes the fund's money, which is still zero here, so the money becomes the
        // party amount less the fund's items. A party amount of 50 with items selling for 20 gives
        // 30; items selling for 60 give -10, which is reported below.
        fund->setMMoney(fund->mMoney()->Add(*party->Subtract(*fund->TotalTaken(*settings))));
        fundCharged = true;
        // The whole party amount comes off, not just the fund's money, because the fund's items
        // are part of the base as well.
        remainder = base->Subtract(*party);
        if (fund->mMoney()->Compare(*zero) < 0)
            addError(QStringLiteral("Party is taking more than it is alloted. Make sure the party share value is at "
                                    "least as much as the sell value total of the items the party is taking."));
    }

    // The equal portions.
    bool tooLarge = party->Overflowed() || remainder->Overflowed();
    // Without this branch the division would be by zero. PerPlayer keeps the zero it was
    // constructed with.
    if (sharerNames.isEmpty()) {
        addError(QStringLiteral("There are no party members to split the loot between. At least one party member "
                                "must have their 'Gets Share' checkbox checked."));
        setAmount(kLeftOver, zeroAt2());
    } else {
        const PreciseDoublePtr count = LootModule::IntegerToPreciseDouble(sharerNames.size());
        const PreciseDoublePtr perPlayer = remainder->Divide(*count, 2);
        setAmount(kPerPlayer, perPlayer);
        for (const QString &name : sharerNames) {
            const LootSplitPlayerInfoPtr share = Share(name);
            // The fund's items were charged against the party amount already.
            const bool charged = fundCharged && Text::Equals(name, LootClass::kPartyFund);
            const PreciseDoublePtr charge = charged ? zero : share->ItemsSellValue(*settings);
            // Items already taken are paid for out of the equal portion: with a portion of 50,
            // items selling for 30 leave 20 in money, and items selling for 60 leave -10, an
            // error.
            share->setMMoney(share->mMoney()->Add(*perPlayer->Subtract(*charge)));
            if (share->mMoney()->Compare(*zero) < 0)
                addError(name + QStringLiteral(" has a negative money amount. This means that they have taken more "
                                               "than the split amount. Adjust taken amounts so there are no negatives."));
        }
        // What the division at 2 places cannot hand out: 100 among 3 gives 33.33 each, which makes
        // 99.99 and leaves 0.01.
        setAmount(kLeftOver, remainder->Subtract(*perPlayer->Multiply(*count, 2)));
    }

    // The party amount and the remainder are not stored under these keys, so they were tested
    // before the division. One message covers them all.
    for (const QString &key : amountKeys())
        tooLarge = tooLarge || objectOf<PreciseDoubleClass>(key)->Overflowed();
    for (int i = 0; i < shares->count(); ++i)
        if (const auto share = shares->valueAt(i).as<LootSplitPlayerInfoClass>())
            tooLarge = tooLarge || share->mMoney()->Overflowed();
    if (tooLarge)
        addError(QStringLiteral("Loot amounts are too large to split."));

    // Runs last, when no step can add an error any more. The settings are duplicated so that later
    // changes to the document's settings do not alter how this split is reported.
    if (mErrors()->IsEmpty()) {
        SetValue(kSplitDate, Date::now());
        SetValue(kGlobalsUsed, Variant(std::dynamic_pointer_cast<LootGlobalsClass>(settings->Duplicate())));
    }
}

void LootSplitInfoClass::Apply(LootClass &loot)
{
    if (!mErrors()->IsEmpty()) {
        ShowErrors();
        return;
    }
    // Members are paid from the shares, which hold copies of the taken items, so emptying the loot
    // list afterwards costs them nothing.
    const DictionaryPtr shares = mPlayerSplits();
    for (int i = 0; i < shares->count(); ++i) {
        const auto share = shares->valueAt(i).as<LootSplitPlayerInfoClass>();
        const LootPlayerPtr member = loot.Member(shares->key(i));
        if (share && member)
            share->ApplyTo(*member);
        else if (share)
            GlobalModule::xERROR(QStringLiteral("LootSplitInfoClass.Apply : no member named ") + shares->key(i));
    }
    loot.Clear();
    if (mLeftOver()->Compare(*LootModule::IntegerToPreciseDouble(0)) > 0) {
        // Added after the list was emptied, or it would be removed with the rest. It carries the
        // undivided amount into the next split.
        const LootItemPtr leftovers = LootItemClass::New();
        leftovers->setMDescription(QStringLiteral("Loot left over from last split"));
        leftovers->setMFullSell(true);
        leftovers->setMName(QStringLiteral("Leftovers"));
        // A clone, so that the new item and this record, which goes into the history, do not share
        // one number.
        leftovers->setMPrice(mLeftOver()->Clone());
        loot.mLootList()->Append(Variant(leftovers));
    }
    // The record itself is stored, not a copy, so changing it after this point changes the
    // history.
    loot.mHistories()->Append(Variant(std::static_pointer_cast<Object>(selfPointer())));
}

void LootSplitInfoClass::ShowErrors() const
{
    for (const QString &error : Errors())
        Prompts::MsgBox_vl(QStringLiteral("Loot Split Error: ") + error);
}

// After a split in which the fund is charged and gets no equal portion, this gives back the party
// amount: 30 in money plus items selling for 20 is 50.
PreciseDoublePtr LootSplitInfoClass::PartyTaken(const LootGlobalsClass &settings) const
{
    const LootSplitPlayerInfoPtr fund = Share(LootClass::kPartyFund);
    return fund ? fund->TotalTaken(settings) : zeroAt2();
}

void LootSplitInfoClass::FromXML_Post()
{
    keepKind(kErrors, holdsObject<VariantListClass>(kErrors), [] { return std::make_shared<VariantListClass>(); });
    keepKind(kPlayerSplits, holdsObject<Dictionary>(kPlayerSplits), [] { return std::make_shared<Dictionary>(); });
    for (const QString &key : amountKeys())
        keepKind(key, holdsObject<PreciseDoubleClass>(key), [] { return zeroAt2(); });
    // Nil is a proper value for the date and for the settings, as a record with errors has
    // neither, so it does not count as damage.
    keepKind(kSplitDate, holds(kSplitDate, Variant::TypeDate) || holds(kSplitDate, Variant::TypeNil),
             [] { return Variant(); });
    keepKind(kGlobalsUsed, holdsObject<LootGlobalsClass>(kGlobalsUsed) || holds(kGlobalsUsed, Variant::TypeNil),
             [] { return Variant(); });
    keepKind(kItemsSold, holdsObject<VariantListClass>(kItemsSold), [] { return std::make_shared<VariantListClass>(); });
    // Comes after the repair, so the list examined is the one the record keeps. A list counts once
    // however many wrong elements it has, and they stay in it.
    countStrangers<LootItemClass>(mItemsSold());
}
