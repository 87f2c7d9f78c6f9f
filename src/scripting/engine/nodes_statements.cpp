/*
 * Runs the statements of a script. Each exec returns a Flow: Normal means carry on, while a jump
 * or Return is handed up through the enclosing nodes until a loop that it concerns consumes it.
 * Script errors travel separately as a C++ ScriptThrow, which TryNode catches. Locals are reached
 * by slot in x.locals, other targets through LValueNode. Loops call m.tick once per pass, even
 * when the body is empty.
 */
#include "scripting/engine/nodes_statements.h"

#include "scripting/engine/machine.h"
#include "scripting/engine/nodes_arrays.h"
#include "scripting/engine/nodes_operators.h"
#include "scripting/engine/nodes_values.h"

namespace rbs {

namespace {

const LValueNode &place(const ExprN &e)
{
    return static_cast<const LValueNode &>(*e);
}

bool isFor(Flow f) { return f == Flow::ExitFor || f == Flow::ExitLoop; }
bool continuesFor(Flow f) { return f == Flow::ContinueFor || f == Flow::ContinueLoop; }

// What a loop does with the flow its body ended with.
enum class LoopStep { Next, Break, Leave };

// ExitLoop and ContinueLoop suit any kind of loop. A flow meant for another construct gives Leave:
// an ExitFor inside a While is returned by the While, and the For around it ends.
LoopStep loopStep(Flow f, Flow exitKind, Flow continueKind)
{
    if (f == Flow::Normal || f == continueKind || f == Flow::ContinueLoop)
        return LoopStep::Next;
    if (f == exitKind || f == Flow::ExitLoop)
        return LoopStep::Break;
    return LoopStep::Leave;
}

} // namespace

Flow ExprStmtNode::exec(Exec &x) const
{
    expr->eval(x);
    return Flow::Normal;
}

AssignNode::AssignNode(ExprN t, ExprN v)
    : target(std::move(t)), value(std::move(v))
{
    integral = target->type.isIntegral();
}

Flow AssignNode::exec(Exec &x) const
{
    if (integral)
        place(target).storeInt(x, value->evalInt(x));
    else
        place(target).store(x, value->eval(x));
    return Flow::Normal;
}

std::unique_ptr<AppendNode> AppendNode::match(const ExprN &target, ExprN &value)
{
    const auto *local = dynamic_cast<const LocalNode *>(target.get());
    if (!local || local->type.kind != Kind::String)
        return nullptr;
    std::vector<const ExprNode *> parts;
    const ExprNode *leftmost = value.get();
    // s + a + b is the tree (s + a) + b, so walking down the left side meets b first and then a;
    // the list is reversed when stored.
    while (const auto *concat = dynamic_cast<const ConcatNode *>(leftmost)) {
        parts.push_back(concat->right.get());
        leftmost = concat->left.get();
    }
    const auto *source = dynamic_cast<const LocalNode *>(leftmost);
    if (parts.empty() || !source || source->slot != local->slot)
        return nullptr;
    auto node = std::make_unique<AppendNode>();
    node->slot = local->slot;
    node->parts.assign(parts.rbegin(), parts.rend());
    // value is moved only on success, so after a null result the caller still owns it. The raw
    // pointers in parts stay valid because this node now owns the tree.
    node->value = std::move(value);
    return node;
}

Flow AppendNode::exec(Exec &x) const
{
    // The text as it was before the parts run: a part that changes s (a
    // ByRef argument) must not change what is appended to.
    QString before = x.locals[slot].s;
    QString tail;
    for (const ExprNode *part : parts) {
        const QString text = part->evalString(x);
        checkTextLength(x.m, before.size() + tail.size() + text.size());
        tail += text;
    }
    QString &s = x.locals[slot].s;
    // before shares the buffer of s, so a part that writes to s forces a copy at a new address.
    // The same address and size mean s is untouched and can be extended; otherwise the old text
    // plus the tail replaces what the parts stored.
    if (s.constData() == before.constData() && s.size() == before.size()) {
        before = QString(); // s alone holds its text now: it grows in place
        s += tail;
    } else {
        s = before + tail;
    }
    return Flow::Normal;
}

Flow DimNode::exec(Exec &x) const
{
    // Bounds take precedence over an initializer. They are inclusive upper bounds, so 3 means
    // indices 0 to 3.
    if (!bounds.empty()) {
        std::vector<qint64> upper;
        for (const ExprN &b : bounds)
            upper.push_back(b->evalInt(x));
        x.locals[slot] = Value::heap(Kind::Array, makeArray(x.m, type.element(), upper));
    } else if (init) {
        x.locals[slot] = init->eval(x);
    } else if (type.isArray()) {
        // "Dim a() As T": an empty array, ready for Append.
        x.locals[slot] = Value::heap(Kind::Array, makeArray(x.m, type.element(), std::vector<qint64>(type.rank, -1)));
    } else {
        x.locals[slot] = defaultValue(type);
    }
    return Flow::Normal;
}

Flow IfNode::exec(Exec &x) const
{
    for (const auto &branch : branches) {
        if (branch.first->evalBool(x))
            return branch.second->exec(x);
    }
    return elseBlock ? elseBlock->exec(x) : Flow::Normal;
}

Flow SelectNode::exec(Exec &x) const
{
    x.locals[subjectSlot] = subject->eval(x);
    for (const Clause &c : clauses) {
        // A clause without tests matches at once, so it has to come last or it hides the clauses
        // after it.
        bool hit = c.tests.empty();
        for (const ExprN &t : c.tests) {
            if (t->evalBool(x)) {
                hit = true;
                break;
            }
        }
        if (hit)
            return c.body->exec(x);
    }
    return Flow::Normal;
}

// The limit is evaluated again on each pass but the step is fixed, and a zero step counts as
// upward. For 1 To 3 the body runs with 1, 2 and 3, then the test 4 > 3 ends the loop with the
// variable at 4.
template<class Number, class Read, class Limit, class Advance>
Flow ForNode::count(Exec &x, Number stepValue, Read read, Limit limit, Advance advance) const
{
    while (true) {
        x.m.line = line;
        const Number current = read();
        if (stepValue >= 0 ? current > limit() : current < limit())
            return Flow::Normal;
        x.m.tick();
        const Flow f = body->exec(x);
        if (f != Flow::Normal && !continuesFor(f))
            return isFor(f) ? Flow::Normal : f;
        advance(stepValue);
    }
}

Flow ForNode::exec(Exec &x) const
{
    const LValueNode &var = place(variable);
    const Kind kind = variable->type.kind;
    if (variable->type.isIntegral()) {
        // Stored first, so a step or limit that uses the loop variable sees its start value.
        var.storeInt(x, from->evalInt(x));
        qint64 s = step ? step->evalInt(x) : 1;
        return count(x, downTo ? -s : s, [&] { return var.evalInt(x); }, [&] { return to->evalInt(x); },
                     [&](qint64 by) {
                         // Starts from the variable's present value, so an assignment in the body
                         // counts. The unsigned sum avoids undefined signed overflow.
                         const quint64 next = quint64(var.evalInt(x)) + quint64(by);
                         var.storeInt(x, kind == Kind::Integer ? qint64(qint32(quint32(next))) : qint64(next));
                     });
    }
    auto make = [kind](double d) { return kind == Kind::Single ? Value::single(d) : Value::real(d); };
    var.store(x, make(from->evalReal(x)));
    const double s = step ? step->evalReal(x) : 1.0;
    return count(x, downTo ? -s : s, [&] { return var.evalReal(x); }, [&] { return to->evalReal(x); },
                 [&](double by) { var.store(x, make(var.evalReal(x) + by)); });
}

Flow ForEachNode::exec(Exec &x) const
{
    // holder keeps the array alive even if the body assigns another one to the variable it came
    // from. The size is read on each pass, so elements added meanwhile are visited too.
    const Value holder = array->eval(x);
    auto *arr = static_cast<ArrayObj *>(holder.ref.get());
    if (!arr)
        x.m.nilObject();
    const LValueNode &var = place(variable);
    for (size_t i = 0; i < arr->items.size(); ++i) {
        x.m.tick();
        var.store(x, convert ? convertDynamic(x.m, arr->items[i], variable->type) : arr->items[i]);
        const Flow f = body->exec(x);
        if (f != Flow::Normal && !continuesFor(f))
            return isFor(f) ? Flow::Normal : f;
    }
    return Flow::Normal;
}

Flow WhileNode::exec(Exec &x) const
{
    while (true) {
        // The body has moved the line on; this makes an error in the condition report the loop's
        // own line.
        x.m.line = line;
        if (!condition->evalBool(x))
            return Flow::Normal;
        x.m.tick();
        const Flow f = body->exec(x);
        switch (loopStep(f, Flow::ExitWhile, Flow::ContinueWhile)) {
        case LoopStep::Next: break;
        case LoopStep::Break: return Flow::Normal;
        case LoopStep::Leave: return f;
        }
    }
}

Flow DoNode::exec(Exec &x) const
{
    while (true) {
        x.m.line = line;
        if (untilBefore && untilBefore->evalBool(x))
            return Flow::Normal;
        x.m.tick();
        const Flow f = body->exec(x);
        switch (loopStep(f, Flow::ExitDo, Flow::ContinueDo)) {
        // This break leaves only the switch, so a Continue still reaches the untilAfter test.
        case LoopStep::Next: break;
        case LoopStep::Break: return Flow::Normal;
        case LoopStep::Leave: return f;
        }
        if (untilAfter && untilAfter->evalBool(x))
            return Flow::Normal;
    }
}

Flow ReturnNode::exec(Exec &x) const
{
    if (value)
        x.locals[resultSlot] = value->eval(x);
    return Flow::Return;
}

// Only runs the Finally block; the caller rethrows. The block's flow is dropped, so an Exit or
// Return there cannot cancel the error, while an error raised there replaces it.
void TryNode::runFinallyAndRethrow(Exec &x) const
{
    // The error keeps the line where it happened, not the Finally's last line.
    const int faultLine = x.m.line;
    if (finallyBlock)
        finallyBlock->exec(x);
    x.m.line = faultLine;
}

Flow TryNode::exec(Exec &x) const
{
    Flow f = Flow::Normal;
    try {
        f = body->exec(x);
    } catch (ScriptThrow &thrown) {
        const Catch *handler = nullptr;
        auto *obj = dynamic_cast<InstanceObj *>(thrown.exception.ref.get());
        // The first match wins, so the order matters. An exception that is no InstanceObj leaves
        // obj null and matches only a Catch without a class.
        for (const Catch &c : catches) {
            if (!c.cls || (obj && inheritsFrom(obj->cls.get(), c.cls))) {
                handler = &c;
                break;
            }
        }
        if (!handler) {
            runFinallyAndRethrow(x);
            throw;
        }
        if (handler->slot >= 0)
            x.locals[handler->slot] = thrown.exception;
        // An error from the handler is not offered to the other catches, but Finally still runs
        // before it goes on.
        try {
            f = handler->body->exec(x);
        } catch (ScriptThrow &) {
            runFinallyAndRethrow(x);
            throw;
        }
    }
    // Reached when the body or a handler ended without an error. A jump or Return from Finally
    // replaces the earlier flow; otherwise that flow, such as a Return, goes on.
    if (finallyBlock) {
        const Flow ff = finallyBlock->exec(x);
        if (ff != Flow::Normal)
            return ff;
    }
    return f;
}

Flow RaiseNode::exec(Exec &x) const
{
    const Value v = exception->eval(x);
    if (!v.ref)
        x.m.nilObject();
    x.m.raise(v);
}

Flow PrintNode::exec(Exec &x) const
{
    const QString s = text ? toText(text->eval(x)) : QString();
    if (x.m.hooks.print)
        x.m.hooks.print(s);
    return Flow::Normal;
}

Flow RedimNode::exec(Exec &x) const
{
    std::vector<qint64> upper;
    for (const ExprN &b : bounds)
        upper.push_back(b->evalInt(x));
    // Done before any change, so a refused size leaves the old array as it was.
    checkArraySize(x.m, upper);
    const Value current = array->eval(x);
    // With the same rank the array is resized in place and every reference to it sees the change;
    // otherwise a new array is stored and other references keep the old one.
    if (auto *arr = static_cast<ArrayObj *>(current.ref.get()); arr && arr->rank() == int(upper.size())) {
        arr->redim(upper);
        return Flow::Normal;
    }
    place(array).store(x, Value::heap(Kind::Array, makeArray(x.m, array->type.element(), upper)));
    return Flow::Normal;
}

} // namespace rbs
