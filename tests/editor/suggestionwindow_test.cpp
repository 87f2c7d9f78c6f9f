/*
 * Drives the completion popup with real key and mouse events while a recorder, registered for the
 * window's messages, plays the editor. The first value of a message is its code: 2 asks for the
 * options, which the editor adds as value 3, and 3 passes on a typed key. Code 1 cancels, with
 * true after a key and false after a loss of focus, and code 4 delivers the chosen word. A test
 * first offers a list, then shows the window, then reads what the recorder received.
 */
#include "editortestsupport.h"

#include "editor/autocompleteoptions.h"
#include "editor/widgets/suggestionwindow.h"
#include "support/waitfor.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

using EditorTest::Received;
using EditorTest::Recorder;

namespace {

// The editor's side: answers option requests from its current list.
class PopupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The message center is shared by all tests in the process, so it is emptied before and
        // after each one. Otherwise a recorder of an earlier test could still be registered.
        MessageCenter::resetForTests();
        MessageCenter::registerForMessage(&editor, Variant(window));
        editor.onReceive = [this](Message &m) {
            // Without an offered list the request stays unanswered, which is what the test of the
            // hidden window relies on.
            if (m.Info(1).toInteger() == 2 && options)
                m.addInfo(3, Variant(options));
        };
    }
    void TearDown() override
    {
        window->close();
        MessageCenter::resetForTests();
    }
    void offer(const QStringList &list)
    {
        // Each offer makes a new object, so a list the window may still hold from an earlier
        // request does not change under it.
        options = std::make_shared<AutocompleteOptions>();
        options->Options = list;
    }
    // Keeps only the messages that end the popup, cancel and choice, so tests can count them
    // without the requests and typed keys in between.
    std::vector<Received> outcomes() const
    {
        std::vector<Received> out;
        for (const auto &r : editor.received)
            if (r.code == 1 || r.code == 4)
                out.push_back(r);
        return out;
    }

    std::shared_ptr<SuggestionWindow> window = std::make_shared<SuggestionWindow>();
    std::shared_ptr<AutocompleteOptions> options;
    Recorder editor;
};

TEST_F(PopupTest, OpensUnderTheCaretWithTheFirstOptionSelected)
{
    offer({QStringLiteral("Print"), QStringLiteral("Pow"), QStringLiteral("Pop")});
    window->show(30, 40);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), QPoint(30, 40));
    // Three rows of 14 and 4 more for the list as a whole, 46 in all.
    EXPECT_EQ(window->height(), 3 * 14 + 4);
    EXPECT_GE(window->width(), 120);
    EXPECT_EQ(window->optionList()->currentRow(), 0);
    EXPECT_EQ(window->optionList()->count(), 3);
}

TEST_F(PopupTest, WithoutOptionsItStaysHidden)
{
    window->show(30, 40);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PopupTest, WidensForLongOptionsAndNeverShrinks)
{
    const QString longOption(60, u'W');
    offer({longOption});
    window->show(0, 0);
    const int wide = window->width();
    EXPECT_GT(wide, 120);
    // The width is the measured text rounded up, plus 10. Sixty wide letters make sure that this
    // exceeds the minimum of 120.
    EXPECT_EQ(wide, int(std::ceil(QFontMetricsF(window->optionList()->font()).horizontalAdvance(longOption))) + 10);
    offer({QStringLiteral("ab")});
    // The new list is not seen until the window asks again, and a typed key makes it ask.
    QTest::keyClick(window->optionList(), Qt::Key_A);
    EXPECT_EQ(window->width(), wide);
}

TEST_F(PopupTest, HeightStopsAtHalfTheScreenAndBottomStaysOnIt)
{
    QStringList many;
    for (int i = 0; i < 200; ++i)
        many << QStringLiteral("word%1").arg(i);
    offer(many);
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    // Only 20 pixels are left below the requested position, so the window must move up until its
    // bottom meets the screen's. On a screen 800 high it becomes 400 high and sits at 400.
    window->show(10, screenHeight - 20);
    EXPECT_EQ(window->height(), screenHeight / 2);
    EXPECT_EQ(window->y(), screenHeight - window->height());
}

