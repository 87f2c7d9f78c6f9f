// The host binding: scripts call the context's methods by name, overloads are
// chosen by argument types, a ParamArray of texts collects the trailing
// arguments, and the assignment form reaches methods whose last parameter
// assigns. A host method may run another script with its own engine.
#include "scripting/engine/script_harness.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace rbs;
using namespace rbs::test;

namespace {

// A small stand-in for the script API: records what the script asked for.
struct TestContext : HostContext {
    // One text for each logged call, in call order. Tests compare the whole list, so a call too
    // many or in the wrong order fails as well.
    QStringList calls;

    // The handlers read their arguments by position from 0, in the order of the parameter list.
    // Many of them capture this, so the object has to stay at its address; the fixture holds it by
    // shared pointer and never copies it.
    TestContext()
    {
        // The result depends on the text, so 10.5 in the output proves that the argument arrived
        // and that the fraction came back.
        addMethod("RollDice", {Param::String("roll")}, Type::Double, [this](Args &a) {
            calls << QStringLiteral("RollDice(%1)").arg(a.string(0));
            return Variant(a.string(0) == u"3d6" ? 10.5 : 1.0);
        });
        // Four overloads under one name. The letters D and S in the log tell which of them was
        // chosen and in which order it took its arguments.
        addSub("ReturnValue", {Param::Double("n"), Param::String("s")}, [this](Args &a) {
            calls << QStringLiteral("ReturnValue(D=%1,S=%2)").arg(a.number(0)).arg(a.string(1));
        });
        addSub("ReturnValue", {Param::String("s")}, [this](Args &a) { calls << QStringLiteral("ReturnValue(S=%1)").arg(a.string(0)); });
        addSub("ReturnValue", {Param::String("s"), Param::Double("n")}, [this](Args &a) {
            calls << QStringLiteral("ReturnValue(S=%1,D=%2)").arg(a.string(0)).arg(a.number(1));
        });
        addSub("ReturnValue", {Param::Double("n")}, [this](Args &a) { calls << QStringLiteral("ReturnValue(D=%1)").arg(a.number(0)); });
        addSub("SetButtonName", {Param::Integer("index"), Param::String("name")}, [this](Args &a) {
            calls << QStringLiteral("SetButtonName(I=%1,%2)").arg(a.integer(0)).arg(a.string(1));
        });
        addSub("SetButtonName", {Param::String("old"), Param::String("name")}, [this](Args &a) {
            calls << QStringLiteral("SetButtonName(S=%1,%2)").arg(a.string(0), a.string(1));
        });
        // rest() holds what follows the named parameter. With nothing there the join is empty, so
        // the log shows CallScript(Alone|).
        addSub("CallScript", {Param::String("name"), Param::ParamArray("parameters")}, [this](Args &a) {
            calls << QStringLiteral("CallScript(%1|%2)").arg(a.string(0), a.rest().join(QLatin1Char('|')));
        });
        // assigns() marks the parameter that receives the value to the right of the equals sign.
        addSub("GraphicsBold", {Param::Boolean("bold").assigns()}, [this](Args &a) {
            calls << QStringLiteral("GraphicsBold=%1").arg(a.boolean(0) ? "True" : "False");
        });
        // The assigned colour comes after the two coordinates, at position 2. It is padded to six
        // hex digits, so &c00FF80 is logged as 00ff80 and not as ff80.
        addSub("GraphicsSetPixel", {Param::Integer("x"), Param::Integer("y"), Param::Color("c").assigns()}, [this](Args &a) {
            calls << QStringLiteral("GraphicsSetPixel(%1,%2)=%3").arg(a.integer(0)).arg(a.integer(1)).arg(a.color(2).rgb(), 6, 16, QLatin1Char('0'));
        });
        addMethod("GraphicsWidth", {}, Type::Integer, [](Args &) { return Variant(qint32(64)); });
        // Shows the type a value arrived with, as the number of its enum entry, so renumbering the
        // types changes the expected texts.
        addMethod("Describe", {Param::Variant("v")}, Type::String, [](Args &a) {
            const Variant v = a.variant(0);
            return Variant(QStringLiteral("%1:%2").arg(int(v.type())).arg(v.toString()));
        });
        addMethod("Today", {}, Type::Date, [](Args &) { return Variant(Date(2024, 3, 9)); });
        addMethod("YearOf", {Param::Date("d")}, Type::Integer, [](Args &a) { return Variant(qint32(a.date(0).year())); });
        addSub("Polygon", {Param::IntegerArray("points")}, [this](Args &a) {
            QStringList items;
            for (qint32 v : a.integers(0))
                items << QString::number(v);
            calls << QStringLiteral("Polygon(%1)").arg(items.join(QLatin1Char(',')));
        });
        // The two ways a host method can go wrong: reporting a failure through its arguments, or
        // letting a C++ exception out.
        addSub("Fail", {Param::String("why")}, [](Args &a) { a.fail(a.string(0)); });
        addSub("Throw", {}, [](Args &) { throw std::runtime_error("host broke"); });
    }
};

} // namespace

