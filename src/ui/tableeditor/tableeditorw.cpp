#include "ui/tableeditor/tableeditorw.h"

#include "core/prompts.h"
#include "model/generalinfoclass.h"
#include "platform/text.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"
#include "ui/controls/celltextfield.h"
#include "ui/controls/hovertimer.h"
#include "ui/controls/listkeys.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/controls/utilitybutton.h"
#include "ui/controls/vl_listbox.h"
#include "ui/controls/vl_modellistbox.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"
#include "ui/splitter/smartsplitter.h"
#include "ui/splitter/smartsplitterwidget.h"
#include "ui/tableeditor/edgelocks.h"
#include "ui/tableeditor/gatherededit.h"
#include "ui/tableeditor/heldkeys.h"
#include "ui/tableeditor/slicedjob.h"
#include "ui/tableeditor/storedroom.h"
#include "ui/tableeditor/tablegridmodel.h"
#include "ui/windows/quitwindows.h"
#include "ui/windows/windowinfoclass.h"

#include <QScopeGuard>
#include <algorithm>
#include <utility>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {
void setSaveCaptions(bool forTables);

// A key of File > Save or Save As, or its shortcut reaching the item.
bool IsSaveKey(const QObject *watched, const QEvent *event)
{
    const QAction *save = Menu1::instance()->Item(QStringLiteral("FileSave"));
    const QAction *saveAs = Menu1::instance()->Item(QStringLiteral("FileSaveAs"));
    const QEvent::Type type = event->type();
    if (type == QEvent::Shortcut)
        return watched && (watched == save || watched == saveAs);
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    const QList<QAction *> items = MenuDispatch::ItemsWithKey(static_cast<const QKeyEvent *>(event));
    return !items.isEmpty()
           && std::ranges::all_of(items, [&](const QAction *item) { return item == save || item == saveAs; });
}
const QSize kDesignSize(785, 545);
const QString kTitlePrefix = QStringLiteral("Table Editor: ");
} // namespace

TableEditorW::TableEditorW(QWidget *parent) : ModifiedDotWindowClass(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    const int top = InstallMenuBar();
    resize(kDesignSize.width(), kDesignSize.height() + top);
    setMinimumSize(600, 400 + top);
    CreateControls();
    LayoutControls(top);
    ConnectControls();
    SetTitle(QStringLiteral("Table Editor"));
}

TableEditorW::~TableEditorW()
{
    setSaveCaptions(false);
    // The tip belongs to no window of its own; it goes with the editor.
    if (HoverTimer1 && HoverTimer1->mFloatingTipW)
        HoverTimer1->mFloatingTipW->deleteLater();
}

