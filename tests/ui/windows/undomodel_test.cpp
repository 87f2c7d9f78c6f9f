// Undo items and the undo and redo stacks, without a window.
#include "ui/windows/windowstestsupport.h"
#include "ui/windows/undostackclass.h"

#include <QObject>

using WindowsTest::TextControl;

namespace {

class UndoModel : public WindowsTest::QueueFixture
{
protected:
    QObject owner;
    // Declared after owner, because members are built in order and the stack takes its reference
    // to the owner on construction.
    UndoStackPtr stack = std::make_shared<UndoStackClass>(ControlRef::variantOf(&owner));
    TextControl field;
};

} // namespace

TEST_F(UndoModel, UndoAndRedoRunTheSameStepInOppositeDirections)
{
    field.text = "b";
    // The first flag lets a duplicate in, the second records even while a step is running. Undoing
    // this item puts "a" in the field and leaves an inverse holding "b", which Redo then runs.
    stack->AddUndo(field.itemFor("a"), false, false);
    stack->Undo();
    EXPECT_EQ(field.text, "a");
    EXPECT_EQ(stack->UndoCount(), 0);
    EXPECT_EQ(stack->RedoCount(), 1);
    stack->Redo();
    EXPECT_EQ(field.text, "b");
    EXPECT_EQ(stack->UndoCount(), 1);
    EXPECT_EQ(stack->RedoCount(), 0);
    EXPECT_TRUE(queue().isEmpty());
}

TEST_F(UndoModel, DuplicateOfTheNewestItemIsDroppedButRedosStillEmpty)
{
    stack->AddUndo(field.itemFor("a"), false, false);
    stack->AddUndo(field.itemFor("x"), false, false);
    stack->Undo();
    ASSERT_EQ(stack->RedoCount(), 1);
    // The undo stack holds only "a" after "x" was undone, so this equals its newest item and is
    // dropped. The redo stack is emptied all the same.
    stack->AddUndo(field.itemFor("a"), false, false);
    EXPECT_EQ(stack->UndoCount(), 1);
    EXPECT_EQ(stack->RedoCount(), 0);
    stack->AddUndo(field.itemFor("a"), true, false); // duplicates allowed
    EXPECT_EQ(stack->UndoCount(), 2);
    // Same data on another control is no duplicate.
    TextControl other;
    stack->AddUndo(other.itemFor("a"), false, false);
    EXPECT_EQ(stack->UndoCount(), 3);
}

TEST_F(UndoModel, NothingIsRecordedWhileAStepRunsUnlessAskedFor)
{
    stack->StartUndo();
    stack->StartUndo();
    stack->AddUndo(field.itemFor("a"), false, false);
    EXPECT_EQ(stack->UndoCount(), 0);
    // The last flag gets the item in although two steps are running.
    stack->AddUndo(field.itemFor("a"), false, true);
    EXPECT_EQ(stack->UndoCount(), 1);
    stack->EndUndo();
    EXPECT_TRUE(stack->IsUndoing()); // two starts need two ends
    stack->EndUndo();
    stack->EndUndo(); // below zero stays zero
    EXPECT_FALSE(stack->IsUndoing());
    // Shows that the surplus EndUndo did not take the count to -1: one start would then only bring
    // it back to 0, and IsUndoing would be false.
    stack->StartUndo();
    EXPECT_TRUE(stack->IsUndoing());
    // A null item is ignored even when recording is forced.
    stack->AddUndo(nullptr, false, true);
    EXPECT_EQ(stack->UndoCount(), 1);
}

TEST_F(UndoModel, EmptyUndoChangesNothingAndNilInverseIsKeptAndConsumed)
{
    stack->Undo();
    EXPECT_EQ(stack->UndoCount(), 0);
    EXPECT_EQ(stack->RedoCount(), 0);

    // Makes the control give no inverse when an item runs. The stack still stores a nil entry for
    // it, so the step is counted as a redo.
    field.answerNil = true;
    stack->AddUndo(field.itemFor("a"), false, false);
    stack->Undo();
    EXPECT_EQ(stack->UndoCount(), 0);
    EXPECT_EQ(stack->RedoCount(), 1); // a nil entry, counted
    EXPECT_TRUE(stack->Redos()->Last().isNil());
    // Takes the nil entry off without running anything, so nothing goes back to the undo stack and
    // applied still holds the one "a".
    stack->Redo();
    EXPECT_EQ(stack->RedoCount(), 0);
    EXPECT_EQ(stack->UndoCount(), 0);
    EXPECT_EQ(field.applied, QStringList({"a"}));
}

TEST_F(UndoModel, ClearingAControlKeepsOtherControlsAndListItems)
{
    TextControl other;
    TextControl list(QStringLiteral("VL_ListBox"));
    stack->AddUndo(field.itemFor("1"), false, false);
    stack->AddUndo(list.itemFor("2"), false, false);
    stack->AddUndo(other.itemFor("3"), false, false);
    stack->AddUndo(field.itemFor("4"), false, false);
    stack->Undo(); // field's "4" moves to the redo stack as its inverse
    // Before this the undo stack holds "1", "2" and "3" and the redo stack the inverse of "4".
    // Both stacks are searched: "1" and the inverse go, and the others keep their order.
    stack->ClearUndosForControl(field.ref());
    EXPECT_EQ(stack->RedoCount(), 0);
    ASSERT_EQ(stack->UndoCount(), 2);
    EXPECT_EQ(stack->Undos()->ListData.at(0).as<UndoItemClass>()->GetData_fromKey("Text").toString(), "2");
    EXPECT_EQ(stack->Undos()->ListData.at(1).as<UndoItemClass>()->GetData_fromKey("Text").toString(), "3");
    EXPECT_TRUE(queue().isEmpty());
}

