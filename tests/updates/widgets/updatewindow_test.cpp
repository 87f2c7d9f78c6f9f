// The update window and its file list pane, drawn offscreen: what each state
// of a check shows, the rows and check boxes of the list, the details of the
// selection, the Progress column, and the buttons.
#include "updates/sitefixture.h"

#include "support/waitfor.h"
#include "ui/controls/vl_listbox.h"
#include "updates/updatescan.h"
#include "updates/widgets/explanationtext.h"
#include "updates/widgets/progresswheel.h"
#include "updates/widgets/updateinstallercontainer.h"
#include "updates/widgets/updatesinstallerw.h"
#include "updates/widgets/updateswidgets.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

using namespace UpdatesTest;

namespace {

// Runs the updater with its real widgets in place of the recording window, so layout, painting and
// clicks can be tested. The shared helpers wait for the event loop, as the window grows and fills
// its list over several turns.
class UpdateWindow : public SiteFixture
{
protected:
    void SetUp() override
    {
        SiteFixture::SetUp();
        makeFolder(QStringLiteral("Resources"));
        // Has to follow the base SetUp, whose recording windows it replaces. From here on shown()
        // finds a real window.
        UpdatesWidgets::Install();
        // The icon is read from the program's Resources folder.
        for (const char *name : {"VLicon200.jpg", "VLiconMask200.jpg"})
            QFile::copy(QStringLiteral(VL_SHIPPED_DATA_DIR "/../Resources/") + QString::fromLatin1(name),
                        path(QStringLiteral("Resources/") + QString::fromLatin1(name)));
        Updates::setScanProgressFactory(nullptr);
        // Saving a picture fails when its folder does not exist, and that would count as a test
        // failure in screenshot().
        QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
    }
    void TearDown() override
    {
        // The window is dropped and its deferred deletion carried out while the data folder is
        // still there.
        Updates::ClearState();
        QTest::qWait(1); // deferred deletes
        SiteFixture::TearDown();
    }
    // Null when no window is open, and also when the open one is not the real widget.
    UpdatesInstallerW *shown() const { return dynamic_cast<UpdatesInstallerW *>(Updates::myUpdateWindow().get()); }
    void screenshot(QWidget *w, const char *name) const
    {
        EXPECT_TRUE(w->grab().save(QStringLiteral(VL_SCREENS_DIR "/") + QString::fromLatin1(name)));
    }
    void check(int caller)
    {
        Updates::Version_CheckAppVersion_Get(caller);
        // A pane alone is not enough to stop at: it exists before its list has been compared and
        // filled, and reading rows at that point would give a partial list.
        VL_TRY_VERIFY(!Updates::myUpdateSocket() || (shown() && shown()->myUpdateContainer && !shown()->isPreparingList()));
    }
    // Fills the pane's list and waits until every row is in.
    static void fill(UpdateInstaller_Container *pane)
    {
        pane->PutFilesVersionDataToListbox();
        VL_TRY_VERIFY(!pane->isFilling());
    }
    // The window grown to hold the file list pane.
    void openGrown()
    {
        Updates::OpenUpdateWindow();
        // The window is given an empty version record, since no check has run to supply one.
        shown()->myDownloadedAppVersionData = std::make_shared<AppVersionDataClass>();
        shown()->Embedd_UpdaterContainer();
        // The height is polled because the window does not have its full size as soon as the pane
        // is put in.
        VL_TRY_COMPARE(shown()->height(), 550);
    }
    // Hides the base fixture's item(), which takes a name alone. This one builds an entry in
    // memory without needing a file on disk.
    static UpdateItemPtr item(const QString &name, const QString &status, bool checked)
    {
        auto item = std::make_shared<UpdateItemClass>();
        item->FileName = name;
        item->FileSize = 1536;
        item->Status = status;
        item->Checked = checked;
        item->setPath_Target(QStringLiteral("VellomarData:Main_Data:") + name);
        return item;
    }
    QStringList names(VL_ListBox *list) const
    {
        // Column 1 holds the file name. Column 0 is the check box and column 3 the status, which
        // other tests read.
        QStringList out;
        for (int row = 0; row < list->ListCount(); ++row)
            out.append(list->topLevelItem(row)->text(1));
        return out;
    }
};

} // namespace

