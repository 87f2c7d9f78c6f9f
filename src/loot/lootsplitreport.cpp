// The plain-text report of one split, built from the record alone so that a
// stored split is shown with the settings, items and amounts it was made
// with. Money and quantity columns widen to their longest text and keep a
// blank before it: a report never cuts the digits of an amount, and no two
// columns run together.
#include "loot/lootclass.h"
#include "loot/lootmodule.h"
#include "loot/lootsplitinfoclass.h"
#include "loot/reportclass.h"

#include "core/prompts.h"
#include "model/numberformatting.h"
#include "platform/text.h"

namespace {

// Smallest widths; a column grows beyond them when its texts need it.
constexpr int kMoneyWidth = 15;
constexpr int kQuantityWidth = 5;

// One item line: who holds it (empty in the sold list) and the item.
struct ItemLine {
    QString holder;
    LootItemPtr item;
};

// The width comes from the row texts alone: a longest text of 14 characters or fewer gives 15, one
// of 16 gives 17. Titles are not measured, but the longest used here, "Sell Value" with 10
// characters, fits in the minimum.
struct MoneyColumn {
    QString name;
    QString title;
    QStringList texts; // one per row, the totals row last
    // Right-justified: one more than the longest text leaves a blank on its left.
    int width() const { return std::max(kMoneyWidth, longest(texts) + 1); }

    static int longest(const QStringList &texts)
    {
        int widest = 0;
        for (const QString &text : texts)
            widest = std::max(widest, int(text.size()));
        return widest;
    }
};

QString section(const QString &heading, const ReportClass &report)
{
    return heading + Text::EndOfLine() + report.Run();
}

// The Items Taken and Items Sold tables: one row per item, a divider, the
// sums, and a blank line.
QString itemTable(const QString &heading, const QList<ItemLine> &lines, bool withHolder, const LootGlobalsClass &settings)
{
    // The texts and sums are gathered in a first pass, because a column needs its final width when
    // it is appended, and that depends on the longest text, the totals included.
    MoneyColumn worth{QStringLiteral("Worth"), QStringLiteral("Worth"), {}};
    MoneyColumn total{QStringLiteral("Total"), QStringLiteral("Total"), {}};
    MoneyColumn sell{QStringLiteral("SellValue"), QStringLiteral("Sell Value"), {}};
    PreciseDoublePtr worthSum = PreciseDoubleClass::New(2, 0);
    // The three sums start from the same number, which relies on Add giving a new number instead
    // of changing the one it is called on.
    PreciseDoublePtr totalSum = worthSum;
    PreciseDoublePtr sellSum = worthSum;
    // Wider than a 32-bit integer, so that adding up many large quantities does not overflow.
    qint64 quantitySum = 0;
    QStringList quantities;
    for (const ItemLine &line : lines) {
        quantities.append(StringManipulation::FormatInteger(line.item->mQuantity()));
        const PreciseDoublePtr price = line.item->mPrice();
        const PreciseDoublePtr full = line.item->FullPrice(settings);
        const PreciseDoublePtr sold = line.item->SellPrice(settings);
        worth.texts.append(LootModule::FormatPrice(*price, settings));
        total.texts.append(LootModule::FormatPrice(*full, settings));
        sell.texts.append(LootModule::FormatPrice(*sold, settings));
        // The sums add the amounts themselves, not their formatted texts. Quantity plays no part
        // in this one: items priced 10 and 5 give 15 however many there are of each.
        worthSum = worthSum->Add(*price);
        totalSum = totalSum->Add(*full);
        sellSum = sellSum->Add(*sold);
        quantitySum += line.item->mQuantity();
    }
    worth.texts.append(LootModule::FormatPrice(*worthSum, settings));
    total.texts.append(LootModule::FormatPrice(*totalSum, settings));
    sell.texts.append(LootModule::FormatPrice(*sellSum, settings));
    quantities.append(StringManipulation::FormatInteger64(quantitySum));
    // Centred: two more than the longest text leaves a blank on either side.
    const int quantityWidth = std::max(kQuantityWidth, MoneyColumn::longest(quantities) + 2);

    // The braces matter: with Variant() in their place the line would declare a function instead
    // of a report.
    ReportClass report(Variant{});
    if (withHolder)
        report.AppendColumn(ReportColumnClass(Variant(), QStringLiteral("Character"), QStringLiteral("Character"),
                                              QStringLiteral("Left"), 20));
    report.AppendColumn(ReportColumnClass(Variant(), QStringLiteral("Quantity"), QStringLiteral("Qty"),
                                          QStringLiteral("MIddle"), quantityWidth));
    report.AppendColumn(ReportColumnClass(Variant(), QStringLiteral("ItemName"), QStringLiteral("Item Name"),
                                          QStringLiteral("Left"), 40));
    // The order of this list is the order of the columns on the page. The widths are taken here,
    // after the totals were appended to the texts.
    for (const MoneyColumn *column : {&worth, &total, &sell})
        report.AppendColumn(ReportColumnClass(Variant(), column->name, column->title, QStringLiteral("Right"),
                                              column->width()));
    // Fills the money cells of the row just added, so it has to follow AddRow. The column names
    // link the texts to the columns appended above.
    auto setMoney = [&](int row) {
        for (const MoneyColumn *column : {&worth, &total, &sell})
            report.SetRowValue(column->name, column->texts.at(row));
    };
    for (int row = 0; row < lines.size(); ++row) {
        report.AddRow();
        if (withHolder)
            report.SetRowValue(QStringLiteral("Character"), lines.at(row).holder);
        report.SetRowValue(QStringLiteral("Quantity"), quantities.at(row));
        report.SetRowValue(QStringLiteral("ItemName"), lines.at(row).item->mName());
        setMoney(row);
    }
    report.AddDividerRow(QStringLiteral("-"));
    report.AddRow();
    report.SetRowValue(QStringLiteral("Quantity"), quantities.last());
    // The totals were appended after the items, so their index is the number of items: with 3
    // items, rows 0 to 2 are items and 3 is the totals. With no items the totals are at 0 and the
    // table still prints.
    setMoney(int(lines.size()));
    report.AddRow();
    return section(heading, report);
}

} // namespace

