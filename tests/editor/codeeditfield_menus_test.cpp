// The Edit items follow the field's selection and the clipboard while the
// field has the focus: the shortcuts and both menus agree without a menu
// being opened first. A completion chosen from the popup gives the field's
// window back its activation, so the next shortcut reaches the field.
#include "codeedittestsupport.h"

#include "editor/autocompleteoptions.h"
#include "editor/widgets/findwindow.h"
#include "editor/widgets/suggestionwindow.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"

#include <QAction>
#include <QClipboard>
#include <QGridLayout>
#include <QMenu>
#include <QMenuBar>

using namespace CodeEditTest;

namespace {

class EditCommandsTest : public FieldTest
{
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        static_cast<QGridLayout *>(host->layout())->setMenuBar(Menu1::instance()->MakeMenuBar(host.get()));
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        field->setFocus();
        QApplication::processEvents();
        // The window coming to the front enables the items once; nothing
        // enables them again in these tests but the field itself.
        MenuDispatch::Refresh(host.get());
    }
    // A key with modifiers as the user presses it on the focused widget.
    void press(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        withModifiers(mods, [&] { QTest::keyClick(QApplication::focusWidget(), key, mods); });
        QApplication::processEvents();
    }
    static bool enabled(QAction *item) { return item && item->isEnabled(); }
};

TEST_F(EditCommandsTest, ShiftArrowSelectionIsCopiedByCmdCAndPastedByCmdV)
{
    QGuiApplication::clipboard()->clear();
    field->setText(QString());
    QTest::keyClicks(field, s("Dim abc"));
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_EQ(field->SelText(), s("abc"));
    EXPECT_TRUE(enabled(MenuBarItems::EditCopy()));
    EXPECT_TRUE(enabled(MenuBarItems::EditCut()));
    EXPECT_TRUE(enabled(MenuBarItems::EditClear()));
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), s("abc"));
    EXPECT_TRUE(enabled(MenuBarItems::EditPaste()));
    press(Qt::Key_Right);
    press(Qt::Key_Return);
    EXPECT_FALSE(enabled(MenuBarItems::EditCopy()));
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->Text(), s("Dim abc\rabc"));
}

TEST_F(EditCommandsTest, CmdXCutsAMouseSelection)
{
    field->setText(s("one two"));
    int x0 = 0;
    int x1 = 0;
    int y = 0;
    field->XYAtCharPos(4, x0, y);
    field->XYAtCharPos(7, x1, y);
    ticks += 100;
    QTest::mousePress(field, Qt::LeftButton, {}, QPoint(x0, y - 2));
    QTest::mouseMove(field, QPoint(x1, y - 2));
    QTest::mouseRelease(field, Qt::LeftButton, {}, QPoint(x1, y - 2));
    ASSERT_EQ(field->SelText(), s("two"));
    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(field->Text(), s("one "));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), s("two"));
    EXPECT_FALSE(enabled(MenuBarItems::EditCut()));
}

TEST_F(EditCommandsTest, PasteFollowsTheClipboardAtOnce)
{
    field->setText(s("text"));
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(enabled(MenuBarItems::EditPaste()));
    QGuiApplication::clipboard()->setText(s("more"));
    EXPECT_TRUE(enabled(MenuBarItems::EditPaste()));
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->Text(), s("moretext"));
}

TEST_F(EditCommandsTest, CopiedTextLeavesWithLineFeedsAndPastesBackAsItWas)
{
    // Other programs read the clipboard's text with line feeds, whatever line
    // ends the script keeps; a paste into the editor gives its text back.
    struct Case {
        const char *name;
        QString text;
        QString shared;
    };
    const std::vector<Case> cases = {
        {"CR", s("Dim a\rDim b\rDim c"), s("Dim a\nDim b\nDim c")},
        {"CR LF", s("one\r\ntwo\r\n"), s("one\ntwo\n")},
        {"LF", s("x\ny"), s("x\ny")},
        {"mixed", s("a\rb\r\nc\nd\r"), s("a\nb\nc\nd\n")},
    };
    const std::vector<std::pair<const char *, std::function<void()>>> ways = {
        {"Cmd+C", [&] { press(Qt::Key_C, Qt::ControlModifier); }},
        {"Edit > Copy", [&] { MenuBarItems::EditCopy()->trigger(); }},
        {"Cmd+X", [&] { press(Qt::Key_X, Qt::ControlModifier); }},
        {"Edit > Cut", [&] { MenuBarItems::EditCut()->trigger(); }},
    };
    for (const Case &c : cases) {
        for (const auto &[way, copy] : ways) {
            SCOPED_TRACE(std::string(c.name) + ", " + way);
            field->setText(c.text);
            press(Qt::Key_A, Qt::ControlModifier);
            copy();
            EXPECT_EQ(QGuiApplication::clipboard()->text(), c.shared);
            field->setText(s("<>"));
            field->setSelStart(1);
            press(Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(field->Text(), s("<") + c.text + s(">"));
        }
    }
}

TEST_F(EditCommandsTest, TextCopiedByAnotherProgramPastesWithItsLineEnds)
{
    for (const QString &text : {s("a\nb"), s("a\rb"), s("a\r\nb")}) {
        SCOPED_TRACE(text.toStdString());
        QGuiApplication::clipboard()->setText(text);
        field->setText(QString());
        press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field->Text(), text);
        EXPECT_EQ(field->LineCount(), 2);
        EXPECT_EQ(field->CaretPos(), text.size());
    }
}

