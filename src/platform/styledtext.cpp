/*
 * Keeps a text in one of two forms: consecutive spans over one buffer while it is mostly appended
 * to, and separate run objects once a run is handed out, inserted, removed, restyled or tested.
 * mMadeRuns tells which form holds, and methods that serve both branch on it first. makeRuns leads
 * one way, even from const readers, and SetText leads back. The range setters clip the range,
 * split runs at its ends and restyle those between, while the range tests only look for overlap.
 * Paragraph bounds are searched anew in the whole text, but alignments sit in a list of their own.
 */
#include "platform/styledtext.h"

#include "platform/text.h"

#include <algorithm>

namespace {
// Texts are mostly built run by run (a roll's working takes a dozen or
// more), so the first append makes room for several at once.
constexpr int kFirstRoom = 16;
} // namespace

StyledTextPtr StyledText::Clone() const
{
    auto copy = create();
    if (heldAsSpans()) {
        // The spans hold style indexes, so the style table goes along unchanged, and mEmptySpans
        // too, or RemoveEmptyRuns on the copy would return early.
        copy->mBuffer = mBuffer;
        copy->mSpans = mSpans;
        copy->mEmptySpans = mEmptySpans;
        copy->mStyles = mStyles;
        copy->mPlainKeys = mPlainKeys;
    } else {
        // The copy starts in span form and stays so: run objects are packed back into spans, with
        // a new style table whose indexes may differ from this text's.
        copy->AppendRuns(*this);
    }
    copy->mAlignments = mAlignments;
    return copy;
}

void StyledText::makeRuns() const
{
    if (mMadeRuns)
        return;
    // Built aside first, since the spans and the buffer are still read until the last run is made.
    // mStyles is kept afterwards, because indexes given out earlier must still work in
    // appendMadeRun.
    QList<StyleRunPtr> runs;
    runs.reserve(mSpans.size());
    for (const Span &span : mSpans)
        runs.append(std::make_shared<::StyleRun>(spanText(span).toString(), mStyles.at(span.style)));
    mRuns = std::move(runs);
    mMadeRuns = true;
    mBuffer.release();
    mSpans.release();
}

QString StyledText::Text() const
{
    // The spans cover the buffer in order, so it is the whole text.
    if (heldAsSpans())
        return QStringView(mBuffer.data(), mBuffer.size()).toString();
    QString text;
    for (const auto &run : mRuns)
        text += run->Text();
    return text;
}

bool StyledText::HasText(int first) const
{
    if (heldAsSpans())
        return std::any_of(mSpans.begin() + std::clamp(first, 0, mSpans.size()), mSpans.end(),
                           [](const Span &span) { return span.length > 0; });
    return std::any_of(mRuns.begin() + std::clamp(first, 0, int(mRuns.size())), mRuns.end(),
                       [](const StyleRunPtr &run) { return run->HasText(); });
}

void StyledText::SetText(const QString &text)
{
    // Copied before anything is cleared. A text without runs gives the default style, so setting
    // an empty text and then a new one loses the old style.
    RunStyle style;
    if (heldAsSpans() && !mSpans.empty())
        style = mStyles.at(mSpans[0].style);
    else if (!heldAsSpans() && !mRuns.isEmpty())
        style = mRuns.first()->Style();
    // No run is left that anyone was handed, so the text is spans again.
    mRuns.clear();
    // Must be reset before AppendRun below, which would otherwise make a run object. The
    // alignments are not touched and apply to the new text's paragraphs by index.
    mMadeRuns = false;
    mBuffer.release();
    mSpans.release();
    mEmptySpans = 0;
    if (!text.isEmpty())
        AppendRun(text, StyleIndex(style));
}

int StyledText::Length() const
{
    if (heldAsSpans())
        return int(mBuffer.size());
    // Summed each time, as a caller holding a run can change its text without this object knowing.
    int length = 0;
    for (const auto &run : mRuns)
        length += int(run->Text().size());
    return length;
}

int StyledText::StyleRunCount() const { return int(heldAsSpans() ? mSpans.size() : mRuns.size()); }

StyleRunPtr StyledText::StyleRun(int index) const
{
    if (index < 0 || index >= StyleRunCount())
        return nullptr;
    // Comes after the range check, so asking for a run that does not exist leaves the text in span
    // form.
    makeRuns();
    return mRuns.at(index);
}

