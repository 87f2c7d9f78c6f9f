#include "editor/gapbuffer.h"

#include "editortestsupport.h"

#include "core/prompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

TEST(GapBuffer, NewBufferIsEmpty)
{
    GapBuffer b;
    EXPECT_EQ(b.Length(), 0);
    EXPECT_EQ(b.GapLength(), 0);
    EXPECT_EQ(b.Stats(), u("buffer physical: 0, logical: 0, gap: 0, lastOp µs: 0"));
    EXPECT_EQ(b.getText(0, 5), QString());
}

TEST(GapBuffer, FirstInsertMakesA256Gap)
{
    GapBuffer b;
    b.insert(0, u("abc"));
    EXPECT_EQ(b.storageSize(), 256);
    EXPECT_EQ(b.gapStart(), 3);
    EXPECT_EQ(b.Length(), 3);
    EXPECT_EQ(b.GapLength(), 253);
    EXPECT_EQ(b.getText(0, 3), u("abc"));
}

TEST(GapBuffer, SetTextLeavesAnEmptyGapInTheMiddle)
{
    GapBuffer b;
    b.setText(u("abcde"));
    EXPECT_EQ(b.storageSize(), 5);
    EXPECT_EQ(b.gapStart(), 2);
    EXPECT_EQ(b.GapLength(), 0);
    b.insert(5, u("f"));
    EXPECT_EQ(b.storageSize(), 261);
    EXPECT_EQ(b.getText(0, 6), u("abcdef"));
}

// The gap grows below 32 free places and shrinks above 256.
TEST(GapBuffer, GapSizesFollowTheThresholds)
{
    struct Case {
        int gapBefore;
        int need;
        int gapAfterPlacing;
    };
    // A gap of g comes from a first insertion (which makes a 256 gap) that
    // fills part of it, or from a removal that widens it; the next insertion
    // of `need` characters shows the resize before the write.
    const Case cases[] = {{31, 1, 256}, {32, 32, 32}, {256, 0, 256}, {257, 10, 32}, {300, 40, 40}, {100, 300, 300}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gapBefore);
        GapBuffer b;
        b.setText(QString(1000, u'x'));
        b.insert(0, QString(std::max(256 - c.gapBefore, 0), u'y'));
        if (c.gapBefore > 256)
            b.remove(b.gapStart(), c.gapBefore - 256);
        ASSERT_EQ(b.GapLength(), c.gapBefore);
        const int before = b.GapLength();
        b.insert(b.gapStart(), QString(c.need, u'z'));
        EXPECT_EQ(b.GapLength() + c.need, c.gapAfterPlacing) << "gap before " << before;
    }
}

TEST(GapBuffer, RemoveRefusesBadOffsetsAndCutsLongCounts)
{
    struct Case {
        int offset;
        int count;
        bool result;
        const char *text;
    };
    const Case cases[] = {{5, 5, true, "abcde"}, {2, 1000, true, "ab"}, {-1, 1, false, "abcde"}, {6, 1, false, "abcde"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.offset);
        GapBuffer b;
        b.setText(u("abcde"));
        EXPECT_EQ(b.remove(c.offset, c.count), c.result);
        EXPECT_EQ(b.getText(0, b.Length()), u(c.text));
    }
    GapBuffer empty;
    EXPECT_FALSE(empty.remove(0, 1));
}

TEST(GapBuffer, ReadsAreShortenedAtTheEndAndBadOffsetsReported)
{
    Prompts::ConsoleMessages().clear();
    GapBuffer b;
    b.setText(u("abcde"));
    EXPECT_EQ(b.getText(5, 3), QString());
    EXPECT_EQ(b.getText(3, 10), u("de"));
    EXPECT_EQ(b.getText(-1, 1), QString());
    EXPECT_EQ(b.getText(6, 1), QString());
    const QString reported = Prompts::ConsoleMessages().join(u'|');
    EXPECT_EQ(Prompts::ConsoleMessages().size(), 2);
    EXPECT_TRUE(reported.contains(u("Tried to access the buffer at invalid index.\nLogic length = 5, index = -1")));
    EXPECT_TRUE(reported.contains(u("Logic length = 5, index = 6")));
    EXPECT_FALSE(b.replace(7, 0, u("x")));
    EXPECT_EQ(b.getText(0, 10), u("abcde"));
    Prompts::ConsoleMessages().clear();
}

