/*
 * Checks how a table picks a row by weight and what text it hands to the roll engine.
 * ChooseRollRow works out the value column, leaves out rows by filter or missing text, and maps
 * one uniform draw onto the weights; the Roll forms pass the chosen cell's text to an installed
 * recording engine, which the tests then read. Expected rows are pinned down by feeding draws,
 * while proportions are checked over many rolls. The last two tests use no fixture and replace the
 * random source themselves, so they have to put it back.
 */
#include "recordingengine.h"
#include "reportcapture.h"
#include "tablebuilders.h"

#include <map>

namespace {

class WeightedRoll : public ReportCapture
{
protected:
    InstalledEngine installed;

    // The text a roll asks the engine to evaluate; empty when nothing was.
    static QString evaluated(const BaseXMLObjPtr &roll)
    {
        const auto r = recorded(roll);
        return r && r->calculated ? r->text : QStringLiteral("<none>");
    }

    // The first item filters rows by key and the second names the value column; a null list leaves
    // both unset.
    static VariantListPtr options(std::initializer_list<Variant> items)
    {
        auto list = std::make_shared<VariantListClass>();
        for (const Variant &item : items)
            list->Append(item);
        return list;
    }
};

TEST_F(WeightedRoll, FractionalWeightsCountOverManySeededRolls)
{
    auto table = makeTable({"Weight", "Value"}, {{1, "first"}, {1.5, "second"}});
    std::map<QString, int> counts;
    const int rolls = 20000;
    for (int i = 0; i < rolls; ++i)
        ++counts[evaluated(table->Roll_RollClass("", nullptr, nullptr))];
    // The shares are 1 / 2.5 = 0.40 and 1.5 / 2.5 = 0.60. With 20000 rolls the standard deviation
    // is about 0.0035, so 0.015 leaves more than four of them. The inner quotes belong to the
    // text, since plain words reach the engine quoted.
    EXPECT_NEAR(counts["\"first\""] / double(rolls), 0.40, 0.015);
    EXPECT_NEAR(counts["\"second\""] / double(rolls), 0.60, 0.015);
}

TEST_F(WeightedRoll, WholeWeightsGiveTheirProportions)
{
    auto table = makeTable({"Value", "Weight"}, {{"a", 1}, {"b", 2}, {"c", 3}, {"d", Variant()}});
    std::map<QString, int> counts;
    const int rolls = 30000;
    for (int i = 0; i < rolls; ++i)
        ++counts[evaluated(table->Roll_RollClass("", nullptr, nullptr))];
    // The nil weight of "d" counts as 1, making the total 1 + 2 + 3 + 1 = 7.
    EXPECT_NEAR(counts["\"a\""] / double(rolls), 1 / 7.0, 0.012);
    EXPECT_NEAR(counts["\"b\""] / double(rolls), 2 / 7.0, 0.012);
    EXPECT_NEAR(counts["\"c\""] / double(rolls), 3 / 7.0, 0.012);
    EXPECT_NEAR(counts["\"d\""] / double(rolls), 1 / 7.0, 0.012);
}

TEST_F(WeightedRoll, TheLastRowOwnsTheLowestDraws)
{
    // Weights 1, 2, 3 on rows 0, 1, 2: a die of six with 1-3 on row 2, 4-5 on
    // row 1 and 6 on row 0.
    auto table = makeTable({"Value", "Weight"}, {{"row0", 1}, {"row1", 2}, {"row2", 3}});
    struct Case { double draw; int row; };
    // The draws sit on both sides of each boundary. 3.0 / 6 scales to 3, which already belongs to
    // row 1, so a range includes its lower end and excludes its upper one.
    const Case cases[] = {{0.0, 2}, {2.99 / 6, 2}, {3.0 / 6, 1}, {4.99 / 6, 1}, {5.0 / 6, 0}, {0.9999999, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.draw);
        installed.feedDraws({c.draw});
        EXPECT_EQ(table->ChooseRollRow(nullptr).row, c.row);
    }
}

TEST_F(WeightedRoll, WeightsBelowOneCountAsOne)
{
    auto table = makeTable({"Value", "Weight"},
                           {{"a", Variant()}, {"b", "heavy"}, {"c", 0}, {"d", -3}, {"e", 1.5}, {"f", 1.5}});
    // Total 7: four rows of 1 and two of 1.5; the last row owns [0, 1.5).
    installed.feedDraws({1.49 / 7});
    // Going up from the last row, the ranges are [0, 1.5) for row 5, [1.5, 3) for row 4, then one
    // unit apiece for rows 3 to 0. Hence 3.01 lands on row 3 and 6.99 on row 0. Nil, text, zero
    // and negative weights all count as 1.
    EXPECT_EQ(table->ChooseRollRow(nullptr).row, 5);
    installed.feedDraws({3.01 / 7});
    EXPECT_EQ(table->ChooseRollRow(nullptr).row, 3);
    installed.feedDraws({6.99 / 7});
    EXPECT_EQ(table->ChooseRollRow(nullptr).row, 0);
}

TEST_F(WeightedRoll, ValueColumnChoice)
{
    struct Case {
        const char *name;
        TablePtr table;
        VariantListPtr opts;
        int column;
    };
    // The option name is trimmed before matching. A name that isn't found doesn't fall back to
    // "Value": the first column not called Weight is taken, so "Alt" wins. A lone option is a
    // filter and has no say in the column.
    const Case cases[] = {
        {"no Value column: first not named Weight", makeTable({"Weight", "Result"}, {{1, "x"}}), nullptr, 1},
        {"repeated Value: the last", makeTable({"Value", "Key", "value"}, {{"a", "k", "b"}}), nullptr, 2},
        {"named option", makeTable({"Value", "Other"}, {{"a", "b"}}), options({"", " Other "}), 1},
        {"missing named option: first not Weight",
         makeTable({"Weight", "Alt", "Value"}, {{1, "a", "b"}}), options({"", "Missing"}), 1},
        {"one option: filter only", makeTable({"Key", "Value"}, {{"k", "v"}}), options({"k"}), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.table->ChooseRollRow(c.opts).column, c.column);
    }

    auto allWeights = makeTable({"Weight", "weight"}, {{1, 2}});
    EXPECT_EQ(allWeights->ChooseRollRow(nullptr).row, -1);
    // The count is taken after the direct ChooseRollRow call, so the check covers the roll alone:
    // with no value column it must finish without using up a draw.
    const int before = installed.draws;
    EXPECT_FALSE(recorded(allWeights->Roll_RollClass("", nullptr, nullptr))->calculated);
    EXPECT_EQ(installed.draws, before);
}

TEST_F(WeightedRoll, FilterMatchesTheKeyColumnIgnoringCase)
{
    auto keyed = makeTable({"Value", "Key"}, {{"sword", "Weapon"}, {"ring", "Jewel"}, {"axe", "weapon"}});
    auto noKey = makeTable({"Kind", "Value"}, {{"Weapon", "sword"}, {"Jewel", "ring"}});
    // One roll could hit "ring" by luck without any filter; twenty in a row practically can't. The
    // second table has no Key column, so its first column, "Kind", is matched instead.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(evaluated(keyed->Roll_RollClass("", nullptr, options({"JEWEL"}))), "\"ring\"");
        EXPECT_EQ(evaluated(noKey->Roll_RollClass("", nullptr, options({"jewel", "Value"}))), "\"ring\"");
    }
    EXPECT_EQ(evaluated(keyed->Roll_RollClass("", nullptr, options({"Armour"}))), "<none>");