TEST_F(PopupTest, TypedKeysGoToTheEditorAndReloadTheList)
{
    offer({QStringLiteral("Print"), QStringLiteral("Pow")});
    window->show(0, 0);
    // Replaces the handler from SetUp with one that shortens the list when a key arrives, as an
    // editor does while a word grows. The key has to be delivered before the next request for the
    // list to be down to one entry.
    editor.onReceive = [this](Message &m) {
        if (m.Info(1).toInteger() == 3)
            offer({QStringLiteral("Print")});
        if (m.Info(1).toInteger() == 2 && options)
            m.addInfo(3, Variant(options));
    };
    QTest::keyClick(window->optionList(), Qt::Key_R);
    // Message 0 is the request made by show, message 1 the key and a later one the new request.
    // The size is asserted first because the next lines index into the list.
    ASSERT_GE(editor.received.size(), 3u);
    EXPECT_EQ(editor.received[1].code, 3);
    EXPECT_EQ(editor.received[1].info2.toString(), QStringLiteral("r"));
    EXPECT_EQ(window->optionList()->count(), 1);
    EXPECT_TRUE(outcomes().empty());
}

TEST_F(PopupTest, TypingThatLeavesNoOptionsCloses)
{
    offer({QStringLiteral("Print")});
    window->show(0, 0);
    offer({});
    // An empty answer after a key ends the popup like a cancelling key does, with true as the
    // second value.
    QTest::keyClick(window->optionList(), Qt::Key_Z);
    ASSERT_EQ(outcomes().size(), 1u);
    EXPECT_EQ(outcomes()[0].code, 1);
    EXPECT_TRUE(outcomes()[0].info2.toBoolean());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, vl::test::kWaitMs));
}

TEST_F(PopupTest, KeysThatCancelOrChoose)
{
    struct Case {
        Qt::Key key;
        int code;
        const char *info2;
    };
    const Case cases[] = {{Qt::Key_Escape, 1, "true"},  {Qt::Key_Backspace, 1, "true"}, {Qt::Key_Delete, 1, "true"},
                          {Qt::Key_Space, 4, "Pow"},    {Qt::Key_Return, 4, "Pow"},     {Qt::Key_Tab, 4, "Pow"},
                          {Qt::Key_Enter, 4, "Pow"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // A window reports one outcome in its life, so each case needs a new one. It must be
        // replaced before SetUp, which registers whatever window is current, and the recorder is
        // cleared because it outlives the cases.
        TearDown();
        window = std::make_shared<SuggestionWindow>();
        editor.received.clear();
        SetUp();
        offer({QStringLiteral("Print"), QStringLiteral("Pow")});
        window->show(0, 0);
        // Down moves the selection from Print to Pow, so a choice that ignored the selected row
        // would show up.
        QTest::keyClick(window->optionList(), Qt::Key_Down);
        QTest::keyClick(window->optionList(), c.key);
        ASSERT_EQ(outcomes().size(), 1u);
        EXPECT_EQ(outcomes()[0].code, c.code);
        if (c.code == 1)
            EXPECT_TRUE(outcomes()[0].info2.toBoolean());
        else
            EXPECT_EQ(outcomes()[0].info2.toString(), QString::fromUtf8(c.info2));
        // None of these keys may also reach the editor as typed text.
        EXPECT_EQ(editor.count(3), 0);
    }
}

TEST_F(PopupTest, OnlyTheFirstOutcomeIsReported)
{
    offer({QStringLiteral("Print")});
    window->show(0, 0);
    QTest::keyClick(window->optionList(), Qt::Key_Return);
    // Return has already chosen Print. The Escape that follows must not add a cancel to it.
    QTest::keyClick(window->optionList(), Qt::Key_Escape);
    ASSERT_EQ(outcomes().size(), 1u);
    EXPECT_EQ(outcomes()[0].code, 4);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, vl::test::kWaitMs));
}

TEST_F(PopupTest, ClickChoosesTheRow)
{
    offer({QStringLiteral("Print"), QStringLiteral("Pow")});
    window->show(0, 0);
    QListWidget *list = window->optionList();
    const QRect row = list->visualItemRect(list->item(1));
    // Item views take mouse events on their viewport, and visualItemRect is given in the
    // viewport's coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    ASSERT_EQ(outcomes().size(), 1u);
    EXPECT_EQ(outcomes()[0].info2.toString(), QStringLiteral("Pow"));
}

TEST_F(PopupTest, FocusLossCancelsWithoutRefocus)
{
    offer({QStringLiteral("Print")});
    window->show(0, 0);
    // The event is sent by hand, so the test does not depend on a window system that really moves
    // the focus.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(window->optionList(), &out);
    ASSERT_EQ(outcomes().size(), 1u);
    EXPECT_EQ(outcomes()[0].code, 1);
    EXPECT_FALSE(outcomes()[0].info2.toBoolean());
}

} // namespace
