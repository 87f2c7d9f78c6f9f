/*
 * Lists the newer application and the update items, shows the selected row's details and acts as
 * the view of the download sequence. Column 0 of a row carries the record as its cell tag and the
 * progress column carries the download state, so selection, painting and the sequence work from a
 * row number. A fill runs in slices: PutFilesVersionDataToListbox starts it, fillSlice repeats
 * until it reports the end, and filled selects a row and turns the controls back on. The database
 * must be set before a fill, and the parent window before the application row can appear.
 */
#include "updates/widgets/updateinstallercontainer.h"

#include "core/globalmodule.h"
#include "core/widgets/editfieldoutput.h"
#include "platform/styledtext.h"
#include "platform/text.h"
#include "storage/filenames.h"
#include "ui/chat/edgelocks.h"
#include "ui/tableeditor/edgelocks.h"
#include "ui/controls/globalgraphics.h"
#include "ui/controls/vl_listbox.h"
#include "ui/splitter/smartsplitterwidget.h"
#include "ui/windows/dialogkeys.h"
#include "updates/updatesite.h"
#include "updates/slicedwork.h"
#include "updates/updatesmodule.h"
#include "updates/widgets/updatesinstallerw.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>

namespace {

constexpr int kProgressColumn = 4;

QFont sized(QFont font, int points)
{
    font.setPointSize(points);
    return font;
}

void addRun(StyledText &text, const QString &words, bool bold, bool italic)
{
    StyleRun run(words);
    run.SetBold(bold);
    run.SetItalic(italic);
    run.SetSize(10);
    text.AppendStyleRun(std::move(run));
}

} // namespace

// The pane first takes the size the fixed positions in buildControls assume, so that widget,
// controls and mLaidOut agree before a resize is followed.
UpdateInstaller_Container::UpdateInstaller_Container(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UpdateInstaller_Container"));
    resize(mLaidOut);
    buildControls();
}

// Defined here, where slicedwork.h is included, because destroying mFill needs the whole type.
UpdateInstaller_Container::~UpdateInstaller_Container() = default;

