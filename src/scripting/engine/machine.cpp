/*
 * Carries one script run: blocks execute statements, function calls nest through invoke, and
 * errors leave as ScriptThrow or StopRun. Each statement and each call spends one step of the
 * budget through tick, and poll asks the hooks for a stop when it is used up. CallGuard bounds
 * both the call depth and the thread's real stack, for calls and for field defaults. A Machine
 * takes its stack limit from the thread that constructs it, so the run has to stay on that thread.
 */
#include "scripting/engine/machine.h"

#include "scripting/engine/nodes.h"

#ifdef __linux__
#include <pthread.h>
#endif

namespace rbs {

namespace {

// Room left on the thread's stack for the host's own calls below us.
constexpr size_t kStackReserve = 256 * 1024;
constexpr size_t kFallbackStackBudget = 2 * 1024 * 1024;

const char *lookUpStackLimit()
{
#ifdef __linux__
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        void *low = nullptr;
        size_t size = 0;
        const bool ok = pthread_attr_getstack(&attr, &low, &size) == 0;
        pthread_attr_destroy(&attr);
        // low is the lowest address of the stack, which grows down towards it. An 8 MiB stack
        // leaves scripts at most 7.75 MiB; one of 512 KiB or less falls through to the estimate
        // below.
        if (ok && low && size > kStackReserve * 2)
            return static_cast<const char *>(low) + kStackReserve;
    }
#endif
    return static_cast<const char *>(__builtin_frame_address(0)) - kFallbackStackBudget;
}

// A thread's stack does not move: look its limit up once per thread (on the
// main thread the look-up reads /proc/self/maps, which would cost every run
// hundreds of microseconds).
const char *findStackLimit()
{
    thread_local const char *const limit = lookUpStackLimit();
    return limit;
}

} // namespace

Flow BlockNode::exec(Exec &x) const
{
    for (const StmtN &s : stmts) {
        // Set before tick, so that line already names this statement if tick stops the run.
        x.m.line = s->line;
        x.m.tick();
        const Flow f = s->exec(x);
        if (f != Flow::Normal)
            return f;
    }
    return Flow::Normal;
}

Machine::Machine(std::shared_ptr<const Program> p, const RunHooks &h)
    : program(std::move(p)), hooks(h), mStackLimit(findStackLimit())
{
}

void Machine::poll()
{
    budget = kCheckInterval;
    if ((hooks.stopRequested && *hooks.stopRequested) || (hooks.stopCheck && hooks.stopCheck()))
        throw StopRun{};
}

void Machine::fault(Fault kind, const QString &message)
{
    InstancePtr e = newInstance(program->faultClasses[int(kind)]);
    e->fields[0] = Value::string(message);
    throw ScriptThrow{Value::heap(Kind::Object, e)};
}

void Machine::raise(const Value &exception)
{
    throw ScriptThrow{exception};
}

void Machine::outOfBounds(qint64 index, qint64 upper)
{
    fault(Fault::OutOfBounds, QStringLiteral("Array index %1 is out of bounds (0 to %2).").arg(index).arg(upper));
}

InstancePtr Machine::newInstance(const ClassSym *cls)
{
    // The class pointer shares ownership of the whole program, so an object that outlives the run
    // still has its class.
    auto object = std::make_shared<InstanceObj>(std::shared_ptr<const ClassSym>(program, cls));
    initFields(*object);
    return object;
}

void Machine::initFields(InstanceObj &object)
{
    if (!object.cls->hasInitializers)
        return;
    // A default value may make another object ("Dim next As New Node"): count
    // it as a call so that a class that makes itself ends in a stack overflow.
    const CallGuard guard(*this, QStringLiteral("Objects create each other without end."));
    Exec x{*this, nullptr, &object};
    for (const ClassSym *c : object.cls->lineage) {
        for (const FieldSym &f : c->fields) {
            if (f.init)
                object.fields[size_t(f.index)] = f.init->eval(x);
        }
    }
}

Machine::CallGuard::CallGuard(Machine &m, const QString &tooDeep)
    : machine(m)
{
    if (m.depth >= kMaxCallDepth)
        m.fault(Fault::StackOverflow, tooDeep);
    // Both checks come before the increment: when a constructor throws, its destructor does not
    // run, so depth must not have been raised yet.
    m.checkStack();
    ++m.depth;
}

void Machine::checkStack()
{
    const char probe = 0;
    if (&probe < mStackLimit)
        fault(Fault::StackOverflow, QStringLiteral("The script ran out of stack space."));
}

Value Machine::invoke(const FunctionSym &fn, std::vector<Value> &frame, InstanceObj *self)
{
    const CallGuard guard(*this, QStringLiteral("More than %1 nested calls: the script recursed too deeply.").arg(kMaxCallDepth));
    const int callerLine = line;
    tick();
    Exec x{*this, frame.data(), self};
    fn.body->exec(x);
    // Reached on a normal return only: after a throw, line still names the statement that threw,
    // while the guard lowers depth either way.
    line = callerLine;
    return fn.resultSlot >= 0 ? std::move(frame[size_t(fn.resultSlot)]) : Value();
}

double Machine::random()
{
    return hooks.random ? hooks.random() : 0.5;
}

QString exceptionMessage(const Value &exception)
{
    auto *e = dynamic_cast<InstanceObj *>(exception.ref.get());
    if (!e)
        return QStringLiteral("An exception was raised.");
    // Field 0 is where fault puts the message; it is read for exception classes alone, since
    // another class may keep anything there.
    const QString message = e->cls->isException && !e->fields.empty() ? e->fields[0].s : QString();
    if (!message.isEmpty())
        return message;
    return QStringLiteral("An exception of class %1 was not handled.").arg(e->cls->name);
}

} // namespace rbs
