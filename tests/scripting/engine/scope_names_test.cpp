// Local names of one scope: thousands of declarations, names repeated in
// another letter case, and names of an inner block that hide outer ones.
// What the user sees are the duplicate errors, in line order, and the values
// that each use of a name reaches.
#include "scripting/engine/script_harness.h"

#include <gtest/gtest.h>

using namespace rbs::test;

namespace {

constexpr int kErrDuplicate = 22;

TEST(ScopeNames, TwentyThousandDimsReportEveryRepeatCaseBlindInLineOrder)
{
    QString source;
    QStringList expected;
    int line = 0;
    for (int i = 0; i < 20000; ++i) {
        source += QStringLiteral("Dim v%1 As Integer = %1\n").arg(i);
        ++line;
        // Every thousandth name comes back in capitals, on the next line.
        if (i % 1000 == 999) {
            source += QStringLiteral("Dim V%1 As String\n").arg(i);
            expected.append(QStringLiteral("%1:%2").arg(line).arg(kErrDuplicate));
            ++line;
        }
    }
    source += QStringLiteral("Print Str(v0 + V19999 + v12345)");
    ScriptHarness h;
    EXPECT_FALSE(h.run(source));
    EXPECT_EQ(h.errorCodes(), expected);
    ASSERT_EQ(h.compileErrors.size(), 20u);
    EXPECT_EQ(h.compileErrors.front().message, QStringLiteral("\"V999\" is already defined here."));
    EXPECT_EQ(h.compileErrors.back().message, QStringLiteral("\"V19999\" is already defined here."));
}

TEST(ScopeNames, InnerBlockHidesOuterNameUntilItEnds)
{
    const QString source = QStringLiteral(
        "Dim n As Integer = 1\n"
        "Dim keep As Integer = 7\n"
        "If True Then\n"
        "  Dim N As String = \"inner\"\n"
        "  Print N\n"
        "  Print Str(KEEP)\n"
        "  For i As Integer = 1 To 2\n"
        "    Dim n As Integer = 10 * i\n"
        "    Print Str(n)\n"
        "  Next\n"
        "  Print n\n"
        "End If\n"
        "Print Str(n + 1)\n"
        "Dim i As Integer = 5\n"
        "Print Str(i)");
    ScriptHarness h;
    ASSERT_TRUE(h.run(source)) << h.errorCodes().join(u' ').toStdString();
    EXPECT_EQ(h.output(), QStringLiteral("inner\n7\n10\n20\ninner\n2\n5"));
}

TEST(ScopeNames, NameRepeatedInOneBlockIsReportedAndTheFirstKept)
{
    const QString source = QStringLiteral(
        "Sub Show()\n"
        "  Dim a As Integer\n"
        "  Dim A As String\n"
        "  Dim b As Integer = a + 1\n"
        "  Dim B As Integer\n"
        "End Sub");
    ScriptHarness h;
    EXPECT_FALSE(h.compile(source));
    // "a + 1" still reaches the Integer: no third error.
    EXPECT_EQ(h.errorCodes(), (QStringList{QStringLiteral("2:22"), QStringLiteral("4:22")}));
    EXPECT_EQ(h.compileErrors.at(0).message, QStringLiteral("\"A\" is already defined here."));
    EXPECT_EQ(h.compileErrors.at(1).message, QStringLiteral("\"B\" is already defined here."));
}

} // namespace
