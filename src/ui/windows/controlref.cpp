/*
 * Ties a shared reference to a QObject's lifetime through a hidden child object. The first of()
 * call creates the reference and its holder, and later calls find that holder among the control's
 * children, so identity comparison works.
 */
#include "ui/windows/controlref.h"

namespace {

// Keeps a control's ref alive with the control: a child object named so
// that of() finds it.
class ControlRefHolder : public QObject
{
public:
    ControlRefHolder(QObject *control, std::shared_ptr<ControlRef> ref) : QObject(control), mRef(std::move(ref))
    {
        setObjectName(QStringLiteral("vl_ControlRefHolder"));
    }
    std::shared_ptr<ControlRef> mRef;
};

} // namespace

std::shared_ptr<ControlRef> ControlRef::of(QObject *control)
{
    if (!control)
        return nullptr;
    for (QObject *child : control->children()) {
        if (auto *holder = dynamic_cast<ControlRefHolder *>(child))
            return holder->mRef;
    }
    auto ref = std::make_shared<ControlRef>(control);
    // Not leaked: the control owns the holder as its parent and deletes it, which releases this
    // share of the ref.
    new ControlRefHolder(control, ref);
    return ref;
}

QObject *ControlRef::controlOf(const Variant &value)
{
    return RequesterQObject(value);
}

Variant ControlRef::variantOf(QObject *control)
{
    return control ? Variant(of(control)) : Variant();
}

ObjectPtr ControlRef::valueDuplicate() const
{
    // Returns the ref itself; shared_from_this needs it to be owned by a shared_ptr already, as
    // of() ensures.
    return std::const_pointer_cast<Object>(shared_from_this());
}
