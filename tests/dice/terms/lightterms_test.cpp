// Number and dice terms an expression keeps light, and an expression a roll
// keeps without its node, must be the very nodes they stand for: whatever is
// asked of a roll, in whatever order, gives the same values, displays,
// lists, messages and XML as with every term and expression a node.
#include "termtestsupport.h"

#include "dice/eval/calculator.h"
#include "model/variantlistclass.h"
#include "tables/tableclass.h"

#include <functional>

namespace {

// One step asked of a computed roll; each appends what it saw.
using Step = std::function<void(const RollPtr &, QStringList &)>;

const Step kShow = [](const RollPtr &roll, QStringList &seen) {
    StyledTextPtr shown;
    roll->Show(shown, true, false);
    seen.append(TermTest::notation(shown));
};
const Step kXml = [](const RollPtr &roll, QStringList &seen) { seen.append(roll->ToXMLString()); };
const Step kValue = [](const RollPtr &roll, QStringList &seen) { seen.append(QString::number(roll->GetValue())); };
const Step kDrop = [](const RollPtr &roll, QStringList &) { roll->Drop(true); };
const Step kUndrop = [](const RollPtr &roll, QStringList &) { roll->Drop(false); };
const Step kUnderline = [](const RollPtr &roll, QStringList &) { roll->SetUnderline(true); };
const Step kOtherSet = [](const RollPtr &roll, QStringList &) { roll->SetDiceSet(QStringLiteral("Other")); };
const Step kLists = [](const RollPtr &roll, QStringList &seen) {
    for (const VariantListPtr &list : {roll->RollSounds(), roll->RollStrings(), roll->RollScripts(false)})
        seen.append(list ? list->Implode(QStringLiteral(",")) + u'#' + QString::number(list->Count())
                         : QStringLiteral("nil"));
};
const Step kStrip = [](const RollPtr &roll, QStringList &) { roll->NumbersOnly(); };
const Step kOrder = [](const RollPtr &roll, QStringList &seen) {
    // Reading an expression's working makes its terms nodes from outside.
    const VariantListPtr expressions = roll->Calculators();
    if (const auto first = expressions && expressions->Count() ? expressions->First().as<Calculator>() : nullptr)
        seen.append(QString::number(first->PrintOrder()->Count()));
};

} // namespace

class LightTermsTest : public TermTestBase
{
protected:
    void TearDown() override
    {
        DiceTerms::Install();
        TermTestBase::TearDown();
    }

    // What the steps see of text rolled under seed, with light terms or not.
    QStringList run(const QString &text, const std::vector<Step> &steps, bool light)
    {
        if (light)
            DiceTerms::Install();
        else
            DICE::SetLightTermsFactory(nullptr);
        DICE::GetRandomizer().SetSeed(11);
        Prompts::ConsoleMessages().clear();
        QStringList seen;
        const RollPtr roll = DICE::Roll(text, DICE::RollTargetPtr(), false);
        for (const Step &step : steps)
            step(roll, seen);
        seen.append(Prompts::ConsoleMessages());
        return seen;
    }
};

TEST_F(LightTermsTest, EveryStepSeesWhatTermNodesShow)
{
    const QStringList texts{"3d6+2",      "4d6~1",      "10m10",          "2d20~1+5",     " -2d6 + 3",
                            "0d0*n6",     "3d6>9<15~1", "7 / 2 - 5 ^ 2",  "1d4;2d8+1",    "3 d6 + ~2",
                            "5d6~9",      "d>1",        "99999999999999999999999+1", "1d6>5<2", "2d6 - -1",
                            // a term that needs its node while the expression is cut or computed
                            "3d6~d2+1",   "2 * 4d6>1d3", "1d1000000000000",
                            // the inside of parentheses, kept without its node too
                            "(1d8+3)*2",  "((2d6))+1",  "(3d6~d2)",       "2(d6+1)",
                            // a bracket alone computed without its nodes, and its near misses
                            "(1d6+2)",    "(1d6)*(2d4-1)", "4[(1d6)*2]~1", "-(1d6)",      "(1d6)>3",
                            "(*3)",       "(1d6",       "(2d6>3)+1",      "(1d6) \"note\"", "[d20]+[2.5*2]"};
    const std::vector<std::vector<Step>> scripts{
        {kShow, kXml},
        {kXml, kShow, kValue},
        {kDrop, kShow, kUndrop, kShow, kXml},
        {kUnderline, kDrop, kXml, kShow},
        {kOtherSet, kShow, kXml},
        {kLists, kStrip, kShow, kXml},
        {kOrder, kShow, kXml},
        {kShow, kDrop, kOrder, kXml},
        {kValue, kShow, kXml},
    };
    for (const QString &text : texts)
        for (size_t s = 0; s < scripts.size(); ++s) {
            SCOPED_TRACE(text.toStdString() + " script " + std::to_string(s));
            const QStringList nodes = run(text, scripts[s], false);
            EXPECT_EQ(run(text, scripts[s], true), nodes);
        }
}

TEST_F(LightTermsTest, ALightRollKeepsItsValueAndWorking)
{
    DICE::GetRandomizer().FeedDraws({4, 2, 6});
    const RollPtr roll = DICE::Roll(QStringLiteral("3d6+2"), DICE::RollTargetPtr(), false);
    EXPECT_EQ(roll->GetValue(), 14);
    StyledTextPtr shown;
    roll->Show(shown, true, false);
    // The dice highest first, the expressions' separator a line end.
    EXPECT_EQ(TermTest::notation(shown), QStringLiteral("k:3d6|K:(|G:6|k:, |G:4|k:, |G:2|K:)|k:\n|k:+|k:2|k:=|R:14"));
}

TEST_F(LightTermsTest, BracketsKeptLightSpendTheRollsWorkAsTheirNodes)
{
    // Enough brackets to spend the roll's budget part of the way through:
    // it runs out at the same bracket, with the same message.
    const QString text = QStringLiteral("(1d6+1)+").repeated(6000) + QStringLiteral("1");
    const std::vector<Step> steps{kValue, kShow};
    const QStringList nodes = run(text, steps, false);
    ASSERT_FALSE(nodes.mid(2).isEmpty()); // the budget was spent
    EXPECT_EQ(run(text, steps, true), nodes);
}

TEST_F(LightTermsTest, AnUnknownSortOrderIsToldForEveryBracketAsByItsNode)
{
    // Told for each roll while the directive stays unknown, and again once
    // it changes after a known one.
    const TablePtr directives = EvalServices::DefaultDirectives();
    const QString kept = directives->ValueForKey(QStringLiteral("Sort"), QString()).toString();
    const auto rolls = [&](bool light) {
        QStringList seen;
        QString last;
        for (const QString order : {"Ascending", "Ascending", "Sideways", "Sideways", "None", "Sideways"}) {
            if (order != last)
                directives->SetValueForKey(QStringLiteral("Sort"), order, QString());
            last = order;
            seen += run(QStringLiteral("(1d6+1)*2"), {kValue}, light);
        }
        return seen;
    };
    const QStringList nodes = rolls(false);
    const QStringList light = rolls(true);
    directives->SetValueForKey(QStringLiteral("Sort"), kept, QString());
    EXPECT_EQ(nodes.count(QStringLiteral("Unknown sort order in BaseCalcClass.SortRolls()")), 3);
    EXPECT_EQ(light, nodes);
}