void TableEditorW::CreateControls()
{
    RowsST = new QLabel(QStringLiteral("Rows:"), this);
    ColumnsST = new QLabel(QStringLiteral("Columns:"), this);
    for (QLabel *label : {RowsST, ColumnsST})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TableLB = new VL_ModelListBox(this);
    TableLB->setHeaderHidden(true);
    TableLB->setDefaultRowHeight(18);
    GridModel = new TableGridModel(this);
    TableLB->setModel(GridModel);
    AddB = new UtilityButton(this, 0);
    DeleteB = new UtilityButton(this, 1);
    DeleteB->setEnabled(false);
    MenuB = new CMUtilityButton(this);
    SmartSplitter1 = new SmartSplitterWidget(this);
    TextEF = new SelectAllEditField(this);
    TextEF->setEnabled(false);
    TextEF->setStyled(false);
    TextEF->setAllowUndo(false);
    LongEF = CellTextField::Make(TextEF, false);
    if (LongEF)
        LongEF->hide();
    mStoredRoom = new StoredRoom(this);
    mStoredRoom->Copied = [this](const QString &source, const QString &copy) {
        if (mCopyFollower)
            mCopyFollower->shareEqualText(source, copy);
    };
    mStoredRoom->Ended = [this] {
        if (const QPointer<CellTextField> field = std::exchange(mCopyFollower, nullptr))
            field->holdOwnCopy(false);
    };
    mGathered = new GatheredEdit(this);
    mGathered->Apply = [this](const std::shared_ptr<TableClass> &table, int row, int column,
                              const GatheredEdit::Edit &edit) {
        // Anything that changes the table in hand comes after the flush.
        if (table != myTable_Editing || !EditStoredText(row, column, edit.start, edit.removed, edit.inserted))
            return;
        TableLB->InvalidateCell(row + 2, column);
    };
    mGathered->Waits = [this](const TableClass *table, int row, int column) {
        return mStoredRoom->isCopying(table, row, column);
    };
    mGathered->LeftToCommand = [](const QObject *watched, const QEvent *event) {
        return IsSaveKey(watched, event);
    };
    mHeldKeys = new HeldKeys(this);
    mHeldKeys->Passes = [this](const QWidget *control) {
        // The progress line's Stop answers its keys during the save.
        const QWidget *line = mFileJob ? mFileJob->ProgressFrame : nullptr;
        return line && (control == line || line->isAncestorOf(control));
    };
    ReorderColumnsLB = new VL_ListBox(this);
    ReorderColumnsLB->setColumnCount(1);
    ReorderColumnsLB->setSelectionMode(QAbstractItemView::SingleSelection);
    ReorderColumnsLB->EnableDragReorder = true;
    SmartSplitter2 = new SmartSplitterWidget(this);
    ReorderOkB = new QPushButton(QStringLiteral("OK"), this);
    ReorderOkB->setEnabled(false);
    ReorderCancelB = new QPushButton(QStringLiteral("Cancel"), this);
    ColumnWidthsSlider = new QSlider(Qt::Horizontal, this);
    ColumnWidthsSlider->setRange(0, 1000);
    ColumnWidthsSlider->setSingleStep(1);
    ColumnWidthsSlider->setPageStep(20);
    ColumnWidthsSlider->setTracking(true);
    nRowsST = new QLabel(QStringLiteral("0"), this);
    nColumnsST = new QLabel(QStringLiteral("0"), this);
    CurrentTablePB = new QComboBox(this);
    curTableNameEF = new SelectAllEditField(this);
    curTableNameEF->setStyled(false);
    curTableNameEF->setAllowUndo(false);
    curTableNameEF->setLineWrapMode(QTextEdit::NoWrap);
    curTableNameEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    curTableNameEF->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HoverTimer1 = new HoverTimer(this);
    HoverTimer1->setInterval(200);
    for (QWidget *w : std::initializer_list<QWidget *>{AddB, DeleteB, MenuB})
        w->setFocusPolicy(Qt::NoFocus);
}

void TableEditorW::LayoutControls(int top)
{
    using EdgeLocks::Place;
    const auto at = [top](int x, int y, int w, int h) { return QRect(x, y + top, w, h); };
    // The captions are as wide as the font makes them, laid out leftwards
    // from the column count so that none covers another.
    const int columnsWidth = std::max(50, ColumnsST->sizeHint().width());
    const int columnsLeft = 514 - columnsWidth;
    const int rowsCountLeft = columnsLeft - 3 - 50;
    const int rowsWidth = std::max(50, RowsST->sizeHint().width());
    Place(RowsST, at(rowsCountLeft - 5 - rowsWidth, 505, rowsWidth, 20), false, false, true, true);
    Place(ColumnsST, at(columnsLeft, 505, columnsWidth, 20), false, false, true, true);
    Place(TableLB, at(20, 46, 571, 453), true, true, true, true);
    Place(AddB, at(20, 505, 24, 22), true, false, false, true);
    Place(DeleteB, at(44, 505, 24, 22), true, false, false, true);
    Place(MenuB, at(563, 505, 28, 22), false, false, true, true);
    Place(SmartSplitter1, at(592, 21, 9, 478), false, true, true, true);
    Place(TextEF, at(602, 21, 163, 300), false, true, true, true);
    Place(ReorderColumnsLB, at(602, 333, 163, 140), false, false, true, true);
    Place(SmartSplitter2, at(602, 323, 163, 9), false, false, true, true);
    Place(ReorderOkB, at(715, 481, 50, 18), false, false, true, true);
    Place(ReorderCancelB, at(653, 481, 50, 18), false, false, true, true);
    Place(ColumnWidthsSlider, at(603, 511, 162, 16), false, false, true, true);
    Place(nRowsST, at(rowsCountLeft, 505, 50, 20), false, false, true, true);
    Place(nColumnsST, at(517, 505, 35, 20), false, false, true, true);
    Place(CurrentTablePB, at(20, 21, 164, 17), true, true, false, false);
    Place(curTableNameEF, at(196, 21, 164, 18), true, true, false, false);
    mLaidOutSize = size();
    SmartSplitter &s1 = SmartSplitter1->splitter();
    s1.MinLimitOffset = 500;
    s1.MaxLimitOffset = 150;
    s1.StopAtMinOffset = true;
    s1.StopAtMaxOffset = false;
    SmartSplitter &s2 = SmartSplitter2->splitter();
    s2.MinLimitOffset = 150;
    s2.MaxLimitOffset = 150;
    s2.StopAtMinOffset = true;
    s2.StopAtMaxOffset = false;
}

