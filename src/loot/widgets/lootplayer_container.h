#pragma once
// The editor of one party member: name, money, gets-share flag, notes, and
// the member's own items with two running totals. It edits the member it
// is given (a new one or the loot editor's copy), so nothing reaches the
// loot before the loot editor takes the reply. Items are edited in item
// dialogs of their own; their replies find the item by the request's origin.
#include "loot/lootclass.h"
#include "loot/widgets/lootpane.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class LootPlayer_Container : public LootPane
{
    Q_OBJECT
public:
    explicit LootPlayer_Container(QWidget *parent = nullptr);

    LootPlayerPtr mPlayer;
    LootPtr mLoot;

    QLineEdit *NameEF = nullptr;
    QLineEdit *MoneyEF = nullptr;
    QCheckBox *GetsShareCB = nullptr;
    QPlainTextEdit *NotesEF = nullptr;
    VL_ListBox *ItemsLB = nullptr;
    UtilityButton *AddB = nullptr;
    UtilityButton *DeleteB = nullptr;
    QLabel *TotalWorthST = nullptr;
    QLabel *SellWorthST = nullptr;

    void LoadFields();
    void AddItem();
    void EditItem(int row);
    void DeleteItem();

protected:
    void Setup_FromDataNotifier(const DataNotifierPtr &token, const BaseXMLObjPtr &obj) override;
    BaseXMLObjPtr GetBaseXMLObj() override;
    QString GetWindowTitle() override { return QStringLiteral("Player Editor"); }
    void DataAvailable(const DataNotifierPtr &token) override;

private:
    void Changed();
    DataNotifierPtr request(const Variant &data, const QString &message);
};