TEST(GapBuffer, ReadsAcrossTheGapMatchReadsWithTheGapElsewhere)
{
    const QString text = u("0123456789abcdefghij");
    for (int gapAt = 0; gapAt <= text.size(); ++gapAt) {
        GapBuffer b;
        b.setText(text);
        b.insert(gapAt, u("#"));
        b.remove(gapAt, 1);
        for (int from = 0; from < text.size(); ++from)
            for (int n = 1; n + from <= text.size(); n += 3)
                ASSERT_EQ(b.getText(from, n), text.mid(from, n)) << gapAt << " " << from << " " << n;
    }
}

TEST(GapBuffer, AstralCharactersReadBackAcrossTheGapAsSurrogatePairs)
{
    const char32_t points[] = {U'a', 0x1D11E, U'b', 0x10FFFF, U'c'};
    const QString text = QString::fromUcs4(points, 5);
    for (int gapAt = 0; gapAt <= 5; ++gapAt) {
        GapBuffer b;
        b.setText(text);
        b.insert(gapAt, u("#"));
        b.remove(gapAt, 1);
        EXPECT_EQ(b.getText(0, 5), text) << gapAt;
        EXPECT_EQ(b.getText(1, 3), QString::fromUcs4(points + 1, 3)) << gapAt;
    }
}

// Places in UTF-16 units and in characters, told from the count of astral
// characters the buffer keeps through every edit: each agrees with the text
// read whole.
TEST(GapBuffer, UnitsAndCharactersAgreeWithTheTextThroughEdits)
{
    const auto check = [](const GapBuffer &b, const char *step) {
        const QString whole = b.getText(0, b.Length());
        for (int chars = 0; chars <= b.Length() + 1; ++chars)
            EXPECT_EQ(b.utf16Length(chars), b.getText(0, chars).size()) << step << " chars " << chars;
        for (int units = 0; units <= whole.size() + 1; ++units) {
            // A unit inside a pair counts its character in.
            const QString before = whole.first(std::min<qsizetype>(units, whole.size()));
            EXPECT_EQ(b.codePointsIn(units), GapBuffer::codePointCount(before)) << step << " units " << units;
        }
        EXPECT_EQ(b.utf16Length(-3), 0) << step;
        EXPECT_EQ(b.codePointsIn(-3), 0) << step;
    };
    const char32_t clef = 0x1D11E;
    const QString astral = QString::fromUcs4(&clef, 1);
    GapBuffer b;
    b.setText(u("plain text"));
    check(b, "plain");
    b.insert(3, astral);
    check(b, "one astral typed");
    b.insert(0, astral + u("x") + astral);
    check(b, "three astral");
    b.remove(1, 2); // "x" and the second clef
    check(b, "one removed");
    b.replace(0, 1, u("no clef"));
    check(b, "replaced");
    b.remove(0, b.Length());
    check(b, "emptied");
    b.setText(u("a") + astral + u("b"));
    check(b, "astral loaded");
    b.setText(u("é and ü"));
    check(b, "plain loaded again");
}

TEST(GapBuffer, LongReadsComeBackWholeWhereverAnAstralCharacterSits)
{
    // Lengths around the block size of the fast narrowing; the astral
    // character in the first block, a middle one, the last one or nowhere.
    for (const int length : {15, 16, 17, 40, 1000}) {
        for (const int astralAt : {-1, 0, length / 2, length - 1}) {
            std::u32string points;
            for (int i = 0; i < length; ++i)
                points += i == astralAt ? char32_t(0x1F600) : char32_t(U'a' + i % 26);
            const QString text = QString::fromUcs4(points.data(), qsizetype(points.size()));
            for (const int gapAt : {0, 7, length / 2, length}) {
                GapBuffer b;
                b.setText(text);
                b.insert(gapAt, u("#"));
                b.remove(gapAt, 1);
                ASSERT_EQ(b.getText(0, length), text) << length << " " << astralAt << " " << gapAt;
                ASSERT_EQ(b.getText(1, length - 1), QString::fromUcs4(points.data() + 1, length - 1))
                    << length << " " << astralAt << " " << gapAt;
            }
        }
    }
}

TEST(GapBuffer, GrowingALongTextKeepsTheTextOnBothSidesOfTheGap)
{
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QChar(u'a' + i % 26);
    text += u("😀end");
    GapBuffer b;
    b.setText(text);
    // Typing at one place, then at another, then pasting a long run: the
    // buffer grows several times.
    QString model = text;
    const QString longRun(5000, u'z');
    const struct {
        int at;
        QString typed;
    } edits[] = {{10000, u("x")}, {10001, u("y")}, {5, u("w")}, {19990, longRun}, {0, longRun + longRun}};
    for (const auto &edit : edits) {
        ASSERT_TRUE(b.insert(edit.at, edit.typed));
        model.insert(edit.at, edit.typed);
        ASSERT_EQ(b.Length(), model.size() - 1);
        ASSERT_EQ(b.getText(0, b.Length()), model);
    }
}

