// The list's in-place editor: opened by the program, reporting keys, text
// changes and its end to the owner, and leaving the typed text in the cell.
#include "listboxwindow.h"
#include "mouse.h"

#include "ui/controls/celllineedit.h"
#include "ui/controls/controlhooks.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// Opens the list's cell editor, feeds it keys, clicks and focus changes, and compares the
// callbacks raised with an expected sequence. The fixture's callbacks append one line of text to a
// shared event log, so a single comparison checks both order and content. An edit starts with a
// "got" line, may add key and change lines, and ends with a "lost" line once the typed text is in
// the cell. The key callback can also swallow one chosen key. A separate test at the end drives
// the editor's contextual menu without a list.
class ListEditTest : public ::testing::Test
{
protected:
    ListBoxWindow w;
    VL_ListBox *list = w.list;
    QStringList events;
    QString consume;

    void SetUp() override
    {
        list->CellGotFocus = [this](int r, int c) { events << QStringLiteral("got %1 %2").arg(r).arg(c); };
        list->CellTextChange = [this](int r, int c) {
            // While typing goes on, the new text is read from the editor, as the cell receives it
            // when the edit ends.
            events << QStringLiteral("change %1 %2 %3").arg(r).arg(c).arg(list->ActiveCell()->text());
        };
        list->CellKeyDown = [this](int r, int c, const QString &key) {
            // Single control characters are logged by their code, so Return appears as "13"; other
            // keys appear as they are.
            events << QStringLiteral("key %1 %2 %3").arg(r).arg(c).arg(key.size() == 1 && key.at(0).unicode() < 32
                                                                         ? QString::number(key.at(0).unicode())
                                                                         : key);
            // Returning true keeps the key from the editor. Tests choose the key by setting the
            // consume member, even in the middle of an edit.
            return key == consume;
        };
        list->CellLostFocus = [this](int r, int c) {
            // Reads the cell, not the editor: the log thus proves that the text was stored before
            // this callback ran.
            events << QStringLiteral("lost %1 %2 %3").arg(r).arg(c).arg(list->Cell(r, c));
        };
    }
};

TEST_F(ListEditTest, EditCellThenTypingAndReturnRaiseTheEventsInOrder)
{
    list->EditCell(1, 1);
    ASSERT_NE(list->ActiveCell(), nullptr);
    EXPECT_EQ(list->ActiveCell()->text(), QStringLiteral("b1"));
    EXPECT_TRUE(list->ActiveCell()->hasFocus());
    QTest::keyClicks(list->ActiveCell(), QStringLiteral("xy"));
    QTest::keyClick(list->ActiveCell(), Qt::Key_Return);
    // A key is reported before the change it causes. The typed letters follow "b1", so the editor
    // opens with the cursor at the end and nothing selected. Return is reported as a key first and
    // then ends the edit.
    EXPECT_EQ(events, (QStringList{"got 1 1", "key 1 1 x", "change 1 1 b1x", "key 1 1 y", "change 1 1 b1xy",
                                   "key 1 1 13", "lost 1 1 b1xy"}));
    EXPECT_EQ(list->ActiveCell(), nullptr);
    EXPECT_EQ(list->Cell(1, 1), QStringLiteral("b1xy"));
    // After Return the focus goes back to the list, so keyboard use can continue there.
    EXPECT_TRUE(list->hasFocus());
}

TEST_F(ListEditTest, ConsumedKeysNeverReachTheEditor)
{
    consume = QStringLiteral("z");
    list->EditCell(0, 0);
    // With the whole text selected, the first letter replaces "row 0". The z is swallowed, leaving
    // "ab".
    list->ActiveCell()->selectAll();
    QTest::keyClicks(list->ActiveCell(), QStringLiteral("azb"));
    EXPECT_EQ(list->ActiveCell()->text(), QStringLiteral("ab"));
    // A consumed Return leaves the editor open: the owner decides.
    consume = QString(QChar(13));
    QTest::keyClick(list->ActiveCell(), Qt::Key_Return);
    EXPECT_NE(list->ActiveCell(), nullptr);
    EXPECT_TRUE(events.filter("lost").isEmpty());
}

