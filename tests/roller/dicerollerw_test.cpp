/*
 * Drives the dice roller window with simulated clicks, keys and menu choices and checks what it
 * shows, sends, plays and stores. The fixture sets the sending hooks before it opens the window,
 * so that rolls, sounds and requests for the button editor end up in lists the tests can compare.
 * Cells written with setCell reach the button faces through UpdateButtonCaptions, and known dice
 * draws are queued with feed before the action that rolls. A derived fixture adds a chat session
 * and a megabyte of text for the long line tests. Hooks, preferences and the script clock are
 * shared by the whole program, so several tests put them back at their end.
 */
#include "support/waitfor.h"
#include "rollertestsupport.h"

#include "core/xmlpreferences.h"
#include "roller/button_vl.h"
#include "roller/counter_editfield.h"
#include "net/messageclass.h"
#include "net/communications.h"
#include "core/preferencekeys.h"
#include "ui/chat/transcriptrenderer.h"
#include "ui/controls/displaypieces.h"
#include "roller/dicerollerw.h"
#include "dice/sets/dicesethooks.h"
#include "roller/rollerinstall.h"
#include "ui/shell/dicemenuitems.h"
#include "ui/shell/shellhooks.h"
#include "scripting/scriptdataclass.h"
#include "scripting/scriptinghooks.h"
#include "scripting/scriptinginstall.h"
#include "scripting/scriptpictures.h"
#include "scripting/scriptsmodule.h"
#include "storage/datafolders.h"
#include "storage/openwindows.h"
#include "ui/controls/captionbuttons.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"
#include "ui/windows/menubarcheck.h"

#include "ui/windows/multiprompter.h"

#include <QApplication>
#include <QClipboard>
#include <QAbstractItemView>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QVariantAnimation>
#include <functional>

namespace {

// Counts what the open windows are told about one changed file.
struct FileNotices : OpenWindow {
    explicit FileNotices(QString path) : path(std::move(path)) {}
    QString windowClassName() const override { return QStringLiteral("FileNotices"); }
    bool isModifiedDotWindow() const override { return true; }
    // A null file counts as no match and other files are ignored, so count holds the notices for
    // path alone.
    void cacheChanged(const FolderItemPtr &file) override { count += file && file->NativePath() == path ? 1 : 0; }
    void showInFront() override {}
    QString path;
    int count = 0;
};

// Opens one roller for each test, with its outgoing side caught in lists. Tests may close or
// delete the window themselves; the teardown copes with either.
class DiceRollerWTest : public RollerTest
{
protected:
    void SetUp() override
    {
        RollerTest::SetUp();
        RollerSending::Hooks h;
        // Only the total is kept, so tests compare values and their order, not the text of the
        // roll.
        h.sendDiceRoll = [this](const RollPtr &roll) {
            sent.append(roll->GetValue());
            return true;
        };
        // One call gives one entry however many sounds it names, joined with semicolons. The size
        // of played is therefore the number of calls, not of sounds.
        h.playOutgoing = [this](const VariantListPtr &names) {
            QStringList list;
            for (const Variant &v : names->ListData)
                list.append(v.toString());
            played.append(list.join(QLatin1Char(';')));
        };
        RollerSending::SetHooks(h);
        w = DiceRollerW::DiceRollerW_();
        // While this hook is set, a request to edit a button only notes its index. The test of the
        // real prompt sets it to null first.
        w->editButtonHook = [this](DiceRollerW &, int index) { edited.append(index); };
    }
    void TearDown() override
    {
        // Closing comes first so that the window's own closing steps run. The delete then removes
        // it at once instead of leaving it to a later event, before the base fixture is taken
        // down; if the window is already gone, w is null and deleting null does nothing.
        if (w)
            w->close();
        delete w.data();
        RollerTest::TearDown();
    }

    // The standard dice are found by object name, "d20_button" for 20 sides. The result is null if
    // there is no such button.
    QToolButton *die(int sides) { return w->findChild<QToolButton *>(QStringLiteral("d%1_button").arg(sides)); }
    // The first custom button's face as it paints on white.
    QImage paintedFace()
    {
        // Painting on a filled image of fixed size gives pictures that can be compared pixel by
        // pixel, without a shown window.
        QImage face(115, 18, QImage::Format_ARGB32_Premultiplied);
        face.fill(Qt::white);
        QPainter g(&face);
        w->CustomDiceB[0]->PaintAll(g);
        return face;
    }
    QString result() const { return w->RollResultEF->toPlainText(); }
    // The first button made a counter, its field focused in the active
    // window and the text typed over its value; null if it has none.
    Counter_EditField *typeIntoCounter(const QString &text)
    {
        // The style has to be in the cell and the captions refreshed before the button is asked
        // for its field. The window must be active as well, because a widget in an inactive window
        // does not report the focus. Selecting all makes the first typed key replace the old value
        // instead of adding to it.
        setCell(0, QStringLiteral("Dice Roll Name"), Variant(QStringLiteral("Gold")));
        setCell(0, QStringLiteral("Button Style"), Variant(QStringLiteral("Counter")));
        w->UpdateButtonCaptions();
        Counter_EditField *field = w->CustomDiceB[0]->MyEditField();
        if (!field)
            return nullptr;
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        field->setFocus();
        EXPECT_TRUE(field->hasFocus());
        field->selectAll();
        QTest::keyClicks(field, text);
        return field;
    }
    // The text is set in one go and Return is sent straight to the line edit inside the combo box,
    // so this works without the window being active or the field having the focus.
    void typeAndReturn(const QString &text)
    {
        w->RollCB->setEditText(text);
        QTest::keyClick(w->RollCB->lineEdit(), Qt::Key_Return);
    }
    void saveScreen(const QString &name)
    {
        // Saving an image does not create missing folders, so the folder is made first.
        QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
        w->grab().save(QStringLiteral(VL_SCREENS_DIR "/") + name + QStringLiteral(".png"));
    }

    // A shown window whose first button is then given a paint script that
    // draws a red photograph of 3000 by 2000 pixels over its face.
    void showPhotographOnFirstButton()
    {
        // The window is exposed before the script is set, so the picture is first asked for by a
        // window already on the screen. A failed ASSERT in here leaves only this helper; callers
        // have to check HasFatalFailure before they go on.
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        Scripting::installHooks();
        const FolderItemPtr images = FileNames_PathsModule::ImageFolder(QStringLiteral("User_Data"));
        ASSERT_TRUE(images);
        QImage picture(3000, 2000, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(images->Child(QStringLiteral("photo.png"))->NativePath()));
        auto paint = ScriptDataClass::New(QStringLiteral("DiceRoll"));
        paint->setMScriptText(QStringLiteral("GraphicsDrawPicture(\"photo.png\", 0, 0, -1, -1, 0, 0, -1, -1)"));
        setCell(0, QStringLiteral("Paint Event"), Variant(paint));
        setCell(0, QStringLiteral("Dice Roll Name"), Variant(QStringLiteral("Painted")));
        w->UpdateButtonCaptions();
    }

    // A guarded pointer: it turns null when the window is destroyed, whether by a test, by the
    // delete that follows a close or by the teardown.
    QPointer<DiceRollerW> w;
    QList<double> sent;
    QStringList played;
    QList<int> edited;
};

TEST_F(DiceRollerWTest, OpensAcrossTheScreenWithTheGridOfTheScreenWidth)
{
    // The figures below hold for this screen width only, so another width stops the test here. At
    // 1440 pixels the grid has nine columns, and with eight rows the last index is 9 * 8 - 1 = 71.
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().width(), 1440);
    EXPECT_EQ(w->width(), 1440);
    EXPECT_EQ(w->y(), 18);
    EXPECT_EQ(w->Grid().columns, 9);
    EXPECT_EQ(w->LastButtonIndex(), 9 * 8 - 1);
    EXPECT_EQ(w->CustomDiceB[0]->geometry(), QRect(149, 10, 109, 18));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Dice Roller"));
}

