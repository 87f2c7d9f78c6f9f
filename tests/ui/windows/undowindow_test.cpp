// The undo window and the modified-dot window: Edit > Undo/Redo, the
// updating counter, the Window-menu entry, the modified mark and the hooks.
#include "ui/windows/windowstestsupport.h"
#include "storage/caches.h"
#include "storage/openwindows.h"
#include "ui/shell/menubar.h"
#include "ui/shell/windowmenuitemclass.h"
#include "ui/windows/modifieddotwindowclass.h"
#include "ui/windows/windowstuffmodule.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using WindowsTest::TextControl;

namespace {

// The menu bar is one shared object, so this gives whatever the last Refresh or direct setEnabled
// left behind. A test that changes the undo stacks has to call MenuDispatch::Refresh before
// asking.
bool enabled(const char *name)
{
    return Menu1::instance()->Item(QString::fromUtf8(name))->isEnabled();
}

class UndoWindow : public WindowsTest::QueueFixture
{
};

// Stands in for a real document window: plain public fields feed the protected hooks, and the
// hooks that return nothing leave their names in one list, so a test can compare both what ran and
// in which order.
class UndoingWindow : public ModifiedDotWindowClass
{
public:
    // Left null, the window edits no file at all. When set, files are matched by absolute path, so
    // a second FolderItem made for the same path counts as the same file.
    FolderItemPtr edits;
    bool undoAnswer = false;
    int toolbar = 0;
    QStringList events;

protected:
    bool IsEditingCacheFile(const FolderItemPtr &file) override
    {
        return edits && file->AbsolutePath() == edits->AbsolutePath();
    }
    bool IsEditingData(const Variant &data) override { return data.toString() == QLatin1String("mine"); }
    int GetToolbarHeight() override { return toolbar; }
    bool EnableUndo() override { return undoAnswer; }
    void OK_Cancel_Pressed(const QString &button) override { events << button; }
    void Open() override { events << "Open"; }
    void Close() override { events << "Close"; }
};

// Captions come out in menu order. The tests look at last(), where the entry of the window opened
// latest is expected.
QStringList windowMenuCaptions()
{
    QStringList out;
    for (QAction *item : MenuBarItems::WindowMenu()->actions())
        out << item->text();
    return out;
}

} // namespace

TEST_F(UndoWindow, EditUndoAndRedoFollowTheStacks)
{
    UndoWindowClass window;
    TextControl field(QStringLiteral("SelectAllEditField"), &window);
    MenuDispatch::Refresh(&window);
    EXPECT_FALSE(enabled("EditUndo"));
    EXPECT_FALSE(enabled("EditRedo"));

    field.text = "new";
    // The control shows "new" while the item carries "old". Undo applies the item, which puts
    // "old" back, and TextControl answers an item holding "new"; that answer is what fills the
    // redo stack.
    window.AddUndoItem(field.itemFor("old"));
    MenuDispatch::Refresh(&window);
    EXPECT_TRUE(enabled("EditUndo"));
    EXPECT_FALSE(enabled("EditRedo"));

    EXPECT_TRUE(MenuDispatch::Run("EditUndo", &window));
    EXPECT_EQ(field.text, "old");
    MenuDispatch::Refresh(&window);
    EXPECT_FALSE(enabled("EditUndo"));
    EXPECT_TRUE(enabled("EditRedo"));

    // A fresh edit after an undo empties the redo stack, because the undone state no longer
    // follows from the present one. Undo comes on and Redo goes off in the same step.
    window.AddUndoItem(field.itemFor("other"));
    MenuDispatch::Refresh(&window);
    EXPECT_TRUE(enabled("EditUndo"));
    EXPECT_FALSE(enabled("EditRedo"));

    window.AddUndoItem(field.itemFor("other")); // equal to the newest: dropped
    EXPECT_EQ(window.UndoManager()->UndoCount(), 1);
}

TEST_F(UndoWindow, SubclassThatSetsUndoItselfKeepsItsState)
{
    UndoingWindow window;
    window.undoAnswer = true;
    // Switched off by hand first: the item is shared between windows, so an enabled state found
    // after Refresh has to come from that Refresh and not from an earlier step.
    Menu1::instance()->Item("EditUndo")->setEnabled(false);
    MenuDispatch::Refresh(&window);
    // Auto-enable turned it on and the subclass claimed it: the empty stack
    // does not turn it off again.
    EXPECT_TRUE(enabled("EditUndo"));
    EXPECT_FALSE(enabled("EditRedo"));
    EXPECT_TRUE(enabled("FileClose"));
}

TEST_F(UndoWindow, UpdatingCounterNeverGoesBelowZero)
{
    UndoWindowClass window;
    window.StartUpdating();
    EXPECT_TRUE(window.IsUpdating());
    // One start against three ends. A plain count would stand at -2 here and at -1 after the next
    // start, so a window that had just begun updating would not look like one. Stopping at zero
    // lets the single start below take effect.
    window.EndUpdating();
    window.EndUpdating();
    window.EndUpdating();
    EXPECT_FALSE(window.IsUpdating());
    window.StartUpdating();
    EXPECT_TRUE(window.IsUpdating());
}

