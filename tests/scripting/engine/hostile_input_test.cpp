// Hostile input: scripts made of random pieces of the language must end in
// errors or a normal end, never in a crash or a hang.
#include "scripting/engine/script_harness.h"

#include <gtest/gtest.h>
#include <random>

using namespace rbs::test;

namespace {

// The line break is listed three times to be drawn more often, as otherwise most of a script would
// be one long line. Lone quotes, a continued line and the largest 32-bit integer are there to
// reach the awkward paths.
const char *const kPieces[] = {
    "Dim", "x", "y", "a", "As", "Integer", "String", "Double", "Variant", "=", "+", "-", "*", "/", "\\", "^",
    "Mod", "(", ")", ",", ".", "If", "Then", "Else", "ElseIf", "End", "For", "To", "Step", "Next", "Each", "In",
    "While", "Wend", "Do", "Loop", "Until", "Select", "Case", "Is", "Sub", "Function", "Class", "Inherits",
    "New", "Return", "Exit", "Continue", "Try", "Catch", "Finally", "Raise", "Print", "Redim", "Nil", "True",
    "1", "0", "-1", "2147483647", "1.5", "\"s\"", "\"", "&hFF", "&c00FF00", "Me", "Super", "Not", "And", "Or",
    "Array(1, 2)", "UBound", "Len", "Mid", "Split", "Append", "Pop", "Const", "ByRef", "ParamArray", "\n", "\n",
    "\n", "_\n", "'", "//", ":", "#", "IsA", "Self", "Date", "RuntimeException",
};

// Takes the generator by reference, so each call continues the sequence and gives another script.
// The upper bound is the size less one, because the distribution includes both ends. The space
// after each piece keeps neighbours such as End and If from running together.
QString randomScript(std::mt19937 &random)
{
    std::uniform_int_distribution<int> length(1, 80);
    std::uniform_int_distribution<size_t> piece(0, std::size(kPieces) - 1);
    QString s;
    const int n = length(random);
    for (int i = 0; i < n; ++i) {
        s += QString::fromLatin1(kPieces[piece(random)]);
        s += QLatin1Char(' ');
    }
    return s;
}

} // namespace

TEST(HostileInput, RandomScriptsEndInErrorsOrNormallyNeverCrash)
{
    // A fixed seed repeats the same scripts on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(20240309);
    for (int i = 0; i < 3000; ++i) {
        const QString source = randomScript(random);
        ScriptHarness h;
        int checks = 0;
        // Random pieces can form an endless loop. From the 21st check on, the run is told to stop.
        h.engine.setStopCheck([&checks] { return ++checks > 20; });
        const bool ok = h.run(source);
        // A run that fails has to say why, in one list or the other.
        if (!ok)
            EXPECT_TRUE(!h.compileErrors.empty() || !h.runtimeErrors.empty()) << source.toStdString();
    }
}

TEST(HostileInput, ValidShapesWithRandomValuesNeverCrash)
{
    // Well-formed statements whose operands are chosen at random: the faults
    // are all runtime ones (bounds, division, Nil), each reported once.
    const char *templates[] = {
        "Dim a(%1) As Integer\nPrint a(%2)",
        "Dim n As Integer = %1\nPrint %2 \\ n",
        "Dim s As String = \"abcdef\"\nPrint Mid(s, %1, %2) + Left(s, %1) + NthField(s, \"c\", %2)",
        "Dim a() As String\nRedim a(%1)\na.Insert %2, \"x\"",
        "Print Format(%1, \"#,##0.00;(0)\") + Str(%2 ^ %1)",
        "Dim a(%1, %2) As Double\nPrint UBound(a, %2)",
    };
    std::mt19937 random(7);
    // The range takes in negative numbers, zero and values past the six letters of the text, so
    // bounds, sizes and divisors all go wrong at times.
    std::uniform_int_distribution<int> value(-5, 12);
    for (const char *t : templates) {
        for (int i = 0; i < 60; ++i) {
            // The first draw replaces each %1 in the template and the second each %2, so repeated
            // markers share one value.
            const QString source = QString::fromLatin1(t).arg(value(random)).arg(value(random));
            SCOPED_TRACE(source.toStdString());
            ScriptHarness h;
            // The result is not checked, since a normal end is as good as a runtime error here.
            h.run(source);
            EXPECT_TRUE(h.compileErrors.empty());
            EXPECT_LE(h.runtimeErrors.size(), 1u);
        }
    }
}

TEST(HostileInput, OutOfRangeRealConstantConvertsToIntegerAsAtRunTime)
{
    // A real too large for any integer, given to an integer variable: the
    // compiled constant holds what the running script's conversion gives.
    const QString huge = QStringLiteral("1") + QString(81, QLatin1Char('2'));
    const QString cases[] = {QStringLiteral("Integer"), QStringLiteral("Int64")};
    for (const QString &type : cases) {
        for (const QString &sign : {QString(), QStringLiteral("-")}) {
            SCOPED_TRACE((sign + type).toStdString());
            ScriptHarness h;
            // The literal given straight to the integer can be converted while compiling; the one
            // that goes through d is converted by the running script. The test compares the two
            // and does not fix the number itself, so it holds whatever the conversion gives.
            ASSERT_TRUE(h.run(QStringLiteral("Dim folded As %1 = %2%3\n"
                                             "Dim d As Double = %2%3\n"
                                             "Dim converted As %1 = d\n"
                                             "Print Str(folded) + \" \" + Str(converted)")
                                  .arg(type, sign, huge)));
            ASSERT_EQ(h.printed.size(), 1);
            const QStringList both = h.printed.first().split(QLatin1Char(' '));
            ASSERT_EQ(both.size(), 2);
            EXPECT_EQ(both.at(0), both.at(1));
        }
    }
}