TEST_F(UpdateWindow, CheckingThenUpToDate)
{
    // The server accepts the request and does not answer, so the window stays in its checking
    // state long enough to be examined.
    site->SetFault(QString(), UpdateSiteServer::Fault::Stall);
    Updates::Version_CheckAppVersion_Get(0);
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->TitleST->text(), QStringLiteral("Checking for a new version"));
    EXPECT_EQ(shown()->AlternateB->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(shown()->ProgressWheel1->isVisible());
    EXPECT_EQ(shown()->size(), QSize(532, 200));
    screenshot(shown(), "update_window_checking.png");

    // Lets go of the stalled request first, because the next check would send nothing while the
    // slot is taken.
    Updates::ClearState();
    site->ClearFaults();
    publish(1140, 0);
    ASSERT_NO_FATAL_FAILURE(check(0));
    EXPECT_EQ(shown()->TitleST->text(), QStringLiteral("Your copy of Vellomar Vado is currently up-to-date!"));
    EXPECT_FALSE(shown()->ProgressWheel1->isVisible());
    screenshot(shown(), "update_window_up_to_date.png");
}

TEST_F(UpdateWindow, ServerErrorAndTheButtonClosesTheWindow)
{
    site->SetFault(QString(), UpdateSiteServer::Fault::NotFound);
    ASSERT_NO_FATAL_FAILURE(check(0));
    // A QPointer turns null when its widget is deleted, which makes the wait at the end possible.
    // A plain pointer would be left dangling.
    QPointer<UpdatesInstallerW> window = shown();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->TitleST->text(), QStringLiteral("Server Error!"));
    EXPECT_EQ(window->AlternateB->text(), QStringLiteral("OK"));
    screenshot(window, "update_window_server_error.png");
    // The button is triggered twice in a row. Closing has to put off the deletion to the event
    // loop, or the click on the next line would reach a button that is gone.
    QTest::keyClick(window->AlternateB, Qt::Key_Return);
    window->AlternateB->click();
    // The updater gives up the window at once, while the widget itself disappears in a later turn.
    EXPECT_FALSE(Updates::myUpdateWindow());
    VL_TRY_VERIFY(!window);
}

TEST_F(UpdateWindow, ServerErrorShowsTheWholeAddress)
{
    publish(1141, 1);
    QFile::remove(sitePath(QStringLiteral("AppVersionDatabase.xml.sig")));
    ASSERT_NO_FATAL_FAILURE(check(0));
    UpdatesInstallerW *window = shown();
    ASSERT_TRUE(window);
    ExplanationText *text = window->ExplainationST;
    const QString address = site->BaseUrl() + QStringLiteral("AppVersionDatabase.xml.sig");
    EXPECT_TRUE(text->text().endsWith(QStringLiteral("(URL= ") + address + QStringLiteral(" )")));
    EXPECT_EQ(text->geometry(), QRect(132, 55, 380, 93));
    // Every line of the text fits the width (the address wraps), and what
    // is below the field's height can be scrolled to.
    const int width = text->viewport()->width();
    // Counts lines as laid out and not paragraphs, because a long address wraps into several lines
    // of one block.
    int lines = 0;
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i, ++lines)
            EXPECT_LE(layout->lineAt(i).naturalTextWidth(), width) << "line " << lines;
    }
    EXPECT_GT(lines, 1);
    QScrollBar *bar = text->verticalScrollBar();
    const int lineHeight = QFontMetrics(text->font()).lineSpacing();
    // Whether the text overflows depends on the machine's font, so scrolling is demanded just when
    // it does. At a line spacing of 15, for example, seven lines need 105 pixels and the field is
    // 93 high.
    if (lines * lineHeight > text->viewport()->height()) {
        // The field shows its scroll bar once it has laid itself out.
        VL_TRY_VERIFY(bar->isVisible());
        EXPECT_GT(bar->maximum(), 0) << "the rest can be scrolled to";
    }
    screenshot(window, "update_window_missing_signature.png");
    bar->setValue(bar->maximum());
    screenshot(window, "update_window_missing_signature_scrolled.png");
}