TEST_F(UndoWindow, BadCallsAreReportedWithTheWindowTitle)
{
    UndoWindowClass window;
    window.setWindowTitle("Notes");
    window.AddUndoItem(nullptr);
    // Asserted and not just expected, because first() on an empty list is invalid and the test has
    // to stop here instead.
    ASSERT_EQ(queue().size(), 1);
    EXPECT_TRUE(queue().first().endsWith("UndoWindowClass.AddUndoItem: UndoItem = nil\nIn window: Notes"));
    window.ClearUndosForControl(Variant());
    // The second report is again read with first(), so the newest message stands at the front of
    // the queue. endsWith leaves room for whatever precedes the text.
    EXPECT_TRUE(queue().first().endsWith("UndoWindowClass.ClearUndosForControl : ctrl = Nil"));
}

TEST_F(UndoWindow, WindowEntryFollowsTitleAndGoesWithTheWindow)
{
    // Made on the heap so that closing and deleting are separate steps: the window is still
    // examined after FileClose and is freed only at the end of the test.
    auto *window = new UndoingWindow;
    window->SetTitle("Before open"); // no entry yet: only the title
    EXPECT_EQ(window->myWindowMenuItem, nullptr);
    window->show();
    // Showing the window creates the entry, and the entry takes up the title given earlier, which
    // had nowhere to go but the window itself.
    ASSERT_NE(window->myWindowMenuItem, nullptr);
    EXPECT_EQ(windowMenuCaptions().last(), "Before open");
    EXPECT_EQ(window->events, QStringList({"Open"}));
    window->SetTitle("Orc Names");
    EXPECT_EQ(windowMenuCaptions().last(), "Orc Names");
    EXPECT_EQ(window->Title(), "Orc Names");
    window->setWindowTitle("Direct[*]"); // set directly: the entry keeps its text
    EXPECT_EQ(windowMenuCaptions().last(), "Orc Names");
    EXPECT_EQ(window->myWindowMenuItem->myWindow, window);

    const int before = int(MenuBarItems::WindowMenu()->actions().size());
    EXPECT_FALSE(MenuDispatch::Run("FileClose", window)); // closes, not marked handled
    EXPECT_FALSE(window->isVisible());
    // The entry goes when the window closes, not when it is deleted, as the object is still alive
    // here. Hiding and the Close event belong to the same step.
    EXPECT_EQ(MenuBarItems::WindowMenu()->actions().size(), before - 1);
    EXPECT_EQ(window->events, QStringList({"Open", "Close"}));
    delete window;
}

TEST_F(UndoWindow, ModifiedMarkIsTheWindowsOwnState)
{
    ModifiedDotWindowClass window;
    window.SetTitle("Loot");
    EXPECT_FALSE(window.Modified());
    window.setModified(true);
    EXPECT_TRUE(window.Modified());
    EXPECT_TRUE(window.isWindowModified());
    // The title reads back without any mark, so code that uses Title() as a name gets "Loot"
    // whether or not the window is modified.
    EXPECT_EQ(window.Title(), "Loot");
    window.setModified(false);
    EXPECT_FALSE(window.Modified());
}

TEST_F(UndoWindow, CacheChangedOnlyForAnExistingFileTheWindowEdits)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("set.xml");
    auto edited = std::make_shared<FolderItem>(path);
    UndoingWindow window;
    window.edits = edited;
    window.CacheChanged(edited); // does not exist yet
    EXPECT_FALSE(window.CacheHasChanged());
    window.CacheChanged(std::make_shared<FolderItem>(dir.path())); // a folder
    window.CacheChanged(nullptr);
    EXPECT_FALSE(window.CacheHasChanged());
    // The same FolderItem was refused above and is accepted below. Only the file on disk has
    // changed in between, so existence is looked up at each call and not remembered from when the
    // item was made.
    ASSERT_TRUE(edited->WriteAllText("x"));
    auto other = std::make_shared<FolderItem>(dir.filePath("other.xml"));
    ASSERT_TRUE(other->WriteAllText("y"));
    // This file exists, but its path differs from the edited one, so IsEditingCacheFile answers
    // false and the flag stays down.
    window.CacheChanged(other);
    EXPECT_FALSE(window.CacheHasChanged());
    window.CacheChanged(edited);
    EXPECT_TRUE(window.CacheHasChanged());
}

TEST_F(UndoWindow, HooksAnswerNeutrallyUnlessASubclassHandlesThem)
{
    ModifiedDotWindowClass plain;
    EXPECT_FALSE(plain.Call_IsEditingData(Variant("mine")));
    EXPECT_EQ(plain.Call_GetToolbarHeight(), 0);
    // There is no result to compare: the base hook only has to accept the call and return.
    plain.Call_OK_Cancel_Pressed("OK");

    UndoingWindow window;
    window.toolbar = 30;
    EXPECT_EQ(window.Call_GetToolbarHeight(), 30);
    window.Call_OK_Cancel_Pressed("Apply");
    EXPECT_EQ(window.events, QStringList({"Apply"}));
    window.show();
    // The module passes the data to the windows' hooks and answers the window that claims it, or
    // null when none does. Only UndoingWindow claims "mine"; the plain window's hook answers
    // false.
    EXPECT_EQ(WindowStuffModule::IsEditingData(Variant("mine")), &window);
    EXPECT_EQ(WindowStuffModule::IsEditingData(Variant("theirs")), nullptr);
}

