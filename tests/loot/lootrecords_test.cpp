// Settings, items, members and the document: defaults, prices and worths,
// the display form of money and the party fund's amount.
#include "lootfixture.h"

#include "model/vl_datanotifier.h"

namespace {

class LootRecordsTest : public LootFixture
{
};

// Pins the values that a loot file may leave out, since a missing key keeps what construction set.
TEST_F(LootRecordsTest, NewRecordsHoldTheirDefaults)
{
    const auto settings = LootGlobalsClass::New();
    EXPECT_EQ(settings->mMonetaryUnit(), "gp");
    EXPECT_EQ(settings->mSalePercent(), "20%");
    EXPECT_EQ(settings->mPartyShare(), "5%");

    const auto item = LootItemClass::New();
    EXPECT_EQ(item->mQuantity(), 1);
    EXPECT_EQ(item->mPrice()->ToString(), "0");
    EXPECT_FALSE(item->mFullSell());
    EXPECT_TRUE(item->mName().isEmpty() && item->mTakenBy().isEmpty() && item->mDescription().isEmpty());
    EXPECT_TRUE(item->mDateAdded_Personal().isNil());
    // Equal only because the fixture's clock stands still between the two calls.
    EXPECT_EQ(item->mDateAdded_Loot(), Date::now());
    EXPECT_EQ(item->FullPrice(*settings)->ToString(), "0.00");
    // These are the keys written to the file, so a renamed or added property shows here.
    EXPECT_EQ(item->properties->keys(), (QStringList{"DateAddedLoot", "DateAddedPersonal", "Description", "FullSell",
                                                      "Name", "Price", "Quantity", "TakenBy"}));

    const auto member = LootPlayerClass::New(QStringLiteral("  Ann "));
    EXPECT_EQ(member->mName(), "  Ann ");
    EXPECT_TRUE(member->mGetsShare());
    EXPECT_EQ(member->mItems()->Count(), 0);
    EXPECT_EQ(member->TotalWorth(*settings)->ToString(), "0");

    const auto loot = LootClass::New();
    EXPECT_EQ(loot->Members().size(), 1);
    // Found in lower case, while the member keeps its own spelling.
    const auto fund = loot->Member(QStringLiteral("party fund"));
    ASSERT_TRUE(fund);
    EXPECT_EQ(fund->mName(), "Party Fund");
    EXPECT_FALSE(fund->mGetsShare());
    EXPECT_TRUE(fund->mNotes().startsWith("This is the party share repository of items."));
    EXPECT_EQ(loot->mGeneralInfo()->FileType, "LootFile");
    EXPECT_EQ(loot->mGeneralInfo()->cacheType, -1);
    EXPECT_TRUE(loot->Items().isEmpty() && loot->Splits().isEmpty());
}

TEST_F(LootRecordsTest, FullAndSellPricesCutAtTwoPlaces)
{
    struct Case {
        const char *name;
        QString price;
        qint32 quantity;
        bool fullSell;
        QString sales;
        QString full;
        QString sell;
    };
    const std::vector<Case> cases = {
        {"12.50 x 3", "12.50", 3, false, "20%", "37.50", "7.50"},
        {"full sell", "12.50", 3, true, "20%", "37.50", "37.50"},
        {"0.125 x 3 cut", "0.125", 3, false, "20%", "0.37", "0.07"},
        {"0.99 sells for 0.19", "0.99", 1, false, "20%", "0.99", "0.19"},
        {"typed without a point", "7", 2, false, "20%", "14.00", "2.80"},
        {"12.5%", "10", 1, false, "12.5%", "10.00", "1.25"},
        {"50 without %", "10", 1, false, "50", "10.00", "5.00"},
        {"quantity 0", "10", 0, false, "20%", "0.00", "0.00"},
        {"negative quantity", "10", -2, false, "20%", "-20.00", "-4.00"},
        {"sales without digits", "10", 1, false, "none", "10.00", "0.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto settings = LootGlobalsClass::New();
        settings->setMSalePercent(c.sales);
        const auto item = LootItemClass::New();
        item->setMPrice(money(c.price));
        item->setMQuantity(c.quantity);
        item->setMFullSell(c.fullSell);
        EXPECT_EQ(item->FullPrice(*settings)->ToString(), c.full);
        EXPECT_EQ(item->SellPrice(*settings)->ToString(), c.sell);
    }
}

TEST_F(LootRecordsTest, FormatPriceAndPartyAmount)
{
    const auto settings = LootGlobalsClass::New();
    EXPECT_EQ(LootModule::FormatPrice(*money("37.5"), *settings), "37.50 gp");
    EXPECT_EQ(LootModule::FormatPrice(*money("1.999"), *settings), "1.99 gp");
    // The whole part is zero here, so the minus sign would be lost if it were taken from that part
    // alone.
    EXPECT_EQ(LootModule::FormatPrice(*money("-0.05"), *settings), "-0.05 gp");
    settings->setMMonetaryUnit(QString());
    // The blank before the unit stays even when the unit is empty.
    EXPECT_EQ(LootModule::FormatPrice(*money("3"), *settings), "3.00 ");
    settings->setMMonetaryUnit(QStringLiteral("gold crowns of Ärn"));
    EXPECT_EQ(LootModule::FormatPrice(*money("-1234567.8"), *settings), QStringLiteral("-1234567.80 gold crowns of Ärn"));

    const std::vector<std::pair<QString, QString>> shares = {
        {"5%", "6.17"}, {"10", "10"}, {"12.5", "12.5"}, {"", "0"}, {"-5%", "-6.17"},
    };
    for (const auto &[share, amount] : shares) {
        SCOPED_TRACE(share.toStdString());
        settings->setMPartyShare(share);
        EXPECT_EQ(LootModule::PartyAmount(*money("123.45"), *settings)->ToString(), amount);
    }
}

TEST_F(LootRecordsTest, MemberWorthsAndOwnership)
{
    const auto settings = LootGlobalsClass::New();
    const auto member = LootPlayerClass::New(QStringLiteral("Ann"));
    member->setMMoney(money("12.5"));
    const auto item = LootItemClass::New();
    item->setMPrice(money("10.00"));
    item->setMTakenBy(QStringLiteral("Bob"));
    const auto kept = LootItemClass::New();
    kept->setMPrice(money("1"));
    kept->setMFullSell(true);
    member->mItems()->Append(Variant(item));
    member->mItems()->Append(Variant(kept));
    // The member's money of 12.5 plus the full prices 10.00 and 1.00.
    EXPECT_EQ(member->TotalWorth(*settings)->ToString(), "23.50");
    // The same money plus 2.00, which is 20% of 10.00, and the whole 1.00 of the full-sell item.
    EXPECT_EQ(member->SellWorth(*settings)->ToString(), "15.50");
    // Working out a worth must not add it to the money.
    EXPECT_EQ(member->mMoney()->ToString(), "12.5");
    member->SetItemsOwner();
    // The earlier taker is overwritten: the list an item lies in decides its owner.
    EXPECT_EQ(item->mTakenBy(), "Ann");
    EXPECT_EQ(kept->mTakenBy(), "Ann");
}

// Validate repairs by adding a missing fund and must leave one that exists alone, even with
// settings that differ from the defaults.
TEST_F(LootRecordsTest, ValidateAddsAMissingPartyFundOnly)
{
    const auto loot = LootClass::New();
    const auto fund = loot->Member(QStringLiteral("Party Fund"));
    fund->setMGetsShare(true);
    loot->Validate();
    EXPECT_EQ(loot->Member(QStringLiteral("Party Fund")), fund);
    EXPECT_TRUE(fund->mGetsShare());
    loot->mPlayerLists()->remove(QStringLiteral("Party Fund"));
    loot->Validate();
    ASSERT_TRUE(loot->Member(QStringLiteral("Party Fund")));
    // The old fund is still held by this test, so the new one cannot reuse its address and the
    // comparison is sound.
    EXPECT_NE(loot->Member(QStringLiteral("Party Fund")), fund);

    addMember(*loot, QStringLiteral("Ann"));
    EXPECT_EQ(loot->Member(QStringLiteral("ann")), loot->Member(QStringLiteral("ANN")));
    addItem(*loot, QStringLiteral("Sword"), QStringLiteral("10"));
    loot->Clear();
    EXPECT_TRUE(loot->Items().isEmpty());
    // Clear empties the items but keeps the members, here the party fund and Ann.
    EXPECT_EQ(loot->Members().size(), 2);
}

TEST_F(LootRecordsTest, EditingACopyWithoutATokenIsReportedAndOpensNothing)
{
    int opened = 0;
    LootModule::WindowHooks hooks;
    // The hook refers to a local counter, so it has to be removed before the test ends. The base
    // fixture does not reset window hooks.
    hooks.editInDialogWindow = [&opened](const BaseXMLObjPtr &, const DataNotifierPtr &) {
        ++opened;
        return nullptr;
    };
    LootModule::SetWindowHooks(hooks);
    LootClass::New()->Call_EditObjCopy(nullptr);
    LootItemClass::New()->Call_EditObjCopy(nullptr);
    EXPECT_EQ(TestConsole::Errors(), (QStringList{"dn was Nil!", "dn was Nil!"}));
    EXPECT_EQ(opened, 0);
    // The same call with a token reaches the hook, which shows that the missing token was what
    // stopped the two before.
    LootClass::New()->Call_EditObjCopy(std::make_shared<vl_DataNotifier>(Variant(), Variant(), QString(), 0, 0));
    EXPECT_EQ(opened, 1);
    LootModule::SetWindowHooks({});
}

} // namespace