TEST_F(UpdateWindow, ManyItemsAreComparedAndListedWhileTheWindowAnswers)
{
    // Items the data folder lacks: every one is listed.
    auto database = std::make_shared<FilesVersionDataClass>();
    for (int i = 0; i < 3000; ++i) {
        auto entry = item(QStringLiteral("f%1.xml").arg(i), QString(), false);
        entry->setPath_From(QStringLiteral("VellomarData:Main_Data:Many:f%1.xml").arg(i));
        // Source and target are the same path, and the data folder has no such file, so the
        // comparison finds the entry missing.
        entry->setPath_Target(entry->Path_From());
        database->myFilesList->Append(Variant(entry));
    }
    Updates::OpenUpdateWindow();
    UpdatesInstallerW *window = shown();
    // The record is put in place before the list is set up, in the order in which a real check
    // gets them.
    window->myDownloadedAppVersionData = std::make_shared<AppVersionDataClass>();
    window->NewVersionDetected_SetupContainer(database);
    UpdateInstaller_Container *pane = window->myUpdateContainer;
    ASSERT_TRUE(pane);
    // It returns at once; the buttons stay off until the list is full.
    EXPECT_TRUE(window->isPreparingList());
    EXPECT_LT(pane->FileListLB()->ListCount(), 3000);
    int turns = 0;
    // Starts true and is combined with each busy turn, so a single turn with an enabled control
    // makes it false for good.
    bool buttonsOffWhileBusy = true;
    QStringList progress;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        ++turns;
        // Keeps each different text once, in the order of appearance. The timer may miss some
        // counts, which does no harm as the texts are matched by pattern.
        if (window->isPreparingList() && !progress.contains(window->ExplainationST->text()))
            progress.append(window->ExplainationST->text());
        if (window->isPreparingList())
            buttonsOffWhileBusy = buttonsOffWhileBusy && !pane->UpdateB()->isEnabled() && !pane->CancelB()->isEnabled()
                && !pane->ShowAllFilesCB()->isEnabled();
    });
    probe.start(0);
    VL_TRY_VERIFY(!window->isPreparingList());
    probe.stop();
    EXPECT_GT(turns, 2) << "the event loop ran while the list was prepared";
    // Progress shows while the list is prepared: the reading, then the count
    // of the comparison, then, while the rows go in, the list's own text.
    progress.removeAll(QStringLiteral("The following files have been updated.  Please place a checkmark next to files you "
                                      "wish to update."));
    const QRegularExpression shown(QStringLiteral("^(Reading the list of your installed files\\.\\.\\.|Comparing the "
                                                  "updated files with yours\\.\\.\\. \\(\\d+ of 3000\\))$"));
    EXPECT_FALSE(progress.isEmpty());
    // An empty text is allowed, because the timer may fire before the first progress message has
    // been set.
    for (const QString &text : progress)
        EXPECT_TRUE(shown.match(text).hasMatch() || text.isEmpty()) << text.toStdString();
    EXPECT_TRUE(buttonsOffWhileBusy);
    // Exactly the 3000 entries: the empty version record offers no newer application, so there is
    // no application row on top.
    EXPECT_EQ(pane->FileListLB()->ListCount(), 3000);
    EXPECT_EQ(pane->FileListLB()->topLevelItem(2999)->text(3), QStringLiteral("File is Missing!"));
    EXPECT_TRUE(pane->UpdateB()->isEnabled());
    EXPECT_TRUE(pane->CancelB()->isEnabled());
    EXPECT_EQ(window->ExplainationST->text(),
              QStringLiteral("The following files have been updated.  Please place a checkmark next to files you wish to update."));
    EXPECT_FALSE(window->IsUpdating()) << "the window may close again";
}

TEST_F(UpdateWindow, FileListShowsWhatNeedsAttention)
{
    siteFile(QStringLiteral("Main_Data/New.xml"), "<Root/>");
    // 1150 is above the installed 1140 and 13 above 0, so the application's row comes first and
    // the file follows it.
    publish(1150, 13);
    ASSERT_NO_FATAL_FAILURE(check(0));
    UpdatesInstallerW *window = shown();
    ASSERT_TRUE(window && window->myUpdateContainer);
    UpdateInstaller_Container *pane = window->myUpdateContainer;
    VL_TRY_COMPARE(window->height(), 550);
    EXPECT_EQ(names(pane->FileListLB()), (QStringList{QStringLiteral("Vellomar Vado Application"), QStringLiteral("New.xml")}));
    EXPECT_TRUE(pane->FileListLB()->CellCheck(0, 0));
    EXPECT_EQ(pane->FileListLB()->topLevelItem(0)->text(3), QStringLiteral("New Version!"));
    EXPECT_EQ(pane->VersionsST()->text(), QStringLiteral("App Version: (Current/New) 1140 / 1150\nFiles Version: (Current/New) 0 / 13"));
    EXPECT_TRUE(pane->InstallMessageEF()->toPlainText().startsWith(QStringLiteral("Published by vl_updatesite.\n\nNew App Revision Version: 1150")));
    EXPECT_EQ(window->ExplainationST->text(),
              QStringLiteral("The following files have been updated.  Please place a checkmark next to files you wish to update."));
    // The pane has its own Update and Cancel buttons, so the window's single button is hidden
    // while the list is shown.
    EXPECT_FALSE(window->AlternateB->isVisible());
}

