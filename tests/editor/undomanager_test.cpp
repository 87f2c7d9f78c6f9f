/*
 * Exercises undo and redo through a small in-memory text field. Each edit made through the field
 * first pushes an action holding the old text and caret onto the field's own manager, then changes
 * the text. Undo and Redo replay those actions on the field, and the tests compare its text and
 * caret, the manager's flags and the number of menu refreshes. The event number in force at an
 * edit decides which actions are undone together.
 */
#include "editor/undomanager.h"

#include <gtest/gtest.h>

namespace {

// A field that records its own edits, as the editor control does.
class FakeEditor : public UndoTarget, public std::enable_shared_from_this<FakeEditor>
{
public:
    void Insert(int offset, const QString &t) override { Replace(offset, 0, t, -1); }
    void Remove(int offset, int length, bool) override
    {
        // The action is built first because it copies the removed text and the old caret, which
        // the next two lines overwrite. It holds the field weakly, since the field owns the
        // manager and a strong pointer back would form a cycle.
        undo.Push(std::make_shared<UndoableDelete>(weak_from_this(), offset, text.mid(offset, length), caret, event));
        text.remove(offset, length);
        caret = offset;
    }
    void Replace(int offset, int length, const QString &t, int eventID) override
    {
        // A negative eventID stands for the field's current event; Insert passes -1 to get this.
        undo.Push(std::make_shared<UndoableReplace>(weak_from_this(), offset, text.mid(offset, length), t, caret,
                                                     eventID < 0 ? event : eventID));
        text.replace(offset, length, t);
        caret = offset + int(t.size());
    }
    int TextLength() const override { return int(text.size()); }
    int CaretPos() const override { return caret; }
    void setSelStart(int offset) override { caret = offset; }

    UndoManager undo;
    QString text;
    int caret = 0;
    int event = 0;
};

class UndoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UndoManager::setMenuRefreshHook([this] { ++refreshes; });
    }
    // The hook is static and captures this fixture, so it must be cleared before the fixture is
    // destroyed.
    void TearDown() override { UndoManager::setMenuRefreshHook({}); }
    void type(const char *t, int event)
    {
        field->event = event;
        field->Insert(field->caret, QString::fromUtf8(t));
    }

    std::shared_ptr<FakeEditor> field = std::make_shared<FakeEditor>();
    int refreshes = 0;
};

TEST_F(UndoTest, GroupsAreUndoneNewestFirstAndRedoneOldestFirst)
{
    type("a", 5);
    // The two edits with event 7 form one group, so a single Undo takes away both c and b.
    type("b", 7);
    type("c", 7);
    field->undo.Undo();
    EXPECT_EQ(field->text, QStringLiteral("a"));
    field->undo.Redo();
    EXPECT_EQ(field->text, QStringLiteral("abc"));
    EXPECT_EQ(field->caret, 3);
}

TEST_F(UndoTest, ActionsWithoutGroupGoOneAtATime)
{
    // Event 0 means no group: equal zeros are not joined, so one Undo removes only b.
    type("a", 0);
    type("b", 0);
    field->undo.Undo();
    EXPECT_EQ(field->text, QStringLiteral("a"));
}

TEST_F(UndoTest, ExplicitGroupThatIsNotOnTopChangesNothing)
{
    type("a", 4);
    const int before = refreshes;
    // The top action has event 4, so asking for group 3 undoes nothing, yet the menu hook still
    // runs once.
    field->undo.Undo(3);
    EXPECT_EQ(field->text, QStringLiteral("a"));
    EXPECT_TRUE(field->undo.CanUndo());
    EXPECT_EQ(refreshes, before + 1);
}

TEST_F(UndoTest, NewEditAfterUndoDropsTheRedoStack)
{
    type("a", 1);
    type("b", 2);
    field->undo.Undo();
    EXPECT_TRUE(field->undo.CanRedo());
    // Undo has put the caret back at 1, so x lands after a.
    type("x", 3);
    EXPECT_FALSE(field->undo.CanRedo());
    EXPECT_EQ(field->text, QStringLiteral("ax"));
}

TEST_F(UndoTest, DeletesAndReplacementsRoundTrip)
{
    field->text = QStringLiteral("hello world");
    field->caret = 11;
    field->event = 1;
    field->Remove(5, 6, true);
    field->event = 2;
    field->Replace(0, 1, QStringLiteral("J"), -1);
    EXPECT_EQ(field->text, QStringLiteral("Jello"));
    field->undo.Undo();
    field->undo.Undo();
    EXPECT_EQ(field->text, QStringLiteral("hello world"));
    EXPECT_EQ(field->caret, 11);
    field->undo.Redo();
    field->undo.Redo();
    EXPECT_EQ(field->text, QStringLiteral("Jello"));
}

TEST_F(UndoTest, CaretIsKeptWithinTheText)
{
    field->text = QStringLiteral("abc");
    // Pushed by hand with a caret of 99 to restore; the text has three characters, so undo must
    // stop at 3. The -4 below must likewise end at 0.
    field->undo.Push(std::make_shared<UndoableDelete>(field, 3, QString(), 99, 0));
    field->undo.Undo();
    EXPECT_EQ(field->caret, 3);
    field->undo.Push(std::make_shared<UndoableDelete>(field, 0, QString(), -4, 0));
    field->undo.Undo();
    EXPECT_EQ(field->caret, 0);
}

TEST_F(UndoTest, DirtyFollowsThePositionRememberedAtTheSave)
{
    type("a", 1);
    field->undo.ResetDirtyFlag();
    EXPECT_FALSE(field->undo.isDirty());
    type("b", 2);
    EXPECT_TRUE(field->undo.isDirty());
    field->undo.Undo();
    EXPECT_FALSE(field->undo.isDirty());
    field->undo.Redo();
    EXPECT_TRUE(field->undo.isDirty());
}

// A net count of actions said "clean" here although the text differed from
// the saved one.
TEST_F(UndoTest, UndoThenNewEditAfterSavingIsDirty)
{
    type("a", 1);
    field->undo.ResetDirtyFlag();
    field->undo.Undo();
    // The stack again holds one action, as at the save, but a different one.
    type("z", 2);
    EXPECT_NE(field->text, QStringLiteral("a"));
    EXPECT_TRUE(field->undo.isDirty());
}

TEST_F(UndoTest, ActionsOfAGoneFieldStillMoveBetweenStacks)
{
    type("a", 1);
    type("b", 2);
    field->undo.ResetDirtyFlag();
    // The manager lives inside the field, so it is moved out before the field is destroyed; its
    // actions then point to nothing.
    UndoManager moved = std::move(field->undo);
    field.reset();
    moved.Undo();
    EXPECT_TRUE(moved.CanRedo());
    EXPECT_TRUE(moved.isDirty());
}

TEST_F(UndoTest, ResetForgetsEverythingAndRefreshesMenus)
{
    type("a", 1);
    const int before = refreshes;
    field->undo.Reset();
    EXPECT_FALSE(field->undo.CanUndo());
    EXPECT_FALSE(field->undo.isDirty());
    EXPECT_EQ(refreshes, before + 1);
}

} // namespace
