/*
 * Holds one process-wide table of callbacks and uses it to hand a reply token to whoever asked for
 * it. Deliver picks the path from the token's myControl: a text goes to the named modules, another
 * non-nil value to the object routes, and nil to the routes named by myMessageCaller. Routes have
 * to be set before a token arrives, since nothing is queued for later. Closing a responder and
 * resolving a requester to a QObject use callbacks from the same table.
 */
#include "model/datanotifierroutes.h"

#include "core/globalmodule.h"
#include "platform/text.h"

#include <QMetaObject>
#include <QObject>
#include <map>
#include <utility>
#include <vector>

namespace DataNotifierRoutes {
namespace {

struct Table {
    std::vector<std::pair<QString, Handler>> modules;  // by text, letter case ignored
    Handler otherText;
    std::vector<std::pair<QString, Handler>> callers;  // by request name
    std::map<Order, ObjectRoute> objects;              // tested in key order
    ResponderCloser closer;
    RequesterResolver resolver;
};

Table &table()
{
    static Table routes;
    return routes;
}

// Replaces the handler in place when the name is already there, so "NewLoot" and "newloot" share
// one entry.
void setNamed(std::vector<std::pair<QString, Handler>> &list, const QString &name, Handler handler)
{
    for (auto &entry : list) {
        if (Text::Equals(entry.first, name)) {
            entry.second = std::move(handler);
            return;
        }
    }
    list.emplace_back(name, std::move(handler));
}

const Handler *findNamed(const std::vector<std::pair<QString, Handler>> &list, const QString &name)
{
    for (const auto &entry : list)
        if (Text::Equals(entry.first, name))
            return &entry.second;
    return nullptr;
}

// Calling an empty std::function throws, so a missing or empty handler is passed over here.
void call(const Handler *handler, const DataNotifierPtr &token)
{
    if (handler && *handler)
        (*handler)(token);
}

void deliverToText(const QString &text, const DataNotifierPtr &token)
{
    const Handler *module = findNamed(table().modules, text);
    // A module entry whose handler is empty still counts as found, so its text does not fall
    // through to otherText.
    call(module ? module : &table().otherText, token);
}

void deliverToObject(const DataNotifierPtr &token)
{
    if (token->myData.isNil())
        return;
    // Copied: a route may install further routes while it runs.
    const auto routes = table().objects;
    // The map runs in Order value, so BevelButtonNotifier (1) is asked before ComboBoxNotifier
    // (2). The first route to return true ends the search; if none does, the token is dropped
    // without a report.
    for (const auto &entry : routes)
        if (entry.second && entry.second(token->myControl, token))
            return;
}

void deliverByCaller(const DataNotifierPtr &token)
{
    if (const Handler *route = findNamed(table().callers, token->myMessageCaller)) {
        call(route, token);
        return;
    }
    GlobalModule::xERROR(QStringLiteral("vl_DataNotifier.Return_To_Sender : Unkonwn message caller - ")
                         + token->myMessageCaller);
}

} // namespace

void SetModuleRoute(const QString &text, Handler handler) { setNamed(table().modules, text, std::move(handler)); }
void SetOtherTextRoute(Handler handler) { table().otherText = std::move(handler); }
void SetMessageCallerRoute(const QString &caller, Handler handler)
{
    setNamed(table().callers, caller, std::move(handler));
}
void SetObjectRoute(Order order, ObjectRoute route) { table().objects[order] = std::move(route); }
void SetRequesterResolver(RequesterResolver resolver) { table().resolver = std::move(resolver); }

// The installed resolver is asked only when the requester does not itself yield a QObject; without
// one the answer is null.
QObject *ResolveRequester(const Variant &requester)
{
    if (QObject *object = RequesterQObject(requester))
        return object;
    return table().resolver ? table().resolver(requester) : nullptr;
}

void SetResponderCloser(ResponderCloser closer) { table().closer = std::move(closer); }

void CloseResponder(QObject *responder)
{
    if (!responder)
        return;
    if (table().closer) {
        table().closer(responder);
        return;
    }
    // indexOfSlot gives -1 for an object without such a slot, which is then left alone. The direct
    // connection runs close before this function returns.
    if (responder->metaObject()->indexOfSlot("close()") >= 0)
        QMetaObject::invokeMethod(responder, "close", Qt::DirectConnection);
}

void Deliver(const DataNotifierPtr &token)
{
    if (!token)
        return;
    if (const QString *text = token->myControl.stringIf())
        deliverToText(*text, token);
    else if (!token->myControl.isNil())
        deliverToObject(token);
    else
        deliverByCaller(token);
}

// Assigning a fresh table also drops the requester resolver and the handler for other texts.
void Clear() { table() = Table(); }

} // namespace DataNotifierRoutes
