/*
 * Cuts one line of text into segments, plainly at blanks or by a highlight definition, and answers
 * how wide its text is and which column lies at a pixel. Segment offsets count from the line's
 * start, so the storage position of a segment is the line's offset plus its own. Widths are
 * measured when first asked for and kept at three levels: in the segment, as running sums over the
 * segments, and in blocks of characters for very long runs. An edit goes through shiftWords before
 * the line's length changes, and the next Highlight then reuses the widths that still hold. A line
 * too long to colour at once goes through HighlightPiece until it returns true, then
 * AdoptColouring; until then the old segments stay in use.
 */
#include "editor/textline.h"

#include "editor/gapbuffer.h"
#include "editor/highlightdefinition.h"
#include "editor/linecanvas.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Both halves of a CR LF pair are LineEnd here; ParseLine is what joins them into one segment.
int segmentKind(char32_t c)
{
    switch (c) {
    case U' ': return TextSegment::Space;
    case U'\t': return TextSegment::Tab;
    case U'\r':
    case U'\n': return TextSegment::LineEnd;
    default: return TextSegment::Text;
    }
}

} // namespace

TextLine::TextLine(int offset, int length, int delimiterLength, int tabWidth)
    : delimiterLength(delimiterLength)
{
    // The parameters hide the inherited members of the same name, hence this->.
    this->offset = offset;
    setLength(length);
    isDirty = true;
    setTabWidth(tabWidth);
}

// Dropping empty segments here lets ParseLine hand over the text between two separators without
// checking that there is any.
void TextLine::addWord(const TextSegment &segment)
{
    if (segment.length() != 0)
        mWords.push_back(segment);
}

// Walks the characters once with p at the start of the text not yet cut. "ab", a tab, "c" and CR
// LF give text at 0 of length 2, a tab at 2, text at 3 of length 1 and one line end at 4 of length
// 2. The kept widths are dropped first, so a caller that wants them back must take them out before
// the call, as Highlight does.
void TextLine::ParseLine(const GapBuffer &buffer, Color color)
{
    mWords.clear();
    mWordsShifted = Shift::None;
    mAnyBackground = false;
    forgetWidths();
    const int n = length();
    if (n > kLongLine) {
        // Room for every segment at once: growing by doubling moved them all.
        int separators = 0;
        for (int m = 0; m < n; ++m)
            separators += segmentKind(buffer.charAt(offset + m)) != TextSegment::Text ? 1 : 0;
        // Three separators have at most four runs of text around them, so seven segments at most.
        // CR LF counts as two separators here, which only makes the room larger.
        mWords.reserve(size_t(2 * separators + 1));
    }
    int p = 0;
    auto make = [&](int at, int len, int type) { return TextSegment(at, len, type, color, Color(), false, false, false); };
    for (int m = 0; m < n; ++m) {
        const char32_t c = buffer.charAt(offset + m);
        const int kind = segmentKind(c);
        if (kind == TextSegment::Text)
            continue;
        addWord(make(p, m - p, TextSegment::Text));
        int len = 1;
        if (c == U'\r' && m + 1 < n && buffer.charAt(offset + m + 1) == U'\n')
            len = 2;
        addWord(make(m, len, kind));
        // Steps over the LF of a pair, which would otherwise become a second line end.
        m += len - 1;
        p = m + 1;
    }
    // A last line without a line end, or one that ends in a word, leaves text after the last
    // separator.
    if (p < n)
        addWord(make(p, n - p, TextSegment::Text));
}

// Both lists are in order of offset, so one walk through each is enough and j never goes back. The
// old offsets must already have been moved by shiftWords, or the segments behind the edit would
// not match. Colour is left out of the comparison because it has no part in a width.
void TextLine::keepWidths(const std::vector<TextSegment> &was)
{
    size_t j = 0;
    for (TextSegment &made : mWords) {
        while (j < was.size() && was[j].offset < made.offset)
            ++j;
        if (j == was.size())
            return;
        const TextSegment &old = was[j];
        if (old.offset == made.offset && old.length() == made.length() && old.Type == made.Type
            && old.bold == made.bold && old.italic == made.italic) {
            // The segment that was edited carries -1 from shiftWords, so even a match leaves it to
            // be measured again.
            made.width = old.width;
            made.lastFont = old.lastFont;
            made.lastSize = old.lastSize;
        }
    }
}

