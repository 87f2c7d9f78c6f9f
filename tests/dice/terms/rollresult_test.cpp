/*
 * Tests the record that holds a term's dice, from adding dice through totalling to display.
 * DoTotal decides which dice are dropped and sets the total, and ShowRollResult then reads both,
 * so a record is totalled before it is shown with its dropped dice. Displays are compared as
 * strings of styled runs, in which y marks what is grey. The later tests build the same record in
 * two ways, one of them with its dice kept aside or as plain data, and require equal values,
 * displays and XML. Showing may reorder the dice list, so the point at which XML is taken matters
 * in those comparisons.
 */
#include "termtestsupport.h"

#include "dice/eval/evalservices_p.h"
#include "dice/terms/rollcondition.h"
#include "dice/terms/rollresult.h"
#include "dice/terms/termhelpers_p.h"
#include "model/variants.h"
#include "platform/dictionary.h"
#include "tables/tableclass.h"

namespace {

class RollResultTest : public TermTestBase
{
protected:
    // Every call makes its own directives table, so the sort order given here reaches no other
    // record. With an empty dice list the result is a record already totalled at 0; tests that add
    // dice afterwards must call DoTotal again.
    static RollResultPtr record(const QList<double> &dice, int drop, const QString &sort = QStringLiteral("d"))
    {
        const TablePtr directives = EvalServices::BlankDirectives();
        EvalServices::SetDirectiveValue(directives, QStringLiteral("Sort"), sort, Variant());
        const RollResultPtr r = RollResult::New(directives);
        for (double d : dice)
            r->Append(d);
        r->DoTotal(drop, nullptr);
        return r;
    }
    // The text is new for each call, so two displays of one record can be compared. The record
    // itself is not left untouched: its dice list may be put into the order shown.
    static QString show(const RollResultPtr &r, bool total = true, const RollConditionPtr &condition = nullptr)
    {
        auto text = StyledText::create();
        r->ShowRollResult(text, condition, total);
        return TermTest::notation(text);
    }
};

TEST_F(RollResultTest, NewRecordHoldsNoDiceAndZero)
{
    // A null directives table is accepted. GetRolls gives an empty list, never null, whereas
    // DropThese does not exist until DoTotal has run.
    const RollResultPtr r = RollResult::New(TablePtr());
    EXPECT_EQ(r->GetValue(), 0);
    EXPECT_EQ(r->Value(QStringLiteral("NumDrop")).toInteger(), 0);
    EXPECT_TRUE(r->GetRolls()->IsEmpty());
    EXPECT_FALSE(r->HasKey(QStringLiteral("DropThese")));
    r->SetResult(4.5);
    EXPECT_EQ(r->GetValue(), 4.5);
    EXPECT_EQ(show(r), QString()); // a total without dice shows nothing
}

// A number's record makes its empty dice list only when it is first asked
// for: shown, written, read back, copied or compared, it is the record that
// held the list from the start.
TEST_F(RollResultTest, NumberRecordReadsAsIfItsDiceListWereMadeAtOnce)
{
    const auto numberRecord = [] {
        const RollResultPtr r = RollResult::New(TablePtr());
        r->SetResult(3);
        return r;
    };
    // Asking for the list at once makes this the reference: its XML is what the records that put
    // off making the list have to match.
    const RollResultPtr eager = numberRecord();
    ASSERT_TRUE(eager->GetRolls());
    const QString xml = eager->ToXMLString();

    // Each check below starts from a fresh record, because one that had already been written or
    // read might have made its list by then.
    const RollResultPtr shownFirst = numberRecord();
    EXPECT_EQ(show(shownFirst), QString());
    EXPECT_EQ(shownFirst->ToXMLString(), xml);
    const RollResultPtr readBack = RollResult::New(TablePtr());
    ASSERT_TRUE(readBack->FromXMLString(xml));
    EXPECT_EQ(readBack->ToXMLString(), xml);
    // The copy is taken from a record whose list was never asked for, and must still answer
    // "Rolls" with an empty list, not nil.
    const auto copy = Variants::VariantDuplicate(Variant(numberRecord())).as<RollResult>();
    ASSERT_TRUE(copy);
    const auto dice = copy->Value(QStringLiteral("Rolls")).as<VariantListClass>();
    ASSERT_TRUE(dice);
    EXPECT_TRUE(dice->IsEmpty());
    EXPECT_TRUE(Variants::VariantEquals(Variant(numberRecord()), Variant(eager)));
    EXPECT_TRUE(console.errors().isEmpty()) << console.errors().join(u'|').toStdString();
}

TEST_F(RollResultTest, DoTotalDropsTheLowestDiceByValue)
{
    // Dropping two of 5, 3, 3, 1 takes the 1 and one of the threes, which leaves 5 + 3 = 8.
    // DropThese does not say which three it was: it maps a die's value to how many of that value
    // are dropped, here one 3 and one 1.
    const RollResultPtr r = record({5, 3, 3, 1}, 2);
    EXPECT_EQ(r->GetValue(), 8);
    EXPECT_EQ(r->Value(QStringLiteral("NumDrop")).toInteger(), 2);
    const auto dropThese = r->Value(QStringLiteral("DropThese")).as<Dictionary>();
    ASSERT_TRUE(dropThese);
    EXPECT_EQ(dropThese->count(), 2);
    EXPECT_EQ(dropThese->value(RollResult::DropKey(3)).toInteger(), 1);
    EXPECT_EQ(dropThese->value(RollResult::DropKey(1)).toInteger(), 1);
    // "Rolls" keeps the order rolled; totalling again gives the same.
    EXPECT_EQ(r->GetRolls()->ListData.at(1).toDouble(), 3);
    // Totalling starts over from the full dice and does not drop two more.
    r->DoTotal(2, nullptr);
    EXPECT_EQ(r->GetValue(), 8);

    // The drop count is limited to the dice there are: 5 asked of two dice drops 2 and leaves 0. A
    // count of 0 still makes DropThese, but empty, and a negative count drops nothing from the
    // sum.
    const RollResultPtr all = record({4, 2}, 5);
    EXPECT_EQ(all->GetValue(), 0);
    EXPECT_EQ(all->Value(QStringLiteral("NumDrop")).toInteger(), 2);

    const RollResultPtr none = record({4, 2}, 0);
    EXPECT_EQ(none->GetValue(), 6);
    EXPECT_EQ(none->Value(QStringLiteral("DropThese")).as<Dictionary>()->count(), 0);

    const RollResultPtr negative = record({4, 2}, -3);
    EXPECT_EQ(negative->GetValue(), 6);
}

TEST_F(RollResultTest, DisplayGreysTheDroppedDiceInEverySortOrder)
{
    struct Case {
        const char *sort;
        QList<double> dice;
        QString expected;
    };
    // The drop counts are used up in the order shown, so of two equal dice the first one shown is
    // grey. For 3, 5, 1, 3 with two dropped, that is the first three in all the orders. The comma
    // after a die takes its colour from that die.
    const QList<Case> cases{
        {"Descending", {3, 5, 1, 3}, "K:(|G:5|k:, |y:3|y:, |G:3|k:, |y:1|K:)|k:=|R:8"},
        {"Ascending", {3, 5, 1, 3}, "K:(|y:1|y:, |y:3|y:, |G:3|k:, |G:5|K:)|k:=|R:8"},
        // In roll order the 3 rolled first is the grey one.
        {"None", {3, 5, 1, 3}, "K:(|y:3|y:, |G:5|k:, |y:1|y:, |G:3|K:)|k:=|R:8"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sort);
        const RollResultPtr r = record(c.dice, 2, QLatin1String(c.sort));
        // Greying counts down the dropped dice, so a display must leave the record's own counts as
        // they were, or the second one would show too few grey dice.
        EXPECT_EQ(show(r), c.expected);
        // A second showing (the message to the other participants) greys the same dice.
        EXPECT_EQ(show(r), c.expected);
    }
}

TEST_F(RollResultTest, EveryDisplayFollowsTheSortDirectiveOfEachRecord)
{
    // Dice under different directives within one display.
    const std::vector<std::pair<QString, QString>> cases = {
        {":Sort=a:3d6;:Sort=d:3d6", "3d6(1, 3, 5)=9\n------\n3d6(5, 3, 1)=9"},
        {"3d6;:Sort=a:3d6", "3d6(5, 3, 1)=9\n------\n3d6(1, 3, 5)=9"},
        {":Sort=a:3d6+[:Sort=d:3d6]", "3d6(1, 3, 5)\n+[3d6(5, 3, 1)]=18"},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        // Six draws serve the two rolls of 3d6 in each text, so both get 1, 5, 3 and differ only
        // in the order shown. In the last text the directive inside the brackets does not reach
        // the dice outside them.
        feed({1, 5, 3, 1, 5, 3});
        EXPECT_EQ(shownText(roll(text)), expected);
    }

    // The directive changed in its table between two displays.
    const TablePtr directives = EvalServices::BlankDirectives();
    // The record reads the directive from its table at each display and does not remember it. With
    // none set the order is highest first; after the change, the list already sorted that way must
    // be turned round.
    const RollResultPtr r = RollResult::New(directives);
    for (double d : {3, 5, 1})
        r->Append(d);
    r->DoTotal(0, nullptr);
    EXPECT_EQ(show(r), "K:(|G:5|k:, |G:3|k:, |G:1|K:)|k:=|R:9");
    EvalServices::SetDirectiveValue(directives, QStringLiteral("Sort"), QStringLiteral("a"), Variant());
    EXPECT_EQ(show(r), "K:(|G:1|k:, |G:3|k:, |G:5|K:)|k:=|R:9");
}

// The states build up on one record, so the order of the calls counts. While dropped, dice and
// total stay grey and the underline changes only the equals sign. Once the drop is lifted the
// highlight reaches the rest, with the two styles of dice and commas exchanged. The total of 11
// never changes, as this Drop greys the whole term and removes no die.
TEST_F(RollResultTest, DisplayWithoutTotalAndInDroppedOrHighlightedTerms)
{
    const RollResultPtr r = record({5, 4, 2}, 0);
    EXPECT_EQ(show(r, false), "K:(|G:5|k:, |G:4|k:, |G:2|K:)");
    r->Drop(true);
    EXPECT_EQ(show(r), "y:(|y:5|y:, |y:4|y:, |y:2|y:)|y:=|y:11");
    r->SetUnderline(true);
    EXPECT_EQ(show(r), "y:(|y:5|y:, |y:4|y:, |y:2|y:)|g:=|y:11");
    r->Drop(false);
    EXPECT_EQ(show(r), "G:(|g:5|g:, |g:4|g:, |g:2|G:)|g:=|G:11");
}

TEST_F(RollResultTest, ConditionStandsBetweenTheDiceAndTheTotal)
{
    const RollConditionPtr condition = RollCondition::New(TablePtr());
    ASSERT_TRUE(condition->Setup(QStringLiteral("Default Set"), QStringLiteral("if >= 5 then +1 end"), 7));
    const RollResultPtr r = record({4, 3}, 0);
    // The dice total 7, which meets the condition, so Calculate gives 7 + 1 = 8. ShowRollResult
    // does not work this out itself: the result has to be stored first, or the line would end with
    // the plain 7.
    r->SetResult(condition->Calculate(7));
    const QString text = show(r, true, condition);
    EXPECT_TRUE(text.startsWith("K:(|G:4|k:, |G:3|K:)|k: IF |")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("|k: END |k:=|R:8")) << text.toStdString();
}

TEST_F(RollResultTest, ShowThroughTheNodeEventIsReported)
{
    const RollResultPtr r = record({2}, 0);
    // The pointer starts out null. Show must still create the text, as the next check reads from
    // it, but adds nothing to it and reports the misuse.
    StyledTextPtr text;
    r->Show(text, true, false);
    EXPECT_EQ(text->StyleRunCount(), 0);
    EXPECT_EQ(console.errors(), QStringList{"Don't use RollResult.Show().  Use RollResult.ShowRollResult() isntead."});
    EXPECT_EQ(r->RollSounds(), nullptr);
    EXPECT_EQ(r->RollStrings(), nullptr);
    EXPECT_EQ(r->RollScripts(true), nullptr);
}

TEST_F(RollResultTest, RecordNeverTotalledShowsNoDieGreyAndReportsTheMissingKey)
{
    // DoTotal is left out on purpose, so DropThese is missing. The display takes that as no dice
    // dropped and reports it once, not once per die.
    const RollResultPtr r = RollResult::New(TablePtr());
    r->Append(6);
    r->Append(2);
    EXPECT_EQ(show(r, false), "K:(|G:6|k:, |G:2|K:)");
    EXPECT_EQ(console.errors().size(), 1);
}

TEST_F(RollResultTest, SortKeepsTiesInTheirOrderAndPutsNotANumberLowest)
{
    // Ties are told apart by their kind of number: i whole, d double, f single.
    const auto item = [](const QString &tag) -> Variant {
        // A nan tag cannot be read as a number and is made directly. The last letter then picks
        // the type, so nanf becomes a float and nand a double.
        const double value = tag.startsWith(QStringLiteral("nan")) ? qQNaN() : tag.chopped(1).toDouble();
        if (tag.endsWith(u'i'))
            return qint32(value);
        return tag.endsWith(u'f') ? Variant(float(value)) : Variant(value);
    };
    const auto tagOf = [](const Variant &v) {
        const QString kind = v.type() == Variant::TypeInteger ? "i" : (v.type() == Variant::TypeSingle ? "f" : "d");
        return (std::isnan(v.toDouble()) ? QStringLiteral("nan") : QString::number(v.toDouble())) + kind;
    };
    // Long enough for the sort that large lists take.
    const auto times = [](const QString &items, int n) { return QStringList(n, items).join(u','); };
    // Equal values keep their input order in both directions, so descending is not ascending read
    // backwards: 1i,2d,3i,2i gives 2d before 2i, where a reversal would swap them. Not-a-number
    // counts as the lowest, first when ascending and last when descending. The name of the order
    // is matched without regard to case, and "None" leaves the list alone.
    const struct {
        QString name, input, order, expected;
    } cases[] = {
        {"ascending, in order", "1i,2d,2i,3i", "Ascending", "1i,2d,2i,3i"},
        {"ascending, ties", "3i,2d,1i,2i", "ascending", "1i,2d,2i,3i"},
        {"descending, ties", "1i,2d,3i,2i", "Descending", "3i,2d,2i,1i"},
        {"descending, in order with ties", "3i,2i,2d,1i", "Descending", "3i,2i,2d,1i"},
        {"not a number, ascending", "3i,nand,1i,nanf", "Ascending", "nand,nanf,1i,3i"},
        {"not a number, descending", "nanf,3i,nand,1i", "Descending", "3i,1i,nanf,nand"},
        {"not a number only", "nanf,nand", "Descending", "nanf,nand"},
        {"none", "3i,1i,2i", "None", "3i,1i,2i"},
        {"many, descending", times("1i,2d,nanf,3i,2i", 10), "Descending",
         times("3i", 10) + "," + times("2d,2i", 10) + "," + times("1i", 10) + "," + times("nanf", 10)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        auto list = std::make_shared<VariantListClass>();
        for (const QString &tag : c.input.split(u','))
            list->Append(item(tag));
        // Sorts the list in place; the tags are read back from the same list.
        TermHelpers::SortByValue(list, c.order);
        QStringList tags;
        for (const Variant &v : list->ListData)
            tags.append(tagOf(v));
        EXPECT_EQ(tags.join(u','), c.expected);
    }
}

TEST_F(RollResultTest, HundredThousandDiceShowWithoutAQuadraticSort)
{
    const TablePtr directives = EvalServices::BlankDirectives();
    const RollResultPtr r = RollResult::New(directives);
    // The formula runs through the faces 1, 6, 5, 4, 3, 2 over and over, so the input is far from
    // sorted and full of ties. The largest product is 791,892,081, which still fits an int.
    for (int i = 0; i < 100000; ++i)
        r->Append((i * 7919) % 6 + 1);
    r->DoTotal(0, nullptr);
    auto text = StyledText::create();
    r->ShowRollResult(text, nullptr, false);
    // The display has sorted the record's own list, not a copy, so its ends are now the highest
    // and the lowest face.
    EXPECT_EQ(r->GetRolls()->First().toDouble(), 6);
    EXPECT_EQ(r->GetRolls()->Last().toDouble(), 1);
    // There are 100000 dice, 99999 commas and two parentheses, which makes 200001 runs. No equals
    // sign or total is added, as the total was not asked for.
    EXPECT_EQ(text->StyleRunCount(), 2 * 100000 + 1);
}

// The dice a record keeps aside until "Rolls" is asked for read as the list
// of Doubles that appending them one by one to the list made: in the bag, the
// XML, a copy and the display, which reorders the list by the "Sort" directive.
TEST_F(RollResultTest, DiceKeptAsideReadAsTheListAppendingWouldHaveMade)
{
    const QList<int> dice{2, 6, 3, 6, 1};
    const auto eager = [&](const QString &sort) {
        const RollResultPtr r = record({}, 0, sort);
        for (const int d : dice) {
            r->GetRolls(); // the list first: every die lands in it
            r->Append(d);
        }
        r->DoTotal(1, nullptr);
        return r;
    };
    const auto bulk = [&](const QString &sort) {
        const RollResultPtr r = record({}, 0, sort);
        // Two batches show that a second call adds to the dice kept aside and does not replace
        // them. Nothing here asks for the list before the total is made.
        r->AppendDice(std::vector<int>{2, 6});
        r->AppendDice(std::vector<int>{3, 6, 1});
        r->DoTotal(1, nullptr);
        return r;
    };
    for (const QString sort : {QStringLiteral("Descending"), QStringLiteral("None")}) {
        SCOPED_TRACE(sort.toStdString());
        // XML is compared on records that were never shown, and again further down after a
        // display, when the list may have a new order. Fresh pairs keep the one check from
        // influencing the other.
        EXPECT_EQ(bulk(sort)->ToXMLString(), eager(sort)->ToXMLString());
        const RollResultPtr shown = bulk(sort);
        const RollResultPtr shownEager = eager(sort);
        EXPECT_EQ(show(shown), show(shownEager));
        EXPECT_EQ(shown->ToXMLString(), shownEager->ToXMLString());
        const auto copy = Variants::VariantDuplicate(Variant(bulk(sort))).as<RollResult>();
        ASSERT_TRUE(copy);
        EXPECT_TRUE(Variants::VariantEquals(Variant(copy), Variant(eager(sort))));
    }
    const auto rolls = bulk(QStringLiteral("None"))->Value(QStringLiteral("Rolls")).as<VariantListClass>();
    ASSERT_TRUE(rolls);
    ASSERT_EQ(rolls->Count(), dice.size());
    for (int i = 0; i < dice.size(); ++i) {
        // The dice went in as ints, but the list must hold doubles, as appending them singly does.
        EXPECT_EQ(rolls->ListData.at(i).type(), Variant::TypeDouble);
        EXPECT_EQ(rolls->ListData.at(i).toDouble(), dice.at(i));
    }
    // The five dice add up to 18, and dropping the lowest, the 1, leaves 17.
    EXPECT_EQ(bulk(QStringLiteral("None"))->GetValue(), 17);
    EXPECT_TRUE(console.errors().isEmpty()) << console.errors().join(u'|').toStdString();
}

// A term keeps its record as plain data, totalled in place: that record
// totals, shows and writes as the node that totals its dice itself, whatever
// the drop count and ties among the lowest dice.
TEST_F(RollResultTest, PlainRecordTotalsShowsAndWritesAsTheNode)
{
    const QList<double> dice{3, 1, 4, 1, 5, 1};
    // The counts are chosen around the three ones in the dice: 1 and 2 split the tie, 3 takes
    // exactly the ones and leaves 12, and 4 goes on to the three and leaves 9. The others cover a
    // negative count, none, all six and more than there are.
    for (const int drop : {-1, 0, 1, 2, 3, 4, 6, 9}) {
        SCOPED_TRACE(drop);
        const RollResultPtr node = record(dice, drop, QStringLiteral("Descending"));
        DieRecordData data;
        for (const double die : dice)
            data.dice.append(int(die));
        // Fills in total and numDrop, so it has to run before ShowData, which takes its figures
        // from the same data.
        RollResult::TotalInto(data, drop);
        EXPECT_EQ(data.total, node->GetValue());
        EXPECT_EQ(data.numDrop, node->Value(QStringLiteral("NumDrop")).toInteger());
        // Shown, both sort their dice.
        auto shown = StyledText::create();
        RollResult::ShowData(shown, data, nullptr, true, QStringLiteral("Descending"));
        EXPECT_EQ(TermTest::notation(shown), show(node));
        // Directives and dice set are needed only for the XML. FromData takes the data over by
        // move, so this comparison comes last.
        data.directives = node->mDirectives();
        data.diceSet = node->Value(QStringLiteral("DiceSet")).toString();
        EXPECT_EQ(RollResult::FromData(std::move(data), Variant())->ToXMLString(), node->ToXMLString());
    }
}

// Once "Rolls" is made it holds the record's dice: what a script writes into
// it is what the record shows and totals.
TEST_F(RollResultTest, WritesToTheDiceListAreWhatTheRecordHolds)
{
    const RollResultPtr appended = record({}, 0, QStringLiteral("None"));
    appended->AppendDice(std::vector<int>{4, 2});
    // Asking for the list moves 4 and 2 into it, and the 5 is written straight to it. The batch
    // that follows must join them there: 4, 2, 5 and 1 with the lowest dropped give 11.
    appended->GetRolls()->Append(5.0);
    appended->AppendDice(std::vector<int>{1});
    appended->DoTotal(1, nullptr);
    EXPECT_EQ(appended->GetValue(), 11);
    EXPECT_EQ(show(appended), "K:(|G:4|k:, |G:2|k:, |G:5|k:, |y:1|K:)|k:=|R:11");

    const RollResultPtr replaced = record({}, 0, QStringLiteral("None"));
    replaced->AppendDice(std::vector<int>{4, 2});
    auto written = std::make_shared<VariantListClass>();
    written->Append(3.0);
    // The new list takes the place of the dice kept aside. If 4 and 2 were still counted, the
    // total would be 9 and not 3.
    replaced->SetValue(QStringLiteral("Rolls"), written);
    replaced->DoTotal(0, nullptr);
    EXPECT_EQ(replaced->GetValue(), 3);
    EXPECT_EQ(show(replaced), "K:(|G:3|K:)|k:=|R:3");
}

// Walks that read a bag's values directly (what holding a roll costs) see
// the dice of a rolled record, even none, as a list, while a number's record
// keeps its unmade list unmade.
TEST_F(RollResultTest, HeldDataIsMadeForRolledRecordsOnly)
{
    // Reads the property bag itself, since asking the record through Value or GetRolls would make
    // the list and hide what is being tested.
    const auto rollsInBag = [](const RollResultPtr &r) { return r->properties->value(QStringLiteral("Rolls")); };
    const RollResultPtr rolled = record({}, 0);
    rolled->AppendDice(std::vector<int>{3, 4});
    rolled->DoTotal(0, nullptr);
    EXPECT_TRUE(rollsInBag(rolled).isNil());
    rolled->CompleteHeldData();
    ASSERT_TRUE(rollsInBag(rolled).as<VariantListClass>());
    EXPECT_EQ(rollsInBag(rolled).as<VariantListClass>()->Count(), 2);

    // A record totalled over no dice counts as rolled and gets an empty list. The number's record
    // below has only had its result set, so its entry stays nil.
    const RollResultPtr noDice = record({}, 0);
    noDice->CompleteHeldData();
    ASSERT_TRUE(rollsInBag(noDice).as<VariantListClass>());
    EXPECT_TRUE(rollsInBag(noDice).as<VariantListClass>()->IsEmpty());

    const RollResultPtr number = RollResult::New(TablePtr());
    number->SetResult(3);
    number->CompleteHeldData();
    EXPECT_TRUE(rollsInBag(number).isNil());
}

} // namespace
