#pragma once
// The unit of the editor's message bus: a type (in the editor always the
// sending object), the sender, and info entries keyed by Integer. Code under
// key 1, parameters under keys 2 and 3.
#include "platform/object.h"
#include "platform/variant.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

class Message : public Object
{
public:
    Message(Variant messageType, ObjectPtr sender) : mType(std::move(messageType)), mSender(std::move(sender)) {}
    QString className() const override { return QStringLiteral("Message"); }

    void addInfo(int key, const Variant &value);
    // The entry under key, nil when absent.
    Variant Info(int key) const;
    int InfoCount() const { return int(mInfo.size()); }
    const Variant &MessageType() const { return mType; }
    const ObjectPtr &Sender() const { return mSender; }
    QString ToString() const;

private:
    Variant mType;
    ObjectPtr mSender;
    std::vector<std::pair<int, Variant>> mInfo;
};

using MessagePtr = std::shared_ptr<Message>;

class MessageReceiver
{
public:
    virtual ~MessageReceiver() = default;
    virtual void receiveMessage(Message &message) = 0;
};
