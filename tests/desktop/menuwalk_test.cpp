// Menus reached from another menu of the bar, as the user walks them on a
// desktop: File opened with a click, then Edit reached with the Right key or
// by sliding the mouse onto its title. The bar holds the keys meanwhile; the
// Edit menu shows the state of the field that had the focus, as a direct
// click on Edit shows it.
#include "desktopmouse.h"
#include "desktopnotes.h"

#include "support/waitfor.h"
#include "editor/script/scripteditor_container.h"
#include "editor/widgets/codeeditfield.h"
#include "ui/controls/dwsearchfield.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menufonttarget.h"
#include "ui/windows/basedocumentwindow.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

class MenuWalkOnDesktop : public Desktop::ProgramOnDesktop
{
protected:
    static QMenu *fileMenu() { return Menu1::instance()->Menu(QStringLiteral("FileMenu")); }
    static QMenu *editMenu() { return Menu1::instance()->Menu(QStringLiteral("EditMenu")); }

    // The Edit menu's items as they show: name, or name " (off)".
    static QStringList shownItems(std::initializer_list<const char *> names)
    {
        QStringList out;
        for (const char *name : names) {
            QAction *item = Menu1::instance()->Item(QString::fromLatin1(name));
            out << QString::fromLatin1(name) + (item && item->isEnabled() ? "" : " (off)");
        }
        return out;
    }

    // File opened with a click on its title, then Edit reached from it: with
    // the Right key, or by sliding the mouse onto Edit's title.
    static bool walkToEdit(ModifiedDotWindowClass *window, bool byKey)
    {
        QMenuBar *bar = window->WindowMenuBar();
        if (!bar || !Desktop::ClickAt(bar, Desktop::TitleOf(bar, 0))
            || !QTest::qWaitFor([] { return fileMenu()->isVisible(); }, vl::test::kWaitMs))
            return false;
        if (byKey) {
            Desktop::TypeKeys({QStringLiteral("Right")});
        } else {
            Desktop::MoveTo(bar, Desktop::TitleOf(bar, 1) + QPoint(-4, 0));
            Desktop::MoveTo(bar, Desktop::TitleOf(bar, 1));
        }
        return QTest::qWaitFor([] { return editMenu()->isVisible() && !fileMenu()->isVisible(); }, vl::test::kWaitMs);
    }
    // Edit opened with a click on its own title.
    static bool clickEdit(ModifiedDotWindowClass *window)
    {
        QMenuBar *bar = window->WindowMenuBar();
        return bar && Desktop::ClickAt(bar, Desktop::TitleOf(bar, 1))
            && QTest::qWaitFor([] { return editMenu()->isVisible(); }, vl::test::kWaitMs);
    }
    // The items as a direct click on Edit shows them, then as each walk shows them.
    void expectEveryWalkShowsWhatAClickShows(ModifiedDotWindowClass *window, std::initializer_list<const char *> names,
                                             const QStringList &known, const QString &screen)
    {
        ASSERT_TRUE(clickEdit(window));
        const QStringList clicked = shownItems(names);
        closeMenus();
        for (const QString &item : known)
            EXPECT_TRUE(clicked.contains(item)) << item.toStdString() << " in " << clicked.join(", ").toStdString();
        for (int i = 0; i < 8; ++i) {
            const bool byKey = i % 2 == 0;
            SCOPED_TRACE(std::to_string(i) + (byKey ? " Right key" : " sliding mouse"));
            ASSERT_TRUE(walkToEdit(window, byKey));
            EXPECT_EQ(shownItems(names), clicked);
            if (i == 1)
                Desktop::SaveScreen({window, editMenu()}, screen);
            closeMenus();
        }
    }
    static void closeMenus()
    {
        Desktop::TypeKeys({QStringLiteral("Escape"), QStringLiteral("Escape")});
        (void)QTest::qWaitFor([] { return !editMenu()->isVisible() && !fileMenu()->isVisible(); }, vl::test::kWaitMs);
    }
};

