#pragma once
// One line of the code editor's text: its span in the text storage (line end
// included), its segments with colours and cached widths, the highlight
// context open at its end, block and fold flags and the document symbols
// found on it.
#include "editor/charselection.h"
#include "editor/textsegment.h"
#include "platform/dictionary.h"
#include "platform/object.h"

#include <QImage>
#include <array>
#include <memory>
#include <utility>
#include <vector>

class GapBuffer;
class HighlightContext;
class HighlightDefinition;
class LineCanvas;
class TextMeasure;

using HighlightContextPtr = std::shared_ptr<HighlightContext>;

// What a line shows for a space, a tab and its end when invisibles are shown.
namespace InvisibleGlyphs {
inline const QString kSpace = QStringLiteral("\u00B7");
inline const QString kTab = QStringLiteral("\u279D");
inline const QString kLineEnd = QStringLiteral("\u00B6");
} // namespace InvisibleGlyphs

class TextLine : public TextSegment, public Object
{
public:
    TextLine(int offset, int length, int delimiterLength, int tabWidth);
    QString className() const override { return QStringLiteral("TextLine"); }

    // Cuts the line at spaces, tabs and line ends, every segment in color.
    void ParseLine(const GapBuffer &buffer, Color color);
    // Drops the line's words, cut again when the line is next drawn or
    // measured: a line edited many times in one go is cut once.
    void forgetWords()
    {
        mWords.clear();
        mWordsShifted = Shift::None;
        mAnyBackground = false;
        mHighlighted = false;
        LineSymbols.reset();
        forgetWidths();
    }
    QString TextToDisplay(const GapBuffer &buffer, bool lineEndAsSpace, int count);
    QString CharToDisplayAt(const GapBuffer &buffer, int column, bool showInvisibles) const;
    // Colours the line with the definition (plain cutting without one) and
    // returns the context open at its end.
    HighlightContextPtr Highlight(const HighlightDefinition *definition, const GapBuffer &buffer,
                                  const HighlightContextPtr &startContext, Color defaultColor);
    // Colouring in pieces, for a line too long to colour within one slice
    // of the idle highlighter: the state carried from piece to piece.
    struct Colouring {
        int position = 0;
        HighlightContextPtr context;
        std::vector<TextSegment> words;
        // The document symbols of the pieces done, at their line offsets.
        DictionaryPtr symbols;
        bool done = false;
        // The length of the next piece: longer after a token that did not
        // fit in one.
        int window = 0;
        // The old segment reached by the carrying of widths, and the ends of
        // the widths carried while every segment had one in one font.
        size_t carried = 0;
        std::vector<double> ends;
        double endsTotal = 0;
        QString endsFont;
        int endsSize = 0;
        bool endsWhole = true;
        bool anyBackground = false;
        // Set when a piece measured its segments: how the line end counted.
        bool measured = false;
        bool lineEndAsSpace = false;
    };
    // Colours about pieceLength characters from colouring.position on;
    // true when the last piece is done. The piece reads on past its length
    // but leaves every token that starts there to the next one, so the
    // tokens it takes are whole. With a measure, the segments whose widths
    // do not carry over are measured with the piece, so that showing the
    // finished line costs no pass over all of it.
    bool HighlightPiece(const HighlightDefinition *definition, const GapBuffer &buffer, Colouring &colouring,
                        int pieceLength, TextMeasure *measure = nullptr, bool lineEndAsSpace = false);
    // Takes the segments of a finished colouring, with the context, markers
    // and symbols, as Highlight sets them; the old segments are left in
    // colouring.words.
    void AdoptColouring(const HighlightDefinition *definition, const GapBuffer &buffer, Colouring &colouring,
                        int pieceLength);
    // Keeps the segments in step with delta characters typed (delta > 0) or
    // deleted at column, until the line is coloured again; typedText tells
    // that what was typed is neither a space nor a tab.
    void shiftWords(int column, int delta, bool typedText = false);
    const TextSegment *LocalSegmentForXPos(double x) const;
    void setTabWidth(int tabWidth);
    int TotalWidth() const { return int(width); }
    int ScreenWidth() const { return int(width); }
    double TextWidth(const GapBuffer &buffer, TextMeasure &g, bool lineEndAsSpace, int count);
    // The column whose left edge is nearest to x (pixels from the line's
    // start), found by bisecting the cumulative widths: no column is
    // measured one by one.
    int ColumnAtX(const GapBuffer &buffer, TextMeasure &g, bool lineEndAsSpace, double x);

    // Runs of text longer than this are measured a character at a time in
    // blocks whose widths are kept, and drawn only where they are in view:
    // a word typed on and on costs a key no measure of all of it.
    static constexpr int kLongRun = 256;
    // Lines longer than this have all their segments measured a character
    // at a time: a string measure per word made showing one of them take
    // seconds.
    static constexpr int kLongLine = 10000;

