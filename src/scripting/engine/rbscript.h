#pragma once
// The script engine: compiles Source against the host methods of Context and
// runs it. Every compile error is reported through CompilerError (line from
// 0, the number of the host's error table, our own message); a run ends on
// the first uncaught runtime error, reported through RuntimeError; each Print
// statement reaches Print. Override the three event methods or set the
// matching callbacks. Nothing thrown inside the engine leaves it.
//
// An engine keeps no global state: a host method may start another engine
// (or a nested run of another script) while this one runs. Running the same
// engine again from inside its own run is refused with a runtime error.
#include "scripting/engine/host_context.h"

#include <QString>
#include <functional>
#include <memory>
#include <random>

namespace rbs {

struct Program;

class RBScript
{
public:
    RBScript();
    virtual ~RBScript();
    RBScript(const RBScript &) = delete;
    RBScript &operator=(const RBScript &) = delete;

    // The program text; a changed text drops the compiled program.
    const QString &Source() const { return mSource; }
    void setSource(const QString &source);

    // The host methods scripts may call; a new context drops the compiled program.
    const std::shared_ptr<HostContext> &Context() const { return mContext; }
    void setContext(std::shared_ptr<HostContext> context);

    // Compiles Source, raising CompilerError for each error found; true when
    // there was none. A failed compilation leaves no program.
    bool Precompile();
    // Compiles first when there is no program, then runs it. True when the
    // program compiled and ran to its end without an uncaught runtime error.
    bool Run();
    // Drops the compiled program: the next Run compiles Source again.
    void Reset();

    bool isCompiled() const { return mProgram != nullptr; }
    // The compiled program, to share with other engines: a program compiled
    // against one context runs in any engine that has the same context.
    const std::shared_ptr<const Program> &compiledProgram() const { return mProgram; }
    // Takes a program compiled by an engine with the same Context and Source.
    void setCompiledProgram(std::shared_ptr<const Program> program) { mProgram = std::move(program); }
    bool isRunning() const { return mRunning; }

    // Asked at least every few thousand steps while running; true stops the
    // run with a runtime error.
    void setStopCheck(std::function<bool()> check) { mStopCheck = std::move(check); }
    // Stops the current run at its next check (for host methods and the stop check's owner).
    void requestStop() { mStopRequested = true; }

    // The source of Rnd and Shuffle: numbers in [0, 1). Tests install fixed ones.
    void setRandomSource(std::function<double()> source) { mRandomSource = std::move(source); }

    std::function<void(int line, int errorNumber, const QString &message)> onCompilerError;
    std::function<void(int line, const QString &message)> onRuntimeError;
    std::function<void(const QString &text)> onPrint;

protected:
    virtual void CompilerError(int line, int errorNumber, const QString &message);
    virtual void RuntimeError(int line, const QString &message);
    virtual void Print(const QString &text);

private:
    double nextRandom();

    QString mSource;
    std::shared_ptr<HostContext> mContext;
    std::shared_ptr<const Program> mProgram;
    std::function<bool()> mStopCheck;
    std::function<double()> mRandomSource;
    std::mt19937_64 mRandom;
    bool mStopRequested = false;
    bool mRunning = false;
};

} // namespace rbs
