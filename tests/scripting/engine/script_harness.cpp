/*
 * Connects an engine's callbacks to plain lists, so that a test can run a script and then inspect
 * what came out. Both helpers set the source before they start the engine, which works on whatever
 * was set last. The lists are not cleared, so results of several runs on one harness add up.
 */
#include "scripting/engine/script_harness.h"

namespace rbs::test {

ScriptHarness::ScriptHarness(std::shared_ptr<HostContext> context)
{
    engine.setContext(context ? std::move(context) : std::make_shared<HostContext>());
    // A fixed value makes scripts that use random numbers repeatable.
    engine.setRandomSource([] { return 0.25; });
    // The callbacks hold this object's address, so a harness must stay where it was constructed.
    engine.onPrint = [this](const QString &text) { printed.push_back(text); };
    engine.onCompilerError = [this](int line, int number, const QString &message) {
        compileErrors.push_back({line, number, message});
    };
    // Runtime errors carry no number, so the field is set to 0.
    engine.onRuntimeError = [this](int line, const QString &message) {
        runtimeErrors.push_back({line, 0, message});
    };
}

bool ScriptHarness::run(const QString &source)
{
    engine.setSource(source);
    return engine.Run();
}

bool ScriptHarness::compile(const QString &source)
{
    engine.setSource(source);
    return engine.Precompile();
}

QStringList ScriptHarness::errorCodes() const
{
    QStringList out;
    for (const Reported &e : compileErrors)
        out.push_back(QStringLiteral("%1:%2").arg(e.line).arg(e.number));
    return out;
}

} // namespace rbs::test
