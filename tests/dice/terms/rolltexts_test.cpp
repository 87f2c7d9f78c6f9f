// Roll texts with fixed dice: the value and the working the dice roller
// shows, for every kind of term, special, method keyword and condition form.
#include "termtestsupport.h"

namespace {

// One row of a table: a roll text, the draws its dice take in order, and the two results expected
// of it. The draws are listed as rolled, not as shown, since the working lists dice highest first:
// {2, 5, 4} appears as (5, 4, 2).
struct RollCase {
    const char *name;
    QString text;
    QList<int> draws;
    double value;
    QString shown;
};

class RollTextsTest : public TermTestBase
{
protected:
    // Runs each row on its own roll. The checks are EXPECTs, so a failing row does not stop the
    // rows after it, and the trace names the row that failed.
    void check(const QList<RollCase> &cases)
    {
        for (const RollCase &c : cases) {
            SCOPED_TRACE(c.name);
            // Draws left over from the row before would otherwise be taken by this row's dice, so
            // one wrong row would upset the next.
            DICE::GetRandomizer().ClearFedDraws();
            feed(c.draws);
            const RollPtr r = roll(c.text);
            EXPECT_DOUBLE_EQ(r->GetValue(), c.value);
            EXPECT_EQ(shownText(r), c.shown);
        }
    }
};

TEST_F(RollTextsTest, NumbersAndDiceTerms)
{
    // An extra die from m or n is drawn after the first ones and joins the total, while the count
    // in the label stays: 4m6 draws 6, 2, 3, 1, the six brings a 4, and the sum is 16. In 2dm6 the
    // d settles the kind first, so the sides fall back to 20 and no die is added.
    check({
        {"number", "7", {}, 7, "7"},
        {"number after a tilde", "~7", {}, 7, "~7"},
        {"no number at all", "abc", {}, 0, "abc"},
        {"dice", "3d6", {6, 5, 4}, 15, "3d6(6, 5, 4)=15"},
        {"capital D", "3D6", {2, 5, 4}, 11, "3D6(5, 4, 2)=11"},
        {"count filled in", "d6", {4}, 4, "1d6(4)=4"},
        {"sides filled in", "3d", {20, 1, 7}, 28, "3d20(20, 7, 1)=28"},
        {"both filled in", "d", {13}, 13, "1d20(13)=13"},
        {"count of zero shown as one die", "0d6", {2}, 2, "1d6(2)=2"},
        {"sides of zero shown as twenty", "2d0", {2, 19}, 21, "2d20(19, 2)=21"},
        {"maximum adds a die per six", "4m6", {6, 2, 3, 1, 4}, 16, "4m6(6, 4, 3, 2, 1)=16"},
        {"minimum adds a die per one", "4n6", {1, 2, 3, 4, 5}, 15, "4n6(5, 4, 3, 2, 1)=15"},
        {"d before m decides", "2dm6", {3, 3}, 6, "2d20m6(3, 3)=6"},
        {"dice and a number", "2d6+3", {1, 2}, 6, "2d6(2, 1)\n+3=6"},
        {"leading minus negates", "-2d6", {6, 5}, -11, "-2d6(6, 5)=-11"},
        {"minus after an operator", "10*-3", {}, -30, "10\n*-3=-30"},
        {"fractional count is cut", "2.7d4", {1, 2}, 3, "2.7d4(2, 1)=3"},
    });
}

TEST_F(RollTextsTest, DiceSpecials)
{
    // A bound throws away the whole set, not single dice: 3d6>10 draws 1+2+3=6 and then three new
    // dice, 6+5+4=15. In 3d6>2d6 two of the five draws make the bound, 1+1=2, which the label
    // shows in place of 2d6. The 15 kept by 3d6<=10 shows that no limit was applied there.
    check({
        {"drop the lowest", "4d6~1", {3, 5, 1, 6}, 14, "4d6~1(6, 5, 3, 1)=14"},
        {"lower bound rerolls the set", "3d6>10", {1, 2, 3, 6, 5, 4}, 15, "3d6>10(6, 5, 4)=15"},
        {"a total equal to the bound is rerolled", "2d6>6", {3, 3, 4, 3}, 7, "2d6>6(4, 3)=7"},
        {"upper bound", "2d6<5", {6, 6, 1, 2}, 3, "2d6<5(2, 1)=3"},
        {"all three in any order shown in a fixed order", "3d6<16~1>5", {6, 5, 4}, 11, "3d6~1>5<16(6, 5, 4)=11"},
        {"bound rolled once as a roll of its own", "3d6>2d6", {1, 1, 1, 1, 1}, 3, "3d6>2(1, 1, 1)=3"},
        {">= is no bound", "3d6>=10", {6, 5, 4}, 15, "3d6>=10(6, 5, 4)=15"},
        {"<= is no bound", "3d6<=10", {6, 5, 4}, 15, "3d6<=10(6, 5, 4)=15"},
    });
}

TEST_F(RollTextsTest, BracketTermsAndMethodKeywords)
{
    // A drop count is cut so that one repetition stays: 3[d6]~9 becomes ~2 and keeps the 5. The
    // inner total is shown without its fraction, so 7/2 reads =3 even where the value is 3.5 or is
    // rounded to 4. Hide keeps 1+1+1=3 in spite of >10. In the last row the repetitions take the
    // first three draws and the condition's die the fourth.
    check({
        {"repetitions sorted highest first", "3[d6]", {1, 3, 2}, 6, "3[1d6(3)\n1d6(2)\n1d6(1)]=6"},
        {"drop the lowest repetition", "4[d6]~1", {3, 5, 1, 6}, 14,
         "4[1d6(6)\n1d6(5)\n1d6(3)\n1d6(1)]~1=14"},
        {"drop more than there are keeps one", "3[d6]~9", {3, 5, 1}, 5, "3[1d6(5)\n1d6(3)\n1d6(1)]~2=5"},
        {"count below one gives one repetition", "0[d6]", {4}, 4, "0[1d6(4)=4]=4"},
        {"parentheses group", "(2+3)*4", {}, 20, "[2\n+3]\n*4=20"},
        {"minus before a group negates it", "-(2+3)", {}, -5, "-[2\n+3=5]=-5"},
        {"bounds on the total", "2[d6]>7", {1, 2, 6, 5}, 11, "2[1d6(6)\n1d6(5)]>7=11"},
        {"Floor", "Floor[7/2]", {}, 3, "1[7\n/2=3]=3"},
        {"ceil in lower case", "ceil[7/2]", {}, 4, "1[7\n/2=3]=4"},
        {"Round", "Round[7/2]", {}, 4, "1[7\n/2=3]=4"},
        {"Default keeps the fraction", "Default[7/2]", {}, 3.5, "1[7\n/2=3]=3"},
        {"Hide shows only the texts", "Hide[3d6]\"secret\"", {1, 1, 1}, 3, "secret"},
        {"Hide ignores its bounds", "Hide[3d6]>10", {1, 1, 1}, 3, ""},
        {"ResultOnly", "ResultOnly[2d6]", {3, 4}, 7, "7=7"},
        {"NumbersOnly strips texts and sounds", "NumbersOnly[2 \"two\"]\"x\"", {}, 2, "1[2 ]=2"},
        {"StripComments", "StripComments[1 \"one\"]", {}, 1, "1[1 ]=1"},
        {"condition on the total", "3[d6] if 1d20 << 10 then 0 end", {1, 1, 1, 5}, 0,
         "3[1d6(1)\n1d6(1)\n1d6(1)] IF 1d20(5)=5 << 10 THEN 0 END =0=0"},
    });
}

TEST_F(RollTextsTest, Conditions)
{
    // A condition with no left side compares the term's own value, which is filled in when shown.
    // The branch's operator then works on that value: +5 turns 17 into 22, and a branch without
    // one replaces it. A minus counts as an operator, so -2 makes 4 into 2, while =-2 sets the
    // value to -2; both are shown as THEN -2.
    check({
        {"then branch adds", "1d20 if >= 15 then +5 else -2 end", {17}, 22,
         "1d20 (17) IF 17 >= 15 THEN +5 ELSE -2 END =22=22"},
        {"else branch subtracts", "1d20 if >= 15 then +5 else -2 end", {12}, 10,
         "1d20 (12) IF 12 >= 15 THEN +5 ELSE -2 END =10=10"},
        {"branch without operator replaces", "1d20 if >= 15 then 20 else 0 end", {12}, 0,
         "1d20 (12) IF 12 >= 15 THEN 20 ELSE 0 END =0=0"},
        {"equals sign replaces", "4 if == 4 then =-2 end", {}, -2, "4  IF 4 == 4 THEN -2 END =-2"},
        {"minus is subtraction", "4 if == 4 then -2 end", {}, 2, "4  IF 4 == 4 THEN -2 END =2"},
        {"multiply and divide", "5 if 3 << 2 then +1 else *2 end", {}, 10, "5  IF 3 << 2 THEN +1 ELSE *2 END =10"},
        {"no else keeps the value", "12 if >= 15 then +5 end", {}, 12, "12  IF 12 >= 15 THEN +5 END =12"},
        {"not equal", "3 if != 4 then +1 end", {}, 4, "3  IF 3 != 4 THEN +1 END =4"},
        {"upper case keywords", "17 IF >= 15 THEN +5 END", {}, 22, "17  IF 17 >= 15 THEN +5 END =22"},
        {"empty then keeps the value", "5 if 2 >= 1 then else 7 end", {}, 5, "5  IF 2 >= 1 THEN  + 2 ELSE 7 END =5"},
    });
}

TEST_F(RollTextsTest, TextsSoundsAndOtherKinds)
{
    // Rows without a number or dice are worth 0, whether they show a text, a message, their own
    // name or nothing.
    check({
        {"quoted text after the working", "1d6 \"hit\"", {6}, 6, "1d6  hit(6)=6"},
        {"only a quoted text", "\"hello\"", {}, 0, "hello"},
        {"only a sound token", "#bell.wav#", {}, 0, ""},
        {"script not found", "Script(Fireball, 3)", {}, 0, "Script not found - Fireball"},
        {"forced roll request shows nothing", "?1d20?", {}, 0, ""},
        {"variable without a dice set", "$hp$", {}, 0, "$hp$"},
    });
}

} // namespace
