#pragma once
// The reply token of asynchronous requests between requesters and responders
// (windows, prompts, web requests, data-object editors). The requester names
// itself in myControl and its request in myMessageCaller; the responder puts
// its answer into myData and calls Return_To_Sender, which hands the token
// back through the router that the window layer installs (the requesters are
// controls, windows, modules and script documents that live above this
// library). Without a router the reply goes nowhere.
#include "platform/object.h"
#include "platform/variant.h"

#include <QString>
#include <functional>
#include <memory>

class QObject;
class VariantListClass;
class vl_DataNotifier;
using DataNotifierPtr = std::shared_ptr<vl_DataNotifier>;

class vl_DataNotifier : public Object
{
public:
    vl_DataNotifier(const Variant &control, const Variant &data, const QString &messageCaller, int row, int column);
    // The same with a list as the answer placeholder; the flag only tells the
    // two forms apart.
    vl_DataNotifier(const Variant &control, const std::shared_ptr<VariantListClass> &data,
                    const QString &messageCaller, int row, int column, bool flag);

    QString className() const override { return QStringLiteral("vl_DataNotifier"); }

    Variant myControl;          // who asked: an object, or a text naming a module or request
    Variant myData;             // the payload of the request, then the answer
    QString myMessageCaller;    // the request's name, by which the requester knows the reply
    int LB_Row = 0;             // the list row the request concerns
    int LB_Column = 0;          // the list column the request concerns
    Variant callerData;         // further requester data
    Variant mOriginObjectRef;   // the object the request is about

    // Delivers the token to its requester; responder is the answering window
    // (closed by the router) or null.
    virtual void Return_To_Sender(QObject *responder);

    using Router = std::function<void(const DataNotifierPtr &token, QObject *responder)>;
    static void SetRouter(Router router);
};