// Positions are written for the 578 by 480 pane, where 20 + 538 leaves a margin of 20 at the
// right. The locks tell EdgeLocks::Follow which edges a control keeps to when the pane is resized.
void UpdateInstaller_Container::buildControls()
{
    using L = EdgeLocks::Edge;
    mShowAll = new QCheckBox(QStringLiteral("Show all files"), this);
    mShowAll->setObjectName(QStringLiteral("ShowAllFilesCB"));
    mShowAll->setGeometry(20, 4, 120, 20); // wide enough for its text in this font
    mShowAll->setFont(sized(mShowAll->font(), 10));
    EdgeLocks::Lock(mShowAll, L::Left | L::Top);

    mBeta = new QLabel(QStringLiteral("Beta Version"), this);
    mBeta->setObjectName(QStringLiteral("BetaVersionST"));
    mBeta->setGeometry(458, 5, 100, 20);
    QFont italic = sized(mBeta->font(), 10);
    italic.setItalic(true);
    mBeta->setFont(italic);
    mBeta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mBeta->hide();
    EdgeLocks::Lock(mBeta, L::Right | L::Top);

    mList = new VL_ListBox(this);
    mList->setObjectName(QStringLiteral("FileListLB"));
    mList->setGeometry(20, 26, 538, 248);
    mList->setColumnCount(5);
    mList->setHeaderLabels({QStringLiteral(" "), QStringLiteral("Updated File Name"), QStringLiteral("Size"),
                            QStringLiteral("Message"), QStringLiteral("Progress")});
    // The check-box column is narrower than the header's least section
    // width; clamped, it would push the last column past the right edge.
    mList->header()->setMinimumSectionSize(20);
    mList->SetColumnWidths(QStringLiteral("20,40%,13%"));
    mList->SetDefaultRowHeight(20);
    mList->setFont(sized(mList->font(), 10));
    // Rows stay in the order they were added, because the download sequence addresses them by
    // number; sorting would put its numbers on other rows.
    mList->setSortingEnabled(false);
    mList->header()->setSectionsClickable(false);
    mList->header()->setSectionResizeMode(QHeaderView::Fixed);
    mList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mList->SetColumnType(0, VL_ListBox::TypeCheckBox);
    EdgeLocks::Lock(mList, L::Left | L::Top | L::Right | L::Bottom);

    mSplitter = new SmartSplitterWidget(this);
    mSplitter->setObjectName(QStringLiteral("SmartSplitter1"));
    mSplitter->setOwnerWidget(this);
    // Lies between the list, which ends at 26 + 248 = 274, and the details, which begin at 281.
    mSplitter->setGeometry(20, 273, 538, 7);
    EdgeLocks::Lock(mSplitter, L::Left | L::Right | L::Bottom);

    mDetails = new QTextEdit(this);
    mDetails->setObjectName(QStringLiteral("InstallMessageEF"));
    mDetails->setGeometry(20, 281, 538, 149);
    mDetails->setReadOnly(true);
    mDetails->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mDetails->setStyleSheet(QStringLiteral("QTextEdit { background: white; color: black; }"));
    mDetails->setFont(sized(mDetails->font(), 10));
    EdgeLocks::Lock(mDetails, L::Left | L::Right | L::Bottom);

    mVersions = new QLabel(this);
    mVersions->setObjectName(QStringLiteral("VersionsST"));
    mVersions->setGeometry(20, 433, 334, 32);
    mVersions->setFont(sized(mVersions->font(), 10));
    mVersions->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    EdgeLocks::Lock(mVersions, L::Left | L::Right | L::Bottom);

    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    mCancel->setObjectName(QStringLiteral("CancelB"));
    DialogKeys::MarkCancel(mCancel);
    mCancel->setGeometry(366, 445, 90, 20);
    EdgeLocks::Lock(mCancel, L::Right | L::Bottom);

    mUpdate = new QPushButton(QStringLiteral("Update"), this);
    mUpdate->setObjectName(QStringLiteral("UpdateB"));
    mUpdate->setGeometry(468, 445, 90, 20);
    mUpdate->setDefault(true);
    EdgeLocks::Lock(mUpdate, L::Right | L::Bottom);

    // Each call goes on from the second widget of the one before, so their order matters: Update,
    // Cancel, details, list, check box.
    setTabOrder(mUpdate, mCancel);
    setTabOrder(mCancel, mDetails);
    setTabOrder(mDetails, mList);
    setTabOrder(mList, mShowAll);

    connect(mSplitter, &SmartSplitterWidget::opened, this, [this] {
        SmartSplitter &bar = mSplitter->splitter();
        bar.MinLimitOffset = 100;
        bar.StopAtMinOffset = true;
        bar.setHandleType(3);
        bar.handleCount = 5;
        bar.attachNearbyControls();
    });
    connect(mUpdate, &QPushButton::clicked, this, [this] { mSequence.Download_START(); });
    connect(mCancel, &QPushButton::clicked, this, [this] { CancelB_Action(); });
    connect(mShowAll, &QCheckBox::toggled, this, [this] {
        // A forced update ticks the box before a database is set; without this test that would be
        // reported as an error. The first fill reads the box anyway.
        if (mSequence.myFilesVersionDatabase)
            PutFilesVersionDataToListbox();
    });
    connect(mList, &VL_ListBox::Change, this, [this] { FileListLB_Change(); });
    // The tick is kept in the record as well, since a refill deletes the rows and sets each box
    // from item->Checked.
    mList->CellAction = [this](int row, int column) {
        if (column != 0)
            return;
        if (const auto item = mList->CellTag(row, 0).as<UpdateItemClass>())
            item->Checked = mList->CellCheck(row, 0);
    };
    // The application row is always downloaded: its check box ignores clicks.
    mList->CellClick = [this](int row, int column, int, int) {
        return column == 0 && mList->CellTag(row, 0).as<AppVersionDataClass>() != nullptr;
    };
    mList->MouseDown = [](int, int y) { return y <= 16; };
    mList->CellTextPaint = [this](QPainter &g, int row, int column, int, int, const QRect &cell) {
        return FileListLB_CellTextPaint(g, row, column, cell);
    };
}