void TableEditorW::ConnectControls()
{
    VL_ModelListBox *list = TableLB;
    list->CellClick = [this](int r, int c, int x, int y) { return TableLB_CellClick(r, c, x, y); };
    list->CellTextPaint = [this](QPainter &g, int r, int c, const QRect &cell, QColor &color) {
        return TableLB_CellTextPaint(g, r, c, cell, color);
    };
    list->CellBackgroundPaint = [this](QPainter &g, int r, int c, const QRect &cell) {
        return TableLB_CellBackgroundPaint(g, r, c, cell);
    };
    list->CellKeyDown = [this](int r, int c, const QString &key) { return TableLB_CellKeyDown(r, c, key); };
    list->CellInserting = [this](int r, int c, const QString &text) { return TableLB_CellInserting(r, c, text); };
    list->CellTextEdited = [this](int r, int c, int start, int removed, const QString &inserted) {
        return TableLB_CellTextEdited(r, c, start, removed, inserted);
    };
    list->KeyDown = [this](const QString &key) { return TableLB_KeyDown(key); };
    list->CopiedText = [this] { return TableLB_CopiedText(); };
    list->DragReorderRows = [this](int to, int parent) { return TableLB_DragReorderRows(to, parent); };
    connect(list, &VL_ModelListBox::CellLostFocus, this, &TableEditorW::TableLB_CellLostFocus);
    connect(list, &VL_ModelListBox::CellTextChange, this, &TableEditorW::TableLB_CellTextChange);
    connect(list, &VL_ModelListBox::DoubleClick, this, &TableEditorW::TableLB_DoubleClick);
    connect(list, &VL_ModelListBox::CellAction, this, &TableEditorW::TableLB_CellAction);
    connect(list, &VL_ModelListBox::vl_ContextualMenuClick, this,
            [this](QMenu *menu, int, int) { TableLB_vl_ContextualMenuClick(menu); });
    connect(list, &VL_ModelListBox::vl_ContextualMenuAction, this,
            [this](const QString &item, int, int) { TableLB_vl_ContextualMenuAction(item); });
    connect(list, &VL_ModelListBox::vl_CellContextualMenuClick, this, &TableEditorW::TableLB_vl_CellContextualMenuClick);
    connect(list, &VL_ModelListBox::vl_CellContextualMenuAction, this,
            &TableEditorW::TableLB_vl_CellContextualMenuAction);
    connect(list, &VL_ModelListBox::Change, this, &TableEditorW::TableLB_Change);
    connect(list, &VL_ModelListBox::DataAvailable, this, &TableEditorW::TableLB_DataAvailable);
    connect(list, &VL_ModelListBox::CellMouseMove, this, &TableEditorW::TableLB_CellMouseMove);
    connect(list, &VL_ModelListBox::CellMouseExit, this, &TableEditorW::StopHoveringWindow);
    connect(list, &VL_ModelListBox::MouseExit, this, &TableEditorW::StopHoveringWindow);

    connect(AddB, &UtilityButton::Action, this, &TableEditorW::AddB_Action);
    connect(DeleteB, &UtilityButton::Action, this, &TableEditorW::DeleteB_Action);
    MenuB->vl_ContextualMenuClick = [this](QMenu &base) { return MenuB_vl_ContextualMenuClick(base); };
    connect(MenuB, &CMUtilityButton::vl_ContextualMenuAction, this, &TableEditorW::MenuB_vl_ContextualMenuAction);
    connect(MenuB, &UtilityButton_Notifier::DataAvailable, this, &TableEditorW::MenuB_DataAvailable);
    connect(SmartSplitter1, &SmartSplitterWidget::opened, this, &TableEditorW::SmartSplitter1_Open);
    connect(SmartSplitter1, &SmartSplitterWidget::moved, this, &TableEditorW::SmartSplitter1_Moved);
    connect(SmartSplitter2, &SmartSplitterWidget::opened, this, &TableEditorW::SmartSplitter2_Open);
    connect(SmartSplitter2, &SmartSplitterWidget::moved, this, &TableEditorW::SmartSplitter2_Moved);
    connect(TextEF, &SelectAllEditField::TextChange, this, &TableEditorW::TextEF_TextChange);
    // Each key's paragraph keeps its glyphs once laid out: the caret's place
    // after the key and its paint shaped the whole paragraph again, each of
    // them, as the layout had. A change of the text, of its formats or of
    // the font shapes it afresh all the same.
    connect(TextEF->document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        const QTextDocument *document = TextEF->document();
        const QTextBlock last = document->findBlock(position + added);
        for (QTextBlock block = document->findBlock(position); block.isValid(); block = block.next()) {
            block.layout()->setCacheEnabled(true);
            if (block == last)
                break;
        }
    });
    TextEF->installEventFilter(this);
    TextEF->InsertingText = [this](const QString &text) { return TextEF_Inserting(text); };
    if (LongEF) {
        LongEF->TextChanged = [this] { LongEF_TextChange(); };
        LongEF->TextEdited = [this](int start, int removed, const QString &inserted) {
            LongEF_TextEdited(start, removed, inserted);
        };
        LongEF->KeyDown = [this](const QString &key) { return TextEF_KeyDown(key); };
    }
    // The list moves the dragged row itself; each move allows OK.
    ReorderColumnsLB->DragReorderRows = [this](int, int) {
        ReorderOkB->setEnabled(true);
        return false;
    };
    connect(ReorderColumnsLB->model(), &QAbstractItemModel::rowsMoved, this, [this] { ReorderOkB->setEnabled(true); });
    connect(ReorderColumnsLB->model(), &QAbstractItemModel::rowsInserted, this, [this] {
        if (!IsUpdating())
            ReorderOkB->setEnabled(true);
    });
    connect(ReorderOkB, &QPushButton::clicked, this, &TableEditorW::ReorderOkB_Action);
    connect(ReorderCancelB, &QPushButton::clicked, this, &TableEditorW::ReorderCancelB_Action);
    connect(ColumnWidthsSlider, &QSlider::valueChanged, this, &TableEditorW::ColumnWidthsSlider_ValueChanged);
    connect(CurrentTablePB, &QComboBox::currentIndexChanged, this, &TableEditorW::CurrentTablePB_Change);
    curTableNameEF->installEventFilter(this);
    connect(curTableNameEF, &SelectAllEditField::LostFocus, this, &TableEditorW::curTableNameEF_LostFocus);
    connect(HoverTimer1, &HoverTimer::Action, this, &TableEditorW::HoverTimer1_Action);
}