    // A line longer than kLongLine that no colouring or parse has cut into
    // segments yet is measured and drawn from its characters, as far as
    // asked: opening a text of one line of megabytes costs no pass over all
    // of it. Tabs, spaces and the line end count as the plain cutting
    // counts them.
    bool unparsedLongLine() const { return mWords.empty() && length() > kLongLine; }
    // Measures about budget more characters of such a line; true once its
    // whole width is known, which TextWidth(-1) then gives at once.
    bool measurePlainPiece(const GapBuffer &buffer, TextMeasure &g, bool lineEndAsSpace, int budget);

    // Draws the line from x on the baseline y; foldTrail is drawn after a
    // folded line's text when given.
    void Paint(const GapBuffer &buffer, LineCanvas &g, double x, double y, Color textColor, Color invisiblesColor,
               bool showInvisibles, bool paintLeadingWhitespace, const QImage *foldTrail = nullptr);
    // Prints the line within availableWidth, wrapping when asked; the rows used.
    int PrinterPaint(const GapBuffer &buffer, LineCanvas &g, double x, double y, int availableWidth,
                     Color textColor, Color invisiblesColor, bool showInvisibles, bool wrap);
    void AppendHighlightedWords(std::vector<CharSelectionPtr> &list, int lineIndex) const;

    const std::vector<TextSegment> &words() const { return mWords; }
    bool highlighted() const { return mHighlighted; }
    const QString &tabChars() const;

    HighlightContextPtr Context;
    // The picture the field draws in the gutter for this line, or null.
    std::shared_ptr<QImage> icon;
    DictionaryPtr LineSymbols;
    // The small members sit together, so that a line record has no padding.
    int delimiterLength = 0;
    bool isBlockStart = false;
    bool isBlockEnd = false;
    bool folded = false;
    bool visible = true;
    bool isDirty = true;

protected:
    // The segment widths follow through shiftWords, which comes with every
    // change of a line's length in place.
    void lengthChanged() override
    {
        isDirty = true;
        // A character typed or deleted keeps the blocks before it (shiftWords).
        if (mRunWidths && !std::exchange(mRunWidths->shifted, false))
            mRunWidths.reset();
        if (mPlainWidths && !std::exchange(mPlainWidths->shifted, false))
            mPlainWidths.reset();
    }

private:
    void addWord(const TextSegment &segment);
    // Gives the segments over the same characters as in was their widths:
    // a key typed in a line of thousands of words measures one word again.
    void keepWidths(const std::vector<TextSegment> &was);
    // The text measured (and, for text, drawn) for a segment.
    QString measuredText(const GapBuffer &buffer, const TextSegment &segment, bool showInvisibles) const;
    // The segment's width, measured again when font, size or the invisibles
    // setting changed since its last paint.
    double measureSegment(TextSegment &segment, const QString &measured, LineCanvas &g, bool showInvisibles) const;
    // Gives the segments made from from on the widths of the old segments
    // over the same characters, measuring the others when given a measure.
    void carryWidths(const GapBuffer &buffer, Colouring &colouring, size_t from, TextMeasure *measure,
                     bool lineEndAsSpace);
    // The width of the first n characters of a text segment.
    double prefixWidth(const GapBuffer &buffer, TextMeasure &g, const TextSegment &segment, int n, bool bold,
                       bool italic);
    // The first column c of a text segment whose prefix is at least target
    // wide; its length when none is.
    int columnReaching(const GapBuffer &buffer, TextMeasure &g, const TextSegment &segment, double target, bool bold,
                       bool italic);
    // A segment's whole width as TextWidth counts it.
    double wholeWidth(const GapBuffer &buffer, TextMeasure &g, TextSegment &segment, bool lineEndAsSpace);
    double wholeWidth(const GapBuffer &buffer, TextMeasure &g, TextSegment &segment, bool lineEndAsSpace,
                      const QString &font, int size);
    // A segment's width in a style, its line end shown as lineEnd (none for
    // 0).
    double plainWidth(const GapBuffer &buffer, TextMeasure &g, const TextSegment &segment, bool bold, bool italic,
                      char32_t lineEnd);
    bool byCharacters() const { return length() > kLongLine; }

    // The widths of an unparsed long line, block by block as far as measured.
    // A block is kBlock characters when measured; a character typed or
    // deleted grows or shrinks the block it falls in, and only that block is
    // measured again: the blocks after it keep their widths, so a key at the
    // start of megabytes does not cost measuring them all again.
    struct PlainWidths {
        // Few enough that a line of fifty megabytes keeps a table of a
        // megabyte, not of several made anew as it grows.
        static constexpr int kBlock = 1024;
        QString font;
        int size = 0;
        bool lineEndAsSpace = false;
        // Set while a typed or deleted character changes the line's length.
        bool shifted = false;
        // Each block's length and its width as last measured.
        std::vector<int> lengths;
        std::vector<double> widths;
        // The blocks an edit changed since, to be measured again.
        std::vector<size_t> stale;
        std::vector<bool> isStale;
        // Running sums of the lengths and widths as Fenwick trees: an edit
        // and a look-up each cost a few steps however long the line.
        std::vector<int> colTree;
        std::vector<double> widthTree;
        // The columns all blocks cover.
        int measured = 0;

