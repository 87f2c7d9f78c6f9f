// Long lines of the code editor's text: columns found from x on a
// million-letter word and on a line of many segments, a long run drawn only
// where it is in view, a long line coloured piece by piece exactly as in one
// go, and segments that follow typing until the line is coloured again.
#include "editortestsupport.h"
#include "recordingcanvas.h"

#include "editor/highlightdefinition.h"
#include "editor/linehighlighter.h"

#include <QTest>

using EditorTest::RecordingCanvas;
using EditorTest::s;

namespace {

struct LongText {
    explicit LongText(const QString &text)
    {
        buffer->setText(text);
        lines = std::make_shared<LineManager>(buffer, 4);
        lines->setText(buffer->Length());
    }
    TextLinePtr line() const { return lines->getLine(0); }
    std::shared_ptr<GapBuffer> buffer = std::make_shared<GapBuffer>();
    std::shared_ptr<LineManager> lines;
};

// Script text of every kind of token, with a string holding spaces, repeated
// to the given length, with no line end.
QString longScriptLine(int length)
{
    const QString piece = s("Dim n As Integer = 12345 : Print \"hi there\" : n = n + 1\t' note\r");
    QString text;
    while (text.size() < length)
        text += s("If x Then y = \"a b c\" Else z = &hFF + 2.5 ");
    return text + piece.left(piece.size() - 1);
}

HighlightDefinitionPtr shippedSyntax()
{
    auto def = std::make_shared<HighlightDefinition>();
    EXPECT_TRUE(def->loadFromFile(QStringLiteral(VL_SHIPPED_DATA_DIR "/Main_Data/MiscellaneousData/ScriptSyntax.xml")));
    return def;
}

TEST(LongLine, AClickFindsItsColumnInAMillionLetterWord)
{
    LongText l(QString(1000000, u'w'));
    RecordingCanvas canvas;
    const TextLinePtr line = l.line();
    // Every letter is 10 pixels: x within a letter goes to its nearer edge.
    for (const int column : {0, 1, 4999, 500000, 999999}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(line->TextWidth(*l.buffer, canvas, false, column), 10.0 * column);
        EXPECT_EQ(line->ColumnAtX(*l.buffer, canvas, false, 10.0 * column + 4), column);
        EXPECT_EQ(line->ColumnAtX(*l.buffer, canvas, false, 10.0 * column + 6), column + 1);
    }
    EXPECT_EQ(line->ColumnAtX(*l.buffer, canvas, false, 2e9), 1000000);
    EXPECT_EQ(line->ColumnAtX(*l.buffer, canvas, false, -5), 0);
}

TEST(LongLine, ColumnsAndWidthsAgreeOnALineOfManySegments)
{
    // Tabs, spaces, astral characters (one column, two units wide here) and
    // words, well past the length where lines are measured by characters.
    QString text;
    while (text.size() < 30000)
        text += s("ab\tcd ") + QString::fromUcs4(U"\U0001F600", 1) + s("e  ");
    LongText l(text);
    RecordingCanvas canvas;
    const TextLinePtr line = l.line();
    int previous = -1;
    for (int column = 0; column <= line->length(); column += 7) {
        SCOPED_TRACE(column);
        const double x = line->TextWidth(*l.buffer, canvas, false, column);
        EXPECT_GT(x, previous);
        EXPECT_EQ(line->ColumnAtX(*l.buffer, canvas, false, x), column);
        previous = int(x);
    }
    // A tab is four spaces wide and belongs to its nearer edge.
    const double tabStart = line->TextWidth(*l.buffer, canvas, false, 2);
    EXPECT_EQ(line->TextWidth(*l.buffer, canvas, false, 3), tabStart + 40);
    EXPECT_EQ(line->ColumnAtX(*l.buffer, canvas, false, tabStart + 19), 2);
    EXPECT_EQ(line->ColumnAtX(*l.buffer, canvas, false, tabStart + 21), 3);
}

TEST(LongLine, APaintDrawsOnlyTheTextInView)
{
    LongText l(QString(1000000, u'w'));
    RecordingCanvas canvas;
    canvas.w = 1000;
    const TextLinePtr line = l.line();
    // Scrolled to the middle of the word.
    line->Paint(*l.buffer, canvas, -5000005, 20, Color(), Color(), false, true);
    ASSERT_EQ(canvas.drawn.size(), 1u);
    const EditorTest::Drawn &shown = canvas.drawn.front();
    EXPECT_LE(shown.x, 0);
    EXPECT_GT(shown.x, -20);
    EXPECT_GE(shown.x + 10 * shown.text.size(), 1000);
    EXPECT_LT(shown.text.size(), 110);
    EXPECT_EQ(shown.text, QString(shown.text.size(), u'w'));
    EXPECT_EQ(line->TextWidth(*l.buffer, canvas, false, -1), 10000000);
    // A line of many segments: the words drawn are those in view.
    LongText words(longScriptLine(200000));
    RecordingCanvas wide;
    words.line()->Paint(*words.buffer, wide, -1000000, 20, Color(), Color(), false, true);
    ASSERT_FALSE(wide.drawn.empty());
    EXPECT_LT(wide.drawn.size(), 60u);
    for (const EditorTest::Drawn &d : wide.drawn) {
        EXPECT_GT(d.x + 10 * d.text.size(), 0);
        EXPECT_LT(d.x, 1000);
    }
    // Every character 10 pixels, but the tab 40.
    EXPECT_EQ(words.line()->TextWidth(*words.buffer, wide, false, -1), 10 * words.line()->length() + 30);
}

TEST(LongLine, AnUncutLongLineIsMeasuredAndDrawnAsItsSegmentsWouldBe)
{
    // Tabs, spaces, astral characters and words, then a line end. One copy
    // is cut into segments first; the other is measured, searched and drawn
    // straight from its characters, and stays uncut.
    QString text;
    while (text.size() < 30000)
        text += s("ab\tcd ") + QString::fromUcs4(U"\U0001F600", 1) + s("e  Dim x ");
    text += s("\r\nnext");
    LongText uncut(text);
    LongText cut(text);
    cut.line()->ParseLine(*cut.buffer, Color());
    const TextLinePtr line = uncut.line();
    RecordingCanvas canvas;
    for (const bool lineEndAsSpace : {false, true}) {
        SCOPED_TRACE(lineEndAsSpace);
        for (int column = 0; column <= line->length(); column += 97) {
            const double x = cut.line()->TextWidth(*cut.buffer, canvas, lineEndAsSpace, column);
            EXPECT_EQ(line->TextWidth(*uncut.buffer, canvas, lineEndAsSpace, column), x) << column;
            EXPECT_EQ(line->ColumnAtX(*uncut.buffer, canvas, lineEndAsSpace, x + 3),
                      cut.line()->ColumnAtX(*cut.buffer, canvas, lineEndAsSpace, x + 3))
                << column;
        }
        EXPECT_EQ(line->TextWidth(*uncut.buffer, canvas, lineEndAsSpace, -1),
                  cut.line()->TextWidth(*cut.buffer, canvas, lineEndAsSpace, -1));
    }
    // What is drawn wholly in view, scrolled or not, invisibles shown or not.
    const auto inView = [](const RecordingCanvas &c) {
        QStringList out;
        for (const EditorTest::Drawn &d : c.drawn)
            if (d.x >= 0 && d.x + 10 * d.text.size() <= c.w)
                out << QString::number(d.x) + u':' + d.text;
        return out;
    };
    for (const double x : {0.0, -5003.0, -1.0 * line->TextWidth(*uncut.buffer, canvas, false, line->length()) + 500}) {
        for (const bool invisibles : {false, true}) {
            SCOPED_TRACE(std::to_string(x) + (invisibles ? " with invisibles" : ""));
            RecordingCanvas plain;
            RecordingCanvas segmented;
            line->Paint(*uncut.buffer, plain, x, 20, Color(), Color(), invisibles, true);
            cut.line()->Paint(*cut.buffer, segmented, x, 20, Color(), Color(), invisibles, true);
            EXPECT_FALSE(inView(plain).isEmpty());
            EXPECT_EQ(inView(plain), inView(segmented));
        }
    }
    EXPECT_TRUE(line->words().empty());
}

TEST(LongLine, KeysTypedInAnUncutLongLineKeepItsMeasureRight)
{
    QString text;
    while (text.size() < 40000)
        text += s("Dim n\tAs ") + QString::fromUcs4(U"\U0001F600", 1) + s(" x ");
    LongText uncut(text);
    RecordingCanvas canvas;
    const auto edit = [&](int column, const QString &typed) {
        const int at = uncut.line()->offset + column;
        if (typed.isEmpty()) {
            uncut.buffer->remove(at, 1);
            uncut.lines->remove(at, 1);
        } else {
            uncut.buffer->insert(at, typed);
            uncut.lines->insert(at, typed);
        }
    };
    // Measured to the end, then keys typed and deleted at its end, in its
    // middle and at its start, each followed by a look at the caret's place.
    EXPECT_GT(uncut.line()->TextWidth(*uncut.buffer, canvas, false, uncut.line()->length()), 0);
    const int n = uncut.line()->length();
    const std::vector<std::pair<int, QString>> keys = {
        {n, s("W")}, {n / 2, s("\t")}, {n / 2 + 1, QString()}, {7, s("m")}, {0, QString()}, {n * 3 / 4, s(" ")}};
    for (const auto &[column, typed] : keys) {
        SCOPED_TRACE(column);
        edit(column, typed);
        LongText fresh(uncut.buffer->getText(0, uncut.buffer->Length()));
        fresh.line()->ParseLine(*fresh.buffer, Color());
        for (const int c : {0, column, column + 1, uncut.line()->length() / 2, uncut.line()->length()})
            EXPECT_EQ(uncut.line()->TextWidth(*uncut.buffer, canvas, false, c),
                      fresh.line()->TextWidth(*fresh.buffer, canvas, false, c))
                << c;
    }
    EXPECT_TRUE(uncut.line()->words().empty());
}

// A caret put back at the end of megabytes after keys undone at their start
// measures only the block the keys fell in again, not the whole line.
TEST(LongLine, KeysAtTheStartOfAMeasuredLongLineMeasureOnlyTheirBlockAgain)
{
    // Letters beyond ASCII are measured one by one, so the canvas counts them.
    LongText uncut(QString(40000, QChar(0xE9)));
    RecordingCanvas canvas;
    const int end = uncut.line()->length();
    EXPECT_EQ(uncut.line()->TextWidth(*uncut.buffer, canvas, false, end), 400000);
    const struct {
        const char *name;
        int column;
        QString typed; // empty: the character there deleted
        int width;     // from the start to the end of the line after the key
    } keys[] = {{"typed at the start", 0, s("ab"), 400020}, {"deleted near the start", 5, QString(), 400010},
                {"typed past a block", 300, s("c"), 400020}, {"deleted at the first", 0, QString(), 400010}};
    for (const auto &k : keys) {
        SCOPED_TRACE(k.name);
        const int at = uncut.line()->offset + k.column;
        if (k.typed.isEmpty()) {
            uncut.buffer->remove(at, 1);
            uncut.lines->remove(at, 1);
        } else {
            for (int i = 0; i < k.typed.size(); ++i) {
                uncut.buffer->insert(at + i, k.typed.mid(i, 1));
                uncut.lines->insert(at + i, k.typed.mid(i, 1));
            }
        }
        canvas.measured = 0;
        const int length = uncut.line()->length();
        EXPECT_EQ(uncut.line()->TextWidth(*uncut.buffer, canvas, false, length), k.width);
        EXPECT_EQ(uncut.line()->ColumnAtX(*uncut.buffer, canvas, false, k.width - 6), length - 1);
        EXPECT_LT(canvas.measured, 2500); // a block of 1,024 and the line's last part, not 40,000
    }
    EXPECT_TRUE(uncut.line()->words().empty());
}

// A canvas whose characters differ in width (a combining accent has none),
// so that a width kept for the wrong characters shows; it counts the
// characters it measures.
class VaryingCanvas : public RecordingCanvas
{
public:
    double stringWidth(const QString &text, bool bold, bool, bool) override
    {
        double w = 0;
        for (const char32_t c : text.toUcs4()) {
            ++measured;
            if (QChar::category(c) != QChar::Mark_NonSpacing)
                w += 6 + int(c % 7) + (bold ? 2 : 0);
        }
        return w;
    }
};

// A canvas that notes the longest text measured in one go.
class LongestMeasureCanvas : public RecordingCanvas
{
public:
    double stringWidth(const QString &text, bool bold, bool italic, bool underline) override
    {
        longest = std::max(longest, int(text.size()));
        return RecordingCanvas::stringWidth(text, bold, italic, underline);
    }
    int longest = 0;
};

// Keys typed and deleted in and around long words of a short line, each
// cut again as the field cuts it after a key: every caret place, click and
// width equals that of the same text measured afresh.
TEST(LongLine, KeysInLongWordsKeepTheirMeasureRight)
{
    const auto letters = [](int n, int from) {
        QString out;
        for (int k = 0; k < n; ++k)
            out += QChar(u'a' + (from + k) % 26);
        return out;
    };
    const QString accent = QString(QChar(0x0301));
    const QString start = s("intro ") + letters(700, 0) + s(" ") + letters(600, 3) + s(" end");
    const int first = 6;            // the first long word's start
    const int second = first + 701; // the second's
    struct Key {
        int column;
        QString typed; // empty: the character there deleted
    };
    const struct {
        const char *name;
        std::vector<Key> keys;
    } cases[] = {
        {"typed at the end of a long word", {{first + 700, s("q")}, {first + 701, s("r")}, {first + 702, s("s")}}},
        {"an accent typed at the end of a long word", {{first + 700, accent}, {first + 701, s("x")}}},
        {"typed in the first block of a long word", {{first + 10, s("z")}, {first + 11, s("y")}}},
        {"typed past the first block", {{first + 300, s("k")}, {first + 520, s("k")}}},
        {"typed at a long word's start", {{first, s("w")}, {second + 1, s("w")}}},
        {"deleted in a long word", {{first + 400, QString()}, {first + 20, QString()}}},
        {"a long word's first character deleted", {{second, QString()}, {first, QString()}}},
        {"a space cutting a long word in two", {{first + 350, s(" ")}, {first + 352, s("m")}}},
        {"the space between long words deleted", {{first + 700, QString()}, {first + 1000, s("n")}}},
        {"a tab typed in a long word, then a letter after it", {{first + 500, s("\t")}, {first + 501, s("t")}}},
        {"a short word deleted to its last letter and again", {{2, QString()}, {1, QString()}, {0, QString()},
                                                              {0, QString()}, {0, QString()}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LongText typed(start);
        VaryingCanvas canvas;
        const auto measureAll = [&](LongText &l) {
            l.line()->Highlight(nullptr, *l.buffer, nullptr, Color());
            l.line()->TextWidth(*l.buffer, canvas, false, l.line()->length());
            l.line()->Paint(*l.buffer, canvas, -3000, 20, Color(), Color(), false, true);
        };
        measureAll(typed);
        for (const Key &k : c.keys) {
            SCOPED_TRACE(k.column);
            const int at = typed.line()->offset + k.column;
            if (k.typed.isEmpty()) {
                typed.buffer->remove(at, 1);
                typed.lines->remove(at, 1);
            } else {
                typed.buffer->insert(at, k.typed);
                typed.lines->insert(at, k.typed);
            }
            typed.line()->Highlight(nullptr, *typed.buffer, nullptr, Color());
            LongText fresh(typed.buffer->getText(0, typed.buffer->Length()));
            fresh.line()->Highlight(nullptr, *fresh.buffer, nullptr, Color());
            const TextLinePtr line = typed.line();
            const auto cut = [](const TextLine &l) {
                QStringList out;
                for (const TextSegment &seg : l.words())
                    out << QStringLiteral("%1:%2+%3").arg(seg.Type).arg(seg.offset).arg(seg.length());
                return out;
            };
            ASSERT_EQ(cut(*line), cut(*fresh.line()));
            for (int column = 0; column <= line->length(); ++column) {
                const double x = fresh.line()->TextWidth(*fresh.buffer, canvas, false, column);
                ASSERT_EQ(line->TextWidth(*typed.buffer, canvas, false, column), x) << column;
                if (column % 37 == 0)
                    ASSERT_EQ(line->ColumnAtX(*typed.buffer, canvas, false, x + 1),
                              fresh.line()->ColumnAtX(*fresh.buffer, canvas, false, x + 1))
                        << column;
            }
            // A paint scrolled into the words draws what a fresh one draws.
            for (const double scrolled : {0.0, -2000.0, -5000.0, -9000.0}) {
                VaryingCanvas shownTyped;
                VaryingCanvas shownFresh;
                line->Paint(*typed.buffer, shownTyped, scrolled, 20, Color(), Color(), false, true);
                fresh.line()->Paint(*fresh.buffer, shownFresh, scrolled, 20, Color(), Color(), false, true);
                EXPECT_EQ(shownTyped.texts(), shownFresh.texts()) << scrolled;
                ASSERT_EQ(shownTyped.drawn.size(), shownFresh.drawn.size());
                for (size_t d = 0; d < shownTyped.drawn.size(); ++d)
                    EXPECT_EQ(shownTyped.drawn[d].x, shownFresh.drawn[d].x) << scrolled << " " << d;
            }
            EXPECT_EQ(line->TextWidth(*typed.buffer, canvas, false, -1),
                      fresh.line()->TextWidth(*fresh.buffer, canvas, false, -1));
            measureAll(typed);
        }
    }
}

// A letter typed at the end of a word of a thousand letters, then the caret
// put after it and the line drawn, measures and draws no more than a few
// hundred of its letters at once: a key there measured and shaped all of
// them, twice, in each field showing the cell.
TEST(LongLine, AKeyAtTheEndOfALongWordMeasuresAndDrawsOnlyPartOfIt)
{
    LongText l(s("words before ") + QString(1000, QChar(0xE9)));
    LongestMeasureCanvas canvas;
    canvas.w = 400;
    const auto caretAndPaint = [&] {
        const TextLinePtr line = l.line();
        const double x = line->TextWidth(*l.buffer, canvas, false, line->length());
        line->Paint(*l.buffer, canvas, 300 - x, 20, Color(), Color(), false, true);
        return x;
    };
    l.line()->Highlight(nullptr, *l.buffer, nullptr, Color());
    caretAndPaint();
    for (int key = 1; key <= 20; ++key) {
        SCOPED_TRACE(key);
        const int at = l.line()->offset + l.line()->length();
        l.buffer->insert(at, QString(QChar(0xE9)));
        l.lines->insert(at, QString(QChar(0xE9)));
        l.line()->Highlight(nullptr, *l.buffer, nullptr, Color());
        canvas.longest = 0;
        canvas.drawn.clear();
        // Every letter 10 pixels.
        EXPECT_EQ(caretAndPaint(), 10.0 * (13 + 1000 + key));
        EXPECT_LE(canvas.longest, TextLine::kLongRun);
        // The letters in view, ending at the caret.
        ASSERT_EQ(canvas.drawn.size(), 1u);
        const EditorTest::Drawn &shown = canvas.drawn.front();
        EXPECT_LT(shown.text.size(), 50);
        EXPECT_EQ(shown.x + 10 * shown.text.size(), 300);
    }
}

class QuietField : public HighlighterOwner
{
public:
    bool EnableLineFoldings() const override { return false; }
    void InvalidateLine(int) override {}
};

// "offset+length colour" of every segment.
QStringList segmentList(const TextLine &line)
{
    QStringList out;
    for (const TextSegment &seg : line.words())
        out << QStringLiteral("%1+%2 %3").arg(seg.offset).arg(seg.length()).arg(seg.textColor.rgb());
    return out;
}

TEST(LongLine, ALongLineIsColouredInPiecesAsInOneGo)
{
    MessageCenter::resetForTests();
    const HighlightDefinitionPtr def = shippedSyntax();
    for (const int length : {5000, 30000}) {
        SCOPED_TRACE(length);
        // Then a comment and a string longer than a piece, and a Sub.
        const QString text = longScriptLine(length) + s("\r' ") + QString(9000, u'c') + s("\rx = \"")
            + QString(7000, u's') + s("\" + 1 ' done\rSub Next\r");
        LongText whole(text);
        HighlightContextPtr context;
        for (int i = 0; i < whole.lines->Count(); ++i)
            context = whole.lines->getLine(i)->Highlight(def.get(), *whole.buffer, context, Color());

        LongText pieces(text);
        auto field = std::make_shared<QuietField>();
        auto changed = std::make_shared<ChangedLines>();
        for (int i = 0; i < pieces.lines->Count(); ++i)
            changed->insert(i);
        const auto highlighter = LineHighlighter::create(field, def, changed, pieces.buffer, pieces.lines);
        highlighter->setSliceBudget(100);
        int slices = 0;
        while (highlighter->isRunning() && slices < 100000) {
            highlighter->runSlice();
            ++slices;
        }
        ASSERT_FALSE(highlighter->isRunning());
        for (int i = 0; i < whole.lines->Count(); ++i) {
            SCOPED_TRACE(i);
            const TextLine &a = *whole.lines->getLine(i);
            const TextLine &b = *pieces.lines->getLine(i);
            const QStringList got = segmentList(b);
            const QStringList want = segmentList(a);
            qsizetype k = 0;
            while (k < std::min(got.size(), want.size()) && got[k] == want[k])
                ++k;
            EXPECT_EQ(got.mid(k, 3).join(u' ').toStdString(), want.mid(k, 3).join(u' ').toStdString())
                << "from segment " << k << " of " << want.size();
            EXPECT_EQ(b.isBlockStart, a.isBlockStart);
            EXPECT_EQ(b.Context, a.Context);
            EXPECT_EQ(bool(b.LineSymbols), bool(a.LineSymbols));
        }
        // The Sub's symbol is found after the long lines.
        ASSERT_TRUE(pieces.lines->getLine(3)->LineSymbols);
        EXPECT_TRUE(pieces.lines->getLine(3)->LineSymbols->hasKey(s("Next")));
    }
    MessageCenter::resetForTests();
}

// A field that shows its text: the highlighter measures with its canvas.
class ShowingField : public QuietField
{
public:
    TextMeasure *textMeasure() override { return &canvas; }
    RecordingCanvas canvas;
};

TEST(LongLine, ALongLineColouredInPiecesIsShownWithoutMeasuringItAgain)
{
    MessageCenter::resetForTests();
    const HighlightDefinitionPtr def = shippedSyntax();
    const QString text = longScriptLine(60000);
    LongText whole(text);
    whole.line()->Highlight(def.get(), *whole.buffer, nullptr, Color());
    // Also shown first in another font, whose widths must not mix with those
    // of the font it is shown in after.
    for (const bool shownBefore : {false, true}) {
        SCOPED_TRACE(shownBefore);
        LongText pieces(text);
        if (shownBefore) {
            RecordingCanvas other;
            other.font = s("Serif");
            pieces.line()->Paint(*pieces.buffer, other, 0, 20, Color(), Color(), false, true);
        }
        auto field = std::make_shared<ShowingField>();
        auto changed = std::make_shared<ChangedLines>();
        changed->insert(0);
        const auto highlighter = LineHighlighter::create(field, def, changed, pieces.buffer, pieces.lines);
        highlighter->setSliceBudget(100);
        for (int slices = 0; highlighter->isRunning() && slices < 100000; ++slices)
            highlighter->runSlice();
        ASSERT_FALSE(highlighter->isRunning());
        ASSERT_EQ(segmentList(*pieces.line()), segmentList(*whole.line()));
        // Shown at its start and far inside: the same text at the same
        // places and the same width as the line coloured in one go, with
        // only the segments in view measured.
        for (const double x : {0.0, -300000.0}) {
            SCOPED_TRACE(x);
            RecordingCanvas want;
            whole.line()->Paint(*whole.buffer, want, x, 20, Color(), Color(), false, true);
            RecordingCanvas got;
            pieces.line()->Paint(*pieces.buffer, got, x, 20, Color(), Color(), false, true);
            ASSERT_FALSE(got.drawn.empty());
            EXPECT_EQ(got.texts(), want.texts());
            EXPECT_EQ(got.drawn.front().x, want.drawn.front().x);
            EXPECT_EQ(pieces.line()->TotalWidth(), whole.line()->TotalWidth());
            EXPECT_LT(got.measured, 2000);
        }
        for (const int column : {0, 777, 30001, int(text.size())})
            EXPECT_EQ(pieces.line()->TextWidth(*pieces.buffer, field->canvas, false, column),
                      whole.line()->TextWidth(*whole.buffer, field->canvas, false, column));
    }
    MessageCenter::resetForTests();
}

// Coloured a piece at a time, a line of hundreds of thousands of segments
// moves the segments made to new room only while they are few, however its
// words are spread: room taken just as each piece foresaw moved them at
// almost every piece, writing hundreds of megabytes in one step on a line of
// megabytes.
TEST(LongLine, ALongLineColouredInPiecesMovesItsSegmentsOnlyWhileTheyAreFew)
{
    const HighlightDefinitionPtr def = shippedSyntax();
    const QString words = s("a long line of words without an end ");
    struct Case {
        const char *name;
        QString text;
    };
    QString even = s("\u00E9\U0001F600 &amp;<]]>\u00FC ");
    while (even.size() < 400000)
        even += words;
    // Sparse at first, then words as dense as they come.
    QString denser = QString(100000, u'x');
    while (denser.size() < 400000)
        denser += s("a b c d ");
    for (const Case &c : {Case{"even", even}, Case{"denser", denser}}) {
        SCOPED_TRACE(c.name);
        LongText l(c.text);
        const TextLinePtr line = l.line();
        TextLine::Colouring colouring;
        size_t mostMoved = 0;
        for (bool done = false; !done;) {
            const TextSegment *room = colouring.words.data();
            const size_t made = colouring.words.size();
            done = line->HighlightPiece(def.get(), *l.buffer, colouring, 2048);
            if (colouring.words.data() != room)
                mostMoved = std::max(mostMoved, made);
        }
        // About what two pieces make.
        EXPECT_LE(mostMoved, 4096u);
        line->AdoptColouring(def.get(), *l.buffer, colouring, 2048);
        LongText whole(c.text);
        whole.line()->Highlight(def.get(), *whole.buffer, nullptr, Color());
        EXPECT_EQ(segmentList(*line), segmentList(*whole.line()));
    }
}

TEST(LongLine, SymbolsOfALongLineKeepTheirOffsets)
{
    const HighlightDefinitionPtr def = shippedSyntax();
    const QString text = longScriptLine(9000) + s(" Sub Far");
    LongText l(text);
    TextLine::Colouring colouring;
    const TextLinePtr line = l.line();
    while (!line->HighlightPiece(def.get(), *l.buffer, colouring, 2048)) {
    }
    line->AdoptColouring(def.get(), *l.buffer, colouring, 2048);
    ASSERT_TRUE(line->LineSymbols);
    const auto symbol = line->LineSymbols->value(s("Far")).as<DocumentSymbol>();
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->Offset, text.size() - 3);
}

TEST(LongLine, TypedCharactersMoveTheSegmentsUntilTheLineIsColouredAgain)
{
    const HighlightDefinitionPtr def = shippedSyntax();
    LongText l(longScriptLine(20000));
    const TextLinePtr line = l.line();
    line->Highlight(def.get(), *l.buffer, nullptr, Color());
    const std::vector<TextSegment> before = line->words();
    // "xy" typed at column 100, then one character deleted at column 50.
    for (const auto &[offset, count, typed] : {std::tuple{100, 0, s("x")}, std::tuple{101, 0, s("y")},
                                               std::tuple{50, 1, QString()}}) {
        l.buffer->replace(offset, count, typed);
        l.lines->replace(offset, count, typed);
    }
    ASSERT_EQ(l.line(), line);
    const std::vector<TextSegment> &after = line->words();
    // The segments still cover the line end to end, the far ones one later.
    int next = 0;
    for (const TextSegment &seg : after) {
        EXPECT_EQ(seg.offset, next);
        next = seg.EndOffset();
    }
    EXPECT_EQ(next, line->length());
    EXPECT_EQ(after.back().offset, before.back().offset + 1);
    EXPECT_EQ(after.back().textColor, before.back().textColor);
}

} // namespace
