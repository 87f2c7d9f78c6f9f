// Numbers a script stores in dice-set variables and counters are kept as
// roll texts: each reads back as the number stored, however large or small.
#include "scriptingfixture.h"

// Stores one number both as a dice-set variable and as a counter, then prints it beside the two
// values read back. The three texts are compared with each other, not with a fixed text, so the
// format Str() picks does not matter. 1e999 and 1e308 * 10 lie beyond the range of a Double.
TEST_F(ScriptingTest, NumbersStoredInVariablesAndCountersReadBackUnchanged)
{
    const QStringList numbers = {QStringLiteral("12"),    QStringLiteral("7.5"),   QStringLiteral("-3"),
                                 QStringLiteral("1e15"),  QStringLiteral("1e20"),  QStringLiteral("-2.5e-7"),
                                 QStringLiteral("0.000001"), QStringLiteral("1.5e300"),
                                 QStringLiteral("1e999"), QStringLiteral("-1e999"), QStringLiteral("1e308 * 10")};
    for (const QString &number : numbers) {
        SCOPED_TRACE(number.toStdString());
        // Without this the messages of earlier numbers would still be there, and the check for
        // exactly one message would fail.
        clearConsole();
        ASSERT_TRUE(runMenu(QStringLiteral("Dim n As Double = %1\n"
                                           "SetVariableValue \"Gold\", n\n"
                                           "SetCounterValue(5, n)\n"
                                           "Print Str(n) + \"|\" + Str(GetVariableValue(\"Gold\")) + \"|\" + Str(GetCounterValue(5))")
                                .arg(number)));
        ASSERT_EQ(messages().size(), 1);
        // Section 1 is what follows the blank line, so the "Script Message:" heading is dropped
        // before the split.
        const QStringList shown = messages().at(0).section(QStringLiteral("\n\n"), 1).split(QLatin1Char('|'));
        ASSERT_EQ(shown.size(), 3);
        EXPECT_EQ(shown.at(1), shown.at(0));
        EXPECT_EQ(shown.at(2), shown.at(0));
        EXPECT_EQ(errors(), QStringList());
    }
}
