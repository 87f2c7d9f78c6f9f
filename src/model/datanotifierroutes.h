#pragma once
// Where a returned reply token goes. The token's library knows none of its
// requesters: modules named by a text (the loot and cloud modules, the
// dice-set cache), requests named only by their caller, and requester
// objects tested by class, in a fixed order, the first class that accepts
// the requester winning. Each library that holds a requester class installs
// its route at start-up; a route not installed yet delivers nothing.
#include "model/vl_datanotifier.h"

#include <QString>
#include <functional>

class QObject;

namespace DataNotifierRoutes {

using Handler = std::function<void(const DataNotifierPtr &token)>;

// A requester named by this text (letter case ignored): "NewLoot", "CloudModule".
void SetModuleRoute(const QString &text, Handler handler);
// Every other text requester: the dice-set cache.
void SetOtherTextRoute(Handler handler);
// Tokens without a requester, by their request name (letter case ignored):
// "RenameDiceSet", "newDiceSetName", "DuplicateAnotherSet".
void SetMessageCallerRoute(const QString &caller, Handler handler);

// The order in which requester objects are tested; a class and its
// subclasses go to the first route that accepts them.
enum class Order {
    BevelButtonNotifier = 1,
    ComboBoxNotifier,
    SelectAllEditField,
    SelectAllEditFieldGeneric,
    VLListBox,
    PopupArrowNotifier,
    PushButtonNotifier,
    UtilityButtonNotifier,
    ButtonVl,
    ScriptDataClass,
    ModifiedDotWindowClass,
    BaseContainerClass,
    ModelListBox,
};
// True when the requester is of the route's class; the route has then
// delivered the token.
using ObjectRoute = std::function<bool(const Variant &requester, const DataNotifierPtr &token)>;
void SetObjectRoute(Order order, ObjectRoute route);

// How a requester value names its widget, beyond QObjectRequester; the
// window layer installs its own control references here.
using RequesterResolver = std::function<QObject *(const Variant &requester)>;
void SetRequesterResolver(RequesterResolver resolver);
QObject *ResolveRequester(const Variant &requester);

// A widget requester of class T (through QObjectRequester) gets the token
// through its operation.
template<class T>
void SetWidgetRoute(Order order, void (T::*operation)(const DataNotifierPtr &))
{
    SetObjectRoute(order, [operation](const Variant &requester, const DataNotifierPtr &token) {
        T *target = dynamic_cast<T *>(ResolveRequester(requester));
        if (!target)
            return false;
        (target->*operation)(token);
        return true;
    });
}
// A data-object requester of class T gets the token through its operation.
template<class T>
void SetDataObjectRoute(Order order, void (T::*operation)(const DataNotifierPtr &))
{
    SetObjectRoute(order, [operation](const Variant &requester, const DataNotifierPtr &token) {
        const ObjectPtr *object = requester.objectIf();
        T *target = object ? dynamic_cast<T *>(object->get()) : nullptr;
        if (!target)
            return false;
        (target->*operation)(token);
        return true;
    });
}

// Closes a responding window; the window layer installs it. Until then a
// responder with a "close" slot (every widget) is closed through it.
using ResponderCloser = std::function<void(QObject *responder)>;
void SetResponderCloser(ResponderCloser closer);
void CloseResponder(QObject *responder);

// Hands the token to its requester by the rules above, at once.
void Deliver(const DataNotifierPtr &token);

// Forgets every route and the closer (tests).
void Clear();

} // namespace DataNotifierRoutes