TEST_F(ListEditTest, ArrowsAndEnterArriveAsTheOldKeyCharacters)
{
    list->EditCell(0, 0);
    // Left puts the cursor before the 0 of "row 0" and Down changes nothing, so Backspace deletes
    // the space. That gives the "row0" reported when Tab ends the edit.
    QTest::keyClick(list->ActiveCell(), Qt::Key_Left);
    QTest::keyClick(list->ActiveCell(), Qt::Key_Down);
    QTest::keyClick(list->ActiveCell(), Qt::Key_Backspace);
    QTest::keyClick(list->ActiveCell(), Qt::Key_Tab);
    EXPECT_EQ(events.filter("key"), (QStringList{"key 0 0 28", "key 0 0 31", "key 0 0 8", "key 0 0 9"}));
    EXPECT_EQ(events.last(), QStringLiteral("lost 0 0 row0"));
}

TEST_F(ListEditTest, FocusLeavingTheEditorEndsTheEdit)
{
    auto *other = new QLineEdit(&w.window);
    other->setGeometry(0, 250, 50, 20);
    // A child added to a window already on screen stays hidden until shown, and a hidden widget
    // can't take the focus.
    other->show();
    list->EditCell(2, 0);
    QTest::keyClicks(list->ActiveCell(), QStringLiteral("!"));
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(events.last(), QStringLiteral("lost 2 0 row 2!"));
    EXPECT_EQ(list->ActiveCell(), nullptr);
    // Ending the edit this way must not pull the focus back to the list, unlike ending it with
    // Return.
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(ListEditTest, EditingAnotherCellOrClickingTheListEndsTheFirstEdit)
{
    list->EditCell(0, 0);
    list->EditCell(3, 1);
    // The first edit is closed completely before the second one opens, and its end is reported
    // even though nothing was typed.
    EXPECT_EQ(events, (QStringList{"got 0 0", "lost 0 0 row 0", "got 3 1"}));
    // The press alone is enough; no release is needed to end the edit.
    TestMouse::press(list->viewport(), w.cell(4, 0).center());
    EXPECT_EQ(events.last(), QStringLiteral("lost 3 1 b3"));
    EXPECT_EQ(list->ActiveCell(), nullptr);
}

TEST_F(ListEditTest, RemovingTheEditedRowsEndsTheEditWhileTheRowStillExists)
{
    list->EditCell(1, 0);
    QTest::keyClicks(list->ActiveCell(), QStringLiteral("+"));
    // The edit has to end before the rows go: the lost handler reads the cell by its row number,
    // and "row 1+" can be logged just while that row is still there.
    list->DeleteAllRows();
    EXPECT_EQ(events.last(), QStringLiteral("lost 1 0 row 1+"));
    EXPECT_EQ(list->ActiveCell(), nullptr);
    EXPECT_EQ(list->ListCount(), 0);
}

TEST_F(ListEditTest, KeysTheEditorLeavesStayWithTheEdit)
{
    QStringList listKeys;
    list->KeyDown = [&](const QString &key) {
        listKeys << key;
        return false;
    };
    list->SetListIndex(1);
    list->EditCell(1, 0);
    // A line edit has no use for Down and PageDown, and Qt passes ignored keys on to the parent.
    // They must stop at the editor, or the list would move its selection away from row 1 during
    // the edit.
    QTest::keyClick(list->ActiveCell(), Qt::Key_Down);
    QTest::keyClick(list->ActiveCell(), Qt::Key_PageDown);
    EXPECT_TRUE(listKeys.isEmpty());
    EXPECT_EQ(list->ListIndex(), 1);
    EXPECT_NE(list->ActiveCell(), nullptr);
    EXPECT_EQ(events.filter("key").size(), 2);
}

TEST_F(ListEditTest, AKeyHandlerCanMoveTheEditToTheNextCell)
{
    // Replaces the fixture's key handler, so no "key" lines are expected in this test's log.
    list->CellKeyDown = [this](int r, int c, const QString &key) {
        if (key != QString(QChar(9)))
            return false;
        // Losing the focus closes the current editor and raises its "lost" event at once, inside
        // the handler for the editor's own key. EditCell then opens a new editor, so ActiveCell()
        // means a different one afterwards. Returning true stops Tab from also having its usual
        // effect.
        list->ActiveCell()->clearFocus(); // the edit being left ends first
        list->EditCell(r, c + 1);
        return true;
    };
    list->EditCell(2, 0);
    QTest::keyClicks(list->ActiveCell(), QStringLiteral("!"));
    QTest::keyClick(list->ActiveCell(), Qt::Key_Tab);
    EXPECT_EQ(events, (QStringList{"got 2 0", "change 2 0 row 2!", "lost 2 0 row 2!", "got 2 1"}));
    ASSERT_NE(list->ActiveCell(), nullptr);
    EXPECT_EQ(list->ActiveCell()->text(), QStringLiteral("b2"));
    EXPECT_TRUE(list->ActiveCell()->hasFocus());
}

TEST_F(ListEditTest, ClickOnAnEditableCellOpensTheEditor)
{
    // The type is set on a single cell, so the press on column 0 of the same row selects as usual
    // and opens nothing.
    list->SetCellType(2, 1, VL_ListBox::TypeEditable);
    TestMouse::press(list->viewport(), w.cell(2, 0).center());
    EXPECT_EQ(list->ActiveCell(), nullptr);
    TestMouse::press(list->viewport(), w.cell(2, 1).center());
    ASSERT_NE(list->ActiveCell(), nullptr);
    EXPECT_EQ(events.last(), QStringLiteral("got 2 1"));
    EXPECT_EQ(list->ActiveCell()->geometry().center().y(), w.cell(2, 1).center().y());
}

TEST_F(ListEditTest, AListDestroyedDuringAnEditReportsNoEndToItsOwner)
{
    // The owner is going too: a handler run now would reach its members after
    // they are gone.
    list->EditCell(1, 1);
    // The focus matters here: destroying a focused editor takes the focus from it, which in other
    // cases ends the edit with a report.
    ASSERT_TRUE(list->ActiveCell()->hasFocus());
    QTest::keyClicks(list->ActiveCell(), QStringLiteral("x"));
    events.clear();
    // From here on the list pointers dangle, so the test looks at nothing but its own event log.
    delete list;
    EXPECT_EQ(events, QStringList());
}

} // namespace

