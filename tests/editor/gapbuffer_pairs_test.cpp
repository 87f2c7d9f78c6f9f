// The gap buffer holding characters beyond the Basic Multilingual Plane as
// surrogate pairs among its UTF-16 units, while it counts characters.
#include "editor/gapbuffer.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

QString ofPoints(const std::u32string &points)
{
    return QString::fromUcs4(points.data(), qsizetype(points.size()));
}

// What a text put into the buffer reads back as: a pair is one character,
// a lone surrogate a replacement character.
std::u32string codePoints(const QString &text)
{
    std::u32string out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
            out += QChar::surrogateToUcs4(c, text[++i].unicode());
        else
            out += QChar::isSurrogate(c) ? char32_t(QChar::ReplacementCharacter) : char32_t(c);
    }
    return out;
}

// Every reading of the buffer agrees with the model: the whole text, each
// character, the UTF-16 places both ways, and runs read from ranges.
// A buffer whose copy is under way may also split a run where a stretch
// still to copy begins or ends.
void expectReadsAgree(const GapBuffer &b, const std::u32string &model, std::mt19937 &random, const std::string &step)
{
    SCOPED_TRACE(step);
    const int length = int(model.size());
    ASSERT_EQ(b.Length(), length);
    ASSERT_EQ(b.getText(0, length + 1), ofPoints(model));
    // The unit where each character starts, and the one after the text.
    std::vector<int> unitAt{0};
    for (const char32_t c : model)
        unitAt.push_back(unitAt.back() + (c > 0xFFFF ? 2 : 1));
    for (int c = 0; c < length; ++c)
        ASSERT_EQ(b.charAt(c), model[size_t(c)]) << "character " << c;
    EXPECT_EQ(b.charAt(length), char32_t(0));
    EXPECT_EQ(b.charAt(-1), char32_t(0));
    for (int c = 0; c <= length; ++c)
        ASSERT_EQ(b.utf16Length(c), unitAt[size_t(c)]) << "characters " << c;
    EXPECT_EQ(b.utf16Length(length + 5), unitAt.back());
    for (int units = 0; units <= unitAt.back() + 1; ++units) {
        // A unit inside a pair counts its character in.
        const int chars = int(std::lower_bound(unitAt.begin(), unitAt.end() - 1, units) - unitAt.begin());
        ASSERT_EQ(b.codePointsIn(units), chars) << "units " << units;
    }
    const int gap = b.gapStart();
    ASSERT_TRUE(gap >= 0 && gap <= length);
    for (int k = 0; k < 20 && length > 0; ++k) {
        const int from = int(random() % unsigned(length));
        const int count = 1 + int(random() % unsigned(std::min(length - from, 40)));
        const std::u32string part = model.substr(size_t(from), size_t(count));
        SCOPED_TRACE(testing::Message() << "range " << from << " + " << count << ", gap at " << gap);
        EXPECT_EQ(b.getText(from, count), ofPoints(part));
        const int copyCount = std::min(count + 3, length - from);
        std::u32string copied(size_t(count + 3), U'?');
        EXPECT_EQ(b.copyChars(from, count + 3, copied.data()), copyCount);
        EXPECT_EQ(copied.substr(0, size_t(copyCount)), model.substr(size_t(from), size_t(copyCount)));
        const bool astral = std::any_of(part.begin(), part.end(), [](char32_t c) { return c > 0xFFFF; });
        const bool oneSide = from + count <= gap || from >= gap;
        const char16_t *run = b.unitsRun(from, count);
        if (b.copyUnderWay())
            EXPECT_TRUE(run == nullptr || (oneSide && !astral));
        else
            EXPECT_EQ(run != nullptr, oneSide && !astral);
        if (run)
            EXPECT_EQ(QString::fromUtf16(run, count), ofPoints(part));
        const auto lineEnd = std::find_if(part.begin(), part.end(), [](char32_t c) { return c == U'\r' || c == U'\n'; });
        EXPECT_EQ(b.findLineEnd(from, from + count), from + int(lineEnd - part.begin()));
    }
}