// A negative count means the whole line. A tab comes out as its full run of spaces, so the result
// can be longer than count. Not const, because a line without segments is cut first.
QString TextLine::TextToDisplay(const GapBuffer &buffer, bool lineEndAsSpace, int count)
{
    if (count == 0)
        return QString();
    if (count < 0)
        count = length();
    if (mWords.empty())
        ParseLine(buffer, Color());
    // ParseLine makes at least one segment for a line with characters, so the list is still empty
    // here only when the length is 0.
    if (mWords.empty())
        return buffer.getText(offset, count);
    QString out;
    for (const TextSegment &s : mWords) {
        switch (s.Type) {
        case Space: out += u' '; break;
        case Tab: out += tabChars(); break;
        case LineEnd:
            if (lineEndAsSpace)
                out += u' ';
            break;
        default: out += buffer.getText(offset + s.offset, std::min(s.length(), count - s.offset)); break;
        }
        // Leaving the loop here means the next segment starts before count, which keeps the
        // clipped length above positive.
        if (s.EndOffset() >= count)
            break;
    }
    return out;
}

// Works from the buffer alone, so it needs no segments. The invisibles setting changes only the
// line end here: a space and a tab come out as blanks either way.
QString TextLine::CharToDisplayAt(const GapBuffer &buffer, int column, bool showInvisibles) const
{
    const char32_t c = buffer.charAt(offset + column);
    if (c == U' ')
        return QStringLiteral(" ");
    if (c == U'\t')
        return tabChars();
    if (c == U'\r' || c == U'\n')
        return showInvisibles ? InvisibleGlyphs::kLineEnd : QString();
    return buffer.getCharAt(offset + column);
}

// Makes the segments anew unless the edits since the last cut left them as a cut would. The old
// segments and run blocks are taken out before forgetWords clears them, and the plain branch gives
// them back after ParseLine. The returned context is the start context for whatever text follows;
// plain cutting has none and returns null.
HighlightContextPtr TextLine::Highlight(const HighlightDefinition *definition, const GapBuffer &buffer,
                                        const HighlightContextPtr &startContext, Color defaultColor)
{
    // Kept in step with a typed or deleted character (shiftWords), the old
    // segments lend their widths to the same ones cut again.
    // Plain segments that keys typed and deleted inside words kept as a
    // cut makes them stand as they are: cutting a line of thousands of
    // characters again after each key cost a pass over all of it.
    if (!definition && mWordsShifted == Shift::AsCut && !mHighlighted && !mWords.empty()) {
        // The edits are accounted for: from here on the segments count as freshly cut, and the
        // next shiftWords starts from that.
        mWordsShifted = Shift::None;
        return nullptr;
    }
    const std::vector<TextSegment> was = std::exchange(mWords, {});
    const bool inStep = mWordsShifted != Shift::None;
    // Widths are worth keeping only if shiftWords followed the edits; otherwise the old offsets
    // may point at other characters.
    std::unique_ptr<RunWidthsList> runs = inStep ? std::move(mRunWidths) : nullptr;
    forgetWords();
    if (length() == 0)
        return nullptr;
    if (!definition) {
        ParseLine(buffer, defaultColor);
        if (inStep) {
            // The order matters: ParseLine drops the run blocks, and keepRunWidths looks up the
            // new segments to decide which blocks still fit.
            keepWidths(was);
            keepRunWidths(std::move(runs));
        }
        return nullptr;
    }
    const QString text = buffer.getText(offset, length());
    Context = definition->highlight(text + u'\r', mWords, startContext);
    // The '\r' added to the text is not in the buffer, so the last segment made is taken off
    // again.
    if (!mWords.empty())
        mWords.pop_back();
    mAnyBackground = std::any_of(mWords.begin(), mWords.end(), [](const TextSegment &w) { return w.hasBackgroundColor; });
    isBlockStart = definition->isBlockStart(text) != 0;
    isBlockEnd = definition->isBlockEnd(text);
    LineSymbols = definition->ScanSymbols(text);
    mHighlighted = true;
    return Context;
}