// The defaults also serve a record whose stored settings were damaged, since FromXML_Post puts Nil
// in their place.
LootGlobalsPtr LootSplitInfoClass::settingsUsed() const
{
    const LootGlobalsPtr used = mGlobalsUsed();
    return used ? used : LootGlobalsClass::New();
}

QString LootSplitInfoClass::ShowItemsTaken() const
{
    const LootGlobalsPtr settings = settingsUsed();
    QList<ItemLine> lines;
    const DictionaryPtr shares = mPlayerSplits();
    // Lines come out grouped by member, in the order of the shares. A member who took nothing adds
    // no line here but still appears in the money table.
    for (int i = 0; i < shares->count(); ++i)
        if (const auto share = shares->valueAt(i).as<LootSplitPlayerInfoClass>())
            for (const LootItemPtr &item : share->Items())
                lines.append({shares->key(i), item});
    return itemTable(QStringLiteral("Items Taken:"), lines, true, *settings);
}

QString LootSplitInfoClass::ShowItemsSold() const
{
    const LootGlobalsPtr settings = settingsUsed();
    QList<ItemLine> lines;
    // After SplitFigures no sold items are stored, so the table then holds just its totals row.
    for (const LootItemPtr &item : ElementsOf<LootItemClass>(mItemsSold()))
        lines.append({QString(), item});
    return itemTable(QStringLiteral("Items Sold:"), lines, false, *settings);
}

