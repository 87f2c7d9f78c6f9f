// Another program's text pasted into a table's cell on a desktop: it is read
// while the window goes on, so an owner that answers late still gives it,
// beside the grid and in place; keys typed right after a paste of a megabyte
// land after it, and the cell keeps it all. Input that comes while the text
// is still coming (keys, a menu key, a close) is kept under a busy cursor and
// follows the paste; an owner that never answers or Escape leaves nothing
// pasted, which the message console tells, and the keys go on.
#include "desktopmouse.h"
#include "desktopquestions.h"
#include "slowowner.h"

#include "core/prompts.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicesetclass.h"
#include "platform/clock.h"
#include "platform/idlework.h"
#include "roller/dicerollerw.h"
#include "ui/controls/celltextfield.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/controls/vl_modellistbox.h"
#include "ui/shell/menubar.h"
#include "ui/tableeditor/tableeditorw.h"
#include "ui/windows/msgconsolew.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

namespace {

class TablePasteOnDesktop : public Desktop::ProgramOnDesktop
{
protected:
    // The dice set's variables in a table editor in front.
    TableEditorW *variables()
    {
        DiceRollerW *roller = DiceRollerW::IfOpen();
        if (!roller)
            return nullptr;
        roller->EditDiceSetTable(QStringLiteral("Edit Variables..."));
        TableEditorW *editor = nullptr;
        if (!QTest::qWaitFor([&] { return (editor = shown<TableEditorW>()) != nullptr; }, vl::test::kWaitMs))
            return nullptr;
        return Desktop::WaitMapped(editor) && Desktop::WaitActive(editor) ? editor : nullptr;
    }
    static QPoint centre(TableEditorW *editor, int row, int column)
    {
        return editor->TableLB->visualRect(editor->TableLB->model()->index(row, column)).center();
    }
    // The first variable's value opened for keys: in place, or in the
    // field beside the grid.
    static bool open(TableEditorW *editor, bool inPlace)
    {
        if (inPlace) {
            if (!Desktop::ClickAt(editor->TableLB->viewport(), centre(editor, 2, 0), 1, 2))
                return false;
            return QTest::qWaitFor([editor] { return editor->TableLB->ActiveEditor() != nullptr; }, vl::test::kWaitMs);
        }
        if (!Desktop::ClickAt(editor->TableLB->viewport(), centre(editor, 2, 0)) || !Desktop::TypeKeys({"Tab"}))
            return false;
        return QTest::qWaitFor([editor] { return editor->TextEF->hasFocus(); }, vl::test::kWaitMs);
    }
    // The first variable, long, shown in the field for long cells: in place,
    // or beside the grid (not clicked into); that field, or null.
    static QWidget *longField(TableEditorW *editor, bool inPlace)
    {
        if (inPlace)
            return open(editor, true) ? editor->TableLB->ActiveEditor() : nullptr;
        if (!Desktop::ClickAt(editor->TableLB->viewport(), centre(editor, 2, 0))
            || !QTest::qWaitFor([editor] { return editor->LongEF && editor->LongEF->isVisible(); },
                                vl::test::kWaitMs))
            return nullptr;
        return editor->LongEF;
    }
    // Return ends an edit in place, the cell's text kept.
    static void endInPlace(TableEditorW *editor)
    {
        ASSERT_TRUE(Desktop::TypeKeys({"Return"}));
        VL_TRY_VERIFY(!editor->TableLB->ActiveEditor());
    }
    // The first variable made short again ("x"), in place.
    static void makeShort(TableEditorW *editor)
    {
        ASSERT_TRUE(open(editor, true));
        ASSERT_TRUE(Desktop::TypeKeys({"ctrl+a", "x", "Return"}));
        VL_TRY_COMPARE(editor->CellValue(2, 0).toString(), QStringLiteral("x"));
    }
    // The first variable made text by another program's paste, in place,
    // and the edit ended.
    static void makeLong(TableEditorW *editor, const QString &text)
    {
        Desktop::SetClipboardFromOutside(text);
        ASSERT_TRUE(open(editor, true));
        ASSERT_TRUE(Desktop::TypeKeys({"ctrl+a", "ctrl+v", "Return"}));
        VL_TRY_COMPARE(editor->CellValue(2, 0).toString(), text);
        VL_TRY_VERIFY(!editor->TableLB->ActiveEditor());
    }
    // The first variable holds the pasted text and, after it, the keys
    // "a", "b", space and "c" typed right after the paste.
    static void expectKeysAfter(TableEditorW *editor, const QString &pasted)
    {
        VL_TRY_COMPARE(editor->CellValue(2, 0).toString().size(), pasted.size() + 4);
        EXPECT_TRUE(editor->CellValue(2, 0).toString() == pasted + QStringLiteral("ab c"))
            << editor->CellValue(2, 0).toString().right(8).toStdString();
    }
    // The first variable's value beside the grid, "x" typed into it, and a
    // paste begun from an owner that has been asked for its text.
    static void pasteFrom(TableEditorW *editor, const Desktop::SlowClipboardOwner &owner)
    {
        ASSERT_TRUE(open(editor, false));
        ASSERT_TRUE(Desktop::TypeKeys({"ctrl+a", "x"}));
        VL_TRY_COMPARE(editor->CellValue(2, 0).toString(), QStringLiteral("x"));
        ASSERT_TRUE(owner.owns());
        ASSERT_TRUE(Desktop::TypeKeys({"ctrl+v"}));
        VL_TRY_COMPARE(owner.asked(), 1);
    }
    static bool waitingShown()
    {
        return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::BusyCursor;
    }
    // The message console shows the message, and no modal box does.
    static void expectConsoleSays(const QString &message)
    {
        VL_TRY_VERIFY(MsgConsoleW::Console() && MsgConsoleW::Console()->isVisible());
        VL_TRY_COMPARE(MsgConsoleW::Console()->MessageEF->toPlainText(), message);
        EXPECT_FALSE(QApplication::activeModalWidget());
    }
    static QByteArray setFile()
    {
        QFile file(Cache_DiceSets::DiceSets_CurDiceSet()->location->AbsolutePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Sees a key typed into a field; installed after a paste has begun, it sees
// the key before the paste does.
class KeySeen : public QObject
{
public:
    explicit KeySeen(int key) : mKey(key) { qApp->installEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && watched->isWidgetType()
            && static_cast<QKeyEvent *>(event)->key() == mKey)
            seen = true;
        return false;
    }

private:
    int mKey;
};

TEST_F(TablePasteOnDesktop, TextOfAnOwnerThatAnswersLateIsPastedBesideTheGridAndInPlace)
{
    TableEditorW *editor = variables();
    ASSERT_TRUE(editor);
    for (const bool inPlace : {false, true}) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(testing::Message() << (inPlace ? "in place, " : "beside the grid, ") << round);
            ASSERT_TRUE(open(editor, inPlace));
            const QString text = QStringLiteral("late%1").arg(round);
            Desktop::SlowClipboardOwner owner(text);
            ASSERT_TRUE(owner.owns());
            ASSERT_TRUE(Desktop::TypeKeys({"ctrl+a", "ctrl+v"}));
            // In place, Return ends the edit; beside the grid it would begin a line.
            if (inPlace)
                ASSERT_TRUE(Desktop::TypeKeys({"Return"}));
            VL_TRY_COMPARE(editor->CellValue(2, 0).toString(), text);
            EXPECT_EQ(owner.given(), 1);
        }
    }
}

TEST_F(TablePasteOnDesktop, KeysTypedRightAfterAPasteOfAMegabyteLandAfterIt)
{
    TableEditorW *editor = variables();
    ASSERT_TRUE(editor);
    const QString big = QString(1'000'000, u'q');
    Desktop::SetClipboardFromOutside(big);
    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "in place" : "beside the grid");
        ASSERT_TRUE(open(editor, inPlace));
        ASSERT_TRUE(Desktop::TypeKeys({"ctrl+a", "ctrl+v", "a", "b", "space", "c"}));
        ASSERT_NO_FATAL_FAILURE(expectKeysAfter(editor, big));
        if (!inPlace)
            continue;
        ASSERT_NO_FATAL_FAILURE(endInPlace(editor));
        EXPECT_TRUE(editor->CellValue(2, 0).toString() == big + QStringLiteral("ab c"));
        // Short again, for the field beside the grid.
        ASSERT_NO_FATAL_FAILURE(makeShort(editor));
    }
}

