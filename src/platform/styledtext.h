#pragma once
// The framework's StyledText: a text made of style runs, each with its own
// font, size, colour and bold, italic and underline flags, plus an alignment
// per paragraph. StyleRun(i) hands out the run itself, so a caller can restyle
// it in place (the chat resizes the runs of a received line that way);
// AppendStyleRun and InsertStyleRun store a copy, so one run object never
// belongs to two places.
//
// Offsets in the range setters count characters from 0, as the framework's
// StyledText and the edit fields' selections do. Paragraphs are the pieces of
// the text between line ends (Text::EndOfLine), indexed from 0; alignment
// codes are 0 default, 1 left, 2 centre, 3 right.
#include "platform/color.h"
#include "platform/object.h"

#include <QList>
#include <QString>
#include <memory>

class StyleRun;
class StyledText;
using StyleRunPtr = std::shared_ptr<StyleRun>;
using StyledTextPtr = std::shared_ptr<StyledText>;

class StyleRun : public Object
{
public:
    StyleRun() = default;
    explicit StyleRun(const QString &text) : mText(text) {}
    static StyleRunPtr create(const QString &text = QString()) { return std::make_shared<StyleRun>(text); }

    QString className() const override { return QStringLiteral("StyleRun"); }

    QString Text() const { return mText; }
    void SetText(const QString &text) { mText = text; }
    bool HasText() const { return !mText.isEmpty(); }
    // Empty: the default font.
    QString Font() const { return mFont; }
    void SetFont(const QString &font) { mFont = font; }
    // Points; 0: the default size.
    int Size() const { return mSize; }
    void SetSize(int size) { mSize = size; }
    Color TextColor() const { return mTextColor; }
    void SetTextColor(Color color) { mTextColor = color; }
    bool Bold() const { return mBold; }
    void SetBold(bool on) { mBold = on; }
    bool Italic() const { return mItalic; }
    void SetItalic(bool on) { mItalic = on; }
    bool Underline() const { return mUnderline; }
    void SetUnderline(bool on) { mUnderline = on; }

    // Everything but the text is equal.
    bool SameStyle(const StyleRun &other) const;
    bool operator==(const StyleRun &other) const { return mText == other.mText && SameStyle(other); }

private:
    QString mText;
    QString mFont;
    int mSize = 0;
    Color mTextColor;
    bool mBold = false;
    bool mItalic = false;
    bool mUnderline = false;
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
    int StyleRunCount() const { return int(mRuns.size()); }
    // The run at a 0-based index, nil outside 0..StyleRunCount() - 1.
    StyleRunPtr StyleRun(int index) const;
    void AppendStyleRun(const ::StyleRun &run);
    void AppendStyleRun(::StyleRun &&run);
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
    void reserveForAppend();
    // Splits so that a run begins at offset; gives that run's index.
    int splitAt(int offset);
    template<class Apply>
    void applyToRange(int offset, int length, Apply apply);
    template<class Test>
    bool allInRange(int offset, int length, Test test) const;

    QList<StyleRunPtr> mRuns;
    QList<int> mAlignments; // by paragraph index; missing entries are 0
};
