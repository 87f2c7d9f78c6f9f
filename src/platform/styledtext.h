#pragma once
// The framework's StyledText: a text made of style runs, each with its own
// font, size, colour and bold, italic and underline flags, plus an alignment
// per paragraph. StyleRun(i) hands out the run itself, so a caller can restyle
// it in place (the chat resizes the runs of a received line that way);
// AppendStyleRun and InsertStyleRun store a copy, so one run object never
// belongs to two places.
//
// Texts are mostly built by appending (a roll's working is thousands of runs
// for a big roll) and then read whole. Until a run is first handed out, or a
// run in the middle changes, the runs are kept as spans of one text buffer
// with an index into a table of the few styles the text uses; the first such
// request makes the run objects once, and from then on they are the text.
//
// Offsets in the range setters count characters from 0, as the framework's
// StyledText and the edit fields' selections do. Paragraphs are the pieces of
// the text between line ends (Text::EndOfLine), indexed from 0; alignment
// codes are 0 default, 1 left, 2 centre, 3 right.
#include "platform/color.h"
#include "platform/object.h"

#include <QList>
#include <QString>
#include <QVarLengthArray>
#include <algorithm>
#include <memory>

class StyleRun;
class StyledText;
using StyleRunPtr = std::shared_ptr<StyleRun>;
using StyledTextPtr = std::shared_ptr<StyledText>;

// How a run looks: everything but its text.
struct RunStyle {
    // Empty: the default font.
    QString Font;
    // Points; 0: the default size.
    int Size = 0;
    Color TextColor;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;

    // The font last: it is mostly empty on both sides, and the rest differs sooner.
    bool operator==(const RunStyle &other) const
    {
        return Size == other.Size && TextColor == other.TextColor && Bold == other.Bold && Italic == other.Italic
               && Underline == other.Underline && Font == other.Font;
    }
};

class StyleRun : public Object
{
public:
    StyleRun() = default;
    explicit StyleRun(const QString &text) : mText(text) {}
    StyleRun(const QString &text, const RunStyle &style) : mText(text), mStyle(style) {}
    static StyleRunPtr create(const QString &text = QString()) { return std::make_shared<StyleRun>(text); }

    QString className() const override { return QStringLiteral("StyleRun"); }

    QString Text() const { return mText; }
    void SetText(const QString &text) { mText = text; }
    bool HasText() const { return !mText.isEmpty(); }
    // Empty: the default font.
    QString Font() const { return mStyle.Font; }
    void SetFont(const QString &font) { mStyle.Font = font; }
    // Points; 0: the default size.
    int Size() const { return mStyle.Size; }
    void SetSize(int size) { mStyle.Size = size; }
    Color TextColor() const { return mStyle.TextColor; }
    void SetTextColor(Color color) { mStyle.TextColor = color; }
    bool Bold() const { return mStyle.Bold; }
    void SetBold(bool on) { mStyle.Bold = on; }
    bool Italic() const { return mStyle.Italic; }
    void SetItalic(bool on) { mStyle.Italic = on; }
    bool Underline() const { return mStyle.Underline; }
    void SetUnderline(bool on) { mStyle.Underline = on; }
    const RunStyle &Style() const { return mStyle; }

    // Everything but the text is equal.
    bool SameStyle(const StyleRun &other) const { return mStyle == other.mStyle; }
    bool operator==(const StyleRun &other) const { return mText == other.mText && SameStyle(other); }

private:
    QString mText;
    RunStyle mStyle;
};

// Where a paragraph lies in the text: 0-based start and length without its line end.
struct Paragraph {
    int StartPos = 0;
    int Length = 0;
    int Alignment = 0;
};

class StyledText : public Object
{
public:
    enum Alignment { AlignDefault = 0, AlignLeft = 1, AlignCenter = 2, AlignRight = 3 };

    static StyledTextPtr create() { return std::make_shared<StyledText>(); }
    QString className() const override { return QStringLiteral("StyledText"); }

