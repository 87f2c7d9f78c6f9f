// The split of a loot document and its application: figures, refusals,
// payouts and the history.
#include "lootfixture.h"

#include <random>

namespace {

// This one name serves as an item's taker, as a member looked up with Member() and as a share
// looked up with Share(). The tests use Member(kFund) without adding it first, so a new loot has
// to bring that member along.
const QString kFund = QStringLiteral("Party Fund");

// A test fills loot with addMember() and sold() or addItem(), then hands it to split() and reads
// the returned record. SetUp() runs once for a test, not once for a round, so the tests that loop
// over cases put a new loot in place themselves; otherwise items and members of one case would
// leak into the next.
class LootSplitTest : public LootFixture
{
public:
    void SetUp() override
    {
        // The base fixture is prepared first, so that the loot is created in a finished
        // environment.
        LootFixture::SetUp();
        loot = LootClass::New();
    }
    // Sold at full price, so that the sell value is the price.
    LootItemPtr sold(const QString &price, const QString &taker = QString())
    {
        // One piece with the last argument set for sale at full price. An empty taker leaves the
        // item untaken, so it is sold for the party. The item is returned so that a test can go on
        // to change it, for instance its name.
        return addItem(*loot, QStringLiteral("Gem"), price, 1, taker, true);
    }
    QString moneyOf(const LootSplitInfoPtr &record, const QString &name) const
    {
        // The share is used unchecked, so the name must have one in the record. The result is text
        // and therefore shows decimal places too: a portion that comes to nothing reads "0.00",
        // while money that was never worked out reads "0".
        return record->Share(name)->mMoney()->ToString();
    }
    // Every amount, share and error of figures is the full split's.
    void expectSameFigures(const LootSplitInfoPtr &figures, const LootSplitInfoPtr &full, const QStringList &names) const
    {
        // The lists are compared as a whole, so the wording and the order of the errors count too.
        EXPECT_EQ(figures->Errors(), full->Errors());
        // Pointers to the getters let one list serve both records, and both sides are then read in
        // the same way. A new amount on the record has to be added here to be covered.
        for (const auto &amount : {&LootSplitInfoClass::mTotalWorth_All, &LootSplitInfoClass::mSellWorth_All,
                                   &LootSplitInfoClass::mTotalWorth_Split, &LootSplitInfoClass::mSellWorth_Split,
                                   &LootSplitInfoClass::mPerPlayer, &LootSplitInfoClass::mLeftOver})
            EXPECT_EQ(((*figures).*amount)()->ToString(), ((*full).*amount)()->ToString());
        EXPECT_EQ(figures->PartyTaken(*loot->mGlobals())->ToString(), full->PartyTaken(*loot->mGlobals())->ToString());
        for (const QString &name : names)
            EXPECT_EQ(moneyOf(figures, name), moneyOf(full, name)) << name.toStdString();
        // This is the one intended difference: a record with figures alone holds no copies of the
        // items sold.
        EXPECT_EQ(figures->mItemsSold()->Count(), 0);
    }
    static QString tooMuch() { return QStringLiteral("Party is taking too much. Decrease the party share amount."); }

