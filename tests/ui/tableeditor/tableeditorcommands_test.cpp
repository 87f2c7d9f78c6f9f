// The table editor's commands: the menus, adding and deleting rows and
// columns, the size prompt, sub-tables, the column-reorder panel and import.
#include "tableeditorfixture.h"

#include "core/prompts.h"
#include "model/variantlistclass.h"
#include "ui/controls/utilitybutton.h"
#include "ui/controls/vl_listbox.h"
#include "ui/splitter/smartsplitter.h"
#include "ui/splitter/smartsplitterwidget.h"
#include "ui/shell/screenshots.h"
#include "ui/tableeditor/slicedjob.h"
#include "ui/tableeditor/textimport.h"
#include "support/waitfor.h"
#include "ui/windows/multiprompter.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QLabel>
#include <QProgressBar>

namespace {

using namespace TableEditorTest;
using Button = PromptBackend::Button;

// Runs the editor's commands by calling their handlers or clicking their buttons, and checks the
// table, the grid's selection, the active cell and the modified mark afterwards. Alerts are
// answered from a queue that a test fills before the command runs. Sizes reach the editor in two
// ways: as a ready-made token passed to its handler, or typed into the real prompt, which is
// looked up among the application's windows. Imports start through the shell hook and run from the
// event loop, so their results are read only once the editor's import job is gone.
class EditorCommands : public Fixture
{
protected:
    // Builds the reply the size prompt would send: a list with the rows first and the columns
    // second, both as typed text, so that a test can answer "abc" or "-3". The caller string picks
    // the command being answered: "NewTable" makes a table, and the empty one used here resizes
    // the table on show.
    static DataNotifierPtr sizes(const QString &caller, const QString &rows, const QString &columns)
    {
        auto answer = std::make_shared<VariantListClass>();
        answer->Append(rows);
        answer->Append(columns);
        auto token = std::make_shared<vl_DataNotifier>(Variant(), Variant(answer), caller, 0, 0);
        return token;
    }
    // Finds the prompt on screen among the application's top-level windows, or gives null when
    // there is none. A hidden prompt does not count, so one that was answered and is waiting to be
    // deleted is not taken for a new question.
    static MultiPrompter *openPrompter()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<MultiPrompter *>(w); p && p->isVisible())
                return p;
        return nullptr;
    }
    static void closePrompters()
    {
        // Hiding is what ends this loop: deleteLater() leaves the object in place for now, and a
        // prompt that stayed visible would be found again on each turn.
        while (MultiPrompter *p = openPrompter()) {
            p->hide();
            p->deleteLater();
        }
        QCoreApplication::processEvents();
    }
};