TEST_F(TablePasteOnDesktop, KeysTypedWhileALongTextIsStillComingGoIntoTheFieldForLongCellsAfterIt)
{
    TableEditorW *editor = variables();
    ASSERT_TRUE(editor);
    const QString longText = QString(100'000, u'w');
    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "in place" : "beside the grid");
        ASSERT_TRUE(open(editor, inPlace));
        ASSERT_TRUE(Desktop::TypeKeys({"ctrl+a", "x"}));
        VL_TRY_COMPARE(editor->CellValue(2, 0).toString(), QStringLiteral("x"));
        {
            // The keys come while the owner still keeps the text back: the
            // paste lands first and turns the cell long, and they follow it.
            Desktop::SlowClipboardOwner owner(longText, Desktop::SlowClipboardOwner::Answers::AfterAWhile);
            ASSERT_TRUE(owner.owns());
            ASSERT_TRUE(Desktop::TypeKeys({"ctrl+a", "ctrl+v", "a", "b", "space", "c"}));
            ASSERT_NO_FATAL_FAILURE(expectKeysAfter(editor, longText));
        }
        if (inPlace)
            ASSERT_NO_FATAL_FAILURE(endInPlace(editor));
        // Short again for the next round.
        ASSERT_NO_FATAL_FAILURE(makeShort(editor));
    }
}

