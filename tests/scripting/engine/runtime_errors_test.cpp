// Failures while a script runs: each ends the run through RuntimeError with
// the line of the fault and a message that says what happened.
#include "scripting/engine/script_harness.h"

#include <gtest/gtest.h>

using namespace rbs::test;

namespace {

// One script that compiles but fails while running. The line counts from 0, so the second line of
// a source is 1. messagePart is only a fragment of the expected message and is compared ignoring
// case.
struct RuntimeCase {
    const char *name;
    const char *source;
    int line;
    const char *messagePart;
};

const RuntimeCase kRuntimeCases[] = {
    {"IntegerDivisionByZero", "Dim z As Integer\nPrint 1 \\ z", 1, "Division by zero"},
    {"ModByZero", "Dim z As Integer\nPrint 5 Mod z", 1, "Division by zero"},
    {"IndexAboveBound", "Dim a(3) As Integer\na(4) = 1", 1, "out of bounds"},
    {"NegativeIndex", "Dim a(3) As Integer\nDim i As Integer = -1\nPrint a(i)", 2, "out of bounds"},
    {"PopFromEmptyArray", "Dim a() As String\nPrint a.Pop", 1, "out of bounds"},
    {"NilObjectField", "Class C\nDim v As Integer\nEnd Class\nDim c As C\nPrint c.v", 4, "Nil"},
    {"NilObjectMethod", "Class C\nSub S()\nEnd Sub\nEnd Class\nDim c As C\nc.S", 5, "Nil"},
    {"NilDate", "Dim d As Date\nPrint d.Year", 1, "Nil"},
    {"UncaughtRaise", "Dim e As New RuntimeException\ne.Message = \"Out of arrows\"\nRaise e", 2, "Out of arrows"},
    {"UncaughtRaiseWithoutMessage", "Raise New NilObjectException", 0, "NilObjectException"},
    {"VariantOfWrongKind", "Class C\nEnd Class\nDim v As Variant = New C\nDim n As Integer = v", 3, "wrong type"},
    {"FailedCast", "Class A\nEnd Class\nClass B\nInherits A\nEnd Class\nDim a As New A\nDim b As B = B(a)", 6, "wrong type"},
    {"RedimNegative", "Dim a() As Integer\nRedim a(-5)", 1, "upper bound"},
    {"HugeArray", "Dim a(2000000000) As Integer", 0, "more than"},
    {"TextTooLong", "Dim s As String = \"xxxxxxxxxxxxxxxx\"\nWhile True\ns = s + s\nWend", 2, "characters"},
};

} // namespace

TEST(RuntimeErrors, EndTheRunWithLineAndMessage)
{
    for (const RuntimeCase &c : kRuntimeCases) {
        SCOPED_TRACE(c.name);
        ScriptHarness h;
        // The extra Print goes at the end, so it shifts none of the line numbers in the table. It
        // would print only if the script went on after the fault.
        EXPECT_FALSE(h.run(QString::fromUtf8(c.source) + QStringLiteral("\nPrint \"after\"")));
        // A script that does not compile also makes run() return false. This check shows that the
        // failure came from running it.
        EXPECT_TRUE(h.compileErrors.empty()) << (h.compileErrors.empty() ? "" : h.compileErrors[0].message.toStdString());
        // ASSERT rather than EXPECT, because the lines below read element 0.
        ASSERT_EQ(h.runtimeErrors.size(), 1u);
        EXPECT_EQ(h.runtimeErrors[0].line, c.line);
        EXPECT_TRUE(h.runtimeErrors[0].message.contains(QString::fromUtf8(c.messagePart), Qt::CaseInsensitive))
            << h.runtimeErrors[0].message.toStdString();
        EXPECT_FALSE(h.printed.contains(QStringLiteral("after")));
    }
}