// An edit of a buffer and the text it leaves.
struct EditCase {
    const char *name;
    std::function<void(GapBuffer &)> edit;
    QString after;
};

// A text loaded is shared with the string it came from until the first
// edit: every kind of edit leaves that string as it was.
TEST(GapBuffer, EditsLeaveTheLoadedStringAsItWas)
{
    const char32_t clef = 0x1D11E;
    const EditCase cases[] = {
        {"typed", [](GapBuffer &b) { b.insert(2, u("x")); }, u("abxcdef")},
        {"removed", [](GapBuffer &b) { b.remove(0, 3); }, u("def")},
        {"lone surrogate typed", [](GapBuffer &b) { b.insert(6, QString(QChar(0xDC00))); },
         u("abcdef") + QChar(0xFFFD)},
        {"astral typed", [clef](GapBuffer &b) { b.replace(1, 1, QString::fromUcs4(&clef, 1)); },
         u("a") + QString::fromUcs4(&clef, 1) + u("cdef")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString loaded = u("abcdef");
        GapBuffer b;
        b.setText(loaded);
        c.edit(b);
        EXPECT_EQ(loaded, u("abcdef"));
        EXPECT_EQ(b.getText(0, b.Length()), c.after);
        EXPECT_EQ(b.utf16Length(b.Length()), c.after.size());
    }
}

// The whole text is given out sharing the buffer's block (after an edit
// left the gap anywhere): every kind of edit after it, with or without the
// block copied back in steps first, leaves that string as it was, ended as
// a string is, and lands where made.
TEST(GapBuffer, TheWholeTextGivenOutStaysAsItWasThroughEdits)
{
    const char32_t clef = 0x1D11E;
    const EditCase cases[] = {
        {"typed at the start", [](GapBuffer &b) { b.insert(0, u("x")); }, u("xab_cdef")},
        {"typed at the end", [](GapBuffer &b) { b.insert(7, u("x")); }, u("ab_cdefx")},
        {"removed", [](GapBuffer &b) { b.remove(1, 3); }, u("adef")},
        {"all replaced", [](GapBuffer &b) { b.replace(0, 7, u("new")); }, u("new")},
        {"all removed", [](GapBuffer &b) { b.remove(0, 7); }, QString()},
        {"astral typed", [clef](GapBuffer &b) { b.replace(1, 1, QString::fromUcs4(&clef, 1)); },
         u("a") + QString::fromUcs4(&clef, 1) + u("_cdef")},
    };
    for (const int gapAt : {0, 3, 7}) {
        for (const bool ownBlockFirst : {false, true}) {
            for (const auto &c : cases) {
                SCOPED_TRACE(testing::Message() << c.name << ", gap at " << gapAt << ", own block " << ownBlockFirst);
                GapBuffer b;
                b.setText(u("abcdef"));
                b.insert(2, u("_"));
                b.replace(gapAt, 0, QString()); // the gap moved there
                QString whole = b.wholeText();
                EXPECT_EQ(whole, u("ab_cdef"));
                EXPECT_FALSE(whole.isDetached()); // shared, not copied
                EXPECT_EQ(whole.utf16()[whole.size()], 0);
                EXPECT_EQ(b.wholeText(), whole); // again, with nothing moved
                if (ownBlockFirst)
                    EXPECT_TRUE(b.takeOwnBlock(1000));
                c.edit(b);
                EXPECT_EQ(whole, u("ab_cdef"));
                EXPECT_EQ(whole.utf16()[whole.size()], 0);
                EXPECT_EQ(b.getText(0, b.Length()), c.after);
                EXPECT_EQ(b.wholeText(), c.after);
            }
        }
    }
}

TEST(GapBuffer, TextWithNulReadsBackWhole)
{
    GapBuffer b;
    const QString text = u("ab") + QChar(0) + u("cd");
    b.setText(text);
    EXPECT_EQ(b.Length(), 5);
    EXPECT_EQ(b.getText(0, 5), text);
}

TEST(GapBuffer, CharactersAreCodePointsAndLoneSurrogatesBecomeReplacements)
{
    GapBuffer b;
    QString text = u("a😀b");
    text.append(QChar(0xD800)); // lone high surrogate
    b.setText(text);
    EXPECT_EQ(b.Length(), 4);
    EXPECT_EQ(b.getCharAt(1), u("😀"));
    EXPECT_EQ(b.getCharAt(3), QString(QChar(0xFFFD)));
    EXPECT_EQ(b.getText(1, 2), u("😀b"));
    // The pair counts two units, the replacement one, as the lone unit did.
    EXPECT_EQ(b.utf16Length(b.Length()), 5);
    EXPECT_EQ(b.codePointsIn(3), 2);
}

TEST(GapBuffer, SingleCharacterReadsOutsideTheTextAreNeutral)
{
    GapBuffer b;
    b.setText(QString(QChar(0x010D)) + u("A"));
    EXPECT_EQ(b.getByteAt(0), 13);
    EXPECT_EQ(b.getByteAt(1), 65);
    EXPECT_EQ(b.getCharAt(2), QString());
    EXPECT_EQ(b.getCharAt(-1), QString());
    EXPECT_EQ(b.getByteAt(2), 0);
    EXPECT_EQ(b.getByteAt(-1), 0);
}

TEST(GapBuffer, ClampCountCutsRemovalsAtTheEnd)
{
    GapBuffer b;
    b.setText(u("abcde"));
    EXPECT_EQ(b.clampCount(2, 1000), 3);
    EXPECT_EQ(b.clampCount(5, 2), 0);
    EXPECT_EQ(b.clampCount(1, 2), 2);
}

} // namespace

