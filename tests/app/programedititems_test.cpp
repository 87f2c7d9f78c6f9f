// The Edit menu's Cut, Copy, Paste, Clear and Select All through the program
// with its real hooks: each is enabled only where something acts on it, in
// every window and control a user meets before clicking into a text field,
// and each enabled item, chosen from the menu or by its key, acts.
#include "appfixture.h"
#include "programcommands.h"

#include "core/scriptedpromptbackend.h"
#include "loot/lootclass.h"
#include "loot/lootitemclass.h"
#include "loot/lootplayerclass.h"
#include "loot/widgets/looteditor_container.h"
#include "notes/widgets/noteeditfield.h"
#include "notes/widgets/notes_container.h"
#include "notes/widgets/notew.h"
#include "roller/dicerollerw.h"
#include "support/waitfor.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"
#include "ui/controls/vl_clipboard_module.h"
#include "ui/controls/vl_listbox.h"
#include "ui/controls/vl_modellistbox.h"
#include "ui/shell/menubar.h"
#include "ui/tableeditor/generatorw.h"
#include "ui/tableeditor/tableeditorw.h"
#include "ui/windows/basedocumentwindow.h"
#include "ui/windows/multiprompter.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTextEdit>
#include <functional>

namespace {

const char *const kEditItems[] = {"EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"};

class ProgramEditItems : public AppTest::ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        prompts = ScriptedPromptBackend::install();
        // Text on the clipboard: Paste is offered only where a paste lands.
        QGuiApplication::clipboard()->setText(QStringLiteral("Goblins"));
    }
    void TearDown() override
    {
        Prompts::setBackend(nullptr);
        ProgramCommands::CloseWindows();
        QGuiApplication::clipboard()->clear();
        ProgramFixture::TearDown();
    }

    // The Edit items enabled as a click on the Edit title shows them.
    static QStringList shownEnabled()
    {
        QMenu *edit = Menu1::instance()->Menu(QStringLiteral("EditMenu"));
        edit->popup(QPoint(10, 10));
        QCoreApplication::processEvents();
        edit->hide();
        QStringList on;
        for (const char *name : kEditItems)
            if (Menu1::instance()->Item(QString::fromLatin1(name))->isEnabled())
                on << QString::fromLatin1(name);
        return on;
    }

    static void inFront(QWidget *window)
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    static void focus(QWidget *control)
    {
        inFront(control->window());
        control->setFocus();
        QCoreApplication::processEvents();
    }

    // Add Loot, named, with a member and an item; the loot pane.
    static LootEditor_Container *lootWindow()
    {
        if (!ProgramCommands::RunItem("LootAddLoot"))
            return nullptr;
        auto *prompter = ProgramCommands::Shown<MultiPrompter>();
        if (!prompter)
            return nullptr;
        qobject_cast<QTextEdit *>(prompter->Fields().first())->setPlainText(QStringLiteral("Dragon Hoard"));
        QTest::mouseClick(prompter->OkayB, Qt::LeftButton);
        QTest::qWait(50);
        auto *window = ProgramCommands::Shown<BaseDocumentWindow>();
        auto *pane = window ? qobject_cast<LootEditor_Container *>(window->mContainer()) : nullptr;
        if (!pane)
            return nullptr;
        pane->mLoot->mPlayerLists()->setValue(QStringLiteral("Ann"), Variant(LootPlayerClass::New(QStringLiteral("Ann"))));
        auto item = LootItemClass::New();
        item->setMName(QStringLiteral("Crown"));
        pane->mLoot->mLootList()->Append(Variant(item));
        pane->LoadFields();
        return pane;
    }

    // File > New Note with two notes, "Villains" selected in the list.
    static NoteW *noteWindow()
    {
        if (!ProgramCommands::RunItem("FileNewNote"))
            return nullptr;
        auto *note = ProgramCommands::Shown<NoteW>();
        if (!note)
            return nullptr;
        for (const QString &name : {QStringLiteral("Quests"), QStringLiteral("Villains")}) {
            note->myContainer->AddNoteToList(false, false);
            if (QLineEdit *cell = note->myContainer->NoteListLB->ActiveCell()) {
                QTest::keyClicks(cell, name);
                QTest::keyClick(cell, Qt::Key_Escape);
            }
        }
        QCoreApplication::processEvents();
        return note;
    }
    static QStringList noteNames(NoteW *note)
    {
        QStringList names;
        for (int r = 0; r < note->myContainer->NoteListLB->ListCount(); ++r)
            names << note->myContainer->NoteOfRow(r)->Name;
        return names;
    }
    static int rowOf(NoteW *note, const QString &name) { return int(noteNames(note).indexOf(name)); }

    std::shared_ptr<ScriptedPromptBackend> prompts;
};

} // namespace

