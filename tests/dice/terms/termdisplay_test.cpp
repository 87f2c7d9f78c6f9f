// How computed terms show their working: colours of working, dice, totals,
// dropped and highlighted terms, the displays of each kind, and quoted texts.
#include "termtestsupport.h"

#include "dice/terms/rollresult.h"

#include <functional>

namespace {

// Compares a term's display run by run, in a short notation of colour letter and text joined by
// bars. A capital letter marks bold and a slash italics, as the rows with b and i tags show; y is
// the grey of dropped parts. Sizes are not in the notation, so tests that need them read the runs
// themselves.
class TermDisplayTest : public TermTestBase
{
protected:
    // The term's own display, as an expression of several terms asks for it
    // (no totals) or as a single term does (totals).
    static QString showTerm(const DiceValuePtr &t, bool showResult = true)
    {
        // Asking for the value rolls the dice. Asking again keeps them, which lets a test show one
        // term several times, before and after a drop or highlight, with the same dice.
        t->GetValue();
        StyledTextPtr text;
        t->Show(text, showResult, false);
        return TermTest::notation(text);
    }
    // Hands back the runs themselves, with totals, for checks on size, weight or exact colour.
    static StyledTextPtr styledTerm(const DiceValuePtr &t)
    {
        t->GetValue();
        StyledTextPtr text;
        t->Show(text, true, false);
        return text;
    }
};

TEST_F(TermDisplayTest, DiceTermColours)
{
    feed({5, 2, 4});
    const DiceValuePtr t = term(QStringLiteral("3d6"));
    EXPECT_EQ(showTerm(t), "k:3d6|K:(|G:5|k:, |G:4|k:, |G:2|K:)|k:=|R:11");
    EXPECT_EQ(showTerm(t, false), "k:3d6|K:(|G:5|k:, |G:4|k:, |G:2|K:)");

    t->Drop(true);
    EXPECT_EQ(showTerm(t), "y:3d6|y:(|y:5|y:, |y:4|y:, |y:2|y:)|y:=|y:11");
    t->Drop(false);
    // The drop has been taken back by now, so no grey is left. Highlighting turns each run to g or
    // G: brackets and total stay bold, while the dice go from bold G to plain g.
    t->SetUnderline(true);
    EXPECT_EQ(showTerm(t), "g:3d6|G:(|g:5|g:, |g:4|g:, |g:2|G:)|g:=|G:11");
}

TEST_F(TermDisplayTest, DroppedDiceOfADropCountAreGrey)
{
    // The lowest die, 1, leaves the total, 6+5+3=14, and is the only grey run, because the term
    // itself still counts.
    feed({1, 6, 3, 5});
    EXPECT_EQ(showTerm(term(QStringLiteral("4d6~1"))), "k:4d6~1|K:(|G:6|k:, |G:5|k:, |G:3|k:, |y:1|K:)|k:=|R:14");
}

TEST_F(TermDisplayTest, TermsWrittenWithoutADShowTheirTextAsStored)
{
    // The first set, 1+1+1, fails the bound and is rolled again as three sixes. Each six adds a
    // die for which nothing is fed, so only the start of the working can be compared.
    feed({1, 1, 1, 6, 6, 6});
    EXPECT_TRUE(showTerm(term(QStringLiteral("3m6>10"))).startsWith("k:3m6|K:("));
    EXPECT_EQ(showTerm(term(QStringLiteral("5"))), "k:5");
    EXPECT_EQ(showTerm(term(QStringLiteral("\"hello\""))), "k:|b:hello");
    EXPECT_EQ(showTerm(term(QStringLiteral("#bell.wav#"))), QString());
}

TEST_F(TermDisplayTest, GaveUpNoticeStaysBoldRed)
{
    // A four-sided die can never pass 10, so the rerolls run on until the limit of 1000 ends them,
    // whatever is drawn.
    const DiceValuePtr t = term(QStringLiteral("1d4>10"));
    t->GetValue();
    t->Drop(true);
    const StyledTextPtr text = styledTerm(t);
    // The notice comes after the total, so it is the last run; the first run shows that the rest
    // did turn grey.
    const StyleRunPtr last = text->StyleRun(text->StyleRunCount() - 1);
    EXPECT_EQ(last->Text(), QStringLiteral("\n -- Gave up after 1000 rolls. --\n"));
    EXPECT_EQ(last->TextColor(), Color(255, 0, 0));
    EXPECT_TRUE(last->Bold());
    EXPECT_EQ(text->StyleRun(0)->TextColor(), Color(136, 136, 136));
}

TEST_F(TermDisplayTest, BracketDisplay)
{
    // The repetition with the 1 is dropped and turns grey down to its own brackets, leaving
    // 6+4+2=12.
    feed({2, 6, 4, 1});
    EXPECT_EQ(showTerm(term(QStringLiteral("4[d6]~1 \"note\""))),
              "k:4|k:[|k:1d6|K:(|G:6|K:)|k:\n|k:1d6|K:(|G:4|K:)|k:\n|k:1d6|K:(|G:2|K:)|k:\n"
              "|y:1d6|y:(|y:1|y:)|k:]~1|k: |b:note|k:=|R:12");
    const DiceValuePtr dropped = term(QStringLiteral("2[3]"));
    dropped->GetValue();
    dropped->Drop(true);
    // The count roll is not reached by the drop; the separators are the roll's own.
    EXPECT_EQ(showTerm(dropped), "k:2|y:[|y:3|k:\n|y:3|y:]|y:=|y:6");
}

TEST_F(TermDisplayTest, MethodDisplays)
{
    // The first ResultOnly takes 3 and 4, the second 1 and 2. Hide then runs past the fed draws,
    // which does no harm since its dice are not shown.
    feed({3, 4, 1, 2, 3});
    EXPECT_EQ(showTerm(term(QStringLiteral("ResultOnly[2d6]"))), "k:7|k:=|R:7");
    EXPECT_EQ(showTerm(term(QStringLiteral("ResultOnly[2d6]")), false), "k:3");
    EXPECT_EQ(showTerm(term(QStringLiteral("Hide[3d6]\"quiet\""))), "b:quiet");
    EXPECT_EQ(showTerm(term(QStringLiteral("Hide[3d6]"))), QString());
}

TEST_F(TermDisplayTest, ReferenceWithoutWorkingShowsItsNameGrey)
{
    // The name is grey here although the term was not dropped, and a leading minus keeps its
    // normal colour.
    EXPECT_EQ(showTerm(term(QStringLiteral("$hp$"))), "y:$hp$");
    EXPECT_EQ(showTerm(term(QStringLiteral("-$hp$"))), "k:-|y:$hp$");
}

TEST_F(TermDisplayTest, QuotedTextsKeepTheirOwnColoursOrTurnBlue)
{
    // Neighbouring quoted texts are joined by a space into a single run.
    const DiceValuePtr plain = term(QStringLiteral("2 \"one\" \"two\""));
    EXPECT_EQ(showTerm(plain), "k:2  |k: |b:one two");

    EXPECT_EQ(showTerm(term(QStringLiteral("\"<b>big</b> and <i>slanted</i>\""))), "k:|B:big|b: and |b/:slanted");

    const StyledTextPtr coloured =
        styledTerm(term(QStringLiteral("\"<font size=20 color=#FF0000>red</font> rest\"")));
    EXPECT_EQ(TermTest::notation(coloured), "k:|r:red|n: rest");
    EXPECT_EQ(coloured->StyleRun(1)->Size(), 20);

    // A size without a colour is not kept: the text turns blue at size 12, whereas the same size
    // given along with a colour stays 20.
    const StyledTextPtr sized = styledTerm(term(QStringLiteral("\"<font size=20>big</font>\"")));
    EXPECT_EQ(TermTest::notation(sized), "k:|b:big");
    EXPECT_EQ(sized->StyleRun(1)->Size(), 12);

    // A drop overrides the text's own colour but not its size.
    const DiceValuePtr dropped = term(QStringLiteral("\"<font size=20 color=#FF0000>red</font> rest\""));
    dropped->GetValue();
    dropped->Drop(true);
    const StyledTextPtr grey = styledTerm(dropped);
    EXPECT_EQ(TermTest::notation(grey), "y:|y:red|y: rest");
    EXPECT_EQ(grey->StyleRun(1)->Size(), 20);
}

TEST_F(TermDisplayTest, NegatedTermsShowTheirSign)
{
    feed({4, 3});
    EXPECT_EQ(showTerm(term(QStringLiteral("-2d6"))), "k:-|k:2d6|K:(|G:4|k:, |G:3|K:)|k:=|R:-7");
    EXPECT_EQ(showTerm(term(QStringLiteral("-[2+3]")), false), "k:-|k:[|k:2|k:\n|k:+|k:3|k:]");
}

} // namespace

