/*
 * Replays recorded deletions and replacements through the field's own edit operations, then sets
 * the caret. Offsets and lengths count code points, so a stored string's length comes from
 * codePointCount().
 */
#include "editor/undoableactions.h"

#include "editor/gapbuffer.h"

#include <algorithm>

void UndoableAction::placeCaret(UndoTarget &field, int pos)
{
    field.setSelStart(std::min(std::max(pos, 0), field.TextLength()));
}

void UndoableDelete::Undo()
{
    if (auto field = owner()) {
        field->Insert(mOffset, mText);
        placeCaret(*field, mOldCaretPos);
    }
}

void UndoableDelete::Redo()
{
    if (auto field = owner()) {
        field->Remove(mOffset, GapBuffer::codePointCount(mText), true);
        placeCaret(*field, field->CaretPos());
    }
}

void UndoableReplace::Undo()
{
    if (auto field = owner()) {
        // Null, not empty, means that no whole text was recorded: an empty but non-null text still
        // takes this branch and empties the field.
        if (!mWholeBefore.isNull())
            field->Replace(0, field->TextLength(), mWholeBefore, -1);
        else
            field->Replace(mOffset, GapBuffer::codePointCount(mText), mOriginal, -1);
        placeCaret(*field, mOldCaretPos);
    }
}

void UndoableReplace::Redo()
{
    if (auto field = owner()) {
        if (mWholeAfter.isNull()) {
            field->Replace(mOffset, GapBuffer::codePointCount(mOriginal), mText, -1);
            placeCaret(*field, field->CaretPos());
            return;
        }
        // The caret goes after the text put in, as the edit left it.
        field->Replace(0, field->TextLength(), mWholeAfter, -1);
        // The caret is reckoned from the inserted part, since mWholeAfter also holds the text
        // around it.
        placeCaret(*field, mOffset + GapBuffer::codePointCount(mText));
    }
}