bool TableEditorW::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TextEF && event->type() == QEvent::Resize && LongEF)
        LongEF->setGeometry(TextEF->rect());
    // The keys of the field over the text field pass through it on their way
    // to the window: the text field, empty under it, would claim the Edit
    // menu's keys (Ctrl+A, Ctrl+C) for itself and the menu's items would
    // never act in the field the user types into.
    if (watched == TextEF && event->type() == QEvent::ShortcutOverride && LongEF && !LongEF->isHidden())
        return true;
    if (event->type() == QEvent::KeyPress && (watched == TextEF || watched == curTableNameEF)) {
        const QString key = ListKeys::KeyText(static_cast<QKeyEvent *>(event));
        if (watched == TextEF ? TextEF_KeyDown(key) : curTableNameEF_KeyDown(key))
            return true;
        // The name field is one line: Return commits or is dropped, never typed.
        if (watched == curTableNameEF && ListKeys::Is(key, ListKeys::kReturn))
            return true;
    }
    return ModifiedDotWindowClass::eventFilter(watched, event);
}

// --- Constructors -------------------------------------------------------------

void TableEditorW::Constructor() { Constructor(true, true); }

void TableEditorW::Constructor(const std::shared_ptr<TableClass> &table)
{
    if (table) {
        myTable_Editing = table;
        ShowNewTable(table);
        setModified(true);
    }
    myMultiTable_Editing = nullptr;
    myCurrentMultiTable.clear();
    SetDefaultSaveLocation(QStringLiteral("TableData"));
    SetTitle(kTitlePrefix + QStringLiteral("Untitled"));
}