// Works on the state in colouring and leaves mWords as it is, reading it just for old widths.
// False means call again, either for the next piece or for the same one with a wider window. With
// a window of 1000 and 5000 characters left, it reads 1500 and asks the definition to stop around
// 1000; the next piece starts where the definition says it stopped.
bool TextLine::HighlightPiece(const HighlightDefinition *definition, const GapBuffer &buffer, Colouring &colouring,
                              int pieceLength, TextMeasure *measure, bool lineEndAsSpace)
{
    const int start = colouring.position;
    const int rest = length() - start;
    if (colouring.window < pieceLength)
        colouring.window = pieceLength;
    // A piece reads ahead by half its length, so that the tokens it takes
    // are whole.
    const int window = colouring.window;
    // With a window of 1000, a rest of 1400 is finished in this piece, while a rest of 1600 is
    // read as far as 1500 and leaves more to do.
    const bool last = rest <= window + window / 2;
    const int count = last ? rest : window + window / 2;
    const size_t before = colouring.words.size();
    const QString text = buffer.getText(offset + start, count);
    HighlightContextPtr open;
    int next = start + count;
    if (last) {
        open = definition->highlight(text + u'\r', colouring.words, colouring.context);
        if (colouring.words.size() > before)
            colouring.words.pop_back();
    } else {
        // The buffer counts characters and the QString counts UTF-16 units: ten characters, two of
        // them outside the basic plane, are twelve units.
        const int stopUnits = buffer.utf16Length(offset + start + window) - buffer.utf16Length(offset + start);
        int resume = 0;
        open = definition->highlight(text, colouring.words, colouring.context, stopUnits, resume);
        if (resume < 0) {
            // A token longer than the read-ahead: again with a wider piece.
            colouring.words.resize(before);
            colouring.window = 2 * window;
            // Position and context have not moved and the segments of this attempt are gone, so
            // the next call starts at the same place. A window of 1000 becomes 2000, read with
            // 1000 ahead.
            return false;
        }
        next = start + resume;
    }
    colouring.window = pieceLength;
    // The definition saw only the piece, so its offsets count from the piece's start; the state
    // holds them from the line's start. The comparison of edges below needs this done first.
    for (size_t k = before; k < colouring.words.size(); ++k)
        colouring.words[k].offset += start;
    // Plain text on both sides of a piece's edge is one segment, as it is
    // when the line is coloured in one go.
    size_t carryFrom = before;
    if (before > 0 && colouring.words.size() > before) {
        TextSegment &left = colouring.words[before - 1];
        const TextSegment &right = colouring.words[before];
        if (left.EndOffset() == right.offset && left.Type == TextSegment::Text && right.Type == TextSegment::Text
            && left.textColor == right.textColor && left.backgroundColor == right.backgroundColor
            && left.bold == right.bold && left.italic == right.italic && left.underline == right.underline
            && left.textColor == definition->DefaultColor) {
            left.setLength(left.length() + right.length());
            left.width = -1;
            colouring.words.erase(colouring.words.begin() + std::ptrdiff_t(before));
            // The joined segment's width is taken again.
            if (colouring.ends.size() == before) {
                // The joined segment already had an entry in the running sums. With ends of 10 and
                // 25 the 25 goes and the total falls back to 10, and carryWidths, started one
                // segment earlier, adds the joined width to that.
                colouring.ends.pop_back();
                colouring.endsTotal = colouring.ends.empty() ? 0 : colouring.ends.back();
            }
            carryFrom = before - 1;
        }
    }
    // The symbols of the part kept; a piece's text counts UTF-16 units.
    const int units = buffer.utf16Length(offset + next) - buffer.utf16Length(offset + start);
    // Scans just the part up to next: the text read ahead is scanned with the piece that keeps it,
    // so a symbol there is not found twice.
    if (const DictionaryPtr found = definition->ScanSymbols(text.left(units))) {
        if (!colouring.symbols)
            colouring.symbols = std::make_shared<Dictionary>();
        for (int k = 0; k < found->count(); ++k) {
            const Variant value = found->value(found->key(k));
            // As with the segments, the offset counts from the piece and is moved to count from
            // the line.
            if (const auto symbol = value.as<DocumentSymbol>())
                symbol->Offset += start;
            colouring.symbols->setValue(found->key(k), value);
        }
    }
    // Comes after the join and the move of the offsets, since old segments are matched by offset
    // and length.
    carryWidths(buffer, colouring, carryFrom, measure, lineEndAsSpace);
    // Room for the rest of the line at the rate of segments seen so far, or
    // in this piece when that is higher (the line grew denser): growing the
    // lists later moves every segment made, in one step. The rate creeps up
    // piece by piece as it settles, so room once short grows by half again
    // at least: taking just what each piece foresaw moved a line's segments
    // to new memory at almost every piece.
    if (!last && next > start) {
        // If the first 1000 characters of a line of 11000 made 100 segments, the rate is 0.1 and
        // room is made for about 100 + 1250 + 64 segments. The test for next > start also keeps
        // the division from being by zero.
        const size_t made = colouring.words.size();
        const double rate = std::max(double(made) / double(next), double(made - before) / double(next - start));
        const size_t want = made + size_t(rate * 1.25 * double(length() - next)) + 64;
        const auto makeRoom = [want](auto &list) {
            if (list.capacity() < want)
                list.reserve(std::max(want, list.capacity() + list.capacity() / 2));
        };
        makeRoom(colouring.words);
        if (colouring.endsWhole)
            makeRoom(colouring.ends);
    }
    // The state moves on last, because the steps above still count from the old start.
    colouring.position = next;
    colouring.context = open;
    colouring.done = last;
    return last;
}

