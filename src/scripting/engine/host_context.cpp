/*
 * Gives host functions typed access to the arguments of a script call and keeps the table of
 * methods that scripts can call. Registration files each method under its lower-case name, where
 * methods of the same name gather as overloads, and lookup hands back that whole list. During a
 * call, the host function reads its arguments by index through Args, which converts each value on
 * reading and also carries a failure back to the caller.
 */
#include "scripting/engine/host_context.h"

#include "scripting/engine/values.h"

namespace rbs {

// Keeps a reference to the values, not a copy, so the vector must outlive this object.
Args::Args(const std::vector<Value> &values, QStringList rest)
    : mValues(values), mRest(std::move(rest))
{
}

// An index out of range yields a shared default Value instead of null, so the accessors can
// dereference the result unchecked.
const Value *Args::at(int i) const
{
    static const Value none;
    return i >= 0 && i < int(mValues.size()) ? &mValues[size_t(i)] : &none;
}

int Args::count() const { return int(mValues.size()); }
qint32 Args::integer(int i) const { return qint32(toInteger(*at(i))); }
qint64 Args::int64(int i) const { return toInteger(*at(i)); }
float Args::single(int i) const { return float(toReal(*at(i))); }
double Args::number(int i) const { return toReal(*at(i)); }
bool Args::boolean(int i) const { return toBool(*at(i)); }
QString Args::string(int i) const { return toText(*at(i)); }
Color Args::color(int i) const { return Color::fromRgb(toColorValue(*at(i))); }
Variant Args::variant(int i) const { return toVariant(*at(i)); }

// A Date value that holds an object gives that object's date; anything else is read as a number
// and a Date is built from it.
Date Args::date(int i) const
{
    const Value *v = at(i);
    if (v->kind == Kind::Date && v->ref)
        return static_cast<DateObj *>(v->ref.get())->date;
    return Date(toReal(*v));
}

std::vector<qint32> Args::integers(int i) const
{
    std::vector<qint32> out;
    const Value *v = at(i);
    if (v->kind != Kind::Array || !v->ref)
        return out;
    const auto *array = static_cast<const ArrayObj *>(v->ref.get());
    out.reserve(array->items.size());
    for (const Value &item : array->items)
        out.push_back(qint32(toInteger(item)));
    return out;
}

// Only records the failure: the host function runs on until it returns, and a second call replaces
// the message.
void Args::fail(const QString &message)
{
    mFailed = true;
    mFailure = message;
}

HostContext::~HostContext() = default;

// Adds an overload without comparing it to those already there. Each method has its own
// allocation, so the returned reference stays valid when the list grows.
HostMethod &HostContext::addMethod(const QString &name, std::vector<Param> params, Type result, HostFunction function)
{
    auto method = std::make_unique<HostMethod>();
    method->name = name;
    method->params = std::move(params);
    method->result = result;
    method->function = std::move(function);
    auto &list = mMethods[name.toLower()];
    list.push_back(std::move(method));
    return *list.back();
}

HostMethod &HostContext::addSub(const QString &name, std::vector<Param> params, std::function<void(Args &)> function)
{
    return addMethod(name, std::move(params), Type::Nothing, [f = std::move(function)](Args &a) {
        f(a);
        return Variant();
    });
}

const std::vector<std::unique_ptr<HostMethod>> *HostContext::find(const QString &name) const
{
    auto it = mMethods.find(name.toLower());
    return it == mMethods.end() ? nullptr : &it->second;
}

// Counts every overload, so it can exceed the length of methodNames().
int HostContext::methodCount() const
{
    int n = 0;
    for (const auto &entry : mMethods)
        n += int(entry.second.size());
    return n;
}

QStringList HostContext::methodNames() const
{
    QStringList names;
    // front() is there for each entry, because addMethod creates a list and fills it in the same
    // call.
    for (const auto &entry : mMethods)
        names.append(entry.second.front()->name);
    names.sort(Qt::CaseInsensitive);
    return names;
}

} // namespace rbs
