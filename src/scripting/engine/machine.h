#pragma once
// The state of one run: the program, the call depth, the line being run, the
// step budget between stop checks and the hooks to the engine. Runtime
// errors travel as C++ exceptions inside the evaluator only; the engine
// catches every one of them before returning to its caller.
#include "scripting/engine/symbols.h"
#include "scripting/engine/values.h"

#include <functional>

namespace rbs {

struct RunHooks {
    std::function<void(const QString &)> print;
    std::function<bool()> stopCheck; // true asks the run to stop
    const bool *stopRequested = nullptr;
    std::function<double()> random; // in [0, 1)
};

// A script exception on its way to a Catch or to the end of the run.
struct ScriptThrow {
    Value exception;
};

// The host asked the run to stop; no script code may catch this.
struct StopRun {};

class Machine
{
public:
    static constexpr int kMaxCallDepth = 256;
    static constexpr int kCheckInterval = 4096; // steps between stop checks

    Machine(std::shared_ptr<const Program> program, const RunHooks &hooks);

    std::shared_ptr<const Program> program;
    const RunHooks &hooks;
    int line = 0;
    int depth = 0;
    int budget = kCheckInterval;

    void tick()
    {
        if (--budget <= 0)
            poll();
    }
    void poll();

    [[noreturn]] void fault(Fault kind, const QString &message);
    [[noreturn]] void raise(const Value &exception);
    [[noreturn]] void nilObject() { fault(Fault::NilObject, QStringLiteral("An object was used that is Nil.")); }
    [[noreturn]] void outOfBounds(qint64 index, qint64 upper);

    InstancePtr newInstance(const ClassSym *cls);
    void initFields(InstanceObj &object);

    // Calls a script function with a filled frame; returns the function's result.
    Value invoke(const FunctionSym &fn, std::vector<Value> &frame, InstanceObj *self);

    double random();

private:
    // One level of call depth for as long as it lives; refuses a level too deep.
    struct CallGuard {
        Machine &machine;
        CallGuard(Machine &m, const QString &tooDeep);
        ~CallGuard() { --machine.depth; }
    };
    void checkStack();
    const char *mStackLimit = nullptr;
};

// The message of an exception object, or a sentence naming its class.
QString exceptionMessage(const Value &exception);

} // namespace rbs