TEST_F(TablePasteOnDesktop, KeysHeldDuringASaveAfterAPasteThatMakesTheCellLongGoOnInTheFieldForLongCells)
{
    TableEditorW *editor = variables();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(open(editor, true));
    ASSERT_TRUE(Desktop::TypeKeys({"ctrl+a", "x"}));
    VL_TRY_COMPARE(editor->CellValue(2, 0).toString(), QStringLiteral("x"));
    const QString longText = QString(100'000, u'w');
    Desktop::SetClipboardFromOutside(longText);
    editor->SlicedTableCells = 0; // saved in slices
    {
        // Each step of the save a slice of its own: the keys come while the
        // save holds them, and the paste among them is read once it is over.
        double now = 0;
        Clock::setMicrosecondsSource([&now] { return now += 150000; });
        ASSERT_TRUE(editor->WriteFile());
        for (const auto &[key, modifiers] : {std::pair{Qt::Key_A, Qt::ControlModifier},
                                             std::pair{Qt::Key_V, Qt::ControlModifier},
                                             std::pair{Qt::Key_A, Qt::NoModifier}, std::pair{Qt::Key_B, Qt::NoModifier},
                                             std::pair{Qt::Key_Space, Qt::NoModifier},
                                             std::pair{Qt::Key_C, Qt::NoModifier}}) {
            QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : editor;
            QTest::keyClick(focus, key, modifiers);
        }
        const bool heldThroughout = editor->Busy();
        const bool saved = QTest::qWaitFor([editor] { return !editor->Busy(); }, vl::test::kWaitMs);
        Clock::setMicrosecondsSource({});
        ASSERT_TRUE(heldThroughout);
        ASSERT_TRUE(saved);
    }
    ASSERT_NO_FATAL_FAILURE(expectKeysAfter(editor, longText));
    EXPECT_TRUE(qobject_cast<CellTextField *>(editor->TableLB->ActiveEditor()));
}

TEST_F(TablePasteOnDesktop, TheMiddleButtonPastesAnotherProgramsSelectionIntoTheFieldForLongCells)
{
    TableEditorW *editor = variables();
    ASSERT_TRUE(editor);
    ASSERT_NO_FATAL_FAILURE(makeLong(editor, QString(40'000, u'v')));
    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "in place" : "beside the grid");
        const QString before = editor->CellValue(2, 0).toString();
        QWidget *field = longField(editor, inPlace);
        ASSERT_TRUE(qobject_cast<CellTextField *>(field));
        Desktop::SetClipboardFromOutside(QStringLiteral("MID"), 0, QClipboard::Selection);
        ASSERT_TRUE(Desktop::ClickAt(field, QPoint(12, field->height() / 2), 2));
        VL_TRY_COMPARE(editor->CellValue(2, 0).toString().size(), before.size() + 3);
        EXPECT_EQ(editor->CellValue(2, 0).toString().count(QStringLiteral("MID")), inPlace ? 1 : 2);
        if (inPlace)
            ASSERT_NO_FATAL_FAILURE(endInPlace(editor));
    }
}

// What is selected in the field for long cells, by the Shift keys, by
// Select All or by the mouse, is what another program's middle-button paste
// gets, beside the grid and in place.
TEST_F(TablePasteOnDesktop, WhatIsSelectedInTheFieldForLongCellsIsTheSelectionOtherProgramsPaste)
{
    TableEditorW *editor = variables();
    ASSERT_TRUE(editor);
    const QString longText = QStringLiteral("Start") + QString(40'000, u'v') + QStringLiteral("End");
    ASSERT_NO_FATAL_FAILURE(makeLong(editor, longText));
    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "in place" : "beside the grid");
        QWidget *field = longField(editor, inPlace);
        ASSERT_TRUE(qobject_cast<CellTextField *>(field));
        if (!inPlace)
            ASSERT_TRUE(Desktop::ClickAt(field, QPoint(12, field->height() / 2)));
        ASSERT_TRUE(Desktop::TypeKeys({"ctrl+Home", "shift+Right", "shift+Right", "shift+Right"}));
        VL_TRY_COMPARE(Desktop::ClipboardAsOthersSeeIt(QClipboard::Selection), QStringLiteral("Sta"));
        ASSERT_TRUE(Desktop::TypeKeys({"ctrl+a"}));
        VL_TRY_COMPARE(Desktop::ClipboardAsOthersSeeIt(QClipboard::Selection).size(), longText.size());
        // A double click selects the word under it.
        ASSERT_TRUE(Desktop::TypeKeys({"ctrl+Home"}));
        ASSERT_TRUE(Desktop::ClickAt(field, QPoint(8, field->height() / 2), 1, 2));
        VL_TRY_VERIFY(Desktop::ClipboardAsOthersSeeIt(QClipboard::Selection).startsWith(QStringLiteral("Startvvv")));
        if (inPlace)
            ASSERT_NO_FATAL_FAILURE(endInPlace(editor));
    }
    EXPECT_EQ(editor->CellValue(2, 0).toString(), longText);
}

TEST_F(TablePasteOnDesktop, AKeyTypedWhileTheOwnerIsSilentReachesTheFieldOnceThePasteIsGivenUpAndTheConsoleSaysSo)
{
    TableEditorW *editor = variables();
    ASSERT_TRUE(editor);
    Desktop::SlowClipboardOwner owner(QStringLiteral("never"), Desktop::SlowClipboardOwner::Answers::Never);
    ASSERT_NO_FATAL_FAILURE(pasteFrom(editor, owner));
    // The window goes on meanwhile: a timer fires after the key came and
    // before it reached the field.
    KeySeen key(Qt::Key_K);
    bool ranWhileWaiting = false;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (key.seen && editor->CellValue(2, 0).toString() == QStringLiteral("x"))
            ranWhileWaiting = true;
    });
    ticks.start(50);
    ASSERT_TRUE(Desktop::TypeKeys({"k"}));
    VL_TRY_COMPARE(editor->CellValue(2, 0).toString(), QStringLiteral("xk"));
    EXPECT_TRUE(ranWhileWaiting);
    EXPECT_FALSE(waitingShown());
    ASSERT_NO_FATAL_FAILURE(
        expectConsoleSays(QStringLiteral("The paste was not made: the program that copied the text stopped answering.")));
}