// The roll field is first in the window's order: the roller opens, and
// opens again after a close, with the keys in it, so a roll typed at once
// goes there (they went to the d4 button, where the typing was lost).
TEST_F(DiceRollerWTest, OpensAgainAndAgainWithTheKeysInTheRollField)
{
    // The second round needs a really new window. Closing only schedules the delete, so the
    // pending deletes are carried out by hand and w is checked to be null before the roller is
    // asked for again.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        if (opening) {
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_FALSE(w);
            w = DiceRollerW::DiceRollerW_();
        }
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_TRUE(w->RollCB->hasFocus()) << "the keys are in "
                                           << (QApplication::focusWidget()
                                                   ? QApplication::focusWidget()->objectName().toStdString()
                                                   : std::string("no field"));
        // The keys go to whichever widget has the focus, not to the roll field by name, so a focus
        // in the wrong place shows up as missing text.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2d6"));
        EXPECT_EQ(w->RollCB->currentText(), QStringLiteral("2d6"));
    }
}

// Geometry is relative to the content area under the menu bar, and mapTo gives the place in the
// window. The first button thus stays at y 10 in its parent while it lies at top + 10 in the
// window.
TEST_F(DiceRollerWTest, MenuBarShowsTheApplicationMenusAboveTheFirstButtonRow)
{
    QMenuBar *bar = w->WindowMenuBar();
    ExpectApplicationMenus(bar);
    const int top = w->ContentTop();
    ASSERT_GT(top, 0);
    EXPECT_EQ(bar->geometry(), QRect(0, 0, w->width(), top));

    // The content keeps its design figures below the bar; the window is that much taller.
    EXPECT_EQ(w->height(), 188 + top);
    EXPECT_EQ(w->CustomDiceB[0]->geometry(), QRect(149, 10, 109, 18));
    EXPECT_EQ(w->CustomDiceB[0]->mapTo(w, QPoint(0, 0)).y(), top + 10);
    EXPECT_EQ(die(4)->mapTo(w, QPoint(0, 0)), QPoint(7, top + 10));
    // The roll field moves right by the width beyond 1024: 761 + 1440 - 1024 = 1177.
    EXPECT_EQ(w->RollCB->mapTo(w, QPoint(0, 0)), QPoint(761 + 1440 - 1024, top + 35));
}

TEST_F(DiceRollerWTest, FileMenuOffersCloseAndSaveCaptionsButNoMinimizeAndCloseEndsTheOracleToo)
{
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    Menu1 *menus = Menu1::instance();
    QAction *close = menus->Item(QStringLiteral("FileClose"));
    QAction *minimize = menus->Item(QStringLiteral("WindowMinimize"));
    // Both items are put into the opposite of the expected state, so the checks pass only if
    // opening the menu sets them anew.
    close->setEnabled(false);
    minimize->setEnabled(true);
    QAction *file = w->WindowMenuBar()->actions().value(0);
    ASSERT_NE(file, nullptr);
    QTest::mouseClick(w->WindowMenuBar(), Qt::LeftButton, {}, w->WindowMenuBar()->actionGeometry(file).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return file->menu()->isVisible(); }, vl::test::kWaitMs));
    EXPECT_TRUE(close->isEnabled());
    EXPECT_FALSE(minimize->isEnabled());
    EXPECT_EQ(menus->Item(QStringLiteral("FileSave"))->text(), QStringLiteral("&Save"));
    EXPECT_EQ(menus->Item(QStringLiteral("FileSaveAs"))->text(), QStringLiteral("&Save As..."));
    file->menu()->hide();

    QTest::mouseClick(w->VL_button, Qt::LeftButton);
    QPointer<QWidget> oracle = w->myVellomarW;
    ASSERT_TRUE(oracle && oracle->isVisible());
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    close->trigger();
    // A closed window may be hidden still or destroyed already, and the guarded pointer is null in
    // the second case. Both count as closed.
    EXPECT_TRUE(!w || !w->isVisible());
    EXPECT_TRUE(!oracle || !oracle->isVisible());
}

// A standard die fills both the result field and the total beside it. Typed rolls and custom
// buttons leave that total at "0", as the tests below check.
TEST_F(DiceRollerWTest, D20ShowsResultAndTotalSendsAndPlaysItsSound)
{
    feed({17});
    QTest::mouseClick(die(20), Qt::LeftButton);
    EXPECT_TRUE(result().contains(QStringLiteral("17"))) << result().toStdString();
    EXPECT_EQ(w->DiceResultST->text(), QStringLiteral("17"));
    EXPECT_EQ(sent, QList<double>{17});
    EXPECT_EQ(played, QStringList{QStringLiteral("DiceRoll_d20.wav")});
    EXPECT_EQ(w->RollCB->count(), 0); // standard dice stay out of the history
}

// The first roll is 2 + 5 + 3 = 10. The second has no queued draws, so only the number of sends is
// checked. "2D6+3" matches the remembered row without regard to case, and the row keeps its first
// spelling.
TEST_F(DiceRollerWTest, TypedRollWithReturnShowsSendsAndIsRemembered)
{
    feed({2, 5});
    typeAndReturn(QStringLiteral("2d6+3"));
    EXPECT_TRUE(result().contains(QStringLiteral("10"))) << result().toStdString();
    EXPECT_EQ(w->DiceResultST->text(), QStringLiteral("0"));
    EXPECT_EQ(sent, QList<double>{10});
    typeAndReturn(QStringLiteral("2D6+3"));
    EXPECT_EQ(sent.size(), 2);
    ASSERT_EQ(w->RollCB->count(), 1);
    EXPECT_EQ(w->RollCB->itemText(0), QStringLiteral("2d6+3"));
}

// The steps pass the text along: cut puts "3d6+2" on the clipboard, paste brings it back, and copy
// and clear then work on the selection made from the menu. A change in the order changes what the
// later steps find.
TEST_F(DiceRollerWTest, TheRollFieldsEditItemsFollowItAndActFromTheMenu)
{
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QGuiApplication::clipboard()->clear();
    w->RollCB->setFocus();
    MenuDispatch::Refresh(w);
    const auto on = [](QAction *item) { return item->isEnabled(); };
    // The entry empty and the clipboard empty: nothing to cut, copy, paste or clear.
    for (QAction *item : {MenuBarItems::EditCut(), MenuBarItems::EditCopy(), MenuBarItems::EditPaste(),
                          MenuBarItems::EditClear()})
        EXPECT_FALSE(on(item)) << item->objectName().toStdString();
    // The items are refreshed before each choice, because their enabled state depends on the
    // selection and the clipboard at that moment. The ASSERT leaves only this lambda, so a
    // disabled item is reported and the test goes on.
    const auto choose = [&](QAction *item) {
        MenuDispatch::Refresh(w);
        ASSERT_TRUE(on(item)) << item->objectName().toStdString();
        item->trigger();
    };
    QTest::keyClicks(w->RollCB, QStringLiteral("3d6+2"));
    // The shortcut is sent to the native window, not to the field, so it takes the way of a real
    // key press, where the menu's shortcuts have their turn.
    QTest::keyClick(w->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    choose(MenuBarItems::EditCut());
    EXPECT_EQ(w->RollCB->currentText(), QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("3d6+2"));
    choose(MenuBarItems::EditPaste());
    EXPECT_EQ(w->RollCB->currentText(), QStringLiteral("3d6+2"));
    choose(MenuBarItems::EditSelectAll());
    // Another text is put on the clipboard first; otherwise it would still hold "3d6+2" from the
    // cut and a copy that did nothing would pass.
    QGuiApplication::clipboard()->setText(QStringLiteral("1d4"));
    choose(MenuBarItems::EditCopy());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("3d6+2"));
    choose(MenuBarItems::EditClear());
    EXPECT_EQ(w->RollCB->currentText(), QString());
    EXPECT_TRUE(sent.isEmpty()) << "no edit rolls";
}

// A roll typed with a question mark is shown and kept in the history but not sent. Picking that
// row afterwards does send it. A text of blanks is neither rolled nor remembered.
TEST_F(DiceRollerWTest, QuestionIsShownAndRememberedButOnlyAHistoryPickSendsIt)
{
    typeAndReturn(QStringLiteral("1d6 ?"));
    EXPECT_FALSE(result().isEmpty());
    EXPECT_TRUE(sent.isEmpty());
    ASSERT_EQ(w->RollCB->count(), 1);
    w->RollCB_Pick(0);
    EXPECT_EQ(sent.size(), 1);

    sent.clear();
    typeAndReturn(QStringLiteral("   "));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(w->RollCB->count(), 1);
}

