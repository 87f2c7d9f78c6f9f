// Plain-text column reports and the report of a split.
#include "lootfixture.h"

#include "loot/reportclass.h"

namespace {

class LootReportTest : public LootFixture
{
protected:
    static ReportColumnClass column(const QString &name, const QString &justification, int width)
    {
        // The name serves as both the key and the title of the column.
        return ReportColumnClass(Variant(), name, name, justification, width);
    }
};

// Columns stand side by side without a gap, so a line is as wide as the widths together: 20 + 15 =
// 35. Character is filled with 11 blanks on its right, Money with 10 on its left.
TEST_F(LootReportTest, TwoColumnExampleIsThirtyFiveCharactersWide)
{
    ReportClass report{Variant()};
    report.AppendColumn(column(QStringLiteral("Character"), QStringLiteral("Left"), 20));
    report.AppendColumn(column(QStringLiteral("Money"), QStringLiteral("Right"), 15));
    report.AddRow();
    report.SetRowValue(QStringLiteral("Character"), QStringLiteral("Anna"));
    report.SetRowValue(QStringLiteral("Money"), QStringLiteral("12.50 gp"));
    report.AddDividerRow(QStringLiteral("-"));
    report.AddRow();
    // Finds the column Money, as names are matched without regard to case. The cell of Character
    // is never set and comes out as 20 blanks.
    report.SetRowValue(QStringLiteral("money"), QStringLiteral("12.50 gp"));
    const QStringList expected = {
        QStringLiteral("Character") + QString(11, u' ') + QString(10, u' ') + QStringLiteral("Money"),
        QString(35, u'-'),
        QStringLiteral("Anna") + QString(16, u' ') + QString(7, u' ') + QStringLiteral("12.50 gp"),
        QString(35, u'-'),
        QString(20, u' ') + QString(7, u' ') + QStringLiteral("12.50 gp"),
    };
    EXPECT_EQ(report.Run(), expected.join(u'\n') + u'\n');
    // Running must not use up or change the rows, so a second run gives the same text.
    EXPECT_EQ(report.Run(), report.Run());
    EXPECT_TRUE(TestConsole::All().isEmpty());
}

// A text longer than its column loses its end, even when it is aligned to the right. In the middle
// an odd blank goes to the right: ab in 5 leaves three blanks, one before and two after.
TEST_F(LootReportTest, CellsAreFittedToTheirColumn)
{
    struct Case {
        const char *name;
        QString justification;
        int width;
        QString text;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"cut on the right, left", "Left", 3, "abcdef", "abc"},
        {"cut on the right, right", "Right", 3, "12345", "123"},
        {"middle, odd room", "MIddle", 5, "Qty", " Qty "},
        {"middle, extra blank right", "middle", 5, "ab", " ab  "},
        {"exact width", "Right", 2, "ab", "ab"},
        {"empty cell", "Right", 4, "", "    "},
        {"width 0", "Left", 0, "abc", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReportClass report{Variant()};
        report.AppendColumn(column(QStringLiteral("C"), c.justification, c.width));
        report.AddRow();
        report.SetRowValue(QStringLiteral("C"), c.text);
        EXPECT_EQ(report.Run().split(u'\n').at(2), c.expected);
    }
}

// Covers rows made before a column is added. A divider with a pattern is drawn for the columns
// present when the report runs, while ordinary rows have just the cells they were made with.
TEST_F(LootReportTest, DividersUnknownNamesAndLateColumns)
{
    ReportClass report{Variant()};
    report.AppendColumn(column(QStringLiteral("A"), QStringLiteral("Left"), 5));
    report.AppendColumn(column(QStringLiteral("a"), QStringLiteral("Left"), 2));
    report.AddDividerRow(QStringLiteral("=-"));
    report.AddDividerRow(QString());
    report.AddRow();
    report.SetRowValue(QStringLiteral("a"), QStringLiteral("x"));
    report.SetRowValue(QStringLiteral("B"), QStringLiteral("y"));
    report.AppendColumn(column(QStringLiteral("Late"), QStringLiteral("Sideways"), 6));
    const QStringList lines = report.Run().split(u'\n');
    // The pattern starts anew in each column: =-=-= for the width 5, =- for 2 and =-=-=- for the
    // late 6.
    EXPECT_EQ(lines.at(2), QStringLiteral("=-=-==-=-=-=-"));
    // An empty divider is a line of blanks for the two columns of that time, 5 + 2 = 7 wide.
    EXPECT_EQ(lines.at(3), QStringLiteral("       "));
    // The first column of the name takes the text; the late column has no cell here.
    EXPECT_EQ(lines.at(4), QStringLiteral("x      "));
    EXPECT_TRUE(TestConsole::Errors().contains("Column not found:B"));
    EXPECT_TRUE(TestConsole::Errors().contains("Justification unknown:Sideways"));

    ReportClass none{Variant()};
    none.AddRow();
    // Without columns the title, the rule and the row are still there, each as an empty line.
    EXPECT_EQ(none.Run(), "\n\n\n");
}

class SplitReportTest : public LootFixture
{
protected:
    // Builds a split that has every kind of item: taken by a member, taken by the party fund, sold
    // in full and sold at the percentage. The loot is kept in the fixture so that a test can
    // change its settings after the split.
    LootSplitInfoPtr appliedSplit()
    {
        loot = LootClass::New();
        addMember(*loot, QStringLiteral("Ann"));
        addMember(*loot, QStringLiteral("Bob"));
        addItem(*loot, QStringLiteral("Longsword"), QStringLiteral("15"), 2, QStringLiteral("Ann"));
        addItem(*loot, QStringLiteral("Ruby"), QStringLiteral("100.00"), 1, QString(), true);
        addItem(*loot, QStringLiteral("Arrows"), QStringLiteral("0.05"), 20);
        addItem(*loot, QStringLiteral("Crown"), QStringLiteral("4"), 1, QStringLiteral("Party Fund"), true);
        auto record = split(*loot);
        record->Apply(*loot);
        return record;
    }
    LootPtr loot;
};

TEST_F(SplitReportTest, GoldenReportOfAnAppliedSplit)
{
    const auto record = appliedSplit();
    ASSERT_TRUE(record->Errors().isEmpty()) << record->Errors().join("|").toStdString();
    const Date date = Date::now();
    // Tables end in a line of blanks as wide as the table, so the trailing blanks inside this
    // literal are part of the expected text. An editor that strips them makes the test fail. All
    // sales come to 110.20 (6.00 + 4.00 + 100.00 + 0.20), and 5% of that is cut to 5.51. The
    // remaining 104.69 for two gives 52.34 each with 0.01 left over. Ann's longsword takes 6.00
    // off her share and the crown 4.00 off the fund's.
    const QString expected = QStringLiteral("Date Split: ") + date.shortDate() + u' ' + date.shortTime() + QStringLiteral(R"(

Items Taken:
Character            Qty Item Name                                         Worth          Total     Sell Value
--------------------------------------------------------------------------------------------------------------
Party Fund            1  Crown                                           4.00 gp        4.00 gp        4.00 gp
Ann                   2  Longsword                                      15.00 gp       30.00 gp        6.00 gp
--------------------------------------------------------------------------------------------------------------
                      3                                                 19.00 gp       34.00 gp       10.00 gp
                                                                                                              
Items Sold:
 Qty Item Name                                         Worth          Total     Sell Value
------------------------------------------------------------------------------------------
  1  Ruby                                          100.00 gp      100.00 gp      100.00 gp
 20  Arrows                                          0.05 gp        1.00 gp        0.20 gp
------------------------------------------------------------------------------------------
 21                                                100.05 gp      101.00 gp      100.20 gp
                                                                                          
Money Earned:
Character                     Money
-----------------------------------
Party Fund                  1.51 gp
Ann                        46.34 gp
Bob                        52.34 gp
-----------------------------------
                          100.19 gp
                                   
Totals:
Sell Percent: 20%
Total All Value: 135.00 gp
Total All Sell: 110.20 gp
Total Sold: 100.20 gp
Party Share: 5.51 gp (5%)
Per Player: 52.34 gp
Left Over: 0.01 gp

)");
    EXPECT_EQ(record->HistoryReport(), expected);
    TestConsole::Clear();
    record->ShowHistoryReport();
    // The whole report arrives as one message, not one for each line.
    EXPECT_EQ(TestConsole::All(), QStringList{expected});
}

// A record reports with the settings of the time it was split, so later changes to the loot must
// not show in its history. Columns of money widen for long amounts, while names are cut.
TEST_F(SplitReportTest, StoredSplitKeepsItsSettingsAndMoneyColumnsNeverCutDigits)
{
    const auto record = appliedSplit();
    loot->mGlobals()->setMMonetaryUnit(QStringLiteral("sp"));
    loot->mGlobals()->setMSalePercent(QStringLiteral("50"));
    EXPECT_TRUE(record->HistoryReport().contains("Sell Percent: 20%\n"));
    EXPECT_FALSE(record->HistoryReport().contains(" sp"));

    auto wide = LootClass::New();
    addMember(*wide, QStringLiteral("A name longer than twenty characters"));
    // Typed without the sign, yet the report below prints it as 20%.
    wide->mGlobals()->setMSalePercent(QStringLiteral("20"));
    // A bare number is a fixed amount, so the report shows no percentage after the party share.
    wide->mGlobals()->setMPartyShare(QStringLiteral("0"));
    addItem(*wide, QStringLiteral("Hoard"), QStringLiteral("12345678901234.56"), 1, QString(), true);
    const auto big = split(*wide);
    const QString report = big->HistoryReport();
    EXPECT_TRUE(report.contains(" 12345678901234.56 gp")) << report.toStdString();
    // The first twenty characters of the name, which is the width of the column.
    EXPECT_TRUE(report.contains("A name longer than t"));
    EXPECT_FALSE(report.contains("A name longer than tw"));
    EXPECT_TRUE(report.contains("Sell Percent: 20%\n"));
    EXPECT_TRUE(report.contains("Party Share: 0.00 gp\n"));
}

// Fills the columns to their limits, where neighbouring cells would run together if the widths
// counted the text alone.
TEST_F(SplitReportTest, HugeAmountsAndQuantitiesKeepABlankBetweenColumns)
{
    auto hoard = LootClass::New();
    // A name of full width leaves no blank of its own, so the one before the quantity must come
    // from the next column.
    const QString holder = QStringLiteral("Twenty characters ok"); // exactly 20
    ASSERT_EQ(holder.size(), 20);
    addMember(*hoard, holder);
    hoard->mGlobals()->setMPartyShare(QStringLiteral("0"));
    const QString name40(40, u'N');
    // One thousand pieces make 999999999999990.00, which is wider than the single price. The total
    // and the sell value need the wider column, and as a full sell both are the same.
    addItem(*hoard, name40, QStringLiteral("999999999999.99"), 1000, QString(), true);
    addItem(*hoard, QStringLiteral("Crown"), QStringLiteral("999999999999.99"), 1000, holder, true);
    const auto record = split(*hoard);
    ASSERT_TRUE(record->Errors().isEmpty()) << record->Errors().join("|").toStdString();
    record->Apply(*hoard);
    const QString report = record->HistoryReport();
    // An amount directly followed by the next one would read gp9, since the amounts here start
    // with a nine.
    EXPECT_FALSE(report.contains("gp9")) << report.toStdString();
    // Sold: Qty, the whole name, then each amount with a blank before it.
    EXPECT_TRUE(report.contains(QStringLiteral(" 1000 ") + name40
                                + QStringLiteral(" 999999999999.99 gp 999999999999990.00 gp 999999999999990.00 gp\n")))
        << report.toStdString();
    // Taken: the twenty-character holder and the quantity apart.
    EXPECT_TRUE(report.contains(holder + QStringLiteral(" 1000 Crown"))) << report.toStdString();
    // Every line of a table is as wide as its title line.
    const QStringList lines = report.split(u'\n');
    const QStringList headings{"Items Taken:", "Items Sold:", "Money Earned:", "Totals:"};
    // Stops before the last heading: Totals is not a table and serves only as the end of Money
    // Earned.
    for (int h = 0; h + 1 < headings.size(); ++h) {
        SCOPED_TRACE(headings.at(h).toStdString());
        // The line after the heading is the title line that sets the width. A missing heading
        // gives -1 + 1 = 0, which the assertion below catches before any line is read.
        const qsizetype first = lines.indexOf(headings.at(h)) + 1;
        const qsizetype end = lines.indexOf(headings.at(h + 1));
        ASSERT_GT(first, 0);
        ASSERT_GT(end, first);
        // Runs up to the next heading, so the closing line of blanks must have the full width as
        // well.
        for (qsizetype i = first; i < end; ++i)
            EXPECT_EQ(lines.at(i).size(), lines.at(first).size()) << lines.at(i).toStdString();
    }
}

} // namespace
