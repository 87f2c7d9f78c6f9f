#pragma once
// Base of every class whose objects can sit in a Variant. Objects are shared
// through std::shared_ptr; parent links elsewhere are std::weak_ptr.
#include <QString>
#include <memory>
#include <type_traits>
#include <typeinfo>

class Object : public std::enable_shared_from_this<Object>
{
public:
    virtual ~Object() = default;

    // The class name as users and messages know it ("TableClass").
    virtual QString className() const { return QStringLiteral("Object"); }
};

using ObjectPtr = std::shared_ptr<Object>;

namespace ObjectCasts {

// The object as T, or null: dynamic_cast, but the answer for each class of
// object is remembered (no class here inherits virtually, so where T sits
// inside an object depends on its class alone). Values are read as their
// node classes on every step of a roll.
template<class T, class Base>
T *remembered(Base *object, const std::type_info &type)
{
    struct Memo {
        const std::type_info *type = nullptr;
        std::ptrdiff_t offset = 0;
        bool isA = false;
    };
    constexpr int kSlots = 32;
    thread_local Memo memo[kSlots];
    const auto base = reinterpret_cast<char *>(const_cast<std::remove_cv_t<Base> *>(object));
    const quint64 home = (quint64(reinterpret_cast<quintptr>(&type)) * 0x9E3779B97F4A7C15ULL) >> 59;
    // A few classes reach each T: probe a little, never evict.
    for (quint64 probe = 0; probe < 4; ++probe) {
        Memo &slot = memo[(home + probe) % kSlots];
        if (slot.type == &type)
            return slot.isA ? reinterpret_cast<T *>(base + slot.offset) : nullptr;
        if (!slot.type) {
            T *cast = dynamic_cast<T *>(object);
            slot = Memo{&type, cast ? reinterpret_cast<char *>(cast) - base : 0, cast != nullptr};
            return cast;
        }
    }
    return dynamic_cast<T *>(object);
}

template<class T, class Base>
T *cast(Base *object)
{
    if (!object)
        return nullptr;
    const std::type_info &type = typeid(*object);
    // The program's classes each have one type_info, so the address tells
    // them apart (type_info's own == may compare the names as texts).
    if constexpr (std::is_base_of_v<Base, T>)
        if (&type == &typeid(T))
            return static_cast<T *>(object);
    return remembered<T>(object, type);
}

} // namespace ObjectCasts

// The object as T, or null when it is not a T: dynamic_pointer_cast through
// the remembered answers of ObjectCasts.
template<class T, class U>
std::shared_ptr<T> objectCast(const std::shared_ptr<U> &object)
{
    T *cast = ObjectCasts::cast<T>(object.get());
    return cast ? std::shared_ptr<T>(object, cast) : nullptr;
}
