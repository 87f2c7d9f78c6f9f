// The search field: editing by keys and mouse, searches and their history,
// and its menus.
#include "mouse.h"
#include "platform/clock.h"
#include "ui/controls/controlhooks.h"
#include "ui/controls/dwsearchfield.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives a search field with synthetic key, mouse and focus events and with direct calls, then
// reads back its text, selection, history and signals. Searches reach the BeginSearch callback,
// which logs the text in begun and answers with ownerTakesSearch. Time comes from the now member,
// which the tests advance by hand to decide what counts as a double click. Menus never wait for a
// user: chooseInMenus installs a hook that notes the rows and picks one. The clock source and the
// menu hook are global and refer to the fixture, so TearDown removes both.
class SearchFieldTest : public ::testing::Test
{
protected:
    DWSearchField field;
    QStringList begun;
    // False lets the field carry on after a search by recording it and showing the cancel button;
    // true makes it leave both alone.
    bool ownerTakesSearch = false;
    qint64 now = 1000;

    void SetUp() override
    {
        // The width matters to the mouse tests: they click at x = 15 for the menu and 15 pixels
        // from the right edge for the cancel button.
        field.resize(166, 31);
        field.HasMenu = true;
        field.HasCancelButton = true;
        field.BeginSearch = [this](const QString &t) {
            begun << t;
            return ownerTakesSearch;
        };
        Clock::setTicksSource([this] { return now; });
    }
    void TearDown() override
    {
        Clock::setTicksSource({});
        ControlHooks::SetMenuPopup({});
    }
    void focus()
    {
        // Sending the event straight to the field runs its focus handling without a shown, active
        // window.
        QFocusEvent in(QEvent::FocusIn);
        QCoreApplication::sendEvent(&field, &in);
    }
    void select(int start, int length)
    {
        field.setSelStart(start);
        field.setSelLen(length);
    }
    // Pops menus up by choosing the row of that text (none: dismissed).
    QStringList shownRows;
    void chooseInMenus(const QString &text)
    {
        // The text is captured by value because the hook runs later, when a click opens a menu. It
        // stays installed for further menus until it is replaced.
        ControlHooks::SetMenuPopup([this, text](QMenu &menu, const QPoint &) {
            shownRows.clear();
            QAction *chosen = nullptr;
            for (QAction *a : menu.actions()) {
                // Separators and disabled rows are written into the list as "-" and " (off)", so
                // that one comparison checks the order, the texts and the enabled state together.
                shownRows << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : " (off)"));
                if (!a->isSeparator() && a->text() == text)
                    chosen = a;
            }
            return chosen;
        });
    }
    void clickPulldown()
    {
        TestMouse::click(&field, {15, 15});
        now += 600; // no double click
    }
};

TEST_F(SearchFieldTest, KeysEditTheTextAndTheSelection)
{
    struct Case {
        const char *name;
        QString text;
        int start, length;
        std::function<void(QWidget *)> keys;
        QString expected;
        int expectedStart, expectedLength;
    };
    const auto keys = [](const char *typed) {
        return [typed](QWidget *w) { QTest::keyClicks(w, QString::fromLatin1(typed)); };
    };
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [k, m](QWidget *w) { QTest::keyClick(w, k, m); };
    };
    // Delete as the X server gives it: its text is the character 127.
    const auto forwardDelete = [](QWidget *w) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
        QCoreApplication::sendEvent(w, &press);
    };
    // Each row gives the text and selection before the keys and those expected after them. For
    // example, "hello" with start 1 and length 3 has "ell" selected, so typing X gives "hXo" with
    // the caret at 2.
    const std::vector<Case> cases = {
        {"typing at the end", "ab", 2, 0, keys("cd"), "abcd", 4, 0},
        {"typing replaces the selection", "hello", 1, 3, keys("X"), "hXo", 2, 0},
        {"backspace deletes the selection", "hello", 1, 3, key(Qt::Key_Backspace), "ho", 1, 0},
        {"backspace at the start changes nothing", "ab", 0, 0, key(Qt::Key_Backspace), "ab", 0, 0},
        {"delete deletes the selection", "hello", 1, 3, forwardDelete, "ho", 1, 0},
        {"delete deletes the character after the caret", "hello", 1, 0, forwardDelete, "hllo", 1, 0},
        {"delete at the end changes nothing", "ab", 2, 0, forwardDelete, "ab", 2, 0},
        {"shift up selects to the start", "hello", 3, 0, key(Qt::Key_Up, Qt::ShiftModifier), "hello", 0, 3},
        {"shift down selects to the end", "hello", 1, 0, key(Qt::Key_Down, Qt::ShiftModifier), "hello", 1, 4},
        {"left stops at the start", "ab", 0, 0, key(Qt::Key_Left), "ab", 0, 0},
        {"command keys are left to the menus", "ab", 2, 0, key(Qt::Key_C, Qt::ControlModifier), "ab", 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The text goes in before the selection, because setText moves the caret itself.
        field.setText(c.text);
        select(c.start, c.length);
        c.keys(&field);
        EXPECT_EQ(field.Text(), c.expected);
        EXPECT_EQ(field.SelStart(), c.expectedStart);
        EXPECT_EQ(field.SelLen(), c.expectedLength);
    }
}