// Pieces texts are made of: plain, accented, line ends, characters beyond
// the plane, and lone surrogates of either half.
QString randomPieces(std::mt19937 &random, int pieces)
{
    static const QString kinds[] = {
        utf8("a"), utf8("bc"), utf8("xyz"), utf8("\n"), utf8("\r\n"), utf8("é"), utf8("😀"), utf8("😀😀"),
        utf8("𝄞"), utf8("\U0010FFFF"), QString(QChar(0xD83D)), QString(QChar(0xDE00)),
    };
    QString text;
    for (int i = 0; i < pieces; ++i)
        text += kinds[random() % std::size(kinds)];
    return text;
}

enum class EditKind { Insert, Remove, Replace };

// An edit of that kind at offset of both the buffer and the model, of
// random pieces (a long one when large); name tells which.
void randomEdit(GapBuffer &b, std::u32string &model, std::mt19937 &random, EditKind kind, int offset, bool large,
                std::string &name)
{
    const int length = int(model.size());
    if (kind == EditKind::Insert) {
        const QString text = randomPieces(random, large ? 150 : 1 + int(random() % 4));
        name = "insert";
        ASSERT_TRUE(b.insert(offset, text));
        model.insert(size_t(offset), codePoints(text));
    } else if (kind == EditKind::Remove) {
        const int count = large ? 300 : int(random() % 6);
        name = "remove";
        ASSERT_EQ(b.remove(offset, count), length > 0);
        model.erase(size_t(offset), size_t(std::min(count, length - offset)));
    } else {
        const int count = int(random() % 4);
        const QString text = randomPieces(random, 1 + int(random() % 3));
        name = "replace";
        ASSERT_TRUE(b.replace(offset, count, text));
        model.replace(size_t(offset), size_t(std::min(count, length - offset)), codePoints(text));
    }
}

// Random edits at random places, the gap carried both ways past pairs, a
// text loaded, replaced whole, given out whole and copied into a block of
// the buffer's own; after each, every reading agrees with a plain list of
// code points edited the same way.
TEST(GapBufferPairs, RandomEditsReadBackAsAPlainListOfCodePoints)
{
    std::mt19937 random(20261218);
    GapBuffer b;
    std::u32string model;
    const QString first = randomPieces(random, 120);
    b.setText(first);
    model = codePoints(first);
    expectReadsAgree(b, model, random, "loaded");
    QString givenOut;
    std::u32string givenOutModel;
    for (int step = 0; step < 1500; ++step) {
        const int length = int(model.size());
        const int offset = int(random() % unsigned(length + 1));
        const int kind = int(random() % 20);
        std::string name;
        if (kind < 17) {
            const EditKind edit = kind < 8 ? EditKind::Insert : kind < 14 ? EditKind::Remove : EditKind::Replace;
            randomEdit(b, model, random, edit, offset, kind == 0 || kind == 8, name);
        } else if (kind == 17) {
            givenOut = b.wholeText();
            givenOutModel = model;
            name = "whole text given out";
        } else if (kind == 18) {
            b.takeOwnBlock(1 + int(random() % 200));
            name = "own block";
        } else {
            const QString text = randomPieces(random, 50 + int(random() % 150));
            if (random() % 2)
                b.setText(text);
            else
                ASSERT_TRUE(b.replace(0, length + 1, text));
            model = codePoints(text);
            name = "loaded";
        }
        // A text grown long is cut back, across the gap.
        if (model.size() > 1500) {
            ASSERT_TRUE(b.remove(100, 800));
            model.erase(100, 800);
        }
        expectReadsAgree(b, model, random, "step " + std::to_string(step) + ": " + name);
        ASSERT_EQ(givenOut, ofPoints(givenOutModel)) << "step " << step;
        if (HasFatalFailure())
            return;
    }
}

