/*
 * Shows one stored loot split read-only. The constructor builds the controls and records which of
 * them move or grow when a column needs more room. Setup_FromDataNotifier then takes the split and
 * its settings, fills the totals and adds a row for each share holder, with the share itself as
 * the row's tag. Selecting a row hands that tag to LoadItemFields, which lists the share's items.
 * Both steps format prices with pSettings, so the settings must be in place before any row is
 * filled.
 */
#include "loot/widgets/lootsplitinfo_container.h"

#include "loot/lootmodule.h"

#include "model/numberformatting.h"
#include "ui/controls/vl_listbox.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {
// The design widths of the share holders' list and of the narrowest
// figures in the middle and right-hand columns of Split Info, and the most
// any of them widens.
constexpr int kSharesWidth = 190;
// Matches the width given to TotalST and SellingTotalST in the constructor; change them together,
// since fitFigures measures the lack against this number.
constexpr int kMiddleFigureWidth = 93;
// The narrowest of the right-hand figures: PerPlayerST and LeftoverST are 68 wide, PartyST 70, and
// all three end at x = 611.
constexpr int kRightFigureWidth = 68;
// Caps each widening on its own, so one huge figure cannot push the window out without limit: a
// lack of 500 pixels still gives 320.
constexpr int kMostExtra = 320;
} // namespace

LootSplitInfo_Container::LootSplitInfo_Container(QWidget *parent) : LootPane(640, 398, parent)
{
    group(QStringLiteral("Split Info"), {13, 14, 614, 85}, Left | Top | Right);
    QList<QLabel *> captions;
    // Returns only the figure's label; the caption goes into captions in call order, which the
    // right-hand stretches below rely on. "5000gp" merely stands there until a split is loaded.
    auto pair = [this, &captions](const QString &caption, const QRect &at, const QRect &value, int locks) {
        captions.append(label(caption, at, locks));
        return label(QStringLiteral("5000gp"), value, locks, false, Qt::AlignLeft | Qt::AlignVCenter);
    };
    MonetaryUnitST = pair(QStringLiteral("Monetary Unit:"), {13, 33, 93, 20}, {112, 33, 93, 20}, Left | Top);
    PartyShareST = pair(QStringLiteral("Party Share:"), {13, 52, 93, 20}, {112, 52, 93, 20}, Left | Top);
    SellPercentST = pair(QStringLiteral("Sell Percent:"), {13, 72, 93, 20}, {112, 72, 93, 20}, Left | Top);
    TotalST = pair(QStringLiteral("Total:"), {238, 33, 93, 20}, {337, 33, 93, 20}, Left | Top);
    SellingTotalST = pair(QStringLiteral("Selling Total:"), {238, 52, 93, 20}, {337, 52, 93, 20}, Left | Top);
    PartyST = pair(QStringLiteral("Party:"), {442, 33, 93, 20}, {541, 33, 70, 20}, Right | Top);
    PerPlayerST = pair(QStringLiteral("Per Player:"), {442, 52, 93, 20}, {543, 52, 68, 20}, Right | Top);
    LeftoverST = pair(QStringLiteral("Leftover:"), {444, 71, 93, 20}, {543, 71, 68, 20}, Right | Top);
    // The captions share one size and keep clear of the group's frame, on
    // which the first column's labels start.
    evenCaptions(captions);
    BevelButton1 = place(new QPushButton(QStringLiteral("Show Report")), {231, 72, 199, 20}, Left | Top | Right);
    // A click on the button leaves the keyboard focus where it was, for instance in one of the
    // lists.
    BevelButton1->setFocusPolicy(Qt::NoFocus);
    QGroupBox *membersGroup = group(QStringLiteral("Party Members"), {15, 104, 204, 274}, Left | Top | Bottom);
    CharactersLB = list({"Name", "Total Taken", "Money"}, QStringLiteral("*,35%,35%"), {22, 124, 190, 248},
                        Top | Left | Bottom);
    QGroupBox *itemsGroup = group(QStringLiteral("Items Taken"), {231, 104, 393, 274}, All);
    ItemsLB = list({"Qty", "Name", "Price", "Sells For", "Description"}, QStringLiteral("25,20%,60,60,*"),
                   {240, 124, 375, 248}, All);
    // The share holders' list widens to the right into the items' group;
    // the middle figures widen, and the right-hand ones to the left.
    mSharesStretches = {stretch(membersGroup, 0, 1), stretch(CharactersLB, 0, 1), stretch(itemsGroup, 1, -1),
                        stretch(ItemsLB, 1, -1)};
    mMiddleStretches = {stretch(TotalST, 0, 1), stretch(SellingTotalST, 0, 1)};
    // Captions 0 to 4 belong to the left and middle columns, so mid(5) yields Party, Per Player
    // and Leftover. A pair added before these shifts the index.
    for (QLabel *caption : captions.mid(5))
        mRightStretches.append(stretch(caption, -1, 0));
    // With an extra of 12 a figure starts 12 pixels further left and is 12 wider, so its right
    // edge holds, while its caption above only moves.
    for (QLabel *figure : {PartyST, PerPlayerST, LeftoverST})
        mRightStretches.append(stretch(figure, -1, 1));
    connect(CharactersLB, &VL_ListBox::Change, this, [this] {
        // Both tests are needed for a valid selection; without one, nullptr goes on and empties
        // the item list instead of leaving the last holder's items there.
        const int row = CharactersLB->ListIndex();
        LoadItemFields(row >= 0 && CharactersLB->SelCount() > 0 ? CharactersLB->RowTag(row).as<LootSplitPlayerInfoClass>()
                                                                 : nullptr);
    });
    connect(BevelButton1, &QPushButton::clicked, this, [this] {
        if (pSplitInfo)
            pSplitInfo->ShowHistoryReport();
    });
}