TEST_F(UpdateWindow, ShowAllFilesKeepsTheUsersChoices)
{
    Updates::OpenUpdateWindow();
    UpdatesInstallerW *window = shown();
    window->myDownloadedAppVersionData = std::make_shared<AppVersionDataClass>();
    window->Embedd_UpdaterContainer();
    UpdateInstaller_Container *pane = window->myUpdateContainer;
    auto database = std::make_shared<FilesVersionDataClass>();
    // Of the three states only this one asks for an update. The other two rows stay hidden until
    // all files are shown.
    database->myFilesList->Append(Variant(item(QStringLiteral("a.xml"), QStringLiteral("File Needs Update"), true)));
    database->myFilesList->Append(Variant(item(QStringLiteral("b.xml"), QStringLiteral("file is current"), false)));
    database->myFilesList->Append(Variant(item(QStringLiteral("c.xml"), QStringLiteral("Update File is Older!"), false)));
    pane->setFilesVersionDatabase(database);
    ASSERT_NO_FATAL_FAILURE(fill(pane));
    EXPECT_EQ(names(pane->FileListLB()), QStringList{QStringLiteral("a.xml")});
    // Setting the box changes the display, and the cell action that follows reports it as a click
    // by the user would. The choice has to survive the two refills below.
    pane->FileListLB()->SetCellCheck(0, 0, false);
    pane->FileListLB()->CellAction(0, 0);
    // Changing this box fills the list again over several turns of the event loop, so the rows are
    // read after the wait.
    pane->ShowAllFilesCB()->setChecked(true);
    VL_TRY_VERIFY(!pane->isFilling());
    EXPECT_EQ(names(pane->FileListLB()), (QStringList{QStringLiteral("a.xml"), QStringLiteral("b.xml"), QStringLiteral("c.xml")}));
    EXPECT_FALSE(pane->FileListLB()->CellCheck(0, 0));
    pane->ShowAllFilesCB()->setChecked(false);
    VL_TRY_VERIFY(!pane->isFilling());
    EXPECT_FALSE(pane->FileListLB()->CellCheck(0, 0));
    // After the refill the selection is on a.xml in row 0, and the details shown belong to that
    // file.
    EXPECT_EQ(pane->FileListLB()->ListIndex(), 0);
    EXPECT_TRUE(pane->InstallMessageEF()->toPlainText().startsWith(QStringLiteral("File Version: ")));
}

TEST_F(UpdateWindow, ProgressColumnShowsEachDownloadState)
{
    Updates::OpenUpdateWindow();
    UpdatesInstallerW *window = shown();
    auto app = std::make_shared<AppVersionDataClass>();
    // One above the installed 1140, which adds the application's row at 0. The three files follow
    // in rows 1 to 3 and make the count of 4 below.
    app->myAppVersion = 1141;
    app->myMacFileSize = 3 * 1024 * 1024;
    app->myVersionMessage = QStringLiteral("A faster roller.");
    window->myDownloadedAppVersionData = app;
    window->setTitle(QStringLiteral("A newer version has been found!"));
    window->Embedd_UpdaterContainer();
    UpdateInstaller_Container *pane = window->myUpdateContainer;
    auto database = std::make_shared<FilesVersionDataClass>();
    for (const char *name : {"Weapons.xml", "Armour.xml", "Spells.xml"})
        database->myFilesList->Append(Variant(item(QString::fromLatin1(name), QStringLiteral("File Needs Update"), true)));
    pane->setFilesVersionDatabase(database);
    ASSERT_NO_FATAL_FAILURE(fill(pane));
    window->setExplanation(QStringLiteral("The following files have been updated.  Please place a checkmark next to files you wish to update."));
    ASSERT_EQ(pane->FileListLB()->ListCount(), 4);
    // The index is a row of the list, so 1 is Weapons.xml, and its progress bar is drawn half
    // full.
    pane->sequence().myCurrentDownloadIndex = 1;
    pane->sequence().myCurrentDownloadPercent = 0.5;
    pane->setRowState(1, Updates::kDownload_Downloading);
    pane->setRowState(2, Updates::kDownload_Done);
    pane->setRowState(3, Updates::kDownload_Error);
    pane->FileListLB()->SetListIndex(0);
    VL_TRY_COMPARE(window->height(), 550);
    // Emptied so that errors found later can only come from drawing the rows.
    TestConsole::Clear();
    screenshot(window, "update_window_file_list.png");
    // The check-box column is narrower than a header section's default
    // least width; clamped, it pushed the progress column past the edge.
    EXPECT_EQ(pane->FileListLB()->header()->sectionSize(0), 20);
    EXPECT_LE(pane->FileListLB()->header()->length(), pane->FileListLB()->viewport()->width())
        << "the last column ends inside the list";
    EXPECT_TRUE(TestConsole::Errors().isEmpty());
    // 7 is a state the list does not know. Drawing such a row has to report an error to the
    // console.
    pane->setRowState(3, 7);
    // The cells are painted when the widget is drawn, so without this grab the message would not
    // appear.
    pane->grab();
    EXPECT_TRUE(TestConsole::Errors().contains(QStringLiteral(
        "UpdateInstaller_Container.FileListLB.CellTextPaint : Download State: kDownload_Something not found in celltag!")));
}

