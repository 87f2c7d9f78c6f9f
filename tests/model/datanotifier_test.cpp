// The reply token's way back: module, caller and object routes, the
// responding window closed before a deferred delivery, and answers dropped.
#include "consolecheck.h"
#include "model/datanotifierroutes.h"
#include "model/variantlistclass.h"

#include <QCoreApplication>
#include <QObject>
#include <gtest/gtest.h>

namespace {

using namespace DataNotifierRoutes;

// A requester widget stand-in and a subclass of it, as an edit field and an
// expanding field are.
class FieldLike : public QObject
{
public:
    QStringList received;
    // Notes the caller name of the token, which lets a test tell which of several tokens arrived.
    void SendData(const DataNotifierPtr &token) { received.append(token->myMessageCaller); }
};
class ExpandingLike : public FieldLike {};

// A requester that is a data object: it travels in the Variant as a shared pointer, whereas
// widgets are wrapped by RequesterOf.
class ScriptLike : public Object
{
public:
    QStringList received;
    void Call_DataAvailable(const DataNotifierPtr &token) { received.append(token->myMessageCaller); }
};

class Responder : public QObject
{
    Q_OBJECT
public:
    int closed = 0;
public slots:
    // Declared as a slot so that it can be called by name through Qt's meta-object; QObject itself
    // has no close(). This is also why the class has Q_OBJECT and the moc file is included at the
    // end.
    bool close()
    {
        ++closed;
        return true;
    }
};

// Fills the route table before each test and empties it afterwards. The table is shared by the
// whole process and the routes installed here capture the fixture, so a route left behind would
// point to a fixture that no longer exists.
class DataNotifierTest : public ::testing::Test
{
protected:
    // Where each module route was reached, in order.
    QStringList reached;

    void SetUp() override
    {
        Clear();
        SetModuleRoute(QStringLiteral("NewLoot"), [this](const DataNotifierPtr &) { reached << "loot"; });
        SetModuleRoute(QStringLiteral("CloudModule"), [this](const DataNotifierPtr &) { reached << "cloud"; });
        // Takes the text requesters that match no module route and records the control's text,
        // unlike the caller routes below, which record the caller name.
        SetOtherTextRoute([this](const DataNotifierPtr &t) { reached << "dicesets:" + t->myControl.toString(); });
        // These routes are for tokens with a nil control, where the caller name is all there is to
        // go by.
        for (const char *caller : {"RenameDiceSet", "newDiceSetName", "DuplicateAnotherSet"})
            SetMessageCallerRoute(QString::fromLatin1(caller),
                                  [this](const DataNotifierPtr &t) { reached << "dicesets:" + t->myMessageCaller; });
        // Routes are installed per class together with a place in the table. ExpandingLike gets
        // none, so its tokens have to arrive through this one.
        SetWidgetRoute<FieldLike>(Order::SelectAllEditField, &FieldLike::SendData);
        SetDataObjectRoute<ScriptLike>(Order::ScriptDataClass, &ScriptLike::Call_DataAvailable);
    }
    void TearDown() override { Clear(); }

    // Builds a token with row and column 0, as the tests using it look at neither.
    static DataNotifierPtr token(const Variant &control, const Variant &data, const QString &caller)
    {
        return std::make_shared<vl_DataNotifier>(control, data, caller, 0, 0);
    }
};

TEST_F(DataNotifierTest, TextRequestersReachTheirModuleAlsoWithoutAnAnswer)
{
    struct Case {
        const char *control;
        Variant data;
        const char *expected;
    };
    // Module names match in any letter case, and a nil answer is still delivered to a text
    // requester. A text without a module route goes on to the other-text route, with or without an
    // answer.
    const std::vector<Case> cases = {
        {"NewLoot", Variant(QStringLiteral("Gold")), "loot"},
        {"newloot", Variant(), "loot"},
        {"CLOUDMODULE", Variant(), "cloud"},
        {"NewVariable", Variant(), "dicesets:NewVariable"},
        {"Anything", Variant(7), "dicesets:Anything"},
    };
    ConsoleCheck console;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        reached.clear();
        // Without a responder there is no window to close first, so delivery happens inside the
        // call and can be checked on the next line.
        token(Variant(QString::fromLatin1(c.control)), c.data, QStringLiteral("x"))->Return_To_Sender(nullptr);
        EXPECT_EQ(reached, QStringList{QString::fromLatin1(c.expected)});
    }
    EXPECT_TRUE(console.empty());
}