bool TableEditorW::Constructor(const FolderItemPtr &file, const QString &tableName)
{
    myFile_Edit = file;
    myMultiTable_Editing = nullptr;
    myCurrentMultiTable.clear();
    SetDefaultSaveLocation(QStringLiteral("TableData"));
    SetTitle(kTitlePrefix + file->Name());
    mOpening = true;
    if (!ReadFile(tableName)) {
        mOpening = false;
        close();
        return false;
    }
    // A large file is read in slices: its reading ends the opening.
    if (!mFileJob)
        ShowOpenedFile();
    return true;
}

void TableEditorW::ShowOpenedFile()
{
    mOpening = false;
    RefreshWholeTable(false);
    SetColumnWidthSlider(0);
    ClearActiveCell();
    setModified(false);
    if (myFile_Edit)
        SetTitle(kTitlePrefix + myFile_Edit->Name());
    if (myGeneralinfo_Edit)
        if (auto info = std::dynamic_pointer_cast<WindowInfoClass>(myGeneralinfo_Edit->WindowInfo))
            info->SetupWindow(this);
}

void TableEditorW::Constructor(bool askSize, bool newTable)
{
    SetGridEnabled(false);
    EnableTextEF(false, -1, -1);
    CurrentTablePB->hide();
    curTableNameEF->hide();
    SetDefaultSaveLocation(QStringLiteral("TableData"));
    SetTitle(kTitlePrefix + QStringLiteral("Untitled"));
    setModified(false);
    if (askSize)
        ShowResizePrompt(newTable);
}

void TableEditorW::Constructor(const std::shared_ptr<MultiTableClass> &tables,
                               const std::shared_ptr<GeneralinfoClass> &header, const QString &title,
                               const QString &tableName, const FolderItemPtr &file)
{
    SetDefaultSaveLocation(QStringLiteral("TableData"));
    myMultiTable_Editing = tables;
    myGeneralinfo_Edit = header;
    myFile_Edit = file;
    bool shown = false;
    if (tables) {
        const VariantListPtr names = tables->Names();
        if (!tableName.isEmpty() && tables->HasTableNamed(tableName)) {
            myTable_Editing = tables->GetTableNamed(tableName);
            myCurrentMultiTable = tableName;
        } else if (names->Count() > 0) {
            myTable_Editing = tables->Tables()->ListData.value(0).as<TableClass>();
            myCurrentMultiTable = names->ListData.value(0).toString();
        }
        if (myTable_Editing) {
            shown = true;
            ShowNewTable(myTable_Editing);
        } else {
            SetGridEnabled(false);
            ShowResizePrompt(true);
        }
    } else {
        SetGridEnabled(false);
    }
    SetTitle(kTitlePrefix + title);
    setModified(!shown);
}

void TableEditorW::ShowNewTable(const std::shared_ptr<TableClass> &table)
{
    myTable_Editing = table;
    RefreshWholeTable(false);
    SetColumnWidthSlider(0);
    ClearActiveCell();
    SetGridEnabled(true);
}

void TableEditorW::SetGridEnabled(bool enabled)
{
    TableLB->setEnabled(enabled);
    AddB->setEnabled(enabled);
    MenuB->setEnabled(enabled);
}

void TableEditorW::ClearActiveCell()
{
    ActiveCellRow = -1;
    ActiveCellColumn = -1;
}

int TableEditorW::RowCount() const { return myTable_Editing ? myTable_Editing->NumRows() : 0; }
int TableEditorW::ColumnCountOfTable() const { return myTable_Editing ? myTable_Editing->NumColumns() : 0; }

bool TableEditorW::InTable(int row, int column) const
{
    return myTable_Editing && row >= 2 && myTable_Editing->thisTable.contains(row - 2, column);
}

Variant TableEditorW::CellValue(int row, int column) const
{
    return InTable(row, column) ? myTable_Editing->thisTable.at(row - 2, column) : Variant();
}

