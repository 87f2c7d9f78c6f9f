/*
 * Shows one loot for editing: its items, its members, its notes and the figures of a split. Typing
 * in a field stores the text in mLoot at once, while items and members are edited in dialogs whose
 * replies come back through DataAvailable. Either way the change ends in Changed, which marks the
 * loot modified and rebuilds the lists and figures from mLoot. mLoadingFields is raised while the
 * code itself fills controls, so that filling is not taken for typing. The last step of a rebuild
 * measures the new texts and widens the right-hand column and the totals row to fit them.
 */
#include "loot/widgets/looteditor_container.h"

#include "loot/lootmodule.h"
#include "loot/lootsplitinfoclass.h"
#include "loot/widgets/lootitemsmodel.h"
#include "loot/widgets/slicedtextfill.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "model/numberformatting.h"
#include "platform/text.h"
#include "storage/datafolders.h"
#include "ui/controls/controlhooks.h"
#include "ui/controls/utilitybutton.h"
#include "ui/controls/vl_listbox.h"
#include "ui/controls/vl_modellistbox.h"
#include "ui/shell/menubar.h"
#include "ui/windows/controlref.h"

#include <QAction>
#include <QCursor>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace {
const QColor kOrange(255, 128, 0);
const QColor kBlack(0, 0, 0);
const QColor kShareGreen(0, 102, 0);
const QColor kNoShareRed(255, 0, 0);
// The design widths of the members' list and of a Split Info figure, and
// the most the right-hand column widens beyond its design.
constexpr int kMembersWidth = 190;
// This is the width the figure labels get in buildControls, as the 190 above is that of
// PortionsLB. fitRightColumn measures against both, so they have to follow a change of the layout.
constexpr int kFigureWidth = 101;
constexpr int kMostRightExtra = 320;
} // namespace

LootEditor_Container::LootEditor_Container(QWidget *parent) : LootPane(640, 480, parent) { buildControls(); }

