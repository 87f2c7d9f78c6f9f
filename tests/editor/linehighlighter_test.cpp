/*
 * Drives a LineHighlighter over a small text and checks which lines it highlights again after an
 * edit and what it does to folds. The table of changed lines is shared: a test inserts line
 * indexes and the highlighter takes them out as it works. It sends a message with code 1 for a
 * highlighted line and code 0 when the table is done, and it asks its owner to invalidate lines.
 * The usual order is load, edit, insert the changed line, run to the done message, then compare.
 */
#include "editortestsupport.h"

#include "editor/linehighlighter.h"
#include "support/steppedclock.h"
#include "support/waitfor.h"

#include <QTest>

using EditorTest::Recorder;

namespace {

using EditorTest::s;

using EditorTest::red;

// An owner with folding switched on that keeps the indexes it was asked to invalidate, in the
// order of the calls.
class FakeField : public HighlighterOwner
{
public:
    bool EnableLineFoldings() const override { return folding; }
    void InvalidateLine(int index) override { invalidated.push_back(index); }
    bool folding = true;
    std::vector<int> invalidated;
};

// A definition with a /* */ comment and Sub … End blocks.
HighlightDefinitionPtr testDefinition()
{
    auto def = std::make_shared<HighlightDefinition>();
    auto comment = std::make_shared<HighlightContext>(false, true);
    comment->Name = s("Comment");
    comment->StartRegEx = s("/\\*");
    comment->EndRegEx = s("\\*/");
    comment->HighlightColor = red;
    def->addContext(comment);
    // Both markers are anchored to the start of the line, so "Sub a" opens a block and "Zub a"
    // does not.
    def->addBlockStartMarker(s("^Sub\\b"), 1);
    def->addBlockEndMarker(s("^End\\b"));
    return def;
}

// Holds the buffer, the lines, the table and the highlighter together. The message centre is
// shared by the whole process, so it is reset before and after each test.
class HighlighterTest : public ::testing::Test
{
protected:
    void SetUp() override { MessageCenter::resetForTests(); }
    void TearDown() override
    {
        // The highlighter is stopped before the message centre is reset and the recorder goes
        // away. The pointer is null if a test ends before creating one.
        if (highlighter)
            highlighter->Kill();
        MessageCenter::resetForTests();
    }

    // Puts each line into the table, so that the first run highlights the whole text. The recorder
    // still holds that run's messages on return; edit() or the test itself clears them.
    void load(const QString &text, HighlightDefinitionPtr definition = testDefinition())
    {
        buffer->setText(text);
        lines = std::make_shared<LineManager>(buffer, 4);
        lines->setText(buffer->Length());
        for (int i = 0; i < lines->Count(); ++i)
            changed->insert(i);
        highlighter = LineHighlighter::create(field, std::move(definition), changed, buffer, lines);
        MessageCenter::registerForMessage(&recorder, Variant(highlighter));
        runToDone();
    }
    void runToDone()
    {
        // The count is taken before Run(), because earlier done messages may still be recorded and
        // this run has to add a new one. A timeout fails the test but returns from this function
        // alone, so the caller goes on.
        const int before = recorder.count(0);
        highlighter->Run();
        ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.count(0) > before; }, vl::test::kWaitMs));
    }
    // Changes the buffer, then the lines, and forgets what was recorded so far. It does not touch
    // the table: the test inserts the changed line itself.
    void edit(int offset, int count, const QString &text)
    {
        buffer->replace(offset, count, text);
        lines->replace(offset, count, text);
        recorder.received.clear();
        field->invalidated.clear();
    }
    // The line indexes carried by the code 1 messages, in order of arrival and with repeats kept,
    // so a line highlighted twice would show up twice.
    std::vector<int> highlightedLines() const
    {
        std::vector<int> out;
        for (const auto &r : recorder.received)
            if (r.code == 1)
                out.push_back(r.info2.toInteger());
        return out;
    }
    // Tells a comment by its red text, which works because the comment context is what the test
    // definition colours red. A column that no segment covers gives false.
    bool inComment(int line, int column) const
    {
        for (const TextSegment &seg : lines->getLine(line)->words())
            if (seg.inRange(column))
                return seg.textColor == red;
        return false;
    }

    std::shared_ptr<GapBuffer> buffer = std::make_shared<GapBuffer>();
    LineManagerPtr lines;
    // The test owns the field; one test lets go of it to see how the highlighter behaves without
    // an owner.
    std::shared_ptr<FakeField> field = std::make_shared<FakeField>();
    std::shared_ptr<ChangedLines> changed = std::make_shared<ChangedLines>();
    LineHighlighterPtr highlighter;
    Recorder recorder;
};