    // A deep copy: new runs with the same texts and styles, same alignments.
    StyledTextPtr Clone() const;

    // --- The whole text --------------------------------------------------------
    QString Text() const;
    // Whether any run from index first on holds text; spares building the text.
    bool HasText(int first = 0) const;
    // Replaces everything with one run in the style of the first run (or the
    // default style when there was none); an empty text leaves no run.
    void SetText(const QString &text);
    int Length() const;

    // --- Runs ------------------------------------------------------------------
    int StyleRunCount() const;
    // The run at a 0-based index, nil outside 0..StyleRunCount() - 1.
    StyleRunPtr StyleRun(int index) const;
    void AppendStyleRun(const ::StyleRun &run);
    void AppendStyleRun(::StyleRun &&run);
    // The index of a style in the text's table of styles, added when new.
    // Indexes stay valid for the life of the text; a text builder that
    // appends many runs looks its few styles up once.
    int StyleIndex(const RunStyle &style);
    // The same for the style of that size, colour, weight and slant in the
    // default font, not underlined, without building it first.
    int PlainStyleIndex(int size, Color colour, bool bold, bool italic);
    // Appends a run of text in the style at an index StyleIndex gave.
    // Inline: a roll's working appends thousands of runs of a character or two.
    void AppendRun(QStringView text, int styleIndex)
    {
        if (mMadeRuns) [[unlikely]] {
            appendMadeRun(text, styleIndex);
            return;
        }
        *mSpans.extend(1) = Span{mBuffer.size(), int(text.size()), styleIndex};
        mEmptySpans += text.isEmpty();
        appendChars(text);
    }
    // Room for runs more runs of chars characters in all: a builder that
    // knows how many it appends (a die record's dice) grows the text once.
    void Reserve(int runs, int chars)
    {
        if (!mMadeRuns) {
            mSpans.reserve(runs);
            mBuffer.reserve(chars);
        }
    }
    // Adds text to the last run (none: nothing), so a run built from
    // pieces makes no text of its own first.
    void AppendToLastRun(QStringView text);
    // Appends copies of the runs of other (from its run first on).
    void AppendRuns(const StyledText &other, int first = 0);
    // Before the run at index; an index at or beyond the end appends.
    void InsertStyleRun(const ::StyleRun &run, int index);
    // False when there is no run at index.
    bool RemoveStyleRun(int index);
    // Removes the runs without text from index first on.
    void RemoveEmptyRuns(int first = 0);

    // --- Styles over a range of characters (0-based offset) --------------------
    // Runs are split at the range's ends as needed; a range outside the text is
    // clipped to it.
    void SetBold(int offset, int length, bool on);
    void SetItalic(int offset, int length, bool on);
    void SetUnderline(int offset, int length, bool on);
    void SetFont(int offset, int length, const QString &font);
    void SetSize(int offset, int length, int size);
    void SetTextColor(int offset, int length, Color color);
    // True when every character of the (clipped, non-empty) range has the style.
    bool Bold(int offset, int length) const;
    bool Italic(int offset, int length) const;
    bool Underline(int offset, int length) const;
    // The run that holds the character at offset, nil outside the text.
    StyleRunPtr StyleRunAt(int offset) const;