namespace {

// The in-place editor's own contextual menu: each chosen item does its
// command once, whether the menu is walked by mouse or by keys (either
// triggers the item once).
TEST(CellEditorMenu, EachChosenItemActsOnce)
{
    struct Case {
        const char *item; // the item's caption
        QString before;
        QString after;
    };
    // Both cases start from "ab" with the cursor at the end: Paste appends the X, and Cut removes
    // the selected "b".
    for (const Case &c : {Case{"&Paste", QStringLiteral("ab"), QStringLiteral("abX")},
                          Case{"Cu&t", QStringLiteral("ab"), QStringLiteral("a")}}) {
        SCOPED_TRACE(c.item);
        CellLineEdit edit;
        edit.show();
        edit.setText(QStringLiteral("a"));
        edit.end(false);
        edit.insert(QStringLiteral("b")); // one step to undo, after the text set
        ASSERT_EQ(edit.text(), c.before);
        if (QString::fromLatin1(c.item) == QLatin1String("Cu&t"))
            edit.setSelection(1, 1);
        QGuiApplication::clipboard()->setText(QStringLiteral("X"));
        QStringList offered; // a paste asks the owner first, as the paste keys do
        // Returning false leaves the insertion to the editor; the list of offered texts shows
        // whether the owner was asked, and how often.
        edit.Inserting = [&offered](const QString &text) {
            offered << text;
            return false;
        };
        int triggered = 0;
        // Stands in for showing the menu, which would wait for a user: it returns the item to
        // choose, or null if none has the caption.
        ControlHooks::SetMenuPopup([&](QMenu &menu, const QPoint &) -> QAction * {
            for (QAction *a : menu.actions())
                if (a->text().section(u'\t', 0, 0) == QLatin1String(c.item)) {
                    QObject::connect(a, &QAction::triggered, [&triggered] { ++triggered; });
                    return a;
                }
            return nullptr;
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit.mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&edit, &event);
        // The hook outlives this loop pass but refers to its local variables, so it must be taken
        // out before they go.
        ControlHooks::SetMenuPopup({});
        EXPECT_EQ(triggered, 1);
        EXPECT_EQ(edit.text(), c.after);
        // Paste must offer "X" exactly once; Cut inserts nothing and so must not ask at all.
        EXPECT_EQ(offered, c.after.endsWith(u'X') ? QStringList{QStringLiteral("X")} : QStringList());
    }
}

} // namespace
