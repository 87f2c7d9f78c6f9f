// The compile errors users meet most, with the error number and the line
// (from 0) that the host maps back into the script.
#include "scripting/engine/script_harness.h"

#include <gtest/gtest.h>

using namespace rbs::test;

namespace {

struct ErrorCase {
    const char *name;
    const char *source;
    const char *expected; // "line:number ..." in report order
};

const ErrorCase kCases[] = {
    {"SyntaxError", "Dim x As Integer\nx = = 2", "1:1"},
    {"UndefinedIdentifier", "Dim x As Integer\n\nx = y + 1", "2:11"},
    {"TwoUndefinedOnOneLine", "Dim x As Integer = foo + bar", "0:11 0:11"},
    {"ErrorsOnSeveralLines", "x = 1\nDim s As String = 5\nPrint 1 +", "0:11 1:10 2:1"},
    {"TypeMismatchInOperator", "Dim s As String\nPrint s + 1", "1:2"},
    {"AssignIncompatibleType", "Dim n As Integer\nn = \"text\"", "1:10"},
    {"ConditionNotBoolean", "If 5 Then\nEnd If", "0:2"},
    {"LogicNeedsBoolean", "Print 1 And 2", "0:13"},
    {"UndefinedOperator", "Print \"a\" - \"b\"", "0:12"},
    {"TooManyParameters", "Sub Greet(name As String)\nEnd Sub\nGreet \"a\", \"b\"", "2:6"},
    {"NotEnoughParameters", "Function Twice(n As Integer) As Integer\nReturn n * 2\nEnd Function\nPrint Twice()", "3:7"},
    {"WrongParameterCountOfOverloads", "Sub F(a As Integer)\nEnd Sub\nSub F(a As String)\nEnd Sub\nF 1, 2, 3", "4:8"},
    {"IncompatibleParameter", "Sub Greet(name As String)\nEnd Sub\nGreet 5", "2:9"},
    {"ByRefNeedsVariable", "Sub Bump(ByRef n As Integer)\nn = n + 1\nEnd Sub\nBump 1 + 2", "3:21"},
    {"CallingANonFunction", "Dim x As Integer\nx 5", "1:15"},
    {"ElementOfNonArray", "Dim x As Integer\nPrint x(1)", "1:16"},
    {"DuplicateIdentifier", "Dim a As Integer\nDim a As String", "1:22"},
    {"IgnoredFunctionResult", "Function One() As Integer\nReturn 1\nEnd Function\nOne", "3:31"},
    {"ReturnValueFromSub", "Sub S()\nReturn 5\nEnd Sub", "1:34"},
    {"ReturnWithoutValueInFunction", "Function F() As Integer\nReturn\nEnd Function", "1:73"},
    {"MethodWithoutValueInExpression", "Sub S()\nEnd Sub\nPrint S()", "2:67"},
    {"MismatchedNext", "For i As Integer = 1 To 2\nNext j", "1:47"},
    {"EndQuoteMissing", "Dim s As String = \"open\nPrint 1", "0:68"},
    {"IfWithoutCondition", "If Then\nEnd If", "0:72"},
    {"IfWithoutThen", "If 1 > 0\nPrint 1\nEnd If", "0:86"},
    {"OneLineIfWithoutThen", "If 1 > 0 Print 1", "0:86"},
    {"CaseAfterElse", "Select Case 1\nCase Else\nCase 1\nEnd Select", "2:90"},
    {"MissingEndIf", "Dim a As Integer\nIf a = 1 Then\nPrint a", "1:95"},
    {"MissingEndSelect", "Select Case 1\nCase 1\nPrint 1", "0:96"},
    {"MissingNext", "For i As Integer = 1 To 3\nPrint i", "0:97"},
    {"MissingWend", "While False\nPrint 1", "0:98"},
    {"MissingEndTry", "Try\nPrint 1", "0:99"},
    {"MissingLoop", "Do\nPrint 1", "0:100"},
    {"TooFewParentheses", "Print (1 + 2", "0:101"},
    {"TooManyParentheses", "Print 1 + 2)", "0:102"},
    {"ContinueOutsideLoop", "Continue", "0:103"},
    {"ExitForOutsideFor", "While False\nExit For\nWend", "1:104"},
    {"AssignToConstant", "Const k = 1\nk = 2", "1:115"},
    {"ConstantNeedsConstantValue", "Dim x As Integer\nConst k = x", "1:88"},
    {"UnknownType", "Dim x As Widget", "0:63"},
    {"MeOutsideClass", "Print Me.x", "0:33"},
    {"RaiseNeedsException", "Raise 5", "0:35"},
    {"CaseOnArray", "Dim a() As Integer\nSelect Case a\nEnd Select", "1:3"},
    {"ReservedWordAsName", "Dim If As Integer", "0:62"},
    {"ColonDoesNotJoinStatements", "Print 1 : Print 2", "0:1"},
    {"LeftOutFeatureIsSyntaxError", "Module M\nEnd Module", "0:1 1:1"},
    {"WholeArrayInExpression", "Dim a(2) As Integer\nPrint a + 1", "1:20"},
    {"CannotSortObjects", "Class C\nEnd Class\nDim a() As C\na.Sort", "3:52"},
    {"AmbiguousOverload", "Sub F(a As Integer, b As Double)\nEnd Sub\nSub F(a As Double, b As Integer)\nEnd Sub\nF 1, 1", "4:24"},
    {"ProtectedMethodFromOutside", "Class C\nProtected Sub Hidden()\nEnd Sub\nEnd Class\nDim c As New C\nc.Hidden", "5:54"},
    {"InheritFromUnknown", "Class C\nInherits Nothing\nEnd Class", "1:63"},
    {"ClassInheritsItself", "Class A\nInherits B\nEnd Class\nClass B\nInherits A\nEnd Class", "1:69 4:69"},
    {"SuperWithoutParent", "Class A\nSub S()\nSuper.S\nEnd Sub\nEnd Class", "2:42"},
    {"DuplicateMethod", "Sub S(a As Integer)\nEnd Sub\nSub S(b As Integer)\nEnd Sub", "2:93"},
    {"ParamAfterParamArray", "Sub S(ParamArray a As Integer, b As Integer)\nEnd Sub", "0:82"},
    {"MissingEndSub", "Sub S()\nPrint 1", "0:1"},
    {"AssignToFunctionName", "Function F(n As Integer) As Integer\nReturn n\nEnd Function\nF = 5", "3:70"},
    {"AssignToBuiltin", "Len = 5", "0:70"},
    {"AssignToReadOnlyDateProperty", "Dim d As New Date\nd.ShortDate = \"x\"", "1:70"},
    {"AssignToColorPart", "Dim c As Color\nc.Red = 5", "1:70"},
};

} // namespace