    // --- Paragraphs ------------------------------------------------------------
    // 0 for an empty text; otherwise the number of line ends plus one.
    int ParagraphCount() const;
    Paragraph ParagraphAt(int index) const;
    int ParagraphAlignment(int index) const;
    void SetParagraphAlignment(int index, int alignment);

private:
    // A growable array of plain values whose appends compile inline: a
    // working appends thousands of runs of a character or two, and the
    // standard containers spend more on the call than on the characters.
    template<class T, int kFirstRoom>
    class PlainArray
    {
    public:
        PlainArray() = default;
        PlainArray(const PlainArray &other) { *this = other; }
        PlainArray &operator=(const PlainArray &other)
        {
            if (this != &other) {
                mSize = 0;
                std::copy_n(other.data(), other.mSize, extend(other.mSize));
            }
            return *this;
        }
        int size() const { return mSize; }
        bool empty() const { return mSize == 0; }
        const T *data() const { return mData.get(); }
        T *begin() { return mData.get(); }
        T *end() { return mData.get() + mSize; }
        const T *begin() const { return mData.get(); }
        const T *end() const { return mData.get() + mSize; }
        const T &operator[](int i) const { return mData[i]; }
        T &back() { return mData[mSize - 1]; }
        // n more places at the end, for the caller to fill.
        T *extend(int n)
        {
            if (n > mCapacity - mSize) [[unlikely]]
                grow(n);
            T *at = mData.get() + mSize;
            mSize += n;
            return at;
        }
        void truncate(int size) { mSize = size; }
        // Room for n more at the end.
        void reserve(int n)
        {
            if (n > mCapacity - mSize)
                grow(n);
        }
        void release()
        {
            mData.reset();
            mSize = mCapacity = 0;
        }

    private:
        [[gnu::noinline]] void grow(int n)
        {
            const int capacity = std::max({mCapacity * 2, mSize + n, kFirstRoom});
            auto data = std::make_unique_for_overwrite<T[]>(capacity);
            std::copy_n(mData.get(), mSize, data.get());
            mData = std::move(data);
            mCapacity = capacity;
        }
        std::unique_ptr<T[]> mData;
        int mSize = 0;
        int mCapacity = 0;
    };

    // A run kept as a span of mBuffer with a style of mStyles.
    struct Span {
        int start;
        int length;
        int style;
    };
    bool heldAsSpans() const { return !mMadeRuns; }
    // Makes the run objects from the spans, once; they are the text from then on.
    void makeRuns() const;
    void appendChars(QStringView text)
    {
        const char16_t *chars = text.utf16();
        const int n = int(text.size());
        char16_t *to = mBuffer.extend(n);
        // Most runs of a working are a character or two: no call for those.
        if (n <= 4) {
            for (int i = 0; i < n; ++i)
                to[i] = chars[i];
        } else {
            std::copy_n(chars, n, to);
        }
    }
    void appendMadeRun(QStringView text, int styleIndex);
    QStringView spanText(const Span &span) const;
    void reserveForAppend();
    // Splits so that a run begins at offset; gives that run's index.
    int splitAt(int offset);
    template<class Apply>
    void applyToRange(int offset, int length, Apply apply);
    template<class Test>
    bool allInRange(int offset, int length, Test test) const;

    // Until the runs are made: the text, its spans and their styles. Making
    // the runs is not a change anyone can see, so const readers do it.
    mutable bool mMadeRuns = false;
    mutable PlainArray<char16_t, 64> mBuffer;
    mutable PlainArray<Span, 16> mSpans;
    // Spans appended without text, at most: most texts never get one.
    int mEmptySpans = 0;
    // A roll's working uses half a dozen styles: held in place, no allocation.
    QVarLengthArray<RunStyle, 8> mStyles;
    // Each style of mStyles packed when it is a plain one (default font, not
    // underlined; see plainKey), else kNotPlain: the styles are looked up
    // by one comparison each.
    QVarLengthArray<quint64, 8> mPlainKeys;
    static constexpr quint64 kNotPlain = ~quint64(0);
    static quint64 plainKey(int size, Color colour, bool bold, bool italic)
    {
        return quint64(quint32(size)) << 32 | quint64(colour.rgb()) << 2 | quint64(bold) << 1 | quint64(italic);
    }
    static quint64 plainKey(const RunStyle &style);
    int appendStyle(const RunStyle &style, quint64 key);
    int mLastStyle = -1;
    // Once made: the runs themselves.
    mutable QList<StyleRunPtr> mRuns;
    QList<int> mAlignments; // by paragraph index; missing entries are 0
};