// Ending the edit (Return, or the focus moving on) on a text that is already a
// history row must not count as choosing that row: each Return rolls once.
TEST_F(DiceRollerWTest, OneReturnRollsOnceAlsoForATextAlreadyInTheHistory)
{
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QLineEdit *field = w->RollCB->lineEdit();
    const auto retype = [&](const char *text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QString::fromUtf8(text));
        QTest::keyClick(field, Qt::Key_Return);
    };
    // A click in the result field moves the focus away as a user would. Pending events are then
    // handled, so that a late second roll would be counted by this step and not by the next.
    const auto leaveField = [&] {
        QTest::mouseClick(w->RollResultEF->viewport(), Qt::LeftButton);
        EXPECT_TRUE(w->RollResultEF->hasFocus());
        QCoreApplication::processEvents();
    };
    // The rolls figure is the running total after the step, not the rolls made by it. A step that
    // must not roll therefore repeats the figure of the one before.
    struct Step {
        const char *what;
        std::function<void()> act;
        int rolls; // the rolls sent so far
    };
    const Step steps[] = {
        {"new text", [&] { retype("1d6+1"); }, 1},
        {"second new text", [&] { retype("2d6"); }, 2},
        {"retyped history row", [&] { retype("1d6+1"); }, 3},
        {"focus moves to the result field", leaveField, 3},
        {"Return on the unchanged field", [&] { retype("1d6+1"); }, 4},
        {"focus moves away again", leaveField, 4},
        {"the other history row", [&] { retype("2d6"); }, 5},
        {"window deactivated", [&] { w->RollCB->clearFocus(); QCoreApplication::processEvents(); }, 5},
    };
    // Sends and sounds are both compared after each step, so the trace names the first step that
    // rolls too often or not at all.
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(sent.size(), step.rolls);
        EXPECT_EQ(played.size(), step.rolls);
    }
    EXPECT_EQ(w->RollCB->count(), 2);
}

TEST_F(DiceRollerWTest, ChoosingARowFromTheOpenListRollsItOnce)
{
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    typeAndReturn(QStringLiteral("1d4"));
    typeAndReturn(QStringLiteral("3d8"));
    ASSERT_EQ(sent.size(), 2);
    // The field is put on the text of row 0, so choosing row 1 is a real change of row. The queued
    // draws make that roll 5 + 5 + 5 = 15.
    w->RollCB->setEditText(QStringLiteral("1d4"));
    feed({5, 5, 5});
    w->RollCB->showPopup();
    QAbstractItemView *list = w->RollCB->view();
    ASSERT_TRUE(list->isVisible());
    list->setCurrentIndex(list->model()->index(1, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }, vl::test::kWaitMs));
    EXPECT_EQ(w->RollCB->currentText(), QStringLiteral("3d8"));
    // The first two rolls had no queued draws, so their values are compared with themselves; only
    // the third is a fixed figure.
    EXPECT_EQ(sent, (QList<double>{sent[0], sent[1], 15}));
    // The field keeps the chosen text; leaving it rolls nothing more.
    QTest::mouseClick(w->RollResultEF->viewport(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(sent.size(), 3);
    EXPECT_EQ(w->RollCB->count(), 2);
}

// The normal button sends 11 + 4 = 15 and fills the result field. The display button puts its 3 +
// 4 = 7 on its own face. Its style is stored in lower case and still recognised, and Style()
// returns the usual spelling.
TEST_F(DiceRollerWTest, CustomButtonRollsIntoTheResultFieldOnly)
{
    setCell(0, QStringLiteral("Dice Roll Name"), Variant(QStringLiteral("Attack")));
    setCell(0, QStringLiteral("Dice Roll"), Variant(QStringLiteral("1d20+4")));
    setCell(1, QStringLiteral("Dice Roll"), Variant(QStringLiteral("2d6")));
    setCell(1, QStringLiteral("Button Style"), Variant(QStringLiteral("display button")));
    w->UpdateButtonCaptions();
    EXPECT_EQ(w->CustomDiceB[0]->Title(), QStringLiteral("Attack"));
    EXPECT_EQ(w->CustomDiceB[1]->Style(), QStringLiteral("Display Button"));

    feed({11});
    QTest::mouseClick(w->CustomDiceB[0], Qt::LeftButton);
    EXPECT_TRUE(result().contains(QStringLiteral("15"))) << result().toStdString();
    EXPECT_EQ(w->DiceResultST->text(), QStringLiteral("0"));
    EXPECT_EQ(sent, QList<double>{15});

    feed({3, 4});
    QTest::mouseClick(w->CustomDiceB[1], Qt::LeftButton);
    EXPECT_EQ(w->CustomDiceB[1]->DisplayText(), QStringLiteral("7"));
    EXPECT_TRUE(edited.isEmpty());
}

// Each script run notes the event, the result field and the button's name at that moment. The
// field is empty for the first script and holds the 6 for the second, and the send comes last, so
// a post script runs before the roll goes out.
TEST_F(DiceRollerWTest, PressRunsPreScriptRollsRunsPostScriptThenSends)
{
    QStringList trace;
    DiceRollerW::ScriptRunner() = [&](const ScriptDataPtr &, const QString &event) {
        trace.append(event + QStringLiteral(":") + result() + QStringLiteral(":")
                     + ScriptsModule::GetGlobalVariableString(QStringLiteral("CurrentButtonName")));
    };
    // Taking the current hooks and changing one member keeps the fixture's other hooks in force;
    // SetHooks puts the whole set in place.
    RollerSending::Hooks h = RollerSending::Current();
    h.sendDiceRoll = [&](const RollPtr &roll) {
        trace.append(QStringLiteral("send:%1").arg(roll->GetValue()));
        return true;
    };
    RollerSending::SetHooks(h);
    setCell(4, QStringLiteral("Dice Roll Name"), Variant(QStringLiteral("Fire")));
    setCell(4, QStringLiteral("Dice Roll"), Variant(QStringLiteral("1d8")));
    // An empty script still runs for the roll events.
    setCell(4, QStringLiteral("Pre Roll Event"), Variant(ScriptDataClass::New(QStringLiteral("DiceRoll"))));
    setCell(4, QStringLiteral("Post Roll Event"), Variant(ScriptDataClass::New(QStringLiteral("DiceRoll"))));
    w->UpdateButtonCaptions();
    feed({6});
    QTest::mouseClick(w->CustomDiceB[4], Qt::LeftButton);
    // The runner refers to the local trace, so it is removed before the first ASSERT, which could
    // end the test and leave it pointing at a variable that no longer exists.
    DiceRollerW::ScriptRunner() = nullptr;
    ASSERT_EQ(trace.size(), 3);
    EXPECT_EQ(trace[0], QStringLiteral("Pre Roll Event::Fire"));
    EXPECT_TRUE(trace[1].startsWith(QStringLiteral("Post Roll Event:"))) << trace[1].toStdString();
    EXPECT_TRUE(trace[1].contains(QStringLiteral("6"))) << trace[1].toStdString();
    EXPECT_EQ(trace[2], QStringLiteral("send:6"));
}

// Without a connection the light is white whatever the mode. With one, Off is red and private is
// yellow, the mode being read without regard to case. Nothing is refreshed in between, so the
// colour is worked out when it is asked for.
TEST_F(DiceRollerWTest, LightsFollowAFakeConnection)
{
    XMLPreferences::SetPrefString(QStringLiteral("Send_DiceRolls"), QStringLiteral("Off"), false);
    XMLPreferences::SetPrefString(QStringLiteral("Send_Sounds"), QStringLiteral("private"), false);
    EXPECT_EQ(w->SendDiceC->GetMyColor(), Color(255, 255, 255));
    RollerSending::Hooks h = RollerSending::Current();
    h.hasConnection = [] { return true; };
    RollerSending::SetHooks(h);
    EXPECT_EQ(w->SendDiceC->GetMyColor(), Color(255, 0, 0));
    EXPECT_EQ(w->SendSoundsC->GetMyColor(), Color(255, 200, 0));
}

// Off needs no connection and opens nothing. Private opens the dialog once and is stored even
// though there is still no connection after it.
TEST_F(DiceRollerWTest, ChoosingASendingModeWithoutConnectionOpensTheConnectionDialog)
{
    int dialogs = 0;
    RollerSending::Hooks h = RollerSending::Current();
    h.setupConnection = [&](QWidget *) { ++dialogs; };
    RollerSending::SetHooks(h);
    w->SendToggle_Choose(true, QStringLiteral("Off"));
    EXPECT_EQ(dialogs, 0);
    w->SendToggle_Choose(true, QStringLiteral("Private"));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(XMLPreferences::GetPrefString(QStringLiteral("Send_DiceRolls"), QString()), QStringLiteral("Private"));
}

// Button 3 has no roll, so a plain click asks for its editor; button 0 has one and needs Shift.
// The order in edited shows which click asked for which.
TEST_F(DiceRollerWTest, EmptyButtonOrShiftClickOpensTheEditorInsteadOfRolling)
{
    setCell(0, QStringLiteral("Dice Roll"), Variant(QStringLiteral("1d6")));
    w->UpdateButtonCaptions();
    QTest::mouseClick(w->CustomDiceB[3], Qt::LeftButton);
    QTest::mouseClick(w->CustomDiceB[0], Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(edited, (QList<int>{3, 0}));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(result().isEmpty());
}

TEST_F(DiceRollerWTest, AShiftClickReadAfterShiftWasLetGoStillOpensTheEditor)
{
    setCell(0, QStringLiteral("Dice Roll"), Variant(QStringLiteral("1d6")));
    w->UpdateButtonCaptions();
    Button_vl *button = w->CustomDiceB[0];
    // The click's events carry Shift; a busy program reads them once the key is up.
    QTest::keyRelease(w, Qt::Key_Shift);
    ASSERT_EQ(QGuiApplication::queryKeyboardModifiers(), Qt::NoModifier);
    // The events are built by hand because they must carry Shift while the keyboard state says
    // that no key is held. The button has to go by the modifiers in the event; asking the keyboard
    // would make this a plain click and roll 1d6.
    const QPointF at = QRectF(button->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::ShiftModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::ShiftModifier);
    // sendEvent delivers before it returns, so the results can be checked right away.
    QApplication::sendEvent(button, &press);
    QApplication::sendEvent(button, &release);
    EXPECT_EQ(edited, QList<int>{0});
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(result().isEmpty());
}

TEST_F(DiceRollerWTest, ButtonEditorAsksForRollAndNameAndStoresTheAnswer)
{
    // With the hook gone the click opens the real prompt. That is a window of its own, so it is
    // looked for among the visible top-level widgets. Its first field is the roll and its second
    // the name.
    w->editButtonHook = nullptr;
    QTest::mouseClick(w->CustomDiceB[3], Qt::LeftButton);
    MultiPrompter *prompter = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<MultiPrompter *>(top); p && p->isVisible())
            prompter = p;
    ASSERT_NE(prompter, nullptr);
    ASSERT_EQ(prompter->Fields().size(), 2);
    auto *roll = qobject_cast<QTextEdit *>(prompter->Fields()[0]);
    auto *name = qobject_cast<QTextEdit *>(prompter->Fields()[1]);
    ASSERT_TRUE(roll && name);
    roll->setPlainText(QStringLiteral("4d6"));
    name->setPlainText(QStringLiteral("Stats"));
    QTest::mouseClick(prompter->OkayB, Qt::LeftButton);
    // The answer comes back once the prompt has closed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->CustomDiceB[3]->Title() == QStringLiteral("Stats"); }, vl::test::kWaitMs));
    EXPECT_EQ(Cache_DiceSets::DiceSets_CurButtons()->ValueForKey_ByKeyPos(3, QStringLiteral("Dice Roll")).toString(),
              QStringLiteral("4d6"));
    EXPECT_EQ(w->CustomDiceB[3]->Title(), QStringLiteral("Stats"));
}

// The value goes from 0, as never set, to 10 by the reset and to 11 by one click. The click lies 5
// pixels from the right edge and 3 from the top, which hits the up arrow. Other faces are
// refreshed later by the timer, so the test checks that it is running.
TEST_F(DiceRollerWTest, CounterArrowsAndTypedValueShowInItsField)
{
    setCell(2, QStringLiteral("Dice Roll Name"), Variant(QStringLiteral("HP")));
    setCell(2, QStringLiteral("Dice Roll"), Variant(QStringLiteral("10")));
    setCell(2, QStringLiteral("Button Style"), Variant(QStringLiteral("counter")));
    w->UpdateButtonCaptions();
    Button_vl *b = w->CustomDiceB[2];
    ASSERT_NE(b->MyEditField(), nullptr);
    EXPECT_EQ(b->MyEditField()->Text(), QStringLiteral("0"));
    w->Reset_Counter(2);
    EXPECT_EQ(b->MyEditField()->Text(), QStringLiteral("10"));
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() - 5, 3));
    EXPECT_EQ(b->MyEditField()->Text(), QStringLiteral("11"));
    EXPECT_TRUE(w->UpdateButtonsTimer.isActive());
    EXPECT_TRUE(sent.isEmpty()); // counters are never sent
}

