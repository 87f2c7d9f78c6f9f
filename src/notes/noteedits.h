#pragma once
// The changes of a note tree's shape that the outline makes: adding, deleting,
// moving, indenting and unindenting notes, pasting copies, and applying the
// undo records of these. Each works on the links of the tree only; the pane
// rebuilds its list from the tree afterwards. "rows" are the notes of the
// outline's visible rows in list order (a collapsed folder's descendants are
// no rows).
//
// No move may make a note its own ancestor, and none may nest notes deeper
// than a note file reads back (kMaxNoteLevel): such a request beeps and
// changes nothing.
#include "notes/noteclass.h"
#include "platform/dictionary.h"

#include <QList>
#include <optional>

namespace NoteEdits {

using Rows = QList<NoteClassPtr>;

// Where a note goes: under parent at position (an index among its children).
struct Place {
    NoteClassPtr note;
    NoteClassPtr parent;
    int position = 0;
};

// True when note is ancestor or lies anywhere below it.
bool IsNoteMyChild(const NoteClassPtr &note, const NoteClassPtr &ancestor);
// Whether note (with its subtree) may go under newParent.
bool CanPlaceUnder(const NoteClassPtr &note, const NoteClassPtr &newParent);

// A new note placed by the add rules: without a selection, or with neither
// flag, first under the root; shift: after the selected note; option: last
// child of the selected note (which is expanded); both: after the selected
// note's parent. Nothing (nullopt) without a root, for both flags on a
// top-level note, or below the deepest level (beep).
std::optional<Place> AddNote(const NoteClassPtr &root, const NoteClassPtr &selected, bool option, bool shift);

// Takes the note out of its parent; the "DeleteNote" record, or nil when the
// note is nil or has no parent. The note keeps its parent link and subtree.
DictionaryPtr DeleteNote(const NoteClassPtr &note);

// Moves the note under newParent at position, counted among the children as
// they stand before the note leaves them; the "MoveNote" record, or nil when
// refused (nil note or parent, negative position: reported; a place inside
// the note's own subtree or too deep: beep).
DictionaryPtr MoveNote(const NoteClassPtr &note, const NoteClassPtr &newParent, int position);

// The drop of row sourceRow: newPositionRow and parentRow count the rows
// after the source row (alone) left the list; parentRow -1 is the top level.
// nullopt for rows outside the list.
std::optional<Place> RowMoveTarget(const Rows &rows, const NoteClassPtr &root, int sourceRow, int newPositionRow,
                                   int parentRow);
// One row up or down with the keyboard; nullopt when there is no such move.
std::optional<Place> MoveUpTarget(const Rows &rows, int row);
std::optional<Place> MoveDownTarget(const Rows &rows, int row);

bool AllowIndentNote(const NoteClassPtr &note);
bool AllowUnindentNote(const NoteClassPtr &note);
// Last child of its previous sibling / next sibling of its parent.
std::optional<Place> IndentTarget(const NoteClassPtr &note);
std::optional<Place> UnindentTarget(const NoteClassPtr &note);

// Copies of the notes inserted first under parent (the root when parent is
// nil, otherwise parent is expanded), in list order, so the last ends up
// first. The last copy and its "UndeleteNote" record; nothing (beep) when
// the first item is no note or a copy would nest too deep.
struct Pasted {
    NoteClassPtr note;
    DictionaryPtr record;
};
std::optional<Pasted> Paste(const NoteClassPtr &root, const NoteClassPtr &parent, const QList<Variant> &items);

// What applying an undo record did: its inverse (nil when none) and the note
// to select afterwards (nil: no selection).
struct Applied {
    DictionaryPtr inverse;
    NoteClassPtr select;
    bool changed = false;
};
Applied ApplyRecord(const DictionaryPtr &record);

// The notes below note, at any depth.
int CountItems(const NoteClassPtr &note);

// The notes of the visible rows: the children of root, depth first,
// descending only into expanded notes.
Rows VisibleRows(const NoteClassPtr &root);

} // namespace NoteEdits