TEST_F(SearchFieldTest, ReturnSearchesForTheTrimmedTextAndRecordsIt)
{
    // Spaces alone trim to nothing, so Return starts no search and the cancel button stays hidden.
    field.setText(QStringLiteral("   "));
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_TRUE(begun.isEmpty());
    EXPECT_FALSE(field.CancelVisible);

    field.setText(QStringLiteral("  dragon  "));
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(begun, QStringList{"dragon"});
    EXPECT_EQ(field.Searches, QStringList{"dragon"});
    EXPECT_TRUE(field.CancelVisible);

    // When the owner takes the search, "orc" must not enter the history. CancelVisible is cleared
    // by hand first, since the search for "dragon" had set it.
    ownerTakesSearch = true;
    field.CancelVisible = false;
    field.setText(QStringLiteral("orc"));
    QTest::keyClick(&field, Qt::Key_Enter);
    EXPECT_EQ(field.Searches, QStringList{"dragon"});
    EXPECT_FALSE(field.CancelVisible);
}

TEST_F(SearchFieldTest, HistoryKeepsElevenDistinctSearchesNewestFirst)
{
    // Twelve entries go into a history of eleven, so the oldest, s1, drops out and s2 becomes the
    // last.
    for (int i = 1; i <= 12; ++i)
        field.AddToHistory(QStringLiteral("s%1").arg(i));
    EXPECT_EQ(field.Searches.size(), 11);
    EXPECT_EQ(field.Searches.first(), QStringLiteral("s12"));
    EXPECT_EQ(field.Searches.last(), QStringLiteral("s2"));
    // Entries are compared without regard to case. "S5" takes the place of "s5" and moves to the
    // front, so the size stays at eleven.
    field.AddToHistory(QStringLiteral("S5"));
    EXPECT_EQ(field.Searches.size(), 11);
    EXPECT_EQ(field.Searches.first(), QStringLiteral("S5"));
    EXPECT_EQ(field.Searches.count(QStringLiteral("s5")), 0);
    // An empty search is not recorded.
    field.AddToHistory(QString());
    EXPECT_EQ(field.Searches.size(), 11);
}

TEST_F(SearchFieldTest, StandardMenuOffersRecentSearchesAndPutsTheChosenOneIn)
{
    // No row has an empty text, so the hook returns null and the menu counts as dismissed.
    chooseInMenus(QString());
    clickPulldown();
    EXPECT_EQ(shownRows, QStringList{"No recent searches. (off)"});

    field.AddToHistory(QStringLiteral("gold"));
    field.AddToHistory(QStringLiteral("elf"));
    QStringList changed;
    QObject::connect(&field, &DWSearchField::TextChanged, [&](const QString &t) { changed << t; });
    chooseInMenus(QStringLiteral("gold"));
    clickPulldown();
    EXPECT_EQ(shownRows, (QStringList{"Recent Searches (off)", "-", "elf", "gold", "-", "Clear all searches..."}));
    EXPECT_EQ(field.Text(), QStringLiteral("gold"));
    // The caret ends up behind the four characters of "gold".
    EXPECT_EQ(field.SelStart(), 4);
    EXPECT_TRUE(field.CancelVisible);
    EXPECT_EQ(changed, QStringList{"gold"});
    // Choosing a recent search only puts its text into the field; it does not start the search.
    EXPECT_TRUE(begun.isEmpty());

    chooseInMenus(QStringLiteral("Clear all searches..."));
    clickPulldown();
    EXPECT_TRUE(field.Searches.isEmpty());
}

TEST_F(SearchFieldTest, OwnersOwnMenuBypassesTheRowMenu)
{
    int rowMenus = 0;
    field.SearchMenuOpened = [&] {
        ++rowMenus;
        return false;
    };
    // Returning true says that the owner has filled the menu itself. The field then skips
    // SearchMenuOpened and passes the result to vl_HandleMenu.
    field.vl_MakeMenu = [](QMenu &base) {
        base.addAction(QStringLiteral("Find Again"));
        return true;
    };
    QList<QAction *> handled;
    QObject::connect(&field, &DWSearchField::vl_HandleMenu, [&](QAction *a) { handled << a; });
    chooseInMenus(QString());
    clickPulldown();
    // A dismissed menu is reported too, as a null action, so handlers of this signal must expect
    // null.
    EXPECT_EQ(handled, QList<QAction *>{nullptr});
    EXPECT_EQ(rowMenus, 0);
    chooseInMenus(QStringLiteral("Find Again"));
    clickPulldown();
    ASSERT_EQ(handled.size(), 2);
    EXPECT_EQ(shownRows, QStringList{"Find Again"});
}

