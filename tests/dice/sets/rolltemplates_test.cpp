// Roll templates: the variable set of a template's placeholders and the
// rendering of plain text, placeholders and conditional blocks.
#include "dicesetsfixture.h"
#include "fakerolls.h"

#include "dice/sets/cache_dicesets.h"
#include "dice/sets/cache_tempvariables.h"
#include "dice/sets/dicesetclass.h"
#include "model/fontinfoclass.h"
#include "platform/styledtext.h"

namespace {

// Renders templates against the default set and compares text, font runs and console. The numbers
// expected come from the fake roll language, and the fake engine's record shows what was computed.
class RollTemplatesTest : public DiceSetsTest
{
protected:
    void SetUp() override
    {
        DiceSetsTest::SetUp();
        Cache_DiceSets::Initialize();
        // Leaves the console empty after the set-up, so the tests can take each line in it as
        // caused by their own template.
        clearConsole();
    }
    static StyledTextPtr render(const QString &text)
    {
        return Cache_TempVariables::LoadTemplateStyledText(text, -1, DiceSetNames::kDefaultSet, true, nullptr,
                                                           std::make_shared<FontInfoClass>());
    }
    static QString rendered(const QString &text) { return render(text)->Text(); }
    // The run that holds the first character of part.
    static StyleRunPtr runOf(const StyledTextPtr &text, const QString &part)
    {
        // Finds the first occurrence, so part has to be in the text and should be a letter that
        // occurs there once.
        return text->StyleRunAt(text->Text().indexOf(part));
    }
};

// The name hp comes twice: it is listed once, at its first place and without its blanks, with the
// type String from the second mention. The unknown type Weird becomes Roll, and the unclosed
// "[open" adds no name.
TEST_F(RollTemplatesTest, TheVariableSetNamesEachPlaceholderWithItsType)
{
    const int id = Cache_TempVariables::AddTemplateVarSet(
        QStringLiteral("Hit [ hp ] for [dmg, number] and [x, Weird] then [hp, String] [open"));
    ASSERT_GT(id, 0);
    DictionaryPtr values = Cache_TempVariables::SetValues(id);
    DictionaryPtr types = Cache_TempVariables::SetTypes(id);
    EXPECT_EQ(values->keys(), QStringList({"hp", "dmg", "x"}));
    EXPECT_EQ(types->value(QStringLiteral("hp")).toString(), QStringLiteral("String"));
    EXPECT_EQ(types->value(QStringLiteral("dmg")).toString(), QStringLiteral("number"));
    EXPECT_EQ(types->value(QStringLiteral("x")).toString(), QStringLiteral("Roll"));
    EXPECT_EQ(FakeRolls::ResultOf(values->value(QStringLiteral("dmg")).as<BaseXMLObj>()), 0);
    // The lookup ignores case and gives the very object held in the set, not an equal copy, as the
    // pointers are compared.
    EXPECT_EQ(Cache_TempVariables::VariableValue(QStringLiteral("DMG")), values->value("dmg").as<BaseXMLObj>());

    // An opening bracket alone is no placeholder, so no set is made and -1 comes back in place of
    // an id.
    EXPECT_EQ(Cache_TempVariables::AddTemplateVarSet(QStringLiteral("no placeholder [ here")), -1);
}

TEST_F(RollTemplatesTest, PlainTextAndAPlaceholderRenderInOneStyledText)
{
    // The fake engine reads "1d1" as the number 1, not as a die, so the sum is 1 + 2 = 3 whatever
    // the die counter holds.
    EXPECT_EQ(rendered(QStringLiteral("Hit for [1d1+2, Number] damage")), QStringLiteral("Hit for 3 damage"));
    EXPECT_TRUE(console().isEmpty());
}

TEST_F(RollTemplatesTest, APlaceholderWithoutTypeRendersAsRoll)
{
    EXPECT_EQ(rendered(QStringLiteral("You rolled [4+1]")), QStringLiteral("You rolled 4+1=5"));
    EXPECT_TRUE(console().isEmpty());

    // A Table placeholder leaves no text and writes one error, while the text on both sides is
    // still joined.
    EXPECT_EQ(rendered(QStringLiteral("A[4, Table]B")), QStringLiteral("AB"));
    EXPECT_EQ(errors().size(), 1);
}

TEST_F(RollTemplatesTest, BlocksShowTheChosenPartWithItsBlanks)
{
    struct Case {
        const char *name;
        QString text;
        QString shown;
    };
    // Blanks around a part belong to it, except at the end of the block: the chosen " yes " keeps
    // both of its own, while " no " before the closing brace loses the last one.
    const std::vector<Case> cases = {
        {"then-part with blanks", "{2>1, yes , no }", " yes "},
        {"else-part, the block trimmed at its end", "{2<1, yes , no }", " no"},
        {"no else-part, condition fails", "a{2<1,yes}b", "ab"},
        {"condition only", "a{2>1}b", "ab"},
        {"empty block", "a{}b", "ab"},
        {"empty placeholder", "a[]b", "ab"},
        {"unclosed bracket hides the rest", "a[1 b", "a"},
        {"unpaired closers dropped", "a]b}c", "abc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The count runs on through the cases, so only the difference around one rendering tells
        // anything.
        const int before = FakeRolls::record().conditions;
        EXPECT_EQ(rendered(c.text), c.shown);
        // The condition is evaluated once even with no part to show, which the rendered text alone
        // could not tell.
        if (QString(c.name) == QLatin1String("condition only"))
            EXPECT_EQ(FakeRolls::record().conditions, before + 1);
    }
}

TEST_F(RollTemplatesTest, APlaceholderInABlockIsComputedOnlyWhenChosen)
{
    const int before = FakeRolls::record().calculations;
    // The d6 sits in the part not chosen. A condition does not count as a calculation in the fake
    // engine, so even one more would mean that the hidden placeholder was computed.
    EXPECT_EQ(rendered(QStringLiteral("{1<0,[d6, Number]}")), QString());
    EXPECT_EQ(FakeRolls::record().calculations, before);
    EXPECT_EQ(rendered(QStringLiteral("{1>0,[7, Number]}")), QStringLiteral("7"));
}

TEST_F(RollTemplatesTest, CommasInsideBracketsOrQuotesDoNotSplit)
{
    // Only the comma after the inner bracket separates the type. The text "[1,2]" reaches the fake
    // engine whole, is no number there and counts 0.
    EXPECT_EQ(rendered(QStringLiteral("[[1,2], Roll]")), QStringLiteral("[1,2]=0"));
    // The quoted text is a comment to the fake engine, and String shows it without its quotes.
    EXPECT_EQ(rendered(QStringLiteral("[\"a,b\", String]")), QStringLiteral("a,b"));
}

TEST_F(RollTemplatesTest, AFontTagCarriesAcrossAPlaceholderAndBoldDoesNot)
{
    StyledTextPtr colour = render(QStringLiteral("<font color = &FF0000>A[1, Number]B"));
    EXPECT_EQ(colour->Text(), QStringLiteral("A1B"));
    // B stands behind the placeholder, so its run tells whether the colour outlived it; &FF0000 is
    // red 255, green 0, blue 0.
    EXPECT_EQ(runOf(colour, QStringLiteral("B"))->TextColor(), Color(0xFF, 0, 0));

    StyledTextPtr bold = render(QStringLiteral("<b>A[1, Number]B"));
    EXPECT_TRUE(runOf(bold, QStringLiteral("A"))->Bold());
    // Bold was never closed in the template, yet it ends at the placeholder.
    EXPECT_FALSE(runOf(bold, QStringLiteral("B"))->Bold());
}

TEST_F(RollTemplatesTest, PlaceholdersReadVariablesOfTheTemplatesSet)
{
    // The value is put into the set that render names, since the engine looks up $str$ in the set
    // it is handed.
    Cache_DiceSets::DiceSets_GetDiceSet(DiceSetNames::kDefaultSet)
        ->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("str"), QStringLiteral("16"));
    EXPECT_EQ(rendered(QStringLiteral("Strength [$str$, Number]")), QStringLiteral("Strength 16"));
}

} // namespace
