#pragma once
// The reply token of asynchronous requests between requesters and responders
// (windows, prompts, web requests, data-object editors). The requester names
// itself in myControl and its request in myMessageCaller; the responder puts
// its answer into myData and calls Return_To_Sender, which closes the
// responding window and hands the token to its requester through the route
// table of datanotifierroutes.h. The requesters (controls, windows, script
// documents, modules) live above this library and join the table as they are
// built; a requester whose route is not there yet hears nothing.
#include "platform/object.h"
#include "platform/variant.h"

#include <QPointer>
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

    // Delivers the token to its requester. With a responding window, the
    // window is closed first and the token delivered from the event loop, so
    // that the events the closing left pending run before the requester reads
    // the answer; with none (null) it is delivered at once.
    virtual void Return_To_Sender(QObject *responder);

    // Replaces the whole delivery (route table and all) while installed;
    // tests of requesters and responders use it. An empty router restores
    // the route table.
    using Router = std::function<void(const DataNotifierPtr &token, QObject *responder)>;
    static void SetRouter(Router router);
};

// A control or window named as requester. A Variant holds data objects only,
// so the token holds the widget through this reference; a widget deleted
// before the answer comes leaves the reference empty and the answer is
// dropped.
class QObjectRequester : public Object
{
public:
    explicit QObjectRequester(QObject *target) : mTarget(target) {}
    QString className() const override { return QStringLiteral("QObjectRequester"); }
    QObject *target() const { return mTarget.data(); }

private:
    QPointer<QObject> mTarget;
};

// myControl for a widget requester (nil for null); the widget back from one.
Variant RequesterOf(QObject *object);
QObject *RequesterQObject(const Variant &control);