// The same with every text edited while shared taking its block at once and
// its units copied a few at a time between edits: stretches still to copy
// split and carried with the gap, cut by removals, moved when the block
// grows; the text loaded is never written to.
TEST(GapBufferPairs, EditsMadeWhileTheCopyIsUnderWayReadBackAsAPlainListOfCodePoints)
{
    std::mt19937 random(20261219);
    GapBuffer b(1);
    std::u32string model;
    // Each text loaded or given out, with a copy of its own to tell it was
    // not written to.
    std::vector<std::pair<QString, QString>> shared;
    const auto share = [&shared](const QString &text) { shared.emplace_back(text, QString(text.constData(), text.size())); };
    const QString first = randomPieces(random, 400);
    share(first);
    b.setText(first);
    model = codePoints(first);
    int underWay = 0;
    for (int step = 0; step < 1500; ++step) {
        const int length = int(model.size());
        const int offset = int(random() % unsigned(length + 1));
        const int kind = int(random() % 20);
        std::string name;
        if (kind < 14) {
            const EditKind edit = kind < 7 ? EditKind::Insert : kind < 12 ? EditKind::Remove : EditKind::Replace;
            randomEdit(b, model, random, edit, offset, kind == 0 || kind == 7, name);
        } else if (kind == 14) {
            // Shared out whole: the next edit takes a block again.
            const QString out = b.wholeText();
            ASSERT_EQ(out, ofPoints(model)) << "step " << step;
            share(out);
            name = "whole text given out";
        } else if (kind < 19) {
            b.takeOwnBlock(1 + int(random() % 60));
            name = "copied on";
        } else {
            const QString loaded = randomPieces(random, 300 + int(random() % 200));
            share(loaded);
            b.setText(loaded);
            model = codePoints(loaded);
            name = "loaded";
        }
        underWay += b.copyUnderWay() ? 1 : 0;
        if (model.size() > 1500) {
            ASSERT_TRUE(b.remove(100, 800));
            model.erase(100, 800);
        }
        expectReadsAgree(b, model, random, "step " + std::to_string(step) + ": " + name);
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(underWay, 500); // the copy was under way in most steps
    EXPECT_TRUE(b.takeOwnBlock(1 << 30));
    EXPECT_FALSE(b.copyUnderWay());
    expectReadsAgree(b, model, random, "copied");
    for (const auto &[text, asItWas] : shared)
        ASSERT_EQ(text, asItWas);
}

// An edit and the text it leaves.
struct PairEdit {
    const char *name;
    std::function<void(GapBuffer &)> edit;
    QString after;
};

// Edits beside, between and over pairs land where made, with the gap left
// before the edit at every place of the text (so that the edit moves it
// forward or back past the pairs, or finds it where it is).
TEST(GapBufferPairs, EditsBesideBetweenAndOverPairsLandWhereMade)
{
    const QString text = utf8("a😀😀b𝄞c");
    const PairEdit cases[] = {
        {"typed before a pair", [](GapBuffer &b) { b.insert(1, utf8("x")); }, utf8("ax😀😀b𝄞c")},
        {"typed between two pairs", [](GapBuffer &b) { b.insert(2, utf8("x")); }, utf8("a😀x😀b𝄞c")},
        {"a pair typed after a pair", [](GapBuffer &b) { b.insert(3, utf8("🎲")); }, utf8("a😀😀🎲b𝄞c")},
        {"typed at the end", [](GapBuffer &b) { b.insert(6, utf8("z")); }, utf8("a😀😀b𝄞cz")},
        {"a pair removed", [](GapBuffer &b) { b.remove(2, 1); }, utf8("a😀b𝄞c")},
        {"removed across pairs", [](GapBuffer &b) { b.remove(1, 4); }, utf8("ac")},
        {"a pair replaced by a pair", [](GapBuffer &b) { b.replace(4, 1, utf8("🎲")); }, utf8("a😀😀b🎲c")},
        {"pairs replaced by plain text", [](GapBuffer &b) { b.replace(1, 2, utf8("--")); }, utf8("a--b𝄞c")},
        {"plain text replaced by pairs", [](GapBuffer &b) { b.replace(3, 1, utf8("🎲🎲")); }, utf8("a😀😀🎲🎲𝄞c")},
        {"typed at both ends in turn",
         [](GapBuffer &b) {
             b.insert(0, utf8("<"));
             b.insert(7, utf8(">"));
             b.insert(0, utf8("<"));
         },
         utf8("<<a😀😀b𝄞c>")},
    };
    for (int gapAt = 0; gapAt <= 6; ++gapAt) {
        for (const PairEdit &c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", gap at " << gapAt);
            GapBuffer b;
            b.setText(text);
            b.insert(gapAt, utf8("#"));
            b.remove(gapAt, 1);
            ASSERT_EQ(b.gapStart(), gapAt);
            c.edit(b);
            EXPECT_EQ(b.getText(0, b.Length()), c.after);
            EXPECT_EQ(b.wholeText(), c.after);
            const std::u32string points = codePoints(c.after);
            ASSERT_EQ(b.Length(), int(points.size()));
            for (int i = 0; i < b.Length(); ++i)
                EXPECT_EQ(b.charAt(i), points[size_t(i)]) << i;
            EXPECT_EQ(b.utf16Length(b.Length()), c.after.size());
        }
    }
}