void StyledText::AppendStyleRun(const ::StyleRun &run)
{
    if (heldAsSpans()) {
        AppendRun(run.Text(), StyleIndex(run.Style()));
        return;
    }
    reserveForAppend();
    mRuns.append(std::make_shared<::StyleRun>(run));
}

void StyledText::AppendStyleRun(::StyleRun &&run)
{
    // In span form the run is only read, its characters going into the buffer; it is moved from
    // only once runs are objects.
    if (heldAsSpans()) {
        AppendRun(run.Text(), StyleIndex(run.Style()));
        return;
    }
    reserveForAppend();
    mRuns.append(std::make_shared<::StyleRun>(std::move(run)));
}

// Refusing negative sizes keeps the upper 32 bits from being all ones, so a packed key cannot
// equal kNotPlain. Size 12, bold, with a colour whose rgb() is 0, packs to 12 * 2^32 + 2.
quint64 StyledText::plainKey(const RunStyle &style)
{
    // Sizes beyond 32 bits do not occur; such a style is simply not packed.
    if (style.Underline || !style.Font.isEmpty() || style.Size < 0)
        return kNotPlain;
    return plainKey(style.Size, style.TextColor, style.Bold, style.Italic);
}

int StyledText::appendStyle(const RunStyle &style, quint64 key)
{
    // Both arrays grow together, so one index serves a style and its key. Nothing is ever removed
    // from them, which keeps given indexes valid.
    mStyles.append(style);
    mPlainKeys.append(key);
    return mLastStyle = int(mStyles.size()) - 1;
}

int StyledText::StyleIndex(const RunStyle &style)
{
    // Runs mostly repeat the style just used or one of a handful; a text of
    // ever new styles looks among its latest ones only and may hold a style
    // twice, which changes nothing.
    constexpr int kStylesSearched = 32;
    if (mLastStyle >= 0 && mStyles.at(mLastStyle) == style)
        return mLastStyle;
    // With 40 styles this looks at indexes 39 down to 8; a match at 3 is missed and the style is
    // added again as 40.
    for (int i = int(mStyles.size()) - 1, stop = std::max(0, i + 1 - kStylesSearched); i >= stop; --i)
        if (mStyles.at(i) == style)
            return mLastStyle = i;
    return appendStyle(style, plainKey(style));
}

int StyledText::PlainStyleIndex(int size, Color colour, bool bold, bool italic)
{
    const quint64 key = size < 0 ? kNotPlain : plainKey(size, colour, bold, italic);
    // Without this way out, a negative size would match the first underlined or special-font
    // style, as those carry kNotPlain too.
    if (key == kNotPlain) {
        RunStyle style;
        style.Size = size;
        style.TextColor = colour;
        style.Bold = bold;
        style.Italic = italic;
        return StyleIndex(style);
    }
    constexpr int kStylesSearched = 32; // as StyleIndex searches
    if (mLastStyle >= 0 && mPlainKeys.at(mLastStyle) == key)
        return mLastStyle;
    for (int i = int(mPlainKeys.size()) - 1, stop = std::max(0, i + 1 - kStylesSearched); i >= stop; --i)
        if (mPlainKeys.at(i) == key)
            return mLastStyle = i;
    RunStyle style;
    style.Size = size;
    style.TextColor = colour;
    style.Bold = bold;
    style.Italic = italic;
    return appendStyle(style, key);
}

void StyledText::appendMadeRun(QStringView text, int styleIndex)
{
    reserveForAppend();
    mRuns.append(std::make_shared<::StyleRun>(text.toString(), mStyles.at(styleIndex)));
}

void StyledText::AppendToLastRun(QStringView text)
{
    if (heldAsSpans()) {
        if (mSpans.empty())
            return;
        // The last span ends where the buffer ends, so lengthening it covers exactly the
        // characters appended next. mEmptySpans is not lowered if the span was empty, so it may
        // count too many.
        mSpans.back().length += int(text.size());
        appendChars(text);
        return;
    }
    if (!mRuns.isEmpty())
        mRuns.last()->SetText(mRuns.last()->Text().append(text));
}

