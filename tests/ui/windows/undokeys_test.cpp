// The undo keys pressed in a text field, as the keyboard sends them through
// the window system, walk the same history as Edit > Undo and Edit > Redo.
#include "support/waitfor.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/shell/menubar.h"
#include "ui/windows/modifieddotwindowclass.h"

#include <QAction>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class UndoKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        window.resize(300, 200);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return field->hasFocus(); }, vl::test::kWaitMs));
    }

    void key(Qt::KeyboardModifiers modifiers) { QTest::keyClick(window.windowHandle(), Qt::Key_Z, modifiers); }
    void undoKey() { key(Qt::ControlModifier); }
    void redoKey() { key(Qt::ControlModifier | Qt::ShiftModifier); }
    static void menu(QAction *item)
    {
        ASSERT_TRUE(item->isEnabled()) << item->objectName().toStdString();
        item->trigger();
    }
    void typeAt(int position, const QString &keys)
    {
        QTextCursor c = field->textCursor();
        c.setPosition(position);
        field->setTextCursor(c);
        QTest::keyClicks(field, keys);
    }
    QString text() const { return field->toPlainText(); }

    ModifiedDotWindowClass window;
    SelectAllEditField *field = new SelectAllEditField(&window);
};

TEST_F(UndoKeys, KeyboardAndMenuWalkOneHistory)
{
    typeAt(0, QStringLiteral("abc"));
    typeAt(0, QStringLiteral("x"));
    ASSERT_EQ(text(), QStringLiteral("xabc"));

    undoKey();
    EXPECT_EQ(text(), QStringLiteral("abc"));
    menu(MenuBarItems::EditUndo());
    EXPECT_EQ(text(), QString());
    redoKey();
    EXPECT_EQ(text(), QStringLiteral("abc"));
    menu(MenuBarItems::EditRedo());
    EXPECT_EQ(text(), QStringLiteral("xabc"));
    // Nothing left to redo: the key brings back nothing the user undid.
    redoKey();
    EXPECT_EQ(text(), QStringLiteral("xabc"));
    undoKey();
    undoKey();
    EXPECT_EQ(text(), QString());
    EXPECT_EQ(window.UndoManager()->UndoCount(), 0);
}

TEST_F(UndoKeys, FieldThatRecordsNoStepsKeepsItsTextOnTheUndoKey)
{
    // As Edit > Undo, which has nothing to undo here, the key undoes nothing.
    field->setAllowUndo(false);
    typeAt(0, QStringLiteral("abc"));
    undoKey();
    EXPECT_EQ(text(), QStringLiteral("abc"));
    EXPECT_FALSE(MenuBarItems::EditUndo()->isEnabled());
}

} // namespace
