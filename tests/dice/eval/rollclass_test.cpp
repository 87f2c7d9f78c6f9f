/*
 * Covers a whole roll: a text cut at semicolons into expressions, each held by its own Calculator,
 * with the first one giving the roll's value. The tests follow that list through display, sorting,
 * dropping, adding and a round trip through XML. Two things recur: the value is kept once
 * computed, whatever happens to the list later, and the list object itself stays the same when it
 * is refilled. The nesting tests depend on global state, namely the term factory, the top-level
 * depth and the do-not-send mark.
 */
#include "evaltestsupport.h"

#include "core/xmlpreferences.h"
#include "model/classtags.h"
#include "model/xmlmodule.h"
#include "dice/terms/termsetup.h"

#include <QDomDocument>

namespace {

class RollTest : public EvalTest
{
protected:
    // Both preferences shape the displayed text and would carry over into later tests, so they are
    // reset while the data folder still exists.
    void TearDown() override
    {
        XMLPreferences::SetPrefString(QStringLiteral("MultipleDivider"), QStringLiteral("------"), false);
        XMLPreferences::SetPrefBoolean(QStringLiteral("DiceRollSeparate"), true, false);
        EvalTest::TearDown();
    }
    static int count(const RollPtr &r) { return r->Calculators()->Count(); }
    // Splits on the default divider, so it only fits tests that leave "MultipleDivider" alone.
    static QStringList blocks(const StyledTextPtr &text) { return text->Text().split(QStringLiteral("\n------\n")); }
};

TEST_F(RollTest, CutAtSemicolonsOutsideSections)
{
    const QString q = QStringLiteral("\"");
    // Blank pieces count for nothing, so ";;" gives 0 expressions and "3;" gives 1. A semicolon
    // inside brackets, quotes or an if block doesn't cut.
    const std::vector<std::pair<QString, int>> cases = {
        {"", 0}, {"   ", 0}, {";;", 0}, {"3;", 1}, {";3", 1}, {"1;2", 2}, {"[1;2]", 1}, {"1" + q + "a;b" + q, 1},
        {"if 1 >> 0 then 1; end", 1}};
    for (const auto &[text, expressions] : cases) {
        SCOPED_TRACE(text.toStdString());
        const RollPtr r = roll(text);
        EXPECT_EQ(count(r), expressions);
    }
    EXPECT_EQ(roll(QString())->GetValue(), 0);
    EXPECT_EQ(roll(QString())->Value(QStringLiteral("Result")).toDouble(), 0);
}

TEST_F(RollTest, ValueIsTheFirstExpressions)
{
    const RollPtr r = roll(QStringLiteral("1;2"));
    EXPECT_EQ(r->GetValue(), 1);
    // The roll already has a value, so Calculate returns the old 1 and not 5. Clear is needed
    // before a roll can be given a new value.
    EXPECT_EQ(r->Calculate(QStringLiteral("Default Set"), QStringLiteral("5"), false), 1);
    r->Clear();
    EXPECT_EQ(r->Calculate(QStringLiteral("Default Set"), QStringLiteral("5"), false), 5);
}

TEST_F(RollTest, SortMultiOrdersTheDisplayNotTheValue)
{
    const RollPtr r = roll(QStringLiteral(":SortMulti=Ascending:5;2;9"));
    EXPECT_EQ(r->GetValue(), 5);
    // Displaying sorts the calculator list itself, not a copy: afterwards its first entry is 2.
    // The value stays 5, because it was fixed from the written order before the sort.
    const StyledTextPtr text = shown(*r);
    EXPECT_EQ(blocks(text), (QStringList{"2", "5", "9"}));
    EXPECT_EQ(r->GetValue(), 5);
    EXPECT_EQ(r->Calculators()->First().as<Calculator>()->GetValue(), 2);

    // Both "d" and an unknown word sort in descending order; only without the directive does the
    // written order remain.
    EXPECT_EQ(blocks(shown(*roll(QStringLiteral(":SortMulti=d:5;2;9")))), (QStringList{"9", "5", "2"}));
    EXPECT_EQ(blocks(shown(*roll(QStringLiteral(":SortMulti=sideways:5;2;9")))), (QStringList{"9", "5", "2"}));
    EXPECT_EQ(blocks(shown(*roll(QStringLiteral("5;2;9")))), (QStringList{"5", "2", "9"}));
}

TEST_F(RollTest, DividerRunsAndSkippedEmptyBlocks)
{
    const StyledTextPtr text = shown(*roll(QStringLiteral("1;2;3")));
    // Three values and two dividers, so the dividers sit at the odd indexes.
    ASSERT_EQ(text->StyleRunCount(), 5);
    EXPECT_EQ(text->StyleRun(1)->Text(), QStringLiteral("\n------\n"));
    EXPECT_EQ(text->StyleRun(1)->Size(), 10);
    EXPECT_EQ(text->StyleRun(1)->TextColor(), Color(0, 0, 0));
    XMLPreferences::SetPrefString(QStringLiteral("MultipleDivider"), QStringLiteral("~~"), false);
    EXPECT_EQ(shown(*roll(QStringLiteral("1;2")))->Text(), QStringLiteral("1\n~~\n2"));
    // An expression that shows nothing (a sound alone) adds no divider.
    EXPECT_EQ(shown(*roll(QStringLiteral("1;#a#;2")))->Text(), QStringLiteral("1\n~~\n2"));
}

TEST_F(RollTest, BracketDisplayJoinsExpressions)
{
    const RollPtr r = roll(QStringLiteral("1;2;3"));
    // With this preference off the expressions are joined by a space, and the divider isn't used
    // at all.
    XMLPreferences::SetPrefBoolean(QStringLiteral("DiceRollSeparate"), false, false);
    StyledTextPtr text;
    r->ShowForBracketCalculation(text, true);
    EXPECT_EQ(text->Text(), QStringLiteral("1 2 3"));
    r->SetUnderline(true);
    // Starts from a null pointer again, so that run 1 is the joining run of the new display and
    // not one from the first.
    text.reset();
    r->ShowForBracketCalculation(text, false);
    EXPECT_EQ(text->StyleRun(1)->TextColor(), Color(0x00, 0x66, 0x00));
}

TEST_F(RollTest, VariableText)
{
    // The value is written back with its comment and sound in roll notation. This works for
    // exactly one expression; with two the result is an empty string and a notice.
    EXPECT_EQ(roll(QStringLiteral("7\"Hit\"#Sword.wav#"))->ToVariableString(),
              QStringLiteral("7\"Hit\"#Sword.wav#"));
    EXPECT_EQ(roll(QStringLiteral("1;2"))->ToVariableString(), QString());
    EXPECT_EQ(console.notices(),
              QStringList{QStringLiteral("# of calculators does not equal 1 in RollClass.ToVariableString()")});
}

TEST_F(RollTest, SoundsOfEveryExpressionKeepDuplicates)
{
    const VariantListPtr sounds = roll(QStringLiteral("1#a#;2#a#"))->RollSounds();
    ASSERT_EQ(sounds->Count(), 2);
    // A roll of nothing but a sound counts as a sound, while a plain number doesn't.
    EXPECT_TRUE(roll(QStringLiteral("#a#"))->IsA_Sound());
    EXPECT_FALSE(roll(QStringLiteral("1"))->IsA_Sound());
}

TEST_F(RollTest, DropLowCalcsAndAddRoll)
{
    const RollPtr r = roll(QStringLiteral("4;3;2;1"));
    EXPECT_EQ(r->DropLowCalcs(0), 0);
    // Dropping marks expressions and doesn't remove them: index 2 is marked, index 1 is not, and
    // all four still count below.
    EXPECT_EQ(r->DropLowCalcs(2), 3);
    EXPECT_TRUE(r->Calculators()->ListData.at(2).as<BaseCalcClass>()->Dropped());
    EXPECT_FALSE(r->Calculators()->ListData.at(1).as<BaseCalcClass>()->Dropped());
    // The added text has two expressions but joins the list as one entry, whose value is that of
    // its first expression, 1. That makes 4 + 1 = 5 entries.
    EXPECT_EQ(r->AddRoll(QStringLiteral("Default Set"), QStringLiteral("1;2"), false), 1);
    EXPECT_EQ(count(r), 5);
}

TEST_F(RollTest, SetCalculatorCopyHoldsThatExpression)
{
    const CalculatorPtr c = calc(QStringLiteral("2*4"));
    const RollPtr r = RollClass::New(TablePtr());
    // Despite the name, the roll holds the very same Calculator object, so a later change to c
    // shows in the roll as well.
    r->SetCalculator_Copy(c);
    EXPECT_EQ(count(r), 1);
    EXPECT_EQ(r->Calculators()->First().as<Calculator>(), c);
    EXPECT_EQ(r->GetValue(), 8);
}

TEST_F(RollTest, ExpressionsAskedForLateAreTheOnesComputed)
{
    // Whatever is asked of a roll first, its list then holds every expression
    // in order, stays the same list, and a new calculation refills it.
    const std::vector<std::pair<const char *, std::function<void(RollClass &)>>> firsts = {
        {"nothing", [](RollClass &) {}},
        {"display", [](RollClass &r) { shown(r); }},
        {"key", [](RollClass &r) { EXPECT_EQ(r.Value(QStringLiteral("Calculators")).as<VariantListClass>()->Count(), 3); }},
        {"xml", [](RollClass &r) { EXPECT_TRUE(r.ToXMLString().contains(QLatin1String("\"Calculator\""))); }},
        {"keys", [](RollClass &r) { EXPECT_TRUE(r.HasKey(QStringLiteral("Calculators"))); }},
        {"drop", [](RollClass &r) { r.Drop(true); }},
        {"sounds", [](RollClass &r) { EXPECT_EQ(r.RollSounds()->Count(), 1); }},
    };
    for (const auto &[name, askFirst] : firsts) {
        SCOPED_TRACE(name);
        const RollPtr r = roll(QStringLiteral("4;7 #bell#;2"));
        // Must run before Calculators() is called, or each case would start from a list that has
        // already been asked for.
        askFirst(*r);
        const VariantListPtr expressions = r->Calculators();
        ASSERT_TRUE(expressions);
        ASSERT_EQ(expressions->Count(), 3);
        EXPECT_EQ(r->Calculators(), expressions);
        QList<double> values;
        for (const Variant &item : std::as_const(expressions->ListData))
            values.append(item.as<Calculator>()->GetValue());
        EXPECT_EQ(values, (QList<double>{4, 7, 2}));
        EXPECT_EQ(r->GetValue(), 4);
        // The return value is still the 4 computed first, yet the expressions are replaced. The
        // pointer taken earlier sees the two new ones, since the list is refilled in place.
        EXPECT_EQ(r->Calculate(QStringLiteral("Default Set"), QStringLiteral("5;6"), false), 4);
        EXPECT_EQ(expressions->Count(), 2);
        EXPECT_EQ(r->Calculators(), expressions);
        EXPECT_EQ(expressions->ListData.at(1).as<Calculator>()->GetValue(), 6);
    }
    // An empty roll accepts AddRoll without a Calculate before it and takes its value from the
    // added text.
    const RollPtr added = RollClass::New(TablePtr());
    EXPECT_TRUE(added->Empty());
    EXPECT_EQ(added->AddRoll(QStringLiteral("Default Set"), QStringLiteral("3"), false), 3);
    EXPECT_FALSE(added->Empty());
    EXPECT_EQ(count(added), 1);
}

// A term whose value is a nested top-level roll, as the count of a bracket
// term or the dice of a script are computed inside the roll in progress.
class NestedTopLevelTerm : public BaseCalcClass, public DiceTermNode
{
public:
    NestedTopLevelTerm(const TablePtr &directives, const Variant &parent) : BaseCalcClass(directives, parent) {}
    void AddSymbol(const QString &text) override { mText += text; }
    bool HasConditional() override { return false; }
    // Stays at -1 until the value is computed, so a term that was never evaluated can't pass for
    // depth 0.
    int depthSeen = -1;

protected:
    // Runs a complete top-level roll while the outer one is still in progress and returns its
    // value, 4. If the factory stayed in place, the "4" would become another term of this class,
    // which would roll again without end.
    double GetValue_Override() override
    {
        SetNonCalcItems(mText, QString(), nullptr);
        DICE::SetTermFactory(nullptr); // the nested roll's own terms are plain ones
        const RollPtr nested = RollClass::New(mDirectives());
        nested->Calculate(DiceSet(), QStringLiteral("4"), true);
        // Read after the nested roll has ended but before the outer one has, so 1 shows that the
        // nested roll took back only its own level.
        depthSeen = RollClass::TopLevelDepth();
        return nested->GetValue();
    }

private:
    QString mText;
};

TEST_F(RollTest, NestedTopLevelRollKeepsTheDoNotSendMark)
{
    std::shared_ptr<NestedTopLevelTerm> term;
    // The factory writes to the local through a reference and keeps hold of it, so it must be
    // unset before the test ends.
    DICE::SetTermFactory([&term](const QString &, const TablePtr &directives, const Variant &parent) {
        term = std::make_shared<NestedTopLevelTerm>(directives, parent);
        return term;
    });
    // The outer roll sets the mark before its term is evaluated. The nested roll is top-level too,
    // but must not clear the mark, as it isn't the outermost.
    const RollPtr r = roll(QStringLiteral(":DoNotSend:x"), true);
    DICE::SetTermFactory(nullptr);
    EXPECT_EQ(r->GetValue(), 4);
    EXPECT_EQ(term->depthSeen, 1);
    EXPECT_TRUE(DICE::gDoNotSend().IsUpdating());
    EXPECT_EQ(RollClass::TopLevelDepth(), 0);

    roll(QStringLiteral("1"), true);
    EXPECT_FALSE(DICE::gDoNotSend().IsUpdating()); // a new outermost roll starts clean
}

TEST_F(RollTest, DeepNestingReportsErrorNotCrash)
{
    // 500 levels of brackets go past the nesting limit: the roll gives 0 and exactly one error
    // instead of exhausting the stack. Three levels still calculate normally.
    const QString text = QString(500, u'[') + QStringLiteral("1") + QString(500, u']');
    const RollPtr r = roll(text);
    EXPECT_EQ(r->GetValue(), 0);
    ASSERT_EQ(console.errors().size(), 1);
    EXPECT_TRUE(console.errors().first().contains(QStringLiteral("nests more than")));
    EXPECT_EQ(roll(QStringLiteral("[[[2]]]"))->GetValue(), 2);
}

TEST_F(RollTest, ComputedRollRoundTripsThroughXml)
{
    // The fixture's set-up clears the term factory, so the test has to install these nodes before
    // its first roll.
    DiceTerms::Install(); // the term nodes rolls are sent with
    // The first draw makes the value: (3 + 3) * 2 = 12. Draws left unused are cleared when the
    // fixture is torn down.
    feed({3, 5, 2, 6});
    const RollPtr original = roll(QStringLiteral("(1d6+3)*2; 2d6 \"note\" #bell#"), true);
    const QString xml = original->ToXMLString();
    for (const char *tag : {"\"Roll\"", "\"Calculator\"", "\"Airthmetic\""})
        EXPECT_TRUE(xml.contains(QLatin1String(tag))) << tag;

    // The copy is never calculated. Its value and display have to come from the stored results, as
    // a fresh roll would draw other dice.
    const RollPtr copy = RollClass::New(TablePtr());
    ASSERT_TRUE(copy->FromXMLString(xml));
    EXPECT_EQ(copy->GetValue(), original->GetValue());
    EXPECT_EQ(copy->GetValue(), 12);
    EXPECT_EQ(count(copy), 2);
    EXPECT_EQ(shown(*copy)->Text(), shown(*original)->Text());
    // Writing the copy out again must give the same text, character for character, which shows
    // that reading loses or reorders nothing that is written.
    EXPECT_EQ(copy->ToXMLString(), xml);
    EXPECT_TRUE(xml.contains(QLatin1String("\"DiceValue\"")));
    EXPECT_TRUE(console.errors().isEmpty()) << console.errors().join(u'|').toStdString();
}

} // namespace
