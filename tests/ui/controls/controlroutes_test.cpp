// Replies find the controls and windows that asked, by class, subclasses
// through their base's route.
#include "model/consolecheck.h"
#include "model/datanotifierroutes.h"
#include "ui/controls/controlroutes.h"
#include "ui/controls/expandingeditfield.h"
#include "ui/controls/notifiercontrols.h"
#include "ui/controls/utilitybutton.h"
#include "ui/windows/controlref.h"
#include "ui/windows/modifieddotwindowclass.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Checks that an answer sent back through a notifier reaches the control or window that asked for
// it. Controls pass it on as a DataAvailable signal, while windows receive it in an overridden
// method, which this class records. Routes must be installed before a token is returned. Without a
// responding window the answer arrives within the call; with one, it arrives through the event
// queue.
class ReplyWindow : public ModifiedDotWindowClass
{
public:
    QStringList replies;

protected:
    void DataAvailable(const std::shared_ptr<vl_DataNotifier> &t) override { replies << t->myMessageCaller; }
};

// The routes are shared by the whole process, so they are installed before each test and cleared
// after it.
class ControlRoutesTest : public ::testing::Test
{
protected:
    void SetUp() override { ControlRoutes::Install(); }
    void TearDown() override { DataNotifierRoutes::Clear(); }
    // Passes no responding window, so there is nothing to close and callers can check the result
    // straight away.
    static void reply(QObject *requester, const Variant &answer, const QString &caller)
    {
        std::make_shared<vl_DataNotifier>(ControlRef::variantOf(requester), answer, caller, 0, 0)
            ->Return_To_Sender(nullptr);
    }
};

// The list is freed when the control is destroyed, so the returned pointer must not be used after
// that. T names the class whose DataAvailable signal is connected, which may be a base of the
// control's own class.
template<class T>
QStringList *recordReplies(T *control)
{
    auto *seen = new QStringList;
    QObject::connect(control, &T::DataAvailable, [seen](const DataNotifierPtr &t) { *seen << t->myMessageCaller; });
    QObject::connect(control, &QObject::destroyed, [seen] { delete seen; });
    return seen;
}

TEST_F(ControlRoutesTest, ControlsAndWindowsReceiveTheirAnswers)
{
    ConsoleCheck console;
    ReplyWindow window;
    auto *menuButton = new CMUtilityButton(&window);
    auto *push = new PushButton_Notifier(&window);
    auto *expanding = new ExpandingEditField(&window);
    // The signal is taken from the base class, which shows that a subclass without a route of its
    // own is served by its base's route.
    QStringList *menuSeen = recordReplies<UtilityButton_Notifier>(menuButton);
    QStringList *pushSeen = recordReplies(push);
    QStringList *fieldSeen = recordReplies<SelectAllEditField>(expanding);

    reply(menuButton, Variant(QStringLiteral("5 x 5")), QStringLiteral("Edit Table Size"));
    reply(push, Variant(1), QStringLiteral("Push"));
    reply(expanding, Variant(QStringLiteral("text")), QStringLiteral("Prompt"));
    reply(&window, Variant(QStringLiteral("x")), QStringLiteral("EditPlayer"));
    EXPECT_EQ(*menuSeen, QStringList{"Edit Table Size"});
    EXPECT_EQ(*pushSeen, QStringList{"Push"});
    EXPECT_EQ(*fieldSeen, QStringList{"Prompt"});
    EXPECT_EQ(window.replies, QStringList{"EditPlayer"});

    // No answer, or a requester of no routed class: nothing, and nothing said.
    reply(expanding, Variant(), QStringLiteral("Cancelled"));
    // Declared after its parent window and so destroyed before it; in the other order the window
    // would try to delete an object on the stack.
    QWidget canvas(&window);
    reply(&canvas, Variant(1), QStringLiteral("Canvas"));
    EXPECT_EQ(fieldSeen->size(), 1);
    EXPECT_EQ(window.replies.size(), 1);
    EXPECT_TRUE(console.empty());
}

TEST_F(ControlRoutesTest, RespondingWindowIsClosedBeforeTheAnswerArrives)
{
    ReplyWindow requester;
    QWidget responder;
    responder.show();
    auto token = std::make_shared<vl_DataNotifier>(ControlRef::variantOf(&requester), Variant(QStringLiteral("a")),
                                                   QStringLiteral("Dialog"), 0, 0);
    token->Return_To_Sender(&responder);
    EXPECT_FALSE(responder.isVisible());
    // The responder is already hidden but the answer is still queued, so the requester never
    // handles it with the dialog open.
    EXPECT_TRUE(requester.replies.isEmpty());
    // Delivers the queued answer without running an event loop.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(requester.replies, QStringList{"Dialog"});
}

} // namespace