// Each case starts from a fresh table of 3 rows and 3 columns. The grid shows two heading rows
// above the data, so data row n is list row n + 2: a row added to three becomes data row 3 and is
// selected at list row 5, in column 0. An added column leaves the first data row, list row 2,
// active in the new column 3. A delete leaves nothing selected or active.
TEST_F(EditorCommands, EachCommandLeavesItsSelectionActiveCellAndMark)
{
    struct Case {
        const char *name;
        std::function<void(TableEditorW *)> command;
        int rows, columns;
        int listIndex, activeRow, activeColumn;
        bool modified;
    };
    const auto background = [](const QString &item) {
        return [item](TableEditorW *e) { e->TableLB_vl_ContextualMenuAction(item); };
    };
    // The 4 is a list row and the 1 a column. Past the two heading rows, list row 4 is the last of
    // the three data rows, so the delete cases act on a cell that exists.
    const auto cellMenu = [](const QString &item) {
        return [item](TableEditorW *e) { e->TableLB_vl_CellContextualMenuAction(item, 4, 1); };
    };
    const std::vector<Case> cases = {
        {"row, background menu", background("Add a New Row"), 4, 3, 5, 5, 0, true},
        {"row, cell menu", cellMenu("Add a New Row"), 4, 3, 5, 5, 0, true},
        {"row, utility menu", [](TableEditorW *e) { e->MenuB_vl_ContextualMenuAction("Add a New Row"); }, 4, 3, 5, 5,
         0, true},
        {"column, background menu", background("Add a New Column"), 3, 4, 2, 2, 3, true},
        {"column, cell menu", cellMenu("Add a New Column"), 3, 4, 2, 2, 3, true},
        {"add button", [](TableEditorW *e) { e->AddB_Action(); }, 4, 3, 5, 5, 0, true},
        {"delete row", cellMenu("Delete Row"), 2, 3, -1, -1, -1, true},
        {"delete column", cellMenu("Delete Column"), 3, 2, -1, -1, -1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TableEditorW *editor = editorOn(table(3, "ids"));
        // Cleared after the editor is set up, so that the mark checked below can come only from
        // the command.
        editor->setModified(false);
        // The delete commands ask before they act, and Action is the answer that goes ahead.
        prompts->alertAnswers = {Button::Action};
        c.command(editor);
        EXPECT_EQ(editor->myTable_Editing->NumRows(), c.rows);
        EXPECT_EQ(editor->myTable_Editing->NumColumns(), c.columns);
        // Two more than the table's rows, for the type row and the name row at the top of the
        // grid.
        EXPECT_EQ(editor->TableLB->ListCount(), c.rows + 2);
        EXPECT_EQ(editor->TableLB->ListIndex(), c.listIndex);
        EXPECT_EQ(editor->ActiveCellRow, c.activeRow);
        EXPECT_EQ(editor->ActiveCellColumn, c.activeColumn);
        EXPECT_EQ(editor->Modified(), c.modified);
        // The row or column picked for a command is dropped once the command is over, so that a
        // later one can't act on it by mistake.
        EXPECT_EQ(editor->SelectedRow, -1);
        EXPECT_EQ(editor->SelectedColumn, -1);
        // A command that asks nothing leaves its answer in the queue, where it would answer some
        // later question.
        prompts->alertAnswers.clear();
    }
}

// The column letters stand for integer, double, string and Boolean. The table starts with one row,
// so the added row has index 1, and its cells must hold the column's own kind of value.
TEST_F(EditorCommands, NewRowTakesEachColumnsDefaultAndNewColumnItsName)
{
    TableEditorW *editor = editorOn(table(1, "idsb"));
    editor->AddNewRow(true);
    const auto &cells = editor->myTable_Editing->thisTable;
    EXPECT_TRUE(cells.at(1, 0).isSameAs(Variant(qint32(0))));
    EXPECT_TRUE(cells.at(1, 1).isSameAs(Variant(0.0)));
    EXPECT_TRUE(cells.at(1, 2).isSameAs(Variant(QString())));
    // A Boolean cell starts as true in a new row, unlike the zero or empty start of the other
    // kinds.
    EXPECT_TRUE(cells.at(1, 3).isSameAs(Variant(true)));
    editor->AddNewColumn(true);
    // The name counts from one while the index counts from zero: the fifth column is index 4 and
    // is called "Name of Column 5".
    EXPECT_EQ(editor->myTable_Editing->GetColumnName(4), "Name of Column 5");
}

// Cancel must leave the table, the mark and the pending row as they were before the command. List
// row 3 is the second data row, so the question does come up for it.
TEST_F(EditorCommands, CancelledDeleteChangesNothing)
{
    TableEditorW *editor = editorOn(table(3, "is"));
    editor->setModified(false);
    editor->TableLB->setListIndex(3);
    prompts->alertAnswers = {Button::Cancel};
    editor->DeleteB_Action();
    EXPECT_EQ(editor->myTable_Editing->NumRows(), 3);
    // The row held for the delete is let go on Cancel as well, not only after a delete.
    EXPECT_EQ(editor->SelectedRow, -1);
    EXPECT_FALSE(editor->Modified());
    ASSERT_EQ(prompts->alerts.size(), 1u);
    EXPECT_EQ(prompts->alerts[0].explanation, "This will remove the whole row of data. This cannot be undone.");
    editor->TableLB->setListIndex(1); // the name row: nothing asked
    editor->DeleteB_Action();
    EXPECT_EQ(prompts->alerts.size(), 1u);
}

// The menu is turned into one list of texts, with "-" for a separator and a suffix for a disabled
// item, so that a single comparison covers order, grouping and state. No cell is active in a newly
// opened editor, which is why both delete items are off, while reordering is on with the panel
// closed.
TEST_F(EditorCommands, UtilityMenuEnablesByTheActiveCellAndThePanel)
{
    TableEditorW *editor = editorOn(table(2, "s"));
    QMenu menu;
    editor->MenuB_vl_ContextualMenuClick(menu);
    QStringList items;
    for (QAction *a : menu.actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : " (disabled)"));
    EXPECT_EQ(items, (QStringList{"Edit Table Size", "-", "Add a New Row", "Add a New Column", "-",
                                  "Delete Row (disabled)", "Delete Column (disabled)", "-", "Reorder Columns", "-",
                                  "Edit General Info"}));
    EXPECT_TRUE(menus.isEmpty());
}