TEST_F(UpdateWindow, ApplicationRowCannotBeUnchecked)
{
    Updates::OpenUpdateWindow();
    UpdatesInstallerW *window = shown();
    auto app = std::make_shared<AppVersionDataClass>();
    app->myAppVersion = 1141;
    window->myDownloadedAppVersionData = app;
    window->Embedd_UpdaterContainer();
    UpdateInstaller_Container *pane = window->myUpdateContainer;
    pane->setFilesVersionDatabase(std::make_shared<FilesVersionDataClass>());
    ASSERT_NO_FATAL_FAILURE(fill(pane));
    // True means that the click has been dealt with and the box does not change. In column 1 the
    // click is passed on as usual.
    EXPECT_TRUE(pane->FileListLB()->CellClick(0, 0, 5, 5));
    EXPECT_FALSE(pane->FileListLB()->CellClick(0, 1, 5, 5));
    // Tests the edge to the pixel: a press at a height of 16 is still taken, and one at 17 is let
    // through.
    EXPECT_TRUE(pane->FileListLB()->MouseDown(40, 16));
    EXPECT_FALSE(pane->FileListLB()->MouseDown(40, 17));
}

TEST_F(UpdateWindow, ShrinkWindowGoesBackToItsFirstHeight)
{
    ASSERT_NO_FATAL_FAILURE(openGrown());
    UpdatesInstallerW *window = shown();
    window->ShrinkWindow();
    // 200 is the height the window opens with, before a pane makes it grow to 550.
    VL_TRY_COMPARE(window->height(), 200);
    EXPECT_FALSE(window->myUpdateContainer);
    EXPECT_FALSE(window->ProgressWheel1->isVisible());
}

TEST_F(UpdateWindow, ButtonShownOverTheFileListTakesTheClick)
{
    ASSERT_NO_FATAL_FAILURE(openGrown());
    UpdatesInstallerW *window = shown();
    // As the end of the downloads shows it.
    window->setButtonCaption(QStringLiteral("OK"));
    window->setButtonVisible(true);
    const QPoint at = window->AlternateB->geometry().center();
    // childAt() gives the topmost child at a point, so this fails if the pane covers the button.
    EXPECT_EQ(window->childAt(at), window->AlternateB);
    // The click goes to the window and not to the button, so that Qt itself finds the widget under
    // the mouse. Sent straight to the button, it would work even if the pane lay on top.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(Updates::myUpdateWindow()) << "OK closed the window";
}

TEST_F(UpdateWindow, InstallerWindow)
{
    makeFolder(QStringLiteral("Install/VellomarData/Main_Data"));
    Updates::OpenUpdateWindow();
    UpdatesInstallerW *window = shown();
    // The texts are set by hand through the same methods the updater uses, so no installation runs
    // while the picture is taken.
    window->setTitle(QStringLiteral("Installing new Application and Files"));
    window->setExplanation(QStringLiteral("The Installer is currently updating your Application.  Please wait..."));
    window->setWheelVisible(true);
    window->setButtonVisible(true);
    // The button is visible but cannot be pressed while the window says that the installer is at
    // work.
    window->setButtonEnabled(false);
    window->setButtonCaption(QStringLiteral("Continue"));
    EXPECT_FALSE(window->AlternateB->isEnabled());
    screenshot(window, "update_window_installer.png");
}
