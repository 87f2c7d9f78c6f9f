// An RBScript program: compiled and run with a limit on its steps, so that
// endless loops end.
#include "fuzzsupport.h"

#include "scripting/engine/host_context.h"
#include "scripting/engine/rbscript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    rbs::RBScript engine;
    engine.setContext(std::make_shared<rbs::HostContext>());
    engine.setSource(Fuzz::Text(data, size));
    // The stop check is asked every 4096 steps: about 20,000 steps in all.
    // A step may copy a whole string, so a loop that grows one ("s = s + x")
    // costs the square of its steps; more steps would make such inputs time
    // out without telling anything new.
    int checks = 0;
    engine.setStopCheck([&checks] { return ++checks > 5; });
    engine.setRandomSource([] { return 0.5; });
    engine.onPrint = [](const QString &) {};
    engine.onCompilerError = [](int, int, const QString &) {};
    engine.onRuntimeError = [](int, const QString &) {};
    engine.Run();
    return 0;
}