// Where nothing acts on them, the items are off: the roller with a die
// button holding the keys (a fresh roller has them in its roll field), the loot
// window and its lists, the table editor's grid, a generator window.
TEST_F(ProgramEditItems, ItemsNothingActsOnAreDisabledWhereNoTextFieldHasTheFocus)
{
    struct Case {
        const char *place;
        std::function<void()> setUp;
    };
    LootEditor_Container *loot = nullptr;
    const std::vector<Case> cases = {
        {"the dice roller, a die button with the keys",
         [] {
             DiceRollerW *roller = DiceRollerW::IfOpen();
             ASSERT_TRUE(roller);
             inFront(roller);
             auto *d4 = roller->findChild<QToolButton *>(QStringLiteral("d4_button"));
             ASSERT_TRUE(d4);
             focus(d4);
         }},
        {"a new loot window as it opens",
         [&] {
             loot = lootWindow();
             ASSERT_TRUE(loot);
             inFront(loot->window());
         }},
        {"the loot member list, a member selected",
         [&] {
             ASSERT_TRUE(loot && loot->PortionsLB->ListCount() > 0);
             focus(loot->PortionsLB);
             loot->PortionsLB->SetListIndex(0);
         }},
        {"the loot item list, an item selected",
         [&] {
             ASSERT_TRUE(loot && loot->ItemsLB->ListCount() > 0);
             focus(loot->ItemsLB);
             loot->ItemsLB->setListIndex(0);
         }},
        {"the table editor's grid, a cell selected",
         [] {
             ASSERT_TRUE(ProgramCommands::ChooseItem(QStringLiteral("New Table")));
             auto *editor = ProgramCommands::Shown<TableEditorW>();
             auto *size = ProgramCommands::Shown<MultiPrompter>();
             ASSERT_TRUE(editor && size);
             size->OkayB->click();
             VL_TRY_VERIFY(editor->myTable_Editing != nullptr);
             focus(editor->TableLB);
             editor->TableLB->setListIndex(2);
             ASSERT_EQ(editor->TableLB->ListIndex(), 2);
             ASSERT_EQ(QApplication::focusWidget(), editor->TableLB);
         }},
        {"a generator window as it opens",
         [] {
             auto generator = MultiTableClass::New();
             generator->CreateDefaultGenerator();
             const TablePtr master = generator->GetTableNamed(QStringLiteral("Master"));
             for (int r = 0; r < master->NumRows(); ++r)
                 master->thisTable.set(r, 1, Variant(QStringLiteral("1d6")));
             ASSERT_TRUE(ShellHooks::Get().generator.Show);
             ShellHooks::Get().generator.Show(generator);
             auto *window = ProgramCommands::Shown<GeneratorW>();
             ASSERT_TRUE(window);
             inFront(window);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.place);
        ASSERT_NO_FATAL_FAILURE(c.setUp());
        EXPECT_EQ(shownEnabled(), QStringList());
        // Nothing acts on them, nor on their keys: the clipboard keeps its text.
        for (const char *name : kEditItems)
            MenuDispatch::Run(QString::fromLatin1(name));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Goblins"));
    }
}

// The note list acts on its rows: Cut, Copy and Paste are on as they act,
// Clear and Select All, which it does not act on, are off. Paste waits for
// a copied note: the text on the clipboard is not for the list.
TEST_F(ProgramEditItems, TheNoteListOffersCutCopyAndPasteOfItsNotesAndEachActs)
{
    NoteW *note = noteWindow();
    ASSERT_TRUE(note);
    VL_ListBox *list = note->myContainer->NoteListLB;
    VL_Clipboard_Module::CopyToClipboard(nullptr);
    focus(list);
    list->SetListIndex(rowOf(note, QStringLiteral("Villains")));
    EXPECT_EQ(shownEnabled(), (QStringList{"EditCut", "EditCopy"}));

    // Edit > Copy, then Edit > Paste: a copy of the note goes first.
    const QStringList before = noteNames(note);
    Menu1::instance()->Item(QStringLiteral("EditCopy"))->trigger();
    EXPECT_TRUE(shownEnabled().contains(QStringLiteral("EditPaste")));
    Menu1::instance()->Item(QStringLiteral("EditPaste"))->trigger();
    EXPECT_EQ(noteNames(note), QStringList{"Villains"} + before);
    // Edit > Cut takes the selected note away.
    list->SetListIndex(rowOf(note, QStringLiteral("Quests")));
    EXPECT_TRUE(shownEnabled().contains(QStringLiteral("EditCut")));
    Menu1::instance()->Item(QStringLiteral("EditCut"))->trigger();
    EXPECT_EQ(noteNames(note), (QStringList{"Villains", "Villains"}));

    // With no row selected, only Paste acts.
    list->clearSelection();
    QCoreApplication::processEvents();
    EXPECT_EQ(shownEnabled(), QStringList{"EditPaste"});
}

// The keys act as the menu shows, however the focus and the selection moved
// since the menus were last enabled.
TEST_F(ProgramEditItems, TheCopyKeyCopiesANoteSelectedAfterTheWindowCameToTheFront)
{
    NoteW *note = noteWindow();
    ASSERT_TRUE(note);
    VL_ListBox *list = note->myContainer->NoteListLB;
    list->clearSelection();
    note->myContainer->NoteEF->setFocus();
    inFront(note);
    MenuDispatch::Refresh(note); // the note's text in front: the list's items are off
    focus(list);
    list->SetListIndex(rowOf(note, QStringLiteral("Quests")));
    const QStringList before = noteNames(note);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(noteNames(note), QStringList{"Quests"} + before);
}