// Two more rows of 22 pixels take the content from 188 to 188 + 2 * 22 = 232. The new buttons are
// there at once while the window still grows, so the grid is checked before the wait and the
// geometry after it.
TEST_F(DiceRollerWTest, MoreRowsAnimateTheWindowOnceToItsNewHeightAndLeaveTheUnchangedSetsFileAlone)
{
    const int columns = w->Grid().columns;
    const QRect before = w->geometry();
    const QString file = Cache_DiceSets::DiceSets_CurDiceSet()->location->NativePath();
    // The notices object lives on the stack and is registered with the open windows, so it must be
    // unregistered before the test ends.
    FileNotices notices(file);
    OpenWindows::instance().registerWindow(notices);
    XMLPreferences::SetPrefInteger(QStringLiteral("Num_Dice_Rows"), 10, false);
    w->ResizeWindow();
    // The window moves there in steps; the buttons are laid out at once.
    EXPECT_EQ(w->findChildren<QVariantAnimation *>().size(), 1);
    EXPECT_EQ(w->LastButtonIndex(), columns * 10 - 1);
    Button_vl *extra = w->CustomDiceB[size_t(columns * 8)];
    EXPECT_TRUE(extra->isVisible());
    EXPECT_EQ(extra->y(), w->CustomDiceB[size_t(columns * 8 - 1)]->y() + 22);
    const QRect grown(before.left(), before.top(), before.width(), 232 + w->ContentTop());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->findChildren<QVariantAnimation *>().isEmpty(); }, vl::test::kWaitMs));
    EXPECT_EQ(w->geometry(), grown);
    // The set holds nothing new: its file is not written again.
    EXPECT_EQ(notices.count, 0);

    // The row count in force only refreshes.
    w->ResizeWindow();
    // Asking for the same row count again must start no animation and write no file.
    EXPECT_TRUE(w->findChildren<QVariantAnimation *>().isEmpty());
    EXPECT_EQ(notices.count, 0);
    OpenWindows::instance().unregisterWindow(notices);
}

TEST_F(DiceRollerWTest, RowsMenuItemRegridsTheOpenRollerAndStoresTheCount)
{
    // The menu item reaches the open roller through these hooks, so they are installed first and
    // cleared at the end.
    RollerInstall::InstallHooks();
    const int columns = w->Grid().columns;
    DiceMenuItemClass(QStringLiteral("12")).Action();
    EXPECT_EQ(XMLPreferences::GetPrefInteger(QStringLiteral("Num_Dice_Rows"), 8), 12);
    EXPECT_EQ(w->LastButtonIndex(), columns * 12 - 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->findChildren<QVariantAnimation *>().isEmpty(); }, vl::test::kWaitMs));
    // Twelve rows are four more than the eight of the base height: 188 + 4 * 22 = 276, plus the
    // menu bar.
    EXPECT_EQ(w->height(), 188 + 4 * 22 + w->ContentTop());
    // The item wrote the count to the preferences file this binary shares.
    XMLPreferences::SetPrefInteger(QStringLiteral("Num_Dice_Rows"), 8, true);
    ShellHooks::Reset();
    ScriptsModule::SetRollerHooks({});
    DICE::SetRollerHooks({});
}

