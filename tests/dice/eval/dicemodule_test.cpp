/*
 * Exercises the entry points that roll a text and put the outcome into controls, along with the
 * seed formula, the text size preference and the roller hooks. A recording target takes the place
 * of a control and logs the calls it receives in order, so a test can tell styled output from
 * plain text and see that scrolling comes last.
 */
#include "evaltestsupport.h"

#include "core/xmlpreferences.h"

namespace {

// Records what the roll entry points put into a control.
class RecordingTarget : public DICE::RollTarget
{
public:
    // The kind decides what the target is given: an edit field gets the styled working, a static
    // text only the value.
    explicit RecordingTarget(Kind kind) : mKind(kind) {}
    Kind TargetKind() const override { return mKind; }
    void PutStyledText(const StyledText &text, bool append) override
    {
        styledRuns = text.StyleRunCount();
        styledText = text.Text();
        appended = append;
        calls.append(QStringLiteral("styled"));
    }
    void SetText(const QString &text) override
    {
        plainText = text;
        calls.append(QStringLiteral("text"));
    }
    void ScrollToBottom() override { calls.append(QStringLiteral("scroll")); }

    Kind mKind;
    // Starts at -1 so that a target never written to differs from one given a text with 0 runs.
    int styledRuns = -1;
    QString styledText;
    QString plainText;
    bool appended = false;
    QStringList calls;
};

class DiceModuleTest : public EvalTest
{
protected:
    std::shared_ptr<RecordingTarget> field = std::make_shared<RecordingTarget>(DICE::RollTarget::EditField);
    std::shared_ptr<RecordingTarget> label = std::make_shared<RecordingTarget>(DICE::RollTarget::StaticText);

    // Each run holds one character, so the plain text of n runs is n characters long.
    static StyledTextPtr runs(int n)
    {
        StyledTextPtr text = StyledText::create();
        for (int i = 0; i < n; ++i)
            text->AppendStyleRun(StyleRun(QStringLiteral("x")));
        return text;
    }
};

TEST_F(DiceModuleTest, SeedFormula)
{
    // The 0.1 in the divisor keeps it from being zero when the last two arguments are 0: 1060.1 /
    // 0.1 gives 10601.
    EXPECT_DOUBLE_EQ(DICE::ComputeSeed(1000, 60, 0, 0), (1000 + 60 + 0.1) / 0.1);
    EXPECT_DOUBLE_EQ(DICE::ComputeSeed(1000, 60, 30, 70), (1000 + 60 + 0.1) / 100.1);
    EXPECT_TRUE(std::isinf(DICE::INF()));
}

TEST_F(DiceModuleTest, RollWithoutTargetShowsNothing)
{
    const RollPtr r = DICE::Roll(QStringLiteral("2+3"), DICE::RollTargetPtr(), false);
    EXPECT_EQ(r->GetValue(), 5);
    const RollPtr listed = DICE::Roll(QStringLiteral("4"), QList<DICE::RollTargetPtr>(), true);
    EXPECT_EQ(listed->GetValue(), 4);
}

TEST_F(DiceModuleTest, EditFieldGetsWorkingStaticTextGetsWholeValue)
{
    // The roll keeps 3.5 while both controls show 3. The fraction is cut towards zero, as -3.5
    // shown as -3 proves; rounding down would give -4.
    const RollPtr r = DICE::Roll(QStringLiteral("7/2"), {field, label}, true);
    EXPECT_EQ(r->GetValue(), 3.5);
    EXPECT_EQ(field->styledText, QStringLiteral("7\n/2=3"));
    EXPECT_TRUE(field->appended);
    EXPECT_EQ(field->calls, (QStringList{"styled", "scroll"}));
    EXPECT_EQ(label->plainText, QStringLiteral("3"));
    EXPECT_EQ(DICE::Roll(QStringLiteral("-7/2"), label, false)->GetValue(), -3.5);
    EXPECT_EQ(label->plainText, QStringLiteral("-3"));
}

TEST_F(DiceModuleTest, MoreThan300RunsGoInAsPlainText)
{
    // The limit is inclusive: 300 runs still go in styled, and 301 switch the field to SetText
    // with the same characters.
    DICE::ShowResult(runs(300), {field}, 0, true);
    EXPECT_EQ(field->calls, (QStringList{"styled", "scroll"}));
    EXPECT_EQ(field->styledRuns, 300);
    field->calls.clear();
    DICE::ShowResult(runs(301), {field}, 0, true);
    EXPECT_EQ(field->calls, (QStringList{"text", "scroll"}));
    EXPECT_EQ(field->plainText, QString(301, u'x'));
}

TEST_F(DiceModuleTest, EmptyRollShowsEmptyTextAndZero)
{
    DICE::Roll(QString(), {field, label}, false);
    // An empty roll still writes to both targets, so old contents are replaced; an untouched field
    // would report -1.
    EXPECT_EQ(field->styledRuns, 0);
    EXPECT_EQ(label->plainText, QStringLiteral("0"));
}

TEST_F(DiceModuleTest, TextSizeFollowsThePreference)
{
    EXPECT_EQ(DICE::DefaultDiceRollTextSize(), 12);
    XMLPreferences::SetPrefInteger(QStringLiteral("ChatTextSize"), 16, false);
    EXPECT_EQ(DICE::DefaultDiceRollTextSize(), 16);
    EXPECT_EQ(shown(*calc(QStringLiteral("1+2")))->StyleRun(2)->Size(), 16);
    // This fixture has no TearDown of its own, so the size is put back by hand. The checks above
    // are EXPECTs, which let the test run on to this line.
    XMLPreferences::SetPrefInteger(QStringLiteral("ChatTextSize"), 12, false);
}

TEST_F(DiceModuleTest, RefreshVariablesOnlyWhenRollerOpen)
{
    int refreshed = 0;
    bool open = false;
    // The hooks hold references to the two locals, so they must be cleared before the test
    // returns. Only the second refresh, made with open set to true, is counted.
    DICE::SetRollerHooks({[&] { return open; }, [&] { ++refreshed; }, {}});
    DICE::RefreshVariables();
    open = true;
    DICE::RefreshVariables();
    DICE::SetRollerHooks({});
    EXPECT_EQ(refreshed, 1);
}

} // namespace
