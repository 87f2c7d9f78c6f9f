/*
 * Checks that the line manager's lines stay in step with the buffer through loading and editing. A
 * test loads a text, applies an edit to the buffer and the lines, and compares the lines as
 * strings of start, length and line-end length. Messages are checked as well: code 1 carries the
 * line count, code 2 the lines made or changed, code 3 the index of the longest line and code 4
 * the symbols of removed lines. Lengths include the line end. The last large test compares random
 * edits with a fresh split of the text.
 */
#include "editortestsupport.h"
#include "support/waitfor.h"

#include <QCoreApplication>
#include <QTest>
#include <algorithm>
#include <random>

using EditorTest::LinesFixture;

namespace {

using EditorTest::s;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class LineManagerTest : public LinesFixture
{
};

TEST_F(LineManagerTest, EmptyTextIsOneEmptyLine)
{
    buffer->setText(QString());
    lines = std::make_shared<LineManager>(buffer, 4);
    // The recorder is registered before setText so that it hears the messages of the first split.
    MessageCenter::registerForMessage(&recorder, Variant(lines));
    lines->setText(0);
    EXPECT_EQ(layout(), QStringList{s("0,0,0")});
    EXPECT_EQ(lines->longestLineIndex(), -1);
    // The line is told first, then the count of 1, then the longest line. An empty text has no
    // longest line, hence -1.
    ASSERT_EQ(recorder.codes(), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(recorder.received[1].info2.toInteger(), 1);
    EXPECT_EQ(recorder.received[2].info2.toInteger(), -1);
}

TEST_F(LineManagerTest, LinesMadeTogetherAreToldInOneNotice)
{
    // A new text of many lines and a paste of several: one notice each, with
    // the first line and the number of lines.
    std::vector<std::pair<int, int>> runs;
    recorder.onReceive = [&](Message &m) {
        // Info 2 is the first line of the run and info 4 the number of lines; a nil info 4 stands
        // for a single line.
        if (m.Info(1).toInteger() == 2)
            runs.emplace_back(m.Info(2).toInteger(), m.Info(4).isNil() ? 1 : m.Info(4).toInteger());
    };
    QString text;
    for (int i = 0; i < 100000; ++i)
        text += s("line\r\n");
    buffer->setText(text);
    lines = std::make_shared<LineManager>(buffer, 4);
    MessageCenter::registerForMessage(&recorder, Variant(lines));
    lines->setText(buffer->Length());
    EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{0, 100001}}));
    EXPECT_EQ(lines->lineEnding, s("\r\n"));

    runs.clear();
    edit(6, 0, s("a\nb\nc"));
    EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{1, 3}}));
    EXPECT_EQ(lines->Count(), 100003);
}