// Each display button here sets a variable to a die whose draws the test
// hands out in order, so the faces show how many rolls came before each: a
// refresh rolls each button once.
TEST_F(DiceRollerWTest, DisplayButtonsThatSetAVariableAreRolledOncePerRefresh)
{
    constexpr int kDisplays = 20;
    for (int i = 0; i < kDisplays; ++i) {
        setCell(i, QStringLiteral("Dice Roll"), Variant(QStringLiteral("$n$ = 1d100")));
        setCell(i, QStringLiteral("Button Style"), Variant(QStringLiteral("Display Button")));
    }
    // The counter sits right after the display buttons, at index 20, so it takes part in the
    // refresh without using a draw.
    setCell(kDisplays, QStringLiteral("Button Style"), Variant(QStringLiteral("Counter")));
    RollerInstall::InstallHooks();
    QList<int> draws;
    // Eighty draws are enough for four passes over the twenty faces. Each pass takes the next
    // twenty numbers, so the first number on the faces tells how many passes came before.
    for (int i = 1; i <= 4 * kDisplays; ++i)
        draws.append(i);
    feed(draws);
    const auto faces = [&] {
        QStringList shown;
        for (int i = 0; i < kDisplays; ++i)
            shown.append(w->CustomDiceB[size_t(i)]->DisplayText());
        return shown;
    };
    const auto counting = [&](int from) {
        QStringList expected;
        for (int i = 0; i < kDisplays; ++i)
            expected.append(QString::number(from + i));
        return expected;
    };
    // The first pass shows 1 to 20. Setting the variable makes these faces stale, so one catch-up
    // pass follows in the event loop and shows 21 to 40. The short wait afterwards proves that
    // this second pass does not start a third.
    w->UpdateButtonCaptions();
    EXPECT_EQ(faces(), counting(1));
    // The faces shown before the variable changed catch up once, then all is quiet.
    QCoreApplication::processEvents();
    EXPECT_EQ(faces(), counting(kDisplays + 1));
    QTest::qWait(20);
    EXPECT_EQ(faces(), counting(kDisplays + 1));
    // A counter's change refreshes the same way, once.
    w->UpdateButtonsTimer.setInterval(0);
    w->CounterButtonVariable_Set(kDisplays, QStringLiteral("3"), false);
    VL_TRY_COMPARE(faces(), counting(3 * kDisplays + 1));
    ShellHooks::Reset();
    ScriptsModule::SetRollerHooks({});
    DiceSetHooks::SetRollerHooks({});
    DICE::SetRollerHooks({});
}

// The window grows to ten rows before it shrinks, so there are buttons to hide. The set's file is
// removed in between: if it exists at the end, the shrinking has written it.
TEST_F(DiceRollerWTest, FewerRowsHideButtonsShrinkTheWindowAndSaveTheSet)
{
    const int columns = w->Grid().columns;
    XMLPreferences::SetPrefInteger(QStringLiteral("Num_Dice_Rows"), 10, false);
    w->ResizeWindow();
    Button_vl *extra = w->CustomDiceB[size_t(columns * 8)];
    const QString file = Cache_DiceSets::DiceSets_CurDiceSet()->location->NativePath();
    QFile::remove(file);
    XMLPreferences::SetPrefInteger(QStringLiteral("Num_Dice_Rows"), 8, false);
    w->ResizeWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->height() == 188 + w->ContentTop(); }, vl::test::kWaitMs)) << w->height();
    EXPECT_FALSE(extra->isVisible());
    EXPECT_FALSE(extra->InUse());
    // With nine columns this stays 9 * 10 - 1 = 89. Code that walks up to LastButtonIndex
    // therefore meets hidden buttons and has to ask InUse.
    EXPECT_EQ(w->LastButtonIndex(), columns * 10 - 1); // hidden, never destroyed
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(DiceRollerWTest, OnlyTheRowCountSizesTheWindowAndItHasNoZoomButton)
{
    // Equal minimum and maximum sizes keep the user from resizing the window. The limits have to
    // move along with the animation, so the same condition must hold again at the new height.
    const auto fixedAt = [&](QSize size) {
        return w->size() == size && w->minimumSize() == size && w->maximumSize() == size;
    };
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(fixedAt(QSize(w->width(), 188 + w->ContentTop())));
    XMLPreferences::SetPrefInteger(QStringLiteral("Num_Dice_Rows"), 10, false);
    w->ResizeWindow();
    const QSize grown(w->width(), 232 + w->ContentTop());
    EXPECT_TRUE(QTest::qWaitFor([&] { return fixedAt(grown); }, vl::test::kWaitMs)) << w->height();
}

// The set's table has ten thousand rows while the grid has eight rows of buttons. The refresh must
// stop at the grid's end and must not create buttons for the rest of the table.
TEST_F(DiceRollerWTest, TenThousandRowsRefreshOnlyTheGrid)
{
    Cache_DiceSets::DiceSets_SizeButtonTable(9999);
    setCell(9999, QStringLiteral("Dice Roll"), Variant(QStringLiteral("1d4")));
    setCell(0, QStringLiteral("Dice Roll"), Variant(QStringLiteral("1d4")));
    w->UpdateButtonCaptions();
    EXPECT_EQ(w->CustomDiceB[0]->Title(), QStringLiteral("1d4"));
    EXPECT_EQ(w->LastButtonIndex(), w->Grid().columns * 8 - 1);
}

TEST_F(DiceRollerWTest, TypedCounterValueIsTakenWhenTheFieldIsLeft)
{
    Counter_EditField *field = typeIntoCounter(QStringLiteral("12.0"));
    ASSERT_TRUE(field);
    // Return gives up the focus, and the value is taken by that. The typed "12.0" is a plain
    // number, so it is stored and shown as "12" and not rolled on view.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(field->Text(), QStringLiteral("12"));
    EXPECT_EQ(CounterLogic::VariableGet(0), QStringLiteral("12"));
    EXPECT_TRUE(result().isEmpty()); // a number is not shown as a roll
}

// A value typed into a counter's field is taken as the field loses the
// focus when the roller is closed. Deleted without being closed, the roller
// runs none of its handlers as it goes: nothing is taken from a window whose
// own part is gone.
TEST_F(DiceRollerWTest, ACountersTypedValueIsTakenAsTheRollerClosesAndNotAsItIsDeleted)
{
    const QString before = CounterLogic::VariableGet(0);
    // The deleted case comes first and leaves w null, so the second round opens a new window.
    // Setting the value back to before at each start keeps the rounds independent of each other.
    for (const bool deleted : {true, false}) {
        SCOPED_TRACE(deleted ? "deleted" : "closed");
        if (!w)
            w = DiceRollerW::DiceRollerW_();
        CounterLogic::VariableSet(0, before, false, {});
        ASSERT_TRUE(typeIntoCounter(QStringLiteral("12")));
        if (deleted)
            delete w.data();
        else
            w->close();
        // After the delete the old value must still stand, although "12" was in the focused field.
        // After the close the typed one must be stored.
        EXPECT_EQ(CounterLogic::VariableGet(0), deleted ? before : QStringLiteral("12"));
    }
}