TEST_F(DataNotifierTest, RequestsWithoutRequesterGoByTheirNameOrAreReported)
{
    ConsoleCheck console;
    // The control is nil, so the caller name picks the route. It matches in any letter case, while
    // the token keeps its own spelling, as the recorded text shows.
    token(Variant(), Variant(), QStringLiteral("renamediceset"))->Return_To_Sender(nullptr);
    token(Variant(), Variant(), QStringLiteral("DuplicateAnotherSet"))->Return_To_Sender(nullptr);
    EXPECT_EQ(reached, (QStringList{"dicesets:renamediceset", "dicesets:DuplicateAnotherSet"}));
    EXPECT_TRUE(console.empty());

    // An unknown name and an empty one are both reported, the empty one with nothing after the
    // dash. The expected texts have to match the message letter for letter, spelling included.
    token(Variant(), Variant(), QStringLiteral("EditPlayer"))->Return_To_Sender(nullptr);
    token(Variant(), Variant(), QString())->Return_To_Sender(nullptr);
    EXPECT_EQ(console.errors(), (QStringList{"vl_DataNotifier.Return_To_Sender : Unkonwn message caller - EditPlayer",
                                             "vl_DataNotifier.Return_To_Sender : Unkonwn message caller - "}));
    // Still the two entries from above: a reported request reaches no route.
    EXPECT_EQ(reached.size(), 2);
}

TEST_F(DataNotifierTest, ObjectRequestersGetTheAnswerThroughTheirClassRoute)
{
    ExpandingLike field; // a subclass reaches its base's route
    auto script = std::make_shared<ScriptLike>();
    ConsoleCheck console;

    token(RequesterOf(&field), Variant(QStringLiteral("answer")), QStringLiteral("EditField"))->Return_To_Sender(nullptr);
    token(Variant(script), Variant(1), QStringLiteral("EditScript"))->Return_To_Sender(nullptr);
    EXPECT_EQ(field.received, QStringList{"EditField"});
    EXPECT_EQ(script->received, QStringList{"EditScript"});

    // A nil answer to an object is dropped; so is any answer to a foreign object.
    token(RequesterOf(&field), Variant(), QStringLiteral("Nil"))->Return_To_Sender(nullptr);
    QObject foreign;
    token(RequesterOf(&foreign), Variant(1), QStringLiteral("Foreign"))->Return_To_Sender(nullptr);
    token(Variant(std::make_shared<VariantListClass>()), Variant(1), QStringLiteral("List"))->Return_To_Sender(nullptr);
    EXPECT_EQ(field.received, QStringList{"EditField"});
    EXPECT_TRUE(reached.isEmpty());
    // Dropping an answer to an object is silent, in contrast to the unknown caller names, which
    // are reported.
    EXPECT_TRUE(console.empty());
}

TEST_F(DataNotifierTest, TheEarlierRouteInTheTableWinsWhateverOrderTheyWereInstalled)
{
    QStringList order;
    // Installed before the bevel route although it comes later in the table. It would accept any
    // requester, so being asked too early would show as window in the order list.
    SetObjectRoute(Order::ModifiedDotWindowClass, [&](const Variant &, const DataNotifierPtr &) {
        order << "window";
        return true;
    });
    SetObjectRoute(Order::BevelButtonNotifier, [&](const Variant &r, const DataNotifierPtr &) {
        order << "bevel";
        return RequesterQObject(r) == nullptr; // declines widgets
    });
    FieldLike field;
    // The bevel route is asked first and returns false, because the requester is a widget. The
    // field's own route from SetUp then takes the token, so the window route is never asked.
    token(RequesterOf(&field), Variant(1), QStringLiteral("a"))->Return_To_Sender(nullptr);
    EXPECT_EQ(order, (QStringList{"bevel"}));
    EXPECT_EQ(field.received, QStringList{"a"});
}