TEST_F(TablePasteOnDesktop, KeysAndAMenuKeyTypedWhileASlowOwnerSendsLandAfterThePasteInOrderAndInTheSavedFile)
{
    TableEditorW *editor = variables();
    ASSERT_TRUE(editor);
    Desktop::SlowClipboardOwner owner(QStringLiteral("slow"), Desktop::SlowClipboardOwner::Answers::WhenLetGo);
    ASSERT_NO_FATAL_FAILURE(pasteFrom(editor, owner));
    ASSERT_TRUE(Desktop::TypeKeys({"a", "ctrl+s", "b"}));
    // Kept, under a busy cursor, until the text has come.
    ASSERT_TRUE(QTest::qWaitFor(waitingShown, vl::test::kWaitMs));
    EXPECT_EQ(editor->CellValue(2, 0).toString(), QStringLiteral("x"));
    owner.letGo();
    VL_TRY_COMPARE(editor->CellValue(2, 0).toString(), QStringLiteral("xslowab"));
    VL_TRY_VERIFY(!editor->Busy());
    EXPECT_TRUE(setFile().contains(">xslowa<")) << "Ctrl+S saved the paste and the key before it";
    EXPECT_FALSE(waitingShown());
}

TEST_F(TablePasteOnDesktop, EscapeDuringASlowPasteLeavesNothingPastedTheConsoleSaysSoAndTheKeysAfterGoOn)
{
    TableEditorW *editor = variables();
    ASSERT_TRUE(editor);
    Desktop::SlowClipboardOwner owner(QStringLiteral("slow"), Desktop::SlowClipboardOwner::Answers::WhenLetGo);
    ASSERT_NO_FATAL_FAILURE(pasteFrom(editor, owner));
    ASSERT_TRUE(Desktop::TypeKeys({"y", "Escape", "z"}));
    VL_TRY_COMPARE(editor->CellValue(2, 0).toString(), QStringLiteral("xyz"));
    EXPECT_FALSE(waitingShown());
    ASSERT_NO_FATAL_FAILURE(expectConsoleSays(QStringLiteral("The paste was stopped: nothing was pasted.")));
    // Nor does the text come later.
    owner.letGo();
    ASSERT_TRUE(Desktop::TypeKeys({"w"}));
    VL_TRY_COMPARE(editor->CellValue(2, 0).toString(), QStringLiteral("xyzw"));
}

