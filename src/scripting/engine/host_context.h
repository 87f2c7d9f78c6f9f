#pragma once
// The context object of a script: a table of host methods that scripts call
// by name as if they were built in. Methods that share a name are overloads,
// chosen by the types of the call's arguments. A method may end in a
// ParamArray of texts, and one whose last parameter is marked assigns() is
// called in the assignment form: `GraphicsBold = True`,
// `GraphicsSetPixel(x, y) = c`.
//
//   ctx.addMethod("RollDice", {Param::String("text")}, Type::Double,
//                 [](Args &a) { return Variant(roll(a.string(0))); });
//   ctx.addSub("MessageBox", {Param::String("text")}, [](Args &a) { show(a.string(0)); });
#include "platform/color.h"
#include "platform/date.h"
#include "platform/variant.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace rbs {

struct Value;

// The types a host method's parameters and result can have.
enum class Type { Nothing, Integer, Int64, Single, Double, Boolean, String, Color, Variant, Date, IntegerArray };

class Param
{
public:
    static Param Integer(const QString &name) { return Param(Type::Integer, name); }
    static Param Int64(const QString &name) { return Param(Type::Int64, name); }
    static Param Single(const QString &name) { return Param(Type::Single, name); }
    static Param Double(const QString &name) { return Param(Type::Double, name); }
    static Param Boolean(const QString &name) { return Param(Type::Boolean, name); }
    static Param String(const QString &name) { return Param(Type::String, name); }
    static Param Color(const QString &name) { return Param(Type::Color, name); }
    static Param Variant(const QString &name) { return Param(Type::Variant, name); }
    static Param Date(const QString &name) { return Param(Type::Date, name); }
    // A one-dimensional Integer array, read with Args::integers().
    static Param IntegerArray(const QString &name) { return Param(Type::IntegerArray, name); }
    // Any number of texts at the end of the call, read with Args::rest().
    static Param ParamArray(const QString &name)
    {
        Param p(Type::String, name);
        p.isParamArray = true;
        return p;
    }
    // The value on the right of the assignment form; the last parameter only.
    Param assigns() const
    {
        Param p = *this;
        p.isAssigns = true;
        return p;
    }

    Type type = Type::Variant;
    QString name;
    bool isParamArray = false;
    bool isAssigns = false;

private:
    Param(Type t, const QString &n) : type(t), name(n) {}
};

// The arguments of one host call, already converted to the declared types.
// Index i is the i-th declared parameter (the assigned value included); the
// texts of a ParamArray come from rest().
class Args
{
public:
    Args(const std::vector<Value> &values, QStringList rest);

    int count() const;
    qint32 integer(int i) const;
    qint64 int64(int i) const;
    float single(int i) const;
    double number(int i) const;
    bool boolean(int i) const;
    QString string(int i) const;
    Color color(int i) const;
    Date date(int i) const;
    Variant variant(int i) const;
    // The elements of an Integer array argument; empty for anything else.
    std::vector<qint32> integers(int i) const;
    const QStringList &rest() const { return mRest; }

    // Makes the call fail: the script ends with a runtime error that shows
    // the message (a script's Try can catch it).
    void fail(const QString &message);
    bool failed() const { return mFailed; }
    const QString &failure() const { return mFailure; }

private:
    const Value *at(int i) const;
    const std::vector<Value> &mValues;
    QStringList mRest;
    QString mFailure;
    bool mFailed = false;
};

using HostFunction = std::function<Variant(Args &)>;

struct HostMethod {
    QString name;
    std::vector<Param> params;
    Type result = Type::Nothing;
    HostFunction function;

    bool isAssignForm() const { return !params.empty() && params.back().isAssigns; }
    bool hasParamArray() const { return !params.empty() && params.back().isParamArray; }
};

class HostContext
{
public:
    virtual ~HostContext();

    HostMethod &addMethod(const QString &name, std::vector<Param> params, Type result, HostFunction function);
    HostMethod &addSub(const QString &name, std::vector<Param> params, std::function<void(Args &)> function);

    // The overloads of a name (any letter case), or null when there are none.
    const std::vector<std::unique_ptr<HostMethod>> *find(const QString &name) const;
    int methodCount() const;
    // Each method name once, as first spelled, sorted.
    QStringList methodNames() const;

private:
    std::unordered_map<QString, std::vector<std::unique_ptr<HostMethod>>> mMethods;
};

} // namespace rbs