TEST_F(DataNotifierTest, AnswerToAWidgetDeletedMeanwhileIsDropped)
{
    auto field = std::make_unique<FieldLike>();
    // The token is made while the field lives and outlasts it. What RequesterOf stores therefore
    // has to notice the deletion; a bare pointer would be used after the field is gone.
    auto reply = token(RequesterOf(field.get()), Variant(1), QStringLiteral("Late"));
    field.reset();
    reply->Return_To_Sender(nullptr); // must not touch the deleted widget
    EXPECT_TRUE(reached.isEmpty());
}

TEST_F(DataNotifierTest, ResponderIsClosedAndTheAnswerArrivesFromTheEventLoop)
{
    Responder window;
    auto reply = token(Variant(QStringLiteral("NewLoot")), Variant(), QStringLiteral("Add"));
    reply->Return_To_Sender(&window);
    // Closing happens inside the call, while the answer waits in the event queue, so the window is
    // closed before the requester reacts.
    EXPECT_EQ(window.closed, 1);
    EXPECT_TRUE(reached.isEmpty()) << "delivered before pending events ran";
    // Runs the queued delivery at once, without starting an event loop.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(reached, QStringList{"loot"});
}

TEST_F(DataNotifierTest, InstalledCloserTakesOverClosingAndNoResponderClosesNothing)
{
    QList<QObject *> closed;
    // Replaces the usual closing step, so the window's own close() must not run and its count
    // stays 0.
    SetResponderCloser([&](QObject *w) { closed.append(w); });
    Responder window;
    // The token for x has a responder and is queued; the one for y has none and is delivered at
    // once. So y arrives before x although it was sent second.
    token(Variant(QStringLiteral("x")), Variant(), QStringLiteral("a"))->Return_To_Sender(&window);
    token(Variant(QStringLiteral("y")), Variant(), QStringLiteral("b"))->Return_To_Sender(nullptr);
    EXPECT_EQ(closed, QList<QObject *>{&window});
    EXPECT_EQ(window.closed, 0);
    EXPECT_EQ(reached, QStringList{"dicesets:y"});
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(reached, (QStringList{"dicesets:y", "dicesets:x"}));
}

TEST_F(DataNotifierTest, RouterReplacesTheTableWhileInstalled)
{
    QStringList seen;
    // While a router is set it gets the token and the route table is passed over. It is static and
    // captures a local list, so it has to be taken out before the test ends.
    vl_DataNotifier::SetRouter([&](const DataNotifierPtr &t, QObject *) { seen << t->myMessageCaller; });
    token(Variant(QStringLiteral("NewLoot")), Variant(), QStringLiteral("Routed"))->Return_To_Sender(nullptr);
    vl_DataNotifier::SetRouter(nullptr);
    token(Variant(QStringLiteral("NewLoot")), Variant(), QStringLiteral("Table"))->Return_To_Sender(nullptr);
    EXPECT_EQ(seen, QStringList{"Routed"});
    EXPECT_EQ(reached, QStringList{"loot"});
}

TEST_F(DataNotifierTest, ListFormKeepsTheListAsPlaceholder)
{
    auto list = std::make_shared<VariantListClass>();
    // The list is kept in myData, 3 and 4 become row and column in that order, and callerData
    // stays nil.
    vl_DataNotifier t(Variant(QStringLiteral("NewLoot")), list, QStringLiteral("Add"), 3, 4, true);
    EXPECT_EQ(t.myData.toObject(), list);
    EXPECT_EQ(t.LB_Row, 3);
    EXPECT_EQ(t.LB_Column, 4);
    EXPECT_TRUE(t.callerData.isNil());
}

} // namespace

#include "datanotifier_test.moc"
