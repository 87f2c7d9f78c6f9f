#include "platform/styledtext.h"

#include "platform/text.h"

#include <algorithm>

bool StyleRun::SameStyle(const StyleRun &other) const
{
    return mFont == other.mFont && mSize == other.mSize && mTextColor == other.mTextColor && mBold == other.mBold
           && mItalic == other.mItalic && mUnderline == other.mUnderline;
}

StyledTextPtr StyledText::Clone() const
{
    auto copy = create();
    for (const auto &run : mRuns)
        copy->AppendStyleRun(*run);
    copy->mAlignments = mAlignments;
    return copy;
}

QString StyledText::Text() const
{
    QString text;
    for (const auto &run : mRuns)
        text += run->Text();
    return text;
}

bool StyledText::HasText(int first) const
{
    return std::any_of(mRuns.begin() + std::clamp(first, 0, int(mRuns.size())), mRuns.end(),
                       [](const StyleRunPtr &run) { return run->HasText(); });
}

void StyledText::SetText(const QString &text)
{
    ::StyleRun style = mRuns.isEmpty() ? ::StyleRun() : *mRuns.first();
    mRuns.clear();
    if (text.isEmpty())
        return;
    style.SetText(text);
    AppendStyleRun(style);
}

int StyledText::Length() const
{
    int length = 0;
    for (const auto &run : mRuns)
        length += int(run->Text().size());
    return length;
}

StyleRunPtr StyledText::StyleRun(int index) const
{
    if (index < 0 || index >= mRuns.size())
        return nullptr;
    return mRuns.at(index);
}

void StyledText::AppendStyleRun(const ::StyleRun &run)
{
    reserveForAppend();
    mRuns.append(std::make_shared<::StyleRun>(run));
}

void StyledText::AppendStyleRun(::StyleRun &&run)
{
    reserveForAppend();
    mRuns.append(std::make_shared<::StyleRun>(std::move(run)));
}

void StyledText::reserveForAppend()
{
    // Texts are mostly built run by run (a roll's working takes a dozen or
    // more), so the first append makes room for several at once.
    constexpr int kFirstRoom = 16;
    if (mRuns.capacity() == 0)
        mRuns.reserve(kFirstRoom);
}

void StyledText::InsertStyleRun(const ::StyleRun &run, int index)
{
    mRuns.insert(std::clamp(index, 0, int(mRuns.size())), std::make_shared<::StyleRun>(run));
}

bool StyledText::RemoveStyleRun(int index)
{
    if (index < 0 || index >= mRuns.size())
        return false;
    mRuns.removeAt(index);
    return true;
}

void StyledText::RemoveEmptyRuns(int first)
{
    const auto empty = std::remove_if(mRuns.begin() + std::clamp(first, 0, int(mRuns.size())), mRuns.end(),
                                      [](const StyleRunPtr &run) { return !run->HasText(); });
    mRuns.erase(empty, mRuns.end());
}

int StyledText::splitAt(int offset)
{
    int start = 0;
    for (int i = 0; i < mRuns.size(); ++i) {
        const int length = int(mRuns.at(i)->Text().size());
        if (offset == start)
            return i;
        if (offset < start + length) {
            const QString text = mRuns.at(i)->Text();
            auto tail = std::make_shared<::StyleRun>(*mRuns.at(i));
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
    const int begin = std::max(offset, 0);
    const int end = std::min(offset + std::max(length, 0), Length());
    if (begin >= end)
        return;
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
    int position = 0;
    for (const auto &run : mRuns) {
        const int runLength = int(run->Text().size());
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
    int position = 0;
    for (const auto &run : mRuns) {
        position += int(run->Text().size());
        if (offset < position)
            return run;
    }
    return nullptr;
}

int StyledText::ParagraphCount() const
{
    const QString text = Text();
    return text.isEmpty() ? 0 : int(text.count(::Text::EndOfLine())) + 1;
}

Paragraph StyledText::ParagraphAt(int index) const
{
    const QString text = Text();
    const QString lineEnd = ::Text::EndOfLine();
    Paragraph paragraph;
    qsizetype start = 0;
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
    if (index < 0 || index >= std::max(ParagraphCount(), 1))
        return;
    if (mAlignments.size() <= index)
        mAlignments.resize(index + 1, AlignDefault);
    mAlignments[index] = alignment;
}