void LootSplitInfo_Container::Setup_FromDataNotifier(const DataNotifierPtr &token, const BaseXMLObjPtr &obj)
{
    Q_UNUSED(token);
    pSplitInfo = std::dynamic_pointer_cast<LootSplitInfoClass>(obj);
    // An object of another class, or none, leaves pSplitInfo null, which the report button checks
    // before it calls on it.
    if (!pSplitInfo)
        return;
    // A split without stored settings gets fresh ones, so pSettings can be dereferenced in all the
    // formatting below.
    pSettings = pSplitInfo->mGlobalsUsed() ? pSplitInfo->mGlobalsUsed() : LootGlobalsClass::New();
    MonetaryUnitST->setText(pSettings->mMonetaryUnit());
    PartyShareST->setText(pSettings->mPartyShare());
    SellPercentST->setText(pSettings->mSalePercent());
    // Dereferences the amount it is given, so each total passed to it must be non-null.
    auto price = [this](const PreciseDoublePtr &amount) { return LootModule::FormatPrice(*amount, *pSettings); };
    TotalST->setText(price(pSplitInfo->mTotalWorth_All()));
    SellingTotalST->setText(price(pSplitInfo->mSellWorth_All()));
    PerPlayerST->setText(price(pSplitInfo->mPerPlayer()));
    PartyST->setText(price(pSplitInfo->PartyTaken(*pSettings)));
    LeftoverST->setText(price(pSplitInfo->mLeftOver()));
    CharactersLB->DeleteAllRows();
    const DictionaryPtr shares = pSplitInfo->mPlayerSplits();
    for (int i = 0; i < shares->count(); ++i) {
        const auto share = shares->valueAt(i).as<LootSplitPlayerInfoClass>();
        if (!share)
            continue;
        CharactersLB->AddRow({shares->key(i), price(share->TotalTaken(*pSettings)), price(share->mMoney())});
        // LastIndex rather than i: once an entry has been skipped above, dictionary positions and
        // row numbers no longer agree.
        CharactersLB->SetRowTag(CharactersLB->LastIndex(), Variant(share));
    }
    // Has to follow the filling, because it measures the texts now in the labels and the rows.
    fitFigures();
    // Clears the items of a split shown earlier; no share is chosen yet.
    LoadItemFields(nullptr);
    fixMinimumSize();
}

void LootSplitInfo_Container::fitFigures()
{
    // Names, headings and figures whole: where even the figures' smallest
    // font leaves too little room, their places widen and the window with them.
    const QList<QLabel *> middle{TotalST, SellingTotalST};
    const QList<QLabel *> right{PartyST, PerPlayerST, LeftoverST};
    // Column 0 holds the names, columns 1 and 2 the figures. Measured once and used twice below,
    // since the texts do not change in between.
    const NamesAndFiguresList holders = measureNamesAndFigures(CharactersLB, 0, {1, 2});
    // First shared out at the design width, only to learn how many pixels the list lacks there.
    const int shares = std::min(NamesAndFigures::Widening(shareNamesAndFigures(holders, kSharesWidth)), kMostExtra);
    const int middleExtra = std::min(figuresLacking(middle, kMiddleFigureWidth), kMostExtra);
    const int rightExtra = std::min(figuresLacking(right, kRightFigureWidth), kMostExtra);
    stretchBy(mSharesStretches, shares);
    stretchBy(mMiddleStretches, middleExtra);
    stretchBy(mRightStretches, rightExtra);
    // The middle and right-hand figures stand side by side, so their extras add up; the holders'
    // list lies below them and needs room of its own. With 30 for the list, 10 and 25 for the
    // figures, the window widens by 35, not 65.
    widenMinimum(std::max(shares, middleExtra + rightExtra));
    // Shared out again, now at the widened width, to get the column widths that are really shown.
    showNamesAndFigures(holders, shareNamesAndFigures(holders, kSharesWidth + shares));
    for (QLabel *figure : middle + right)
        showFigure(figure, figure->text());
}

void LootSplitInfo_Container::LoadItemFields(const LootSplitPlayerInfoPtr &info)
{
    ItemsLB->DeleteAllRows();
    // The rows are already gone here, so a null share means an empty list. pSettings is null until
    // a split has been loaded.
    if (!info || !pSettings)
        return;
    for (const LootItemPtr &item : info->Items()) {
        // "Sells For" shows what the item sold for, as the heading says.
        ItemsLB->AddRow({StringManipulation::FormatInteger(item->mQuantity()), item->mName(),
                         LootModule::FormatPrice(*item->mPrice(), *pSettings),
                         LootModule::FormatPrice(*item->SellPrice(*pSettings), *pSettings), item->mDescription()});
        ItemsLB->SetRowTag(ItemsLB->LastIndex(), Variant(item));
    }
    // Columns 2 and 3 are Price and Sells For, counted from 0; this runs last because it depends
    // on the rows' texts.
    fitColumnsToText(ItemsLB, {2, 3});
}