// The forbidden name stands only in a script comment and in lower case, yet it is found: the check
// reads the text and ignores case. Three repaints give one error, and a new text with another
// forbidden call gives the second.
TEST_F(DiceRollerWTest, ForbiddenPaintScriptIsReportedOncePerScriptText)
{
    auto paint = ScriptDataClass::New(QStringLiteral("DiceRoll"));
    paint->setMScriptText(QStringLiteral("// setbuttoncolor is not for painting"));
    setCell(0, QStringLiteral("Paint Event"), Variant(paint));
    setCell(0, QStringLiteral("Dice Roll Name"), Variant(QStringLiteral("Painted")));
    w->UpdateButtonCaptions();
    QImage face(115, 18, QImage::Format_ARGB32_Premultiplied);
    for (int n = 0; n < 3; ++n) {
        QPainter g(&face);
        w->CustomDiceB[0]->PaintAll(g);
    }
    EXPECT_EQ(console.errors().size(), 1) << console.errors().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(console.errors().value(0).contains(QStringLiteral("SetButtonColor")));
    paint->setMScriptText(QStringLiteral("RefreshButton"));
    {
        QPainter g(&face);
        w->CustomDiceB[0]->PaintAll(g);
    }
    EXPECT_EQ(console.errors().size(), 2);
}

// The sizes a paint script leaves to the program (-1) are the button's and
// the picture's: a small square picture covers the whole wide, low face.
// The roller holds no document: nothing it shows as it opens, paints or
// counts marks it changed, a counter and a paint script whose picture is
// refused as too large included.
TEST_F(DiceRollerWTest, ARollerWithCountersAndARefusedPictureIsNotMarkedChanged)
{
    Scripting::installHooks();
    const FolderItemPtr images = FileNames_PathsModule::ImageFolder(QStringLiteral("User_Data"));
    ASSERT_TRUE(images);
    QFile big(images->Child(QStringLiteral("huge.pgm"))->NativePath());
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // The header alone is written, without pixel data, so the file stays tiny and the picture must
    // be refused by its claimed size of 20000 by 20000.
    big.write("P5\n20000 20000\n255\n"); // claims 400 million pixels
    big.close();
    auto paint = ScriptDataClass::New(QStringLiteral("DiceRoll"));
    paint->setMScriptText(QStringLiteral("GraphicsDrawPicture(\"huge.pgm\", 0, 0, -1, -1, 0, 0, -1, -1)"));
    setCell(0, QStringLiteral("Paint Event"), Variant(paint));
    setCell(0, QStringLiteral("Dice Roll Name"), Variant(QStringLiteral("Painted")));
    setCell(1, QStringLiteral("Button Style"), Variant(QStringLiteral("Counter")));
    setCell(1, QStringLiteral("Dice Roll Name"), Variant(QStringLiteral("Arrows")));
    w->UpdateButtonCaptions();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Grabbing paints the window and so runs the paint script. The short wait lets follow-up work
    // finish before the state is checked.
    w->grab();
    QTest::qWait(50);
    // The refusal must really have been reported; without it the checks below would say nothing
    // about a refused picture.
    EXPECT_FALSE(console.errors().filter(QStringLiteral("too large")).isEmpty()) << console.errors().join(u'|').toStdString();
    EXPECT_FALSE(w->Modified());
    EXPECT_FALSE(w->windowTitle().contains(u'*') || w->isWindowModified());
    // A counter counted, as the user clicks its arrows.
    ASSERT_TRUE(w->CustomDiceB[1]->MyEditField());
    w->CustomDiceB[1]->MyEditField()->setText(QStringLiteral("3"));
    EXPECT_FALSE(w->Modified());
}

// The picture is square and the button wide and low, so the corners are red only if it is
// stretched to the button's size. Drawn at its own 40 pixels it would end well before the right
// edge.
TEST_F(DiceRollerWTest, PaintScriptPictureOfTheDefaultSizesCoversTheWholeButton)
{
    Scripting::installHooks();
    const FolderItemPtr images = FileNames_PathsModule::ImageFolder(QStringLiteral("User_Data"));
    ASSERT_TRUE(images);
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(images->Child(QStringLiteral("pic.png"))->NativePath()));
    auto paint = ScriptDataClass::New(QStringLiteral("DiceRoll"));
    paint->setMScriptText(QStringLiteral("GraphicsDrawPicture(\"pic.png\", 0, 0, -1, -1, 0, 0, -1, -1)"));
    setCell(0, QStringLiteral("Paint Event"), Variant(paint));
    setCell(0, QStringLiteral("Dice Roll Name"), Variant(QStringLiteral("Painted")));
    w->UpdateButtonCaptions();
    Button_vl *button = w->CustomDiceB[0];
    ASSERT_GT(button->width(), 40);
    const QImage face = button->grab().toImage();
    // Points one pixel inside the edge are read, at the middle, the lower right and the upper
    // right.
    const int right = face.width() - 1;
    const int bottom = face.height() - 1;
    EXPECT_EQ(face.pixelColor(right / 2, bottom / 2), QColor(Qt::red));
    EXPECT_EQ(face.pixelColor(right - 1, bottom - 1), QColor(Qt::red));
    EXPECT_EQ(face.pixelColor(right - 1, 1), QColor(Qt::red));
    EXPECT_TRUE(console.errors().isEmpty()) << console.errors().join(QLatin1Char('|')).toStdString();
}

// A photograph on a shown button: the button paints at once without it,
// and shows it once it has been decoded, with nothing else asked.
TEST_F(DiceRollerWTest, PaintScriptPhotographShowsOnTheButtonOnceDecoded)
{
    showPhotographOnFirstButton();
    if (HasFatalFailure())
        return;
    Button_vl *button = w->CustomDiceB[0];
    const QPoint centre = button->mapTo(w, button->rect().center());
    // The picture is taken from the screen, not with grab() on the button, because grab() would
    // itself make the button paint. This way the red can only come from a repaint that the
    // finished decode asked for.
    VL_TRY_COMPARE(w->screen()->grabWindow(w->winId()).toImage().pixelColor(centre), QColor(Qt::red));
    EXPECT_TRUE(console.errors().isEmpty()) << console.errors().join(QLatin1Char('|')).toStdString();
}

// The dice roller closed while a photograph for its button is decoded: the
// decode ends without harm, and a new window's button shows the picture.
TEST_F(DiceRollerWTest, PaintScriptPhotographDecodedAfterItsButtonIsGoneIsHarmless)
{
    showPhotographOnFirstButton();
    if (HasFatalFailure())
        return;
    // repaint() paints before it returns, so the decode has been started by the next line. The
    // ASSERT makes sure it is still running when the window goes; otherwise the test would not
    // reach the case it is about.
    w->CustomDiceB[0]->repaint();
    ASSERT_GT(ScriptPictures::DecodesRunning(), 0);
    w->close();
    delete w.data();
    VL_TRY_COMPARE(ScriptPictures::DecodesRunning(), 0);
    w = DiceRollerW::DiceRollerW_();
    w->UpdateButtonCaptions();
    // The new window is grabbed once and without waiting, so the decoded picture must have
    // outlived the window that asked for it.
    const QImage face = w->CustomDiceB[0]->grab().toImage();
    EXPECT_EQ(face.pixelColor(face.width() / 2, face.height() / 2), QColor(Qt::red));
}

// A paint script stopped for its run time is not run on the next repaints,
// each of which it would stall as long again, until its text changes.
TEST_F(DiceRollerWTest, PaintScriptStoppedForItsRunTimeIsNotRunAgainUntilItsTextChanges)
{
    Scripting::installHooks();
    double now = 0;
    // Each reading of the clock moves it on by half a second, so the limit of ten seconds is
    // passed after some twenty readings and the endless loop stops without a real wait.
    ScriptsModule::SetRunClock([&now] { return now += 0.5; });
    auto paint = ScriptDataClass::New(QStringLiteral("DiceRoll"));
    paint->setMScriptText(QStringLiteral("While True\nWend"));
    setCell(0, QStringLiteral("Paint Event"), Variant(paint));
    setCell(0, QStringLiteral("Dice Roll Name"), Variant(QStringLiteral("Painted")));
    w->UpdateButtonCaptions();
    const auto stops = [this] {
        return console.all().filter(QStringLiteral("The script ran for more than 10 seconds and was stopped.")).size();
    };
    QImage face(115, 18, QImage::Format_ARGB32_Premultiplied);
    for (int n = 0; n < 3; ++n) {
        QPainter g(&face);
        w->CustomDiceB[0]->PaintAll(g);
    }
    EXPECT_EQ(stops(), 1) << console.all().join(QLatin1Char('|')).toStdString();
    // One more line break at the end already makes a different text, which is enough for the
    // script to be tried again and stopped a second time.
    paint->setMScriptText(QStringLiteral("While True\nWend\n"));
    {
        QPainter g(&face);
        w->CustomDiceB[0]->PaintAll(g);
    }
    EXPECT_EQ(stops(), 2);
    // The clock refers to the local variable now, so it must not stay installed after the test.
    ScriptsModule::SetRunClock({});
}