Variant TableEditorW::ActiveValue() const { return CellValue(ActiveCellRow, ActiveCellColumn); }

// --- Window events -------------------------------------------------------------

void TableEditorW::Open()
{
    SmartSplitter2->splitter().setProportion(Variant(1.0));
    SmartSplitter2->splitter().setConceal(true);
    SelectedRow = -1;
    SelectedColumn = -1;
    SetProxyIcon(QStringLiteral("VlLt"), QStringLiteral("text"));
}

void TableEditorW::Activate() { Event_Activate(); }

void TableEditorW::Event_Activate()
{
    // A reload waits for the read, save or import in progress, and for the
    // quit's questions: a reset answered under the save question would have
    // the save write the file's table instead of what the editor showed, and
    // one that comes as that question is cancelled would take the keys the
    // user types next (a second quit, its Return).
    const bool backFromQuestion = std::exchange(mBackFromSaveQuestion, false);
    if (!mCacheHasChanged || Busy() || QuitWindows::Asking() || backFromQuestion)
        return;
    if (Modified()) {
        switch (Prompts::PromptUpdateWindowFromChangedCache(myFile_Edit ? myFile_Edit->Name() : QString(), this)) {
        case Prompts::YesNo::Yes:
            break;
        case Prompts::YesNo::No:
            // The editor's table kept; a save still asks before it writes
            // over the file.
            mCacheHasChanged = false;
            return;
        case Prompts::YesNo::Unanswered:
            mBackFromSaveQuestion = true; // asked again at a later coming to the front
            return;
        }
    }
    mCacheHasChanged = false;
    ReadFile(myCurrentMultiTable);
}

bool TableEditorW::CancelClose()
{
    if (mSaving) {
        // Only Stop stops a save: a quit waits for it (and goes on once it
        // ends), and so does the window's own close, which closes it once
        // the file is saved; a save that fails or is stopped leaves it open,
        // with its table still to save.
        if (QuitWindows::Asking())
            return HoldQuit();
        mCloseWhenSaved = true;
        return true;
    }
    if (mFileJob) {
        // A read is to replace the table, so there is nothing to ask: the
        // window closing (after every answer of a quit) ends it.
        // Keys typed meanwhile go with the window, changing nothing first.
        mHeldKeys->discard();
        if (QuitWindows::Asking())
            return false;
        mFileJob->stop();
    }
    if (!Modified())
        return false;
    // A question takes the keys from the cell's editor, which would close
    // then: it stays open under the questions, with its history, and after
    // Cancel the keys go on in it where they were. A save in slices that an
    // answer began holds it as a save does.
    const std::optional<HeldEdit> edit = InPlaceEditWithKeys();
    TableLB->KeepEditor(edit.has_value());
    const bool cancelled = AskBeforeClosing();
    if (edit && !mFileJob) {
        TableLB->KeepEditor(false);
        if (cancelled)
            ResumeInPlaceEdit(*edit);
    }
    return cancelled;
}

bool TableEditorW::AskBeforeClosing()
{
    // A choice to write over the file holds for this close only: a close or
    // quit given up leaves nothing decided.
    const auto forget = qScopeGuard([this] { mWriteOverAgreed.reset(); });
    // The file was written elsewhere since it was read (a button made in the
    // roller writes the dice set, or another program wrote it): a save would
    // write the editor's copy over it, so, as on coming to the front, the
    // user chooses first which to keep; Yes keeps the file and closes
    // without saving, No leads to the save question, and Escape stops the
    // close with nothing chosen.
    if (myFile_Edit && WriteOverUndecided()) {
        switch (AskAboutFileWrittenElsewhere()) {
        case Prompts::YesNo::Yes:
            return false;
        case Prompts::YesNo::Unanswered:
            mBackFromSaveQuestion = true;
            return true;
        case Prompts::YesNo::No:
            break;
        }
    }
    const QString name = myFile_Edit ? myFile_Edit->Name() : QStringLiteral("Table Editor: Untitled.xml");
    const QString answer = Prompts::PromptForSave(name, this);
    if (Text::Equals(answer, QStringLiteral("Save"))) {
        const bool saving = DoFileSave();
        // A save in slices: the window stays until it is saved, then closes.
        if (saving && mFileJob) {
            mCloseWhenSaved = true;
            mQuitWhenSaved = QuitWindows::Asking();
            return true;
        }
        return !saving;
    }
    if (Text::Equals(answer, QStringLiteral("Don't Save")))
        return false;
    mBackFromSaveQuestion = true;
    return true;
}