void UpdateInstaller_Container::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Measured from the last laid-out size: a pane resized before it was
    // first shown reports no earlier size.
    const QSize delta = size() - mLaidOut;
    mLaidOut = size();
    if (delta.isNull())
        return;
    // In the update window the pane first goes from 578 by 480 to 532 by 435, a delta of -46 and
    // -45. The controls are moved before the splitter's behave runs on their new places.
    EdgeLocks::Follow(this, delta);
    mSplitter->splitter().behave();
}

// While the module holds this window, the way out is to clear the module's state; otherwise the
// window is closed directly. With neither a parent nor a current update window both pointers are
// null and ClearState runs.
void UpdateInstaller_Container::CancelB_Action()
{
    QPointer<UpdatesInstallerW> parent = myParentWindow;
    if (Updates::myUpdateWindow().get() == static_cast<Updates::UpdateWindowHooks *>(parent.data()))
        Updates::ClearState(); // lets the window go, which closes it
    else if (parent)
        parent->closeWindow();
}

// Returns as soon as the fill is started; the item rows come later. Without a database the list
// stays as it was, without application data the error is reported and the items are still listed.
void UpdateInstaller_Container::PutFilesVersionDataToListbox()
{
    const FilesVersionDataPtr database = mSequence.myFilesVersionDatabase;
    if (!database) {
        GlobalModule::xERROR(QStringLiteral("UpdateInstaller_Container.PutFilesVersionDataToListbox : myFilesVersionDatabase was NIL!"));
        return;
    }
    mList->DeleteAllRows();
    const AppVersionDataPtr app = myParentWindow ? myParentWindow->myDownloadedAppVersionData : nullptr;
    if (!app) {
        GlobalModule::xERROR(QStringLiteral("UpdateInstaller_Container.PutFilesVersionDataToListbox : "
                                            "myParentWindow.myDownloadedAppVersionData was NIL!"));
    } else if (app->myAppVersion > Updates::kAppBuild) {
        // An offered build equal to kAppBuild gets no row. Added to the emptied list first, the
        // application is row 0, which filled selects.
        mList->AddRow({QString(), QStringLiteral("Vellomar Vado Application"),
                       FileNames_PathsModule::FileSizeToString(app->myMacFileSize), QStringLiteral("New Version!")});
        const int row = mList->LastIndex();
        mList->SetCellTag(row, 0, Variant(app));
        mList->SetCellCheck(row, 0, true);
        mList->SetCellTag(row, kProgressColumn, Variant(qint32(0)));
    }
    // A refill replaces a fill still running, which lowers its count first.
    if (isFilling() && myParentWindow)
        myParentWindow->EndUpdating();
    if (myParentWindow)
        myParentWindow->StartUpdating();
    // Many rows are added a slice at a time, with the buttons off meanwhile.
    setControlsEnabled(false);
    mFillNext = 0;
    // The slices hold their own pointer to the database, so setting another one meanwhile does not
    // change the running fill.
    mFill = std::make_unique<Updates::SlicedWork>([this, database] { return fillSlice(database); },
                                                  [this] { filled(); });
    mFill->start();
}

bool UpdateInstaller_Container::isFilling() const
{
    return mFill && mFill->running();
}

// Goes on at mFillNext, an item index that runs ahead of the row count when items are left out.
// With three items last is 2: a slice that ends after two returns 2 > 2, false, and is called
// again; the next ends with 3 > 2, true.
bool UpdateInstaller_Container::fillSlice(const FilesVersionDataPtr &database)
{
    const Updates::SliceBudget budget;
    const int last = database->myFilesList->UBound();
    for (; mFillNext <= last && budget.left(); ++mFillNext) {
        const UpdateItemPtr item = database->itemAt(mFillNext);
        if (!item)
            continue;
        // Only these two statuses can hide an item; one with any other text gets a row, so a
        // changed wording would fill the list with current files.
        const bool quiet = Text::Equals(item->Status, QStringLiteral("File is Current"))
            || Text::Equals(item->Status, QStringLiteral("Update File is Older!"));
        if (quiet && !mShowAll->isChecked())
            continue;
        mList->AddRow({QString(), item->FileName, FileNames_PathsModule::FileSizeToString(item->FileSize), item->Status});
        const int row = mList->LastIndex();
        mList->SetCellCheck(row, 0, item->Checked);
        mList->SetCellTag(row, 0, Variant(item));
        mList->SetCellTag(row, kProgressColumn, Variant(qint32(0)));
    }
    return mFillNext > last;
}

