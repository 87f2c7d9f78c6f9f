// Every method of the script API, in each overload and assignment form,
// compiles against the real context; the protected methods do not.
#include "scriptingfixture.h"

#include "scripting/scriptrunner.h"

namespace {

// Puts the text into a new context menu script and hands it to the menu runner under the event
// name "Precompile". Returns the runner's verdict. If errors is given, its former content is
// replaced by the runner's errors, keyed by line from 0, after a success as well as after a
// failure.
bool compiles(const QString &text, QMap<int, QString> *errors = nullptr)
{
    const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextMenu);
    script->setMScriptText(text);
    ScriptClass_Menu runner;
    // Must be set before RunScript, so that the errors are gathered in mErrors, from where they
    // are read below.
    runner.mEditorAttached = true; // collect only
    const bool ok = runner.RunScript(QStringLiteral("Precompile"), script);
    // The runner is local and takes its errors with it, so they are copied out before returning.
    if (errors)
        *errors = runner.mErrors;
    return ok;
}

} // namespace

// Compiles each call as a script of its own, so one rejected form neither hides the others nor
// makes it unclear which one failed. The question is only whether a call fits a declared method,
// so button, set and table names such as "n", "s" and "t" are placeholders that need not exist.
TEST_F(ScriptingTest, EveryApiFormCompilesAgainstTheRealContext)
{
    // A literal picks the overload: 1 stands for a button index, "n" for a button name, and a form
    // without either works on the current button. The _DiceSet forms take the set as the last
    // argument, and swap and replace take two sets. Results are assigned to s, i, d or b, so the
    // return type is tried along with the arguments. Forms such as "GraphicsBold = True" and
    // "GraphicsSetPixel(1, 2) = c" test methods that are called by assignment, the second with
    // arguments as well. A new overload needs its own row here, as nothing finds it automatically.
    const QStringList calls = {
        // output, prompts, return values, globals
        "MessageBox \"m\"", "OutputText \"t\"", "s = ShowPrompt(\"x\")", "ReturnValue(1.5, \"t\")",
        "ReturnValue(\"t\")", "ReturnValue(\"t\", 2)", "ReturnValue(3)", "s = GetGlobalVariableString(\"k\")",
        "SetGlobalVariableString \"k\", \"v\"", "CallScript \"n\"", "CallScript \"n\", \"a=1\", \"2\"",
        "i = RollSingleDice(6)", "SetVariableValue \"v\", 2.5", "d = GetVariableValue(\"v\")",
        "SetButtonName(1, \"n\")", "SetCurrentDiceSet \"s\"", "SetButtonName(\"a\", \"b\")", "i = GetButtonIndex(\"n\")",
        "SetButtonRoll(\"n\", \"1d6\")", "SetButtonRoll(1, \"1d6\")", "SetCounterValue(1, 2.5)", "PlaySoundFile \"s\"",
        "d = LookupFromTable_Double(\"f\", \"t\", \"k\", \"c\")", "s = LookupFromTable_String(\"f\", \"t\", \"k\", \"c\")",
        "d = RollDice(\"1d6\")", "SendText_ToAll \"hi\"", "SendText_ToSpecific \"hi\", \"a,b\"", "s = VLUnitTest_1(\"x\")",
        "s = RollDice_String(\"1d6\")", "s = RollDice_String_Formatted(\"1d6\")",
        // buttons of the script's set
        "ButtonSwap(\"a\", \"b\")", "ButtonSwap(1, 2)", "ButtonSwap(1, \"b\")", "ButtonSwap(\"a\", 2)",
        "ButtonReplace(1, 2)", "ButtonReplace(\"a\", 2)", "ButtonReplace(\"a\", \"b\")", "ButtonReplace(1, \"b\")",
        "ButtonClear(1)", "ButtonClear(\"a\")", "ButtonClear()", "s = GetButtonName(1)", "s = GetButtonName()",
        "i = GetButtonIndex()", "SetButtonName(\"n\")", "SetButtonRoll(\"1d6\")", "SetButtonUpArrow(\"n\", \"1\")",
        "SetButtonUpArrow(1, \"1\")", "SetButtonUpArrow(\"1\")", "SetButtonDownArrow(1, \"1\")", "SetButtonDownArrow(\"1\")",
        "SetButtonDownArrow(\"n\", \"1\")", "RefreshAllButtons", "RefreshButton(1)", "RefreshButton(\"n\")", "RefreshButton",
        "SetButtonStyle(\"Counter\")", "SetButtonStyle(1, \"Counter\")", "SetButtonStyle(\"n\", \"Counter\")",
        "SetButtonColor(c)", "SetButtonColor(1, c)", "SetButtonColor(\"n\", c)", "SetCounterResetRoll(\"n\", \"1\")",
        "SetCounterResetRoll(1, \"1\")", "SetCounterResetRoll(\"1\")", "s = GetButtonRoll()", "s = GetButtonRoll(1)",
        "s = GetButtonRoll(\"n\")",
        // named sets
        "ButtonClear_DiceSet(\"s\")", "ButtonClear_DiceSet(1, \"s\")", "ButtonClear_DiceSet(\"n\", \"s\")",
        "ButtonReplace_DiceSet(1, 2, \"s\", \"t\")", "ButtonReplace_DiceSet(1, \"b\", \"s\", \"t\")",
        "ButtonReplace_DiceSet(\"a\", 2, \"s\", \"t\")", "ButtonReplace_DiceSet(\"a\", \"b\", \"s\", \"t\")",
        "ButtonSwap_DiceSet(1, 2, \"s\", \"t\")", "ButtonSwap_DiceSet(1, \"b\", \"s\", \"t\")",
        "ButtonSwap_DiceSet(\"a\", 2, \"s\", \"t\")", "ButtonSwap_DiceSet(\"a\", \"b\", \"s\", \"t\")",
        "i = GetButtonIndex_DiceSet(\"n\", \"s\")", "s = GetButtonName_DiceSet(1, \"s\")",
        "s = GetButtonRoll_DiceSet(1, \"s\")", "s = GetButtonRoll_DiceSet(\"n\", \"s\")",
        "SetButtonColor_DiceSet(1, c, \"s\")", "SetButtonColor_DiceSet(\"n\", c, \"s\")",
        "SetButtonDownArrow_DiceSet(1, \"1\", \"s\")", "SetButtonDownArrow_DiceSet(\"n\", \"1\", \"s\")",
        "SetButtonName_DiceSet(1, \"x\", \"s\")", "SetButtonName_DiceSet(\"n\", \"x\", \"s\")",
        "SetButtonRoll_DiceSet(1, \"1\", \"s\")", "SetButtonRoll_DiceSet(\"n\", \"1\", \"s\")",
        "SetButtonStyle_DiceSet(1, \"x\", \"s\")", "SetButtonStyle_DiceSet(\"n\", \"x\", \"s\")",
        "SetButtonUpArrow_DiceSet(1, \"1\", \"s\")", "SetButtonUpArrow_DiceSet(\"n\", \"1\", \"s\")",
        "SetCounterResetRoll_DiceSet(1, \"1\", \"s\")", "SetCounterResetRoll_DiceSet(\"n\", \"1\", \"s\")",
        // drawing
        "GraphicsDrawLine(1, 2, 3, 4)", "GraphicsDrawOval(1, 2, 3, 4)", "GraphicsDrawPicture(\"p\", 1, 2, 3, 4, 5, 6, 7, 8)",
        "GraphicsDrawPolygon(pts)", "GraphicsDrawRect(1, 2, 3, 4)", "GraphicsDrawRoundRect(1, 2, 3, 4, 5, 6)",
        "GraphicsDrawString(\"t\", 1, 2, 3, True)", "GraphicsFillOval(1, 2, 3, 4)", "GraphicsFillPolygon(pts)",
        "GraphicsFillRect(1, 2, 3, 4)", "GraphicsFillRoundRect(1, 2, 3, 4, 5, 6)", "i = GraphicsStringHeight(\"t\", 3)",
        "d = GraphicsStringWidth(\"t\")", "GraphicsBold = True", "GraphicsItalic = False", "GraphicsForeColor = c",
        "GraphicsPenHeight = 2", "GraphicsPenWidth = 2", "GraphicsSetPixel(1, 2) = c", "GraphicsTextFont = \"Arial\"",
        "GraphicsTextSize = 12", "GraphicsUnderline = True", "i = GraphicsHeight()", "i = GraphicsWidth()",
        "GraphicsDrawButtonCaption",
        // tables, counters, variables, utilities
        "SetTableValue \"f\", \"t\", \"k\", \"c\", \"v\"", "s = TableReadToDictionary(\"f\")",
        "TableWriteFromDictionary \"x\"", "TableDelete \"f\"", "SetCounterValue(\"n\", 2.5)", "SetCounterValue(2.5)",
        "CounterButtonReset", "CounterButtonReset(1)", "CounterButtonReset(\"n\")", "CounterButtonPushUpArrow",
        "CounterButtonPushUpArrow(1)", "CounterButtonPushUpArrow(\"n\")", "CounterButtonPushDownArrow",
        "CounterButtonPushDownArrow(1)", "CounterButtonPushDownArrow(\"n\")", "d = GetCounterValue()",
        "d = GetCounterValue(1)", "d = GetCounterValue(\"n\")", "CounterButtonPushDownArrow_DiceSet(\"s\")",
        "CounterButtonPushDownArrow_DiceSet(\"n\", \"s\")", "CounterButtonPushDownArrow_DiceSet(1, \"s\")",
        "CounterButtonPushUpArrow_DiceSet(\"s\")", "CounterButtonPushUpArrow_DiceSet(1, \"s\")",
        "CounterButtonPushUpArrow_DiceSet(\"n\", \"s\")", "CounterButtonReset_DiceSet(\"s\")",
        "CounterButtonReset_DiceSet(1, \"s\")", "CounterButtonReset_DiceSet(\"n\", \"s\")",
        "d = GetCounterValue_DiceSet(1, \"s\")", "d = GetCounterValue_DiceSet(\"n\", \"s\")",
        "SetCounterValue_DiceSet(\"n\", 2.5, \"s\")", "SetCounterValue_DiceSet(1, 2.5, \"s\")",
        "SetVariableString \"v\", \"1d6\"", "s = GetVariableString(\"v\")", "s = GetScriptParameter(\"k\")",
        "CallScript_DiceSet \"n\", \"s\"", "CallScript_DiceSet \"n\", \"s\", \"a=1\"", "s = GetVariableString_DiceSet(\"v\", \"s\")",
        "d = GetVariableValue_DiceSet(\"v\", \"s\")", "d = RollDice_DiceSet(\"1\", \"s\")", "s = RollDice_String_DiceSet(\"1\", \"s\")",
        "s = RollDice_String_Formatted_DiceSet(\"1\", \"s\")", "SetVariableString_DiceSet \"v\", \"1\", \"s\"",
        "SetVariableValue_DiceSet \"v\", 1.5, \"s\"", "s = DiceSetVariablesToDictionary_Private(\"s\")",
        "s = EndOfLine()", "s = Quote()", "StartTimer \"t\", 1.0, \"n\", 3", "StopTimer \"t\"", "b = CreateDiceSet(\"s\")",
        "i = VariantCompare(1, 2)", "i = VariantCompare(\"a\", \"b\")", "i = VariantCompare(1.5, 2.5)",
        "i = VariantCompare(True, False)", "i = VariantCompare(c, c)", "i = VariantCompare(dt, dt)",
        "d = GetMicroSeconds()",
    };
    const QString header = QStringLiteral("Dim s As String\nDim i As Integer\nDim d As Double\nDim b As Boolean\n"
                                          "Dim c As Color = &cFF0000\nDim pts(6) As Integer\nDim dt As New Date\n");
    // The trace names the call, which the assertion alone would not show.
    for (const QString &call : calls) {
        SCOPED_TRACE(call.toStdString());
        QMap<int, QString> errors;
        // EXPECT lets the loop go on, so one run lists all the forms that do not compile. The
        // joined messages say why, since the returned bool does not.
        EXPECT_TRUE(compiles(header + call, &errors)) << errors.values().join(QLatin1Char('|')).toStdString();
    }
}

// These methods must look to a script exactly like names that do not exist. The test compares the
// message and not just the failure, because a wrong argument count or type would also stop the
// compile while showing that the name is visible.
TEST_F(ScriptingTest, ProtectedMethodsAreUnknownToScripts)
{
    // Each call assigns to s, which is declared, so the method's name is the only unknown one on
    // its line.
    for (const char *call : {"s = VLScript_ToXML(\"x\")", "s = VLScript_FromXML(\"x\")", "s = VLScript_FromXMLStr(\"x\")",
                             "s = VLScript_CurrentDiceSet()", "s = VLScript_CurrentButtons()"}) {
        SCOPED_TRACE(call);
        QMap<int, QString> errors;
        EXPECT_FALSE(compiles(QStringLiteral("Dim s As String\n") + QString::fromLatin1(call), &errors));
        // value(1) gives an empty string when that line has no error, so a missing error fails the
        // comparison with a readable text.
        EXPECT_EQ(errors.value(1), QStringLiteral("- Undefined identifier."));
    }
}
