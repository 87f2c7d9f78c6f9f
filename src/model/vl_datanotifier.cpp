#include "model/vl_datanotifier.h"

#include "model/variantlistclass.h"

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
    if (!router())
        return;
    auto self = std::static_pointer_cast<vl_DataNotifier>(weak_from_this().lock());
    if (self)
        router()(self, responder);
}

void vl_DataNotifier::SetRouter(Router installed) { router() = std::move(installed); }