void UpdateInstaller_Container::filled()
{
    if (mList->ListCount() > 0)
        mList->SetListIndex(0);
    else
        mDetails->clear();
    // Called directly too, so that the details fit the new rows whether or not setting the index
    // reports a change.
    FileListLB_Change();
    setControlsEnabled(true);
    // Balances the StartUpdating of this fill; left out, the window would go on counting as
    // updating, which CancelClose asks.
    if (myParentWindow)
        myParentWindow->EndUpdating();
}

void UpdateInstaller_Container::FileListLB_Change()
{
    const int row = mList->ListIndex();
    if (row < 0 || row >= mList->ListCount()) {
        mDetails->clear();
        return;
    }
    const Variant tag = mList->CellTag(row, 0);
    if (const auto item = tag.as<UpdateItemClass>())
        PutUpdateItemToField(item);
    else if (const auto app = tag.as<AppVersionDataClass>())
        PutUpdateAppToField(app);
}

void UpdateInstaller_Container::PutUpdateItemToField(const UpdateItemPtr &item)
{
    StyledText text;
    // Left out when empty, or the details would open with two blank lines.
    if (!item->InstallMessage.isEmpty())
        addRun(text, item->InstallMessage + QStringLiteral("\n\n"), true, true);
    addRun(text, QStringLiteral("File Version: "), true, false);
    addRun(text, QString::number(item->FileVersion), false, false);
    addRun(text, QStringLiteral("\nPath: "), true, false);
    addRun(text, item->Path_Target(), false, false);
    addRun(text, QStringLiteral("\n\nVersion Changes: "), true, false);
    addRun(text, item->VersionChanges, false, false);
    GlobalModule::QuickPutStyleText(mDetails, text, false);
}

void UpdateInstaller_Container::PutUpdateAppToField(const AppVersionDataPtr &app)
{
    StyledText text;
    addRun(text, app->myVersionMessage + QStringLiteral("\n\n"), true, true);
    addRun(text, QStringLiteral("New App Revision Version: "), true, false);
    addRun(text, QString::number(app->myAppVersion), false, false);
    addRun(text, QStringLiteral("\nCurrent App Revision Version: "), true, false);
    addRun(text, QString::number(Updates::kAppBuild), false, false);
    addRun(text, QStringLiteral("\nURL: "), true, false);
    addRun(text, app->myMacURL, false, false);
    GlobalModule::QuickPutStyleText(mDetails, text, false);
}

bool UpdateInstaller_Container::FileListLB_CellTextPaint(QPainter &g, int row, int column, const QRect &cell)
{
    if (column != kProgressColumn)
        return false;
    const QRect area = cell.adjusted(3, 3, -3, -3);
    switch (mList->CellTag(row, kProgressColumn).toInteger()) {
    case Updates::kDownload_None:
        break;
    case Updates::kDownload_Downloading:
        // There is one percentage for the whole sequence, so it is drawn only in the row being
        // downloaded.
        if (row == mSequence.myCurrentDownloadIndex)
            GlobalGraphics::DrawProgressBar(&g, area.x(), area.y(), area.width(), area.height(),
                                            mSequence.myCurrentDownloadPercent, Color(0, 125, 255));
        break;
    case Updates::kDownload_Done:
        Draw_CompletedGraphic(g, area.x(), area.y(), area.width(), area.height(), false);
        break;
    case Updates::kDownload_Error:
        Draw_CompletedGraphic(g, area.x(), area.y(), area.width(), area.height(), true);
        break;
    default:
        GlobalModule::xERROR(QStringLiteral("UpdateInstaller_Container.FileListLB.CellTextPaint : Download State: "
                                            "kDownload_Something not found in celltag!"));
    }
    return false;
}