// The window's close by the window manager (Alt+F4), by File > Close's key
// or by File > Quit's, while the text is coming: the paste lands, then the
// save question asks about the text with it.
TEST_F(TablePasteOnDesktop, ACloseDuringASlowPasteLandsThePasteThenAsksToSave)
{
    for (const QString &closeKey : {QStringLiteral("alt+F4"), QStringLiteral("ctrl+w"), QStringLiteral("ctrl+q")}) {
        SCOPED_TRACE(closeKey.toStdString());
        const QPointer<TableEditorW> editor = variables();
        ASSERT_TRUE(editor);
        Desktop::SlowClipboardOwner owner(QStringLiteral("slow"), Desktop::SlowClipboardOwner::Answers::WhenLetGo);
        ASSERT_NO_FATAL_FAILURE(pasteFrom(editor, owner));
        // Cancel (Escape) at the question keeps the window.
        QStringList seen;
        Desktop::QuestionKeys answers({QStringLiteral("Escape")}, [&](QMessageBox *box) {
            seen << box->text() + QStringLiteral(" | ") + editor->CellValue(2, 0).toString();
        });
        ASSERT_TRUE(Desktop::TypeKeys({closeKey}));
        ASSERT_TRUE(QTest::qWaitFor(waitingShown, vl::test::kWaitMs));
        owner.letGo();
        VL_TRY_VERIFY(answers.done() && !seen.isEmpty());
        EXPECT_EQ(seen, QStringList{QStringLiteral("Do you want to save changes to Default Set.xml before closing? | "
                                                   "xslow")});
        // Out of the way of the next round's question.
        ASSERT_TRUE(editor && editor->isVisible());
        editor->setModified(false);
        editor->close();
        VL_TRY_VERIFY(!editor || !editor->isVisible());
    }
}