// Creates the controls at their design positions, records how each gives way when the right-hand
// column widens, and connects the handlers last. No loot is set yet at this point, so the handlers
// test mLoot before they store anything.
void LootEditor_Container::buildControls()
{
    QGroupBox *itemsGroup = group(QStringLiteral("Items To Sell"), {20, 14, 393, 306}, All);
    mItemsModel = new LootItemsModel({"Qty", "Name", "Price", "Sells For", "Taken By", "Description"}, this);
    // The column order is relied on elsewhere: LoadFields fits columns 0, 2 and 3 to their text,
    // and ItemsLB_CellTextPaint colours columns 1 to 3.
    ItemsLB = modelList(mItemsModel, QStringLiteral("25,20%,60,60,70,*"), {29, 34, 375, 254}, All);
    AddB = utility(0, {29, 290, 24, 22}, Left | Bottom);
    DeleteB = utility(1, {53, 290, 24, 22}, Left | Bottom);
    // Stays off until a row is selected; the Change handler below and LoadFields keep it in step
    // with the selection.
    DeleteB->setEnabled(false);
    // Laid out again from the right whenever the figures change (fitTotalsRow).
    StaticText2 = label(QStringLiteral("Total:"), {125, 293, 300, 20}, Right | Bottom);
    TotalST = label(QString(), {181, 293, 61, 20}, Right | Bottom, false, Qt::AlignLeft | Qt::AlignVCenter);
    StaticText4 = label(QStringLiteral("Selling Total:"), {261, 293, 300, 20}, Right | Bottom);
    SellingTotalST = label(QString(), {335, 293, 69, 20}, Right | Bottom, false, Qt::AlignLeft | Qt::AlignVCenter);
    QGroupBox *notesGroup = group(QStringLiteral("Notes"), {21, 319, 390, 111}, Left | Right | Bottom);
    NotesEF = textArea({28, 339, 376, 83}, Left | Right | Bottom);
    NotesEF->setTabChangesFocus(true);
    mNotesFill = new SlicedTextFill(NotesEF);
    QGroupBox *membersGroup = group(QStringLiteral("Party Members"), {416, 14, 204, 267}, Top | Right | Bottom);
    PortionsLB = list({" ", "Name", "Total"}, QStringLiteral("16,*,40%"), {423, 34, 190, 215}, Top | Right | Bottom);
    AddPlayerB = utility(0, {423, 251, 24, 22}, Right | Bottom);
    DeletePlayerB = utility(1, {447, 251, 24, 22}, Right | Bottom);
    DeletePlayerB->setEnabled(false);
    QGroupBox *splitGroup = group(QStringLiteral("Split Info"), {416, 290, 204, 140}, Right | Bottom);
    QList<QLabel *> captions;
    auto caption = [this, &captions](const QString &text, int top) {
        captions.append(label(text, {416, top, 93, 20}, Right | Bottom));
    };
    // A figure may run on to the group's frame (8 pixels beyond the design's
    // 93) before its font gives up points.
    auto figure = [this, &caption](const QString &text, int top) {
        caption(text, top);
        return label(QString(), {515, top, 101, 20}, Right | Bottom, false, Qt::AlignLeft | Qt::AlignVCenter);
    };
    auto field = [this, &caption](const QString &text, int top) {
        caption(text, top);
        return lineField({515, top, 93, 20}, Right | Bottom);
    };
    MonetaryUnitEF = field(QStringLiteral("Monetary Unit:"), 309);
    PartyShareEF = field(QStringLiteral("Party Share:"), 328);
    SellPercentEF = field(QStringLiteral("Sell Percent:"), 348);
    PartyST = figure(QStringLiteral("Party:"), 369);
    PerPlayerST = figure(QStringLiteral("Per Player:"), 387);
    LeftoverST = figure(QStringLiteral("Leftover:"), 405);
    // The captions share one size and keep clear of the group's frame, on
    // which their labels start.
    evenCaptions(captions);
    // The right-hand column widens to the left into the item list and the notes.
    for (QWidget *control : QList<QWidget *>{itemsGroup, ItemsLB, notesGroup, NotesEF})
        mStretches.append(stretch(control, 0, -1));
    // The two numbers say how left edge and width follow the extra: with 40 pixels these start 40
    // further left and are 40 wider, so their right edges stay put.
    for (QWidget *control : QList<QWidget *>{membersGroup, PortionsLB, splitGroup, PartyST, PerPlayerST, LeftoverST})
        mStretches.append(stretch(control, -1, 1));
    // Buttons, fields and captions move left with the column but keep their width.
    for (QWidget *control : QList<QWidget *>{AddPlayerB, DeletePlayerB, MonetaryUnitEF, PartyShareEF, SellPercentEF})
        mStretches.append(stretch(control, -1, 0));
    for (QLabel *caption : captions)
        mStretches.append(stretch(caption, -1, 0));
    HistoryPB = place(new QPushButton(QStringLiteral("Show History")), {20, 442, 96, 18}, Left | Bottom);
    PushButton1 = place(new QPushButton(QStringLiteral("Split")), {540, 442, 80, 18}, Right | Bottom);
    PushButton1->setDefault(true);

    // These setters use mLoot without a test because storeText calls them only when there is a
    // loot.
    storeField(MonetaryUnitEF, [this](const QString &t) { mLoot->mGlobals()->setMMonetaryUnit(t); });
    storeField(PartyShareEF, [this](const QString &t) { mLoot->mGlobals()->setMPartyShare(t); });
    storeField(SellPercentEF, [this](const QString &t) { mLoot->mGlobals()->setMSalePercent(t); });
    connect(NotesEF, &QPlainTextEdit::textChanged, this, [this] {
        // While the filler is still at work the field holds only part of the notes, and storing
        // that would cut the notes in the loot.
        if (!mLoadingFields.IsUpdating() && !mNotesFill->isFilling() && mLoot)
            storeText(notesText(), [this](const QString &t) { mLoot->setMNotes(t); });
    });
    ItemsLB->CellTextPaint = [this](QPainter &, int row, int column, const QRect &, QColor &textColor) {
        return ItemsLB_CellTextPaint(row, column, textColor);
    };
    PortionsLB->CellTextPaint = [this](QPainter &g, int row, int column, int, int, const QRect &cell) {
        return PortionsLB_CellTextPaint(g, row, column, cell);
    };
    connect(ItemsLB, &VL_ModelListBox::Change, this, [this] { DeleteB->setEnabled(ItemsLB->SelCount() > 0); });
    connect(PortionsLB, &VL_ListBox::Change, this, [this] { DeletePlayerB->setEnabled(PortionsLB->SelCount() > 0); });
    connect(ItemsLB, &VL_ModelListBox::DoubleClick, this, [this](int row, int) { EditItem(row); });
    connect(PortionsLB, &VL_ListBox::DoubleClick, this, [this](int row, int) { EditPlayer(row); });
    connect(AddB, &UtilityButton::Action, this, &LootEditor_Container::AddItem);
    connect(DeleteB, &UtilityButton::Action, this, &LootEditor_Container::DeleteItem);
    connect(AddPlayerB, &UtilityButton::Action, this, &LootEditor_Container::AddPlayer);
    connect(DeletePlayerB, &UtilityButton::Action, this, &LootEditor_Container::DeletePlayer);
    connect(HistoryPB, &QPushButton::clicked, this, &LootEditor_Container::ShowHistoryMenu);
    connect(PushButton1, &QPushButton::clicked, this, &LootEditor_Container::Split);
}

