// Changing the shape of a note tree: add, delete, move (by notes and by rows),
// indent, unindent, paste, and the undo records with their inverses.
#include "notes/notetestsupport.h"

#include "notes/noteedits.h"
#include "notes/notelistrecords.h"

using namespace notetest;
namespace R = NoteListRecords;

namespace {

// Checks the edits that change a note tree and the records that undo them. Target functions such
// as RowMoveTarget, MoveDownTarget and IndentTarget work out a note, a parent and a position;
// MoveNote then makes the change and returns a record. ApplyRecord takes such a record, reverses
// the edit and gives back the inverse along with the note to select, so undo and redo are the same
// call on alternating records. A refused edit returns nothing, and the environment's beeps and
// errors show how it was refused.
class NoteEditsTest : public ::testing::Test
{
protected:
    NoteEnvironment env;
};

// Applies a record and then its inverse, as Undo then Redo would.
NoteEdits::Applied apply(const DictionaryPtr &record) { return NoteEdits::ApplyRecord(record); }

} // namespace

TEST_F(NoteEditsTest, AddPlacesTheNewNote)
{
    struct Case {
        const char *name;
        const char *selected;
        bool option, shift;
        const char *parent;
        QStringList children; // of parent afterwards, "" for the new note
    };
    // The selection A/A1 has a child A1a and a sibling A2, so the four key combinations land in
    // four different places. Shift alone, for example, puts the new note at position 1 of A,
    // between A1 and A2.
    const std::vector<Case> cases = {
        {"no selection", nullptr, true, true, "", {"", "A", "B"}},
        {"no keys", "A/A1", false, false, "", {"", "A", "B"}},
        {"shift: after the selection", "A/A1", false, true, "A", {"A1", "", "A2"}},
        {"option: last child", "A/A1", true, false, "A/A1", {"A1a", ""}},
        {"option and shift: after the parent", "A/A1", true, true, "", {"A", "", "B"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const NoteClassPtr root = tree({"A", ".A1", "..A1a", ".A2", "B"});
        const NoteClassPtr selected = c.selected ? at(root, c.selected) : nullptr;
        const auto added = NoteEdits::AddNote(root, selected, c.option, c.shift);
        ASSERT_TRUE(added);
        const NoteClassPtr parent = QString(c.parent).isEmpty() ? root : at(root, c.parent);
        EXPECT_EQ(added->parent, parent);
        EXPECT_EQ(added->note->parent(), parent);
        EXPECT_EQ(names(parent), c.children);
        EXPECT_EQ(parent->myChildren.at(added->position), added->note);
        // A note added inside the selection opens it, since a closed parent would hide the new
        // row.
        if (c.option && !c.shift && selected)
            EXPECT_TRUE(selected->Expanded);
    }
}

TEST_F(NoteEditsTest, AddWithOptionAndShiftOnATopLevelNoteAddsNothing)
{
    const NoteClassPtr root = tree({"A", "B"});
    // Both keys together mean the place after the selection's parent. The parent of A is the root,
    // which has no siblings to stand among, so nothing is added.
    EXPECT_FALSE(NoteEdits::AddNote(root, at(root, "A"), true, true));
    EXPECT_EQ(names(root), (QStringList{"A", "B"}));
    EXPECT_FALSE(NoteEdits::AddNote(nullptr, nullptr, false, false));
}

TEST_F(NoteEditsTest, MoveWithinOneParentCountsBeforeTheMove)
{
    struct Case {
        const char *note;
        // Counts places in the list as it stands before the note is taken out. Moving A to 3 in A,
        // B, C, D means before D; once A is out that is index 2, giving B, C, A, D.
        int position;
        QStringList after;
    };
    // B at 1 and B at 2 both name the place it already has, and still return a record that can be
    // undone. A position past the end, such as 99, puts the note last.
    const std::vector<Case> cases = {
        {"A", 3, {"B", "C", "A", "D"}},
        {"D", 1, {"A", "D", "B", "C"}},
        {"B", 1, {"A", "B", "C", "D"}},
        {"B", 2, {"A", "B", "C", "D"}},
        {"A", 99, {"B", "C", "D", "A"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.note) + " to " + std::to_string(c.position));
        const NoteClassPtr root = tree({"A", "B", "C", "D"});
        const DictionaryPtr record = NoteEdits::MoveNote(at(root, c.note), root, c.position);
        ASSERT_TRUE(record);
        EXPECT_EQ(names(root), c.after);
        // Undo gives A, B, C, D again; Redo the move once more.
        const auto undone = apply(record);
        EXPECT_EQ(names(root), (QStringList{"A", "B", "C", "D"}));
        EXPECT_EQ(undone.select, at(root, c.note));
        apply(undone.inverse);
        EXPECT_EQ(names(root), c.after);
    }
}

TEST_F(NoteEditsTest, MoveRefusesBadArguments)
{
    const NoteClassPtr root = tree({"A", ".A1", "..A1a", "B"});
    EXPECT_FALSE(NoteEdits::MoveNote(at(root, "B"), nullptr, 0));
    EXPECT_FALSE(NoteEdits::MoveNote(nullptr, root, 0));
    EXPECT_FALSE(NoteEdits::MoveNote(at(root, "B"), root, -1));
    EXPECT_EQ(env.errors(), (QStringList{"Notes_Container.MoveNote(NoteClass,NoteClass,Integer) : NewParentNote = Nil",
                                         "Notes_Container.MoveNote(NoteClass,NoteClass,Integer) : SourceNote = Nil",
                                         "Notes_Container.MoveNote(NoteClass,NoteClass,Integer) : Position < 0"}));
    EXPECT_EQ(names(root), (QStringList{"A", "B"}));
}

TEST_F(NoteEditsTest, MoveIntoItsOwnSubtreeBeepsAndKeepsTheTree)
{
    const NoteClassPtr root = tree({"A", ".A1", "..A1a", "B"});
    const NoteClassPtr a = at(root, "A");
    // The first target is the note itself, the second lies two levels below it. Carrying out
    // either move would cut A and its subtree loose from the root in a ring of parents.
    EXPECT_FALSE(NoteEdits::MoveNote(a, a, 0));
    EXPECT_FALSE(NoteEdits::MoveNote(a, at(root, "A/A1/A1a"), 0));
    EXPECT_EQ(env.beeps, 2);
    EXPECT_EQ(names(root), (QStringList{"A", "B"}));
    EXPECT_EQ(at(root, "A/A1/A1a")->myChildren.size(), 0);
    EXPECT_TRUE(linksHold(root));
}

TEST_F(NoteEditsTest, NestingDeeperThanAFileReadsBackBeeps)
{
    auto root = NoteClass::create();
    NoteClassPtr deepest = root;
    for (int level = 1; level <= kMaxNoteLevel; ++level)
        deepest = addChild(deepest, QString::number(level));
    const NoteClassPtr loose = addChild(root, QStringLiteral("loose"));
    const NoteClassPtr withChild = addChild(root, QStringLiteral("parent"));
    addChild(withChild, QStringLiteral("kid"));

    EXPECT_FALSE(NoteEdits::MoveNote(loose, deepest, 0));
    // The height of the moved subtree counts: the moved note itself would fit at kMaxNoteLevel,
    // but its kid would land one level too deep.
    EXPECT_FALSE(NoteEdits::MoveNote(withChild, deepest->parent(), 0));
    EXPECT_FALSE(NoteEdits::AddNote(root, deepest, true, false));
    const auto pasted = NoteEdits::Paste(root, deepest, {Variant(loose)});
    EXPECT_FALSE(pasted);
    EXPECT_EQ(env.beeps, 4);
    EXPECT_TRUE(deepest->myChildren.isEmpty());
    // One level less still fits.
    EXPECT_TRUE(NoteEdits::MoveNote(loose, deepest->parent(), 0));
}

TEST_F(NoteEditsTest, DeleteAndItsUndoKeepTheSameObjects)
{
    const NoteClassPtr root = tree({"A", "B", ".B1", "..B1a", "C"});
    const NoteClassPtr b = at(root, "B");
    // Fetched before the delete, to check afterwards that undo brings back the very same objects
    // and not copies. Other records refer to notes by pointer and would miss a rebuilt note.
    const NoteClassPtr b1a = at(root, "B/B1/B1a");
    const DictionaryPtr record = NoteEdits::DeleteNote(b);
    ASSERT_TRUE(record);
    EXPECT_EQ(names(root), (QStringList{"A", "C"}));
    // A record names the edit it undoes: applying a kDeleteNote record puts the note back and
    // yields a kUndeleteNote record, and applying that one takes the note out again.
    EXPECT_EQ(R::Action(record), R::kDeleteNote);
    EXPECT_EQ(R::Row(record), 1);
    EXPECT_EQ(R::Parent(record), root);
    EXPECT_EQ(R::Note(record), b);

    const auto undone = apply(record);
    EXPECT_EQ(names(root), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(at(root, "B"), b);
    EXPECT_EQ(at(root, "B/B1/B1a"), b1a);
    EXPECT_EQ(undone.select, b);
    EXPECT_EQ(R::Action(undone.inverse), R::kUndeleteNote);

    const auto redone = apply(undone.inverse);
    EXPECT_EQ(names(root), (QStringList{"A", "C"}));
    EXPECT_FALSE(redone.select);
    EXPECT_EQ(R::Action(redone.inverse), R::kDeleteNote);
    EXPECT_FALSE(NoteEdits::DeleteNote(root));
}

TEST_F(NoteEditsTest, RecordsAndTheirInverses)
{
    const NoteClassPtr root = tree({"A", "B"});
    const NoteClassPtr a = at(root, "A");
    a->Name = QStringLiteral("Typed");
    // The record carries the name to restore. Applying it swaps the two: the note gets A, and the
    // inverse holds Typed for the redo.
    const auto renamed = apply(R::MakeChangeName(a, QStringLiteral("A")));
    EXPECT_EQ(a->Name, QStringLiteral("A"));
    EXPECT_EQ(R::Name(renamed.inverse), QStringLiteral("Typed"));
    apply(renamed.inverse);
    EXPECT_EQ(a->Name, QStringLiteral("Typed"));

    // Applying an undelete record takes a note out of its parent. This note is in no list, so
    // there is nothing to take out: no inverse and one beep.
    const NoteClassPtr orphan = NoteClass::create();
    const auto undeleteOrphan = apply(R::MakeUndelete(orphan, root, 0));
    EXPECT_FALSE(undeleteOrphan.inverse);
    EXPECT_EQ(env.beeps, 1);

    auto unknown = R::MakeChangeName(a, QStringLiteral("x"));
    // An unknown action must leave the name alone and give no inverse, though the record is
    // otherwise complete.
    unknown->setValue(R::kAction, Variant(QStringLiteral("Shuffle")));
    const auto nothing = apply(unknown);
    EXPECT_FALSE(nothing.inverse);
    EXPECT_EQ(a->Name, QStringLiteral("Typed"));
}

TEST_F(NoteEditsTest, RecordsCompareTheirNotesByIdentity)
{
    const NoteClassPtr root = tree({"A"});
    const NoteClassPtr copy1 = at(root, "A")->Duplicate();
    const NoteClassPtr copy2 = at(root, "A")->Duplicate();
    // The two copies are equal in content, so a comparison by content would take records of two
    // different notes for the same edit.
    ASSERT_TRUE(copy1->Equals_NoteClass(*copy2));
    const Variant first(R::MakeUndelete(copy1, root, 0));
    EXPECT_FALSE(Variants::VariantEquals(first, Variant(R::MakeUndelete(copy2, root, 0))));
    EXPECT_TRUE(Variants::VariantEquals(first, Variant(R::MakeUndelete(copy1, root, 0))));
    EXPECT_TRUE(Variants::VariantEquals(Variant(R::MakeChangeName(copy1, "n")), Variant(R::MakeChangeName(copy1, "n"))));
    EXPECT_FALSE(Variants::VariantEquals(Variant(R::MakeChangeName(copy1, "n")), Variant(R::MakeChangeName(copy1, "m"))));
}

TEST_F(NoteEditsTest, RowDropsFindParentAndPosition)
{
    struct Case {
        const char *name;
        const char *source;
        int newPositionRow, parentRow;
        const char *parent;
        int position;
    };
    // Rows: A, A1, A2, B, C (A expanded); rows are counted after the source left.
    const std::vector<Case> cases = {
        {"first child of a folder", "C", 1, 0, "A", 0},
        {"last child of a folder", "C", 3, 0, "A", 2},
        {"first top-level note", "C", 0, -1, "", 0},
        {"between top-level notes", "A/A1", 2, -1, "", 1},
        {"into a plain note", "C", 4, 3, "B", 0},
        {"an open folder to the end, its rows still listed", "A", 4, -1, "", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const NoteClassPtr root = tree({"A", ".A1", ".A2", "B", "C"});
        // A must be open, or A1 would have no row and indexOf would give -1.
        at(root, "A")->Expanded = true;
        const NoteEdits::Rows rows = NoteEdits::VisibleRows(root);
        const auto place = NoteEdits::RowMoveTarget(rows, root, int(rows.indexOf(at(root, c.source))), c.newPositionRow,
                                                    c.parentRow);
        ASSERT_TRUE(place);
        EXPECT_EQ(place->note, at(root, c.source));
        EXPECT_EQ(place->parent, QString(c.parent).isEmpty() ? root : at(root, c.parent));
        EXPECT_EQ(place->position, c.position);
    }
    const NoteClassPtr root = tree({"A", "B"});
    const NoteEdits::Rows rows = NoteEdits::VisibleRows(root);
    EXPECT_FALSE(NoteEdits::RowMoveTarget(rows, root, 5, 0, -1));
    EXPECT_FALSE(NoteEdits::RowMoveTarget(rows, root, 0, 0, 7));
}

TEST_F(NoteEditsTest, KeyboardMovesStepOverTheSubtree)
{
    // Rows: A, A1, A2, B, B1 (A and B expanded), C.
    const NoteClassPtr root = tree({"A", ".A1", ".A2", "B", ".B1", "C"});
    at(root, "A")->Expanded = true;
    at(root, "B")->Expanded = true;
    // The rows are a snapshot of what is open at this moment, so they are taken again below after
    // B is closed.
    NoteEdits::Rows rows = NoteEdits::VisibleRows(root);
    ASSERT_EQ(rows.size(), 6);

    // Option-Up on a first child leaves its folder, one level up, before it.
    auto up = NoteEdits::MoveUpTarget(rows, 1);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->parent, root);
    EXPECT_EQ(up->position, 0);
    EXPECT_FALSE(NoteEdits::MoveUpTarget(rows, 0));

    // Option-Down on A2 (last child) when B is expanded: first child of B.
    auto down = NoteEdits::MoveDownTarget(rows, 2);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->parent, at(root, "B"));
    EXPECT_EQ(down->position, 0);

    // Option-Down on expanded A skips its own rows and goes into B.
    down = NoteEdits::MoveDownTarget(rows, 0);
    // A covers rows 0 to 2, so the first row after its subtree is 3, which is B.
    EXPECT_EQ(down->parent, at(root, "B"));

    // B collapsed: A2 goes after B at B's level.
    at(root, "B")->Expanded = false;
    rows = NoteEdits::VisibleRows(root);
    down = NoteEdits::MoveDownTarget(rows, 2);
    EXPECT_EQ(down->parent, root);
    // Position 2 in A, B, C is where C stands, which puts A2 right after B.
    EXPECT_EQ(down->position, 2);
    ASSERT_TRUE(NoteEdits::MoveNote(down->note, down->parent, down->position));
    EXPECT_EQ(names(root), (QStringList{"A", "B", "A2", "C"}));

    // The last row, or a subtree that reaches the last row, has no move down.
    EXPECT_FALSE(NoteEdits::MoveDownTarget(rows, int(rows.size()) - 1));
}

TEST_F(NoteEditsTest, IndentAndUnindent)
{
    const NoteClassPtr root = tree({"A", ".A1", "B", "C"});
    // Indenting needs a sibling before the note to become its parent, which neither A nor A1 has.
    // Unindenting needs a parent other than the root, which B lacks.
    EXPECT_FALSE(NoteEdits::AllowIndentNote(at(root, "A")));
    EXPECT_FALSE(NoteEdits::AllowIndentNote(at(root, "A/A1")));
    EXPECT_FALSE(NoteEdits::AllowUnindentNote(at(root, "B")));
    EXPECT_TRUE(NoteEdits::AllowUnindentNote(at(root, "A/A1")));

    auto indent = NoteEdits::IndentTarget(at(root, "B"));
    ASSERT_TRUE(indent);
    const DictionaryPtr record = NoteEdits::MoveNote(indent->note, indent->parent, indent->position);
    EXPECT_EQ(names(at(root, "A")), (QStringList{"A1", "B"}));
    apply(record);
    EXPECT_EQ(names(root), (QStringList{"A", "B", "C"}));

    auto unindent = NoteEdits::UnindentTarget(at(root, "A/A1"));
    ASSERT_TRUE(unindent);
    // A1 leaves A and lands directly after its former parent, before B.
    NoteEdits::MoveNote(unindent->note, unindent->parent, unindent->position);
    EXPECT_EQ(names(root), (QStringList{"A", "A1", "B", "C"}));
    EXPECT_TRUE(linksHold(root));
}

TEST_F(NoteEditsTest, PasteInsertsCopiesFirst)
{
    const NoteClassPtr root = tree({"A", ".A1", "B"});
    const NoteClassPtr copied = at(root, "A")->Duplicate();
    // With no selection a paste goes to the front, so the second copy stands before the first:
    // three notes named A, then B. Each paste inserts a copy of its own, which leaves the copied
    // note free for further pastes.
    const auto first = NoteEdits::Paste(root, nullptr, {Variant(copied)});
    const auto second = NoteEdits::Paste(root, nullptr, {Variant(copied)});
    ASSERT_TRUE(first && second);
    EXPECT_EQ(names(root), (QStringList{"A", "A", "A", "B"}));
    EXPECT_NE(first->note, second->note);
    EXPECT_NE(first->note, copied);
    EXPECT_EQ(names(first->note), (QStringList{"A1"}));
    // Undo twice removes both pastes.
    apply(second->record);
    apply(first->record);
    EXPECT_EQ(names(root), (QStringList{"A", "B"}));

    const auto inside = NoteEdits::Paste(root, at(root, "B"), {Variant(copied)});
    ASSERT_TRUE(inside);
    EXPECT_TRUE(at(root, "B")->Expanded);
    EXPECT_EQ(inside->note->parent(), at(root, "B"));

    // A value that is not a note and an empty list are both refused, each with one beep.
    EXPECT_FALSE(NoteEdits::Paste(root, nullptr, {Variant(QStringLiteral("dice button"))}));
    EXPECT_FALSE(NoteEdits::Paste(root, nullptr, {}));
    EXPECT_EQ(env.beeps, 2);
}

TEST_F(NoteEditsTest, CountItemsCountsEveryNoteBelow)
{
    EXPECT_EQ(NoteEdits::CountItems(tree({})), 0);
    // Notes at all levels count, but the one asked about does not: the root gives 6, and A, asked
    // directly, gives 5.
    EXPECT_EQ(NoteEdits::CountItems(tree({"A", ".A1", ".A2", "..x", "..y", "..z"})), 6);
    EXPECT_EQ(NoteEdits::CountItems(at(tree({"A", ".A1", ".A2", "..x", "..y", "..z"}), "A")), 5);
    EXPECT_EQ(NoteEdits::CountItems(tree({"A", "B", "C"})), 3);
}

TEST_F(NoteEditsTest, TenThousandSiblingsMoveAndCount)
{
    auto root = NoteClass::create();
    for (int i = 0; i < 10000; ++i)
        addChild(root, QString::number(i));
    // Moving the last note to the front passes every other sibling. With no nesting each note has
    // its own row, so the rows and the count must both come to 10000.
    const NoteClassPtr last = root->myChildren.last();
    ASSERT_TRUE(NoteEdits::MoveNote(last, root, 0));
    EXPECT_EQ(root->myChildren.first(), last);
    EXPECT_EQ(NoteEdits::CountItems(root), 10000);
    EXPECT_EQ(NoteEdits::VisibleRows(root).size(), 10000);
}
