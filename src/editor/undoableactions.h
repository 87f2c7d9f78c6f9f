#pragma once
// Recorded changes of an editor field's text. An action reaches its field
// only through a weakly held interface, so it never keeps the field alive;
// with the field gone, undoing and redoing it change nothing.
#include <QString>
#include <memory>

// What an action needs of its field: the field's own edit operations and
// its caret.
class UndoTarget
{
public:
    virtual ~UndoTarget() = default;
    virtual void Insert(int offset, const QString &text) = 0;
    virtual void Remove(int offset, int length, bool moveCaretBack) = 0;
    virtual void Replace(int offset, int length, const QString &text, int eventID) = 0;
    virtual int TextLength() const = 0;
    virtual int CaretPos() const = 0;
    virtual void setSelStart(int offset) = 0;
};

class UndoableAction
{
public:
    virtual ~UndoableAction() = default;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    int EventID() const { return mEventID; }
    void setEventID(int value) { mEventID = value; }

protected:
    UndoableAction(std::weak_ptr<UndoTarget> owner, int offset, int caretPos, int eventID)
        : mOwner(std::move(owner)), mOffset(offset), mOldCaretPos(caretPos), mEventID(eventID)
    {
    }
    std::shared_ptr<UndoTarget> owner() const { return mOwner.lock(); }
    // Puts an empty selection at pos, kept within the text.
    static void placeCaret(UndoTarget &field, int pos);

    std::weak_ptr<UndoTarget> mOwner;
    int mOffset;
    int mOldCaretPos;

private:
    int mEventID;
};

using UndoableActionPtr = std::shared_ptr<UndoableAction>;

class UndoableDelete : public UndoableAction
{
public:
    UndoableDelete(std::weak_ptr<UndoTarget> owner, int offset, QString text, int caretPos, int eventID)
        : UndoableAction(std::move(owner), offset, caretPos, eventID), mText(std::move(text))
    {
    }
    void Undo() override;
    void Redo() override;

private:
    QString mText;
};

class UndoableReplace : public UndoableAction
{
public:
    UndoableReplace(std::weak_ptr<UndoTarget> owner, int offset, QString originalText, QString text, int caretPos,
                    int eventID)
        : UndoableAction(std::move(owner), offset, caretPos, eventID), mOriginal(std::move(originalText)),
          mText(std::move(text))
    {
    }
    void Undo() override;
    void Redo() override;
    // The whole text before the edit and after it, when the edit put a long
    // text in whole (a paste of megabytes joined with the short text around
    // it): undone and redone, the field loads them as they are, shared,
    // instead of copying megabytes to take them out or put them in again.
    void setWholeTexts(QString before, QString after)
    {
        mWholeBefore = std::move(before);
        mWholeAfter = std::move(after);
    }

private:
    QString mOriginal;
    QString mText;
    QString mWholeBefore;
    QString mWholeAfter;
};