QString LootSplitInfoClass::ShowPlayerMoney() const
{
    const LootGlobalsPtr settings = settingsUsed();
    const DictionaryPtr shares = mPlayerSplits();
    MoneyColumn money{QStringLiteral("Money"), QStringLiteral("Money"), {}};
    QStringList names;
    PreciseDoublePtr sum = PreciseDoubleClass::New(2, 0);
    for (int i = 0; i < shares->count(); ++i)
        if (const auto share = shares->valueAt(i).as<LootSplitPlayerInfoClass>()) {
            // Names and texts are appended in the same branch, so an entry that is no share is
            // left out of both and the indexes still match.
            names.append(shares->key(i));
            money.texts.append(LootModule::FormatPrice(*share->mMoney(), *settings));
            sum = sum->Add(*share->mMoney());
        }
    money.texts.append(LootModule::FormatPrice(*sum, *settings));

    ReportClass report(Variant{});
    report.AppendColumn(ReportColumnClass(Variant(), QStringLiteral("Character"), QStringLiteral("Character"),
                                          QStringLiteral("Left"), 20));
    // Appended only now, as the width must take in the text of the sum, which can be the longest.
    report.AppendColumn(ReportColumnClass(Variant(), money.name, money.title, QStringLiteral("Right"), money.width()));
    for (int row = 0; row < names.size(); ++row) {
        report.AddRow();
        report.SetRowValue(QStringLiteral("Character"), names.at(row));
        report.SetRowValue(money.name, money.texts.at(row));
    }
    report.AddDividerRow(QStringLiteral("-"));
    report.AddRow();
    // The sum is the last text. Its row leaves the name column unset.
    report.SetRowValue(money.name, money.texts.last());
    report.AddRow();
    return section(QStringLiteral("Money Earned:"), report);
}

QString LootSplitInfoClass::ShowTotals() const
{
    const LootGlobalsPtr settings = settingsUsed();
    const QString eol = Text::EndOfLine();
    auto price = [&](const PreciseDoublePtr &amount) { return LootModule::FormatPrice(*amount, *settings); };
    const QString sales = settings->mSalePercent();
    const QString share = settings->mPartyShare();
    QString out = QStringLiteral("Totals:") + eol;
    // The setting is free text that may carry its own percent sign: "50" is shown as "50%", and
    // "50%" is left as it is.
    out += QStringLiteral("Sell Percent: ") + sales + (sales.contains(u'%') ? QString() : QStringLiteral("%")) + eol;
    out += QStringLiteral("Total All Value: ") + price(mTotalWorth_All()) + eol;
    out += QStringLiteral("Total All Sell: ") + price(mSellWorth_All()) + eol;
    out += QStringLiteral("Total Sold: ") + price(mSellWorth_Split()) + eol;
    // The amount is worked out from the fund's money and items. The setting follows in brackets
    // only when it is a percentage, such as "(10%)".
    out += QStringLiteral("Party Share: ") + price(PartyTaken(*settings))
           + (share.contains(u'%') ? QStringLiteral(" (") + share + u')' : QString()) + eol;
    // This is the equal portion before a member's own items are charged, so it can be higher than
    // the money listed for that member.
    out += QStringLiteral("Per Player: ") + price(mPerPlayer()) + eol;
    out += QStringLiteral("Left Over: ") + price(mLeftOver()) + eol;
    return out + eol;
}

QString LootSplitInfoClass::HistoryReport() const
{
    // Only a split without errors gets a date, so the report is meant for such a record, as the
    // ones Apply puts in the history are.
    const Date date = mSplitDate().toDate();
    // Each part ends with its own line break, so the parts are joined without separators.
    return QStringLiteral("Date Split: ") + date.shortDate() + u' ' + date.shortTime() + Text::EndOfLine()
           + Text::EndOfLine() + ShowItemsTaken() + ShowItemsSold() + ShowPlayerMoney() + ShowTotals();
}

void LootSplitInfoClass::ShowHistoryReport() const { Prompts::MsgBox_vl(HistoryReport()); }