TEST_F(UndoWindow, MinimizeIsHandled)
{
    ModifiedDotWindowClass window;
    window.show();
    EXPECT_TRUE(MenuDispatch::Run("WindowMinimize", &window));
    EXPECT_TRUE(window.isMinimized());
}

TEST_F(UndoWindow, OpenWindowsListTheProgramsWindowsAndHearOfChangedCacheFiles)
{
    QTemporaryDir dir;
    auto edited = std::make_shared<FolderItem>(dir.filePath("set.xml"));
    ASSERT_TRUE(edited->WriteAllText("x"));
    UndoingWindow back;
    back.edits = edited;
    back.show();
    UndoWindowClass front;
    front.show();
    const QList<OpenWindow *> listed = OpenWindows::instance().frontToBack();
    // At least two, not exactly two, since other windows may be listed as well. The assertion also
    // guards the indexing below.
    ASSERT_GE(listed.size(), 2);
    EXPECT_EQ(listed[0], static_cast<OpenWindow *>(&front));
    EXPECT_EQ(listed[1], static_cast<OpenWindow *>(&back));
    EXPECT_EQ(listed[1]->windowClassName(), "ModifiedDotWindowClass"); // the test class declares no class of its own

    // The change is announced to the program as a whole, without naming a window. It reaches the
    // back window through its own CacheChanged, which needs the file to exist and to be the edited
    // one; both were arranged above.
    Caches::CacheChanged(edited);
    EXPECT_TRUE(back.CacheHasChanged());

    front.hide(); // a closed window leaves the list
    EXPECT_EQ(OpenWindows::instance().frontToBack().first(), static_cast<OpenWindow *>(&back));
}

TEST_F(UndoWindow, WindowEntryIsCheckedExactlyWhileItsWindowIsActive)
{
    ModifiedDotWindowClass first;
    first.SetTitle("First");
    ModifiedDotWindowClass second;
    second.SetTitle("Second");
    first.show();
    second.show();
    first.activateWindow();
    // Some platforms refuse to activate windows, and nothing below could hold there. Once the
    // first activation has worked, the second one is asserted, because a failure then is a real
    // one.
    if (!QTest::qWaitForWindowActive(&first))
        GTEST_SKIP() << "the platform does not activate windows";
    EXPECT_TRUE(first.myWindowMenuItem->isChecked());
    EXPECT_FALSE(second.myWindowMenuItem->isChecked());
    second.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&second));
    EXPECT_FALSE(first.myWindowMenuItem->isChecked());
    EXPECT_TRUE(second.myWindowMenuItem->isChecked());
    // Activation reorders the list too: the window activated last comes first.
    EXPECT_EQ(OpenWindows::instance().frontToBack().first(), static_cast<OpenWindow *>(&second));
}

// A window deleted without being closed: what its controls raise as ~QWidget
// hides it (the focus leaving a field as the activation goes) and deletes
// them reaches none of the handlers the window connected, which would run
// on a window whose own part is gone.
TEST_F(UndoWindow, WhatTheControlsRaiseAsTheWindowIsDeletedReachesNoneOfItsHandlers)
{
    QStringList ran;
    auto *window = new UndoingWindow;
    auto *field = new QLineEdit(window);
    auto *other = new QLineEdit(window);
    other->move(0, 40);
    // The window is the context object of all three connections. Qt itself drops such connections
    // only in ~QObject, which runs after ~QWidget has hidden the window and deleted its children,
    // so the window has to cut them earlier for the last check to hold.
    QObject::connect(field, &QLineEdit::editingFinished, window, [&ran] { ran << "editingFinished"; });
    QObject::connect(qApp, &QApplication::focusChanged, window, [&ran] { ran << "focusChanged"; });
    QObject::connect(field, &QObject::destroyed, window, [&ran] { ran << "destroyed"; });
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("typed"));
    other->setFocus();
    // Focus entering the field gives the first focusChanged. Leaving it gives editingFinished,
    // raised by the focus-out event, and then the second focusChanged. This proves the handlers
    // are live, without which the empty list at the end would mean nothing.
    EXPECT_EQ(ran, (QStringList{"focusChanged", "editingFinished", "focusChanged"})) << "while the window lives";
    ran.clear();
    // Gives the field the focus and an unfinished edit again, so that deleting the window has an
    // editingFinished to raise. The list is then cleared, leaving only what the deletion itself
    // sets off.
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral(" again"));
    ran.clear();
    delete window;
    EXPECT_EQ(ran, QStringList());
}
