#pragma once
// Base of every class whose objects can sit in a Variant. Objects are shared
// through std::shared_ptr; parent links elsewhere are std::weak_ptr.
#include <QString>
#include <memory>
#include <typeinfo>

class Object : public std::enable_shared_from_this<Object>
{
public:
    virtual ~Object() = default;

    // The class name as users and messages know it ("TableClass").
    virtual QString className() const { return QStringLiteral("Object"); }
};

using ObjectPtr = std::shared_ptr<Object>;

// The object as T, or null when it is not a T: dynamic_pointer_cast, but the
// answer for each class of object is remembered (no class here inherits
// virtually, so where T sits inside an object depends on its class alone).
// Values are read as their node classes on every step of a roll.
template<class T>
std::shared_ptr<T> objectCast(const ObjectPtr &object)
{
    if (!object)
        return nullptr;
    const std::type_info &type = typeid(*object);
    // The program's classes each have one type_info, so the address tells
    // them apart (type_info's own == may compare the names as texts).
    if (&type == &typeid(T))
        return std::static_pointer_cast<T>(object);
    struct Memo {
        const std::type_info *type = nullptr;
        std::ptrdiff_t offset = 0;
        bool isA = false;
    };
    thread_local Memo memo[16];
    Memo &slot = memo[(quint64(reinterpret_cast<quintptr>(&type)) * 0x9E3779B97F4A7C15ULL) >> 60];
    const auto base = reinterpret_cast<const char *>(object.get());
    if (slot.type != &type) {
        T *cast = dynamic_cast<T *>(object.get());
        slot = Memo{&type, cast ? reinterpret_cast<const char *>(cast) - base : 0, cast != nullptr};
    }
    if (!slot.isA)
        return nullptr;
    return std::shared_ptr<T>(object, reinterpret_cast<T *>(const_cast<char *>(base) + slot.offset));
}
