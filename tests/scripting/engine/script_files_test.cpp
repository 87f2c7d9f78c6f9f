// Runs every script in tests/scripting/scripts and compares what it did with
// the expectations written inside it:
//   Print x            // expect: 5          the next printed line
//   y = z              // expect compile error 11        on this line
//   // expect compile error 1 at line 7                   lines count from 0
//   // expect runtime error: Division by zero             (message contains)
#include "scripting/engine/script_harness.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace rbs::test;

namespace {

// The environment variable wins over the path built in through the macro of the same name, so the
// tests can run against another folder without a rebuild. An empty variable counts as unset.
QString scriptsDir()
{
    const QByteArray env = qgetenv("VL_SCRIPT_TESTS_DIR");
    return env.isEmpty() ? QStringLiteral(VL_SCRIPT_TESTS_DIR) : QString::fromLocal8Bit(env);
}

// What one script says about itself. The compile errors have the same form as
// ScriptHarness::errorCodes(), so the two lists can be compared directly.
struct Expectations {
    QStringList printed;
    QStringList compileErrors; // "line:number"
    QString runtimeError;      // part of the message; empty when none is expected
};

// Goes through the source line by line. The index i counts from 0 as the engine's line numbers do,
// so it serves as the error line without conversion.
Expectations readExpectations(const QString &source)
{
    // The colon directly after "expect" keeps this pattern from matching the two error forms. One
    // blank after the colon is dropped; further blanks belong to the expected text.
    static const QRegularExpression printed(QStringLiteral("// expect: ?(.*)$"));
    static const QRegularExpression compile(QStringLiteral("// expect compile error (\\d+)(?: at line (\\d+))?"));
    static const QRegularExpression runtime(QStringLiteral("// expect runtime error: (.*)$"));
    Expectations e;
    const QStringList lines = source.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // Expected output is gathered in file order, so the comments must stand in the order in
        // which the script prints, with one for each line printed by a loop.
        if (auto m = printed.match(line); m.hasMatch())
            e.printed.push_back(m.captured(1));
        // One line may announce several compile errors, hence the global match.
        auto it = compile.globalMatch(line);
        while (it.hasNext()) {
            const auto m = it.next();
            const int at = m.captured(2).isEmpty() ? i : m.captured(2).toInt();
            e.compileErrors.push_back(QStringLiteral("%1:%2").arg(at).arg(m.captured(1)));
        }
        // A script ends at its first uncaught error, so one text is enough; a later comment
        // replaces an earlier one.
        if (auto m = runtime.match(line); m.hasMatch())
            e.runtimeError = m.captured(1).trimmed();
    }
    return e;
}

// Called while the parameterised tests are set up, before a test body runs. A missing folder gives
// an empty list, not an error.
QStringList scriptNames()
{
    QStringList names = QDir(scriptsDir()).entryList({QStringLiteral("*.rbs")}, QDir::Files, QDir::Name);
    return names;
}

// The parameter is a file name without its folder; the test body puts scriptsDir() in front.
class ScriptFile : public ::testing::TestWithParam<QString>
{
};

} // namespace

TEST_P(ScriptFile, DoesWhatItsExpectationsSay)
{
    QFile file(scriptsDir() + QLatin1Char('/') + GetParam());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << GetParam().toStdString();
    const QString source = QString::fromUtf8(file.readAll());
    const Expectations expected = readExpectations(source);

    ScriptHarness h;
    h.run(source);

    // Both lists are sorted because "at line" comments may stand anywhere in the file. Repeated
    // errors still count, as nothing is made unique.
    QStringList actualErrors = h.errorCodes();
    QStringList expectedErrors = expected.compileErrors;
    actualErrors.sort();
    expectedErrors.sort();
    EXPECT_EQ(actualErrors.join(QLatin1Char(' ')).toStdString(), expectedErrors.join(QLatin1Char(' ')).toStdString());
    for (const Reported &e : h.compileErrors)
        SCOPED_TRACE(QStringLiteral("compile error %1 at %2: %3").arg(e.number).arg(e.line).arg(e.message).toStdString());

    EXPECT_EQ(h.printed.join(QLatin1Char('\n')).toStdString(), expected.printed.join(QLatin1Char('\n')).toStdString());

    if (expected.runtimeError.isEmpty()) {
        for (const Reported &e : h.runtimeErrors)
            ADD_FAILURE() << "runtime error at line " << e.line << ": " << e.message.toStdString();
    } else {
        ASSERT_EQ(h.runtimeErrors.size(), 1u);
        EXPECT_TRUE(h.runtimeErrors[0].message.contains(expected.runtimeError, Qt::CaseInsensitive))
            << h.runtimeErrors[0].message.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptFile, ::testing::ValuesIn(scriptNames()),
                         [](const ::testing::TestParamInfo<QString> &info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and needs them to be unique. The ".rbs" is cut off and other
                             // characters are replaced, so "for-each.rbs" becomes "for_each"; two
                             // files that differ only in such characters would clash.
                             QString name = info.param;
                             name.chop(4);
                             return name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_")).toStdString();
                         });

// With a wrong folder no ScriptFile test would exist and so none could fail; this test makes that
// case visible.
TEST(ScriptFiles, FolderHoldsTheSampleScripts)
{
    EXPECT_GE(scriptNames().size(), 3) << scriptsDir().toStdString();
}
