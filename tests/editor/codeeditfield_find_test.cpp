// Find in the control and the find and replace window.
#include "codeedittestsupport.h"

#include "editor/widgets/findwindow.h"
#include "ui/shell/menubardispatch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace CodeEditTest;

namespace {

using FindTest = FieldTest;

// The fifth argument is where the search starts, so no row depends on the selection the row before
// it left. The first row shows that the dot is no wildcard: a pattern search would stop at "axb"
// at 0, while the literal term is first met at 4. The four-byte row is a single code point that
// takes two UTF-16 units, so after it and the space "x" is at 2, not 3.
TEST_F(FindTest, FindsLiterallyByCodePoints)
{
    struct Case {
        const char *text;
        const char *term;
        bool ignoreCase;
        int start;
        int found;
    };
    const std::vector<Case> cases{
        {"axb a.b", "a.b", false, 0, 4}, {"SELECT", "select", true, 0, 0}, {"SELECT", "select", false, 0, -1},
        {"abc", "bc", false, 0, 1},      {"a\\b", "\\", false, 0, 1},      {"\xF0\x9D\x84\x9E x", "x", false, 0, 2},
        {"abc", "c", false, 3, -1},      {"", "x", false, 0, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        field->setText(s(c.text));
        EXPECT_EQ(field->Find(s(c.term), c.ignoreCase, false, false, c.start), c.found);
        // size() counts UTF-16 units. It can stand for the selection length here because the terms
        // are plain ASCII.
        if (c.found >= 0)
            EXPECT_EQ(field->SelLength(), s(c.term).size());
    }
    // An empty term is a miss even with wrapping asked for, and it makes no sound.
    EXPECT_EQ(field->Find(QString(), false, true, false, 0), -1);
    EXPECT_EQ(beeps, 0);
}

TEST_F(FindTest, SuccessiveSearchesStepAndWrapWithOneBeep)
{
    // A start of -1 goes on from the current selection, so these steps must stay in order. In
    // "aaaa" the hits are 0 and 2: the search resumes behind the last hit and does not report the
    // overlapping one at 1.
    field->setText(s("aaaa"));
    EXPECT_EQ(field->Find(s("aa"), false, false, false, -1), 0);
    EXPECT_EQ(field->Find(s("aa"), false, false, false, -1), 2);
    EXPECT_EQ(field->Find(s("aa"), false, false, false, -1), -1);
    EXPECT_EQ(beeps, 0);
    // Passing the end costs one beep whether or not the second pass finds the term. The miss on
    // "zz" also leaves the hit at 0, two characters long, selected.
    EXPECT_EQ(field->Find(s("aa"), false, true, false, -1), 0);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(field->Find(s("zz"), false, true, false, -1), -1);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(field->SelStart(), 0);
    EXPECT_EQ(field->SelLength(), 2);
}

TEST_F(FindTest, AHitInsideAFoldOpensIt)
{
    field->setSyntaxDefinition(testDefinition());
    field->setEnableLineFoldings(true);
    field->setText(s("Sub A()\r\tsecret = 1\rEnd Sub"));
    settle();
    field->ToggleLineFold(0);
    // Proves that the line is hidden before the search. Without this the last check would also
    // pass if the fold had never closed.
    ASSERT_FALSE(field->lines()->getLine(1)->visible);
    // "Sub A()" takes positions 0 to 6, the line end 7 and the tab 8, so the term starts at 9.
    EXPECT_EQ(field->Find(s("secret"), false, false, true, 0), 9);
    EXPECT_TRUE(field->lines()->getLine(1)->visible);
}

TEST_F(FindTest, AHugeTermDoesNotHang)
{
    // The worst case for comparing at each start in turn: 100,000 possible starts, each matching
    // 100,000 letters before the final "b" fails, or ten billion comparisons.
    field->setText(QString(200000, QLatin1Char('a')));
    const QString term = QString(100000, QLatin1Char('a')) + QLatin1Char('b');
    EXPECT_EQ(field->Find(term, false, true, false, 0), -1);
}

using FindWindowTest = FindFieldTest;

TEST_F(FindWindowTest, ReplaceAllIsOneUndoStep)
{
    // The replacement contains the term, so a run that searched its own output again would not
    // end. Two replacements are counted, and a single Undo takes both back.
    field->setText(s("a a"));
    FindWindow *window = FindWindow::Window();
    window->show();
    window->findBox()->setEditText(s("a"));
    window->replaceBox()->setEditText(s("aa"));
    window->replaceAllButton()->click();
    EXPECT_EQ(field->Text(), s("aa aa"));
    EXPECT_EQ(window->results()->text(), s("2 Replaced"));
    EXPECT_EQ(beeps, 1);
    field->Undo();
    EXPECT_EQ(field->Text(), s("a a"));

    // With nothing to replace, the window reports a miss in place of a count and the text stays as
    // it was.
    field->setText(s("xyz"));
    window->replaceAllButton()->click();
    EXPECT_EQ(window->results()->text(), s("Not Found"));
    EXPECT_EQ(field->Text(), s("xyz"));
}

TEST_F(FindWindowTest, StateOutlivesTheWindow)
{
    FindWindow *window = FindWindow::Window();
    EXPECT_TRUE(window->ignoreCaseBox()->isChecked());
    EXPECT_TRUE(window->wrapAroundBox()->isChecked());
    window->show();
    window->move(200, 150);
    window->findBox()->setEditText(s("Foo"));
    field->setText(s("foo Foo"));
    window->nextButton()->click();
    // This differs from the first term in case alone, and the box's history still holds one entry
    // after both searches.
    window->findBox()->setEditText(s("foo"));
    window->nextButton()->click();
    EXPECT_EQ(window->findBox()->count(), 1);
    window->wrapAroundBox()->setChecked(false);
    // The position is read back instead of assuming 200, 150, since a window system may place a
    // window elsewhere than asked.
    const QPoint where = window->pos();
    window->close();
    QApplication::processEvents();
    EXPECT_EQ(FindWindow::CurrentFindWindow(), nullptr);

    // From a menu with the window closed: the remembered term and options.
    field->setSelStart(0);
    // Wrapping was switched off above, so the caret has to be back at 0 for the search to reach
    // the first "foo".
    EXPECT_TRUE(FindWindow::findNext());
    EXPECT_EQ(field->SelStart(), 0);
    FindWindow *again = FindWindow::Window();
    EXPECT_EQ(again->findBox()->currentText(), s("foo"));
    EXPECT_FALSE(again->wrapAroundBox()->isChecked());
    EXPECT_EQ(again->pos(), where);
    again->show();
    const QString dir = QStringLiteral(VL_SCREENS_DIR);
    QDir().mkpath(dir);
    EXPECT_TRUE(again->grab().save(QDir(dir).filePath(QStringLiteral("find_window.png"))));
}

TEST_F(FindWindowTest, MissesBeepAndWrapsAsAsked)
{
    field->setText(s("one two"));
    FindWindow::useTextForFind(s("one"));
    // "one" lies wholly before the caret at 5, so it can be reached only by wrapping, which
    // accounts for the single beep.
    field->setSelStart(5);
    EXPECT_TRUE(FindWindow::findNext());
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(field->SelStart(), 0);
    FindWindow::useTextForFind(s("three"));
    // A miss through the window's search beeps twice, taking the count from 1 to 3, where Find
    // alone beeps once.
    EXPECT_FALSE(FindWindow::findNext());
    EXPECT_EQ(beeps, 3);
    // Empty text is refused with a beep and the earlier term is kept, so a later search still
    // looks for "three".
    FindWindow::useTextForFind(QString());
    EXPECT_EQ(beeps, 4);
    EXPECT_EQ(FindWindow::shared().lastSearchTerm, s("three"));
}

TEST_F(FindWindowTest, MenuItemsReachTheWindow)
{
    field->setText(s("x y x"));
    FindWindow *window = FindWindow::Window();
    window->show();
    window->findBox()->setEditText(s("x"));
    window->replaceBox()->setEditText(s("z"));
    EXPECT_TRUE(window->MenuAction(QStringLiteral("FindFindNext")));
    EXPECT_EQ(field->SelStart(), 0);
    // Replaces the "x" that the step before selected, then moves on to the next one. "z" is as
    // long as "x", so that one is still at 4.
    EXPECT_TRUE(window->MenuAction(QStringLiteral("FindReplaceFindNext")));
    EXPECT_EQ(field->Text(), s("z y x"));
    EXPECT_EQ(field->SelStart(), 4);
    EXPECT_TRUE(window->MenuAction(QStringLiteral("FileClose")));
    QApplication::processEvents();
    EXPECT_EQ(FindWindow::CurrentFindWindow(), nullptr);
}

// Keys the user types with the focus in the find box, through the window
// system, and a click on Next: each finds the next occurrence.
TEST_F(FindWindowTest, ReturnAndEnterPressNextAsTheOtherWaysDo)
{
    field->setText(s("x y x y"));
    field->setSelStart(0);
    FindWindow *window = FindWindow::Window();
    window->show();
    window->activateWindow();
    // Keys sent to the window handle reach the find box by way of the focus, which needs an active
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    MenuDispatch::Refresh(window); // the menus the window in front offers
    window->findBox()->setEditText(s("y"));
    const struct {
        const char *way;
        std::function<void()> press;
        int selStart;
    } ways[] = {
        {"Return", [&] { QTest::keyClick(window->windowHandle(), Qt::Key_Return); }, 2},
        {"Enter", [&] { QTest::keyClick(window->windowHandle(), Qt::Key_Enter, Qt::KeypadModifier); }, 6},
        {"Ctrl+G", [&] { QTest::keyClick(window->windowHandle(), Qt::Key_G, Qt::ControlModifier); }, 2},
        {"a click on Next", [&] { QTest::mouseClick(window->nextButton(), Qt::LeftButton); }, 6},
        {"Ctrl+Return", [&] { QTest::keyClick(window->windowHandle(), Qt::Key_Return, Qt::ControlModifier); }, 2},
    };
    // The rows form a chain: "y" is at 2 and 6, each search goes on from the last hit, and
    // wrapping leads from 6 back to 2. Adding or moving a row changes the expected positions after
    // it. The row that closes the window has to come last.
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        ASSERT_TRUE(FindWindow::CurrentFindWindow());
        // A click on Next can take the focus, so it is put back in the box before each way is
        // tried.
        window->findBox()->setFocus();
        QApplication::processEvents();
        way.press();
        QApplication::processEvents();
        EXPECT_EQ(field->SelStart(), way.selStart);
        EXPECT_EQ(field->SelLength(), 1);
    }
    // Ctrl+Return closes the window after its search; Return left it open.
    EXPECT_EQ(FindWindow::CurrentFindWindow(), nullptr);
}

TEST_F(FindWindowTest, ClosingTheFieldWhileTheWindowActsIsSafe)
{
    field->setText(s("a a a"));
    FindWindow::useTextForFind(s("a"));
    FindWindow::shared().lastReplaceTerm = s("b");
    // The handler drops the host, and the field with it, while replaceAll is still at work. It
    // captures the fixture, not the field, and nothing after the call may use the field pointer.
    field->TextChanged = [this] { host.reset(); };
    FindWindow::replaceAll();
    EXPECT_EQ(CodeEditField::CurrentFocusedField(), nullptr);
}

} // namespace