// A paint script that does not compile reports its errors on the first
// repaint only, until its text changes; the button shows its caption.
TEST_F(DiceRollerWTest, PaintScriptThatDoesNotCompileIsReportedOncePerScriptText)
{
    Scripting::installHooks();
    setCell(0, QStringLiteral("Dice Roll Name"), Variant(QStringLiteral("Painted")));
    w->UpdateButtonCaptions();
    // The caption face is painted before a script is set and serves as the measure for the later
    // repaints.
    const QImage captionOnly = paintedFace();
    auto paint = ScriptDataClass::New(QStringLiteral("DiceRoll"));
    paint->setMScriptText(QStringLiteral("Dim x As\nGraphicsFillRect(0, 0, 10, 10"));
    setCell(0, QStringLiteral("Paint Event"), Variant(paint));
    w->UpdateButtonCaptions();
    paintedFace();
    // The whole console is kept after the first repaint. The next three must add no line at all,
    // and the changed text must add some.
    const QStringList first = console.all();
    ASSERT_FALSE(first.isEmpty());
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(paintedFace() == captionOnly) << "repaint " << n << " shows no caption";
    EXPECT_EQ(console.all(), first);
    paint->setMScriptText(QStringLiteral("Dim y As\n"));
    paintedFace();
    EXPECT_GT(console.all().size(), first.size());
}