// Fills in widths for the segments from index from on, and extends the running sums as long as no
// segment is missed. AdoptColouring turns these sums into the line's own, so the first look-up
// need not add everything up.
void TextLine::carryWidths(const GapBuffer &buffer, Colouring &colouring, size_t from, TextMeasure *measure,
                           bool lineEndAsSpace)
{
    // Segments over the same characters as before keep their widths, piece
    // by piece (with a measure, only widths in its font), and with a measure
    // the others are measured; while every segment has a width in one font,
    // the ends of the widths come along.
    const QString font = measure ? measure->fontName() : QString();
    const int size = measure ? measure->fontSize() : 0;
    if (measure) {
        colouring.measured = true;
        colouring.lineEndAsSpace = lineEndAsSpace;
    }
    // The place in the old segments is kept in the state, so all pieces together walk them once.
    // It rests on a match instead of stepping past it, so a segment looked at again after a join
    // still finds its place.
    size_t &j = colouring.carried;
    for (size_t k = from; k < colouring.words.size(); ++k) {
        TextSegment &made = colouring.words[k];
        colouring.anyBackground = colouring.anyBackground || made.hasBackgroundColor;
        while (j < mWords.size() && mWords[j].offset < made.offset)
            ++j;
        const TextSegment *was = j < mWords.size() ? &mWords[j] : nullptr;
        double w = -1;
        if (was && was->offset == made.offset && was->length() == made.length() && was->Type == made.Type
            && was->bold == made.bold && was->italic == made.italic && was->width >= 0
            && (!measure || (was->lastSize == size && was->lastFont == font))) {
            made.width = was->width;
            made.lastFont = was->lastFont;
            made.lastSize = was->lastSize;
            w = made.width;
        } else if (measure && colouring.endsWhole) {
            w = wholeWidth(buffer, *measure, made, lineEndAsSpace, font, size);
        }
        if (w >= 0 && colouring.endsWhole) {
            // A line end is measured without keeping the width in its segment, so its font and
            // size are those of the measure.
            const QString &wFont = made.width >= 0 ? made.lastFont : font;
            const int wSize = made.width >= 0 ? made.lastSize : size;
            if (colouring.ends.empty()) {
                colouring.endsFont = wFont;
                colouring.endsSize = wSize;
            }
            if (wSize == colouring.endsSize && wFont == colouring.endsFont) {
                colouring.endsTotal += w;
                colouring.ends.push_back(colouring.endsTotal);
                continue;
            }
        }
        // Reached when a width is missing or belongs to another font. Later sums would lack that
        // segment, so the list is given up for the rest of the colouring.
        colouring.endsWhole = false;
    }
}

// Called once HighlightPiece has returned true, with the definition used for the pieces. It moves
// the sums and symbols out of colouring and leaves the old segments there, so the state cannot be
// carried on with afterwards.
void TextLine::AdoptColouring(const HighlightDefinition *definition, const GapBuffer &buffer, Colouring &colouring,
                              int pieceLength)
{
    mWordsShifted = Shift::None;
    std::unique_ptr<SegmentEnds> ends;
    if (colouring.endsWhole && colouring.ends.size() == colouring.words.size()) {
        ends = std::make_unique<SegmentEnds>();
        ends->font = colouring.endsFont;
        ends->size = colouring.endsSize;
        // Without a measure the widths came from the old segments, so the old list says how the
        // line end counted. It must be read before mSegmentEnds is replaced below.
        ends->lineEndAsSpace = colouring.measured ? colouring.lineEndAsSpace
                                                  : mSegmentEnds && mSegmentEnds->lineEndAsSpace;
        ends->ends = std::move(colouring.ends);
    }
    // The old segments go back with the state, to be let go apart: freeing
    // a large line's list takes milliseconds.
    std::swap(mWords, colouring.words);
    mRunWidths.reset();
    // Shorter lists are summed directly by TextWidth and ColumnAtX, which do not look at kept ends
    // for them.
    mSegmentEnds = mWords.size() > kIndexedSegments ? std::move(ends) : nullptr;
    mAnyBackground = colouring.anyBackground;
    Context = colouring.context;
    // The markers look at the line's start, and at its end for a one-line
    // If: both fit in a piece.
    const QString head = buffer.getText(offset, std::min(length(), pieceLength));
    const QString tail = buffer.getText(offset + std::max(length() - pieceLength, 0), pieceLength);
    isBlockStart = definition->isBlockStart(head + tail) != 0;
    isBlockEnd = definition->isBlockEnd(head);
    LineSymbols = std::move(colouring.symbols);
    mHighlighted = true;
}

