/*
 * Carries the update window through its stages: a small window of fixed size with title,
 * explanation and one button grows to hold the file list pane and shrinks back when the pane is
 * dropped. NewVersionDetected_SetupContainer embeds the pane and compares the database in slices;
 * showFileList then hands it to the pane, which fills its own list in slices. myUpdateContainer is
 * null outside the grown stage, and Open, pane and resizeEvent go by that. The window is closed
 * through Updates::ClearState while the module holds it, and by closeWindow otherwise.
 */
#include "updates/widgets/updatesinstallerw.h"

#include "core/globalmodule.h"
#include "platform/text.h"
#include "ui/shell/declares_module.h"
#include "ui/shell/menubar.h"
#include "ui/shell/pictures.h"
#include "ui/windows/afterdialogs.h"
#include "ui/windows/windowstuffmodule.h"
#include "updates/filescomparison.h"
#include "updates/slicedwork.h"
#include "updates/updatesite.h"
#include "updates/updatesmodule.h"
#include "updates/versiondatabases.h"
#include "updates/widgets/explanationtext.h"
#include "updates/widgets/progresswheel.h"
#include "updates/widgets/updateinstallercontainer.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <utility>

namespace {

constexpr int kWidth = 532;
constexpr int kHeight = 200;
constexpr int kGrownHeight = 550;
constexpr int kPaneTop = 115;
// Below this the pane's splitter would squeeze its list under its limit and
// the controls would not find their places again.
constexpr int kPaneMinHeight = 335;

// The icon drawn through its mask, scaled to the canvas.
QPixmap iconPicture(int side)
{
    const QImage *icon = Pictures::VLicon200();
    if (!icon || icon->isNull())
        return QPixmap();
    // ARGB32 lines can be written as QRgb values. A mask of another size is passed over, since the
    // loop reads both pictures at the same x and y; mask values 0, 100 and 255 give alpha 255, 155
    // and 0.
    QImage picture = icon->convertToFormat(QImage::Format_ARGB32);
    if (const QImage *mask = Pictures::VLiconMask200(); mask && !mask->isNull() && mask->size() == picture.size()) {
        // White in the mask is transparent, black opaque.
        const QImage grey = mask->convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < picture.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            const uchar *alpha = grey.constScanLine(y);
            for (int x = 0; x < picture.width(); ++x)
                line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), 255 - alpha[x]);
        }
    }
    // The side counts for the height: a picture 200 high drawn for side 100 is scaled by 0.5, and
    // its width follows.
    const double scale = double(side) / picture.height();
    return QPixmap::fromImage(picture.scaled(int(picture.width() * scale), int(picture.height() * scale),
                                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QFont textFont(QFont font, bool bold)
{
    font.setPointSize(12);
    font.setBold(bold);
    return font;
}

QLabel *textLabel(QWidget *parent, const QString &name, bool bold)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(textFont(label->font(), bold));
    return label;
}

} // namespace

// The flags name no close button, so the title bar offers none; minimizing stays possible.
UpdatesInstallerW::UpdatesInstallerW() : ModifiedDotWindowClass(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("UpdatesInstallerW"));
    // close() only hides the window; closeWindow does the deleting.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(kWidth, kHeight);
    Canvas1 = new QLabel(this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(20, 14, 100, 100);
    Canvas1->setPixmap(iconPicture(100));
    TitleST = textLabel(this, QStringLiteral("TitleST"), true);
    TitleST->setGeometry(132, 14, 380, 37);
    ExplainationST = new ExplanationText(this);
    ExplainationST->setObjectName(QStringLiteral("ExplainationST"));
    ExplainationST->setFont(textFont(ExplainationST->font(), false));
    ExplainationST->setGeometry(132, 55, 380, 93);
    AlternateB = new QPushButton(this);
    AlternateB->setObjectName(QStringLiteral("AlternateB"));
    AlternateB->setGeometry(403, 160, 109, 20);
    AlternateB->setDefault(true);
    AlternateB->setAutoDefault(true);
    AlternateB->hide();
    ProgressWheel1 = new ProgressWheel(this);
    ProgressWheel1->setObjectName(QStringLiteral("ProgressWheel1"));
    ProgressWheel1->setGeometry(377, 163, 16, 16);
    ProgressWheel1->hide();
    connect(AlternateB, &QPushButton::clicked, this, [this] { AlternateB_Action(); });
    SetTitle(QStringLiteral("VL File Update"));
}

UpdatesInstallerW::~UpdatesInstallerW() = default;

void UpdatesInstallerW::Open()
{
    WindowStuffModule::CenterWindow(this);
    // One that waited for a dialog may hold its file list already, grown
    // and resizable.
    SetWindow_Resize(myUpdateContainer != nullptr);
}