// The same answers are treated differently by caller. A resize refuses anything under 1 and what
// is too large, says so and does not ask again; a new table that is refused brings the prompt
// back. The limit of 64 columns holds for new tables only: a resize to 6 x 70 goes through, while
// a new table of 2 x 65 is refused. The refused cases must leave the 5 x 5 table as it was.
TEST_F(EditorCommands, SizeAnswersAreCheckedBeforeAnythingChanges)
{
    struct Case {
        const char *name;
        const char *caller;
        const char *rows;
        const char *columns;
        int expectRows, expectColumns;
        const char *message; // the console's last message, empty for none
        bool askedAgain;
    };
    // Text that is no number gets the same message as zero or a negative number. A new table of
    // zero rows expects no error message, only the prompt again.
    for (const Case &c : {Case{"zero rows", "", "0", "5", 5, 5, "You cannot have less than 1 row or column!", false},
                          Case{"negative", "", "-3", "5", 5, 5, "You cannot have less than 1 row or column!", false},
                          Case{"letters", "", "abc", "5", 5, 5, "You cannot have less than 1 row or column!", false},
                          Case{"huge", "", "99999999", "5", 5, 5, "can't hold that many", false},
                          Case{"wide resize", "", "6", "70", 6, 70, "", false},
                          Case{"new, zero", "NewTable", "0", "5", 5, 5, "", true},
                          Case{"new, 65 columns", "NewTable", "2", "65", 5, 5, "greater than 64", true},
                          Case{"new, huge", "NewTable", "99999999", "5", 5, 5, "greater than 64", true}}) {
        SCOPED_TRACE(c.name);
        // The checks read the last message, so one left by the case before would be taken for this
        // case's.
        Prompts::ConsoleMessages().clear();
        auto tables = MultiTableClass::New();
        tables->AddUpdateTable(QStringLiteral("First"), table(5, "sssss"));
        TableEditorW *editor = editorOnTables(tables);
        editor->MenuB_DataAvailable(sizes(QString::fromLatin1(c.caller), c.rows, c.columns));
        EXPECT_EQ(editor->myTable_Editing->NumRows(), c.expectRows);
        EXPECT_EQ(editor->myTable_Editing->NumColumns(), c.expectColumns);
        const QString last = Prompts::ConsoleMessages().isEmpty() ? QString() : Prompts::ConsoleMessages().last();
        // With no message expected, the console may still hold ordinary lines, but the last must
        // not be an error.
        if (QString::fromLatin1(c.message).isEmpty())
            EXPECT_TRUE(last.isEmpty() || !last.contains("Error")) << last.toStdString();
        else
            EXPECT_TRUE(last.contains(QString::fromLatin1(c.message))) << last.toStdString();
        EXPECT_EQ(openPrompter() != nullptr, c.askedAgain);
        // A new table has nothing to go back to, so the prompt that returns offers no Cancel, as
        // the first one did not.
        if (c.askedAgain)
            EXPECT_TRUE(openPrompter()->CancelB->isHidden());
        // A prompt left on screen would be found by the next case and count as its being asked
        // again.
        closePrompters();
    }
}

// Going from 5 to 4 columns would drop a column's data, so the resize has to ask first. Cancel
// keeps all five columns.
TEST_F(EditorCommands, SmallerSizeAsksFirst)
{
    TableEditorW *editor = editorOn(table(5, "sssss"));
    prompts->alertAnswers = {Button::Cancel};
    editor->ResizeTable(5, 4);
    EXPECT_EQ(editor->myTable_Editing->NumColumns(), 5);
    ASSERT_EQ(prompts->alerts.size(), 1u);
    EXPECT_EQ(prompts->alerts[0].message, "Warning!");
}

// Goes the whole way from the menu's hook to a finished table without typing anything: the prompt
// already holds 5 for the rows, and OK takes its fields as they stand.
TEST_F(EditorCommands, NewTableFromTheMenuAsksForItsSizeThroughThePrompt)
{
    ShellHooks::Get().tableEditor.NewEditor(true);
    MultiPrompter *prompter = openPrompter();
    ASSERT_TRUE(prompter);
    EXPECT_TRUE(prompter->CancelB->isHidden());
    auto *rows = qobject_cast<SelectAllEditField *>(prompter->Fields().value(0));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->toPlainText(), "5");
    prompter->OkayB->click();
    // Run twice, so that work queued while the first round was handled gets its turn before the
    // editor is looked for.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // The test has only the hook to start from, so the new editor is found as a visible top-level
    // window. The prompt must be gone through first: until then there is no table to check.
    TableEditorW *editor = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *e = qobject_cast<TableEditorW *>(w); e && e->isVisible())
            editor = track(e);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->myTable_Editing);
    EXPECT_EQ(editor->myTable_Editing->NumRows(), 5);
    EXPECT_TRUE(editor->TableLB->isEnabled());
    EXPECT_EQ(editor->Title(), "Table Editor: Untitled");
}