// A text with characters beyond the plane is loaded as it is: the buffer
// and the text read back whole share the string given, and after an edit the
// whole text given out shares the buffer's block. (Turned to 32-bit
// characters, a 50 MB cell with one emoji took 200 MB written on the
// window's thread, and each way back as much again.)
TEST(GapBufferPairs, ATextWithPairsIsSharedNotConverted)
{
    const QString text = QString(1000, u'a') + utf8("é😀") + QString(1000, u'b') + utf8("😀");
    GapBuffer b;
    b.setText(text);
    EXPECT_EQ(b.Length(), 2003);
    EXPECT_EQ(b.storageSize(), text.size());
    EXPECT_EQ(b.getText(0, b.Length()).constData(), text.constData());
    EXPECT_EQ(b.wholeText().constData(), text.constData());
    ASSERT_TRUE(b.insert(1001, utf8("x")));
    const QString whole = b.wholeText();
    EXPECT_EQ(whole, QString(1000, u'a') + utf8("éx😀") + QString(1000, u'b') + utf8("😀"));
    EXPECT_FALSE(whole.isDetached()); // the buffer's block, not a copy
    EXPECT_EQ(b.wholeText().constData(), whole.constData());
    EXPECT_EQ(text, QString(1000, u'a') + utf8("é😀") + QString(1000, u'b') + utf8("😀"));
}

// A text loaded with the places of its pairs told (found as a paste was
// read) reads and edits as the same text loaded alone, pairs on both sides
// of where the gap starts.
TEST(GapBufferPairs, ATextLoadedWithItsPairsToldIsTheTextLoadedAlone)
{
    const QString text = utf8("😀") + QString(500, u'a') + utf8("é😀😀") + QString(500, u'b') + utf8("𝄞");
    std::vector<int> places;
    ASSERT_TRUE(Text::PairPlaces(reinterpret_cast<const char16_t *>(text.constData()), text.size(), places));
    EXPECT_EQ(places, (std::vector<int>{0, 503, 505, 1007}));
    GapBuffer told;
    told.setText(text, std::move(places));
    GapBuffer read;
    read.setText(text);
    ASSERT_EQ(told.Length(), read.Length());
    EXPECT_EQ(told.wholeText().constData(), text.constData());
    for (int i = 0; i < read.Length(); ++i)
        ASSERT_EQ(told.charAt(i), read.charAt(i)) << i;
    for (GapBuffer *b : {&told, &read}) {
        ASSERT_TRUE(b->insert(1, utf8("<😀>")));
        ASSERT_TRUE(b->remove(503, 2));
        ASSERT_TRUE(b->insert(b->Length(), utf8("z")));
    }
    EXPECT_EQ(told.wholeText(), read.wholeText());
    EXPECT_EQ(told.utf16Length(told.Length()), read.utf16Length(read.Length()));
    EXPECT_EQ(told.codePointsIn(700), read.codePointsIn(700));
}