TEST_F(SearchFieldTest, OwnerFilledRowsArriveAsAction)
{
    // The owner adds its rows while the menu is being opened and returns true to have them shown.
    // LastMenuIndex refers to the row added last, so here it is "Bodies" that gets disabled.
    field.SearchMenuOpened = [&] {
        field.AddRow(QStringLiteral("Titles"));
        field.AddRow(QStringLiteral("Bodies"));
        field.setMenuEnabled(field.LastMenuIndex(), false);
        return true;
    };
    QStringList actions;
    QObject::connect(&field, &DWSearchField::Action, [&](const QString &t) { actions << t; });
    chooseInMenus(QStringLiteral("Titles"));
    clickPulldown();
    EXPECT_EQ(shownRows, (QStringList{"Titles", "Bodies (off)"}));
    EXPECT_EQ(actions, QStringList{"Titles"});
}

TEST_F(SearchFieldTest, DoubleClickSelectsTheWordUnderIt)
{
    focus();
    field.setText(QStringLiteral("ab cd ef"));
    // The tests treat every character as being as wide as an underscore, so position n lies n
    // widths to the right of textRectX. The extra pixel in clickAt puts the click just past that
    // boundary.
    const int tw = field.fontMetrics().horizontalAdvance(QLatin1Char('_'));
    auto clickAt = [&](int position) {
        const QPoint at(field.textRectX() + position * tw + 1, 15);
        TestMouse::click(&field, at);
        // Five ticks between the clicks make them a double click; the longer step afterwards sets
        // the next pair apart.
        now += 5;
        TestMouse::click(&field, at);
        now += 100;
    };
    // Position 4 lies between c and d, so the word runs from 3 with length 2. Position 3 follows a
    // space, and the word that starts there is not selected.
    clickAt(4); // inside "cd"
    EXPECT_EQ(field.SelStart(), 3);
    EXPECT_EQ(field.SelText(), QStringLiteral("cd"));
    clickAt(3); // just after the space
    EXPECT_EQ(field.SelStart(), 3);
    EXPECT_EQ(field.SelLen(), 0);
}

TEST_F(SearchFieldTest, SelectionSetPastTheEndIsReadInsideTheText)
{
    // Assigning a selection does not bound it; what reads the text does.
    struct Case {
        const char *name;
        int start, length;
        std::function<void()> act;
        QString text;
        int expectedStart, expectedLength;
    };
    const QPoint belowText(60, 27); // in the field, outside the text: the caret stays where it was set
    const auto doubleClick = [&] {
        TestMouse::click(&field, belowText);
        now += 5;
        TestMouse::click(&field, belowText);
        now += 100;
    };
    const auto dragInText = [&] { TestMouse::drag(&field, {field.textRectX() + 40, 15}); };
    const auto key = [&](Qt::Key k) { return [&, k] { QTest::keyClick(&field, k); }; };
    // Delete as the X server gives it: its text is the character 127.
    const auto forwardDelete = [](QWidget *w) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
        QCoreApplication::sendEvent(w, &press);
    };
    // The text has five characters, so a start of 5000 or 50 is read as 5 and nothing is left to
    // select. Backspace at 50 with length 4 therefore removes only the "d", leaving "ab c" with
    // the caret at 4.
    const std::vector<Case> cases = {
        {"double click selects the last word", 5000, 0, doubleClick, "ab cd", 3, 2},
        {"drag selects nothing beyond the end", 5000, 3, dragInText, "ab cd", 5, 0},
        {"backspace deletes the last character", 50, 4, key(Qt::Key_Backspace), "ab c", 4, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        focus();
        field.setText(QStringLiteral("ab cd"));
        select(c.start, c.length);
        EXPECT_EQ(field.SelText(), QString());
        c.act();
        EXPECT_EQ(field.Text(), c.text);
        EXPECT_EQ(field.SelStart(), c.expectedStart);
        EXPECT_EQ(field.SelLen(), c.expectedLength);
        field.repaint(); // draws the caret and selection from the same bounds
    }
}

TEST_F(SearchFieldTest, CancelButtonTellsTheOwnerBeforeEmptyingTheText)
{
    focus();
    field.setText(QStringLiteral("dragon"));
    QTest::keyClick(&field, Qt::Key_Return);
    // The button has to be showing before the click below can land on it.
    ASSERT_TRUE(field.CancelVisible);
    QString seen;
    // The handler copies the text while the signal is being delivered, which shows that the owner
    // can still read the cancelled search. Clearing the text before the signal would leave seen
    // empty.
    QObject::connect(&field, &DWSearchField::SearchCancelled, [&] { seen = field.Text(); });
    TestMouse::click(&field, {field.width() - 15, 15});
    EXPECT_EQ(seen, QStringLiteral("dragon"));
    EXPECT_EQ(field.Text(), QString());
    EXPECT_FALSE(field.CancelVisible);
}