// Answers typed into the real size prompt of a new table: what cannot make a
// table is refused (with the limit's message where there is one) and the
// prompt comes back; the first good answer makes the table.
TEST_F(EditorCommands, NewTableSizeAnswersTypedIntoThePromptAreRefusedUntilOneFits)
{
    ShellHooks::Get().tableEditor.NewEditor(true);
    struct Case {
        const char *rows, *columns;
        bool message; // the refusal names the limits
    };
    // The first three can't be sizes at all and are refused without a word; the last two are
    // numbers beyond the limits, and only those bring the message that names the limits.
    for (const Case &c : {Case{"0", "5", false}, Case{"-3", "5", false}, Case{"abc", "5", false},
                          Case{"99999999", "5", true}, Case{"5", "65", true}}) {
        SCOPED_TRACE(std::string(c.rows) + " x " + c.columns);
        Prompts::ConsoleMessages().clear();
        // Looked up again on each turn, because the prompt that comes back after a refusal need
        // not be the object that was answered.
        MultiPrompter *prompter = openPrompter();
        ASSERT_TRUE(prompter);
        auto *rows = qobject_cast<SelectAllEditField *>(prompter->Fields().value(0));
        auto *columns = qobject_cast<SelectAllEditField *>(prompter->Fields().value(1));
        ASSERT_TRUE(rows && columns);
        rows->setPlainText(QString::fromLatin1(c.rows));
        columns->setPlainText(QString::fromLatin1(c.columns));
        prompter->OkayB->click();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(!Prompts::ConsoleMessages().isEmpty(), c.message);
        if (c.message)
            EXPECT_TRUE(Prompts::ConsoleMessages().first().startsWith("A table must have atleast one row"))
                << Prompts::ConsoleMessages().first().toStdString();
        EXPECT_TRUE(openPrompter()) << "asked again";
    }
    // The prompt left by the last refusal is the one that gets the good answer, so refusals must
    // not use it up. The 7 goes into the rows and the 3 into the columns, different numbers so
    // that a swap would show.
    MultiPrompter *prompter = openPrompter();
    ASSERT_TRUE(prompter);
    qobject_cast<SelectAllEditField *>(prompter->Fields().value(0))->setPlainText(QStringLiteral("7"));
    qobject_cast<SelectAllEditField *>(prompter->Fields().value(1))->setPlainText(QStringLiteral("3"));
    prompter->OkayB->click();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    TableEditorW *editor = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *e = qobject_cast<TableEditorW *>(w); e && e->isVisible())
            editor = track(e);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->myTable_Editing);
    EXPECT_EQ(editor->myTable_Editing->NumRows(), 7);
    EXPECT_EQ(editor->myTable_Editing->NumColumns(), 3);
    // An accepted size ends the asking: no prompt may be left beside the finished editor.
    EXPECT_FALSE(openPrompter());
}