TEST_F(EditCommandsTest, UndoAndRedoOfAReplaceAllOverManyLinesScrollOnceAndSettleTheEditItems)
{
    // The view follows the caret once per command, not once per line, and
    // the Edit items show the state the command leaves.
    QString text;
    for (int i = 0; i < 600; ++i)
        text += s("Dim n%1 As Integer = %1 // note\r").arg(i);
    text.chop(1);
    field->setText(text);
    QGuiApplication::clipboard()->setText(s("clip"));
    FindWindow::shared().lastSearchTerm = s("note");
    FindWindow::shared().lastReplaceTerm = s("memo");
    field->setSelStart(0);
    int scrolls = 0;
    field->ScrollValuesChanged = [&] { ++scrolls; };
    ASSERT_EQ(FindWindow::replaceAll(), 600);
    EXPECT_LE(scrolls, 1);
    const QString replaced = field->Text();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // A selection before the command: its Copy goes with it.
        field->setSelStart(field->CharPosAtLineNum(300));
        field->setSelLength(3);
        ASSERT_TRUE(enabled(MenuBarItems::EditCopy()));
        // The items take the field's state as the Edit menu shows them.
        MenuDispatch::Refresh(host.get());
        scrolls = 0;
        press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(field->Text(), text);
        EXPECT_LE(scrolls, 1);
        EXPECT_EQ(field->CaretLine(), 0);
        EXPECT_EQ(field->ScrollPosition(), 0);
        EXPECT_FALSE(enabled(MenuBarItems::EditCopy()));
        EXPECT_TRUE(enabled(MenuBarItems::EditPaste()));
        MenuDispatch::Refresh(host.get());
        scrolls = 0;
        press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(field->Text(), replaced);
        EXPECT_LE(scrolls, 1);
        EXPECT_EQ(field->CaretLine(), 599);
        EXPECT_GE(field->CaretLine(), field->ScrollPosition());
        EXPECT_LT(field->CaretLine(), field->ScrollPosition() + field->MaxVisibleLines());
        EXPECT_FALSE(enabled(MenuBarItems::EditCopy()));
        EXPECT_TRUE(enabled(MenuBarItems::EditPaste()));
    }
}

TEST_F(EditCommandsTest, ContextualMenuShowsTheItemsEnabledForTheSelection)
{
    field->setText(s("alpha beta"));
    field->setSelStart(0);
    field->setSelLength(5);
    QGuiApplication::clipboard()->setText(s("clip"));
    // Something else left the items disabled since.
    for (QAction *item : {MenuBarItems::EditCut(), MenuBarItems::EditCopy(), MenuBarItems::EditPaste(),
                          MenuBarItems::EditClear()})
        item->setEnabled(false);
    QMenu menu;
    ASSERT_TRUE(field->BuildContextualMenu(&menu, 10, 10));
    QStringList shown;
    for (QAction *item : menu.actions())
        if (!item->isSeparator())
            shown << item->objectName() + (item->isEnabled() ? s(" on") : s(" off"));
    EXPECT_EQ(shown, QStringList({s("EditCut on"), s("EditCopy on"), s("EditPaste on"), s("EditClear on"),
                                  s("EditSelectAll on")}));
    field->setSelLength(0);
    EXPECT_FALSE(enabled(MenuBarItems::EditCopy()));
    EXPECT_TRUE(enabled(MenuBarItems::EditPaste()));
}

TEST_F(EditCommandsTest, AFieldInTheBackLeavesTheItemsAlone)
{
    TestHost other;
    other.show();
    other.field->setText(s("other text"));
    MenuBarItems::EditCopy()->setEnabled(false);
    // A selection made in a field that has not the focus.
    other.field->setSelStart(0);
    other.field->setSelLength(5);
    EXPECT_FALSE(enabled(MenuBarItems::EditCopy()));
}

TEST_F(EditCommandsTest, AChosenCompletionGivesTheWindowBackItsKeys)
{
    field->EnableAutocomplete = true;
    field->AutocompleteOptionsForPrefix = [](const QString &) -> AutocompleteOptionsPtr {
        auto o = std::make_shared<AutocompleteOptions>();
        o->Options << s("Print") << s("PrintLine");
        o->LongestCommonPrefix = s("Print");
        return o;
    };
    field->ShouldTriggerAutocomplete = [](const QString &key, bool has) { return key == s("\t") && has; };
    field->setText(QString());
    type(s("Print"));
    type(s("\t"));
    SuggestionWindow *popup = field->currentSuggestionWindow();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup->optionList(), Qt::Key_Down);
    QTest::keyClick(popup->optionList(), Qt::Key_Return);
    settle(3);
    ASSERT_EQ(field->Text(), s("PrintLine"));
    EXPECT_EQ(QApplication::activeWindow(), host.get());
    EXPECT_TRUE(field->hasFocus());
    // The next shortcut reaches the field: Cmd+A selects its text.
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->SelText(), s("PrintLine"));
}

} // namespace
