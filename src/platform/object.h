#pragma once
// Base of every class whose objects can sit in a Variant. Objects are shared
// through std::shared_ptr; parent links elsewhere are std::weak_ptr.
#include <QString>
#include <memory>

class Object : public std::enable_shared_from_this<Object>
{
public:
    virtual ~Object() = default;

    // The class name as users and messages know it ("TableClass").
    virtual QString className() const { return QStringLiteral("Object"); }
};

using ObjectPtr = std::shared_ptr<Object>;