// The steps build on each other: the table added as "Untitled1" is the one renamed, and the last
// rename, to "AddTable", sets up the check of the entries after it.
TEST_F(EditorCommands, SubTablesAreAddedNamedDeletedAndSwitched)
{
    auto tables = MultiTableClass::New();
    tables->AddUpdateTable(QStringLiteral("Untitled"), table(1, "s"));
    tables->AddUpdateTable(QStringLiteral("Weapons"), table(2, "s"));
    TableEditorW *editor = editorOnTables(tables, QStringLiteral("Weapons"));
    QStringList entries;
    for (int i = 0; i < editor->CurrentTablePB->count(); ++i)
        entries << editor->CurrentTablePB->itemText(i);
    // Entries 0 and 1 are commands and entry 2 is the separator, so the tables start at 3. That
    // makes "Weapons" entry 4, and it is the one selected on opening.
    EXPECT_EQ(entries, (QStringList{"AddTable", "Delete Table", "", "Untitled", "Weapons"}));
    EXPECT_EQ(editor->CurrentTablePB->currentIndex(), 4);
    editor->setModified(false);
    // Adding: the next free name, and the window is marked.
    editor->MenuB_DataAvailable(sizes(QStringLiteral("NewTable"), "2", "3"));
    // "Untitled" is taken, so a number is added to it.
    EXPECT_EQ(editor->myCurrentMultiTable, "Untitled1");
    EXPECT_TRUE(editor->Modified());
    // Renaming: blank, another table's name in other case, and a good name.
    struct Case {
        const char *typed;
        const char *current;
        const char *message;
    };
    // Names are compared without regard to case, so "weapons" clashes with "Weapons". Spaces at
    // the end don't make a name new either: "Untitled1  " is refused as already there, even though
    // the table holding that name is the one being renamed.
    for (const Case &c : {Case{"   ", "Untitled1", "A table's name can't be blank"},
                          Case{"weapons", "Untitled1", "A table with this name already exists"},
                          Case{"Untitled1  ", "Untitled1", "A table with this name already exists"},
                          Case{"AddTable", "AddTable", ""}}) {
        SCOPED_TRACE(c.typed);
        Prompts::ConsoleMessages().clear();
        editor->setModified(false);
        editor->SetCurTableName(QString::fromLatin1(c.typed));
        EXPECT_EQ(editor->myCurrentMultiTable, c.current);
        // After a refusal the field goes back to the name in use, so what is shown and what is
        // stored stay the same.
        EXPECT_EQ(editor->curTableNameEF->toPlainText(), c.current);
        if (*c.message)
            EXPECT_TRUE(Prompts::ConsoleMessages().last().contains(c.message));
        else
            EXPECT_TRUE(editor->Modified());
    }
    // A sub-table named like a command is found at its own entry.
    EXPECT_EQ(editor->CurrentTablePB->currentText(), "AddTable");
    // A search by text alone would stop at entry 0, the command of the same name. The table's own
    // entry has to come after the two commands and the separator.
    EXPECT_GT(editor->CurrentTablePB->currentIndex(), 2);
    // Switching and deleting.
    editor->CurrentTablePB->setCurrentIndex(3);
    EXPECT_EQ(editor->myCurrentMultiTable, "Untitled");
    editor->setModified(false);
    prompts->alertAnswers = {Button::Action};
    // Choosing entry 1 runs "Delete Table" on the table on show. The answer queued above confirms
    // it, and the editor then moves on to a table that is left.
    editor->CurrentTablePB->setCurrentIndex(1);
    EXPECT_FALSE(tables->HasTableNamed(QStringLiteral("Untitled")));
    EXPECT_EQ(editor->myCurrentMultiTable, "Weapons");
    EXPECT_TRUE(editor->Modified());
}

// Deleted without being closed (a closed editor takes the name as its field
// loses the focus), the editor runs none of its handlers as it goes: the
// name typed for the sub-table on show is not taken by a window whose own
// part is gone.
TEST_F(EditorCommands, AnEditorDeletedWhileASubTablesNameIsTypedRenamesNothingAsItGoes)
{
    auto tables = MultiTableClass::New();
    tables->AddUpdateTable(QStringLiteral("Untitled"), table(1, "s"));
    tables->AddUpdateTable(QStringLiteral("Weapons"), table(2, "s"));
    // A QPointer becomes null when its object is destroyed, so it can be checked after the delete
    // below, where a plain pointer would dangle.
    QPointer<TableEditorW> editor = editorOnTables(tables, QStringLiteral("Weapons"));
    // A widget has the keyboard focus only while its window is active, and the test depends on the
    // name field holding the focus when the editor is deleted.
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    editor->curTableNameEF->setFocus();
    ASSERT_TRUE(editor->curTableNameEF->hasFocus());
    editor->curTableNameEF->selectAll();
    QTest::keyClicks(editor->curTableNameEF, QStringLiteral("Armour"));
    // Typing alone renames nothing. The new name must still be pending here, or the delete would
    // have nothing to take by mistake.
    ASSERT_EQ(editor->myCurrentMultiTable, "Weapons");
    delete editor.data();
    EXPECT_FALSE(editor);
    EXPECT_TRUE(tables->HasTableNamed(QStringLiteral("Weapons")));
    EXPECT_FALSE(tables->HasTableNamed(QStringLiteral("Armour")));
}