// A fixed size pins minimum and maximum to the current size, so growing needs the resizable state
// first, and the fixed state has to be set after the size is final.
void UpdatesInstallerW::SetWindow_Resize(bool resizable)
{
    if (resizable) {
        setMinimumSize(300, 300);
        setMaximumSize(1024, 1024);
    } else {
        setFixedSize(size());
    }
}

void UpdatesInstallerW::setTitle(const QString &text)
{
    TitleST->setText(text);
}

void UpdatesInstallerW::setExplanation(const QString &text)
{
    ExplainationST->setText(text);
}

QString UpdatesInstallerW::explanation() const
{
    return ExplainationST->text();
}

void UpdatesInstallerW::setButtonCaption(const QString &caption)
{
    AlternateB->setText(caption);
}

void UpdatesInstallerW::setButtonVisible(bool visible)
{
    AlternateB->setVisible(visible);
    // The file list pane covers the window's bottom; the button takes the clicks at its place.
    if (visible)
        AlternateB->raise();
}

void UpdatesInstallerW::setButtonEnabled(bool enabled)
{
    AlternateB->setEnabled(enabled);
}

void UpdatesInstallerW::setWheelVisible(bool visible)
{
    ProgressWheel1->setVisible(visible);
}

// Null without a pane. The pointer ends with the pane, so it must not be kept across ShrinkWindow.
Updates::UpdatePaneHooks *UpdatesInstallerW::pane()
{
    return myUpdateContainer ? &myUpdateContainer->sequence() : nullptr;
}

// The caption decides: OK, Cancel and Continue all close the window, and with another caption the
// click does nothing, so a new wording that should close has to be added here.
void UpdatesInstallerW::AlternateB_Action()
{
    const QString caption = AlternateB->text();
    if (!Text::Equals(caption, QStringLiteral("OK")) && !Text::Equals(caption, QStringLiteral("Cancel"))
        && !Text::Equals(caption, QStringLiteral("Continue")))
        return;
    // Letting the module go closes this window (closeWindow).
    if (Updates::myUpdateWindow().get() == this)
        Updates::ClearState();
    else
        closeWindow();
}

void UpdatesInstallerW::closeWindow()
{
    mShowWaits = false; // gone before it was shown: it never shows
    close();
    // Put off to the event loop, as the call can come from the click of a button inside this
    // window.
    deleteLater();
}

void UpdatesInstallerW::ShowUnasked()
{
    if (!AfterDialogs::DialogOpen()) {
        show();
        return;
    }
    mShowWaits = true;
    AfterDialogs::Run(this, [this] {
        // The exchange ends the waiting and tells whether it was still wanted; closeWindow clears
        // the flag, and a closed window must not appear.
        if (!std::exchange(mShowWaits, false))
            return;
        AfterDialogs::ShowInFront(this);
    });
}

bool UpdatesInstallerW::CancelClose()
{
    return IsUpdating();
}

void UpdatesInstallerW::EnableClassItems()
{
    Menu1 *menu = Menu1::instance();
    menu->Item(QStringLiteral("FileClose"))->setEnabled(false);
    menu->Item(QStringLiteral("FileQuit"))->setEnabled(!IsInstalling);
}