TEST(CompileErrors, ReportNumberAndLine)
{
    for (const ErrorCase &c : kCases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case, so no error or declaration from one script can reach the
        // next.
        ScriptHarness h;
        EXPECT_FALSE(h.compile(QString::fromUtf8(c.source)));
        QString messages;
        // Gathered just to explain a failure. The message is filled in last, so a percent sign
        // inside it is not taken for a place marker.
        for (const Reported &e : h.compileErrors)
            messages += QStringLiteral("%1:%2 %3\n").arg(e.line).arg(e.number).arg(e.message);
        // The whole list is compared, so a missing error, a different order or an extra follow-up
        // error fails the case just as a wrong number does.
        EXPECT_EQ(h.errorCodes().join(QLatin1Char(' ')).toStdString(), c.expected) << messages.toStdString();
    }
}

TEST(CompileErrors, EveryErrorHasAMessage)
{
    ScriptHarness h;
    h.compile(QStringLiteral("x = 1\nIf 2 Then\nEnd If"));
    ASSERT_EQ(h.compileErrors.size(), 2u);
    for (const Reported &e : h.compileErrors)
        EXPECT_FALSE(e.message.isEmpty());
    EXPECT_TRUE(h.compileErrors[0].message.contains(QStringLiteral("x")));
}

TEST(CompileErrors, CompileErrorPreventsTheRun)
{
    ScriptHarness h;
    // The first line is valid on its own, yet it prints nothing: the whole script is compiled
    // before any of it runs. The failure counts as a compile error, so the list of runtime errors
    // stays empty.
    EXPECT_FALSE(h.run(QStringLiteral("Print \"before\"\nPrint undefinedThing")));
    EXPECT_TRUE(h.printed.isEmpty());
    EXPECT_TRUE(h.runtimeErrors.empty());
    EXPECT_FALSE(h.engine.isCompiled());
}

TEST(CompileErrors, LinesCountAcrossAllLineEndings)
{
    ScriptHarness h;
    h.compile(QStringLiteral("Dim a As Integer\r\nDim b As Integer\rDim c As Integer\nx = 1"));
    EXPECT_EQ(h.errorCodes(), QStringList{QStringLiteral("3:11")});
}

