/*
 * Shows one loot member for editing: name, money, share, notes and the items held, with their
 * worth. Setup_FromDataNotifier takes the member and its loot from a token and fills the fields,
 * and LoadFields rebuilds the item list and the totals after each change. Items are edited in a
 * window of their own: request builds the token that goes out, and DataAvailable puts the item
 * that comes back into the member's list. GetBaseXMLObj writes the fields into the member before
 * handing it over.
 */
#include "loot/widgets/lootplayer_container.h"

#include "loot/lootmodule.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "model/numberformatting.h"
#include "platform/text.h"
#include "ui/controls/utilitybutton.h"
#include "ui/controls/vl_listbox.h"
#include "ui/windows/controlref.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

LootPlayer_Container::LootPlayer_Container(QWidget *parent) : LootPane(500, 269, parent)
{
    label(QStringLiteral("Name:"), {15, 15, 40, 20}, Left | Top);
    // Locked left and right, this field stretches, while the money controls, locked right only,
    // move: in a pane 600 wide instead of 500 it grows from 169 to 269 and the money field shifts
    // from 282 to 382.
    NameEF = lineField({59, 16, 169, 20}, Left | Top | Right);
    label(QStringLiteral("Money:"), {236, 14, 44, 20}, Top | Right);
    MoneyEF = lineField({282, 15, 108, 20}, Top | Right);
    label(QStringLiteral("Gets Share"), {392, 15, 66, 20}, Top | Right);
    GetsShareCB = place(new QCheckBox, {461, 16, 19, 18}, Top | Right);
    label(QStringLiteral("Notes:"), {15, 46, 40, 20}, Left | Top);
    NotesEF = textArea({59, 47, 421, 58}, Left | Top | Right);
    ItemsLB = list({"Qty", "Name", "Worth", "Total", "Description"}, QStringLiteral("25,25%,60,60,*"), {20, 117, 460, 110},
                   All);
    AddB = utility(0, {20, 227, 24, 22}, Left | Bottom);
    DeleteB = utility(1, {44, 227, 24, 22}, Left | Bottom);
    DeleteB->setEnabled(false);
    label(QStringLiteral("Total Worth:"), {315, 228, 81, 18}, Right | Bottom);
    TotalWorthST = label(QStringLiteral("5000gp"), {402, 228, 78, 18}, Right | Bottom, false, Qt::AlignLeft | Qt::AlignVCenter);
    label(QStringLiteral("Sell Worth:"), {163, 228, 81, 18}, Right | Bottom);
    SellWorthST = label(QStringLiteral("5000gp"), {250, 228, 78, 18}, Right | Bottom, false, Qt::AlignLeft | Qt::AlignVCenter);
    NotesEF->setTabChangesFocus(true);

    connect(NameEF, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!mPlayer)
            return;
        mPlayer->setMName(text);
        // The member keeps the text as typed; only the title uses the trimmed one, so a name of
        // blanks shows as New Player.
        const QString shown = text.trimmed();
        setWindowTitleText(shown.isEmpty() ? QStringLiteral("New Player") : shown);
    });
    connect(MoneyEF, &QLineEdit::textChanged, this, [this](const QString &text) {
        // While the fields are being loaded the text comes from the member itself, so it must
        // neither be stored back nor mark the window modified.
        if (mLoadingFields.IsUpdating() || !mPlayer)
            return;
        mPlayer->setMMoney(LootModule::DoubleStringToPreciseDouble(text));
        // Reloads the list and totals but leaves the money field alone, so the user's typing is
        // not disturbed.
        Changed();
    });
    connect(ItemsLB, &VL_ListBox::Change, this, [this] { DeleteB->setEnabled(ItemsLB->SelCount() > 0); });
    connect(ItemsLB, &VL_ListBox::DoubleClick, this, [this](int row, int) { EditItem(row); });
    connect(AddB, &UtilityButton::Action, this, &LootPlayer_Container::AddItem);
    connect(DeleteB, &UtilityButton::Action, this, &LootPlayer_Container::DeleteItem);
}

void LootPlayer_Container::Setup_FromDataNotifier(const DataNotifierPtr &token, const BaseXMLObjPtr &obj)
{
    mPlayer = std::dynamic_pointer_cast<LootPlayerClass>(obj);
    // The loot travels in the token's dictionary under the key that request also uses; a missing
    // token or dictionary leaves it null and ends in the error below.
    const auto callerData = token ? token->callerData.as<Dictionary>() : nullptr;
    mLoot = callerData ? callerData->value(QStringLiteral("loot")).as<LootClass>() : nullptr;
    if (!mPlayer || !mLoot) {
        GlobalModule::xERROR(QStringLiteral("LootPlayer_Container.Setup : no member or no loot"));
        return;
    }
    const QString name = mPlayer->mName();
    // The member's own values shown are no change of the user's.
    mLoadingFields.StartUpdating();
    NameEF->setText(name);
    MoneyEF->setText(mPlayer->mMoney()->ToString());
    GetsShareCB->setChecked(mPlayer->mGetsShare());
    NotesEF->setPlainText(mPlayer->mNotes());
    mLoadingFields.EndUpdating();
    LoadFields();
    setWindowTitleText(name.isEmpty() ? QStringLiteral("New Player") : name);
    // Comes last because it takes the window's present size as the least one.
    fixMinimumSize();
}