TEST_F(LineManagerTest, LineEndsAreCrLfAndCrLf)
{
    struct Case {
        const char *text;
        QStringList layout;
        const char *ending;
    };
    // The layout entries read start, length, line-end length. LF followed by CR is two line ends,
    // so "a\n\rb" has three lines. The last line end of the text decides lineEnding, and a text
    // without one gives CR here.
    const Case cases[] = {
        {"a\r\nb\n", {s("0,3,2"), s("3,2,1"), s("5,0,0")}, "\n"},
        {"a\rb", {s("0,2,1"), s("2,1,0")}, "\r"},
        {"a\n\rb", {s("0,2,1"), s("2,1,1"), s("3,1,0")}, "\r"},
        {"ab", {s("0,2,0")}, "\r"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        load(s(c.text));
        EXPECT_EQ(layout(), c.layout);
        EXPECT_EQ(lines->lineEnding, s(c.ending));
    }
}

TEST_F(LineManagerTest, LineOfAnOffset)
{
    load(s("a\r\nb\n"));
    const std::pair<int, int> cases[] = {{0, 0}, {3, 1}, {4, 1}, {5, 2}, {2, 0}, {-1, -1}, {1, 0}};
    for (const auto &[offset, line] : cases)
        EXPECT_EQ(lines->getLineNumberForOffset(offset, 0), line) << offset;
    load(s("ab\ncd"));
    EXPECT_EQ(lines->getLineNumberForOffset(5, 0), 1);
}

TEST_F(LineManagerTest, TypingOneCharacterLengthensItsLineAndMovesTheRest)
{
    load(s("abcdef\ncd\nef"));
    edit(8, 0, s("x"));
    EXPECT_EQ(layout(), (QStringList{s("0,7,1"), s("7,4,1"), s("11,2,0")}));
    EXPECT_EQ(recorder.codes(), std::vector<int>{2});
    EXPECT_EQ(recorder.received[0].info2.toInteger(), 1);
}

TEST_F(LineManagerTest, TypingReturnSplitsTheLineAndTellsTheNewCount)
{
    load(s("abcd\nef"));
    // The lone CR is a line end, so "abcd\n" becomes "ab\r" and "cd\n". The count is told once and
    // comes last.
    edit(2, 0, s("\r"));
    EXPECT_EQ(layout(), (QStringList{s("0,3,1"), s("3,3,1"), s("6,2,0")}));
    EXPECT_EQ(recorder.count(1), 1);
    EXPECT_EQ(recorder.received.back().code, 1);
    EXPECT_EQ(recorder.received.back().info2.toInteger(), 3);
}

TEST_F(LineManagerTest, DeletingALineEndJoinsTheLinesAndMayMakeTheLongest)
{
    load(s("abc\ndefg\nhijkl\n"));
    ASSERT_EQ(lines->longestLineIndex(), 2);
    // Removing the LF at offset 3 makes "abcdefg\n" of length 8, longer than the 6 of "hijkl\n".
    // The longest index therefore moves from 2 to 0 although that line was not touched.
    edit(3, 1, QString());
    EXPECT_EQ(layout(), (QStringList{s("0,8,1"), s("8,6,1"), s("14,0,0")}));
    EXPECT_EQ(lines->longestLineIndex(), 0);
    EXPECT_EQ(lines->longestLineLength(), 8);
    EXPECT_EQ(recorder.received.back().code, 1);
    bool toldLongest = false;
    for (const auto &r : recorder.received)
        toldLongest |= r.code == 3 && r.info2.toInteger() == 0;
    EXPECT_TRUE(toldLongest);
}

TEST_F(LineManagerTest, RemovingTheLongestLinesRescans)
{
    load(s("ab\nabcdefgh\nabcdefghi\nabcd\n"));
    // The 19 characters are the lines of length 9 and 10, the two longest. Neither can serve as
    // the new maximum, so it has to come from the lines that remain: "abcd\n" with 5.
    edit(3, 19, QString());
    EXPECT_EQ(layout(), (QStringList{s("0,3,1"), s("3,5,1"), s("8,0,0")}));
    EXPECT_EQ(lines->longestLineIndex(), 1);
    EXPECT_EQ(lines->longestLineLength(), 5);
    ASSERT_GE(recorder.count(3), 1);
}

TEST_F(LineManagerTest, LongestIndexMovesWithItsLine)
{
    load(s("a\nbbbbbbbb\nc"));
    ASSERT_EQ(lines->longestLineIndex(), 1);
    // Two lines go in above the longest one, so its index moves from 1 to 3 while its length stays
    // 9. Removing them moves it back.
    edit(0, 0, s("x\ny\n"));
    EXPECT_EQ(lines->longestLineIndex(), 3);
    EXPECT_EQ(lines->getLongestLine()->length(), 9);
    edit(0, 4, QString());
    EXPECT_EQ(lines->longestLineIndex(), 1);
}

// Edits next to a CR LF pair must keep the pair one line end.
TEST_F(LineManagerTest, CharacterBetweenCrAndLfSplitsThePair)
{
    struct Case {
        const char *name;
        const char *text;
        int offset;
        int count;
        const char *insert;
        QStringList layout;
    };
    const Case cases[] = {
        {"typed between CR and LF", "a\r\nb", 2, 0, "x", {s("0,2,1"), s("2,2,1"), s("4,1,0")}},
        {"LF deleted after CR", "a\r\nb", 2, 1, "", {s("0,2,1"), s("2,1,0")}},
        {"LF typed after a lone CR", "a\rb", 2, 0, "\n", {s("0,3,2"), s("3,1,0")}},
        {"character between CR and LF deleted", "a\rx\nb", 2, 1, "", {s("0,3,2"), s("3,1,0")}},
        {"CR deleted before LF", "a\r\nb", 1, 1, "", {s("0,2,1"), s("2,1,0")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        load(s(c.text));
        edit(c.offset, c.count, s(c.insert));
        EXPECT_EQ(layout(), c.layout);
    }
}

TEST_F(LineManagerTest, RemovalCountPastTheEndIsCut)
{
    load(s("ab\ncd"));
    // Only four characters follow offset 1, so the count is cut to 4 and "a" remains without a
    // line end.
    edit(1, 1000, QString());
    EXPECT_EQ(layout(), QStringList{s("0,1,0")});
}

TEST_F(LineManagerTest, RemovalEndingAtALineEndMergesTheNextLine)
{
    load(s("ab\ncd\nef"));
    edit(1, 2, QString());
    EXPECT_EQ(layout(), (QStringList{s("0,4,1"), s("4,2,0")}));
    EXPECT_EQ(buffer->getText(0, 4), s("acd\n"));
}

TEST_F(LineManagerTest, SymbolsOfRemovedLinesAreToldAtOnceOrQueued)
{
    load(s("a\nb\nc\nd\ne\n"));
    for (int i = 0; i < 5; ++i) {
        // One name per line, so the keys in the message show which lines were counted as removed.
        lines->getLine(i)->LineSymbols = std::make_shared<Dictionary>();
        lines->getLine(i)->LineSymbols->setValue(QStringLiteral("sym%1").arg(i), Variant());
    }
    edit(0, 6, QString()); // lines 0 to 3 go: more than three lines, queued
    EXPECT_EQ(recorder.count(4), 0);
    // The notice is waiting in the queue and reaches the recorder once the event loop runs.
    EXPECT_EQ(MessageCenter::queuedCount(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.count(4) == 1; }, vl::test::kWaitMs));
    const auto names = recorder.received.back().info2.as<Dictionary>();
    ASSERT_TRUE(names);
    EXPECT_EQ(names->keys(), (QStringList{s("sym0"), s("sym1"), s("sym2"), s("sym3")}));
    recorder.received.clear();
    edit(0, 2, QString()); // lines 0 and 1 (d and e): sent at once
    EXPECT_EQ(recorder.count(4), 1);
}

TEST_F(LineManagerTest, PastingAtTheEndOfAFoldedLineUnfoldsIt)
{
    load(s("Sub\nx\nEnd\ny"));
    lines->getLine(0)->isBlockStart = true;
    lines->getLine(2)->isBlockEnd = true;
    ASSERT_EQ(lines->toggleLineFolding(0), 0);
    // One character typed at the end of the folded line keeps the fold, while the two characters
    // put in at once below open it.
    edit(3, 0, s("x"));
    EXPECT_TRUE(lines->getLine(0)->folded);
    edit(4, 0, s("ab"));
    EXPECT_FALSE(lines->getLine(0)->folded);
    EXPECT_TRUE(lines->getLine(1)->visible);
}

TEST_F(LineManagerTest, AllLinesMarkedChangedAndDirtyMarksCleared)
{
    load(s("a\nb\nc"));
    lines->MarkAllLinesAsChanged();
    // Here the lines are told one by one, not as a single run, and info 3 carries the line record
    // itself.
    EXPECT_EQ(recorder.codes(), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(recorder.received[2].info3.as<TextLine>(), lines->getLine(2));
    EXPECT_TRUE(lines->getLine(1)->isDirty);
    lines->clearDirtyLines();
    EXPECT_FALSE(lines->getLine(1)->isDirty);
    edit(2, 0, s("x"));
    EXPECT_TRUE(lines->getLine(1)->isDirty);
    EXPECT_FALSE(lines->getLine(0)->isDirty);
}

TEST_F(LineManagerTest, LinesFirstShownAfterDirtyMarksClearedAreCleanUnlessEditedSince)
{
    load(s("a\nb\nc\nd\ne"));
    lines->clearDirtyLines();
    EXPECT_FALSE(lines->getLine(4)->isDirty);
    edit(4, 0, s("x"));
    edit(6, 0, s("1\n2\n"));
    EXPECT_TRUE(lines->getLine(2)->isDirty);
    EXPECT_TRUE(lines->getLine(3)->isDirty);
    EXPECT_TRUE(lines->getLine(4)->isDirty);
    EXPECT_FALSE(lines->getLine(5)->isDirty);
    EXPECT_FALSE(lines->getLine(0)->isDirty);
}

// A line as a fresh split of the text gives it: start, length with its
// end, and the end's length.
struct SplitLine {
    int start = 0;
    int length = 0;
    int delimiter = 0;
};

// The text's lines counted in characters: CR LF is one line end, a CR or a
// LF alone another, and the rest after the last end is the last line.
std::vector<SplitLine> splitLines(const QString &text)
{
    // Converted to whole characters first, so one beyond the plane counts once and not as two
    // UTF-16 units.
    const QList<uint> chars = text.toUcs4();
    std::vector<SplitLine> out;
    int start = 0;
    for (int i = 0; i < int(chars.size()); ++i) {
        if (chars[i] != '\r' && chars[i] != '\n')
            continue;
        const int delimiter = chars[i] == '\r' && i + 1 < int(chars.size()) && chars[i + 1] == '\n' ? 2 : 1;
        // Steps over the LF of a pair, which would otherwise be counted as a line end of its own.
        i += delimiter - 1;
        out.push_back({start, i + 1 - start, delimiter});
        start = i + 1;
    }
    // Added even when nothing follows the last line end, so an empty text gives one empty line.
    out.push_back({start, int(chars.size()) - start, 0});
    return out;
}

// Random edits inserting and removing text with CR, LF and CR LF across
// line ends, with some lines made before each edit: after every edit each
// line's start, length, line end and text are those of a fresh split, and
// each line made away from the edit is still the same record, moved with
// its line. Runs longer than a block of the line-end search and a character
// beyond the plane (which the buffer holds apart) take the other ways in.
TEST_F(LineManagerTest, RandomEditsLeaveTheLinesAFreshSplitFinds)
{
    struct Case {
        const char *name;
        QStringList pieces;
    };
    // CR and LF are also separate pieces, so random neighbours can meet and form a pair, and an
    // edit can fall between the two halves.
    const QStringList plain{s("a"), s("bc"), s("\r"), s("\n"), s("\r\n"), s("\n\r"), QString(40, u'w')};
    const Case cases[] = {
        {"within the plane", plain},
        {"with characters beyond the plane", plain + QStringList{s("\U0001F600")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixed seed makes a failure repeatable with the same standard library; the traces
        // name the case and the step.
        std::mt19937 rng(20261218);
        // Gives 0 to n - 1, so n must be at least 1.
        const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        const auto randomText = [&](int pieces) {
            QString text;
            for (int i = 0; i < pieces; ++i)
                text += c.pieces[pick(int(c.pieces.size()))];
            return text;
        };
        load(randomText(60));
        std::vector<SplitLine> was = splitLines(buffer->getText(0, buffer->Length()));
        for (int step = 0; step < 400; ++step) {
            SCOPED_TRACE(step);
            // A few lines made, as painting makes those in view.
            std::vector<std::pair<int, TextLinePtr>> made;
            for (int i = 0; i < 3; ++i) {
                const int index = pick(lines->Count());
                // Holding the pointer keeps the old record alive. A new record cannot take its
                // address, so the pointer comparison below really proves it is the same one.
                made.emplace_back(index, lines->getLine(index));
            }
            const int length = buffer->Length();
            const int offset = pick(length + 1);
            // Mostly 0 to 5 characters, and in one of four steps up to 79, enough to span several
            // lines. The clamped count is used again below to find the lines after the edit.
            const int count = buffer->clampCount(offset, pick(4) == 0 ? pick(80) : pick(6));
            // A third of the edits insert nothing. The others insert 1 to 3 pieces, or now and
            // then up to 12.
            const QString text = pick(3) == 0 ? QString() : randomText(1 + pick(pick(5) == 0 ? 12 : 3));
            edit(offset, count, text);
            const std::vector<SplitLine> now = splitLines(buffer->getText(0, buffer->Length()));
            ASSERT_EQ(lines->Count(), int(now.size()));
            int longest = 0;
            for (int i = 0; i < int(now.size()); ++i) {
                ASSERT_EQ(lines->lineStart(i), now[size_t(i)].start) << "line " << i;
                ASSERT_EQ(lines->lineLength(i), now[size_t(i)].length) << "line " << i;
                longest = std::max(longest, now[size_t(i)].length);
            }
            EXPECT_EQ(lines->longestLineLength(), longest);
            // Compares the length found at the index, not the index itself, because several lines
            // may share the greatest length.
            EXPECT_EQ(lines->lineLength(lines->longestLineIndex()), longest);
            const int moved = int(now.size()) - int(was.size());
            for (const auto &[index, line] : made) {
                const SplitLine &old = was[size_t(index)];
                // Both comparisons are strict, since a line that touches the edit may change. With
                // "a\r" ending at offset 2, an LF inserted there lengthens it. Lines behind the
                // edit are looked up at their old index plus the change in the line count.
                if (old.start + old.length < offset)
                    EXPECT_EQ(lines->getLine(index), line) << "line " << index << " before the edit";
                else if (old.start > offset + count)
                    EXPECT_EQ(lines->getLine(index + moved), line) << "line " << index << " after the edit";
            }
            for (int i = 0; i < 4; ++i) {
                const int index = pick(lines->Count());
                // Taken after the edit, so both newly made records and moved ones are checked
                // against the fresh split.
                const TextLinePtr line = lines->getLine(index);
                const SplitLine &expected = now[size_t(index)];
                EXPECT_EQ(line->offset, expected.start) << "line " << index;
                EXPECT_EQ(line->length(), expected.length) << "line " << index;
                EXPECT_EQ(line->delimiterLength, expected.delimiter) << "line " << index;
                EXPECT_EQ(buffer->getText(line->offset, line->length()),
                          buffer->getText(expected.start, expected.length));
            }
            const int probe = pick(buffer->Length() + 1);
            // Searches from the back for the last line that starts at or before the probe. The
            // distance to rend counts from 1, so one is taken off: of five lines, the hit at index
            // 3 gives 4 - 1.
            const auto holding = std::find_if(now.rbegin(), now.rend(), [&](const SplitLine &l) { return l.start <= probe; });
            // Both ends of the text are left out here; the test of single offsets covers them.
            if (probe > 0 && probe < buffer->Length())
                EXPECT_EQ(lines->getLineNumberForOffset(probe), int(now.rend() - holding) - 1) << "offset " << probe;
            // The fresh split becomes the state that the next step's records are compared with.
            was = now;
        }
    }
}

TEST_F(LineManagerTest, TabWidthReachesEveryLine)
{
    load(s("a\tb\nc"));
    lines->setTabWidth(2);
    EXPECT_EQ(lines->getLine(0)->tabChars(), s("  "));
    EXPECT_EQ(lines->getLine(1)->tabChars(), s("  "));
}

} // namespace