namespace {

// A loaded text is copied into the buffer's own block a slice a step: the
// string it came from is left alone once done, the text reads the same at
// every step, and edits before, during and after the copy land where made.
// Typing or pasting over all of a long text copies none of it: the text
// put in is taken as it is, and the old one is handed out whole for the
// undo. Either stays as it was through later edits of the buffer.
TEST(GapBuffer, AnEditOverTheWholeTextTakesTheNewTextAsItIsAndHandsOutTheOld)
{
    const QString loaded = QString(2000, u'a') + u'\n' + QString(2000, u'b');
    const QString pasted = QString(3000, u'p');
    for (const bool editedFirst : {false, true}) {
        SCOPED_TRACE(editedFirst);
        GapBuffer b;
        b.setText(loaded);
        QString before = loaded;
        if (editedFirst) {
            ASSERT_TRUE(b.replace(100, 3, u("typed")));
            before.replace(100, 3, u("typed"));
        }
        const QString old = b.wholeText();
        EXPECT_EQ(old, before);
        ASSERT_TRUE(b.replace(0, b.Length(), pasted));
        EXPECT_EQ(b.getText(0, b.Length()).constData(), pasted.constData()); // shared, not copied
        ASSERT_TRUE(b.replace(5, 0, u("k")));
        ASSERT_TRUE(b.remove(0, 1));
        EXPECT_EQ(b.getText(0, b.Length()), pasted.left(4) + u'k' + pasted.mid(5));
        EXPECT_EQ(pasted, QString(3000, u'p'));
        EXPECT_EQ(old, before);
        // A key over all of it, and a Delete of all of it.
        ASSERT_TRUE(b.replace(0, b.Length() + 10, u("q")));
        EXPECT_EQ(b.getText(0, b.Length()), u("q"));
        ASSERT_TRUE(b.replace(1, 0, u("rs")));
        ASSERT_TRUE(b.remove(0, b.Length()));
        EXPECT_EQ(b.Length(), 0);
        ASSERT_TRUE(b.insert(0, u("t")));
        EXPECT_EQ(b.getText(0, b.Length()), u("t"));
    }
}

TEST(GapBuffer, ALoadedTextTakesABlockOfItsOwnInStepsAndEditsLandWhereMade)
{
    const QString loaded = QString(1000, u'a') + u'\n' + QString(999, u'b');
    for (const int editAfter : {0, 2, 100}) {
        SCOPED_TRACE(editAfter);
        GapBuffer b;
        b.setText(loaded);
        EXPECT_FALSE(loaded.isDetached()); // shared with the buffer
        QString expected(loaded.constData(), loaded.size()); // a copy of its own
        int steps = 0;
        bool done = false;
        while (!done) {
            if (steps == editAfter) {
                ASSERT_TRUE(b.replace(10, 5, u("typed")));
                expected.replace(10, 5, u("typed"));
            }
            done = b.takeOwnBlock(300);
            ++steps;
            ASSERT_EQ(b.getText(0, b.Length()), expected) << "step " << steps;
        }
        EXPECT_TRUE(loaded.isDetached()); // the buffer holds it no more
        if (editAfter > steps) {
            EXPECT_EQ(steps, 7); // 2,000 units in slices of 300
            ASSERT_TRUE(b.replace(2000, 0, u("end")));
            expected += u("end");
        }
        EXPECT_EQ(b.getText(0, b.Length()), expected);
        EXPECT_EQ(loaded.size(), 2000);
    }
    // A new text loaded in the middle of the copy starts it again.
    GapBuffer b;
    b.setText(loaded);
    EXPECT_FALSE(b.takeOwnBlock(500));
    const QString other = QString(1500, u'c');
    b.setText(other);
    while (!b.takeOwnBlock(500)) {
    }
    EXPECT_EQ(b.getText(0, b.Length()), other);
    EXPECT_TRUE(other.isDetached());
}


// A long text's block shared out (to the clipboard, an undo step) is kept
// by the buffer: once the others let go of it, the buffer's next copy of
// the text goes into it, pages touched already, instead of a new block.
TEST(GapBuffer, ALongTextsBlockSharedOutAndLetGoIsTakenAgainForTheNextCopy)
{
    const QString loaded(3 << 19, u'w'); // 1.5 M characters
    GapBuffer b;
    b.setText(loaded);
    ASSERT_TRUE(b.insert(0, u("a"))); // copied into a block of its own
    QString shared = b.wholeText();
    const QChar *first = shared.constData();
    const qsizetype room = shared.capacity();
    ASSERT_TRUE(b.insert(0, u("b"))); // shared: copied again
    ASSERT_NE(reinterpret_cast<const QChar *>(b.unitsRun(0, 1)), first);
    shared = QString();
    // A text as long made now lands where the block was, were it let go.
    QString other;
    other.reserve(room);
    other.fill(u'o', room);
    const QString second = b.wholeText();
    ASSERT_TRUE(b.insert(0, u("c")));
    EXPECT_EQ(reinterpret_cast<const QChar *>(b.unitsRun(0, 1)), first);
    EXPECT_EQ(b.getText(0, b.Length()), u("cba") + loaded);
    EXPECT_EQ(second, u("ba") + loaded);
    EXPECT_EQ(other, QString(room, u'o'));
}

// A long text copied into the buffer's own block and loaded again, as a
// field shown anew for the text it holds is, keeps that block rather than
// sharing the string and copying it once more; another text of the same
// length is taken as loaded. A copy of the text loaded, given by its owner,
// takes the loaded one's place unless the buffer was edited since.
TEST(GapBuffer, ALongTextLoadedAgainKeepsTheBuffersOwnBlockAndACopyTakesTheLoadedOnesPlace)
{
    const QString loaded(3 << 19, u'w'); // 1.5 M characters
    GapBuffer b;
    b.setText(loaded);
    while (!b.takeOwnBlock(1 << 18)) {
    }
    const auto *own = b.unitsRun(0, 1);
    ASSERT_NE(static_cast<const void *>(own), static_cast<const void *>(loaded.constData()));
    const QString again(loaded.constData(), loaded.size());
    b.setText(again);
    EXPECT_EQ(b.unitsRun(0, 1), own);
    EXPECT_TRUE(again.isDetached()); // not held by the buffer
    EXPECT_EQ(b.getText(0, b.Length()), loaded);
    QString other = loaded;
    other[other.size() - 1] = u'o';
    b.setText(other);
    EXPECT_EQ(static_cast<const void *>(b.unitsRun(0, 1)), static_cast<const void *>(other.constData()));
    EXPECT_EQ(b.getText(0, b.Length()), other);

    GapBuffer c;
    const QString read(loaded.constData(), loaded.size());
    c.setText(read);
    QString copy; // with room to grow, as a cell's copy is
    copy.reserve(loaded.size() + loaded.size() / 4);
    copy.append(loaded);
    EXPECT_FALSE(c.shareEqualText(other, copy)); // another text than it holds
    EXPECT_TRUE(c.shareEqualText(read, copy));
    EXPECT_TRUE(read.isDetached()); // let go of
    EXPECT_EQ(static_cast<const void *>(c.unitsRun(0, 1)), static_cast<const void *>(copy.constData()));
    ASSERT_TRUE(c.insert(0, u("a")));
    EXPECT_FALSE(c.shareEqualText(copy, read)); // edited since
    while (!c.takeOwnBlock(1 << 18)) {
    }
    EXPECT_EQ(c.getText(0, c.Length()), u("a") + loaded);
    EXPECT_TRUE(copy.isDetached()); // the owner's copy is not kept as a spare
}

} // namespace