    // A blank filter filters nothing: all three rows stay eligible.
    installed.feedDraws({0.0});
    EXPECT_EQ(keyed->ChooseRollRow(options({"   "})).row, 2);
}

TEST_F(WeightedRoll, RowsWithoutValueTextAreNeverChosen)
{
    // The two textless rows must drop out of the total as well. If they counted, the total would
    // be 101 and a draw of 0.5 would land at 50.5, inside row 1.
    auto table = makeTable({"Value", "Weight"}, {{Variant(), 50}, {"", 50}, {"only", 1}});
    for (double draw : {0.0, 0.5, 0.99}) {
        installed.feedDraws({draw});
        EXPECT_EQ(table->ChooseRollRow(nullptr).row, 2);
    }
}

TEST_F(WeightedRoll, CellTextHandedToTheEngine)
{
    struct Case { const char *name; Variant cell; QString text; };
    // Text that starts with "roll" in any case and has an equals sign is passed on from just after
    // that sign, its blank included. Other text is quoted, with inner double quotes turned into
    // single ones. Numbers go bare, but a boolean is quoted like text.
    const Case cases[] = {
        {"integer", 3, "3"},
        {"double", 2.5, "2.5"},
        {"roll with blank", "Roll = 3d6", " 3d6"},
        {"rolling", "Rolling=x", "x"},
        {"roll in any case", "roll it = 1d4", " 1d4"},
        {"no equals sign", "ROLL 2d4", "\"ROLL 2d4\""},
        {"leading blank", " Roll=1d6", "\" Roll=1d6\""},
        {"plain text", "Orc", "\"Orc\""},
        {"quotes", "say \"hi\"", "\"say 'hi'\""},
        {"boolean", true, "\"yes\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TableClass::Roll_Private_PrepCalcStr(c.cell), c.text);
        auto table = makeTable({"Value"}, {{c.cell}});
        EXPECT_EQ(evaluated(table->Roll_RollClass("", nullptr, nullptr)), c.text);
    }
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(WeightedRoll, RollPassesDiceSetDirectivesAndParent)
{
    auto table = makeTable({"Value"}, {{"x"}});
    auto directives = TableClass::New(0, 2);
    auto roll = recorded(table->Roll_RollClass("Fantasy", directives, nullptr));
    EXPECT_EQ(roll->diceSet, "Fantasy");
    EXPECT_EQ(roll->directives, directives);
    EXPECT_TRUE(roll->topLevel);
    EXPECT_EQ(roll->mParent().toObject(), table);

    roll = recorded(table->Roll_RollClass("", nullptr, nullptr));
    // An empty dice set name and null directives are replaced by defaults, here the engine's own
    // directives object.
    EXPECT_EQ(roll->diceSet, "Current Set");
    EXPECT_EQ(roll->directives, installed.engine->defaults);
}

TEST_F(WeightedRoll, EmptyTableGivesAnUncalculatedRoll)
{
    // No rows still gives usable empty results from every form rather than null, and nothing is
    // reported.
    auto table = makeTable({"Value"}, {});
    EXPECT_EQ(table->Roll_StyledText("", nullptr, nullptr)->Text(), "");
    auto roll = recorded(table->Roll_RollClass("", nullptr, nullptr));
    ASSERT_TRUE(roll);
    EXPECT_FALSE(roll->calculated);
    EXPECT_TRUE(table->Roll_VariantListClass("", nullptr, nullptr)->IsEmpty());
    EXPECT_TRUE(table->Roll()->IsEmpty());
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(WeightedRoll, AllThreeFormsApplyTheFilter)
{
    auto table = makeTable({"Key", "Value"}, {{"a", "alpha"}, {"b", "beta"}});
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(table->Roll_StyledText("", nullptr, options({"b"}))->Text(), "\"beta\"");
        EXPECT_EQ(evaluated(table->Roll_RollClass("", nullptr, options({"b"}))), "\"beta\"");
        const auto list = table->Roll_VariantListClass("", nullptr, options({"b"}));
        ASSERT_EQ(list->Count(), 1);
        // The recording engine hands back the text it was given as the result, so the quotes are
        // still there.
        EXPECT_EQ(list->First().toString(), "\"beta\"");
    }
}

TEST_F(WeightedRoll, ObjectCellsAreReportedAndEvaluatedAsEmpty)
{
    EXPECT_EQ(TableClass::Roll_Private_PrepCalcStr(Variant(makeTable({"A"}, {}))), "");
    EXPECT_EQ(reports(), QStringList({"Got an object from a table in TableClass.Roll_Private()"}));
}

// An object whose display text can change while its cell stays the same.
class Nameplate : public Object, public ValueObject
{
public:
    QString text;
    // An unset text gives an optional that holds an empty string, so a row with this object starts
    // out as one without value text.
    std::optional<QString> conversionText() const override { return text; }
};

TEST_F(WeightedRoll, RollSeesCellChangesSinceTheLastRoll)
{
    auto table = makeTable({"Value", "Weight"}, {{"first", 1}, {"", 1}});
    installed.feedDraws({0.0});
    EXPECT_EQ(evaluated(table->Roll_RollClass("", nullptr, nullptr)), "\"first\"");
    // Row 1 now has text and, being last, owns the lowest draw. The fed 0.0 must go on serving
    // these later rolls for the outcomes to be fixed.
    table->thisTable.set(1, 0, "second");
    EXPECT_EQ(evaluated(table->Roll_RollClass("", nullptr, nullptr)), "\"second\"");
    table->thisTable.set(1, 1, 0.5); // weight raised to 1 still
    table->SwapRows(0, 1);
    EXPECT_EQ(evaluated(table->Roll_RollClass("", nullptr, nullptr)), "\"first\"");
    // The new "Value" column takes over as value column, and its cells are empty, so no row is
    // eligible. Anything remembered from earlier rolls must be dropped after a rename or an added
    // column.
    table->SetColumnName(0, "Renamed");
    table->AddColumn("Value");
    EXPECT_EQ(evaluated(table->Roll_RollClass("", nullptr, nullptr)), "<none>");
}

TEST_F(WeightedRoll, ObjectCellsAreExaminedAfreshEachRoll)
{
    auto plate = std::make_shared<Nameplate>();
    auto table = makeTable({"Value"}, {{"text"}, {Variant(plate)}});
    installed.feedDraws({0.0});
    EXPECT_EQ(table->ChooseRollRow(nullptr).row, 0);
    // The table isn't told of this change, so a remembered list of eligible rows would still leave
    // row 1 out. The draw of 0.0 picks the last eligible row, hence 0 before and 1 after.
    plate->text = "now named";
    EXPECT_EQ(table->ChooseRollRow(nullptr).row, 1);
}

TEST_F(WeightedRoll, EachFilterIsWorkedOutForItself)
{
    auto table = makeTable({"Key", "Value"}, {{"a", "alpha"}, {"b", "beta"}});
    // Switching filters back and forth on an unchanged table would expose rows kept from the
    // previous filter.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(evaluated(table->Roll_RollClass("", nullptr, options({"a"}))), "\"alpha\"");
        EXPECT_EQ(evaluated(table->Roll_RollClass("", nullptr, options({"B"}))), "\"beta\"");
    }
}

TEST(WeightedRollWithoutEngine, GivesNoRollAndDrawsNothing)
{
    int draws = 0;
    Tables::SetRandomSource([&draws] { ++draws; return 0.5; });
    auto table = makeTable({"Value"}, {{"x"}});
    EXPECT_EQ(table->Roll_RollClass("", nullptr, nullptr), nullptr);
    EXPECT_EQ(table->Roll_StyledText("", nullptr, nullptr)->Text(), "");
    EXPECT_TRUE(table->Roll_VariantListClass("", nullptr, nullptr)->IsEmpty());
    EXPECT_EQ(draws, 0);
    // The source refers to the local counter, so it must be removed before the test returns.
    Tables::SetRandomSource(nullptr);
}

TEST(RandomSource, DrawsStayBelowOne)
{
    // A draw of 1.0 would scale to the full weight total, past the range of row 0. NaN fails both
    // comparisons, so it can't slip through. EXPECT is used here because an early return would
    // leave the fed source installed.
    for (double fed : {1.0, 1.5, -0.2, std::nan("")}) {
        Tables::SetRandomSource([fed] { return fed; });
        const double draw = Tables::DrawUniform();
        EXPECT_GE(draw, 0.0);
        EXPECT_LT(draw, 1.0);
    }
    // Null brings back the built-in source, which the loop below then samples.
    Tables::SetRandomSource(nullptr);
    for (int i = 0; i < 1000; ++i) {
        const double draw = Tables::DrawUniform();
        ASSERT_GE(draw, 0.0);
        ASSERT_LT(draw, 1.0);
    }
}

} // namespace
