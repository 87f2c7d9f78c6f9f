// However the chat window ends (closed, deleted with its entry typed into,
// deleted with its connection dialog open, deleted while it waits for a
// dialog, never shown), its bars' places are saved once, as the user left
// them, and none of its handlers runs once its destruction has begun.
#include "chatwindowtest.h"

#include "core/preferencekeys.h"
#include "ui/chat/connectionw.h"
#include "ui/splitter/smartsplitterwidget.h"

#include <QPointer>
#include <functional>

namespace ChatTest {

namespace {

struct Places {
    double vertical = 0;
    double horizontal = 0;
};

Places saved()
{
    return {PreferenceKeys::ChatWindowSplitterPercent.value(), PreferenceKeys::ChatWindowHorizontalSplitter.value()};
}

void save(Places places)
{
    PreferenceKeys::ChatWindowSplitterPercent.set(places.vertical, false);
    PreferenceKeys::ChatWindowHorizontalSplitter.set(places.horizontal, false);
}

// The places the user gives the bars of a window on screen.
Places moveBars(ChatW *w)
{
    w->SmartSplitter1->splitter().setProportion(Variant(0.4));
    w->SmartSplitter2->splitter().setProportion(Variant(0.5));
    return {w->SmartSplitter1->splitter().proportion(), w->SmartSplitter2->splitter().proportion()};
}

void expectSaved(Places expected)
{
    EXPECT_DOUBLE_EQ(saved().vertical, expected.vertical);
    EXPECT_DOUBLE_EQ(saved().horizontal, expected.horizontal);
}

constexpr Places kBefore{0.3, 0.6};    // what an earlier window left
constexpr Places kSentinel{0.2, 0.7}; // put in after the window has saved its own

} // namespace

class ChatEndingTest : public ChatWindowTest
{
protected:
    // The window on screen, active, its entry typed into.
    ChatW *openTyping()
    {
        ChatW *w = open();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        type(w, QStringLiteral("half a line"));
        EXPECT_TRUE(w->MessageEntryEF->hasFocus());
        return w;
    }
};

TEST_F(ChatEndingTest, EveryEndOfTheChatWindowSavesItsBarsOnceAsTheUserLeftThem)
{
    struct Case {
        const char *name;
        std::function<ChatW *()> make;
        std::function<void(ChatW *)> end;
        bool onScreen; // it was shown: its bars' places are the user's
    };
    const auto closeIt = [](ChatW *w) { w->close(); };
    const auto deleteIt = [](ChatW *w) { delete w; };
    const Case cases[] = {
        {"closed, its entry typed into", [this] { return openTyping(); }, closeIt, true},
        {"deleted, its entry typed into", [this] { return openTyping(); }, deleteIt, true},
        {"deleted, its connection dialog open",
         [this] {
             session.connectionType = 0;
             ChatW *w = open();
             EXPECT_TRUE(ConnectionW::IfOpen() && ConnectionW::IfOpen()->parent() == w);
             return w;
         },
         deleteIt, true},
        {"deleted while it waits for a dialog, never shown",
         [] {
             QWidget *dialog = new QWidget;
             dialog->setAttribute(Qt::WA_DeleteOnClose);
             dialog->setWindowModality(Qt::ApplicationModal);
             dialog->show();
             ChatW *w = ChatW::ChatW_Unasked();
             EXPECT_FALSE(w->isVisible());
             // The dialog goes with it, so that the window cannot show.
             QObject::connect(w, &QObject::destroyed, dialog, &QWidget::close);
             return w;
         },
         deleteIt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        save(kBefore);
        startSession();
        QPointer<ChatW> w = c.make();
        ASSERT_TRUE(w);
        const Places left = c.onScreen ? moveBars(w) : kBefore;
        c.end(w);
        expectSaved(left);
        save(kSentinel);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w) << "the window has gone";
        EXPECT_FALSE(ChatW::IfOpen());
        EXPECT_FALSE(ConnectionW::IfOpen());
        expectSaved(kSentinel); // and saved nothing more as it went
    }
}

} // namespace ChatTest
