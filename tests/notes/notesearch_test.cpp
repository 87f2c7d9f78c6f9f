// Searching a note document: parsing the terms, which notes are found, and
// the steps of Find Again.
#include "notes/notetestsupport.h"

#include "notes/notesearch.h"

using namespace notetest;

namespace {

// Each test builds a small note tree, starts a search with Begin, and checks what the search
// object reports or walks its matches with Next. Begin replaces the terms and results of the
// search before it, and several tests rely on this by reusing one object. Next hands out one step
// per call. A null note marks the end of the round and comes with a beep, after which stepping
// starts over from the first match.
class NoteSearchTest : public ::testing::Test
{
protected:
    NoteEnvironment env;
    NoteSearch search;

    // The steps until the first beep, as "note:start" ("note" for an And step).
    QStringList steps(int limit = 20)
    {
        QStringList out;
        // The limit keeps a search that fails to stop from hanging the test.
        for (int i = 0; i < limit; ++i) {
            const NoteSearch::Step step = search.Next();
            // This call has already used up the beep, so the caller's next Next() begins a new
            // round.
            if (!step.note)
                return out;
            // A negative selStart means the step shows a whole note and no particular occurrence.
            out.append(step.selStart < 0 ? step.note->Name : step.note->Name + ":" + QString::number(step.selStart));
        }
        return out;
    }
};

} // namespace

TEST_F(NoteSearchTest, ParsesTermsAndSeparators)
{
    const NoteClassPtr root = tree({"A"});
    struct Case {
        QString text;
        bool isAnd, isOr;
        QStringList terms;
    };
    // A separator needs a term on both sides, so "And more" stays one term. In the last case the
    // empty piece between the two separators is dropped, leaving "a" and "b".
    const std::vector<Case> cases = {
        {"cats and dogs", true, false, {"cats", "dogs"}},
        {"cats OR dogs Or mice", false, true, {"cats", "dogs", "mice"}},
        {"And more", false, false, {"And more"}},
        {"more And", false, false, {"more And"}},
        {"a And  And b", true, false, {"a", "b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        search.Begin(c.text, root);
        EXPECT_EQ(search.IsAnd(), c.isAnd);
        EXPECT_EQ(search.IsOr(), c.isOr);
        EXPECT_EQ(search.Terms(), c.terms);
    }
}

TEST_F(NoteSearchTest, BothAndAndOrIsRefusedKeepingFound)
{
    // The note's text is "text of cat", so the first search succeeds.
    const NoteClassPtr root = tree({"cat"});
    ASSERT_EQ(search.Begin("cat", root), NoteSearch::Start::Found);
    EXPECT_EQ(search.Begin("cat And dog Or bird", root), NoteSearch::Start::BothAndOr);
    EXPECT_TRUE(search.Found());
    EXPECT_TRUE(search.Terms().isEmpty());
    EXPECT_FALSE(search.IsAnd() || search.IsOr());
    EXPECT_FALSE(search.Next().note); // nothing left to show: beep
    EXPECT_EQ(env.beeps, 1);
}

TEST_F(NoteSearchTest, FindsTextsAtAnyDepthNeverNamesOrTheRoot)
{
    const NoteClassPtr root = tree({"A", ".A1", "..deep", "B"});
    at(root, "A/A1/deep")->sNote->SetText("the dragon sleeps");
    // Renamed after the tree was built, so its text is still "text of B" and only the name holds
    // the word.
    at(root, "B")->Name = "dragon in the name";
    at(root, "A")->sNote.reset(); // not tested, but its sub-notes are
    at(root, "A/A1")->sNote->SetText("a DRAGON");
    root->sNote->SetText("dragon");
    ASSERT_EQ(search.Begin("dragon", root), NoteSearch::Start::Found);
    ASSERT_EQ(search.Results().size(), 2);
    // A note comes before its own sub-notes.
    EXPECT_EQ(search.Results().at(0), at(root, "A/A1"));
    EXPECT_EQ(search.Results().at(1), at(root, "A/A1/deep"));
    EXPECT_EQ(search.Begin("unicorn", root), NoteSearch::Start::Nothing);
    EXPECT_FALSE(search.Found());
}

TEST_F(NoteSearchTest, StepsThroughEveryOccurrence)
{
    struct Case {
        const char *name;
        QString text;
        QString query;
        QStringList steps;
    };
    // The search moves on by one character, not by the term's length, so "aa" in "aaaa" is found
    // at 0, 1 and 2.
    const std::vector<Case> cases = {
        {"two occurrences", "ab xab", "ab", {"N:0", "N:4", "M:0"}},
        {"overlapping", "aaaa", "aa", {"N:0", "N:1", "N:2"}},
        {"or, nearest first", "cat cat elephant", "cat Or elephant", {"N:0", "N:4", "N:8"}},
        {"one character", "a-a", "a", {"N:0", "N:2", "M:0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const NoteClassPtr root = tree({"N", "M"});
        at(root, "N")->sNote->SetText(c.text);
        // The first word of the query makes M a match too, so each case has a second note to go on
        // to.
        at(root, "M")->sNote->SetText(c.query.section(' ', 0, 0));
        ASSERT_EQ(search.Begin(c.query, root), NoteSearch::Start::Found);
        // Only the listed steps are compared; some cases leave out M's.
        EXPECT_EQ(steps().mid(0, c.steps.size()), c.steps);
        while (search.Next().note) {
        }
        EXPECT_EQ(search.NotePointer(), 0); // after the beep, back to the start
    }
}

TEST_F(NoteSearchTest, AndStepsNoteByNoteThenWraps)
{
    const NoteClassPtr root = tree({"A", "B", "C"});
    at(root, "A")->sNote->SetText("red apple");
    at(root, "B")->sNote->SetText("green apple");
    // The terms may stand in either order.
    at(root, "C")->sNote->SetText("apple, red");
    ASSERT_EQ(search.Begin("apple And red", root), NoteSearch::Start::Found);
    EXPECT_EQ(steps(), (QStringList{"A", "C"}));
    EXPECT_EQ(env.beeps, 1);
    EXPECT_EQ(search.Next().note, at(root, "A"));
}

TEST_F(NoteSearchTest, CancelForgetsTheResults)
{
    const NoteClassPtr root = tree({"A"});
    search.Begin("text", root);
    search.Cancel();
    EXPECT_FALSE(search.Found());
    EXPECT_TRUE(search.Results().isEmpty());
    EXPECT_TRUE(search.Terms().isEmpty());
}

TEST_F(NoteSearchTest, LongSearchTextAndBigNoteStayQuick)
{
    const NoteClassPtr root = tree({"A"});
    // The match lies behind 1,048,576 other characters.
    at(root, "A")->sNote->SetText(QString(1 << 20, u'x') + "needle");
    EXPECT_EQ(search.Begin(QString(10240, u'y'), root), NoteSearch::Start::Nothing);
    ASSERT_EQ(search.Begin("needle", root), NoteSearch::Start::Found);
    EXPECT_EQ(search.Next().selStart, 1 << 20);
}