// QLineEdit sends textChanged for setText as well as for typing, which is why storeText has to
// look at mLoadingFields.
void LootEditor_Container::storeField(QLineEdit *field, const std::function<void(const QString &)> &store)
{
    connect(field, &QLineEdit::textChanged, this, [this, store](const QString &text) { storeText(text, store); });
}

void LootEditor_Container::storeText(const QString &text, const std::function<void(const QString &)> &store)
{
    // Without this test, showing a loot would mark it modified and rebuild the lists once for each
    // field filled.
    if (mLoadingFields.IsUpdating() || !mLoot)
        return;
    // Stored before Changed, because the figures are worked out from the loot and not from the
    // fields.
    store(text);
    Changed();
}

QString LootEditor_Container::notesText() const
{
    // The plain text would turn no-break spaces into blanks: only the
    // paragraph ends go back to line ends.
    QString text = NotesEF->document()->toRawText();
    // The raw text marks the end of a paragraph with U+2029, which the loot keeps as a plain line
    // feed.
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void LootEditor_Container::Setup_FromFolderItem(const FolderItemPtr &file, const BaseXMLObjPtr &obj)
{
    Q_UNUSED(file);
    mLoot = std::dynamic_pointer_cast<LootClass>(obj);
    // An object of another class leaves mLoot null, and the commands and replies then do nothing.
    if (!mLoot) {
        GlobalModule::xERROR(QStringLiteral("LootEditor_Container.Setup : the object is no loot"));
        return;
    }
    // Covers the three setText calls below, whose signals would otherwise store each field back
    // and mark the loot modified.
    mLoadingFields.StartUpdating();
    const FolderItemPtr own = mLoot->mFile();
    // A loot without a file on disk counts as modified from the start, since nothing has been
    // saved yet. The file comes from the loot itself, not from the argument.
    setModified(!own || !own->Exists());
    const LootGlobalsPtr settings = mLoot->mGlobals();
    MonetaryUnitEF->setText(settings->mMonetaryUnit());
    PartyShareEF->setText(settings->mPartyShare());
    SellPercentEF->setText(settings->mSalePercent());
    mNotesFill->fill(mLoot->mNotes());
    LoadFields();
    mLoadingFields.EndUpdating();
    fixMinimumSize();
}

void LootEditor_Container::Setup_FromDataNotifier(const DataNotifierPtr &token, const BaseXMLObjPtr &obj)
{
    Q_UNUSED(token);
    // The file argument is ignored by the other setup, so null will do.
    Setup_FromFolderItem(nullptr, obj);
}

// Rebuilds both lists and all figures from the loot. The three line fields and the notes are left
// alone, so this can run at every keystroke without disturbing the field being typed in.
void LootEditor_Container::LoadFields()
{
    if (!mLoot)
        return;
    mLoadingFields.StartUpdating();
    const LootGlobalsPtr settings = mLoot->mGlobals();
    QList<QStringList> rows;
    const QList<LootItemPtr> items = mLoot->Items();
    // Each item's worth is worked out once, for its row and for the figures.
    QList<LootSplitInfoClass::ItemWorth> worths;
    rows.reserve(items.size());
    worths.reserve(items.size());
    const QString unit = settings->mMonetaryUnit();
    for (const LootItemPtr &item : items) {
        const PreciseDoublePtr full = item->FullPrice(*settings);
        // The selling price is worked out from the full price just made, so that one is not
        // computed twice.
        const PreciseDoublePtr sell = item->SellPriceOf(full, *settings);
        // Added in the order of the items, one for each, for SplitFigures to use.
        worths.append({full, sell});
        // The name, taker and description are read from the item when shown.
        rows.append({StringManipulation::FormatInteger(item->mQuantity()), QString(),
                     LootModule::FormatPrice(*item->mPrice(), unit), LootModule::FormatPrice(*sell, unit),
                     QString(), QString()});
    }
    mItemsModel->setRows(std::move(rows), items);
    // These are the columns Qty, Price and Sells For, whose texts were just built.
    fitColumnsToText(ItemsLB, {0, 2, 3}, mItemsModel->Rows());
    PortionsLB->DeleteAllRows();
    for (const LootPlayerPtr &member : mLoot->Members()) {
        PortionsLB->AddRow({QString(), member->mName(), LootModule::FormatPrice(*member->TotalWorth(*settings), *settings)});
        // The tag ties the row to its member; painting, editing and deleting find the member
        // through it and not through the name shown.
        PortionsLB->SetRowTag(PortionsLB->LastIndex(), Variant(member));
    }
    // The rebuild can change the selection, so both delete buttons are set again from what is
    // selected now.
    DeleteB->setEnabled(ItemsLB->SelCount() > 0);
    DeletePlayerB->setEnabled(PortionsLB->SelCount() > 0);
    ShowCurrentSplitStats(worths);
    mLoadingFields.EndUpdating();
}

// Call this after the loot itself has been changed: it rebuilds everything shown from the loot,
// and an edit not yet stored there would not appear.
void LootEditor_Container::Changed()
{
    setModified(true);
    LoadFields();
}

// Uses mLoot without a test, so the caller makes sure there is one.
std::shared_ptr<LootSplitInfoClass> LootEditor_Container::GetSplitInfo() const
{
    auto info = LootSplitInfoClass::New();
    info->Split(*mLoot);
    return info;
}

void LootEditor_Container::ShowCurrentSplitStats(const QList<LootSplitInfoClass::ItemWorth> &worths)
{
    // The figures need no copies of the items sold.
    const auto info = LootSplitInfoClass::New();
    // Takes the worths LoadFields already worked out, so no item is priced a second time.
    info->SplitFigures(*mLoot, worths);
    const LootGlobalsPtr settings = mLoot->mGlobals();
    // The totals under the item list make room for themselves (fitTotalsRow),
    // the Split Info figures and the members' totals in the right-hand column
    // (fitRightColumn).
    TotalST->setText(LootModule::FormatPrice(*info->mTotalWorth_All(), *settings));
    SellingTotalST->setText(LootModule::FormatPrice(*info->mSellWorth_All(), *settings));
    PerPlayerST->setText(LootModule::FormatPrice(*info->mPerPlayer(), *settings));
    PartyST->setText(LootModule::FormatPrice(*info->PartyTaken(*settings), *settings));
    LeftoverST->setText(LootModule::FormatPrice(*info->mLeftOver(), *settings));
    // The order matters: all texts are set before anything is measured, and fitTotalsRow needs the
    // mRightExtra that fitRightColumn settles.
    fitRightColumn();
    fitTotalsRow();
}

void LootEditor_Container::fitRightColumn()
{
    // What the members' list and the figures lack at the design's width,
    // even in the smallest font a figure may take.
    const QList<QLabel *> figures{PartyST, PerPlayerST, LeftoverST};
    // Column 1 holds the names and column 2 the totals that have to share the list's width.
    const NamesAndFiguresList members = measureNamesAndFigures(PortionsLB, 1, {2});
    // The needier of the two decides: if the list lacks 30 pixels and the figures 45, the column
    // widens by 45 and the list is shared out at 190 + 45 = 235.
    const int lacking = std::max(NamesAndFigures::Widening(shareNamesAndFigures(members, kMembersWidth)),
                                 figuresLacking(figures, kFigureWidth));
    // Never narrower than the design and at most 320 wider. Whatever is still lacking has to be
    // met within that width.
    widenRightColumn(std::clamp(lacking, 0, kMostRightExtra));
    showNamesAndFigures(members, shareNamesAndFigures(members, kMembersWidth + mRightExtra));
    // Done after the widening, so each figure is fitted to the width its label now has.
    for (QLabel *figure : figures)
        showFigure(figure, figure->text());
}

// The extra is the total beyond the design and not a step from the last width, so passing 0 brings
// the design back.
void LootEditor_Container::widenRightColumn(int extra)
{
    if (extra == mRightExtra)
        return;
    mRightExtra = extra;
    stretchBy(mStretches, extra);
}

void LootEditor_Container::fitTotalsRow()
{
    // Right to left from the item list's right edge: each label as wide as
    // its text (never narrower than the design), with the design's gaps.
    struct Piece {
        QLabel *label;
        int least;
        // The space to the left of this label, between it and the next piece in the list.
        int gapBefore;
    };
    // With short texts this gives back the design: from 404 the lefts are 404 - 69 = 335, 329 - 68
    // = 261, 242 - 61 = 181 and 175 - 50 = 125, the positions used in buildControls.
    const Piece pieces[] = {{SellingTotalST, 69, 6}, {StaticText4, 68, 19}, {TotalST, 61, 6}, {StaticText2, 50, 0}};
    // The right edge of ItemsLB in the design, 29 + 375.
    constexpr int kRight = 404;
    constexpr int kLeftmost = 81; // right of the add and delete buttons
    // The item list gives up mRightExtra pixels on its right, and the totals stay under its edge.
    int right = kRight - mRightExtra;
    QList<std::pair<QLabel *, QRect>> placed;
    for (const Piece &piece : pieces) {
        const int text = QFontMetrics(piece.label->font()).horizontalAdvance(piece.label->text()) + 4;
        const int width = std::max(piece.least, text);
        // The order is kept because the last entry has to be the leftmost label, whose left edge
        // shows below how much room is lacking.
        placed.append({piece.label, QRect(right - width, 293, width, 20)});
        right -= width + piece.gapBefore;
    }
    // Placed only after all four are measured. If the leftmost label starts at 60, it reaches 81 -
    // 60 = 21 pixels too far, and the minimum width grows by at least that much.
    for (const auto &[label, design] : placed)
        redesign(label, design);
    // Figures too long for the design: the window grows so nothing overlaps,
    // and by what the right-hand column took, so the item list keeps its width.
    widenMinimum(std::max(mRightExtra, kLeftmost - placed.last().second.left()));
}

bool LootEditor_Container::ItemsLB_CellTextPaint(int row, int column, QColor &textColor)
{
    const LootItemPtr item = mItemsModel->Item(row);
    // Name, Price and Sells For turn orange for an item with mFullSell set; its other columns, and
    // rows without an item, stay black.
    const bool orange = column >= 1 && column <= 3 && item && item->mFullSell();
    textColor = orange ? kOrange : kBlack;
    return false;
}

bool LootEditor_Container::PortionsLB_CellTextPaint(QPainter &g, int row, int column, const QRect &cell)
{
    // Only the narrow first column gets a disc.
    if (column != 0)
        return false;
    const auto member = PortionsLB->RowTag(row).as<LootPlayerClass>();
    if (!member)
        return false;
    // The disc is 6 pixels smaller than the shorter side and centred: a cell 16 wide and 20 high
    // gives a diameter of 10, set in by 3 from the left and 5 from the top.
    const double diameter = std::min(cell.height(), cell.width()) - 6.0;
    const int left = cell.left() + int(cell.width() / 2.0 - diameter / 2.0);
    const int top = cell.top() + int(cell.height() / 2.0 - diameter / 2.0);
    const QRect disc(left, top, int(diameter), int(diameter));
    // Saved and restored so that the pen, brush and smoothing set here do not carry over to what
    // is painted next.
    g.save();
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(kBlack);
    g.setBrush(member->mGetsShare() ? kShareGreen : kNoShareRed);
    g.drawEllipse(disc);
    g.restore();
    return false;
}

// Brings the loot up to date with the fields and returns the loot itself, not a copy.
BaseXMLObjPtr LootEditor_Container::GetBaseXMLObj()
{
    if (!mLoot)
        return nullptr;
    const LootGlobalsPtr settings = mLoot->mGlobals();
    settings->setMMonetaryUnit(MonetaryUnitEF->text());
    settings->setMPartyShare(PartyShareEF->text());
    settings->setMSalePercent(SellPercentEF->text());
    // While the field still fills, the loot holds the whole text.
    if (!mNotesFill->isFilling())
        mLoot->setMNotes(notesText());
    return mLoot;
}

FolderItemPtr LootEditor_Container::GetSaveFolder() { return FileNames_PathsModule::LootFolder(QStringLiteral("User_Data")); }

FolderItemPtr LootEditor_Container::mFile_Get() { return mLoot ? mLoot->mFile() : nullptr; }

void LootEditor_Container::mFile_Set(const FolderItemPtr &file)
{
    // The file is kept in the loot, so without a loot there is nowhere to put it.
    if (mLoot)
        mLoot->setMFile(file);
}

void LootEditor_Container::EnableMenuItems()
{
    Menu1 *bar = Menu1::instance();
    // The menu may lack an entry, so each is tested before use. The captions are set here to name
    // a loot.
    if (QAction *save = bar->Item(QStringLiteral("FileSave"))) {
        save->setText(QStringLiteral("&Save Loot"));
        save->setEnabled(true);
    }
    if (QAction *saveAs = bar->Item(QStringLiteral("FileSaveAs"))) {
        saveAs->setText(QStringLiteral("Save Loot &As..."));
        saveAs->setEnabled(true);
    }
}

// --- Commands ----------------------------------------------------------------

DataNotifierPtr LootEditor_Container::request(const Variant &data, const QString &message)
{
    // The message tells DataAvailable which command a reply belongs to, so its wording has to
    // match the names tested there.
    auto token = std::make_shared<vl_DataNotifier>(ControlRef::variantOf(this), data, message, 0, 0);
    auto callerData = std::make_shared<Dictionary>();
    callerData->setValue(QStringLiteral("loot"), Variant(mLoot));
    token->callerData = Variant(callerData);
    return token;
}

void LootEditor_Container::Split()
{
    if (!mLoot)
        return;
    const auto info = GetSplitInfo();
    // A split with errors only shows them; nothing has been applied to the loot yet.
    if (!info->mErrors()->IsEmpty()) {
        info->ShowErrors();
        return;
    }
    // Applied before the report is shown, and Changed then brings the lists and figures up to date
    // with the loot.
    info->Apply(*mLoot);
    info->ShowHistoryReport();
    Changed();
}

void LootEditor_Container::AddItem()
{
    if (!mLoot)
        return;
    // The new item is not in the loot yet. It is appended when the reply arrives, so without a
    // reply the loot stays as it was.
    const LootItemPtr item = LootItemClass::New();
    item->setMDateAdded_Loot(Date::now());
    item->Call_EditInDialogWindow(request(Variant(item), QStringLiteral("AddLootItem")));
}

void LootEditor_Container::EditItem(int row)
{
    const LootItemPtr item = mItemsModel->Item(row);
    if (!item)
        return;
    const DataNotifierPtr token = request(Variant(item), QStringLiteral("EditLootItem"));
    token->callerData.as<Dictionary>()->setValue(QStringLiteral("Row"), qint32(row));
    // takeItemReply finds the item to replace through this reference, not through the row, which
    // may have moved by the time the reply comes.
    token->mOriginObjectRef = Variant(item);
    item->Call_EditInDialogWindow(token);
}

void LootEditor_Container::DeleteItem()
{
    const LootItemPtr item = mItemsModel->Item(ItemsLB->ListIndex());
    // Looks for the item itself in the loot's list instead of trusting the row number. With no row
    // selected there is no item, and nothing happens.
    const int at = item ? mLoot->mLootList()->Find(Variant(item), true) : -1;
    if (at < 0)
        return;
    mLoot->mLootList()->Remove(at);
    Changed();
}

void LootEditor_Container::AddPlayer()
{
    if (!mLoot)
        return;
    // Starts without a name; takePlayerReply refuses it until it has one.
    const LootPlayerPtr member = LootPlayerClass::New(QString());
    member->Call_EditInDialogWindow(request(Variant(member), QStringLiteral("AddPlayer")));
}

void LootEditor_Container::EditPlayer(int row)
{
    const auto member = row >= 0 && row < PortionsLB->ListCount() ? PortionsLB->RowTag(row).as<LootPlayerClass>() : nullptr;
    // The dialog works on a duplicate, so an edit that is refused or given up leaves the member in
    // the loot untouched.
    const auto copy = member ? std::dynamic_pointer_cast<LootPlayerClass>(member->Duplicate()) : nullptr;
    if (!copy)
        return;
    const DataNotifierPtr token = request(Variant(copy), QStringLiteral("EditPlayer"));
    token->callerData.as<Dictionary>()->setValue(QStringLiteral("Row"), qint32(row));
    // Refers to the member in the loot and not to the copy, since takePlayerReply looks for this
    // very object in the table.
    token->mOriginObjectRef = Variant(member);
    copy->Call_EditInDialogWindow(token);
}

void LootEditor_Container::DeletePlayer()
{
    const int row = PortionsLB->ListIndex();
    const auto member = row >= 0 && row < PortionsLB->ListCount() ? PortionsLB->RowTag(row).as<LootPlayerClass>() : nullptr;
    if (!member)
        return;
    const DictionaryPtr table = mLoot->mPlayerLists();
    // The table is keyed by name but searched by object, so the member behind the selected row is
    // the one that goes. Removing an entry shifts the others, so the loop ends right there.
    for (int i = 0; i < table->count(); ++i)
        if (table->valueAt(i).as<LootPlayerClass>() == member) {
            table->remove(table->key(i));
            break;
        }
    Changed();
}

void LootEditor_Container::ShowHistoryMenu()
{
    if (!mLoot)
        return;
    const QList<LootSplitInfoPtr> splits = mLoot->Splits();
    if (splits.isEmpty()) {
        Prompts::MsgBox_vl(QStringLiteral("There are no histories to view. Split the loot to create a history item."));
        return;
    }
    QMenu menu;
    for (int i = 0; i < splits.size(); ++i) {
        const Date date = splits.at(i)->mSplitDate().toDate();
        // The entry carries its position in the list, so two splits with the same date and time
        // can still be told apart.
        menu.addAction(date.shortDate() + u' ' + date.shortTime())->setData(i);
    }
    QAction *chosen = ControlHooks::PopUp(menu, QCursor::pos());
    // Null means the menu was closed without a choice.
    if (!chosen)
        return;
    const LootSplitInfoPtr split = splits.value(chosen->data().toInt());
    // This token has no caller data or origin, because viewing a split brings nothing back to
    // store.
    auto token = std::make_shared<vl_DataNotifier>(ControlRef::variantOf(this), Variant(split),
                                                   QStringLiteral("ViewSplitInfo"), 0, 0);
    split->Call_EditInDialogWindow(token);
}

// --- Replies -----------------------------------------------------------------

bool LootEditor_Container::takeItemReply(const DataNotifierPtr &token, bool edit)
{
    // Returns true only when the list was changed, which is what makes DataAvailable mark the loot
    // modified.
    const auto item = token->myData.as<LootItemClass>();
    if (!item)
        return false;
    const VariantListPtr list = mLoot->mLootList();
    if (!edit) {
        list->Append(Variant(item));
        return true;
    }
    // The item can have been deleted while its dialog was open; the edit then has nothing to
    // replace and is dropped with a message.
    const int at = list->Find(token->mOriginObjectRef, true);
    if (at < 0) {
        Prompts::MsgBox_vl(QStringLiteral("The item \"") + item->mName()
                           + QStringLiteral("\" is no longer in the loot; the edit was dropped."));
        return false;
    }
    // Replaces the entry in its place, so the item keeps its position in the list. The parent is
    // then set by hand.
    list->ListData[at] = Variant(item);
    item->setMParent(Variant(list));
    return true;
}

// Every check comes before the first change to the table, so a refused reply leaves the members as
// they were. Returns true only when the member was stored.
bool LootEditor_Container::takePlayerReply(const DataNotifierPtr &token, bool edit)
{
    const auto member = token->myData.as<LootPlayerClass>();
    if (!member)
        return false;
    const QString name = member->mName();
    if (name.isEmpty()) {
        Prompts::MsgBox_vl(QStringLiteral("A player's name can not be blank"));
        return false;
    }
    const DictionaryPtr table = mLoot->mPlayerLists();
    QString originKey;
    if (edit) {
        const auto origin = token->mOriginObjectRef.as<LootPlayerClass>();
        // Finds the name the member is stored under now, which differs from the name in the reply
        // when the player was renamed.
        for (int i = 0; i < table->count() && originKey.isNull(); ++i)
            if (origin && table->valueAt(i).as<LootPlayerClass>() == origin)
                originKey = table->key(i);
        if (originKey.isNull()) {
            Prompts::MsgBox_vl(QStringLiteral("The player \"") + name
                               + QStringLiteral("\" is no longer in the loot; the edit was dropped."));
            return false;
        }
    }
    // Another member under that name would lose its money and items.
    const bool taken = table->hasKey(name) && !(edit && Text::Equals(name, originKey));
    // Keeping one's own name is no clash, even with other letter case: "Ann" edited to "ann"
    // passes, while "Ann" edited to "Bob" is refused if there is a "Bob".
    if (taken) {
        Prompts::MsgBox_vl(QStringLiteral("A player named ") + name + QStringLiteral(" already exists."));
        return false;
    }
    // After a real rename the old entry has to go, or the member would be listed under both names.
    if (edit && !Text::Equals(name, originKey))
        table->remove(originKey);
    member->setMParent(Variant(mLoot));
    table->setValue(name, Variant(member));
    // Comes last, when the member has its new name, its parent and its place in the table.
    member->SetItemsOwner();
    return true;
}

// Takes the reply of each dialog opened here and sends it on by its message, ignoring letter case.
// Adding and editing share one method, told apart by the flag passed along.
void LootEditor_Container::DataAvailable(const DataNotifierPtr &token)
{
    if (!token || !mLoot)
        return;
    const QString message = token->myMessageCaller;
    bool changed = true;
    if (Text::Equals(message, QStringLiteral("AddLootItem")) || Text::Equals(message, QStringLiteral("EditLootItem")))
        changed = takeItemReply(token, Text::Equals(message, QStringLiteral("EditLootItem")));
    else if (Text::Equals(message, QStringLiteral("AddPlayer")) || Text::Equals(message, QStringLiteral("EditPlayer")))
        changed = takePlayerReply(token, Text::Equals(message, QStringLiteral("EditPlayer")));
    else if (Text::Equals(message, QStringLiteral("ViewSplitInfo")))
        changed = false;
    else
        GlobalModule::xERROR(QStringLiteral("Unknown messagecaller:") + message);
    // A refused reply or a split that was only viewed skips this, so the loot is not marked
    // modified and the lists are not rebuilt.
    if (changed)
        Changed();
}