// The columns are A integer, B double and C string. Moving C to the top of the list must carry
// names, types and cells along together, and must keep what belongs to the table as a whole, such
// as its name.
TEST_F(EditorCommands, ReorderPutsTheColumnsInTheListsOrder)
{
    TableEditorW *editor = editorOn(table(2, "ids"));
    editor->myTable_Editing->Name = QStringLiteral("Kept");
    editor->MenuB_vl_ContextualMenuAction(QStringLiteral("Reorder Columns"));
    // The splitter's proportion tells whether the panel is open: 1.0 gives the whole width to the
    // grid, and anything less shows the panel.
    EXPECT_LT(editor->SmartSplitter2->splitter().proportion(), 1.0);
    ASSERT_EQ(editor->ReorderColumnsLB->topLevelItemCount(), 3);
    EXPECT_EQ(editor->ReorderColumnsLB->headerItem()->text(0), "Reorder Columns");
    // OK stays off until the list's order differs from the table's.
    EXPECT_FALSE(editor->ReorderOkB->isEnabled());
    QTreeWidgetItem *c = editor->ReorderColumnsLB->takeTopLevelItem(2);
    editor->ReorderColumnsLB->insertTopLevelItem(0, c); // C, A, B
    EXPECT_TRUE(editor->ReorderOkB->isEnabled());
    editor->setModified(false);
    editor->ReorderOkB->click();
    // Read from the editor after the click, so that the checks hold whether the columns were moved
    // in place or put in another table.
    const TablePtr t = editor->myTable_Editing;
    EXPECT_EQ(t->GetColumnName(0), "C");
    EXPECT_EQ(t->GetColumnName(1), "A");
    EXPECT_EQ(t->GetColumnName(2), "B");
    // Row 1 shows that the cells moved with their headings: the string of C now comes first, and
    // the integer 1 of A second.
    EXPECT_EQ(t->thisTable.at(1, 0).type(), Variant::TypeString);
    EXPECT_EQ(t->thisTable.at(1, 1).toInteger(), 1);
    EXPECT_EQ(cell(editor, 0, 2), "Double");
    EXPECT_EQ(t->Name, "Kept");
    // The active cell's column may have moved, so no cell stays active and the field for its text
    // is turned off.
    EXPECT_EQ(editor->ActiveCellRow, -1);
    EXPECT_FALSE(editor->TextEF->isEnabled());
    EXPECT_TRUE(editor->Modified());
    EXPECT_DOUBLE_EQ(editor->SmartSplitter2->splitter().proportion(), 1.0);
}

// The panel's list is filled when it opens and does not follow later changes. With three entries
// against four columns the order can't be applied, so OK only closes the panel.
TEST_F(EditorCommands, ReorderOkWithAStaleListChangesNothing)
{
    TableEditorW *editor = editorOn(table(2, "ids"));
    editor->OpenReorderPanel();
    editor->AddNewColumn(true); // the list still holds three columns
    QTreeWidgetItem *c = editor->ReorderColumnsLB->takeTopLevelItem(2);
    editor->ReorderColumnsLB->insertTopLevelItem(0, c);
    // Called directly, so that the check inside the action is what is tested, whatever state the
    // button is in.
    editor->ReorderOkB_Action();
    EXPECT_EQ(editor->myTable_Editing->GetColumnName(0), "A");
    EXPECT_EQ(editor->myTable_Editing->NumColumns(), 4);
    EXPECT_DOUBLE_EQ(editor->SmartSplitter2->splitter().proportion(), 1.0);
}

TEST_F(EditorCommands, ImportMakesOneSubTableOfStringCells)
{
    struct Case {
        const char *name;
        QByteArray text;
        int rows, columns;
        QStringList firstRow;
    };
    // A semicolon parts fields and a line end parts rows. The widest line sets the number of
    // columns: "a;b;c" and "d" make 2 x 3. A final line end opens one more, empty line, so two
    // written lines give 3 rows, and an empty file is still one empty cell. Bytes that are not
    // valid UTF-8 are read as Latin-1.
    for (const Case &c : {Case{"three and one fields", "a;b;c\nd", 2, 3, {"a", "b", "c"}},
                          Case{"final line end", "a;b\r\nc;d\r\n", 3, 2, {"a", "b"}},
                          Case{"spaces and quotes kept", " 12 ;\"x\"", 1, 2, {" 12 ", "\"x\""}},
                          Case{"empty", "", 1, 1, {""}},
                          Case{"latin-1", "caf\xe9;x", 1, 2, {QString::fromUtf8("caf\xc3\xa9"), "x"}}}) {
        SCOPED_TRACE(c.name);
        makeFile(QStringLiteral("import.txt"), c.text);
        ShellHooks::Get().tableEditor.ImportTextFile(item(QStringLiteral("import.txt")));
        TableEditorW *editor = newEditorShown();
        ASSERT_TRUE(editor);
        VL_TRY_VERIFY(!editor->ImportJob()); // read from the event loop, however small
        ASSERT_TRUE(editor->myTable_Editing);
        EXPECT_EQ(editor->myCurrentMultiTable, "Untitled");
        EXPECT_TRUE(editor->Modified());
        EXPECT_EQ(editor->myTable_Editing->NumRows(), c.rows);
        EXPECT_EQ(editor->myTable_Editing->NumColumns(), c.columns);
        // Compared as string values: " 12 " must neither be trimmed nor become a number.
        for (int i = 0; i < c.firstRow.size(); ++i)
            EXPECT_TRUE(editor->myTable_Editing->thisTable.at(0, i).isSameAs(Variant(c.firstRow[i])));
        editor->setModified(false);
    }
}