TEST_F(SearchFieldTest, LiveSearchRunsOnEveryKeyAndRecordsWhenTheCancelButtonIsUsed)
{
    // Every typed letter starts a search, but the unfinished texts "o" and "or" must not fill the
    // history. The text is recorded only once the mouse reaches the cancel button.
    field.LiveSearch = true;
    QTest::keyClicks(&field, QStringLiteral("orc"));
    EXPECT_EQ(begun, (QStringList{"o", "or", "orc"}));
    EXPECT_TRUE(field.Searches.isEmpty());
    EXPECT_TRUE(field.CancelVisible);
    TestMouse::move(&field, {field.width() - 15, 15}); // over the cancel button
    EXPECT_EQ(field.Searches, QStringList{"orc"});
    // Three Backspaces empty "orc", and with the text gone the cancel button goes too.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(begun.size(), 3); // Backspace starts no search
    EXPECT_FALSE(field.CancelVisible);
}

TEST_F(SearchFieldTest, ShownCancelButtonLeavesRoomForThreeCharactersFewer)
{
    field.repaint();
    const int hidden = field.MaxVisibleChars();
    field.CancelVisible = true;
    // The comparison is relative, so the test need not know how many characters fit the field.
    EXPECT_EQ(field.MaxVisibleChars(), hidden - 3);
}

TEST_F(SearchFieldTest, SelectAllCopyAndPasteUseTheSystemClipboard)
{
    field.setText(QStringLiteral("whole text"));
    field.MenuAction(QStringLiteral("EditSelectAll"));
    field.MenuAction(QStringLiteral("EditCopy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("whole text"));
    QGuiApplication::clipboard()->setText(QStringLiteral("XY"));
    // Replaces the selection left by EditSelectAll with a bare caret after "wh", so that the paste
    // inserts at that point.
    select(2, 0);
    field.MenuAction(QStringLiteral("EditPaste"));
    EXPECT_EQ(field.Text(), QStringLiteral("whXYole text"));
    // Pasting leaves the caret in front of the inserted text, whereas typing moves it along.
    EXPECT_EQ(field.SelStart(), 2);
}

TEST_F(SearchFieldTest, NewTextIsShownFromItsStartWithTheSelectionInside)
{
    // Eighty characters are wider than the field, so typing at their end scrolls the text and
    // basePos rises above zero. The assertion below makes sure of that before the reset is tested.
    field.setText(QString(80, QLatin1Char('x')));
    select(80, 0);
    for (int i = 0; i < 30; ++i)
        QTest::keyClicks(&field, QStringLiteral("y"));
    ASSERT_GT(field.basePos(), 0);
    field.setText(QStringLiteral("short"));
    EXPECT_EQ(field.basePos(), 0);
    // The caret had reached 110, after 80 characters and 30 typed ones. In the new text it sits at
    // the end, position 5.
    EXPECT_EQ(field.SelStart(), 5);
    EXPECT_EQ(field.SelLen(), 0);
}

TEST_F(SearchFieldTest, DroppedTextReplacesTheTextUnlessTheOwnerTakesIt)
{
    // Hands the data straight to TakeDrop, so no drag events are needed.
    auto drop = [&](QMimeData &data) { field.TakeDrop(&data); };
    field.setText(QStringLiteral("old"));
    QMimeData text;
    text.setText(QStringLiteral("goblin"));
    drop(text);
    EXPECT_EQ(field.Text(), QStringLiteral("goblin"));
    QMimeData other;
    // This data holds no text, so the field ignores it.
    other.setData(QStringLiteral("application/x-other"), "123");
    drop(other);
    EXPECT_EQ(field.Text(), QStringLiteral("goblin"));
    field.DropObject = [](const QMimeData *) { return true; };
    drop(text);
    // The field already shows "goblin", so a different text is needed to tell a refused drop from
    // an accepted one.
    text.setText(QStringLiteral("troll"));
    drop(text);
    EXPECT_EQ(field.Text(), QStringLiteral("goblin"));
}

// The blink timer runs only while the field can be edited: disabling a focused field must stop the
// timer and hide the caret as well.
TEST_F(SearchFieldTest, FocusStartsTheCaretBlinkAndDisablingTakesItAway)
{
    focus();
    EXPECT_TRUE(field.timerRunning());
    field.setFieldEnabled(false);
    EXPECT_FALSE(field.timerRunning());
    EXPECT_FALSE(field.caretShown());
    EXPECT_FALSE(field.isEnabled());
}

} // namespace