// Clicks made while the text is still coming go, after it, to what is under
// them then, as made then: a click on the next cell and then on its field
// give that field the keys typed after them; a click on File and then on
// Quit quits (its question asked with the paste in).
TEST_F(TablePasteOnDesktop, ClicksWhileASlowOwnerSendsActOnWhatIsUnderThemOnceThePasteIsIn)
{
    TableEditorW *editor = variables();
    ASSERT_TRUE(editor);
    ASSERT_GT(editor->TableLB->model()->columnCount(), 1);
    const QString next = editor->CellValue(2, 1).toString();
    {
        Desktop::SlowClipboardOwner owner(QStringLiteral("slow"), Desktop::SlowClipboardOwner::Answers::WhenLetGo);
        ASSERT_NO_FATAL_FAILURE(pasteFrom(editor, owner));
        ASSERT_TRUE(Desktop::ClickAt(editor->TableLB->viewport(), centre(editor, 2, 1)));
        ASSERT_TRUE(Desktop::ClickAt(editor->TextEF, editor->TextEF->rect().center()));
        ASSERT_TRUE(Desktop::TypeKeys({"ctrl+End", "k", "q"}));
        ASSERT_TRUE(QTest::qWaitFor(waitingShown, vl::test::kWaitMs));
        owner.letGo();
        VL_TRY_COMPARE(editor->CellValue(2, 1).toString(), next + QStringLiteral("kq"));
        EXPECT_EQ(editor->CellValue(2, 0).toString(), QStringLiteral("xslow"));
    }
    // Where Quit shows in the File menu of the window.
    QMenuBar *bar = editor->WindowMenuBar();
    ASSERT_TRUE(bar);
    QMenu *file = Menu1::instance()->Menu(QStringLiteral("FileMenu"));
    QAction *quit = Menu1::instance()->Item(QStringLiteral("FileQuit"));
    ASSERT_TRUE(file && quit);
    ASSERT_TRUE(Desktop::ClickAt(bar, Desktop::TitleOf(bar, 0)));
    VL_TRY_VERIFY(file->isVisible());
    const QPoint quitAt = file->mapToGlobal(file->actionGeometry(quit).center());
    ASSERT_TRUE(Desktop::TypeKeys({"Escape"}));
    VL_TRY_VERIFY(!file->isVisible());
    Desktop::SlowClipboardOwner owner(QStringLiteral("more"), Desktop::SlowClipboardOwner::Answers::WhenLetGo);
    ASSERT_NO_FATAL_FAILURE(pasteFrom(editor, owner));
    ASSERT_TRUE(Desktop::ClickAt(bar, Desktop::TitleOf(bar, 0)));
    ASSERT_TRUE(Desktop::Xdotool({QStringLiteral("mousemove"), QString::number(quitAt.x()), QString::number(quitAt.y()),
                                  QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(QTest::qWaitFor(waitingShown, vl::test::kWaitMs));
    EXPECT_FALSE(file->isVisible());
    // Cancel at the question keeps the program and the window.
    QStringList seen;
    Desktop::QuestionKeys answers({QStringLiteral("Escape")}, [&](QMessageBox *box) {
        seen << box->text() + QStringLiteral(" | ") + editor->CellValue(2, 0).toString();
    });
    owner.letGo();
    VL_TRY_VERIFY(answers.done() && !seen.isEmpty());
    EXPECT_EQ(seen, QStringList{QStringLiteral("Do you want to save changes to Default Set.xml before closing? | "
                                               "xmore")});
    EXPECT_TRUE(editor && editor->isVisible());
}

// Keys kept during a paste wait, after it, for the work it set going a slice
// at a time (a long text copied to a block of its own), so that the first
// of them does not finish that work at once; then they land in order.
TEST_F(TablePasteOnDesktop, KeysKeptDuringAPasteWaitForTheWorkItSetGoingThenLand)
{
    TableEditorW *editor = variables();
    ASSERT_TRUE(editor);
    Desktop::SlowClipboardOwner owner(QStringLiteral("slow"), Desktop::SlowClipboardOwner::Answers::WhenLetGo);
    ASSERT_NO_FATAL_FAILURE(pasteFrom(editor, owner));
    ASSERT_TRUE(Desktop::TypeKeys({"a", "b"}));
    ASSERT_TRUE(QTest::qWaitFor(waitingShown, vl::test::kWaitMs));
    QTimer work;
    work.setInterval(1000);
    IdleWork::Watch(&work);
    work.start();
    owner.letGo();
    VL_TRY_COMPARE(editor->CellValue(2, 0).toString(), QStringLiteral("xslow"));
    QTest::qWait(100);
    EXPECT_EQ(editor->CellValue(2, 0).toString(), QStringLiteral("xslow"));
    EXPECT_TRUE(waitingShown());
    work.stop();
    VL_TRY_COMPARE(editor->CellValue(2, 0).toString(), QStringLiteral("xslowab"));
    EXPECT_FALSE(waitingShown());
}

// A drag over the field being pasted into, made while the text is still
// coming, selects nothing after it (the text moved under it): the keys typed
// after it follow the paste instead of replacing what the drag would select.
TEST_F(TablePasteOnDesktop, ADragInTheFieldPastedIntoWhileTheTextComesSelectsNothingAfterIt)
{
    TableEditorW *editor = variables();
    ASSERT_TRUE(editor);
    // Long enough on one line for the field for long cells, which then shows
    // the end of the line under the drag.
    const QString longText = QString(40000, QLatin1Char('w')) + QStringLiteral(" the end");
    Desktop::SlowClipboardOwner owner(longText, Desktop::SlowClipboardOwner::Answers::WhenLetGo);
    ASSERT_NO_FATAL_FAILURE(pasteFrom(editor, owner));
    const QRect field = editor->TextEF->rect();
    ASSERT_TRUE(Desktop::PressAt(editor->TextEF, QPoint(4, field.height() / 2)));
    ASSERT_TRUE(Desktop::MoveTo(editor->TextEF, QPoint(field.width() / 2, field.height() / 2)));
    ASSERT_TRUE(Desktop::MoveTo(editor->TextEF, QPoint(field.width() - 4, field.height() / 2)));
    ASSERT_TRUE(Desktop::Release());
    ASSERT_TRUE(Desktop::TypeKeys({"k"}));
    ASSERT_TRUE(QTest::qWaitFor(waitingShown, vl::test::kWaitMs));
    owner.letGo();
    VL_TRY_COMPARE(editor->CellValue(2, 0).toString().size(), longText.size() + 2);
    EXPECT_TRUE(editor->CellValue(2, 0).toString() == QStringLiteral("x") + longText + QStringLiteral("k"))
        << editor->CellValue(2, 0).toString().right(12).toStdString();
}

} // namespace

namespace {

// A paste of megabytes into the middle of a short cell (put together with
// the text around it off the window's thread, whether another program or
// this one copied it) lands there, the caret after it: a key typed next
// follows the paste, and undo takes back the key, then the paste.
TEST_F(TablePasteOnDesktop, ALongPasteIntoTheMiddleOfAShortCellLandsThereAndUndoesInSteps)
{
    TableEditorW *editor = variables();
    ASSERT_TRUE(editor);
    const QString big = QString(1'500'000, u'q') + QStringLiteral("\u00E9\U0001D11E");
    const std::pair<bool, bool> cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
    for (const auto &[own, inPlace] : cases) {
        SCOPED_TRACE(std::string(own ? "copied here, " : "copied in another program, ")
                     + (inPlace ? "in place" : "beside the grid"));
        if (own)
            QGuiApplication::clipboard()->setText(big);
        else
            Desktop::SetClipboardFromOutside(big);
        ASSERT_TRUE(open(editor, inPlace));
        ASSERT_TRUE(Desktop::TypeKeys({"ctrl+a", "a", "b", "Left", "ctrl+v", "c"}));
        VL_TRY_COMPARE(editor->CellValue(2, 0).toString().size(), big.size() + 3);
        EXPECT_TRUE(editor->CellValue(2, 0).toString() == QStringLiteral("a") + big + QStringLiteral("cb"));
        ASSERT_TRUE(Desktop::TypeKeys({"ctrl+z"}));
        VL_TRY_COMPARE(editor->CellValue(2, 0).toString().size(), big.size() + 2);
        EXPECT_TRUE(editor->CellValue(2, 0).toString() == QStringLiteral("a") + big + QStringLiteral("b"));
        ASSERT_TRUE(Desktop::TypeKeys({"ctrl+z"}));
        VL_TRY_COMPARE(editor->CellValue(2, 0).toString(), QStringLiteral("ab"));
        ASSERT_TRUE(Desktop::TypeKeys({"ctrl+shift+z", "d"}));
        VL_TRY_COMPARE(editor->CellValue(2, 0).toString().size(), big.size() + 3);
        EXPECT_TRUE(editor->CellValue(2, 0).toString() == QStringLiteral("a") + big + QStringLiteral("db"));
        if (inPlace)
            ASSERT_NO_FATAL_FAILURE(endInPlace(editor));
        ASSERT_TRUE(editor->WriteFile());
        VL_TRY_VERIFY(!editor->Busy());
        EXPECT_TRUE(setFile().contains((QStringLiteral("a") + big + QStringLiteral("db")).toUtf8()));
        ASSERT_NO_FATAL_FAILURE(makeShort(editor));
    }
}

} // namespace
