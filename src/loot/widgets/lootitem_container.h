#pragma once
// The editor of one loot item: name, price, quantity, full-sell flag,
// description and taker. It never changes the item it was given: asked for
// its item, it builds a new one from its fields, which keeps the dates of the
// item given. An item a member already holds shows its taker as fixed text;
// any other item offers the loot's members in a pop-up.
#include "loot/lootitemclass.h"
#include "loot/widgets/lootpane.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class LootItem_Container : public LootPane
{
    Q_OBJECT
public:
    explicit LootItem_Container(QWidget *parent = nullptr);

    QLineEdit *NameEF = nullptr;
    QLineEdit *PriceEF = nullptr;
    QLineEdit *QuantityEF = nullptr;
    QCheckBox *FullPriceCB = nullptr;
    QPlainTextEdit *DescriptionEF = nullptr;
    QLabel *TakenByST = nullptr;
    QComboBox *TakenByPM = nullptr;

    // The quantity typed: the number at the start of the text, its fraction
    // dropped, 0 without one; beyond 32 bits the nearest bound.
    static qint32 QuantityFromText(const QString &text);

protected:
    void Setup_FromDataNotifier(const DataNotifierPtr &token, const BaseXMLObjPtr &obj) override;
    BaseXMLObjPtr GetBaseXMLObj() override;

private:
    LootItemPtr mGiven;
};