// Rebuilds all rows from the member rather than patching single ones. It leaves the name, money,
// share and notes fields untouched, so it may run while the user is editing them.
void LootPlayer_Container::LoadFields()
{
    if (!mPlayer || !mLoot)
        return;
    mLoadingFields.StartUpdating();
    const LootGlobalsPtr settings = mLoot->mGlobals();
    ItemsLB->DeleteAllRows();
    for (const LootItemPtr &item : mPlayer->Items()) {
        ItemsLB->AddRow({StringManipulation::FormatInteger(item->mQuantity()), item->mName(),
                         LootModule::FormatPrice(*item->mPrice(), *settings),
                         LootModule::FormatPrice(*item->FullPrice(*settings), *settings), item->mDescription()});
        // The tag ties the row to its item; EditItem and DeleteItem get the item from it, not from
        // the row's texts.
        ItemsLB->SetRowTag(ItemsLB->LastIndex(), Variant(item));
    }
    // Worth and Total start from their design width of 60 pixels each time: an amount needing 75
    // with its margin widens its column to 75, and once the amounts are short again the column
    // returns to 60.
    fitColumnsToText(ItemsLB, {2, 3});
    TotalWorthST->setText(LootModule::FormatPrice(*mPlayer->TotalWorth(*settings), *settings));
    SellWorthST->setText(LootModule::FormatPrice(*mPlayer->SellWorth(*settings), *settings));
    DeleteB->setEnabled(ItemsLB->SelCount() > 0);
    mLoadingFields.EndUpdating();
}

void LootPlayer_Container::Changed()
{
    setModified(true);
    LoadFields();
}

// Builds the token for an item window: this pane as the caller, the item as data, and a message by
// which DataAvailable later tells an added item from an edited one.
DataNotifierPtr LootPlayer_Container::request(const Variant &data, const QString &message)
{
    auto token = std::make_shared<vl_DataNotifier>(ControlRef::variantOf(this), data, message, 0, 0);
    auto callerData = std::make_shared<Dictionary>();
    callerData->setValue(QStringLiteral("loot"), Variant(mLoot));
    token->callerData = Variant(callerData);
    return token;
}

// The new item is not in the member's list yet; it is appended only when DataAvailable receives
// it, so an abandoned window leaves the member as it was.
void LootPlayer_Container::AddItem()
{
    if (!mPlayer)
        return;
    const LootItemPtr item = LootItemClass::New();
    item->setMDateAdded_Personal(Variant(Date::now()));
    item->Call_EditInDialogWindow(request(Variant(item), QStringLiteral("AddPlayerLootItem")));
}

// Sends a duplicate out for editing and keeps the held item as the token's origin, so the member's
// list stays unchanged until the answer replaces that item. A row outside the list gives no item
// and nothing opens.
void LootPlayer_Container::EditItem(int row)
{
    const auto item = row >= 0 && row < ItemsLB->ListCount() ? ItemsLB->RowTag(row).as<LootItemClass>() : nullptr;
    const LootItemPtr copy = item ? item->DuplicateItem() : nullptr;
    if (!copy)
        return;
    const DataNotifierPtr token = request(Variant(copy), QStringLiteral("EditPlayerLootItem"));
    token->callerData.as<Dictionary>()->setValue(QStringLiteral("Row"), qint32(row));
    token->mOriginObjectRef = Variant(item);
    item->Call_EditInDialogWindow(token);
}

void LootPlayer_Container::DeleteItem()
{
    const int row = ItemsLB->ListIndex();
    const auto item = row >= 0 && row < ItemsLB->ListCount() ? ItemsLB->RowTag(row).as<LootItemClass>() : nullptr;
    // The item's place is looked up in the member's own list instead of trusting the row number;
    // -1 means there is nothing to remove.
    const int at = item ? mPlayer->mItems()->Find(Variant(item), true) : -1;
    if (at < 0)
        return;
    mPlayer->mItems()->Remove(at);
    Changed();
}

void LootPlayer_Container::DataAvailable(const DataNotifierPtr &token)
{
    const auto item = token ? token->myData.as<LootItemClass>() : nullptr;
    if (!item || !mPlayer)
        return;
    const QString message = token->myMessageCaller;
    const VariantListPtr items = mPlayer->mItems();
    if (Text::Equals(message, QStringLiteral("AddPlayerLootItem"))) {
        items->Append(Variant(item));
    } else if (Text::Equals(message, QStringLiteral("EditPlayerLootItem"))) {
        // The list may have changed while the item window was open, so the original is searched
        // for again rather than assumed to be at its old row.
        const int at = items->Find(token->mOriginObjectRef, true);
        if (at < 0) {
            Prompts::MsgBox_vl(QStringLiteral("The item \"") + item->mName()
                               + QStringLiteral("\" is no longer held by this player; the edit was dropped."));
            return;
        }
        // Replacing in place keeps the item's position among the others.
        items->ListData[at] = Variant(item);
    } else {
        GlobalModule::xERROR(QStringLiteral("Unknown message caller:'") + message + u'\'');
    }
    Changed();
}

// Share and notes have no change handlers, so this is where their edits reach the member; skipping
// it would lose them. Returns null when no member was set up.
BaseXMLObjPtr LootPlayer_Container::GetBaseXMLObj()
{
    if (!mPlayer)
        return nullptr;
    mPlayer->setMName(NameEF->text());
    mPlayer->setMMoney(LootModule::DoubleStringToPreciseDouble(MoneyEF->text()));
    mPlayer->setMGetsShare(GetsShareCB->isChecked());
    mPlayer->setMNotes(NotesEF->toPlainText());
    return mPlayer;
}