void StyledText::AppendRuns(const StyledText &other, int first)
{
    // Counted and held first: a text appended to itself doubles once.
    const int count = other.StyleRunCount();
    if (!other.heldAsSpans()) {
        const QList<StyleRunPtr> runs = other.mRuns;
        for (int i = std::clamp(first, 0, count); i < count; ++i)
            AppendStyleRun(*runs.at(i));
        return;
    }
    // Copies, because when other is this text the appends below grow, and may move, the arrays
    // being read.
    const auto buffer = other.mBuffer;
    const auto spans = other.mSpans;
    const auto styles = other.mStyles;
    // Maps other's style indexes to this text's, -1 meaning not looked up yet, so a style shared
    // by a thousand spans is searched for once.
    QVarLengthArray<int, 16> ours(styles.size(), -1);
    for (int i = std::clamp(first, 0, count); i < count; ++i) {
        const Span &span = spans[i];
        int &style = ours[span.style];
        if (style < 0)
            style = StyleIndex(styles.at(span.style));
        AppendRun(QStringView(buffer.data() + span.start, span.length), style);
    }
}

QStringView StyledText::spanText(const Span &span) const
{
    return QStringView(mBuffer.data() + span.start, span.length);
}

void StyledText::reserveForAppend()
{
    if (mRuns.capacity() == 0)
        mRuns.reserve(kFirstRoom);
}

void StyledText::InsertStyleRun(const ::StyleRun &run, int index)
{
    // Spans must follow each other in the buffer without gaps, so a run in the middle can only be
    // placed among run objects.
    makeRuns();
    mRuns.insert(std::clamp(index, 0, int(mRuns.size())), std::make_shared<::StyleRun>(run));
}

bool StyledText::RemoveStyleRun(int index)
{
    if (index < 0 || index >= StyleRunCount())
        return false;
    makeRuns();
    mRuns.removeAt(index);
    return true;
}

void StyledText::RemoveEmptyRuns(int first)
{
    if (heldAsSpans()) {
        if (mEmptySpans == 0)
            return;
        // An empty span covers no characters, so dropping it leaves the buffer fully covered and
        // no run objects are needed.
        const auto isEmpty = [](const Span &span) { return span.length == 0; };
        const auto empty = std::remove_if(mSpans.begin() + std::clamp(first, 0, mSpans.size()), mSpans.end(), isEmpty);
        mSpans.truncate(int(empty - mSpans.begin()));
        // Counted afresh, as empty spans before first remain: lengths 0, 4, 0 with first 1 leave
        // one.
        mEmptySpans = int(std::count_if(mSpans.begin(), mSpans.end(), isEmpty));
        return;
    }
    const auto empty = std::remove_if(mRuns.begin() + std::clamp(first, 0, int(mRuns.size())), mRuns.end(),
                                      [](const StyleRunPtr &run) { return !run->HasText(); });
    mRuns.erase(empty, mRuns.end());
}

int StyledText::splitAt(int offset)
{
    makeRuns();
    int start = 0;
    for (int i = 0; i < mRuns.size(); ++i) {
        const int length = int(mRuns.at(i)->Text().size());
        // Tested before the split, so an offset on a boundary cuts nothing. For "abcd" and "ef",
        // offset 4 gives index 1 as it is, while offset 2 makes "ab", "cd", "ef" and gives 1.
        if (offset == start)
            return i;
        if (offset < start + length) {
            const QString text = mRuns.at(i)->Text();
            auto tail = std::make_shared<::StyleRun>(*mRuns.at(i));
            // The existing object keeps the left part, so a caller holding that run sees it
            // shortened; the tail is a new object in the same style.
            mRuns.at(i)->SetText(text.left(offset - start));
            tail->SetText(text.mid(offset - start));
            mRuns.insert(i + 1, tail);
            return i + 1;
        }
        start += length;
    }
    return int(mRuns.size());
}

template<class Apply>
void StyledText::applyToRange(int offset, int length, Apply apply)
{
    // The end is counted from the offset as given, not the clipped one: offset -2 with length 5
    // covers characters 0 to 2. An empty range returns before any split.
    const int begin = std::max(offset, 0);
    const int end = std::min(offset + std::max(length, 0), Length());
    if (begin >= end)
        return;
    // Splitting moves no characters, so end still names the same place after the first split.
    splitAt(begin);
    splitAt(end);
    // Every run now lies wholly inside or wholly outside the range.
    int position = 0;
    for (const auto &run : mRuns) {
        const int runLength = int(run->Text().size());
        if (position >= begin && position + runLength <= end && runLength > 0)
            apply(*run);
        position += runLength;
    }
}

