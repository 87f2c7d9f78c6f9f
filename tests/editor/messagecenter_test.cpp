/*
 * Exercises the static MessageCenter bus through registered Recorder receivers. A test registers a
 * receiver for a type, which is an object or a text, then either sends a message at once or queues
 * it for the event loop, and reads what the recorders gathered. Registrations and the queue live
 * in MessageCenter itself and not in the fixture, so each test starts and ends with a reset.
 * Handlers set in onReceive let a test act in the middle of a delivery.
 */
#include "editortestsupport.h"
#include "support/waitfor.h"

#include <QTest>

using EditorTest::Recorder;

namespace {

class MessageBusTest : public ::testing::Test
{
protected:
    // The reset after a test matters as much as the one before it: the bus holds plain pointers to
    // a and b, which are destroyed with the fixture right after TearDown.
    void SetUp() override { MessageCenter::resetForTests(); }
    void TearDown() override { MessageCenter::resetForTests(); }

    // Stores the code under info key 1; the tests later compare codes() with these numbers to see
    // which messages arrived and in what order.
    static MessagePtr message(const Variant &type, int code)
    {
        auto m = std::make_shared<Message>(type, nullptr);
        m->addInfo(1, code);
        return m;
    }
    std::shared_ptr<Object> sender = std::make_shared<Object>();
    Recorder a;
    Recorder b;
};

TEST_F(MessageBusTest, InfoEntriesReplaceAndMissingOnesAreNil)
{
    Message m(Variant(QStringLiteral("t")), nullptr);
    m.addInfo(1, 4);
    // The second value under key 1 takes the place of the first, so the count stays 1 instead of
    // growing to 2.
    m.addInfo(1, 5);
    EXPECT_EQ(m.Info(1).toInteger(), 5);
    EXPECT_EQ(m.InfoCount(), 1);
    EXPECT_TRUE(m.Info(3).isNil());
}

TEST_F(MessageBusTest, ReceiverRegisteredTwiceGetsOneDelivery)
{
    MessageCenter::registerForMessage(&a, Variant(sender));
    MessageCenter::registerForMessage(&a, Variant(sender));
    MessageCenter::sendMessage(*message(Variant(sender), 2));
    EXPECT_EQ(a.received.size(), 1u);
}

TEST_F(MessageBusTest, TypesAreObjectsByIdentityAndTextsIgnoringCase)
{
    auto other = std::make_shared<Object>();
    MessageCenter::registerForMessage(&a, Variant(sender));
    MessageCenter::registerForMessage(&b, Variant(QStringLiteral("Lines")));
    // The other object is of the same class as sender, yet a must not receive this: only the same
    // instance matches. The text "LINES" does reach b, which registered for "Lines".
    MessageCenter::sendMessage(*message(Variant(other), 2));
    MessageCenter::sendMessage(*message(Variant(QStringLiteral("LINES")), 3));
    EXPECT_TRUE(a.received.empty());
    EXPECT_EQ(b.codes(), std::vector<int>{3});
}

TEST_F(MessageBusTest, UnregisteringDuringADeliveryKeepsThatDelivery)
{
    MessageCenter::registerForMessage(&a, Variant(sender));
    MessageCenter::registerForMessage(&b, Variant(sender));
    // Both receivers are taken off while the first message is still being handed out. Each still
    // gets that one, so a delivery must not depend on the live list of receivers; the second send
    // then reaches nobody.
    a.onReceive = [&](Message &) {
        MessageCenter::unregisterForMessage(&a, Variant(sender));
        MessageCenter::unregisterForMessage(&b, Variant(sender));
    };
    MessageCenter::sendMessage(*message(Variant(sender), 1));
    EXPECT_EQ(a.received.size(), 1u);
    EXPECT_EQ(b.received.size(), 1u);
    EXPECT_FALSE(MessageCenter::hasReceivers(Variant(sender)));
    MessageCenter::sendMessage(*message(Variant(sender), 1));
    EXPECT_EQ(a.received.size(), 1u);
}

TEST_F(MessageBusTest, UnregisterReceiverDropsTypesLeftEmpty)
{
    const Variant t1(QStringLiteral("one")), t2(QStringLiteral("two")), t3(QStringLiteral("three"));
    for (const Variant &t : {t1, t2, t3})
        MessageCenter::registerForMessage(&a, t);
    // With b also on t3, removing a empties t1 and t2 but leaves t3 with one receiver.
    MessageCenter::registerForMessage(&b, t3);
    MessageCenter::unregisterReceiver(&a);
    EXPECT_FALSE(MessageCenter::hasReceivers(t1));
    EXPECT_FALSE(MessageCenter::hasReceivers(t2));
    EXPECT_TRUE(MessageCenter::hasReceivers(t3));
}

TEST_F(MessageBusTest, RepliesComeBackInTheSameMessage)
{
    MessageCenter::registerForMessage(&a, Variant(sender));
    a.onReceive = [](Message &m) { m.addInfo(3, QStringLiteral("answer")); };
    Message m(Variant(sender), sender);
    m.addInfo(1, 2);
    MessageCenter::sendMessage(m);
    EXPECT_EQ(m.Info(3).toString(), QStringLiteral("answer"));
    // Nobody is registered for this fresh object, so key 3 stays nil; that is how a sender tells
    // silence from an answer.
    Message unanswered(Variant(std::make_shared<Object>()), sender);
    MessageCenter::sendMessage(unanswered);
    EXPECT_TRUE(unanswered.Info(3).isNil());
}

TEST_F(MessageBusTest, QueuedMessagesArriveOnePerTickInOrder)
{
    MessageCenter::queueMessage(message(Variant(sender), 9)); // before any registration: dropped
    MessageCenter::registerForMessage(&a, Variant(sender));
    EXPECT_EQ(MessageCenter::queuedCount(), 0);
    bool queuedFromDelivery = false;
    std::vector<int> stillQueued;
    a.onReceive = [&](Message &) {
        // Read inside the delivery, when the current message has already left the queue. With 1,
        // 2, 3 queued, the first delivery sees 2 and then adds 4, the second sees 2 again, the
        // third 1 and the last 0.
        stillQueued.push_back(MessageCenter::queuedCount());
        // Without this flag each delivery would queue another message and the queue would never
        // run dry.
        if (!queuedFromDelivery) {
            queuedFromDelivery = true;
            MessageCenter::queueMessage(message(Variant(sender), 4));
        }
    };
    for (int code : {1, 2, 3})
        MessageCenter::queueMessage(message(Variant(sender), code));
    EXPECT_TRUE(MessageCenter::queueTimerActive());
    EXPECT_TRUE(a.received.empty());
    VL_TRY_VERIFY(a.received.size() == 4);
    EXPECT_EQ(a.codes(), (std::vector<int>{1, 2, 3, 4}));
    // Each tick hands on one message and leaves the rest queued.
    EXPECT_EQ(stillQueued, (std::vector<int>{2, 2, 1, 0}));
    // The timer may need a further tick to find the queue empty and stop.
    QTest::qWait(60);
    EXPECT_FALSE(MessageCenter::queueTimerActive());
}

} // namespace