TEST_F(HighlighterTest, EmptyTableSendsOnlyTheDoneMessage)
{
    load(s("a\nb"));
    // load() has already emptied the table, so the second run finds nothing to highlight.
    recorder.received.clear();
    runToDone();
    EXPECT_EQ(recorder.codes(), std::vector<int>{0});
}

TEST_F(HighlighterTest, WithoutDefinitionTheTableIsEmptiedSilently)
{
    buffer->setText(s("a\nb"));
    lines = std::make_shared<LineManager>(buffer, 4);
    lines->setText(buffer->Length());
    changed->insert(0);
    // Creating the highlighter is enough to empty the table; Run() is not called here. The wait
    // below leaves time for a late message to arrive.
    highlighter = LineHighlighter::create(field, nullptr, changed, buffer, lines);
    MessageCenter::registerForMessage(&recorder, Variant(highlighter));
    EXPECT_TRUE(changed->empty());
    EXPECT_FALSE(highlighter->isRunning());
    QTest::qWait(80);
    EXPECT_TRUE(recorder.received.empty());
}

TEST_F(HighlighterTest, LinesBeyondTheTableAreDropped)
{
    load(s("a\nb"));
    recorder.received.clear();
    // The text has two lines, so index 40 is taken out of the table without a code 1 message.
    changed->insert(40);
    runToDone();
    EXPECT_EQ(recorder.codes(), std::vector<int>{0});
    EXPECT_TRUE(changed->empty());
}

TEST_F(HighlighterTest, GoneFieldLeavesTheTableAlone)
{
    load(s("a\nb"));
    field.reset();
    changed->insert(1);
    highlighter->Run();
    EXPECT_FALSE(highlighter->isRunning());
    EXPECT_EQ(changed->size(), 1u);
}

TEST_F(HighlighterTest, TypingInAPlainLineHighlightsThatLineAlone)
{
    load(s("a\nb\nc\nd"));
    edit(2, 0, s("x"));
    changed->insert(1);
    runToDone();
    EXPECT_EQ(highlightedLines(), std::vector<int>{1});
}