TEST_F(MenuWalkOnDesktop, TheScriptEditorsEditMenuServesItsTextHoweverItIsReached)
{
    ASSERT_TRUE(chooseItem(QStringLiteral("New General Script")));
    BaseDocumentWindow *script = nullptr;
    VL_TRY_VERIFY((script = shown<BaseDocumentWindow>()) != nullptr);
    ASSERT_TRUE(Desktop::WaitMapped(script) && Desktop::WaitActive(script));
    auto *container = script->findChild<ScriptEditor_Container *>();
    ASSERT_TRUE(container && container->ScriptEF);
    CodeEditField *code = container->ScriptEF;
    ASSERT_TRUE(Desktop::ClickAt(code, QPoint(code->width() / 2, code->height() / 2)));
    ASSERT_TRUE(Desktop::TypeKeys({"d", "i", "m", "space", "x"}));
    VL_TRY_COMPARE(code->Text().left(5), QStringLiteral("dim x"));
    ASSERT_EQ(code->SelLength(), 0);
    // The caret in the text, nothing selected: Find is there, Cut and Copy are not.
    expectEveryWalkShowsWhatAClickShows(
        script,
        {"FindFind", "FindFindNext", "FindReplace", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"},
        {"FindFind", "EditCut (off)", "EditCopy (off)", "EditClear (off)"},
        QStringLiteral("desktop_script_edit_menu_walked"));
    EXPECT_EQ(code->Text().left(5), QStringLiteral("dim x"));
}

TEST_F(MenuWalkOnDesktop, TheNoteWindowsTextItemsServeTheNoteHoweverTheyAreReached)
{
    NoteW *note = Desktop::NewNoteWithOneNote();
    ASSERT_TRUE(note);
    Notes_Container &pane = *note->myContainer;
    ASSERT_TRUE(pane.NoteEF->isEnabled());
    ASSERT_TRUE(Desktop::ClickAt(pane.NoteEF, QPoint(20, 10)));
    ASSERT_TRUE(Desktop::TypeKeys({"h", "p", "space", "7"}));
    VL_TRY_COMPARE(pane.NoteEF->toPlainText(), QStringLiteral("hp 7"));
    ASSERT_TRUE(pane.NoteEF->hasFocus());
    expectEveryWalkShowsWhatAClickShows(
        note,
        {"TextBold", "TextItalic", "TextUnderline", "TextLargerText", "TextColorMenu", "EditCut", "EditCopy",
         "EditClear", "EditSelectAll"},
        {"TextBold", "TextItalic", "TextColorMenu", "EditCut (off)", "EditCopy (off)"},
        QStringLiteral("desktop_note_edit_menu_walked"));
    EXPECT_EQ(pane.NoteEF->toPlainText(), QStringLiteral("hp 7"));
}

TEST_F(MenuWalkOnDesktop, TheNoteLosesTheFocusWhenTheBarHandsTheKeysElsewhere)
{
    NoteW *note = Desktop::NewNoteWithOneNote();
    ASSERT_TRUE(note);
    Notes_Container &pane = *note->myContainer;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Desktop::ClickAt(pane.NoteEF, QPoint(20, 10)));
        VL_TRY_VERIFY(pane.NoteEF->HasFocus);
        ASSERT_EQ(MenuModule::FontTargetField(), pane.NoteEF);
        // Alt gives the bar the keys; a click into the search field takes them on.
        ASSERT_TRUE(Desktop::TypeKeys({"alt"}));
        EXPECT_TRUE(pane.NoteEF->HasFocus) << "the menus act on the note meanwhile";
        ASSERT_TRUE(Desktop::ClickAt(pane.SearchField, QPoint(40, pane.SearchField->height() / 2)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return pane.SearchField->hasFocus(); }, vl::test::kWaitMs));
        EXPECT_FALSE(pane.NoteEF->HasFocus);
        EXPECT_EQ(MenuModule::FontTargetField(), nullptr);
    }
}

} // namespace