void UpdateInstaller_Container::Draw_CompletedGraphic(QPainter &g, int x, int y, int width, int height, bool isError)
{
    const QColor base = isError ? QColor(255, 0, 0) : QColor(0, 255, 0);
    // Full green has value 1.0, so its dark shade gets 0.6.
    const QColor dark = QColor::fromHsvF(base.hsvHueF(), base.hsvSaturationF(), std::max(0.0f, base.valueF() - 0.4f));
    GlobalGraphics::DrawGradientRect(&g, x, y, width, height, Color::fromQColor(base), Color::fromQColor(dark));
    // The reversed gradient covers the lower half: at height 14 it starts at 6 and is 7 high,
    // which leaves row 13 to the frame.
    GlobalGraphics::DrawGradientRect(&g, x, y + height / 2 - 1, width, height / 2, Color::fromQColor(dark),
                                     Color::fromQColor(base));
    g.save();
    g.setPen(QColor(0x96, 0x96, 0x96));
    g.setBrush(Qt::NoBrush);
    g.drawRect(x, y, width - 1, height - 1);
    QFont font = g.font();
    font.setPointSize(10);
    font.setBold(false);
    g.setFont(font);
    const QString word = isError ? QStringLiteral("Error") : QStringLiteral("Done");
    const QFontMetrics metrics(font);
    // A 30 wide word in 54 starts at 12; a 50 wide one would start at 2 and is moved to 4.
    const int left = std::max(4, (width - metrics.horizontalAdvance(word)) / 2);
    // drawText wants the baseline, so the ascent is added to the top of the centred line.
    const int baseline = (height - metrics.height()) / 2 + metrics.ascent();
    g.setPen(Qt::black);
    // The black copy goes first, as a shadow one pixel below and right of the white one.
    g.drawText(x + left, y + baseline, word);
    g.setPen(Qt::white);
    g.drawText(x + left - 1, y + baseline - 1, word);
    g.restore();
}

int UpdateInstaller_Container::rowCount() const
{
    return mList->ListCount();
}

bool UpdateInstaller_Container::rowChecked(int row) const
{
    return mList->CellCheck(row, 0);
}

Variant UpdateInstaller_Container::rowRecord(int row) const
{
    return mList->CellTag(row, 0);
}

void UpdateInstaller_Container::setRowState(int row, int state)
{
    if (row >= 0 && row < mList->ListCount()) {
        mList->SetCellTag(row, kProgressColumn, Variant(qint32(state)));
        mList->InvalidateCell(row, kProgressColumn);
    }
}

void UpdateInstaller_Container::scrollToRow(int row)
{
    // topLevelItem gives null for a row outside the list, and nothing scrolls.
    if (QTreeWidgetItem *item = mList->topLevelItem(row))
        mList->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

// For a new percentage, which painting reads from the sequence; the row's state stays.
void UpdateInstaller_Container::refreshProgress(int row)
{
    if (row >= 0 && row < mList->ListCount())
        mList->InvalidateCell(row, kProgressColumn);
}

void UpdateInstaller_Container::setControlsEnabled(bool enabled)
{
    // The check box is included because toggling it refills the list and would renumber rows in
    // use.
    mShowAll->setEnabled(enabled);
    mCancel->setEnabled(enabled);
    mUpdate->setEnabled(enabled);
}

void UpdateInstaller_Container::setCancelEnabled(bool enabled)
{
    mCancel->setEnabled(enabled);
}

void UpdateInstaller_Container::hideCancelAndUpdate()
{
    mCancel->hide();
    mUpdate->hide();
}

void UpdateInstaller_Container::setClipboardText(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

// EnableClassItems reads the flag to turn FileQuit off during an install.
void UpdateInstaller_Container::setInstalling(bool installing)
{
    if (myParentWindow)
        myParentWindow->IsInstalling = installing;
}

// Null before the parent is set and once it is gone.
Updates::UpdateWindowHooks *UpdateInstaller_Container::window()
{
    return myParentWindow.data();
}