class HostBinding : public ::testing::Test
{
protected:
    // Must stay above the harness, which is built from it: members are initialised in the order of
    // their declaration.
    std::shared_ptr<TestContext> context = std::make_shared<TestContext>();
    ScriptHarness h{context};

    // Lists each error as a failure of its own, so the log says what went wrong in the script. The
    // first check does not end the function, otherwise the loops would be skipped just when they
    // are needed.
    void runOk(const char *source)
    {
        EXPECT_TRUE(h.run(QString::fromUtf8(source)));
        for (const Reported &e : h.compileErrors)
            ADD_FAILURE() << "compile error " << e.number << " at " << e.line << ": " << e.message.toStdString();
        for (const Reported &e : h.runtimeErrors)
            ADD_FAILURE() << "runtime error at " << e.line << ": " << e.message.toStdString();
    }
};

TEST_F(HostBinding, CallsWithAndWithoutParentheses)
{
    runOk("Dim total As Double = RollDice(\"3d6\")\nPrint total\nSetButtonName 2, \"Axe\"\nSetButtonName(\"Axe\", \"Sword\")\nPrint GraphicsWidth");
    EXPECT_EQ(h.output(), QStringLiteral("10.5\n64"));
    EXPECT_EQ(context->calls, (QStringList{"RollDice(3d6)", "SetButtonName(I=2,Axe)", "SetButtonName(S=Axe,Sword)"}));
}

TEST_F(HostBinding, OverloadsAreChosenByArgumentTypes)
{
    // There is no overload for integers, so both the literal 5 and the Integer variable i have to
    // widen to Double.
    runOk("ReturnValue 5, \"five\"\nReturnValue \"text\"\nReturnValue \"x\", 2\nReturnValue 3\nDim i As Integer = 7\nReturnValue i");
    EXPECT_EQ(context->calls, (QStringList{"ReturnValue(D=5,S=five)", "ReturnValue(S=text)", "ReturnValue(S=x,D=2)",
                                           "ReturnValue(D=3)", "ReturnValue(D=7)"}));
}

TEST_F(HostBinding, ParamArrayCollectsTheTrailingTexts)
{
    runOk("CallScript \"Loot\", \"a = 5\", \"7\", \"b=\"\nCallScript(\"Alone\")");
    EXPECT_EQ(context->calls, (QStringList{"CallScript(Loot|a = 5|7|b=)", "CallScript(Alone|)"}));
}

TEST_F(HostBinding, AssignmentFormReachesTheAssigningMethod)
{
    runOk("GraphicsBold = True\nGraphicsSetPixel(3, 4) = &c00FF80");
    EXPECT_EQ(context->calls, (QStringList{"GraphicsBold=True", "GraphicsSetPixel(3,4)=00ff80"}));
}

TEST_F(HostBinding, VariantAndDateParameters)
{
    // Today gives 9 March 2024, so the year and the month are fixed whatever the real date is.
    runOk("Print Describe(5)\nPrint Describe(\"x\")\nPrint Describe(True)\nPrint YearOf(Today)\nDim d As Date = Today\nPrint d.Month");
    EXPECT_EQ(h.output(), QStringLiteral("2:5\n8:x\n11:True\n2024\n3"));
}

TEST_F(HostBinding, IntegerArrayParameterTakesOnlyIntegerArrays)
{
    // Dim p(3) makes indexes 0 to 3, so four values arrive, with 0 where nothing was set. An array
    // without elements is a valid argument and arrives empty.
    runOk("Dim p(3) As Integer\np(1) = 5\np(3) = -2\nPolygon p\nDim e() As Integer\nPolygon(e)");
    EXPECT_EQ(context->calls, (QStringList{"Polygon(0,5,0,-2)", "Polygon()"}));
    // The wrong element type is found while compiling, before any host call is made.
    EXPECT_FALSE(h.run(QStringLiteral("Dim s(2) As String\nPolygon s")));
    EXPECT_FALSE(h.compileErrors.empty());
}

