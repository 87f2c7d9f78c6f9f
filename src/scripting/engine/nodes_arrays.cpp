/*
 * Creates script arrays, runs the array methods and answers UBound. An array holds its items and,
 * beside them, an upper bound per dimension; a method that changes the number of items must then
 * correct bounds[0], since UBound reads the bounds and does not count items. A refused size, a bad
 * index or a Nil array leaves through the machine as a script exception.
 */
#include "scripting/engine/nodes_arrays.h"

#include "scripting/engine/machine.h"
#include "scripting/engine/nodes_operators.h"

#include <algorithm>

namespace rbs {

void checkArraySize(Machine &m, const std::vector<qint64> &upperBounds)
{
    // Upper bound b stands for b + 1 elements: bounds 2 and 3 give 3 * 4 = 12, and a bound of -1
    // gives an empty array.
    qint64 n = 1;
    for (qint64 b : upperBounds) {
        if (b < -1)
            m.fault(Fault::OutOfBounds, QStringLiteral("An array cannot have the upper bound %1.").arg(b));
        n *= b + 1;
        if (n > kMaxArrayElements)
            m.fault(Fault::OutOfBounds, QStringLiteral("An array cannot hold more than %1 elements.").arg(kMaxArrayElements));
    }
}

std::shared_ptr<ArrayObj> makeArray(Machine &m, const SType &element, const std::vector<qint64> &upperBounds)
{
    checkArraySize(m, upperBounds);
    return std::make_shared<ArrayObj>(element, upperBounds);
}

Value NewArrayNode::eval(Exec &x) const
{
    std::vector<qint64> upper;
    for (const ExprN &b : bounds)
        upper.push_back(b->evalInt(x));
    return Value::heap(Kind::Array, makeArray(x.m, type.element(), upper));
}

ArrayMethodNode::ArrayMethodNode(ArrayOp o, ExprN a, std::vector<ExprN> as, const SType &result)
    : op(o), array(std::move(a)), args(std::move(as))
{
    type = result;
}

namespace {

void sortValues(std::vector<Value> &items)
{
    // Stable: items that compare equal keep their order.
    std::stable_sort(items.begin(), items.end(), [](const Value &a, const Value &b) {
        return compareValues(a, b) < 0;
    });
}

} // namespace

Value ArrayMethodNode::eval(Exec &x) const
{
    // holder shares ownership of the array, so it survives even if working out an argument drops
    // the script's last reference to it.
    const Value holder = array->eval(x);
    auto *arr = static_cast<ArrayObj *>(holder.ref.get());
    if (!arr)
        x.m.nilObject();
    auto &items = arr->items;
    // Working out an argument may change the array (a function given it):
    // an index and the room are judged on the array as it is then. past is
    // how far beyond the last item the index may go.
    auto size = [&items] { return qint64(items.size()); };
    auto index = [&](int argument, qint64 past) {
        const qint64 i = args[size_t(argument)]->evalInt(x);
        // With 3 items, past = 1 accepts 0 to 3 and past = 0 accepts 0 to 2.
        if (i < 0 || i > size() - 1 + past)
            x.m.outOfBounds(i, size() - 1);
        return i;
    };
    auto grow = [&]() {
        if (size() + 1 > kMaxArrayElements)
            x.m.fault(Fault::OutOfBounds, QStringLiteral("An array cannot hold more than %1 elements.").arg(kMaxArrayElements));
    };
    switch (op) {
    case ArrayOp::Append: {
        Value v = args[0]->eval(x);
        grow();
        items.push_back(std::move(v));
        break;
    }
    case ArrayOp::Insert: {
        const qint64 at = index(0, 1);
        Value v = args[1]->eval(x);
        // at was checked before the value was worked out, which may have shortened the array
        // since; at equal to the size still appends.
        if (at > size())
            x.m.outOfBounds(at, size() - 1);
        grow();
        items.insert(items.begin() + at, std::move(v));
        break;
    }
    case ArrayOp::Remove:
        items.erase(items.begin() + index(0, 0));
        break;
    case ArrayOp::IndexOf: {
        const Value wanted = args[0]->eval(x);
        // A negative start searches from 0; one past the end finds nothing and gives -1.
        const qint64 start = args.size() > 1 ? std::max<qint64>(0, args[1]->evalInt(x)) : 0;
        for (qint64 i = start; i < qint64(items.size()); ++i) {
            if (compareValues(items[size_t(i)], wanted) == 0)
                return Value::integer(i);
        }
        return Value::integer(-1);
    }
    case ArrayOp::Pop: {
        if (items.empty())
            x.m.outOfBounds(-1, -1);
        Value last = std::move(items.back());
        items.pop_back();
        // Pop returns from here and so misses the update after the switch.
        arr->bounds[0] = qint64(items.size()) - 1;
        return last;
    }
    case ArrayOp::Sort:
        sortValues(items);
        break;
    case ArrayOp::Shuffle:
        for (qint64 i = size() - 1; i > 0; --i) {
            // Picks a partner from 0 to i: a random value of 0.5 at i = 4 gives 2.5, cut to 2. min
            // keeps j in range should the hook return 1.
            const qint64 j = std::min<qint64>(i, qint64(x.m.random() * double(i + 1)));
            std::swap(items[size_t(i)], items[size_t(j)]);
        }
        break;
    }
    arr->bounds[0] = qint64(items.size()) - 1;
    return Value();
}

qint64 ArrayBoundNode::evalInt(Exec &x) const
{
    const qint64 dim = dimension ? dimension->evalInt(x) : 1;
    const Value holder = array->eval(x);
    auto *arr = static_cast<ArrayObj *>(holder.ref.get());
    if (!arr)
        x.m.nilObject();
    if (dim < 1 || dim > arr->rank())
        x.m.fault(Fault::OutOfBounds, QStringLiteral("The array has no dimension %1.").arg(dim));
    // Dimensions count from 1: dimension 2 reads bounds[1]. An empty array answers -1.
    return arr->bounds[size_t(dim - 1)];
}

} // namespace rbs
