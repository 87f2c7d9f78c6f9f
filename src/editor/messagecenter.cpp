/*
 * Delivers messages to the receivers registered for a message's type, at once or one by one from a
 * timer. A single Bus holds the registrations, the queue and the timer. sendMessage() calls the
 * receivers directly; queueMessage() stores the message until tick() passes it to sendMessage(),
 * so the receivers are those registered at delivery, not at queueing. A registration without
 * receivers is removed, which lets hasReceivers() test for the entry alone.
 */
#include "editor/messagecenter.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QVarLengthArray>
#include <algorithm>
#include <deque>

void Message::addInfo(int key, const Variant &value)
{
    // A key is held once: adding it again replaces its value in place.
    for (auto &entry : mInfo) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    mInfo.emplace_back(key, value);
}

Variant Message::Info(int key) const
{
    for (const auto &entry : mInfo)
        if (entry.first == key)
            return entry.second;
    // A missing key reads the same as a key stored with an empty Variant.
    return Variant();
}

QString Message::ToString() const
{
    QString text = QStringLiteral("Type: ") + mType.toString() + u'\n';
    for (const auto &entry : mInfo)
        text += QString::number(entry.first) + QStringLiteral(": ") + entry.second.toString() + u'\n';
    return text;
}

namespace MessageCenter {
namespace {

struct Registration {
    Variant type;
    std::vector<MessageReceiver *> receivers;
};

struct Bus {
    bool exists = false;
    std::vector<Registration> registry;
    std::deque<MessagePtr> queue;
    // Owned by the application object, so it goes with the event loop.
    QPointer<QTimer> timer;
};

Bus &bus()
{
    // Made on first use, so it is ready even for calls during static initialisation.
    static Bus instance;
    return instance;
}

// Objects by identity, texts ignoring case, numbers by value.
bool sameType(const Variant &a, const Variant &b)
{
    if (a.isObject() || b.isObject())
        return a.isObject() && b.isObject() && a.toObject() == b.toObject();
    return a.equals(b);
}

// The pointer leads into the registry vector; registering or unregistering can invalidate it.
Registration *find(const Variant &type)
{
    for (Registration &r : bus().registry)
        if (sameType(r.type, type))
            return &r;
    return nullptr;
}

void tick()
{
    Bus &b = bus();
    if (b.queue.empty())
        return;
    MessagePtr message = b.queue.front();
    // Taken off before delivery, so a receiver that runs an event loop does not get the same
    // message again. The local pointer keeps it alive.
    b.queue.pop_front();
    sendMessage(*message);
    // Tested after delivery, as receivers may have queued more. One message goes per tick, so ten
    // take about half a second.
    if (b.queue.empty() && b.timer)
        b.timer->stop();
}

} // namespace

void registerForMessage(MessageReceiver *receiver, const Variant &messageType)
{
    Bus &b = bus();
    // Stays set when the last receiver leaves; only resetForTests() clears it.
    b.exists = true;
    Registration *r = find(messageType);
    if (!r) {
        b.registry.push_back(Registration{messageType, {}});
        r = &b.registry.back();
    }
    // Registering twice for a type still delivers once.
    if (std::find(r->receivers.begin(), r->receivers.end(), receiver) == r->receivers.end())
        r->receivers.push_back(receiver);
}

void unregisterForMessage(MessageReceiver *receiver, const Variant &messageType)
{
    Bus &b = bus();
    for (auto it = b.registry.begin(); it != b.registry.end(); ++it) {
        if (!sameType(it->type, messageType))
            continue;
        std::erase(it->receivers, receiver);
        if (it->receivers.empty())
            b.registry.erase(it);
        // A type has one entry, and the iterator is invalid once that entry is erased.
        return;
    }
}

void unregisterReceiver(MessageReceiver *receiver)
{
    Bus &b = bus();
    for (Registration &r : b.registry)
        std::erase(r.receivers, receiver);
    std::erase_if(b.registry, [](const Registration &r) { return r.receivers.empty(); });
}

bool hasReceivers(const Variant &messageType)
{
    return find(messageType) != nullptr;
}

bool hasRegistry()
{
    return bus().exists;
}

void sendMessage(Message &message)
{
    Registration *r = find(message.MessageType());
    if (!r)
        return;
    // A copy: receivers may unregister themselves or others while it is
    // delivered. Kept on the stack: a keystroke sends several messages.
    const QVarLengthArray<MessageReceiver *, 8> receivers(r->receivers.begin(), r->receivers.end());
    // A receiver unregistered during this loop is still called, so it must live until the loop
    // ends.
    for (MessageReceiver *receiver : receivers)
        receiver->receiveMessage(message);
}

void queueMessage(const MessagePtr &message)
{
    Bus &b = bus();
    // Before the first registration messages are dropped, not kept.
    if (!b.exists || !message)
        return;
    // Also true after the application object has deleted an earlier timer, as QPointer then reads
    // null.
    if (!b.timer) {
        b.timer = new QTimer(QCoreApplication::instance());
        b.timer->setInterval(50);
        QObject::connect(b.timer.data(), &QTimer::timeout, [] { tick(); });
    }
    b.queue.push_back(message);
    // Restarting a running timer would begin its 50 ms anew, and messages queued faster than that
    // would hold back delivery.
    if (!b.timer->isActive())
        b.timer->start();
}

int queuedCount()
{
    return int(bus().queue.size());
}

bool queueTimerActive()
{
    return bus().timer && bus().timer->isActive();
}

void resetForTests()
{
    Bus &b = bus();
    b.exists = false;
    b.registry.clear();
    b.queue.clear();
    // The timer is only stopped; the next queueMessage() starts it again.
    if (b.timer)
        b.timer->stop();
}

} // namespace MessageCenter