bool TableEditorW::HoldQuit()
{
    if (!mSaving)
        return false;
    mQuitWhenSaved = true;
    return true;
}

namespace {

// The File menu's save items are shared by every window: the editor names
// them for tables while it is in front and gives them back afterwards.
void setSaveCaptions(bool forTables)
{
    if (QAction *save = Menu1::instance()->Item(QStringLiteral("FileSave")))
        save->setText(forTables ? QStringLiteral("&Save Table") : QStringLiteral("&Save"));
    if (QAction *saveAs = Menu1::instance()->Item(QStringLiteral("FileSaveAs")))
        saveAs->setText(forTables ? QStringLiteral("Save Table &As...") : QStringLiteral("Save &As..."));
}

} // namespace

void TableEditorW::EnableMenuItems()
{
    setSaveCaptions(true);
    // Whether or not anything changed; off while a file is read or saved or
    // a text imported, when there is nothing yet to save or a save runs.
    for (const QString &name : {QStringLiteral("FileSave"), QStringLiteral("FileSaveAs")})
        if (QAction *item = Menu1::instance()->Item(name))
            item->setEnabled(!Busy());
}

bool TableEditorW::LongCellFieldHasKeys() const
{
    for (const QWidget *w = MenuDispatch::FocusedControl(const_cast<TableEditorW *>(this)); w && w != this;
         w = w->parentWidget())
        if (qobject_cast<const CellTextField *>(w))
            return true;
    return false;
}

bool TableEditorW::EnableOwnUndoItem(const QString &item)
{
    if (LongCellFieldHasKeys())
        return true;
    if (!Busy())
        return false;
    // A cell's value is not put back under a read or a save.
    if (QAction *action = Menu1::instance()->Item(item))
        action->setEnabled(false);
    return true;
}

bool TableEditorW::EnableUndo() { return EnableOwnUndoItem(QStringLiteral("EditUndo")); }

bool TableEditorW::EnableRedo() { return EnableOwnUndoItem(QStringLiteral("EditRedo")); }

void TableEditorW::Deactivate() { setSaveCaptions(false); }

void TableEditorW::Close()
{
    // A read that a quit let run ends with the window (a save holds a quit
    // and the window's own close until it has ended).
    if (mFileJob) {
        mOpening = false;
        mHeldKeys->discard();
        mFileJob->stop();
    }
    setSaveCaptions(false);
}

bool TableEditorW::MenuAction(const QString &itemName)
{
    // What a command reads or saves holds the keys typed; a save applies
    // them itself (they may wait for a long cell's copy).
    if (!Text::Equals(itemName, QStringLiteral("FileSave")) && !Text::Equals(itemName, QStringLiteral("FileSaveAs")))
        mGathered->flush();
    // Nothing is saved, nor a cell put back, while a text is imported or a
    // file read or saved (a field for long cells has taken its own Undo and
    // Redo before the window is asked).
    if (Busy())
        for (const char *item : {"FileSave", "FileSaveAs", "EditUndo", "EditRedo"})
            if (Text::Equals(itemName, QString::fromLatin1(item)))
                return true;
    if (Text::Equals(itemName, QStringLiteral("FileSave")))
        return _FileSave_Action();
    if (Text::Equals(itemName, QStringLiteral("FileSaveAs")))
        return _FileSaveAs_Action();
    return ModifiedDotWindowClass::MenuAction(itemName);
}

bool TableEditorW::IsEditingCacheFile(const FolderItemPtr &file)
{
    // Exact, letter case included: two paths that differ only in case are two files here.
    return myFile_Edit && file && myFile_Edit->AbsolutePath() == file->AbsolutePath();
}

void TableEditorW::resizeEvent(QResizeEvent *event)
{
    ModifiedDotWindowClass::resizeEvent(event);
    if (mLaidOutSize.isValid())
        EdgeLocks::Follow(this, size() - mLaidOutSize);
    mLaidOutSize = size();
    Event_Resizing();
}