TEST(CompileErrors, ContinuedLineReportsTheLineOfTheFault)
{
    ScriptHarness h;
    h.compile(QStringLiteral("Dim s As String = \"a\" + _\n  missing"));
    EXPECT_EQ(h.errorCodes(), QStringList{QStringLiteral("1:11")});
}

TEST(CompileErrors, DeepNestingReportsErrorNotCrash)
{
    // Each script here is far deeper or longer than anyone writes by hand. The compiler has to
    // refuse it with an error, because recursion without a limit would use up the stack and end
    // the whole process.
    QString deepExpression = QStringLiteral("Print ");
    for (int i = 0; i < 5000; ++i)
        deepExpression += QLatin1Char('(');
    deepExpression += QLatin1Char('1');
    for (int i = 0; i < 5000; ++i)
        deepExpression += QLatin1Char(')');
    ScriptHarness h;
    EXPECT_FALSE(h.compile(deepExpression));
    ASSERT_FALSE(h.compileErrors.empty());
    // Just the first error is fixed. What follows once the parser has given up inside the brackets
    // is left open.
    EXPECT_EQ(h.compileErrors.front().number, 5);

    // Nested blocks are limited like nested brackets, and with the same error number.
    QString deepBlocks;
    for (int i = 0; i < 3000; ++i)
        deepBlocks += QStringLiteral("If True Then\n");
    for (int i = 0; i < 3000; ++i)
        deepBlocks += QStringLiteral("End If\n");
    ScriptHarness h2;
    EXPECT_FALSE(h2.compile(deepBlocks));
    ASSERT_FALSE(h2.compileErrors.empty());
    EXPECT_EQ(h2.compileErrors.front().number, 5);

    // No brackets at all, but 100000 additions in a row are refused too. Here exactly one error is
    // expected, so the rest of the line must not add more.
    QString sum = QStringLiteral("Print 1");
    for (int i = 0; i < 100000; ++i)
        sum += QStringLiteral(" + 1");
    ScriptHarness h4;
    EXPECT_FALSE(h4.compile(sum));
    EXPECT_EQ(h4.errorCodes(), QStringList{QStringLiteral("0:5")});

    // x is not declared, yet the limit is the sole error: a chain this long is refused without a
    // report of the unknown name.
    QString members = QStringLiteral("Print x");
    for (int i = 0; i < 100000; ++i)
        members += QStringLiteral(".y(1)");
    ScriptHarness h5;
    EXPECT_FALSE(h5.compile(members));
    EXPECT_EQ(h5.errorCodes(), QStringList{QStringLiteral("0:5")});

    // For a long run of signs the test asks for a refusal and leaves the error number open.
    QString unaries = QStringLiteral("Print ");
    for (int i = 0; i < 100000; ++i)
        unaries += QStringLiteral("- ");
    unaries += QLatin1Char('1');
    ScriptHarness h3;
    EXPECT_FALSE(h3.compile(unaries));
}

TEST(CompileErrors, LongButReasonableExpressionsCompile)
{
    // The other side of the limits above: they must not catch long texts joined in real scripts.
    // One letter plus 300 more gives a length of 301, and running the script shows that no part
    // was lost on the way.
    QString concat = QStringLiteral("Dim s As String = \"a\"");
    for (int i = 0; i < 300; ++i)
        concat += QStringLiteral(" + \"a\"");
    concat += QStringLiteral("\nPrint Len(s)");
    ScriptHarness h;
    EXPECT_TRUE(h.run(concat));
    EXPECT_EQ(h.output(), QStringLiteral("301"));
}

TEST(CompileErrors, GarbageInputGivesErrorsNotCrash)
{
    // Broken pieces, closing words without an opening, control characters and directives. Each
    // must be turned down by the compiler itself, so an empty error list fails the test even if
    // the run ended in some other way.
    const char *inputs[] = {
        "\"", "(((", ")))", "End End End", "Class\nClass\n", "Sub\nFunction\n", "Dim", "For", "Select",
        "If If If", "#if True\n#endif", "x.y.z(1)(2)(3)", "Next\nWend\nLoop\nEnd Try", "Case 1",
        "\x01\x02\x03", "Function F() As\nEnd Function", "Dim a(,) As", "New", "Raise", "Catch x As",
    };
    for (const char *input : inputs) {
        SCOPED_TRACE(input);
        ScriptHarness h;
        EXPECT_FALSE(h.run(QString::fromUtf8(input)));
        EXPECT_FALSE(h.compileErrors.empty());
    }
}
