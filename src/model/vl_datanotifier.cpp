/*
 * Carries an answer back to whoever asked. Return_To_Sender takes shared ownership of the token,
 * then uses the installed router, delivers at once, or closes the responder and delivers from the
 * event loop. The helpers at the end wrap a QObject so that a Variant can hold it, and unwrap it
 * again.
 */
#include "model/vl_datanotifier.h"

#include "model/datanotifierroutes.h"
#include "model/variantlistclass.h"

#include <QCoreApplication>

namespace {
vl_DataNotifier::Router &router()
{
    static vl_DataNotifier::Router installed;
    return installed;
}
} // namespace

vl_DataNotifier::vl_DataNotifier(const Variant &control, const Variant &data, const QString &messageCaller, int row,
                                 int column)
    : myControl(control), myData(data), myMessageCaller(messageCaller), LB_Row(row), LB_Column(column)
{
}

vl_DataNotifier::vl_DataNotifier(const Variant &control, const std::shared_ptr<VariantListClass> &data,
                                 const QString &messageCaller, int row, int column, bool flag)
    : vl_DataNotifier(control, Variant(data), messageCaller, row, column)
{
    Q_UNUSED(flag);
}

void vl_DataNotifier::Return_To_Sender(QObject *responder)
{
    auto self = std::static_pointer_cast<vl_DataNotifier>(weak_from_this().lock());
    if (!self)
        return; // a token nobody shares has nobody to return to
    // An installed router takes over completely, so closing the responder is then its business
    // too.
    if (router()) {
        router()(self, responder);
        return;
    }
    if (!responder) {
        DataNotifierRoutes::Deliver(self);
        return;
    }
    DataNotifierRoutes::CloseResponder(responder);
    QCoreApplication *app = QCoreApplication::instance();
    // Without an application object there is nothing to queue the call on.
    if (!app) {
        DataNotifierRoutes::Deliver(self);
        return;
    }
    // The lambda holds its own shared pointer, which keeps the token alive until the queued call
    // runs, even if the requester and responder have let go of it.
    QMetaObject::invokeMethod(app, [self] { DataNotifierRoutes::Deliver(self); }, Qt::QueuedConnection);
}

void vl_DataNotifier::SetRouter(Router installed) { router() = std::move(installed); }

Variant RequesterOf(QObject *object)
{
    if (!object)
        return Variant();
    return Variant(std::make_shared<QObjectRequester>(object));
}

QObject *RequesterQObject(const Variant &control)
{
    const ObjectPtr *object = control.objectIf();
    if (!object)
        return nullptr;
    auto *requester = dynamic_cast<QObjectRequester *>(object->get());
    return requester ? requester->target() : nullptr;
}