template<class Test>
bool StyledText::allInRange(int offset, int length, Test test) const
{
    const int begin = std::max(offset, 0);
    const int end = std::min(offset + std::max(length, 0), Length());
    if (begin >= end)
        return false;
    // The tests take run objects, so even asking about a style ends the span form.
    makeRuns();
    int position = 0;
    for (const auto &run : mRuns) {
        const int runLength = int(run->Text().size());
        // One shared character is enough to count. With "ab" bold and "cd" plain, offset 1 and
        // length 1 test only the first run, as the second starts at the range's end.
        if (runLength > 0 && position < end && position + runLength > begin && !test(*run))
            return false;
        position += runLength;
    }
    return true;
}

void StyledText::SetBold(int offset, int length, bool on)
{
    applyToRange(offset, length, [on](::StyleRun &run) { run.SetBold(on); });
}

void StyledText::SetItalic(int offset, int length, bool on)
{
    applyToRange(offset, length, [on](::StyleRun &run) { run.SetItalic(on); });
}

void StyledText::SetUnderline(int offset, int length, bool on)
{
    applyToRange(offset, length, [on](::StyleRun &run) { run.SetUnderline(on); });
}

void StyledText::SetFont(int offset, int length, const QString &font)
{
    // The reference is used only while applyToRange runs, so font need not outlive the call.
    applyToRange(offset, length, [&font](::StyleRun &run) { run.SetFont(font); });
}

void StyledText::SetSize(int offset, int length, int size)
{
    applyToRange(offset, length, [size](::StyleRun &run) { run.SetSize(size); });
}

void StyledText::SetTextColor(int offset, int length, Color color)
{
    applyToRange(offset, length, [color](::StyleRun &run) { run.SetTextColor(color); });
}

bool StyledText::Bold(int offset, int length) const
{
    return allInRange(offset, length, [](const ::StyleRun &run) { return run.Bold(); });
}

bool StyledText::Italic(int offset, int length) const
{
    return allInRange(offset, length, [](const ::StyleRun &run) { return run.Italic(); });
}

bool StyledText::Underline(int offset, int length) const
{
    return allInRange(offset, length, [](const ::StyleRun &run) { return run.Underline(); });
}

StyleRunPtr StyledText::StyleRunAt(int offset) const
{
    if (offset < 0)
        return nullptr;
    makeRuns();
    int position = 0;
    for (const auto &run : mRuns) {
        // position is now the run's end. An empty run ends where the one before did, so it is
        // never the one returned.
        position += int(run->Text().size());
        if (offset < position)
            return run;
    }
    return nullptr;
}

int StyledText::ParagraphCount() const
{
    // Builds the whole text. A line end at the very end counts an empty paragraph after it, so "a"
    // and a line end give 2.
    const QString text = Text();
    return text.isEmpty() ? 0 : int(text.count(::Text::EndOfLine())) + 1;
}

Paragraph StyledText::ParagraphAt(int index) const
{
    const QString text = Text();
    const QString lineEnd = ::Text::EndOfLine();
    Paragraph paragraph;
    qsizetype start = 0;
    // Steps over index line ends; running out gives an empty paragraph at the end of the text. A
    // negative index skips the loop and gives the first paragraph's place with default alignment.
    for (int i = 0; i < index; ++i) {
        const qsizetype next = text.indexOf(lineEnd, start);
        if (next < 0)
            return Paragraph{int(text.size()), 0, ParagraphAlignment(index)};
        start = next + lineEnd.size();
    }
    const qsizetype end = text.indexOf(lineEnd, start);
    paragraph.StartPos = int(start);
    paragraph.Length = int((end < 0 ? text.size() : end) - start);
    paragraph.Alignment = ParagraphAlignment(index);
    return paragraph;
}

int StyledText::ParagraphAlignment(int index) const
{
    return mAlignments.value(index, AlignDefault);
}

void StyledText::SetParagraphAlignment(int index, int alignment)
{
    // At least one paragraph is allowed, so an empty text can be aligned before it is filled.
    if (index < 0 || index >= std::max(ParagraphCount(), 1))
        return;
    // Grown only as far as needed: setting index 2 in an empty list stores two defaults before it.
    if (mAlignments.size() <= index)
        mAlignments.resize(index + 1, AlignDefault);
    mAlignments[index] = alignment;
}