TEST_F(TermDisplayTest, RunsFollowEveryChangeOfTheChatTextSize)
{
    const QString key = QStringLiteral("ChatTextSize");
    // Rolled once and shown three times, so the size must be picked up on showing, not on rolling.
    // The text mixes repetitions, a quoted text, a condition and two expressions to give many
    // kinds of run. No draws are fed because only sizes are compared.
    const RollPtr r = roll(QStringLiteral("4[d6]~1 \"hit\" if >= 1 then +1d4 else -2 end; 3d6+2"));
    struct Change {
        const char *how;
        int size;
        std::function<void()> apply;
    };
    // The order matters: each entry starts from the size the one before left. The last goes past
    // the setter, so a size remembered from the setter would show up as 16 instead of 9.
    const std::vector<Change> changes = {
        {"as stored", 12, [] {}},
        {"through the setter", 16, [&] { XMLPreferences::SetPrefInteger(key, 16, false); }},
        {"in the store itself", 9, [&] { XMLPreferences::prefs()->setValue(key, qint32(9)); }},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.how);
        change.apply();
        StyledTextPtr text;
        r->Show(text, true, false);
        int divider = 0;
        for (int i = 0; i < text->StyleRunCount(); ++i) {
            const StyleRunPtr run = text->StyleRun(i);
            SCOPED_TRACE(run->Text().toStdString());
            // The divider between expressions keeps its own size.
            if (run->Text().contains(QStringLiteral("------"))) {
                ++divider;
                EXPECT_EQ(run->Size(), 10);
            } else {
                EXPECT_EQ(run->Size(), change.size);
            }
        }
        // Two expressions have one divider. Counting it makes sure the exception above was met
        // exactly once and did not excuse other runs.
        EXPECT_EQ(divider, 1);
    }
    // Puts back the size that other tests here expect, such as the 12 of a sized text. The checks
    // above are EXPECTs, so this line is reached even when they fail.
    XMLPreferences::SetPrefInteger(key, 12, false);
}
