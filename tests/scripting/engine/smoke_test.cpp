/*
 * Runs one tiny script from source to printed output, covering a typed variable, operator
 * precedence and joining of text, and lists any reported errors as failures so the cause shows.
 */
#include "scripting/engine/script_harness.h"

#include <gtest/gtest.h>

using namespace rbs::test;

TEST(Smoke, PrintsArithmetic)
{
    ScriptHarness h;
    EXPECT_TRUE(h.run(QStringLiteral("Dim x As Integer = 2\nPrint x * 3 + 1\nPrint \"a\" + \"b\"")));
    for (auto &e : h.compileErrors) ADD_FAILURE() << e.line << " " << e.number << " " << e.message.toStdString();
    for (auto &e : h.runtimeErrors) ADD_FAILURE() << e.line << " " << e.message.toStdString();
    EXPECT_EQ(h.output(), QStringLiteral("7\nab"));
}

