#pragma once
// Runs a script in a fresh engine and keeps what the user would see: the
// printed lines, the compile errors (line and number) and the runtime errors.
#include "scripting/engine/rbscript.h"
#include "support/qtprinters.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>
#include <vector>

namespace rbs::test {

struct Reported {
    int line = 0;
    int number = 0;
    QString message;
};

class ScriptHarness
{
public:
    explicit ScriptHarness(std::shared_ptr<HostContext> context = nullptr);

    // Compiles and runs; true when it compiled and ran to its end.
    bool run(const QString &source);
    bool compile(const QString &source);

    RBScript engine;
    QStringList printed;
    std::vector<Reported> compileErrors;
    std::vector<Reported> runtimeErrors;

    QString output() const { return printed.join(QLatin1Char('\n')); }
    // "line:number" of each compile error, for compact expectations.
    QStringList errorCodes() const;
};

} // namespace rbs::test
