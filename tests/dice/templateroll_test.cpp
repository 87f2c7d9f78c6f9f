// Roll templates inside real rolls: what a roll leaves on the stack of
// temporary variable sets once it has ended.
#include "evaltestsupport.h"

namespace {

class TemplateRollTest : public EvalTest
{
};

TEST_F(TemplateRollTest, TemplateVariableSetsEndWithTheRollThatOpenedThem)
{
    for (const QString &text : {QStringLiteral(":Template=[hp, Number]:3"),
                                QStringLiteral(":Template=[a]{1==1,[b]}:2;:Template=[c,String]:4")}) {
        SCOPED_TRACE(text.toStdString());
        const RollPtr r = roll(text, true);
        EXPECT_GT(r->GetValue(), 0);
        EXPECT_TRUE(Cache_TempVariables::sequence().isEmpty());
    }
}

} // namespace