        size_t count() const { return lengths.size(); }
        int measuredColumns() const { return measured; }
        void push(int length, double width);
        void reserve(size_t blocks);
        void add(size_t block, int length, double width);
        // The columns and the width of the first blocks.
        int columnsBefore(size_t blocks) const;
        double widthBefore(size_t blocks) const;
        // How many blocks end at or before column, and at or before x.
        size_t blocksUpTo(int column) const;
        size_t blocksUpToX(double x) const;
        void shift(int column, int delta);
    };
    PlainWidths &plainWidths(TextMeasure &g, bool lineEndAsSpace);
    // The advance of the character at column as the plain cutting measures it.
    double plainAdvance(const GapBuffer &buffer, TextMeasure &g, bool lineEndAsSpace, int column) const;
    // The advances of the ASCII characters, a tab as the plain cutting
    // counts it, asked of the measure once for a whole pass over blocks.
    struct AsciiAdvances {
        std::array<double, 128> of{};
        // The same in 64ths of a pixel, when each is a whole number of them
        // (the toolkit's are): whole numbers sum several times faster.
        std::array<int, 128> sixtyFourths{};
        bool whole = false;
        bool filled = false;
    };
    // The width of length characters from column from.
    double plainRunWidth(const GapBuffer &buffer, TextMeasure &g, bool lineEndAsSpace, int from, int length,
                         AsciiAdvances &ascii) const;
    // Measures whole blocks until they reach column or the line ends.
    void measurePlainTo(const GapBuffer &buffer, TextMeasure &g, PlainWidths &w, int column);
    // Brings the widths of the first blocks up to date, measuring again those
    // an edit changed.
    void sumPlainWidths(const GapBuffer &buffer, TextMeasure &g, PlainWidths &w, size_t blocks);
    double plainPrefix(const GapBuffer &buffer, TextMeasure &g, bool lineEndAsSpace, int count);
    int plainColumnAtX(const GapBuffer &buffer, TextMeasure &g, bool lineEndAsSpace, double x);
    void paintPlain(const GapBuffer &buffer, LineCanvas &g, double x, double y, Color textColor,
                    Color invisiblesColor, bool showInvisibles, bool paintLeadingWhitespace);
    std::unique_ptr<PlainWidths> mPlainWidths;
    // Draws the part of a long run between the canvas's edges.
    void paintLongRun(const GapBuffer &buffer, LineCanvas &g, const TextSegment &segment, double x, double y,
                      Color color, bool bold, bool italic, bool underline);

    // The widths of the characters from a long run's start, summed block by
    // block as far as asked. A block's width holds while its characters do,
    // whatever the run's length: a key typed in or after the run keeps the
    // blocks before it (shiftWords), and a run cut again at the same start
    // finds them.
    struct RunWidths {
        static constexpr int kBlock = 256;
        int offset = 0;
        QString font;
        int size = 0;
        bool bold = false;
        bool italic = false;
        // Width from the run's start to the end of each measured block.
        std::vector<double> ends;
    };
    struct RunWidthsList {
        std::vector<RunWidths> runs;
        // Set while a typed or deleted character changes the line's length.
        bool shifted = false;
    };
    RunWidths &runWidths(TextMeasure &g, const TextSegment &segment, bool bold, bool italic);
    // Keeps the blocks in step with delta characters typed or deleted at column.
    void shiftRunWidths(int column, int delta);
    // Takes back the blocks kept across a cut of the line, for the long runs
    // that still start where they did.
    void keepRunWidths(std::unique_ptr<RunWidthsList> kept);
    std::unique_ptr<RunWidthsList> mRunWidths;

    // The width from the line's start to the end of each segment, kept for
    // lines of many segments, so that a position costs a bisection.
    struct SegmentEnds {
        QString font;
        int size = 0;
        bool lineEndAsSpace = false;
        std::vector<double> ends;
        // The segment whose width an edit changed, to be measured again and
        // the difference carried to the ends after it; -1 for none.
        int stale = -1;
        double staleWidth = 0;
    };
    static constexpr size_t kIndexedSegments = 64;
    const std::vector<double> &segmentEnds(const GapBuffer &buffer, TextMeasure &g, bool lineEndAsSpace);
    // The first segment that ends past column; the segment count when none.
    size_t segmentEndingPast(int column) const;
    void forgetWidths()
    {
        mRunWidths.reset();
        mSegmentEnds.reset();
        mPlainWidths.reset();
    }
    std::unique_ptr<SegmentEnds> mSegmentEnds;

    std::vector<TextSegment> mWords;
    // The tab width; its text is shared by every line (tabChars()).
    int mTabWidth = 0;
    bool mShowInvisible = false;
    bool mHighlighted = false;
    // Whether a segment has a background colour; most lines have none.
    bool mAnyBackground = false;
    // Whether the segments were kept in step with the characters typed or
    // deleted since they were cut, so that their widths still hold; AsCut
    // when each of those fell inside a word and left it one, so that the
    // segments are those a plain cut would make.
    enum class Shift : unsigned char { None, InStep, AsCut };
    Shift mWordsShifted = Shift::None;
};

using TextLinePtr = std::shared_ptr<TextLine>;