// A run of characters away from a pair is read where it lies, as in a text
// without pairs; only a run over the pair is not one run of units.
TEST(GapBufferPairs, UnitRunsAreReadBesideAPairButNotOverIt)
{
    const QString text = QString(100, u'a') + utf8("😀") + QString(100, u'b');
    GapBuffer b;
    b.setText(text);
    ASSERT_TRUE(b.insert(0, utf8("<")));
    struct Case {
        int offset;
        int count;
        QString units; // null: no run
    };
    const Case cases[] = {
        {1, 50, QString(50, u'a')},
        {51, 50, QString(50, u'a')},
        {102, 50, QString(50, u'b')},
        {152, 50, QString(50, u'b')},
        {95, 10, QString()},
        {101, 1, QString()},
        {0, 3, QString()}, // across the gap
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " + " << c.count);
        const char16_t *run = b.unitsRun(c.offset, c.count);
        ASSERT_EQ(run != nullptr, !c.units.isNull());
        if (run)
            EXPECT_EQ(QString::fromUtf16(run, c.count), c.units);
    }
    // Read a character at a time, the run over the pair comes whole.
    std::u32string chars(10, U'?');
    EXPECT_EQ(b.copyChars(96, 10, chars.data()), 10);
    EXPECT_EQ(chars, U"aaaaa\U0001F600bbbb");
}

// A lone surrogate, loaded or put in, beside a pair or not, becomes a
// replacement character while the pairs around it stay; the string loaded
// stays as it was.
TEST(GapBufferPairs, LoneSurrogatesBecomeReplacementsWhereverTheyComeIn)
{
    const QChar high(0xD83D);
    const QChar low(0xDE00);
    const QChar replacement(QChar::ReplacementCharacter);
    const QString pair = utf8("😀");
    const QString text = utf8("ab") + pair + utf8("cd");
    struct Case {
        const char *name;
        QString loaded;
        std::function<void(GapBuffer &)> edit;
        QString after;
    };
    const Case cases[] = {
        {"loaded: low first", QString(low) + text, {}, QString(replacement) + text},
        {"loaded: high last", text + high, {}, text + replacement},
        {"loaded: low after a pair", pair + low + pair, {}, pair + replacement + pair},
        {"loaded: high before a pair", QString(high) + pair, {}, QString(replacement) + pair},
        {"loaded: two highs", QString(high) + high + low, {}, QString(replacement) + pair},
        {"typed: high before a pair", text, [&](GapBuffer &b) { b.insert(2, QString(high)); },
         utf8("ab") + replacement + pair + utf8("cd")},
        {"typed: low after a pair", text, [&](GapBuffer &b) { b.insert(3, QString(low)); },
         utf8("ab") + pair + replacement + utf8("cd")},
        {"typed: a pair's halves one at a time", text,
         [&](GapBuffer &b) {
             b.insert(4, QString(high));
             b.insert(5, QString(low));
         },
         utf8("ab") + pair + utf8("c") + replacement + replacement + utf8("d")},
        {"pasted: lone and paired", text, [&](GapBuffer &b) { b.replace(0, 2, QString(low) + pair + high); },
         QString(replacement) + pair + replacement + pair + utf8("cd")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString loaded = c.loaded;
        GapBuffer b;
        b.setText(loaded);
        if (c.edit)
            c.edit(b);
        EXPECT_EQ(loaded, c.loaded);
        EXPECT_EQ(b.getText(0, b.Length()), c.after);
        EXPECT_EQ(b.wholeText(), c.after);
        EXPECT_EQ(b.Length(), int(codePoints(c.after).size()));
        EXPECT_EQ(b.utf16Length(b.Length()), c.after.size());
    }
}

} // namespace