// 100,000 fields that each end in a semicolon make 100,001 columns on one line, counting the empty
// one after the last semicolon. That gives no table at all, rather than a cut one.
TEST_F(EditorCommands, ImportTooLargeIsRefusedWithAMessage)
{
    QString wide;
    for (int i = 0; i < 100000; ++i)
        wide += QStringLiteral("x;");
    EXPECT_FALSE(TextImport::FromText(wide));
    ASSERT_FALSE(Prompts::ConsoleMessages().isEmpty());
    EXPECT_TRUE(Prompts::ConsoleMessages().last().contains("too many rows or columns"));
    // The length is given because the text begins with a zero byte, at which a plain string would
    // end. Control characters are no reason to refuse: the single line feed makes two rows.
    const QByteArray binary("\x00\x01\x02;\xff\n\x7f", 7);
    auto t = TextImport::FromText(QString::fromLatin1(binary));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->NumRows(), 2);
}

TEST_F(EditorCommands, LargeImportIsReadInSlicesWithTheCommandsOff)
{
    // Over three steps' worth of bytes, an "é" cut by a step's end among them.
    QByteArray text(TextImport::Reader::kChunk - 1, 'x');
    // The x's fill all but one byte of the first step, so the first byte of the "é" ends that step
    // and its second byte begins the next. The lone carriage return ends the line, and the whole
    // first line takes kChunk + 4 bytes, the number taken off in the row count below.
    text += "\xc3\xa9;y\r";
    const QByteArray line = "field one;field two;field three\r\n";
    while (text.size() < 3 * TextImport::Reader::kChunk)
        text += line;
    // The first line, the whole lines after it and the empty one after the last line end.
    const int rows = 1 + int((text.size() - TextImport::Reader::kChunk - 4) / line.size()) + 1;
    makeFile(QStringLiteral("large.txt"), text);
    SteppedClock clock(25000); // a slice ends after each step
    ShellHooks::Get().tableEditor.ImportTextFile(item(QStringLiteral("large.txt")));
    TableEditorW *editor = newEditorShown();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->ImportJob());
    EXPECT_FALSE(editor->TableLB->isEnabled());
    EXPECT_FALSE(editor->AddB->isEnabled());
    EXPECT_FALSE(editor->MenuB->isEnabled());
    EXPECT_TRUE(editor->MenuAction(QStringLiteral("FileSave"))); // nothing saved, nothing asked
    EXPECT_TRUE(prompts->fileDialogs.empty());
    bool answered = false;
    // A zero timer fires as soon as the event loop is free. Finding the job still there when it
    // does shows that the window gets its turn in the middle of the import, not only after it.
    QTimer::singleShot(0, editor, [&] { answered = editor->ImportJob() != nullptr; });
    VL_TRY_VERIFY(!editor->ImportJob());
    EXPECT_TRUE(answered);
    ASSERT_TRUE(editor->myTable_Editing);
    EXPECT_TRUE(editor->TableLB->isEnabled());
    EXPECT_TRUE(editor->Modified());
    EXPECT_EQ(editor->myTable_Editing->NumColumns(), 3);
    EXPECT_EQ(editor->myTable_Editing->NumRows(), rows);
    const auto &cells = editor->myTable_Editing->thisTable;
    // The character cut in two must come out whole, not as two wrong ones.
    EXPECT_EQ(cells.at(0, 0).toString(), QString(TextImport::Reader::kChunk - 1, u'x') + QString::fromUtf8("\xc3\xa9"));
    EXPECT_EQ(cells.at(0, 1).toString(), "y");
    EXPECT_EQ(cells.at(1, 2).toString(), "field three");
    EXPECT_EQ(cells.at(rows - 1, 0).toString(), ""); // after the final line end
    editor->setModified(false);
}