// "Dim a(2)" gives three elements, 0 to 2, and Shorten removes two of them, leaving only index 0.
// Insert at 3 (just past the end) and Remove at 2 (the last element) fitted the array before the
// call and fit no longer after it. A bounds check made before the arguments are worked out would
// let these through.
TEST(RuntimeErrors, AnIndexIsCheckedOnTheArrayAsWorkingOutTheArgumentsLeftIt)
{
    // A function given the array shortens it while the index or the value
    // is worked out: the index, right for the array before, is now beyond it.
    const QString shorten = QStringLiteral("Function Shorten(v() As String) As %1\n"
                                           "v.Remove 0\n"
                                           "v.Remove 0\n"
                                           "Return %2\n"
                                           "End Function\n"
                                           "Dim a(2) As String\n");
    // The template's %1 is the return type of Shorten and %2 its result. In "insert" the index is
    // the constant 3 and the value shortens the array; in the other two the call that shortens the
    // array also returns the index.
    const struct {
        const char *name;
        QString source;
    } cases[] = {
        {"insert", shorten.arg(QStringLiteral("String"), QStringLiteral("\"x\"")) + QStringLiteral("a.Insert 3, Shorten(a)")},
        {"remove", shorten.arg(QStringLiteral("Integer"), QStringLiteral("2")) + QStringLiteral("a.Remove Shorten(a)")},
        {"insert at the index",
         shorten.arg(QStringLiteral("Integer"), QStringLiteral("3")) + QStringLiteral("a.Insert Shorten(a), \"x\"")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptHarness h;
        // Printing UBound makes a wrongly accepted call show, in the failure text, what size it
        // left the array.
        EXPECT_FALSE(h.run(c.source + QStringLiteral("\nPrint \"after \" + Str(UBound(a))")));
        ASSERT_EQ(h.runtimeErrors.size(), 1u);
        EXPECT_EQ(h.runtimeErrors[0].line, 6);
        EXPECT_TRUE(h.runtimeErrors[0].message.contains(QStringLiteral("out of bounds"), Qt::CaseInsensitive))
            << h.runtimeErrors[0].message.toStdString();
        EXPECT_TRUE(h.printed.isEmpty()) << h.printed.join('\n').toStdString();
    }
}

TEST(RuntimeErrors, RecursionDeeperThan256CallsIsStopped)
{
    ScriptHarness h;
    EXPECT_FALSE(h.run(QStringLiteral("Function Depth(n As Integer) As Integer\n"
                                      "  Return Depth(n + 1)\n"
                                      "End Function\n"
                                      "Print Depth(0)")));
    ASSERT_EQ(h.runtimeErrors.size(), 1u);
    EXPECT_TRUE(h.runtimeErrors[0].message.contains(QStringLiteral("256")));
    EXPECT_EQ(h.runtimeErrors[0].line, 1);
}

// The other side of the limit: n runs from 256 down to 1, which is exactly 256 calls open at once,
// and each adds 1 to the result. Together with the test above it catches a limit that is off by
// one.
TEST(RuntimeErrors, RecursionOf256CallsIsAllowed)
{
    ScriptHarness h;
    EXPECT_TRUE(h.run(QStringLiteral("Function Count(n As Integer) As Integer\n"
                                     "  If n = 1 Then Return 1\n"
                                     "  Return 1 + Count(n - 1)\n"
                                     "End Function\n"
                                     "Print Count(256)")));
    EXPECT_EQ(h.output(), QStringLiteral("256"));
}

// To the script, too deep a recursion is an ordinary exception. Once it is caught the run counts
// as successful, so run() returns true.
TEST(RuntimeErrors, StackOverflowCanBeCaught)
{
    ScriptHarness h;
    EXPECT_TRUE(h.run(QStringLiteral("Sub Forever()\n  Forever\nEnd Sub\n"
                                     "Try\n  Forever\nCatch e As StackOverflowException\n  Print \"caught\"\nEnd Try")));
    EXPECT_EQ(h.output(), QStringLiteral("caught"));
}

// The field initialiser of Node creates another Node, whose initialiser creates the next, without
// end. The recursion comes from object creation and not from a call written in the script, and
// must still end as one runtime error.
TEST(RuntimeErrors, ObjectThatMakesItselfEndsInStackOverflow)
{
    ScriptHarness h;
    EXPECT_FALSE(h.run(QStringLiteral("Class Node\n  Dim nextNode As New Node\nEnd Class\nDim n As New Node")));
    ASSERT_EQ(h.runtimeErrors.size(), 1u);
}

// Each new Link points to the previous head, so head alone keeps a chain of 300000 objects alive.
// Releasing them by plain recursion would nest one native call per object and could exhaust the
// real stack, which no script error can report.
TEST(RuntimeErrors, LongLinkedListFreesWithoutCrash)
{
    ScriptHarness h;
    EXPECT_TRUE(h.run(QStringLiteral("Class Link\n  Dim nextLink As Link\nEnd Class\n"
                                     "Dim head As Link\n"
                                     "For i As Integer = 1 To 300000\n"
                                     "  Dim l As New Link\n  l.nextLink = head\n  head = l\n"
                                     "Next\nPrint \"built\"")));
    EXPECT_EQ(h.output(), QStringLiteral("built"));
}

TEST(RuntimeErrors, FinallyRunsWhenTheErrorPassesThrough)
{
    ScriptHarness h;
    EXPECT_FALSE(h.run(QStringLiteral("Try\n  Raise New OutOfBoundsException\n"
                                      "Catch e As NilObjectException\n  Print \"wrong\"\n"
                                      "Finally\n  Print \"cleanup\"\nEnd Try")));
    EXPECT_EQ(h.output(), QStringLiteral("cleanup"));
    ASSERT_EQ(h.runtimeErrors.size(), 1u);
    EXPECT_EQ(h.runtimeErrors[0].line, 1);
}

TEST(RuntimeErrors, ErrorInsideFunctionReportsTheLineOfTheFault)
{
    ScriptHarness h;
    h.run(QStringLiteral("Function Half(n As Integer) As Integer\n"
                         "  Dim zero As Integer\n"
                         "  Return n \\ zero\n"
                         "End Function\n"
                         "Print Half(4)"));
    ASSERT_EQ(h.runtimeErrors.size(), 1u);
    EXPECT_EQ(h.runtimeErrors[0].line, 2);
}

// The engine asks the stop check repeatedly while the script runs. The third answer is the first
// true one, and the final count of 3 shows that the engine does not ask again after being told to
// stop.
TEST(RuntimeErrors, StopRequestEndsAnEndlessLoop)
{
    ScriptHarness h;
    int checks = 0;
    h.engine.setStopCheck([&checks] { return ++checks >= 3; });
    EXPECT_FALSE(h.run(QStringLiteral("Dim i As Integer\nWhile True\n  i = i + 1\nWend")));
    ASSERT_EQ(h.runtimeErrors.size(), 1u);
    EXPECT_TRUE(h.runtimeErrors[0].message.contains(QStringLiteral("stopped")));
    EXPECT_EQ(checks, 3);
}

// These loops have no statement in their body, so a check made only before body statements would
// miss them. With Step 0 the For counter stays at 1 and does not reach 2. In the last script S
// calls itself until the stack overflows, the bare Catch takes that error and the outer loop
// starts again, so the stop must also get past that Catch.
TEST(RuntimeErrors, StopRequestEndsAnEmptyEndlessLoop)
{
    for (const char *loop : {"While True\nWend", "Do\nLoop", "For i As Integer = 1 To 2 Step 0\nNext",
                             "Sub S()\n  S\nEnd Sub\nWhile True\n  Try\n    S\n  Catch\n  End Try\nWend"}) {
        SCOPED_TRACE(loop);
        ScriptHarness h;
        int checks = 0;
        h.engine.setStopCheck([&checks] { return ++checks >= 5; });
        EXPECT_FALSE(h.run(QString::fromUtf8(loop)));
        ASSERT_EQ(h.runtimeErrors.size(), 1u);
        EXPECT_TRUE(h.runtimeErrors[0].message.contains(QStringLiteral("stopped")));
    }
}

// The check says stop from the first time it is asked. A bare Catch takes script errors, so an
// empty output shows that the stop does not pass through the script's own error handling.
TEST(RuntimeErrors, StopCannotBeCaughtByTheScript)
{
    ScriptHarness h;
    h.engine.setStopCheck([] { return true; });
    EXPECT_FALSE(h.run(QStringLiteral("While True\n  Try\n    Dim x As Integer = 1\n  Catch\n    Print \"caught\"\n  End Try\nWend")));
    EXPECT_TRUE(h.printed.isEmpty());
}

// Both runs use the same engine, so state left by the failed run would spoil the second. The
// harness does not clear its lists between runs; the output is just "5" because the first script
// failed before it printed.
TEST(RuntimeErrors, EngineRunsAgainAfterAFailure)
{
    ScriptHarness h;
    h.engine.setSource(QStringLiteral("Dim z As Integer\nPrint 10 \\ z"));
    EXPECT_FALSE(h.engine.Run());
    h.engine.setSource(QStringLiteral("Print 10 \\ 2"));
    EXPECT_TRUE(h.engine.Run());
    EXPECT_EQ(h.output(), QStringLiteral("5"));
}