TEST_F(HostBinding, CompiledProgramRunsInAnotherEngineWithTheSameContext)
{
    ASSERT_TRUE(h.compile(QStringLiteral("SetButtonName 1, \"Axe\"\nPrint \"done\"")));
    ScriptHarness other{context};
    // The second engine is never asked to compile. It gets the source and the finished program,
    // and runs against the shared context. The log then holds one call, which shows that compiling
    // alone calls nothing.
    other.engine.setSource(h.engine.Source());
    other.engine.setCompiledProgram(h.engine.compiledProgram());
    ASSERT_TRUE(other.engine.isCompiled());
    EXPECT_TRUE(other.engine.Run());
    EXPECT_EQ(other.output(), QStringLiteral("done"));
    EXPECT_EQ(context->calls, (QStringList{"SetButtonName(I=1,Axe)"}));
}

TEST_F(HostBinding, WrongUseOfHostMethodsIsACompileError)
{
    struct Case {
        const char *source;
        const char *codes;
    } cases[] = {
        {"RollDice \"1d4\"", "0:31"},
        {"Dim x As Double = RollDice(5)", "0:9"},
        {"SetButtonName 1", "0:8"},
        {"SetButtonName True, \"x\"", "0:9"},
        {"Print GraphicsBold", "0:71"},
        {"RollDice(\"x\") = 3", "0:70"},
        {"GraphicsBold = \"yes\"", "0:9"},
        {"VLScript_ToXML \"x\"", "0:11"},
        {"Dim v As Variant\nReturnValue v, v", "1:24"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        ScriptHarness local(context);
        EXPECT_FALSE(local.compile(QString::fromUtf8(c.source)));
        EXPECT_EQ(local.errorCodes().join(QLatin1Char(' ')).toStdString(), c.codes);
    }
}

TEST_F(HostBinding, FailedHostCallEndsTheRunWithItsMessage)
{
    // The failing call is on the second line, which counts as 1. Output from before it is kept,
    // and nothing after it runs.
    EXPECT_FALSE(h.run(QStringLiteral("Print \"before\"\nFail \"No dice set named Foo\"\nPrint \"after\"")));
    EXPECT_EQ(h.output(), QStringLiteral("before"));
    ASSERT_EQ(h.runtimeErrors.size(), 1u);
    EXPECT_EQ(h.runtimeErrors[0].line, 1);
    EXPECT_EQ(h.runtimeErrors[0].message, QStringLiteral("No dice set named Foo"));
}

TEST_F(HostBinding, HostExceptionBecomesARuntimeError)
{
    // The exception must be caught inside the engine; if it got through run(), the test would end
    // here. The text of what() has to appear in the message, but words around it are allowed.
    EXPECT_FALSE(h.run(QStringLiteral("Throw")));
    ASSERT_EQ(h.runtimeErrors.size(), 1u);
    EXPECT_TRUE(h.runtimeErrors[0].message.contains(QStringLiteral("host broke")));
}

TEST_F(HostBinding, ScriptCanCatchAFailedHostCall)
{
    // A caught failure no longer counts as a runtime error, which runOk would report.
    runOk("Try\n  Fail \"nope\"\nCatch e As RuntimeException\n  Print \"caught: \" + e.Message\nEnd Try");
    EXPECT_EQ(h.output(), QStringLiteral("caught: nope"));
}

TEST_F(HostBinding, ScriptFunctionsHideHostMethodsOfTheSameName)
{
    runOk("Function RollDice(s As String) As Double\n  Return 99\nEnd Function\nPrint RollDice(\"1d6\")");
    EXPECT_EQ(h.output(), QStringLiteral("99"));
    // The output alone could not rule out that the host method ran as well; the empty log does.
    EXPECT_TRUE(context->calls.isEmpty());
}

TEST_F(HostBinding, NestedRunOfAnotherScriptInsideAHostCall)
{
    // Added after the harness was built but before the script is compiled, which is when the name
    // has to be found. The inner harness shares the context but has its own engine, so the outer
    // run is not disturbed.
    context->addSub("RunOther", {Param::String("source")}, [this](Args &a) {
        ScriptHarness inner(context);
        inner.run(a.string(0));
        context->calls << QStringLiteral("inner printed: %1").arg(inner.output());
        if (!inner.runtimeErrors.empty())
            context->calls << QStringLiteral("inner failed: %1").arg(inner.runtimeErrors[0].message);
    });
    // The first inner script prints 40 + 2 = 42. The second does not compile because zero is
    // undeclared, so it prints nothing and has no runtime error to log. The third compiles, since
    // z is declared and starts at 0, and fails when it divides. The outer n is still 1 at the end,
    // although an inner script had its own n.
    runOk("Dim n As Integer = 1\n"
          "RunOther \"Dim n As Integer = 40\" + Chr(10) + \"Print n + 2\"\n"
          "RunOther \"Print 1 \\ 0 + zero\"\n"
          "RunOther \"Dim z As Integer\" + Chr(10) + \"Print 1 \\ z\"\n"
          "Print n");
    EXPECT_EQ(h.output(), QStringLiteral("1"));
    EXPECT_EQ(context->calls, (QStringList{"inner printed: 42", "inner printed: ", "inner printed: ",
                                           "inner failed: Division by zero."}));
}

TEST_F(HostBinding, RunningTheSameEngineFromItsOwnRunIsRefused)
{
    context->addSub("Again", {}, [this](Args &) { h.engine.Run(); });
    // The refusal is recorded as a runtime error, yet the outer script goes on and succeeds. That
    // is why runOk is not used here: it would count the recorded error as a failure.
    EXPECT_TRUE(h.run(QStringLiteral("Again\nPrint \"done\"")));
    EXPECT_EQ(h.output(), QStringLiteral("done"));
    ASSERT_EQ(h.runtimeErrors.size(), 1u);
    EXPECT_TRUE(h.runtimeErrors[0].message.contains(QStringLiteral("already running")));
}

TEST_F(HostBinding, ResetDuringARunIsSafe)
{
    // The running script has to keep its program until it ends, even though the engine has let go
    // of it; afterwards the engine is no longer compiled.
    context->addSub("ResetMe", {}, [this](Args &) { h.engine.Reset(); });
    runOk("ResetMe\nPrint \"still running\"");
    EXPECT_EQ(h.output(), QStringLiteral("still running"));
    EXPECT_FALSE(h.engine.isCompiled());
}

TEST_F(HostBinding, HostMethodCanStopTheRun)
{
    context->addSub("StopNow", {}, [this](Args &) { h.engine.requestStop(); });
    // The loop has no end of its own, so the test finishes just because the request is noticed
    // while the script runs.
    EXPECT_FALSE(h.run(QStringLiteral("StopNow\nWhile True\nWend")));
    ASSERT_EQ(h.runtimeErrors.size(), 1u);
    EXPECT_TRUE(h.runtimeErrors[0].message.contains(QStringLiteral("stopped")));
}

TEST_F(HostBinding, NewContextDropsTheCompiledProgram)
{
    runOk("Print GraphicsWidth");
    EXPECT_TRUE(h.engine.isCompiled());
    // The new context has no methods. Run() therefore compiles the kept source again and finds
    // GraphicsWidth unknown; using the old program would have called into the old context.
    h.engine.setContext(std::make_shared<HostContext>());
    EXPECT_FALSE(h.engine.isCompiled());
    EXPECT_FALSE(h.engine.Run());
    EXPECT_EQ(h.errorCodes(), QStringList{QStringLiteral("0:11")});
}

TEST(HostContextTable, CountsOverloadsAndFindsNamesInAnyCase)
{
    HostContext ctx;
    ctx.addSub("SetCounterValue", {Param::Integer("i"), Param::Double("v")}, [](Args &) {});
    ctx.addSub("SetCounterValue", {Param::Double("v")}, [](Args &) {});
    ASSERT_NE(ctx.find(QStringLiteral("setcountervalue")), nullptr);
    // find() gives the list of overloads under a name, or null when there is none. methodCount()
    // counts overloads and not names, so one name registered twice gives 2.
    EXPECT_EQ(ctx.find(QStringLiteral("SETCOUNTERVALUE"))->size(), 2u);
    EXPECT_EQ(ctx.find(QStringLiteral("Other")), nullptr);
    EXPECT_EQ(ctx.methodCount(), 2);
}