// Must run before the line's length is changed: it sets the shifted flags that lengthChanged takes
// as leave to keep the blocks. A letter typed at column 1 of "ab cd" makes the first word 3 long
// and moves the space to 3 and "cd" to 4. Typed at column 2 it goes to the space instead, so the
// segments are merely in step and the next Highlight cuts them again.
void TextLine::shiftWords(int column, int delta, bool typedText)
{
    if (mRunWidths) {
        shiftRunWidths(column, delta);
        mRunWidths->shifted = true;
    }
    if (mPlainWidths) {
        mPlainWidths->shift(column, delta);
        mPlainWidths->shifted = true;
    }
    if (mWords.empty() || delta == 0) {
        mSegmentEnds.reset();
        return;
    }
    // Read before the state is overwritten. One edit that changes the cut makes it InStep, and
    // later edits cannot raise it to AsCut again until the line is cut anew.
    const bool cutSoFar = mWordsShifted != Shift::InStep && !mHighlighted;
    mWordsShifted = Shift::InStep;
    size_t k = segmentEndingPast(column);
    if (k == mWords.size()) {
        // Typed at the end of the line: the last segment takes it.
        if (delta < 0) {
            mSegmentEnds.reset();
            return;
        }
        k = mWords.size() - 1;
    }
    TextSegment &hit = mWords[k];
    // A letter typed into a word or deleted from one that keeps a letter:
    // a cut would make the same segments.
    if (cutSoFar && hit.Type == Text && (delta > 0 ? delta == 1 && typedText : hit.length() + delta > 0))
        mWordsShifted = Shift::AsCut;
    hit.setLength(std::max(hit.length() + delta, 0));
    hit.width = -1;
    for (size_t j = k + 1; j < mWords.size(); ++j)
        mWords[j].offset += delta;
    const bool emptied = hit.length() == 0;
    // Keeps the rule that no segment is empty.
    if (emptied)
        mWords.erase(mWords.begin() + std::ptrdiff_t(k));
    // The ends after the segment move by its change of width alone.
    SegmentEnds *ends = mSegmentEnds.get();
    // The list can hold one unsettled segment. A second edit before segmentEnds has settled the
    // first drops the list, and it is then summed again from the segments' widths.
    if (!ends || ends->stale >= 0 || ends->ends.size() != mWords.size() + (emptied ? 1 : 0)) {
        mSegmentEnds.reset();
        return;
    }
    // The old width is the distance between two ends: with ends of 10, 25 and 40 the middle
    // segment was 15 wide. If it was emptied, its entry goes and the 40 becomes 25.
    const double old = ends->ends[k] - (k > 0 ? ends->ends[k - 1] : 0);
    if (emptied) {
        ends->ends.erase(ends->ends.begin() + std::ptrdiff_t(k));
        for (size_t j = k; j < ends->ends.size(); ++j)
            ends->ends[j] -= old;
        return;
    }
    // There is no measure here to get the new width from, so the old one is noted and segmentEnds
    // carries the difference on later.
    ends->stale = int(k);
    ends->staleWidth = old;
}

// Goes by the widths already kept in the segments and measures nothing, so they must have been
// measured before. An x on the edge between two segments belongs to the left one, and an x past
// the end gives the last segment.
const TextSegment *TextLine::LocalSegmentForXPos(double x) const
{
    if (mWords.empty())
        return nullptr;
    double e = 0;
    for (const TextSegment &s : mWords) {
        if (e <= x && x <= e + s.width)
            return &s;
        e += s.width;
    }
    return &mWords.back();
}

namespace {

// One shared text per tab width, so a million lines hold no copies. The
// map's nodes never move, so a line may hand out a reference to its text.
const QString &tabText(int tabWidth)
{
    // Static because a reference to it is returned.
    static const QString none;
    if (tabWidth <= 0)
        return none;
    static std::unordered_map<int, QString> texts;
    // Every line of a text asks for the same width.
    static int lastWidth = 0;
    static const QString *lastText = nullptr;
    // Widths of 0 or less have returned above, so the starting value 0 never matches and lastText
    // is set whenever it is read.
    if (tabWidth == lastWidth)
        return *lastText;
    auto it = texts.find(tabWidth);
    if (it == texts.end())
        it = texts.emplace(tabWidth, QString(tabWidth, u' ')).first;
    lastWidth = tabWidth;
    lastText = &it->second;
    return it->second;
}

} // namespace

const QString &TextLine::tabChars() const
{
    return tabText(mTabWidth);
}

// A tab counts as this many spaces wherever it stands, not up to a tab stop. The sums and blocks
// include tabs, so they go together with the segments' widths.
void TextLine::setTabWidth(int tabWidth)
{
    mTabWidth = tabWidth;
    forgetWidths();
    for (TextSegment &s : mWords)
        s.width = -1;
}

// A space gives one blank whatever its segment's length, which can be more than 1 between an edit
// and the next cut.
QString TextLine::measuredText(const GapBuffer &buffer, const TextSegment &s, bool showInvisibles) const
{
    switch (s.Type) {
    case Space: return QStringLiteral(" ");
    case Tab: return tabChars();
    case LineEnd: return showInvisibles ? InvisibleGlyphs::kLineEnd : QString();
    default: return buffer.getText(offset + s.offset, s.length());
    }
}

