// The Edit shortcuts in a script window: a selection made with the keys is
// copied and pasted without any menu being opened in between.
#include "scripteditortestsupport.h"

#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"

#include <QClipboard>

namespace {

using namespace ScriptEditorTest;

class ScriptEditKeys : public Fixture
{
protected:
    void press(QWidget *target, Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        modifiers = mods;
        QTest::keyClick(target, key, mods);
        modifiers = {};
        QApplication::processEvents();
    }
    // A script window opened in front, its field with the keys.
    ScriptEditor_Container *openInFront(const QString &text)
    {
        ScriptEditor_Container *pane = openScript(text);
        pane->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(pane->window()));
        pane->ScriptEF->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(pane->ScriptEF->hasFocus());
        return pane;
    }
};

TEST_F(ScriptEditKeys, ShiftLeftSelectionIsCopiedAndPastedByTheShortcuts)
{
    QGuiApplication::clipboard()->clear();
    ScriptEditor_Container *pane = openInFront(QString());
    ASSERT_FALSE(HasFailure());
    QWidget *window = pane->window();
    CodeEditField *field = pane->ScriptEF;
    QTest::keyClicks(field, QStringLiteral("Dim abc"));
    // The menus were last enabled with nothing selected, as when the window
    // came to the front.
    MenuDispatch::Refresh(window);
    ASSERT_FALSE(Menu1::instance()->Item(QStringLiteral("EditCopy"))->isEnabled());
    for (int i = 0; i < 3; ++i)
        press(field, Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_EQ(field->SelText(), QStringLiteral("abc"));
    press(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("abc"));
    press(field, Qt::Key_Right);
    press(field, Qt::Key_Return);
    press(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->Text(), QStringLiteral("Dim abc\rabc"));
    // The contextual menu shows what the keys do.
    field->SelectAll();
    MenuDispatch::Refresh(window);
    field->setSelLength(0);
    field->SelectAll();
    QMenu menu;
    field->BuildContextualMenu(&menu, 5, 5);
    for (const char *name : {"EditCut", "EditCopy", "EditPaste", "EditClear"})
        EXPECT_TRUE(Menu1::instance()->Item(QString::fromLatin1(name))->isEnabled()) << name;
}

// Undo and redo with nothing left to take back or do again change nothing:
// the script stays unmarked, and once typed into, undone and redone as far
// as they go, holds the text of the last step redone.
TEST_F(ScriptEditKeys, UndoAndRedoWithNothingToReplayLeaveTheScriptUnchanged)
{
    ScriptEditor_Container *pane = openInFront(QStringLiteral("Dim a"));
    ASSERT_FALSE(HasFailure());
    CodeEditField *field = pane->ScriptEF;
    int changes = 0;
    const auto told = field->TextChanged;
    field->TextChanged = [&changes, told] {
        ++changes;
        if (told)
            told();
    };
    for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::ControlModifier),
                                             Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)}) {
        field->Undo();
        field->Redo();
        press(field, Qt::Key_Z, mods);
    }
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(pane->Modified());
    EXPECT_EQ(field->Text(), QStringLiteral("Dim a"));
    field->setSelStart(5);
    QTest::keyClicks(field, QStringLiteral("bc"));
    QApplication::processEvents();
    changes = 0;
    for (int i = 0; i < 3; ++i)
        field->Undo();
    EXPECT_EQ(field->Text(), QStringLiteral("Dim a"));
    EXPECT_EQ(changes, 1);
    for (int i = 0; i < 3; ++i)
        field->Redo();
    EXPECT_EQ(field->Text(), QStringLiteral("Dim abc"));
    EXPECT_EQ(changes, 2);
}

} // namespace