    LootPtr loot;
};

TEST_F(LootSplitTest, EmptyLootSplitsToZerosAndIsReady)
{
    // A member with a share is needed even here, because a loot without one is refused.
    addMember(*loot, QStringLiteral("Ann"));
    const auto record = split(*loot);
    EXPECT_TRUE(record->Errors().isEmpty());
    for (const auto &amount : {record->mTotalWorth_All(), record->mSellWorth_All(), record->mSellWorth_Split(),
                               record->mTotalWorth_Split(), record->mPerPlayer(), record->mLeftOver()})
        EXPECT_EQ(amount->ToString(), "0.00");
    // The fund's zero is compared as a number, since its text may lack the decimal places that the
    // amounts above show.
    EXPECT_EQ(record->Share(kFund)->mMoney()->Compare(*LootModule::IntegerToPreciseDouble(0)), 0);
    EXPECT_EQ(record->mSplitDate().toDate(), Date::now());
    ASSERT_TRUE(record->mGlobalsUsed());
    // The record must hold a settings object of its own. If it shared the loot's, a later edit of
    // the party share would change what the history says about this split.
    EXPECT_NE(record->mGlobalsUsed(), loot->mGlobals());
}

TEST_F(LootSplitTest, PartyShareAndEqualPortions)
{
    struct Case {
        const char *name;
        QString partyShare;
        int sharers;
        QString perPlayer;
        QString leftOver;
        QString fund;
    };
    // Both items together sell for 100.00. At 5% the party gets 5.00 and 95.00 / 4 is 23.75. At 0%
    // the portion 100.00 / 3 is cut to 33.33, and 3 x 33.33 leaves 0.01 over. A share without a
    // percent sign is a fixed amount: 10 comes off first and 90.00 / 3 is 30.00.
    const std::vector<Case> cases = {
        {"5%, four sharers", "5%", 4, "23.75", "0.00", "5.00"},
        {"0%, three sharers", "0%", 3, "33.33", "0.01", "0.00"},
        {"fixed 10, three sharers", "10", 3, "30.00", "0.00", "10.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        loot = LootClass::New();
        loot->mGlobals()->setMPartyShare(c.partyShare);
        sold("60.00");
        sold("40.00");
        for (int i = 0; i < c.sharers; ++i)
            addMember(*loot, QStringLiteral("Member %1").arg(i));
        const auto record = split(*loot);
        EXPECT_TRUE(record->Errors().isEmpty());
        EXPECT_EQ(record->mSellWorth_Split()->ToString(), "100.00");
        EXPECT_EQ(record->mPerPlayer()->ToString(), c.perPlayer);
        EXPECT_EQ(record->mLeftOver()->ToString(), c.leftOver);
        EXPECT_EQ(moneyOf(record, kFund), c.fund);
        // The member was added as "Member 0", so this also shows that shares are found whatever
        // the case of the name.
        EXPECT_EQ(moneyOf(record, QStringLiteral("member 0")), c.perPlayer);
        EXPECT_EQ(record->mItemsSold()->Count(), 2);
    }
}

// Each case builds a loot with a single cause and compares the complete error list, so an
// additional error fails the test just as a missing one does.
TEST_F(LootSplitTest, RefusalsNameTheirCause)
{
    struct Case {
        const char *name;
        // The builder receives the test rather than a loot, because the loop replaces the loot
        // just before the call.
        std::function<void(LootSplitTest &)> build;
        QStringList errors;
    };
    const QString fundTooMuch = QStringLiteral(
        "Party is taking more than it is alloted. Make sure the party share value is at least as much as the sell "
        "value total of the items the party is taking.");
    // In the first case Ann holds the only item, so nothing is sold. The base is still 10, and 5%
    // of it is 0.50, which no sale can pay for. The 5% is the setting of a new loot, since the
    // case sets none.
    const std::vector<Case> cases = {
        {"every item taken, 5% of a positive base",
         [](LootSplitTest &t) { addMember(*t.loot, "Ann"); t.sold("10", "Ann"); }, {tooMuch()}},
        {"party fund takes more than its amount",
         [](LootSplitTest &t) {
             // The base is 90 + 10 = 100, so the party is due 5.00 at the default 5%, less than
             // the 10 its own item is worth.
             addMember(*t.loot, "Ann");
             t.sold("90");
             t.sold("10", kFund);
         },
         {fundTooMuch}},
        {"a sharer takes more than the portion",
         [](LootSplitTest &t) {
             // The base is 10 + 50 = 60 and the party takes nothing, so each portion is 30. Bob's
             // item is worth 50, which puts him at -20, while Ann stays positive and is not named.
             addMember(*t.loot, "Ann");
             addMember(*t.loot, "Bob");
             t.sold("10");
             t.sold("50", "Bob");
             t.loot->mGlobals()->setMPartyShare("0%");
         },
         {"Bob has a negative money amount. This means that they have taken more than the split amount. Adjust "
          "taken amounts so there are no negatives."}},
        {"unknown taker",
         [](LootSplitTest &t) {
             addMember(*t.loot, "Ann");
             t.sold("10");
             t.sold("5", "Zed");
         },
         {"Loot Item assigned to unknown player: Zed. Loot can not be split until either this player has been added "
          "or the item has been unassigned to this player."}},
        {"nobody gets a share", [](LootSplitTest &t) { t.sold("10"); },
         {"There are no party members to split the loot between. At least one party member must have their 'Gets "
          "Share' checkbox checked."}},
        {"negative party share",
         [](LootSplitTest &t) {
             addMember(*t.loot, "Ann");
             t.sold("10");
             t.loot->mGlobals()->setMPartyShare("-1");
         },
         {"Party share is less than 0. The loot can not be split until the party share is at least 0."}},
        {"amounts beyond the bound",
         [](LootSplitTest &t) {
             // Forty nines do not fit the 64-bit value, so the price stops at the bound and
             // carries its overflow flag. The split reports that flag instead of dividing a figure
             // that is wrong.
             addMember(*t.loot, "Ann");
             t.sold(QString(40, u'9'));
         },
         {"Loot amounts are too large to split."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        loot = LootClass::New();
        c.build(*this);
        const auto record = split(*loot);
        EXPECT_EQ(record->Errors(), c.errors);
        // A missing date and missing settings are what set a refused record apart from one that is
        // ready to apply.
        EXPECT_TRUE(record->mSplitDate().isNil());
        EXPECT_FALSE(record->mGlobalsUsed());
    }
}

// The editor shows figures while the loot is still in error, so a refusal must not stop the
// calculation.
TEST_F(LootSplitTest, RefusedSplitsStillComputeTheirFigures)
{
    addMember(*loot, QStringLiteral("Ann"));
    addMember(*loot, QStringLiteral("Bob"));
    sold("10");
    sold("5", QStringLiteral("Zed"));
    loot->mGlobals()->setMPartyShare(QStringLiteral("-2"));
    const auto record = split(*loot);
    // Two independent causes, the unknown taker and the negative party share, are both reported;
    // the first does not hide the second.
    EXPECT_EQ(record->Errors().size(), 2);
    EXPECT_EQ(record->mTotalWorth_All()->ToString(), "15.00");
    // Zed's item counts toward the total of 15.00 although nobody knows Zed, but it is taken and
    // so not sold, which leaves 10.00.
    EXPECT_EQ(record->mSellWorth_Split()->ToString(), "10.00");
    EXPECT_EQ(record->mItemsSold()->Count(), 1);
    // After a party-share error the party takes nothing and the whole base is divided.
    EXPECT_EQ(record->mPerPlayer()->ToString(), "7.50");
    EXPECT_EQ(moneyOf(record, kFund), "0");

    // With no sharers there is nothing to divide by. Both the portion and the left over come out
    // as zero, so the 10 sold is not shown as left over.
    loot = LootClass::New();
    sold("10");
    const auto nobody = split(*loot);
    EXPECT_EQ(nobody->mPerPlayer()->ToString(), "0.00");
    EXPECT_EQ(nobody->mLeftOver()->ToString(), "0.00");
}

// This is the edge of the "taking too much" check: the party may take exactly what selling brings
// in, 10 of 10, and Ann's portion is then zero.
TEST_F(LootSplitTest, PartyAmountEqualToTheSoldValueIsAccepted)
{
    addMember(*loot, QStringLiteral("Ann"));
    sold("10");
    loot->mGlobals()->setMPartyShare(QStringLiteral("10"));
    const auto record = split(*loot);
    EXPECT_TRUE(record->Errors().isEmpty());
    EXPECT_EQ(moneyOf(record, kFund), "10.00");
    EXPECT_EQ(record->mPerPlayer()->ToString(), "0.00");
}

TEST_F(LootSplitTest, ItemsOfMembersWithoutAShareStayOutOfTheDividedBase)
{
    addMember(*loot, QStringLiteral("Ann"));
    addMember(*loot, QStringLiteral("Bob"));
    // The third argument denies Cy a share, yet Cy remains a known member who may take items.
    addMember(*loot, QStringLiteral("Cy"), false);
    loot->mGlobals()->setMPartyShare(QStringLiteral("0%"));
    sold("100");
    // The taker is written in lower case on purpose: it must still be matched to the member "Cy".
    sold("50", QStringLiteral("cy"));
    const auto record = split(*loot);
    EXPECT_TRUE(record->Errors().isEmpty());
    EXPECT_EQ(record->mSellWorth_All()->ToString(), "150.00");
    // Of the 150.00 in total, Cy's 50 is left out, and the remaining 100 is split between Ann and
    // Bob. Were it included, the portion would be 75.00. Cy is not charged for the item either, so
    // the money below is 0 and not -50.
    EXPECT_EQ(record->mPerPlayer()->ToString(), "50.00");
    EXPECT_EQ(moneyOf(record, QStringLiteral("Cy")), "0");
    EXPECT_EQ(record->Share(QStringLiteral("Cy"))->Items().size(), 1);
}

TEST_F(LootSplitTest, PartyFundWithAShareIsChargedForItsItemsOnce)
{
    // The fund now plays two parts, as the receiver of the party share and as an ordinary sharer,
    // and its item could be deducted in both.
    loot->Member(kFund)->setMGetsShare(true);
    addMember(*loot, QStringLiteral("Ann"));
    loot->mGlobals()->setMPartyShare(QStringLiteral("20"));
    sold("100");
    sold("20", kFund);
    const auto record = split(*loot);
    EXPECT_TRUE(record->Errors().isEmpty());
    // Base 120, party 20 (its item), remainder 100 between two sharers.
    EXPECT_EQ(record->mPerPlayer()->ToString(), "50.00");
    // Deducting the item's 20 a second time from the fund's portion would give 30.00 here, and the
    // payout would fall short of the 100 sold.
    EXPECT_EQ(moneyOf(record, kFund), "50.00");
    EXPECT_EQ(moneyOf(record, QStringLiteral("Ann")), "50.00");
}

// Whatever the loot, a ready split pays out exactly what selling brings in.
TEST_F(LootSplitTest, ReadySplitsPayOutExactlyTheSoldValue)
{
    // The fixed seed repeats the same loots on each run, so a round number in a failure message
    // can be reproduced.
    std::mt19937 random(1215);
    const QStringList names{"Ann", "Bob", "Cy", "Dee", kFund};
    int ready = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        loot = LootClass::New();
        // Only the four ordinary names are added; the fund, last in the list, is already a member
        // and gets its share setting separately.
        for (int m = 0; m < 4; ++m)
            addMember(*loot, names.at(m), random() % 4 != 0);
        loot->Member(kFund)->setMGetsShare(random() % 3 == 0);
        loot->mGlobals()->setMPartyShare(QStringLiteral("%1%").arg(random() % 15));
        loot->mGlobals()->setMSalePercent(QStringLiteral("%1.%2%").arg(random() % 100).arg(random() % 10));
        const int items = 1 + random() % 12;
        for (int i = 0; i < items; ++i) {
            // About a third of the items are taken, by any of the five names. That includes the
            // fund and members without a share, whose items follow different rules.
            const QString taker = random() % 3 == 0 ? names.at(random() % names.size()) : QString();
            addItem(*loot, QStringLiteral("Item"), QStringLiteral("%1.%2").arg(random() % 500).arg(random() % 1000),
                    1 + random() % 5, taker, random() % 4 == 0);
        }
        const auto record = split(*loot);
        // Refused rounds are skipped because the equation holds only for a split that can be
        // applied.
        if (!record->Errors().isEmpty())
            continue;
        ++ready;
        // The sum starts from the left over and adds the money of all five shares. Add() returns a
        // new number, so the record itself is not changed. In the 0% case with three sharers this
        // gives 0.01 + 3 x 33.33 = 100.00.
        PreciseDoublePtr paid = record->mLeftOver();
        for (const QString &name : names)
            paid = paid->Add(*record->Share(name)->mMoney());
        EXPECT_EQ(paid->Compare(*record->mSellWorth_Split()), 0)
            << paid->ToString().toStdString() << " vs " << record->mSellWorth_Split()->ToString().toStdString();
    }
    // Without this check the test would also pass if nearly all rounds were refused and nothing
    // had been compared.
    EXPECT_GT(ready, 50);
}

// The editor's figures come from a split without copies of the items sold;
// every amount, share and error is the full split's.
TEST_F(LootSplitTest, FiguresAloneMatchTheFullSplit)
{
    std::mt19937 random(4711);
    const QStringList names{"Ann", "Bob", "Cy", kFund};
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        loot = LootClass::New();
        for (int m = 0; m < 3; ++m)
            addMember(*loot, names.at(m), random() % 4 != 0);
        // Percentages and fixed amounts go through different branches. A fixed amount up to 39 can
        // exceed what a small loot sells for, so refused splits are compared as well.
        loot->mGlobals()->setMPartyShare(random() % 2 ? QStringLiteral("%1%").arg(random() % 15)
                                                      : QStringLiteral("%1").arg(random() % 40));
        // Zero items is allowed here, which covers the empty loot.
        const int items = random() % 10;
        for (int i = 0; i < items; ++i) {
            const QString taker = random() % 3 == 0 ? names.at(random() % names.size()) : QString();
            addItem(*loot, QStringLiteral("Item"), QStringLiteral("%1.%2").arg(random() % 500).arg(random() % 100),
                    1 + random() % 5, taker, random() % 4 == 0);
        }
        const auto full = split(*loot);
        auto figures = LootSplitInfoClass::New();
        figures->SplitFigures(*loot);
        expectSameFigures(figures, full, names);
    }
}

// The editor hands over each item's worth it worked out for its rows; worths
// that do not cover every item are worked out afresh.
TEST_F(LootSplitTest, FiguresFromTheShownWorthsMatchTheFullSplit)
{
    std::mt19937 random(815);
    const QStringList names{"Ann", "Bob", "Cy", kFund};
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        loot = LootClass::New();
        for (int m = 0; m < 3; ++m)
            addMember(*loot, names.at(m), random() % 4 != 0);
        loot->mGlobals()->setMSalePercent(QStringLiteral("%1%").arg(random() % 100));
        // At least one item is needed, because a worth is removed from the list further down.
        const int items = 1 + random() % 10;
        for (int i = 0; i < items; ++i) {
            const QString taker = random() % 3 == 0 ? names.at(random() % names.size()) : QString();
            addItem(*loot, QStringLiteral("Item"), QStringLiteral("%1.%2").arg(random() % 500).arg(random() % 100),
                    1 + random() % 5, taker, random() % 4 == 0);
        }
        const auto settings = loot->mGlobals();
        QList<LootSplitInfoClass::ItemWorth> worths;
        // Worths are matched to items by position, so they are collected in the order of Items().
        // The sell price is derived from the full price already at hand, as the editor does for
        // its rows.
        for (const LootItemPtr &item : loot->Items()) {
            const PreciseDoublePtr whole = item->FullPrice(*settings);
            worths.append({whole, item->SellPriceOf(whole, *settings)});
        }
        const auto full = split(*loot);
        auto shown = LootSplitInfoClass::New();
        shown->SplitFigures(*loot, worths);
        expectSameFigures(shown, full, names);

        // One worth short, and a wrong one: the items' own worths count.
        worths.removeLast();
        // A loot with one item leaves the list empty, and first() must not be called then.
        // Otherwise the false 99999.00 would show up in the totals if any part of the short list
        // were used.
        if (!worths.isEmpty())
            worths.first() = {money("99999.00"), money("99999.00")};
        auto afresh = LootSplitInfoClass::New();
        afresh->SplitFigures(*loot, worths);
        expectSameFigures(afresh, full, names);
    }
}

TEST_F(LootSplitTest, ApplyPaysMembersAndTurnsTheLeftOverIntoAnItem)
{
    const auto ann = addMember(*loot, QStringLiteral("Ann"));
    addMember(*loot, QStringLiteral("Bob"));
    addMember(*loot, QStringLiteral("Cy"));
    const auto dee = addMember(*loot, QStringLiteral("Dee"), false);
    // Ann starts with money of her own, so the test can tell adding a portion from overwriting the
    // balance: 10.00 + 33.33 is 43.33.
    ann->setMMoney(money("10.00"));
    loot->mGlobals()->setMPartyShare(QStringLiteral("0%"));
    sold("100");
    sold("3", QStringLiteral("Dee"));
    const auto record = split(*loot);
    ASSERT_TRUE(record->Errors().isEmpty());
    record->Apply(*loot);

    EXPECT_EQ(ann->mMoney()->ToString(), "43.33");
    EXPECT_EQ(dee->mMoney()->ToString(), "0");
    ASSERT_EQ(dee->Items().size(), 1);
    EXPECT_EQ(dee->Items().first()->mTakenBy(), "Dee");
    const auto items = loot->Items();
    // The sold gem and the one Dee took have both left the loot, so the new item is the only one
    // in it.
    ASSERT_EQ(items.size(), 1);
    const auto leftovers = items.first();
    EXPECT_EQ(leftovers->mName(), "Leftovers");
    EXPECT_EQ(leftovers->mPrice()->ToString(), "0.01");
    EXPECT_EQ(leftovers->mQuantity(), 1);
    // Selling in full keeps the cent whole. At a lower sale percentage 0.01 would be cut to 0.00
    // and the money would be lost.
    EXPECT_TRUE(leftovers->mFullSell());
    EXPECT_TRUE(leftovers->mTakenBy().isEmpty());
    EXPECT_EQ(leftovers->mDescription(), "Loot left over from last split");
    EXPECT_EQ(leftovers->mDateAdded_Loot(), Date::now());
    EXPECT_TRUE(leftovers->mDateAdded_Personal().isNil());
    ASSERT_EQ(loot->Splits().size(), 1);
    // The history holds the very record that was applied, not a copy of it.
    EXPECT_EQ(loot->Splits().first(), record);

    // The next split sells the leftovers like any untaken item.
    const auto second = split(*loot);
    EXPECT_EQ(second->mSellWorth_Split()->ToString(), "0.01");
    second->Apply(*loot);
    EXPECT_EQ(loot->Splits().size(), 2);
    // Splits are appended, so the oldest stays first.
    EXPECT_EQ(loot->Splits().at(1), second);
}

TEST_F(LootSplitTest, ApplyWithoutLeftOverMakesNoItem)
{
    addMember(*loot, QStringLiteral("Ann"));
    sold("10");
    const auto record = split(*loot);
    record->Apply(*loot);
    EXPECT_TRUE(loot->Items().isEmpty());
    EXPECT_EQ(loot->Splits().size(), 1);
}

TEST_F(LootSplitTest, AppliedItemsAreCopiesSoTheHistoryKeepsWhatWasSplit)
{
    const auto ann = addMember(*loot, QStringLiteral("Ann"));
    loot->mGlobals()->setMPartyShare(QStringLiteral("0%"));
    sold("10");
    // The name sets this item apart from the sold "Gem", so the last check cannot pass on the
    // wrong item.
    sold("2", QStringLiteral("Ann"))->setMName(QStringLiteral("Ring"));
    const auto record = split(*loot);
    record->Apply(*loot);
    ASSERT_EQ(ann->Items().size(), 1);
    // The rename touches the item now in Ann's possession. If the record shared that object, its
    // "Ring" would change along with it.
    ann->Items().first()->setMName(QStringLiteral("Renamed"));
    EXPECT_EQ(record->Share(QStringLiteral("Ann"))->Items().first()->mName(), "Ring");
}

TEST_F(LootSplitTest, RefusedApplyShowsEachErrorAndChangesNothing)
{
    addMember(*loot, QStringLiteral("Ann"));
    sold("10", QStringLiteral("Zed"));
    sold("5", QStringLiteral("Yan"));
    // The XML text serves as a snapshot of the whole loot: members, items, settings and history.
    // It is taken before split(), so it also shows that calculating leaves the loot alone.
    const QString before = loot->ToXMLString();
    const auto record = split(*loot);
    // Only messages from Apply() are to be counted.
    TestConsole::Clear();
    record->Apply(*loot);
    const QStringList shown = TestConsole::All();
    // The count is asserted because the two at() calls below need both entries.
    ASSERT_EQ(shown.size(), record->Errors().size());
    EXPECT_TRUE(shown.at(0).startsWith("Loot Split Error: Loot Item assigned to unknown player: Zed"));
    EXPECT_TRUE(shown.at(1).startsWith("Loot Split Error: Loot Item assigned to unknown player: Yan"));
    EXPECT_EQ(loot->ToXMLString(), before);
}

} // namespace