TEST_F(EditorCommands, ImportOfAnyLineShapeLetsTheWindowAnswerBetweenSmallPieces)
{
    // A megabyte each: many short lines, one line of two thousand fields,
    // one line of one field. The window answers at least once per 64K
    // characters and per 8K cells made, whatever the shape.
    const qsizetype megabyte = 1 << 20;
    // Each line is 16 characters, so a megabyte makes 65,536 lines of 8 fields, and the line end
    // of the last adds an empty row.
    QByteArray shortLines;
    while (shortLines.size() < megabyte)
        shortLines += "a;b;c;d;e;f;g;h\n";
    // 2,048 fields of 511 letters with 2,047 semicolons between them come to one byte less than a
    // megabyte. The letter changes from field to field, so a field put in the wrong column shows.
    QByteArray manyFields;
    for (int field = 0; field < 2048; ++field)
        manyFields += QByteArray(511, char('a' + field % 26)) + (field < 2047 ? ";" : "");
    const QByteArray oneField(megabyte, 'x');
    struct Case {
        const char *name;
        // A reference, so the megabyte texts are not copied into the cases. They are locals
        // declared before the cases and outlive them.
        const QByteArray &text;
        int rows, columns;
        int lastRow, lastColumn;
        QString lastCell;
    };
    const Case cases[] = {
        {"short lines", shortLines, int(shortLines.size() / 16) + 1, 8, int(shortLines.size() / 16) - 1, 7, "h"},
        {"many fields", manyFields, 1, 2048, 0, 2047, QString(511, QChar(u'a' + 2047 % 26))},
        {"one field", oneField, 1, 1, 0, 0, QString(megabyte, u'x')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        makeFile(QStringLiteral("shape.txt"), c.text);
        int turns = 0;
        TableEditorW *editor = nullptr;
        {
            SteppedClock clock(25000); // a slice ends after each step
            ShellHooks::Get().tableEditor.ImportTextFile(item(QStringLiteral("shape.txt")));
            editor = newEditorShown();
            ASSERT_TRUE(editor);
            // With no interval this timer fires whenever the loop comes round, so its count is the
            // number of times the window could have answered during the import.
            QTimer ticker;
            QObject::connect(&ticker, &QTimer::timeout, [&] { ++turns; });
            ticker.start(0);
            VL_TRY_VERIFY(!editor->ImportJob());
        }
        ASSERT_TRUE(editor->myTable_Editing);
        // The larger bound counts. The short lines make 65,537 x 8 = 524,296 cells, which asks for
        // 64 turns against 16 for their characters. The many fields need 15 for their characters
        // and none for their 2,048 cells.
        const qint64 cells = qint64(c.rows) * c.columns;
        EXPECT_GE(turns, std::max(c.text.size() / 65536, cells / 8192)) << "cells: " << cells;
        const auto &grid = editor->myTable_Editing->thisTable;
        EXPECT_EQ(grid.rows(), c.rows);
        EXPECT_EQ(grid.columns(), c.columns);
        EXPECT_EQ(grid.at(c.lastRow, c.lastColumn).toString(), c.lastCell);
        // The line after the last line end, where there is one, is empty.
        EXPECT_EQ(grid.at(c.rows - 1, c.columns - 1).toString(), c.rows > 1 ? QString() : c.lastCell);
        editor->setModified(false);
    }
}

TEST_F(EditorCommands, LongImportShowsItsProgressAndStopLeavesNoEditor)
{
    QByteArray text;
    // More than one step's worth of text, so that the import is still going when its progress is
    // looked at and Stop is clicked.
    while (text.size() < 2 * TextImport::Reader::kChunk)
        text += "a;b;c\n";
    makeFile(QStringLiteral("slow.txt"), text);
    SteppedClock clock(300000); // each step takes 0.3 s
    ShellHooks::Get().tableEditor.ImportTextFile(item(QStringLiteral("slow.txt")));
    // Held by a QPointer because Stop makes the editor go away by itself, and the end of the test
    // waits for just that.
    QPointer<TableEditorW> editor = newEditorShown(false);
    ASSERT_TRUE(editor);
    SlicedJob *job = editor->ImportJob();
    ASSERT_TRUE(job);
    VL_TRY_VERIFY(job->ProgressFrame->isVisible());
    EXPECT_EQ(job->ProgressST->text(), "Importing");
    EXPECT_GT(job->ProgressPGB->value(), 0);
    EXPECT_TRUE(QFile::exists(ShellTest::saveScreenshot(editor, QStringLiteral("tableeditor_importing"))));
    job->StopB->click();
    VL_TRY_VERIFY(editor.isNull()); // nothing imported: the empty editor went
}

} // namespace
