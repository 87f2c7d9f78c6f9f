/*
 * Changes the shape of the note tree. The target functions only work out a Place and leave the
 * tree alone; MoveNote carries out a move and is where nesting and depth are checked for it. The
 * position in a Place counts the children while the moving note is still among them, and MoveNote
 * allows for that. DeleteNote, MoveNote and Paste give back a record; ApplyRecord reverses what it
 * describes and returns the inverse, so one function serves both undo and redo.
 */
#include "notes/noteedits.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "notes/notelistrecords.h"
#include "platform/text.h"

namespace NoteEdits {

namespace {

const QString kMoveNoteWhere = QStringLiteral("Notes_Container.MoveNote(NoteClass,NoteClass,Integer) : ");

void insertAt(const NoteClassPtr &parent, int position, const NoteClassPtr &note)
{
    // Clamped, so a row beyond the end appends: position 5 among 2 children becomes 2.
    parent->myChildren.insert(qBound(0, position, int(parent->myChildren.size())), note);
}

} // namespace

bool IsNoteMyChild(const NoteClassPtr &note, const NoteClassPtr &ancestor)
{
    // The walk starts at the note itself, so a note counts as its own child here, and
    // CanPlaceUnder refuses it as its own parent.
    for (NoteClassPtr n = note; n; n = n->parent())
        if (n == ancestor)
            return true;
    return false;
}

bool CanPlaceUnder(const NoteClassPtr &note, const NoteClassPtr &newParent)
{
    if (!note || !newParent || IsNoteMyChild(newParent, note))
        return false;
    // The level of the deepest note after the move: under a parent at level 498, a note of height
    // 1 reaches 500 and fits, one of height 2 does not.
    return newParent->MyLevel() + 1 + note->SubtreeHeight() <= kMaxNoteLevel;
}

std::optional<Place> AddNote(const NoteClassPtr &root, const NoteClassPtr &selected, bool option, bool shift)
{
    if (!root)
        return std::nullopt;
    Place place{nullptr, root, 0};
    if (selected && (option || shift)) {
        const NoteClassPtr parent = selected->parent();
        if (option && shift) {
            const NoteClassPtr grandparent = parent ? parent->parent() : nullptr;
            if (!grandparent)
                return std::nullopt;
            place = {nullptr, grandparent, parent->MyPosition() + 1};
        } else if (shift) {
            if (!parent)
                return std::nullopt;
            place = {nullptr, parent, selected->MyPosition() + 1};
        } else {
            // Only this branch goes a level below the selected note; the two shift branches place
            // the new note beside it or higher.
            if (selected->MyLevel() + 1 > kMaxNoteLevel) {
                Prompts::Beep();
                return std::nullopt;
            }
            place = {nullptr, selected, int(selected->myChildren.size())};
            selected->Expanded = true;
        }
    }
    place.note = NoteClass::create(place.parent);
    insertAt(place.parent, place.position, place.note);
    return place;
}

DictionaryPtr DeleteNote(const NoteClassPtr &note)
{
    const NoteClassPtr parent = note ? note->parent() : nullptr;
    if (!parent)
        return nullptr;
    // Looked up before the removal, as the note has no position afterwards. A negative one means
    // it was taken out already.
    const int position = note->MyPosition();
    if (position < 0)
        return nullptr;
    parent->myChildren.removeAt(position);
    return NoteListRecords::MakeDelete(note, position, parent);
}

DictionaryPtr MoveNote(const NoteClassPtr &note, const NoteClassPtr &newParent, int position)
{
    if (!newParent) {
        GlobalModule::xERROR(kMoveNoteWhere + QStringLiteral("NewParentNote = Nil"));
        return nullptr;
    }
    if (!note) {
        GlobalModule::xERROR(kMoveNoteWhere + QStringLiteral("SourceNote = Nil"));
        return nullptr;
    }
    if (position < 0) {
        GlobalModule::xERROR(kMoveNoteWhere + QStringLiteral("Position < 0"));
        return nullptr;
    }
    if (!CanPlaceUnder(note, newParent)) {
        Prompts::Beep();
        return nullptr;
    }
    const NoteClassPtr oldParent = note->parent();
    const int oldPosition = note->MyPosition();
    // The record holds the old place, so it is made before the links change.
    DictionaryPtr record = NoteListRecords::MakeMove(note, oldPosition, oldParent);
    // Removing the note first cannot shift a lower position. This branch also implies an old
    // parent, since without one oldPosition is -1.
    if (position < oldPosition) {
        oldParent->myChildren.removeAt(oldPosition);
        insertAt(newParent, position, note);
    } else {
        // The note goes in before it comes out, so position keeps its meaning: moving A to 2 in A,
        // B, C gives A, B, A, C, and removing the first A leaves B, A, C. myParent must still name
        // the old parent here, because MyPosition searches that parent's list.
        insertAt(newParent, position, note);
        const int now = note->MyPosition(); // the first entry that is this note
        if (oldParent && now >= 0)
            oldParent->myChildren.removeAt(now);
    }
    note->myParent = newParent;
    return record;
}

std::optional<Place> RowMoveTarget(const Rows &rows, const NoteClassPtr &root, int sourceRow, int newPositionRow,
                                   int parentRow)
{
    if (!root || sourceRow < 0 || sourceRow >= rows.size() || !rows.at(sourceRow))
        return std::nullopt;
    const NoteClassPtr source = rows.at(sourceRow);
    Rows after = rows;
    after.removeAt(sourceRow);
    if (parentRow < -1 || parentRow >= after.size() || newPositionRow < 0 || newPositionRow > after.size())
        return std::nullopt;
    const NoteClassPtr parent = parentRow == -1 ? root : after.at(parentRow);
    if (!parent)
        return std::nullopt;
    Place place{source, parent, int(parent->myChildren.size())};
    if (newPositionRow == parentRow + 1) {
        place.position = 0;
        return place;
    }
    const int childLevel = parent->MyLevel() + 1;
    // Looks upward from the drop for the nearest row at child level and goes after it. With rows
    // A, B, C and A dropped at row 1 of the remaining B, C, that is B at position 1, so the place
    // is 2, which MoveNote turns into B, A, C.
    for (int r = newPositionRow - 1; r > parentRow; --r) {
        const NoteClassPtr &n = after.at(r);
        if (n && n->MyLevel() == childLevel) {
            place.position = n->MyPosition() + 1;
            break;
        }
    }
    return place;
}

std::optional<Place> MoveUpTarget(const Rows &rows, int row)
{
    if (row < 1 || row >= rows.size() || !rows.at(row) || !rows.at(row - 1))
        return std::nullopt;
    // The note takes the place of the row above. If that row is its parent, the note moves out and
    // stands just before it.
    const NoteClassPtr &above = rows.at(row - 1);
    return Place{rows.at(row), above->parent(), above->MyPosition()};
}

std::optional<Place> MoveDownTarget(const Rows &rows, int row)
{
    if (row < 0 || row >= rows.size() || !rows.at(row))
        return std::nullopt;
    const NoteClassPtr &note = rows.at(row);
    for (int r = row + 1; r < rows.size(); ++r) {
        const NoteClassPtr &next = rows.at(r);
        // The note's own visible descendants are passed over, since it cannot move in among them.
        if (!next || IsNoteMyChild(next, note))
            continue;
        // Expanded alone decides: an expanded note takes the moved one as its first child even if
        // it has no children yet.
        if (next->Expanded)
            return Place{note, next, 0};
        return Place{note, next->parent(), next->MyPosition() + 1};
    }
    return std::nullopt;
}

bool AllowIndentNote(const NoteClassPtr &note) { return note && note->parent() && note->MyPosition() > 0; }

bool AllowUnindentNote(const NoteClassPtr &note) { return note && note->MyLevel() > 1; }

std::optional<Place> IndentTarget(const NoteClassPtr &note)
{
    if (!AllowIndentNote(note))
        return std::nullopt;
    const NoteClassPtr sibling = note->parent()->myChildren.at(note->MyPosition() - 1);
    return Place{note, sibling, int(sibling->myChildren.size())};
}

std::optional<Place> UnindentTarget(const NoteClassPtr &note)
{
    if (!AllowUnindentNote(note))
        return std::nullopt;
    const NoteClassPtr parent = note->parent();
    return Place{note, parent->parent(), parent->MyPosition() + 1};
}

std::optional<Pasted> Paste(const NoteClassPtr &root, const NoteClassPtr &parent, const QList<Variant> &items)
{
    if (!root)
        return std::nullopt;
    const NoteClassPtr target = parent ? parent : root;
    QList<NoteClassPtr> notes;
    for (const Variant &item : items)
        if (NoteClassPtr note = item.as<NoteClass>())
            notes.append(note);
    // Every note is checked before the first copy is made, so a refused paste leaves the tree as
    // it was. Later items that are no notes are left out.
    bool fits = !items.isEmpty() && items.first().as<NoteClass>();
    for (const NoteClassPtr &note : notes)
        fits = fits && target->MyLevel() + 1 + note->SubtreeHeight() <= kMaxNoteLevel;
    if (!fits) {
        Prompts::Beep();
        return std::nullopt;
    }
    NoteClassPtr last;
    for (const NoteClassPtr &note : notes) {
        last = note->Duplicate();
        last->myParent = target;
        target->myChildren.prepend(last);
    }
    if (parent)
        parent->Expanded = true;
    return Pasted{last, NoteListRecords::MakeUndelete(last, target, 0)};
}

Applied ApplyRecord(const DictionaryPtr &record)
{
    using namespace NoteListRecords;
    const QString action = Action(record);
    const NoteClassPtr note = Note(record);
    Applied applied;
    // A record names what was done, so applying it does the reverse: DeleteNote puts the note
    // back, UndeleteNote takes it out.
    if (Text::Equals(action, kDeleteNote)) {
        const NoteClassPtr parent = Parent(record);
        if (!note || !parent)
            return applied;
        const int row = Row(record);
        insertAt(parent, row, note);
        note->myParent = parent;
        applied = {MakeUndelete(note, parent, row), note, true};
    } else if (Text::Equals(action, kUndeleteNote)) {
        applied.inverse = DeleteNote(note);
        applied.changed = bool(applied.inverse);
        if (!applied.inverse)
            Prompts::Beep();
    } else if (Text::Equals(action, kChangeNoteName)) {
        if (!note)
            return applied;
        // The inverse takes the present name, so it is made before the name is overwritten.
        applied = {MakeChangeName(note, note->Name), note, true};
        note->Name = Name(record);
    } else if (Text::Equals(action, kMoveNote)) {
        const NoteClassPtr parent = Parent(record);
        int row = Row(record);
        // MoveNote counts the note while it is still in the list. To bring A from 0 to 2 in A, B,
        // C it needs 3: A, B, C, A loses its first A and leaves B, C, A.
        if (note && parent && parent == note->parent() && note->MyPosition() < row)
            ++row; // a move down lands one before its target
        applied.inverse = MoveNote(note, parent, row);
        applied.changed = bool(applied.inverse);
        applied.select = applied.inverse ? note : nullptr;
    }
    return applied;
}

int CountItems(const NoteClassPtr &note)
{
    if (!note)
        return 0;
    int count = 0;
    QList<const NoteClass *> pending{note.get()};
    // A stack takes the place of recursion. Bare pointers do, as the tree owns the notes and does
    // not change meanwhile. The starting note is not counted.
    while (!pending.isEmpty()) {
        const NoteClass *n = pending.takeLast();
        count += int(n->myChildren.size());
        for (const NoteClassPtr &child : n->myChildren)
            pending.append(child.get());
    }
    return count;
}

Rows VisibleRows(const NoteClassPtr &root)
{
    Rows rows;
    if (!root)
        return rows;
    // Children pushed in reverse so the first comes off the stack first.
    QList<NoteClassPtr> pending(root->myChildren.crbegin(), root->myChildren.crend());
    while (!pending.isEmpty()) {
        NoteClassPtr note = pending.takeLast();
        rows.append(note);
        // A collapsed note is listed but its children are not pushed, so its whole subtree drops
        // out, expanded notes within it included.
        if (note->Expanded && !note->myChildren.isEmpty())
            for (auto it = note->myChildren.crbegin(); it != note->myChildren.crend(); ++it)
                pending.append(*it);
    }
    return rows;
}

} // namespace NoteEdits
