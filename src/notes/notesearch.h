#pragma once
// Searching the texts of a note document for one term, or for terms joined by
// " And " or " Or " (the separators and the terms match without letter
// case), and stepping through what was found: note by note for an And
// search, occurrence by occurrence for the others. Names are never searched;
// the root is never found.
#include "notes/noteclass.h"

#include <QStringList>

class NoteSearch
{
public:
    enum class Start { Found, Nothing, BothAndOr };

    // What one step shows: the note (nil: nothing, beep) and, for a term
    // search, the 0-based selection in its text (start -1: select nothing).
    struct Step {
        NoteClassPtr note;
        int selStart = -1;
        int selLength = 0;
    };

    // Parses the text and finds the notes below root. BothAndOr leaves the
    // pointers and Found() as they were; empty terms are dropped.
    Start Begin(const QString &text, const NoteClassPtr &root);
    // The next note or occurrence; after the last, nothing, and the pointers
    // go back to the start.
    Step Next();
    // Back to the first result.
    void Restart() { mNotePointer = mWordPointer = 0; }
    // The search field's cancel button: nothing found any more.
    void Cancel();

    bool Found() const { return mFound; }
    bool IsAnd() const { return mAnd; }
    bool IsOr() const { return mOr; }
    const QStringList &Terms() const { return mTerms; }
    const QList<NoteClassPtr> &Results() const { return mResults; }
    int NotePointer() const { return mNotePointer; }
    int WordPointer() const { return mWordPointer; }

    // Whether the text holds the terms as the current search asks.
    bool Qualifies(const QString &text) const;

private:
    void findBelow(const NoteClassPtr &root);
    // The first occurrence of any term at or after the word pointer: the
    // 1-based position and the term's length; position 0 when none.
    std::pair<int, int> nextOccurrence(const QString &text) const;

    QStringList mTerms;
    QList<NoteClassPtr> mResults;
    int mNotePointer = 0;
    int mWordPointer = 0;
    bool mAnd = false;
    bool mOr = false;
    bool mFound = false;
};
