// Requests travelling through a computed term: drop, highlight and dice set
// pass down; sounds, texts and scripts collect up in the order of the parts;
// strip requests empty the term's own and pass down.
#include "termtestsupport.h"

#include "dice/eval/calculator.h"
#include "dice/terms/rollcondition.h"
#include "dice/terms/rollresult.h"
#include "tables/tableclass.h"
#include "tables/tablehooks.h"

namespace {

// Sends requests to computed terms and reads back which parts they reached. The parts are fetched
// by key through Value, and a one-cell table gives references a linked roll with a text and a
// sound of its own.
class TermEventsTest : public TermTestBase
{
protected:
    void SetUp() override
    {
        TermTestBase::SetUp();
        const TablePtr loot = TableClass::New(1, 1);
        loot->SetColumnName(0, QStringLiteral("Value"));
        // The cell's own text and sound can be told apart from those written beside the reference,
        // which makes their order in the collected lists visible.
        loot->thisTable.set(0, 0, QStringLiteral("Roll=4 \"cell\" #coin.wav#"));
        // The lookup holds its own copy of the table pointer, as the local one ends with SetUp.
        // Names other than Loot find nothing.
        Tables::SetTableFileLookup([loot](const QString &name, GeneralinfoPtr &, const Variant &) {
            return name == QStringLiteral("Loot") ? Variant(loot) : Variant();
        });
    }
    void TearDown() override
    {
        // The lookup is set outside the fixture and would outlast the test, so it is emptied
        // before the base class tears down.
        Tables::SetTableFileLookup({});
        TermTestBase::TearDown();
    }
    static RollPtr rollKey(const DiceValuePtr &t, const char *key) { return t->Value(QLatin1String(key)).as<RollClass>(); }
    // Writes a missing list as nil, apart from a list holding one empty text, which gives an empty
    // string.
    static QString texts(const VariantListPtr &list)
    {
        return list ? list->Implode(QStringLiteral("|")) : QStringLiteral("nil");
    }
    // Computes the term before handing it out, so that requests meet a term that has already been
    // rolled.
    static DiceValuePtr computed(const QString &text)
    {
        const DiceValuePtr t = term(text);
        t->GetValue();
        return t;
    }
    // Stops at the first calculator not dropped. A roll without calculators also counts as
    // dropped.
    static bool allCalculatorsDropped(const RollPtr &r)
    {
        for (const Variant &c : r->Calculators()->ListData)
            if (!c.as<Calculator>()->Dropped())
                return false;
        return true;
    }
};

TEST_F(TermEventsTest, CollectedListsKeepTheOrderOfTheParts)
{
    // A reference lists its linked roll's parts before its own.
    const DiceValuePtr table = computed(QStringLiteral("|\"Loot\"| \"own\" #mine.wav#"));
    EXPECT_EQ(texts(table->RollStrings()), QStringLiteral("cell|own"));
    EXPECT_EQ(texts(table->RollSounds()), QStringLiteral("coin.wav|mine.wav"));

    // Own parts first, then the repetitions, then the condition.
    const DiceValuePtr bracket =
        computed(QStringLiteral("[1 \"in\" #in.wav#] \"own\" #own.wav# if 1 == 1 then 2 \"cond\" #cond.wav# end"));
    // The condition gives its left roll's, its right roll's and its branch's texts.
    EXPECT_EQ(texts(bracket->RollStrings()), QStringLiteral("own|in|||cond"));
    // Parts without sounds leave no gap here, unlike the texts above, where the two sides of 1 ==
    // 1 each add an empty entry.
    EXPECT_EQ(texts(bracket->RollSounds()), QStringLiteral("own.wav|in.wav|cond.wav"));

    // A term without texts gives one empty text; without sounds, nothing.
    const DiceValuePtr number = computed(QStringLiteral("5"));
    // The count is checked as well, because an empty list and a list of one empty text look the
    // same once joined.
    EXPECT_EQ(number->RollStrings()->Count(), 1);
    EXPECT_EQ(texts(number->RollStrings()), QString());
    EXPECT_EQ(number->RollSounds(), nullptr);
    EXPECT_EQ(number->RollScripts(true), nullptr);
}

TEST_F(TermEventsTest, DropReachesTheRecordRepetitionsAndConditionButNotALinkedRoll)
{
    // Two dice make at least 1+1=2, so the condition holds for any draw and none need to be fed.
    const DiceValuePtr bracket = computed(QStringLiteral("2[d6] if >= 2 then +1 end"));
    bracket->Drop(true);
    EXPECT_TRUE(bracket->Value(QStringLiteral("Result")).as<RollResult>()->Dropped());
    EXPECT_TRUE(allCalculatorsDropped(rollKey(bracket, "Rolls")));
    EXPECT_TRUE(bracket->Value(QStringLiteral("Conditional")).as<RollCondition>()->Dropped());

    const DiceValuePtr table = computed(QStringLiteral("|\"Loot\"|"));
    table->Drop(true);
    EXPECT_TRUE(table->Dropped());
    EXPECT_TRUE(table->Value(QStringLiteral("Result")).as<RollResult>()->Dropped());
    // The request stops at the reference's own record; the roll it points to keeps its state, and
    // the same goes for highlighting below.
    EXPECT_FALSE(rollKey(table, "LinkedRoll")->Dropped());

    table->SetUnderline(true);
    EXPECT_TRUE(table->Value(QStringLiteral("Result")).as<RollResult>()->DoUnderline());
    EXPECT_FALSE(rollKey(table, "LinkedRoll")->DoUnderline());
}

TEST_F(TermEventsTest, DiceSetReachesBoundsDropAndLinkButNotCountOrScript)
{
    // Both bounds and a drop count are written out so that their keys have something to show. The
    // link and script keys are read too, though the text names neither.
    const DiceValuePtr dice = computed(QStringLiteral("3d6>2<17~1"));
    dice->SetDiceSet(QStringLiteral("Other Set"));
    for (const char *key : {"GreaterThan", "LessThan", "NumDrop", "LinkedRoll", "Rolls"})
        EXPECT_EQ(rollKey(dice, key)->DiceSet(), QStringLiteral("Other Set")) << key;
    EXPECT_EQ(dice->Value(QStringLiteral("Result")).as<RollResult>()->DiceSet(), QStringLiteral("Other Set"));
    // The count's own set is not fixed here; it only has to differ from the one just given.
    EXPECT_NE(rollKey(dice, "SetNum")->DiceSet(), QStringLiteral("Other Set"));
    EXPECT_NE(rollKey(dice, "ScriptResult")->DiceSet(), QStringLiteral("Other Set"));
}

TEST_F(TermEventsTest, StripRequestsEmptyOwnPartsAndPassDown)
{
    // The condition is true whatever is rolled, so the branch carrying the text is the one taken.
    const DiceValuePtr bracket =
        computed(QStringLiteral("[1 \"in\"] \"own\" if 1 == 1 then 2 \"cond\" end"));
    bracket->StripComments();
    EXPECT_EQ(bracket->RollTexts(), QString());
    // The list may still hold empty entries after stripping, so the test looks for the words
    // instead of expecting no list.
    EXPECT_FALSE(texts(bracket->RollStrings()).contains(QStringLiteral("in")));
    EXPECT_FALSE(texts(bracket->RollStrings()).contains(QStringLiteral("cond")));

    const DiceValuePtr table = computed(QStringLiteral("|\"Loot\"| #mine.wav#"));
    table->StripSounds();
    // With nothing left, the term gives no list at all, while its linked roll gives a list of
    // length 0.
    EXPECT_EQ(table->RollSounds(), nullptr);
    EXPECT_EQ(rollKey(table, "LinkedRoll")->RollSounds()->Count(), 0);

    const DiceValuePtr withTexts = computed(QStringLiteral("2 \"keep\""));
    // Unlike StripComments, this request leaves the quoted text in place.
    withTexts->ClearTemplates(true);
    EXPECT_EQ(withTexts->RollTexts(), QStringLiteral("keep"));
}

} // namespace
