// Dice sets inside real rolls: what a roll leaves on the stack of temporary
// variable sets once it has ended, and variables that name each other.
#include "dicesetsfixture.h"
#include "fakerolls.h"

#include "dice/cache_dicesets.h"
#include "dice/cache_tempvariables.h"
#include "dice/dicemodule.h"
#include "dice/dicesetclass.h"
#include "dice/randomizer.h"
#include "dice/rollclass.h"
#include "dice/termsetup.h"
#include "tables/tableclass.h"

namespace {

using SetsInRollsTest = DiceSetsRealEngineTest;

TEST_F(SetsInRollsTest, TemplateVariableSetsEndWithTheRollThatOpenedThem)
{
    for (const QString &text : {QStringLiteral(":Template=[hp, Number]:3"),
                                QStringLiteral(":Template=[a]{1==1,[b]}:2;:Template=[c,String]:4")}) {
        SCOPED_TRACE(text.toStdString());
        const RollPtr r = roll(text);
        EXPECT_GT(r->GetValue(), 0);
        EXPECT_TRUE(Cache_TempVariables::sequence().isEmpty());
    }
}

TEST_F(SetsInRollsTest, VariablesThatNameEachOtherStopWithOneMessage)
{
    set()->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("ping"), QStringLiteral("$pong$+1"));
    set()->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("pong"), QStringLiteral("$ping$+1"));
    // The whole chain cut at the depth limit counts 0; the rest of the roll counts.
    EXPECT_EQ(roll(QStringLiteral("$ping$"))->GetValue(), 0);
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors().first().contains(QStringLiteral("more than 64")));
    clearConsole();
    EXPECT_EQ(roll(QStringLiteral("$ping$+5"))->GetValue(), 5);
    EXPECT_EQ(errors().size(), 1);
    // The next roll works normally.
    clearConsole();
    EXPECT_EQ(roll(QStringLiteral("2+3"))->GetValue(), 5);
    EXPECT_TRUE(console().isEmpty());
}

} // namespace
