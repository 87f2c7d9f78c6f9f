#pragma once
// The viewer of one stored split: the settings it was made with, its
// totals, every share holder with what it took and got, and the items of
// the selected share; "Show Report" shows its text report again. Nothing
// is handed back.
#include "loot/lootsplitinfoclass.h"
#include "loot/widgets/lootpane.h"

class QLabel;
class QPushButton;

class LootSplitInfo_Container : public LootPane
{
    Q_OBJECT
public:
    explicit LootSplitInfo_Container(QWidget *parent = nullptr);

    QLabel *MonetaryUnitST = nullptr;
    QLabel *PartyShareST = nullptr;
    QLabel *SellPercentST = nullptr;
    QLabel *TotalST = nullptr;
    QLabel *SellingTotalST = nullptr;
    QLabel *PartyST = nullptr;
    QLabel *PerPlayerST = nullptr;
    QLabel *LeftoverST = nullptr;
    QPushButton *BevelButton1 = nullptr;
    VL_ListBox *CharactersLB = nullptr;
    VL_ListBox *ItemsLB = nullptr;

    void LoadItemFields(const LootSplitPlayerInfoPtr &info);

protected:
    void Setup_FromDataNotifier(const DataNotifierPtr &token, const BaseXMLObjPtr &obj) override;

private:
    // The share holders' list and the Split Info figures: names, headings
    // and figures whole.
    void fitFigures();

    LootSplitInfoPtr pSplitInfo;
    LootGlobalsPtr pSettings;
    // What moves and grows when the share holders' list, the middle figures
    // of Split Info or its right-hand ones widen.
    QList<Stretch> mSharesStretches;
    QList<Stretch> mMiddleStretches;
    QList<Stretch> mRightStretches;
};
