#pragma once
// The main editor of a loot document: its items, its party members with
// their share discs, the three split settings, the notes and the figures of
// the split the loot would get now. Every change refreshes both lists and
// the figures and marks the window modified. Items, members and stored
// splits are edited in dialogs of their own by request and reply.
#include "loot/lootclass.h"
#include "loot/lootsplitinfoclass.h"
#include "loot/widgets/lootpane.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class LootItemsModel;
class LootSplitInfoClass;
class SlicedTextFill;
class VL_ModelListBox;

class LootEditor_Container : public LootPane
{
    Q_OBJECT
public:
    explicit LootEditor_Container(QWidget *parent = nullptr);

    LootPtr mLoot;

    // Controls, named as the commands know them. The items' list shows
    // mItemsModel, which a loot of many thousand items fills in one reset.
    VL_ModelListBox *ItemsLB = nullptr;
    LootItemsModel *mItemsModel = nullptr;
    VL_ListBox *PortionsLB = nullptr;
    UtilityButton *AddB = nullptr;
    UtilityButton *DeleteB = nullptr;
    UtilityButton *AddPlayerB = nullptr;
    UtilityButton *DeletePlayerB = nullptr;
    QLabel *StaticText2 = nullptr; // "Total:"
    QLabel *TotalST = nullptr;
    QLabel *StaticText4 = nullptr; // "Selling Total:"
    QLabel *SellingTotalST = nullptr;
    QLabel *PartyST = nullptr;
    QLabel *PerPlayerST = nullptr;
    QLabel *LeftoverST = nullptr;
    QLineEdit *MonetaryUnitEF = nullptr;
    QLineEdit *PartyShareEF = nullptr;
    QLineEdit *SellPercentEF = nullptr;
    // Multi-line and unlimited: notes of many thousand lines are kept whole,
    // and a long text is put in a slice at a time (mNotesFill).
    QPlainTextEdit *NotesEF = nullptr;
    SlicedTextFill *mNotesFill = nullptr;
    QPushButton *HistoryPB = nullptr;
    QPushButton *PushButton1 = nullptr;

    // The commands.
    void Split();
    void AddItem();
    void EditItem(int row);
    void DeleteItem();
    void AddPlayer();
    void EditPlayer(int row);
    void DeletePlayer();
    void ShowHistoryMenu();

    void LoadFields();
    std::shared_ptr<LootSplitInfoClass> GetSplitInfo() const;

protected:
    void Setup_FromFolderItem(const FolderItemPtr &file, const BaseXMLObjPtr &obj) override;
    void Setup_FromDataNotifier(const DataNotifierPtr &token, const BaseXMLObjPtr &obj) override;
    BaseXMLObjPtr GetBaseXMLObj() override;
    QString GetDocumentTypeName() override { return QStringLiteral("LootFile"); }
    FolderItemPtr GetSaveFolder() override;
    FolderItemPtr mFile_Get() override;
    void mFile_Set(const FolderItemPtr &file) override;
    void DataAvailable(const DataNotifierPtr &token) override;
    void EnableMenuItems() override;

private:
    void buildControls();
    void Changed();
    // worths: each item's worth as LoadFields worked it out, in the order of the items.
    void ShowCurrentSplitStats(const QList<LootSplitInfoClass::ItemWorth> &worths);
    // The members' list and the Split Info figures: names whole, figures
    // whole in a smaller font if they must, and the right-hand column wider
    // (taken from the item list and the notes) when even that is too wide.
    void fitRightColumn();
    void widenRightColumn(int extra);
    void fitTotalsRow();
    void storeField(QLineEdit *field, const std::function<void(const QString &)> &store);
    void storeText(const QString &text, const std::function<void(const QString &)> &store);
    // The notes as typed, line ends and no-break spaces kept.
    QString notesText() const;
    bool ItemsLB_CellTextPaint(int row, int column, QColor &textColor);
    bool PortionsLB_CellTextPaint(QPainter &g, int row, int column, const QRect &cell);
    DataNotifierPtr request(const Variant &data, const QString &message);
    // Replies: each finds its target by the request's origin object.
    bool takeItemReply(const DataNotifierPtr &token, bool edit);
    bool takePlayerReply(const DataNotifierPtr &token, bool edit);

    // What moves and grows when the right-hand column is mRightExtra pixels
    // wider than its design.
    QList<Stretch> mStretches;
    int mRightExtra = 0;
};