// Finds the blocks by the run's start and style, making an entry if there is none. A change of
// font or size empties the entry and reuses it. The reference holds until another run is added or
// the list is shifted or dropped.
TextLine::RunWidths &TextLine::runWidths(TextMeasure &g, const TextSegment &s, bool bold, bool italic)
{
    if (!mRunWidths)
        mRunWidths = std::make_unique<RunWidthsList>();
    const QString font = g.fontName();
    const int size = g.fontSize();
    for (RunWidths &r : mRunWidths->runs)
        if (r.offset == s.offset && r.bold == bold && r.italic == italic) {
            if (r.font != font || r.size != size) {
                r.font = font;
                r.size = size;
                r.ends.clear();
            }
            return r;
        }
    RunWidths made;
    made.offset = s.offset;
    made.font = font;
    made.size = size;
    made.bold = bold;
    made.italic = italic;
    mRunWidths->runs.push_back(std::move(made));
    return mRunWidths->runs.back();
}

void TextLine::shiftRunWidths(int column, int delta)
{
    // Typed: the characters from column on move. Deleted: those from
    // column to column - delta go, and those after them move.
    const int changedEnd = column + std::max(-delta, 0);
    std::vector<RunWidths> &runs = mRunWidths->runs;
    for (auto it = runs.begin(); it != runs.end();) {
        RunWidths &r = *it;
        // Deleting 3 characters at column 10 moves runs that start at 13 or later back by 3 and
        // drops those that start at 10 to 12.
        if (r.offset >= changedEnd && (delta < 0 || r.offset >= column)) {
            r.offset += delta;
        } else if (r.offset >= column) {
            it = runs.erase(it); // its first character is gone
            continue;
        } else {
            // A run that starts before the edit keeps the blocks that end at or before it: for a
            // run at 100 and an edit at 700, 600 / 256 leaves two blocks.
            r.ends.resize(std::min(r.ends.size(), size_t((column - r.offset) / RunWidths::kBlock)));
        }
        ++it;
    }
}

void TextLine::keepRunWidths(std::unique_ptr<RunWidthsList> kept)
{
    if (!kept)
        return;
    // A flag left set would let a later length change keep blocks that no shiftWords had moved.
    kept->shifted = false;
    std::erase_if(kept->runs, [this](const RunWidths &r) {
        if (r.ends.empty())
            return true;
        // Finds the new segment that covers the run's old start. The blocks still apply only if a
        // text segment begins exactly there and is long enough to be measured in blocks.
        const size_t k = segmentEndingPast(r.offset);
        return k == mWords.size() || mWords[k].offset != r.offset || mWords[k].Type != Text
            || mWords[k].length() <= kLongRun;
    });
    if (!kept->runs.empty())
        mRunWidths = std::move(kept);
}

// Measures a short run as a string, or by character in a very long line, and a long run in blocks.
// The way depends on the run and the line, not on n, so the prefixes of one segment can be
// compared with each other, as columnReaching does.
double TextLine::prefixWidth(const GapBuffer &buffer, TextMeasure &g, const TextSegment &s, int n, bool bold,
                             bool italic)
{
    n = std::clamp(n, 0, s.length());
    if (n == 0)
        return 0;
    const int start = offset + s.offset;
    if (s.length() <= kLongRun) {
        if (!byCharacters())
            return g.stringWidth(buffer.getText(start, n), bold, italic, false);
        double w = 0;
        for (int c = 0; c < n; ++c)
            w += g.charWidth(buffer.charAt(start + c), bold, italic);
        return w;
    }
    RunWidths &r = runWidths(g, s, bold, italic);
    // For n = 600 the first two blocks give the width of 512 characters and the remaining 88 are
    // added singly. A part block is never stored, so a stored end stands for a whole number of
    // blocks.
    const int blocks = n / RunWidths::kBlock;
    while (int(r.ends.size()) < blocks) {
        const int from = int(r.ends.size()) * RunWidths::kBlock;
        double w = r.ends.empty() ? 0 : r.ends.back();
        for (int c = from; c < from + RunWidths::kBlock; ++c)
            w += g.charWidth(buffer.charAt(start + c), bold, italic);
        r.ends.push_back(w);
    }
    double w = blocks > 0 ? r.ends[size_t(blocks - 1)] : 0;
    for (int c = blocks * RunWidths::kBlock; c < n; ++c)
        w += g.charWidth(buffer.charAt(start + c), bold, italic);
    return w;
}

