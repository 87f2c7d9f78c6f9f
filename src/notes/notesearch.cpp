/*
 * Turns a search text into terms, collects the notes below a root whose text satisfies them, and
 * then hands the hits out one step at a time. Begin sets the terms and the And flag before it
 * walks the tree, because the walk tests notes through Qualifies, which reads both. Next moves two
 * cursors that carry over between calls: one over the results, one over the characters of the
 * current note.
 */
#include "notes/notesearch.h"

#include "core/prompts.h"
#include "platform/text.h"

namespace {
const QString kAnd = QStringLiteral(" And ");
const QString kOr = QStringLiteral(" Or ");
} // namespace

NoteSearch::Start NoteSearch::Begin(const QString &text, const NoteClassPtr &root)
{
    mTerms.clear();
    mResults.clear();
    mAnd = mOr = false;
    const bool hasAnd = Text::InStr(text, kAnd) > 0;
    const bool hasOr = Text::InStr(text, kOr) > 0;
    if (hasAnd && hasOr)
        return Start::BothAndOr;
    mAnd = hasAnd;
    mOr = hasOr;
    const QStringList pieces = hasAnd ? Text::Split(text, kAnd) : hasOr ? Text::Split(text, kOr) : QStringList{text};
    for (const QString &piece : pieces) {
        const QString term = Text::Trim(piece);
        if (!term.isEmpty())
            mTerms.append(term);
    }
    mFound = false;
    // An And search without terms would accept every tested note, since all_of is true for an
    // empty list; the text " And " gives such a search, so the walk is skipped.
    if (!mTerms.isEmpty())
        findBelow(root);
    mFound = !mResults.isEmpty();
    mNotePointer = mWordPointer = 0;
    return mFound ? Start::Found : Start::Nothing;
}

bool NoteSearch::Qualifies(const QString &text) const
{
    if (mAnd)
        return std::all_of(mTerms.cbegin(), mTerms.cend(), [&](const QString &t) { return Text::Contains(text, t); });
    return std::any_of(mTerms.cbegin(), mTerms.cend(), [&](const QString &t) { return Text::Contains(text, t); });
}

void NoteSearch::findBelow(const NoteClassPtr &root)
{
    if (!root)
        return;
    // Depth first, each note before its children; a note without styled
    // text is not tested, its sub-notes are.
    QList<NoteClassPtr> pending(root->myChildren.crbegin(), root->myChildren.crend());
    // takeLast reads from the end, so siblings go in reversed: A and B are stored as B, A, and A
    // comes out first.
    while (!pending.isEmpty()) {
        const NoteClassPtr note = pending.takeLast();
        if (note->sNote && Qualifies(note->sNote->Text()))
            mResults.append(note);
        for (auto it = note->myChildren.crbegin(); it != note->myChildren.crend(); ++it)
            pending.append(*it);
    }
}

std::pair<int, int> NoteSearch::nextOccurrence(const QString &text) const
{
    const int from = std::max(1, mWordPointer);
    std::pair<int, int> best{0, 0};
    for (const QString &term : mTerms) {
        const int at = Text::InStr(from, text, term);
        // On a tie the strict comparison keeps the term typed first.
        if (at > 0 && (best.first == 0 || at < best.first))
            best = {at, int(term.size())};
    }
    return best;
}

NoteSearch::Step NoteSearch::Next()
{
    while (true) {
        if (mNotePointer >= mResults.size()) {
            Prompts::Beep();
            mNotePointer = mWordPointer = 0;
            return {};
        }
        const NoteClassPtr note = mResults.at(mNotePointer);
        if (mAnd) {
            ++mNotePointer;
            return {note};
        }
        // For "aa" in "aaa" the first hit at 1 sets the pointer to 2, the second at 2 sets it to
        // 3, and the look-up from 3 finds nothing.
        const auto [at, length] = nextOccurrence(note->PlainText());
        if (at > 0) {
            // The next look-up starts at the occurrence's last character, so
            // overlapping occurrences are all visited; a one-character term
            // starts after itself, or Find Again would stay on it.
            mWordPointer = at - 1 + std::max(length, 2);
            return {note, at - 1, length};
        }
        mWordPointer = 0;
        ++mNotePointer;
    }
}

void NoteSearch::Cancel()
{
    mFound = false;
    mTerms.clear();
    mResults.clear();
}