// Brings the window's picture up to date before a movement; user input waits, so a click cannot
// start something in the middle of the change. Timers and other events still run here.
void UpdatesInstallerW::settle()
{
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void UpdatesInstallerW::Embedd_UpdaterContainer()
{
    // ShrinkWindow returns to this height, so it is taken before anything grows.
    myOldHeight = height();
    SetWindow_Resize(true);
    AlternateB->hide();
    ProgressWheel1->hide();
    settle();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().height() : kGrownHeight;
    // Set before the movement, so that resizeEvent leaves the pane alone until kGrownHeight is
    // reached.
    mGrowing = true;
    // Centred by height: with 800 available the top goes to (800 - 550) / 2 = 125.
    Declares_Module::SmoothMovement(this, (available - kGrownHeight) / 2, x(), width(), kGrownHeight);
    // 115 + 335 = 450. Set any earlier it would lift the small window to 450 in one jump.
    setMinimumHeight(kPaneTop + kPaneMinHeight);
    auto *container = new UpdateInstaller_Container(this);
    // Placed at its final size at once: the window is still growing.
    container->setGeometry(0, kPaneTop, width(), kGrownHeight - kPaneTop);
    container->BetaVersionST()->setVisible(isBetaVersion);
    container->show();
    myUpdateContainer = container;
    container->myParentWindow = this;
    if (isForcedUpdate)
        container->ShowAllFilesCB()->setChecked(true);
}

void UpdatesInstallerW::NewVersionDetected_SetupContainer(const FilesVersionDataPtr &database)
{
    Embedd_UpdaterContainer();
    if (!myUpdateContainer) {
        GlobalModule::xERROR(QStringLiteral("UpdatesInstallerW.NewVersionDetected_SetupContainer : myUpdateContainer is Nil!!!"));
        return;
    }
    // A database of many items is compared in slices, with the pane's
    // buttons off until its list is filled.
    myUpdateContainer->setControlsEnabled(false);
    // mComparison has to exist before the run starts, since each step goes through it, and both
    // are members so that they outlast this call.
    mComparison = std::make_unique<Updates::FilesComparison>(database);
    mComparisonRun = std::make_unique<Updates::SlicedWork>(
        [this] {
            const bool done = mComparison->step();
            // No text once finished, as showFileList writes its own, nor while the item count is
            // 0; returning false then keeps the run going.
            if (done || mComparison->itemCount() == 0)
                return done;
            if (mComparison->readingInstalled())
                setExplanation(QStringLiteral("Reading the list of your installed files..."));
            else
                setExplanation(QStringLiteral("Comparing the updated files with yours... (%1 of %2)")
                                   .arg(mComparison->itemsDone())
                                   .arg(mComparison->itemCount()));
            return done;
        },
        [this, database] { showFileList(database); });
    mComparisonRun->start();
}

// True through both stages, the comparison and the fill that showFileList starts after it.
bool UpdatesInstallerW::isPreparingList() const
{
    return (mComparisonRun && mComparisonRun->running()) || (myUpdateContainer && myUpdateContainer->isFilling());
}

void UpdatesInstallerW::showFileList(const FilesVersionDataPtr &database)
{
    // ShrinkWindow may have dropped the pane while the comparison ran.
    if (!myUpdateContainer)
        return;
    // The database comes first, because the fill reads it from the pane.
    myUpdateContainer->setFilesVersionDatabase(database);
    myUpdateContainer->PutFilesVersionDataToListbox();
    setExplanation(QStringLiteral("The following files have been updated.  Please place a checkmark next to files you wish to update."));
    const qint32 offered = myDownloadedAppVersionData ? myDownloadedAppVersionData->myAppVersion : 0;
    const qint32 offeredFiles = myDownloadedAppVersionData ? myDownloadedAppVersionData->myFilesVersion : 0;
    myUpdateContainer->VersionsST()->setText(QStringLiteral("App Version: (Current/New) ") + QString::number(Updates::kAppBuild)
                                             + QStringLiteral(" / ") + QString::number(offered) + QLatin1Char('\n')
                                             + QStringLiteral("Files Version: (Current/New) ")
                                             + QString::number(Updates::myFilesVersion()) + QStringLiteral(" / ")
                                             + QString::number(offeredFiles));
}

void UpdatesInstallerW::ShrinkWindow()
{
    if (myUpdateContainer) {
        // Taken over before the pane goes, since its sequence is deleted with it.
        myAppUpdateFile = myUpdateContainer->sequence().myAppUpdateFile;
        myUpdateContainer->hide();
        // The pane's own sequence may be running this call.
        myUpdateContainer->deleteLater();
        // Cleared before the window moves, so that resizeEvent no longer lays out the hidden pane.
        myUpdateContainer = nullptr;
    }
    AlternateB->show();
    ProgressWheel1->hide();
    settle();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().height() : myOldHeight;
    // The shrunk window may be lower than the minimum of the grown one.
    setMinimumHeight(std::min(minimumHeight(), myOldHeight));
    Declares_Module::SmoothMovement(this, (available - myOldHeight) / 2, x(), width(), myOldHeight);
}

void UpdatesInstallerW::resizeEvent(QResizeEvent *event)
{
    ModifiedDotWindowClass::resizeEvent(event);
    // Title and explanation stretch; the button and the wheel keep to the bottom right.
    TitleST->resize(width() - 152, TitleST->height());
    // At 532 by 200 these give the constructor's places: 532 - 152 = 380 wide, button at 403, 160,
    // wheel at 377, 163. A change has to be made in both.
    ExplainationST->resize(width() - 152, ExplainationST->height());
    AlternateB->move(width() - 129, height() - 40);
    ProgressWheel1->move(width() - 155, height() - 37);
    // The pane never gets lower than its list needs, so that its controls
    // keep their places through any resizing (it is cut off instead).
    if (mGrowing && height() != kGrownHeight)
        return; // the pane already has its final size
    mGrowing = false;
    // A window 600 high gives the pane 485, one at the minimum of 450 exactly 335.
    if (myUpdateContainer)
        myUpdateContainer->setGeometry(0, kPaneTop, width(), std::max(height() - kPaneTop, kPaneMinHeight));
}