// A paint script whose library does not compile shows the caption; once
// the library is mended, the next repaint draws the script's face, though
// the paint script's own text did not change.
TEST_F(DiceRollerWTest, PaintScriptRunsAgainOnceItsLibraryIsMended)
{
    Scripting::installHooks();
    const QString folder = dataPath(QStringLiteral("User_Data/Scripts/Libraries"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Writes the library file anew. The first text breaks off inside the parameter list and does
    // not compile; the second is a complete, empty Sub.
    const auto writeLibrary = [&folder](const QString &text) {
        const ScriptDataPtr library = ScriptDataClass::New(QStringLiteral("Menu"));
        library->setMScriptText(text);
        return library->WriteToFile(FolderItem::fromPath(folder + QStringLiteral("/Shapes.xml")));
    };
    ASSERT_TRUE(writeLibrary(QStringLiteral("Sub Box(\n")));
    setCell(0, QStringLiteral("Dice Roll Name"), Variant(QStringLiteral("Painted")));
    w->UpdateButtonCaptions();
    const QImage captionOnly = paintedFace();
    auto paint = ScriptDataClass::New(QStringLiteral("DiceRoll"));
    paint->setMScriptText(QStringLiteral("GraphicsFillRect(0, 0, 115, 18)"));
    paint->setMLibraries({QStringLiteral("Shapes")});
    setCell(0, QStringLiteral("Paint Event"), Variant(paint));
    w->UpdateButtonCaptions();
    EXPECT_EQ(paintedFace(), captionOnly);
    // Only the library file changes here, and the captions are not refreshed. The next repaint has
    // to notice the mended library by itself, so the failure may not be remembered for the paint
    // script's text alone.
    ASSERT_TRUE(writeLibrary(QStringLiteral("Sub Box()\nEnd Sub\n")));
    EXPECT_NE(paintedFace(), captionOnly);
}

TEST_F(DiceRollerWTest, IncomingMessagesShowOnlyWhenConnectedAndWanted)
{
    QStringList shownTypes;
    bool connected = false;
    RollerSending::Hooks h = RollerSending::Current();
    h.hasConnection = [&] { return connected; };
    // Every name counts as the user's own here, so the dice roll below is taken for one that the
    // roller has already shown.
    h.isMe = [](const QString &) { return true; };
    h.showMessage = [&](QTextEdit *field, const MessageClassPtr &message, QWidget *) {
        field->append(QStringLiteral("shown"));
        shownTypes.append(QString::number(message->MessageType()));
    };
    RollerSending::SetHooks(h);
    auto chat = std::make_shared<MessageClass>();
    chat->CreateAs_InternalTextMessage(QStringLiteral("hello"), Color(0, 0, 0), 0);
    auto ownRoll = std::make_shared<MessageClass>();
    feed({3});
    ASSERT_TRUE(ownRoll->CreateAs_DiceRoll(roll(QStringLiteral("1d6"), true), QString(), 0, QStringLiteral("Public")));

    // The same chat message is offered three times: without a connection, with the preference off
    // and with both in place. Only the third may reach showMessage, and the user's own roll
    // between them may not.
    w->ReceiveMessage(chat); // no connection
    connected = true;
    w->ReceiveMessage(chat); // ShowChatMessages off
    EXPECT_TRUE(shownTypes.isEmpty());
    XMLPreferences::SetPrefBoolean(QStringLiteral("ShowChatMessages"), true, false);
    w->ReceiveMessage(ownRoll); // the user's own roll is not shown twice
    w->ReceiveMessage(chat);
    EXPECT_EQ(shownTypes, QStringList{QString::number(chat->MessageType())});
    EXPECT_TRUE(w->receivesMessages == (QList<qint32>{0, 4, 1, 5, 6, 17, 20}));
}

// Lines of a megabyte in the result field: a chat line from Ann shown
// through the program's renderer, a script's output; then a short one.
// Append_Dice_Rolls says whether the second joins the first.
class DiceRollerLongLinesTest : public DiceRollerWTest
{
protected:
    void SetUp() override
    {
        // The base fixture sets its own hooks, so it runs first and the hooks below are changed on
        // top of them. Ann is entered as a participant because the chat lines name her as their
        // sender.
        DiceRollerWTest::SetUp();
        scope = std::make_unique<Communications::SessionScope>(&session);
        session.CreateOwnParticipant(QStringLiteral("Me"), QStringLiteral("Me"));
        auto ann = std::make_shared<ParticipantClass>(QStringLiteral("10.0.0.2"));
        ann->SetName(QStringLiteral("Ann"));
        ann->setMScreenName(QStringLiteral("Ann"));
        session.participants = {session.participantMe, ann};
        PreferenceKeys::ReceiveMessageSound.set(false, false);
        XMLPreferences::SetPrefBoolean(QStringLiteral("ShowChatMessages"), true, false);
        RollerSending::Hooks h = RollerSending::Current();
        h.hasConnection = [] { return true; };
        h.isMe = [](const QString &name) { return name == QLatin1String("Me"); };
        // Messages go through the program's own renderer here, as the cutting into pieces is what
        // these tests look at.
        h.showMessage = [](QTextEdit *field, const MessageClassPtr &message, QWidget *window) {
            Communications::AddTextMessageToEditField(field, message, window);
        };
        RollerSending::SetHooks(h);
        big.reserve(1 << 20);
        // Whole alphabets are added until the text has at least 1048576 characters, which gives
        // 1048580, as 26 does not divide the target. The last four are then cut off.
        while (big.size() < (1 << 20))
            big += QStringLiteral("abcdefghijklmnopqrstuvwxyz");
        big.truncate(1 << 20);
    }
    void TearDown() override
    {
        // The window goes first and the session scope after it, so the session is still in place
        // while the roller closes.
        DiceRollerWTest::TearDown();
        scope.reset();
    }
    static MessageClassPtr chatLine(const QString &text)
    {
        auto m = std::make_shared<MessageClass>();
        const StyledTextPtr styled = StyledText::create();
        styled->SetText(text);
        m->CreateAs_SendText(styled, nullptr, true);
        // The sender is set after the message has been created, so that it counts as Ann's and not
        // as the user's own.
        m->SetValue(QStringLiteral("Sender"), QStringLiteral("Ann"));
        return m;
    }
    // What the user gets on copying the whole field.
    QString copied() const
    {
        // The text is read from the clipboard and not with toPlainText, since the field holds a
        // long line as several paragraphs and copying has to join them again.
        w->RollResultEF->selectAll();
        w->RollResultEF->copy();
        return QApplication::clipboard()->text();
    }
    int longestParagraph() const
    {
        int longest = 0;
        // A block's length includes its separator, so one is taken off to get the number of
        // characters.
        for (QTextBlock b = w->RollResultEF->document()->begin(); b.isValid(); b = b.next())
            longest = std::max(longest, b.length() - 1);
        return longest;
    }

    Communications::Session session;
    std::unique_ptr<Communications::SessionScope> scope;
    QString big;
};

TEST_F(DiceRollerLongLinesTest, AMegabyteChatLineIsShownInPiecesAndCopiedWhole)
{
    w->ReceiveMessage(chatLine(big));
    saveScreen(QStringLiteral("dice_roller_megabyte_chat_line"));
    EXPECT_LE(longestParagraph(), DisplayPieces::kLongestPiece);
    const QString text = copied();
    // Only the end is compared, which leaves room for anything the renderer puts before the
    // sender's name.
    EXPECT_TRUE(text.endsWith(QStringLiteral("[Ann] ") + big)) << text.left(200).toStdString();
}

TEST_F(DiceRollerLongLinesTest, TheNextShortLineReplacesAMegabyteLineOrFollowsItWhole)
{
    w->ReceiveMessage(chatLine(big));
    w->ReceiveMessage(chatLine(QStringLiteral("and one more thing")));
    EXPECT_TRUE(result().endsWith(QStringLiteral("[Ann] and one more thing"))) << result().left(200).toStdString();
    // The first hundred characters are enough to show that no piece of the long line was left
    // behind when the short one replaced it.
    EXPECT_FALSE(result().contains(big.left(100)));

    XMLPreferences::SetPrefBoolean(QStringLiteral("Append_Dice_Rolls"), true, false);
    w->ReceiveMessage(chatLine(big));
    w->ReceiveMessage(chatLine(QStringLiteral("and one more thing")));
    // With appending on, both lines stay with an empty line between them. The breaks made by
    // cutting into pieces must not appear in the copy, while this real one must.
    EXPECT_TRUE(copied().endsWith(QStringLiteral("[Ann] ") + big + QStringLiteral("\n\n[Ann] and one more thing")));
    EXPECT_LE(longestParagraph(), DisplayPieces::kLongestPiece);
}

TEST_F(DiceRollerLongLinesTest, AMegabyteScriptOutputIsShownInPiecesAndCopiedWhole)
{
    // As a script's OutputText shows its text, replacing and then appending.
    const StyledTextPtr output = StyledText::create();
    output->SetText(big);
    DICE::ShowResult(output, w->DiceTargetFields(0), 0, false);
    EXPECT_LE(longestParagraph(), DisplayPieces::kLongestPiece);
    EXPECT_EQ(copied(), big);
    // The last argument chooses between replacing and appending. The result is the text twice with
    // an empty line between, again with no paragraph above the limit.
    DICE::ShowResult(output, w->DiceTargetFields(0), 0, true);
    EXPECT_LE(longestParagraph(), DisplayPieces::kLongestPiece);
    EXPECT_EQ(copied(), big + QStringLiteral("\n\n") + big);
    // Too many runs to keep their styles: the plain text, in pieces too.
    w->DiceTargetFields(0).front()->SetText(big);
    EXPECT_LE(longestParagraph(), DisplayPieces::kLongestPiece);
    EXPECT_EQ(copied(), big);
}

// The second click must bring back the window that is already open, so the pointer stays the same.
// Closing the roller then closes it too, whether it is hidden or destroyed.
TEST_F(DiceRollerWTest, OracleButtonOpensOneOracleAndClosingTheRollerClosesIt)
{
    QTest::mouseClick(w->VL_button, Qt::LeftButton);
    ASSERT_TRUE(w->myVellomarW);
    QPointer<QWidget> first = w->myVellomarW;
    QTest::mouseClick(w->VL_button, Qt::LeftButton);
    EXPECT_EQ(w->myVellomarW, first);
    w->close();
    EXPECT_TRUE(!first || !first->isVisible());
}

TEST_F(DiceRollerWTest, ScreenshotOfAllStyles)
{
    // The two lists run in step, one style and one colour for each button. The last style is
    // empty, so that a button without a style is in the picture too.
    const char *styles[] = {"Style 1", "Style 2", "Style 3", "Style 4", "Display Button", "Counter", ""};
    const QRgb colours[] = {0xFF0000, 0x3366CC, 0xFFFF00, 0x00AA55, 0xCCCCCC, 0xFFFFFF, 0x777777};
    for (int i = 0; i < 7; ++i) {
        setCell(i, QStringLiteral("Dice Roll Name"), Variant(QStringLiteral("Button %1").arg(i + 1)));
        setCell(i, QStringLiteral("Dice Roll"), Variant(QStringLiteral("1d%1").arg(4 + 2 * i)));
        setCell(i, QStringLiteral("Button Style"), Variant(QString::fromUtf8(styles[i])));
        setCell(i, QStringLiteral("Button Color"), Variant(Color::fromRgb(colours[i])));
    }
    // A second counter whose value is wider than its field shows its last digits.
    setCell(7, QStringLiteral("Dice Roll Name"), Variant(QStringLiteral("Gold")));
    setCell(7, QStringLiteral("Button Style"), Variant(QStringLiteral("Counter")));
    w->UpdateButtonCaptions();
    w->CounterButtonVariable_Set(7, QStringLiteral("1234567"), false);
    w->UpdateButtonCaptions();
    typeAndReturn(QStringLiteral("2d6+3"));
    typeAndReturn(QStringLiteral("1d100"));
    feed({5});
    QTest::mouseClick(die(20), Qt::LeftButton);
    // The press without a release keeps button 1 held down for the screenshot, and the drag flag
    // does the same for button 2's frame.
    QTest::mousePress(w->CustomDiceB[1], Qt::LeftButton);
    w->CustomDiceB[2]->setDragIsOver(true);
    saveScreen(QStringLiteral("roller_window_styles"));
    // The button under a drag wears the blue frame on top of its face.
    const QImage face = w->CustomDiceB[2]->grab().toImage();
    EXPECT_EQ(face.pixelColor(1, face.height() / 2), QColor(0x00, 0x55, 0xFF));
    // The release lies outside the button, so the press ends without counting as a click and
    // nothing is rolled.
    QTest::mouseRelease(w->CustomDiceB[1], Qt::LeftButton, {}, QPoint(-50, -50));
    w->RollCB->showPopup();
    // The open list is a window of its own and would be missing from a grab of the roller, so its
    // top-level window is found through the view and saved separately.
    QWidget *popup = w->RollCB->view()->window();
    ASSERT_TRUE(popup->isVisible());
    popup->grab().save(QStringLiteral(VL_SCREENS_DIR "/roller_history_open.png"));
    EXPECT_EQ(w->RollCB->count(), 2);
    w->RollCB->hidePopup();
}

TEST_F(DiceRollerWTest, ScreenshotOfTheDiceMenuOpenedFromTheBar)
{
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QMenuBar *bar = w->WindowMenuBar();
    QAction *dice = bar->actions().value(3);
    ASSERT_TRUE(dice && dice->menu());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(dice).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dice->menu()->isVisible(); }, vl::test::kWaitMs));
    // The window with the open menu drawn over it where it shows.
    QImage shot = w->grab().toImage();
    // The menu is a separate window with a position on the screen. Taking off the roller's own
    // origin gives its place in the grabbed picture.
    const QPoint at = dice->menu()->pos() - w->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(at.y(), w->ContentTop()); // the menu drops from the bar
    {
        // The painter lives in its own block, so it has finished with the image before the image
        // is saved.
        QPainter g(&shot);
        g.drawPixmap(at, dice->menu()->grab());
    }
    QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
    shot.save(QStringLiteral(VL_SCREENS_DIR "/roller_menu_bar_dice.png"));
    dice->menu()->hide();
}

} // namespace