TEST_F(HighlighterTest, OpeningACommentColoursTheLinesUpToItsEnd)
{
    load(s("a\nb\nc */ d\ne\nf"));
    ASSERT_FALSE(inComment(1, 0));
    edit(0, 0, s("/*"));
    changed->insert(0);
    runToDone();
    EXPECT_TRUE(inComment(1, 0));
    EXPECT_TRUE(inComment(2, 0));
    EXPECT_FALSE(inComment(2, 5));
    EXPECT_FALSE(inComment(3, 0));
    // The walk ends on the closing line and queues the one after it.
    EXPECT_EQ(highlightedLines(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(field->invalidated, std::vector<int>{3});
}

TEST_F(HighlighterTest, RemovingTheOpeningUncoloursTheLinesThatEndedInIt)
{
    load(s("/*a\nb\nc\nd */\ne"));
    ASSERT_TRUE(inComment(2, 0));
    edit(0, 2, QString());
    changed->insert(0);
    runToDone();
    EXPECT_FALSE(inComment(1, 0));
    EXPECT_FALSE(inComment(2, 0));
    EXPECT_FALSE(inComment(3, 0));
    EXPECT_EQ(highlightedLines(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(field->invalidated, std::vector<int>{3});
}

TEST_F(HighlighterTest, OpenCommentOnTheLastLineEndsTheWalk)
{
    load(s("a\nb"));
    edit(2, 0, s("/*"));
    changed->insert(1);
    runToDone();
    EXPECT_EQ(highlightedLines(), std::vector<int>{1});
    // There is no line after the open comment to queue, so the owner is not asked for anything.
    EXPECT_TRUE(field->invalidated.empty());
}

TEST_F(HighlighterTest, FoldedBlockWhoseStartNoLongerMatchesIsUnfolded)
{
    load(s("Sub a\nx\nEnd\ny"));
    ASSERT_EQ(lines->toggleLineFolding(0), 0);
    ASSERT_FALSE(lines->getLine(1)->visible);
    // Turns "Sub a" into "Zub a". The fold is opened so that its lines do not stay hidden, while
    // the isBlockStart mark stays set.
    edit(0, 1, s("Z"));
    changed->insert(0);
    runToDone();
    EXPECT_FALSE(lines->getLine(0)->folded);
    EXPECT_TRUE(lines->getLine(1)->visible);
    EXPECT_TRUE(lines->getLine(0)->isBlockStart);
}

TEST_F(HighlighterTest, BlockStartInsideAFoldedBlockFoldsToo)
{
    load(s("Sub a\nSub b\nx\nEnd\nEnd\ny"));
    lines->toggleLineFolding(0);
    ASSERT_FALSE(lines->getLine(1)->folded);
    changed->insert(1);
    runToDone();
    EXPECT_TRUE(lines->getLine(1)->folded);
}

TEST_F(HighlighterTest, EditedBlockStartKeepsEveryLineShownWhetherOrNotAnotherBlockIsFolded)
{
    // The second block is never closed: its end is nowhere to be found.
    load(s("Sub a\nx\nEnd\nSub b\ny\nz"));
    const auto shown = [this] {
        std::vector<bool> out;
        for (int i = 0; i < lines->Count(); ++i)
            out.push_back(lines->getLine(i)->visible && !lines->getLine(i)->folded);
        return out;
    };
    edit(lines->getLine(3)->offset + 5, 0, s("b"));
    changed->insert(3);
    runToDone();
    EXPECT_EQ(shown(), std::vector<bool>(6, true));
    EXPECT_TRUE(lines->getLine(3)->isBlockStart);
    ASSERT_EQ(lines->toggleLineFolding(0), 0);
    edit(lines->getLine(3)->offset + 5, 1, QString());
    changed->insert(3);
    runToDone();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true, true, true}));
    EXPECT_TRUE(lines->getLine(0)->folded);
    EXPECT_FALSE(lines->getLine(3)->folded);
}

TEST_F(HighlighterTest, LongTextIsHighlightedInSlices)
{
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += s("line /* c */ more\n");
    buffer->setText(text);
    lines = std::make_shared<LineManager>(buffer, 4);
    lines->setText(buffer->Length());
    for (int i = 0; i < lines->Count(); ++i)
        changed->insert(i);
    // Run() is not called: the new highlighter is already running because the table has lines in
    // it. The loop below drives it slice by slice instead of waiting for the event loop.
    highlighter = LineHighlighter::create(field, testDefinition(), changed, buffer, lines);
    highlighter->setSliceBudget(200);
    MessageCenter::registerForMessage(&recorder, Variant(highlighter));
    int slices = 0;
    {
        // Each look at the clock a slice's budget later: a line spends it,
        // on the fastest machine too.
        vl::test::SteppedClock clock(200);
        // The bound on the number of slices turns a highlighter that never finishes into a failed
        // check instead of a hang.
        while (highlighter->isRunning() && slices < 100000) {
            highlighter->runSlice();
            ++slices;
        }
    }
    EXPECT_GT(slices, 1);
    // The 3000 lines and the empty one after the last line end are highlighted once each, however
    // the slices fall. In the last check, column 8 is the c inside the comment.
    EXPECT_EQ(recorder.count(1), lines->Count());
    EXPECT_TRUE(inComment(2999, 8));
}

} // namespace