TEST_F(UndoModel, ClearingAControlPassesOverNilEntries)
{
    // A nil inverse below the control's items must not shelter them.
    stack->AddUndo(field.itemFor("1"), false, false);
    // Appended straight to the list, as AddUndo would drop a null item. The stack is now "1", nil,
    // "2", and clearing the field must take both items and leave the nil.
    stack->Undos()->Append(Variant());
    stack->Undos()->Append(Variant(field.itemFor("2")));
    stack->ClearUndosForControl(field.ref());
    ASSERT_EQ(stack->UndoCount(), 1);
    EXPECT_TRUE(stack->Undos()->First().isNil());
    EXPECT_TRUE(queue().isEmpty());
}

TEST_F(UndoModel, ItemErrorsAreReportedAndGiveNil)
{
    struct Case {
        const char *name;
        QString type;
        QString controlKind;
        QString message;
    };
    const Case cases[] = {
        {"list item on a text field", "Listbox Undo", "SelectAllEditField",
         "UndoItemClass.Undo: thecontrol is not a VL_ListBox"},
        {"text item on a list", "SelectAllEditField", "VL_ListBox",
         "UndoItemClass.Undo: thecontrol is not a SelectAllEditField"},
        {"unknown type", "Slider", "SelectAllEditField", "Unknown thecontrol type  in UndoItemClass.Undo"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so the count of one below is this case's own message.
        Prompts::ConsoleMessages().clear();
        TextControl control(c.controlKind);
        UndoItemClass item(control.ref(), c.type, nullptr);
        EXPECT_EQ(item.Undo(), nullptr);
        ASSERT_EQ(queue().size(), 1);
        EXPECT_TRUE(queue().first().endsWith(c.message)) << queue().first().toStdString();
        // The mismatch is found before the control is touched.
        EXPECT_TRUE(control.applied.isEmpty());
    }
    // An item whose control is gone reports the same way instead of crashing.
    UndoItemPtr orphan;
    {
        // The control dies at the end of this block while orphan keeps the item alive.
        TextControl gone;
        orphan = gone.itemFor("x");
    }
    Prompts::ConsoleMessages().clear();
    EXPECT_EQ(orphan->Undo(), nullptr);
    EXPECT_EQ(queue().size(), 1);
}

TEST_F(UndoModel, ItemDataAndControlMatching)
{
    auto data = std::make_shared<Dictionary>();
    UndoItemClass item(field.ref(), "selectalleditfield", data);
    EXPECT_EQ(item.GetData(), data); // kept, not copied
    item.SetData_fromKeyValue("Caret", Variant(qint32(4)));
    item.SetData_fromKeyValue("", Variant(qint32(9)));
    // The item shares the caller's dictionary, so what was set through the item shows up here.
    EXPECT_EQ(data->count(), 1);
    // Copies even when handed the dictionary it already holds, so later changes to data no longer
    // reach the item; the caret value of 4 comes along.
    item.SetData_fromDictionary(data);
    EXPECT_NE(item.GetData(), data); // now a copy
    EXPECT_EQ(item.GetData_fromKey("Caret").toInteger(), 4);
    EXPECT_TRUE(item.GetData_fromKey("Missing").isNil());

    TextControl other;
    EXPECT_TRUE(item.EffectsControl(field.ref()));
    EXPECT_FALSE(item.EffectsControl(other.ref()));
    EXPECT_FALSE(item.EffectsControl(Variant()));
    // Only the nil control is reported; a control that simply does not match gives false without a
    // message.
    EXPECT_EQ(queue().size(), 1);
    EXPECT_TRUE(queue().first().endsWith("UndoItemClass.EffectsControl : ctrl = Nil"));
    UndoItemClass listItem(field.ref(), "Listbox Undo", nullptr);
    // The type counts as well as the control: a list item does not affect a text field, even the
    // one it was made with.
    EXPECT_FALSE(listItem.EffectsControl(field.ref()));
    // An item made with null data has an empty dictionary, so callers need no null check.
    EXPECT_EQ(listItem.GetData()->count(), 0);
}

TEST_F(UndoModel, StackWithoutOwnerIsReportedAndStillWorks)
{
    // Braces, because with parentheses this line would declare a function instead of a stack.
    UndoStackClass ownerless{Variant()};
    ASSERT_EQ(queue().size(), 1);
    EXPECT_TRUE(queue().first().endsWith("Owner = nil in UndoStackClass.Constructor"));
    ownerless.AddUndo(field.itemFor("a"), false, false);
    EXPECT_EQ(ownerless.UndoCount(), 1);
    ownerless.Clear();
    EXPECT_EQ(ownerless.UndoCount(), 0);
    ownerless.ClearStack(nullptr);
    // The newest message comes first; the constructor's is still in the queue behind it.
    EXPECT_TRUE(queue().first().endsWith("UndoStackClass.ClearStack : vl = Nil"));
}
