/*
 * Takes script text to a finished run, reporting failures through the event methods and returning
 * false for them. Precompile passes the source through lexer, parser and checker, which share one
 * Diagnostics object, and keeps the program only when no errors were collected. Run compiles on
 * demand, then executes the main body with a fresh Machine and value frame.
 */
#include "scripting/engine/rbscript.h"

#include "scripting/engine/checker.h"
#include "scripting/engine/lexer.h"
#include "scripting/engine/machine.h"
#include "scripting/engine/parser.h"

#include <algorithm>

namespace rbs {

RBScript::RBScript()
    : mRandom(std::random_device{}())
{
}

RBScript::~RBScript() = default;

void RBScript::setSource(const QString &source)
{
    if (source != mSource)
        mProgram.reset();
    mSource = source;
}

void RBScript::setContext(std::shared_ptr<HostContext> context)
{
    mContext = std::move(context);
    // Dropped even when the same context is set again, unlike setSource, which compares first.
    mProgram.reset();
}

void RBScript::Reset()
{
    mProgram.reset();
}

bool RBScript::Precompile()
{
    mProgram.reset();
    Diagnostics diagnostics;
    std::shared_ptr<Program> program;
    {
        Lexer lexer(mSource, diagnostics);
        Parser parser(lexer.tokenize(), diagnostics);
        const ScriptAst ast = parser.parse();
        Checker checker(ast, mContext, diagnostics);
        program = checker.check();
    }
    std::vector<CompileError> errors = diagnostics.take();
    // A stable sort keeps several errors on one line in the order take() returned them.
    std::stable_sort(errors.begin(), errors.end(), [](const CompileError &a, const CompileError &b) {
        return a.line < b.line;
    });
    for (const CompileError &e : errors)
        CompilerError(e.line, e.number, e.message);
    if (!errors.empty())
        return false;
    // Reached only with an empty error list, so a program that check() returned alongside errors
    // is discarded.
    mProgram = std::move(program);
    return true;
}

bool RBScript::Run()
{
    if (mRunning) {
        RuntimeError(0, QStringLiteral("This script is already running."));
        return false;
    }
    if (!mProgram && !Precompile())
        return false;
    const std::shared_ptr<const Program> program = mProgram; // survives a Reset from inside the run
    mRunning = true;
    // Cleared here, so a stop requested before the run starts does not carry over into it.
    mStopRequested = false;
    // Clears mRunning on every way out, including an exception. It is still set while RuntimeError
    // is raised below, so a handler that calls Run again is refused.
    struct Running {
        bool &flag;
        ~Running() { flag = false; }
    } running{mRunning};

    RunHooks hooks;
    hooks.print = [this](const QString &text) { Print(text); };
    hooks.stopCheck = mStopCheck;
    hooks.stopRequested = &mStopRequested;
    hooks.random = [this] { return nextRandom(); };
    Machine machine(program, hooks);
    std::vector<Value> frame(size_t(program->main->frameSize));
    QString failure;
    // The bad_alloc clause has to precede std::exception, its base class, or its message would
    // never be used.
    try {
        Exec x{machine, frame.data(), nullptr};
        program->main->body->exec(x);
    } catch (const ScriptThrow &thrown) {
        failure = exceptionMessage(thrown.exception);
    } catch (const StopRun &) {
        failure = QStringLiteral("The script was stopped.");
    } catch (const std::bad_alloc &) {
        failure = QStringLiteral("The script ran out of memory.");
    } catch (const std::exception &e) {
        failure = QStringLiteral("The script failed: %1").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        failure = QStringLiteral("The script failed.");
    }
    // Releases the script's values before the error is reported.
    frame.clear();
    if (failure.isEmpty())
        return true;
    RuntimeError(machine.line, failure);
    return false;
}

double RBScript::nextRandom()
{
    if (mRandomSource) {
        const double r = mRandomSource();
        // A source value outside [0, 1) becomes 0: 1.0 fails the second test, and NaN fails both.
        return r >= 0 && r < 1 ? r : 0;
    }
    return std::generate_canonical<double, 53>(mRandom);
}

void RBScript::CompilerError(int line, int errorNumber, const QString &message)
{
    if (onCompilerError)
        onCompilerError(line, errorNumber, message);
}

void RBScript::RuntimeError(int line, const QString &message)
{
    if (onRuntimeError)
        onRuntimeError(line, message);
}

void RBScript::Print(const QString &text)
{
    if (onPrint)
        onPrint(text);
}

} // namespace rbs