int TextLine::columnReaching(const GapBuffer &buffer, TextMeasure &g, const TextSegment &s, double target, bool bold,
                             bool italic)
{
    int lo = 0;
    int hi = s.length();
    // Settles a target past the end, and for a long run also measures all its full blocks, which
    // the search below relies on.
    if (prefixWidth(buffer, g, s, hi, bold, italic) < target)
        return hi;
    if (target <= 0)
        return 0;
    if (s.length() > kLongRun) {
        // The block that reaches target, then its characters one by one,
        // summed as prefixWidth sums them.
        const RunWidths &r = runWidths(g, s, bold, italic);
        // With block ends of 1000, 2000 and 3000 and a target of 1500, b is 1 and the walk starts
        // at character 256 with a width of 1000. If no block reaches the target, it starts behind
        // the last full block.
        const size_t b = size_t(std::lower_bound(r.ends.begin(), r.ends.end(), target) - r.ends.begin());
        const int start = offset + s.offset;
        int c = int(b) * RunWidths::kBlock;
        double w = b > 0 ? r.ends[b - 1] : 0;
        while (c < hi) {
            w += g.charWidth(buffer.charAt(start + c), bold, italic);
            ++c;
            if (w >= target)
                return c;
        }
        return hi;
    }
    // The prefix of hi characters always reaches the target and no prefix shorter than lo does.
    // This counts on a prefix not getting narrower as it grows.
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (prefixWidth(buffer, g, s, mid, bold, italic) >= target)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

double TextLine::wholeWidth(const GapBuffer &buffer, TextMeasure &g, TextSegment &s, bool lineEndAsSpace)
{
    return wholeWidth(buffer, g, s, lineEndAsSpace, g.fontName(), g.fontSize());
}

// Returns the kept width if font and size still match, else measures. Callers that go through many
// segments fetch font and size once and pass them in. The bold and italic tested without s. below
// are the line's own, inherited from TextSegment.
double TextLine::wholeWidth(const GapBuffer &buffer, TextMeasure &g, TextSegment &s, bool lineEndAsSpace,
                            const QString &font, int size)
{
    // Names taken from one font share their characters: most checks end at
    // the pointer.
    const bool sameFont = s.lastFont.constData() == font.constData() ? s.lastFont.size() == font.size()
                                                                     : s.lastFont == font;
    if (!sameFont || s.lastSize != size)
        s.width = -1;
    if (s.width >= 0)
        return s.width;
    const double w = plainWidth(buffer, g, s, s.bold, s.italic, lineEndAsSpace ? U' ' : 0);
    // Kept for the paint, which measures a segment so when the line has no
    // style of its own; a line end's width depends on how it is shown.
    if (s.Type != LineEnd && !bold && !italic) {
        s.width = w;
        s.lastFont = font;
        s.lastSize = size;
    }
    return w;
}

// Measures without keeping anything in the segment. In a line over kLongLine a tab is the width of
// one space times mTabWidth: with a tab width of 4 and a space of 7.5, 30.
double TextLine::plainWidth(const GapBuffer &buffer, TextMeasure &g, const TextSegment &s, bool bold, bool italic,
                            char32_t lineEnd)
{
    if (s.Type == Text)
        return prefixWidth(buffer, g, s, s.length(), bold, italic);
    if (byCharacters()) {
        if (s.Type == Space)
            return g.charWidth(U' ', bold, italic);
        if (s.Type == Tab)
            return mTabWidth * g.charWidth(U' ', bold, italic);
        return lineEnd ? g.charWidth(lineEnd, bold, italic) : 0;
    }
    if (s.Type == LineEnd)
        return g.stringWidth(lineEnd ? QString::fromUcs4(&lineEnd, 1) : QString(), bold, italic, false);
    return g.stringWidth(measuredText(buffer, s, false), bold, italic, false);
}

// Entry k is the right edge of segment k in pixels. The list is made for one font, size and
// line-end setting and summed anew when one of them differs. The reference holds until the next
// edit or change of these.
const std::vector<double> &TextLine::segmentEnds(const GapBuffer &buffer, TextMeasure &g, bool lineEndAsSpace)
{
    const QString font = g.fontName();
    const int size = g.fontSize();
    if (mSegmentEnds && mSegmentEnds->size == size && mSegmentEnds->lineEndAsSpace == lineEndAsSpace
        && mSegmentEnds->font == font) {
        SegmentEnds &kept = *mSegmentEnds;
        if (kept.stale >= 0) {
            const size_t k = size_t(kept.stale);
            // If the edited segment was 15 wide and is now 18, ends of 10, 25 and 40 become 10, 28
            // and 43, with no other segment measured.
            const double change = wholeWidth(buffer, g, mWords[k], lineEndAsSpace, font, size) - kept.staleWidth;
            for (size_t j = k; j < kept.ends.size(); ++j)
                kept.ends[j] += change;
            kept.stale = -1;
        }
        return kept.ends;
    }
    auto made = std::make_unique<SegmentEnds>();
    made->font = font;
    made->size = size;
    made->lineEndAsSpace = lineEndAsSpace;
    made->ends.reserve(mWords.size());
    double total = 0;
    for (TextSegment &s : mWords) {
        total += wholeWidth(buffer, g, s, lineEndAsSpace, font, size);
        made->ends.push_back(total);
    }
    mSegmentEnds = std::move(made);
    return mSegmentEnds->ends;
}

// Bisects by end offset, which needs the segments in order. With segments that end at 2, 3 and 5,
// column 1 gives segment 0, column 2 gives segment 1 and column 5 gives 3, the count. A column on
// a boundary therefore belongs to the segment on its right.
size_t TextLine::segmentEndingPast(int column) const
{
    const auto it = std::upper_bound(mWords.begin(), mWords.end(), column,
                                     [](int c, const TextSegment &s) { return c < s.EndOffset(); });
    return size_t(it - mWords.begin());
}

// A negative count asks for the whole line and takes the line's kept width if that is at least one
// pixel. A count that ends inside a word measures its prefix; one that ends inside another segment
// counts that segment whole.
double TextLine::TextWidth(const GapBuffer &buffer, TextMeasure &g, bool lineEndAsSpace, int count)
{
    if (count == 0)
        return 0;
    if (count < 0) {
        if (TotalWidth() >= 1)
            return TotalWidth();
        count = length();
    }
    // Must come before the parse below, which would pass over the whole line and give it segments.
    if (unparsedLongLine())
        return plainPrefix(buffer, g, lineEndAsSpace, count);
    if (mWords.empty())
        ParseLine(buffer, Color());
    if (mWords.empty())
        return 0;
    if (mWords.size() > kIndexedSegments) {
        const std::vector<double> &ends = segmentEnds(buffer, g, lineEndAsSpace);
        // The segments wholly before count, then the part of the next.
        const size_t k = std::min(segmentEndingPast(count - 1), mWords.size() - 1);
        // With segments that end at columns 2, 3 and 5, a count of 3 gives ends[1], and a count of
        // 4 gives ends[1] plus the first character of the third segment.
        const double before = k > 0 ? ends[k - 1] : 0;
        TextSegment &s = mWords[k];
        if (s.EndOffset() <= count || s.Type != Text)
            return ends[k];
        return before + prefixWidth(buffer, g, s, count - s.offset, s.bold, s.italic);
    }
    // For few segments a plain sum does, with the same rule for the segment that count falls in.
    double total = 0;
    for (TextSegment &s : mWords) {
        const bool whole = s.EndOffset() <= count;
        if (whole)
            total += wholeWidth(buffer, g, s, lineEndAsSpace);
        else if (s.Type == Text)
            total += prefixWidth(buffer, g, s, count - s.offset, s.bold, s.italic);
        else
            total += wholeWidth(buffer, g, s, lineEndAsSpace);
        if (s.EndOffset() >= count)
            break;
    }
    return total;
}

// Finds the segment under x, then the nearer edge of the character under it. An x past the last
// segment gives length().
int TextLine::ColumnAtX(const GapBuffer &buffer, TextMeasure &g, bool lineEndAsSpace, double x)
{
    if (unparsedLongLine())
        return plainColumnAtX(buffer, g, lineEndAsSpace, x);
    if (mWords.empty())
        ParseLine(buffer, Color());
    size_t first = 0;
    double e = 0;
    if (mWords.size() > kIndexedSegments) {
        // Straight to the segment under x.
        const std::vector<double> &ends = segmentEnds(buffer, g, lineEndAsSpace);
        // The first segment whose right edge lies beyond x, the same test as in the loop below,
        // which therefore stops at that segment.
        first = size_t(std::upper_bound(ends.begin(), ends.end(), x) - ends.begin());
        if (first >= mWords.size())
            return length();
        e = first > 0 ? ends[first - 1] : 0;
    }
    for (size_t k = first; k < mWords.size(); ++k) {
        TextSegment &s = mWords[k];
        const double w = wholeWidth(buffer, g, s, lineEndAsSpace);
        if (x < e + w) {
            // These have no column inside to stop at: for CR LF the answer is before or after the
            // pair, never between them.
            if (s.Type != Text || s.length() == 1)
                return x < e + w / 2 ? s.offset : s.EndOffset();
            // The first column past x; the nearer edge of its character wins.
            const int c = std::max(columnReaching(buffer, g, s, x - e, s.bold, s.italic), 1);
            // An x exactly on the segment's left edge gives 0 from columnReaching; raising it to 1
            // keeps c - 1 a valid column.
            const double left = prefixWidth(buffer, g, s, c - 1, s.bold, s.italic);
            const double right = prefixWidth(buffer, g, s, c, s.bold, s.italic);
            // With characters 8 wide and x 19 into the segment, c is 3 and its character spans 16
            // to 24. As 19 is left of the middle at 20, the answer is column 2; 21 would give 3.
            return s.offset + (x - e < (left + right) / 2 ? c - 1 : c);
        }
        e += w;
    }
    return length();
}

// Adds to the list without clearing it, so one list can collect several lines. The positions are
// those in the text storage, not in the line.
void TextLine::AppendHighlightedWords(std::vector<CharSelectionPtr> &list, int lineIndex) const
{
    if (!mAnyBackground)
        return;
    for (const TextSegment &s : mWords)
        if (s.hasBackgroundColor)
            list.push_back(std::make_shared<CharSelection>(offset + s.offset, s.length(), lineIndex, lineIndex,
                                                           s.backgroundColor));
}
