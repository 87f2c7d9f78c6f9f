// The table editor's files: reading and writing every kind of table file,
// the save folders, Save As, the close question, reloading a changed file and
// files that are not table files.
#include "tableeditorfixture.h"

#include "core/prompts.h"
#include "storage/openwindows.h"
#include "storage/tablefiles.h"
#include "ui/windows/windowinfoclass.h"

#include <QComboBox>
#include <QRegularExpression>

namespace {

using namespace TableEditorTest;
using Button = PromptBackend::Button;

// Writes table files, opens editors on them and checks what a save, a reload or a close leaves in
// the file and in the window. Alerts and file dialogs are answered from queues filled beforehand,
// so a test also shows which questions come up and in what order. Several tests change the file
// behind the editor's back: the editor is told of it, or finds out at a save or close, and must
// then choose between its own table and the file's. The file is read back as text or as tables, so
// a result does not rest on the editor's word alone.
class EditorFiles : public Fixture
{
protected:
    // The document without the editor's window placement, which a save adds.
    static QString withoutPlacement(QString xml)
    {
        // The dot has to match line ends as well, since the placement may be written over several
        // lines. The white space before it goes too, or its indentation would be left behind as a
        // difference.
        xml.remove(QRegularExpression(QStringLiteral("\\s*<WindowInfo[^>]*>.*</WindowInfo>"),
                                      QRegularExpression::DotMatchesEverythingOption));
        return xml;
    }
    // An editor on a file of 3 rows, a row added in it; then another program
    // writes the file with ">outside<" in its first cell.
    void editWhileAnotherProgramWrites(const QString &name, TableEditorW *&editor, FolderItemPtr &file)
    {
        // This set stays in the test's hands and plays the other program. The editor reads its own
        // copy from the file, so the two can drift apart: 4 rows in the editor, 3 in the file.
        auto tables = MultiTableClass::New();
        tables->AddUpdateTable(QStringLiteral("Loot"), table(3, "s"));
        file = writeMultiTable(name, tables);
        editor = editorOnFile(file);
        // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore
        // wrap the call in ASSERT_NO_FATAL_FAILURE, and the results come back through parameters
        // because ASSERT needs a function that returns void.
        ASSERT_TRUE(editor);
        editor->AddNewRow(true);
        // Marks the other program's version, so that a look for ">outside<" in the file tells
        // whose table it holds.
        tables->GetTableNamed(QStringLiteral("Loot"))->thisTable.set(0, 0, Variant(QStringLiteral("outside")));
        writeMultiTable(name, tables);
    }
    // A set with a table of named variables and a table with a column of script files. The spaces
    // around "Dex" are there on purpose: the test of padded names looks for them after a save.
    MultiTablePtr diceSet() const
    {
        auto set = MultiTableClass::New();
        auto variables = TableClass::New(2, 2);
        variables->SetColumnName(0, QStringLiteral("Variable Name"));
        variables->SetColumnName(1, QStringLiteral("Variable Value"));
        variables->thisTable.set(0, 0, Variant(QStringLiteral("Str")));
        variables->thisTable.set(0, 1, Variant(QStringLiteral("14")));
        // Spaces on both sides, to show that both are trimmed.
        variables->thisTable.set(1, 0, Variant(QStringLiteral("  Dex ")));
        variables->thisTable.set(1, 1, Variant(QStringLiteral("12")));
        auto scripts = TableClass::New(2, 2);
        scripts->SetColumnDataType(1, QStringLiteral("ScriptFileClass"));
        set->AddUpdateTable(QStringLiteral("Variables"), variables);
        set->AddUpdateTable(QStringLiteral("Scripts"), scripts);
        return set;
    }
};

// Reads back what the editor itself wrote and writes it again: the second document must equal the
// first, for a plain set, a generator and a dice set. The placement is left out of the comparison,
// since it describes the window and not the tables, but it must be in the file.
TEST_F(EditorFiles, ReadThenWriteKeepsAllButThePlacement)
{
    struct Case {
        const char *name;
        MultiTablePtr tables;
    };
    auto generator = MultiTableClass::New();
    generator->CreateDefaultGenerator();
    auto plain = MultiTableClass::New();
    plain->AddUpdateTable(QStringLiteral("Weapons"), table(3, "isdb"));
    plain->AddUpdateTable(QStringLiteral("Armour"), table(2, "ds"));
    for (const Case &c : {Case{"multi-table", plain}, Case{"generator", generator}, Case{"dice set", diceSet()}}) {
        SCOPED_TRACE(c.name);
        const FolderItemPtr file = writeMultiTable(QString::fromLatin1(c.name) + ".xml", c.tables);
        TableEditorW *editor = editorOnFile(file);
        ASSERT_TRUE(editor);
        ASSERT_TRUE(editor->WriteFile()); // once: the header gains its data set
        // Taken after the first save, not from the file as the test wrote it, because that save
        // adds to the header.
        const QString first = text(file);
        ASSERT_TRUE(editor->ReadFile(QString()));
        ASSERT_TRUE(editor->WriteFile());
        EXPECT_EQ(withoutPlacement(text(file)), withoutPlacement(first));
        EXPECT_TRUE(text(file).contains(QStringLiteral("WindowInfo")));
        EXPECT_TRUE(text(file).contains(QStringLiteral("MultiTableFile")));
    }
}

// An editor given a lone table must save it as one and not wrap it in a set, so on reopening there
// is no set at all.
TEST_F(EditorFiles, ASingleTableFileIsWrittenAsATable)
{
    auto editor = editorOn(table(3, "is"));
    // Given directly, so that the write has a file to go to and no dialog comes up.
    editor->myFile_Edit = tableFile(QStringLiteral("Single.xml"));
    ASSERT_TRUE(editor->WriteFile());
    TableEditorW *reopened = editorOnFile(editor->myFile_Edit);
    ASSERT_TRUE(reopened);
    EXPECT_FALSE(reopened->myMultiTable_Editing);
    EXPECT_EQ(reopened->myTable_Editing->NumRows(), 3);
    // List row 3 is data row 1, below the type and name rows, and its integer is 1.
    EXPECT_EQ(cell(reopened, 3, 0), "1");
    EXPECT_TRUE(text(editor->myFile_Edit).contains(QStringLiteral("\"TableFile\"")) ||
                text(editor->myFile_Edit).contains(QStringLiteral(">TableFile<")));
}

// A child whose type the editor doesn't know must survive a save, or opening and saving a file
// would lose whatever else was kept in it. The child is put in as text, just before the root's
// end.
TEST_F(EditorFiles, ChildrenOfUnknownKindAreWrittenBack)
{
    auto tables = MultiTableClass::New();
    tables->AddUpdateTable(QStringLiteral("Only"), table(1, "s"));
    const FolderItemPtr file = writeMultiTable(QStringLiteral("Extra.xml"), tables);
    QString xml = text(file);
    xml.replace(QStringLiteral("</Root>"),
                QStringLiteral("<Later Type=\"FutureThing\"><Shade>blue</Shade></Later></Root>"));
    writeFileAt(file->NativePath(), xml.toUtf8());
    TableEditorW *editor = editorOnFile(file);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->WriteFile());
    EXPECT_TRUE(text(file).contains(QStringLiteral("FutureThing")));
    EXPECT_TRUE(text(file).contains(QStringLiteral("<Shade>blue</Shade>")) || text(file).contains(QStringLiteral("blue")));
}

// The name is written with its spaces, and after opening and saving the file holds it without
// them. Both checks are needed: the first alone would also pass if the name were lost.
TEST_F(EditorFiles, PaddedVariableNameComesBackTrimmed)
{
    const FolderItemPtr file = writeMultiTable(QStringLiteral("Set.xml"), diceSet(), 2);
    TableEditorW *editor = editorOnFile(file, QStringLiteral("Variables"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->myCurrentMultiTable, "Variables");
    ASSERT_TRUE(editor->WriteFile());
    EXPECT_FALSE(text(file).contains(QStringLiteral("  Dex ")));
    EXPECT_TRUE(text(file).contains(QStringLiteral(">Dex<")));
}

// The reader must go by what a child holds and not by its tag, so the same document is given other
// tag names and has to open as before.
TEST_F(EditorFiles, ChildrenNamedGeneralInfoAndTablesReadAsObjects)
{
    auto tables = MultiTableClass::New();
    tables->AddUpdateTable(QStringLiteral("Loot"), table(2, "s"));
    const FolderItemPtr file = writeMultiTable(QStringLiteral("Named.xml"), tables);
    QString xml = text(file);
    // The dice-set writer names its children by what they hold.
    const int first = xml.indexOf(QStringLiteral("<Object"));
    // The order of these four matters. The header is the first child, so the first opening and
    // first closing tags are its own. Once they are renamed, the next opening tag belongs to the
    // tables, and the last closing tag is used for them because objects inside may close earlier.
    // The 7 and the 9 are the lengths of "<Object" and "</Object>".
    xml.replace(first, 7, QStringLiteral("<GeneralInfo"));
    xml.replace(xml.indexOf(QStringLiteral("</Object>")), 9, QStringLiteral("</GeneralInfo>"));
    xml.replace(xml.indexOf(QStringLiteral("<Object")), 7, QStringLiteral("<Tables"));
    xml.replace(xml.lastIndexOf(QStringLiteral("</Object>")), 9, QStringLiteral("</Tables>"));
    writeFileAt(file->NativePath(), xml.toUtf8());
    TableEditorW *editor = editorOnFile(file);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->myCurrentMultiTable, "Loot");
    EXPECT_TRUE(editor->myGeneralinfo_Edit);
}

// A sub-table is found whatever the case of the name asked for, and the editor then goes by the
// name as asked: "ARMOUR" shows the 4 rows of "Armour". A name that isn't there, or none, falls
// back to the first table. Opening must not mark the window in any of these cases.
TEST_F(EditorFiles, SubTableNameInOtherCaseSelectsItAndKeepsTheCaseGiven)
{
    auto tables = MultiTableClass::New();
    tables->AddUpdateTable(QStringLiteral("Weapons"), table(1, "s"));
    tables->AddUpdateTable(QStringLiteral("Armour"), table(4, "s"));
    const FolderItemPtr file = writeMultiTable(QStringLiteral("Gear.xml"), tables);
    struct Case {
        const char *asked;
        const char *current;
        int rows;
    };
    for (const Case &c : {Case{"ARMOUR", "ARMOUR", 4}, Case{"Nothing", "Weapons", 1}, Case{"", "Weapons", 1}}) {
        SCOPED_TRACE(c.asked);
        TableEditorW *editor = editorOnFile(file, QString::fromLatin1(c.asked));
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->myCurrentMultiTable, c.current);
        EXPECT_EQ(editor->myTable_Editing->NumRows(), c.rows);
        EXPECT_EQ(editor->Title(), "Table Editor: Gear.xml");
        EXPECT_FALSE(editor->Modified());
    }
}

// What can't be read must be refused with a message and must leave the file byte for byte as it
// was. The table that is too large is the exception: the editor opens, but with no rows and
// unmarked.
TEST_F(EditorFiles, FilesThatAreNoTableFilesOpenNoEditor)
{
    struct Case {
        const char *name;
        QByteArray contents;
        bool opens; // a table too large is refused by the table, which then holds nothing
    };
    // A well-formed table whose only trouble is its size, so that the limit is tested and not the
    // reading of XML.
    const QByteArray big = "<Root><Object Type=\"Table\"><NumRows Type=\"Integer\">99999999</NumRows>"
                           "<NumColumns Type=\"Integer\">99999999</NumColumns></Object></Root>";
    // The binary text is given with its length, 4 bytes and the 6 of "<Root>", because it starts
    // with a zero byte that would otherwise end it.
    for (const Case &c : {Case{"not xml", "this is no XML at all", false},
                          Case{"no table", "<Root><Object Type=\"GeneralInfo\"></Object></Root>", false},
                          Case{"dtd", "<?xml version=\"1.0\"?><!DOCTYPE Root [<!ENTITY e \"x\">]><Root>&e;</Root>", false},
                          Case{"too large", big, true},
                          Case{"binary", QByteArray("\x00\x01\xff\xfe<Root>", 10), false}}) {
        SCOPED_TRACE(c.name);
        Prompts::ConsoleMessages().clear();
        // Not each case asks, and the number of questions may differ, so there are answers to
        // spare. What is left over is cleared at the end of the turn.
        prompts->alertAnswers.assign(4, Button::Dismissed); // a repair offer may come
        const FolderItemPtr file = tableFile(QStringLiteral("Bad.xml"));
        writeFileAt(file->NativePath(), c.contents);
        auto *editor = track(new TableEditorW());
        EXPECT_EQ(editor->Constructor(file, QString()), c.opens);
        QCoreApplication::processEvents();
        EXPECT_FALSE(Prompts::ConsoleMessages().isEmpty());
        if (c.opens) {
            EXPECT_EQ(editor->myTable_Editing->NumRows(), 0);
            EXPECT_FALSE(editor->Modified());
        }
        // Compared as bytes, so that even a rewrite with the same meaning would show.
        EXPECT_EQ(readFileAt(file->NativePath()), c.contents); // nothing written
        prompts->alertAnswers.clear();
        prompts->alerts.clear();
    }
}

TEST_F(EditorFiles, HeaderWithoutATableIsRefusedAsAnInvalidFile)
{
    // Opened as an empty table, a save would overwrite whatever the file is.
    auto header = std::make_shared<GeneralinfoClass>();
    // The header says this is a table file, but no table follows it. The header's word alone must
    // not be enough to open the file.
    header->FileType = QStringLiteral("TableFile");
    const FolderItemPtr file = tableFile(QStringLiteral("HeaderOnly.xml"));
    QDomDocument doc;
    QDomNode root = doc.appendChild(doc.createElement(QStringLiteral("Root")));
    XMLmodule::ToXML(Variant(header), root, doc, QStringLiteral("Object"), 1, true);
    ASSERT_TRUE(XMLmodule::vl_WriteXML(doc, file));
    const QByteArray before = readFileAt(file->NativePath());
    // Emptied after the file is written, so that the message looked for below must come from the
    // attempt to open it.
    Prompts::ConsoleMessages().clear();
    auto *editor = track(new TableEditorW());
    EXPECT_FALSE(editor->Constructor(file, QString()));
    EXPECT_TRUE(ShellTest::console().join(u'|').contains(QStringLiteral("VL does not know what type of file this is:")))
        << ShellTest::console().join(u'|').toStdString();
    EXPECT_EQ(readFileAt(file->NativePath()), before);
}

// The path is made but no file is written there. The count of open windows is taken before the
// editor exists, so the failed editor must be gone from it once the events have run.
TEST_F(EditorFiles, MissingFileShowsTheWarningAndLeavesNoWindow)
{
    const int before = OpenWindows::instance().count();
    auto *editor = track(new TableEditorW());
    EXPECT_FALSE(editor->Constructor(tableFile(QStringLiteral("Gone.xml")), QString()));
    QCoreApplication::processEvents();
    EXPECT_EQ(OpenWindows::instance().count(), before);
    EXPECT_FALSE(Prompts::ConsoleMessages().isEmpty());
}

// A reload that fails halfway must not cost the user the table on show: the added row, the mark
// and the chosen sub-table all stay.
TEST_F(EditorFiles, FailedReloadKeepsTheTableAndTheMark)
{
    auto tables = MultiTableClass::New();
    tables->AddUpdateTable(QStringLiteral("Loot"), table(3, "s"));
    const FolderItemPtr file = writeMultiTable(QStringLiteral("Reload.xml"), tables);
    TableEditorW *editor = editorOnFile(file);
    ASSERT_TRUE(editor);
    editor->AddNewRow(true);
    // Not XML any more, so the reload the user agrees to can't succeed.
    writeFileAt(file->NativePath(), "broken <");
    prompts->alertAnswers = {Button::Action, Button::Dismissed}; // reset? yes; then the repair offer
    // The notice and the reload are separate steps: the notice only records that the file changed,
    // and the question comes when the window is next activated.
    editor->CacheChanged(file);
    editor->Event_Activate();
    EXPECT_EQ(editor->myTable_Editing->NumRows(), 4);
    EXPECT_TRUE(editor->Modified());
    EXPECT_EQ(editor->myCurrentMultiTable, "Loot");
}

// With nothing to lose in the editor there is nothing to ask: the file's 7 rows replace the 3 on
// show without an alert.
TEST_F(EditorFiles, ChangedFileReloadsSilentlyWhenNotModified)
{
    auto tables = MultiTableClass::New();
    tables->AddUpdateTable(QStringLiteral("Loot"), table(3, "s"));
    const FolderItemPtr file = writeMultiTable(QStringLiteral("Changed.xml"), tables);
    TableEditorW *editor = editorOnFile(file);
    ASSERT_TRUE(editor);
    tables->GetTableNamed(QStringLiteral("Loot"))->Resize(7, 1);
    writeMultiTable(QStringLiteral("Changed.xml"), tables);
    // Paths are compared with their case, so the same path in capitals is not taken for the file
    // being edited.
    EXPECT_FALSE(editor->IsEditingCacheFile(FolderItem::fromPath(file->AbsolutePath().toUpper())));
    editor->CacheChanged(file);
    // The change is only noted so far. The new rows are read when the window is activated, which
    // is why the rows are checked after that call.
    EXPECT_TRUE(editor->CacheHasChanged());
    editor->Event_Activate();
    EXPECT_EQ(editor->myTable_Editing->NumRows(), 7);
    EXPECT_TRUE(prompts->alerts.empty());
}

// Another program wrote the file while the editor's table was changed: the
// close asks first whether to take the file's table, naming the file, over
// the editor. Yes keeps the file and closes; No leads to the save question,
// whose Save writes the editor's table; Escape there, or Cancel at the save
// question, leaves the window with nothing chosen, so the next close asks
// both again.
TEST_F(EditorFiles, AFileWrittenByAnotherProgramIsAskedAboutAtEachClose)
{
    struct Case {
        const char *name;
        // The outer list has one entry for each close, the inner one the answers in the order the
        // questions come: "no, cancel; then yes" is two closes, with two questions at the first
        // and one at the second.
        QList<QList<Button>> closes; // the answers of each close, in turn
        bool keepsTheOtherProgramsTable;
    };
    const QString reset = QStringLiteral("The file for this table has changed.  Reset this table to its file's information?");
    const QString save = QStringLiteral("Do you want to save changes to Outside.xml before closing?");
    // The same button means different things at the two questions. At the first, Action is Yes,
    // Cancel is No and Dismissed is Escape; at the second, Action is Save, Alternate is Don't Save
    // and Cancel keeps the window open.
    const Case cases[] = {
        {"yes", {{Button::Action}}, true},
        {"no, save", {{Button::Cancel, Button::Action}}, false},
        {"no, don't save", {{Button::Cancel, Button::Alternate}}, true},
        {"no, cancel; then yes", {{Button::Cancel, Button::Cancel}, {Button::Action}}, true},
        {"no, cancel; then no, save", {{Button::Cancel, Button::Cancel}, {Button::Cancel, Button::Action}}, false},
        {"escape; then escape; then yes", {{Button::Dismissed}, {Button::Dismissed}, {Button::Action}}, true},
        {"escape; then no, save", {{Button::Dismissed}, {Button::Cancel, Button::Action}}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TableEditorW *editor = nullptr;
        FolderItemPtr file;
        ASSERT_NO_FATAL_FAILURE(editWhileAnotherProgramWrites(QStringLiteral("Outside.xml"), editor, file));
        // A close that goes through may delete the editor, and the turns after it must be able to
        // tell.
        QPointer<TableEditorW> alive(editor);
        for (int i = 0; i < c.closes.size(); ++i) {
            SCOPED_TRACE(i);
            // An earlier close that wrongly went through would make the later ones meaningless, so
            // the test stops here.
            ASSERT_TRUE(alive && alive->isVisible()) << "closed before its last close";
            prompts->alerts.clear();
            prompts->alertAnswers.assign(c.closes[i].begin(), c.closes[i].end());
            alive->close();
            QCoreApplication::processEvents();
            QStringList asked;
            for (const auto &alert : prompts->alerts)
                asked << alert.message;
            // The number of answers tells which questions should come: one answer means the first
            // question ended the matter, two mean that No led on to the save question.
            EXPECT_EQ(asked, (c.closes[i].size() == 1 ? QStringList{reset} : QStringList{reset, save}))
                << "every close asks both again";
            ASSERT_FALSE(prompts->alerts.empty());
            EXPECT_EQ(prompts->alerts[0].parent, editor) << "over the editor";
            EXPECT_TRUE(prompts->alerts[0].explanation.contains(QStringLiteral("Outside.xml")));
            // No answer may be left, or a question that was expected did not come.
            EXPECT_TRUE(prompts->alertAnswers.empty());
            const bool last = i + 1 == c.closes.size();
            // Only the last close of a case may take the window away.
            EXPECT_EQ(alive && alive->isVisible(), !last);
            if (!last)
                EXPECT_TRUE(text(file).contains(QStringLiteral(">outside<"))) << "nothing written yet";
        }
        EXPECT_EQ(text(file).contains(QStringLiteral(">outside<")), c.keepsTheOtherProgramsTable);
        MultiTablePtr read;
        GeneralinfoPtr header;
        // Read back from the file, where the rows tell the versions apart: 3 are the other
        // program's, 4 are the editor's with its added row.
        ASSERT_TRUE(FileNames_PathsModule::ReadMultiTable(file, read, header, Variant()));
        EXPECT_EQ(read->GetTableNamed(QStringLiteral("Loot"))->NumRows(), c.keepsTheOtherProgramsTable ? 3 : 4);
    }
}

// Save (Ctrl+S) asks the same before it writes over another program's
// write: Yes takes the file's table and writes nothing, No writes the
// editor's, Escape does nothing; the next save asks again unless the file
// holds the editor's table by then.
TEST_F(EditorFiles, ASaveAsksBeforeWritingOverAFileWrittenElsewhere)
{
    struct Case {
        const char *name;
        Button answer;
        bool written;
        bool reloaded;
    };
    // The save returns true only when it wrote. Yes therefore gives false although the question
    // was settled, just as Escape does; the rows and the mark tell the two apart.
    for (const Case &c : {Case{"yes", Button::Action, false, true}, Case{"no", Button::Cancel, true, false},
                          Case{"escape", Button::Dismissed, false, false}}) {
        SCOPED_TRACE(c.name);
        TableEditorW *editor = nullptr;
        FolderItemPtr file;
        ASSERT_NO_FATAL_FAILURE(editWhileAnotherProgramWrites(QStringLiteral("Saved.xml"), editor, file));
        const QString before = text(file);
        prompts->alerts.clear();
        prompts->alertAnswers = {c.answer};
        EXPECT_EQ(editor->_FileSave_Action(), c.written);
        ASSERT_EQ(prompts->alerts.size(), 1u);
        EXPECT_EQ(prompts->alerts[0].message,
                  QStringLiteral("The file for this table has changed.  Reset this table to its file's information?"));
        EXPECT_EQ(text(file) == before, !c.written);
        // The file's table has 3 rows, the editor's has 4. Only Yes brings in the file's.
        EXPECT_EQ(editor->myTable_Editing->NumRows(), c.reloaded ? 3 : 4);
        // The mark goes when the editor and the file agree again, whichever of them gave way.
        // After Escape they still differ, so it stays.
        EXPECT_EQ(editor->Modified(), !c.written && !c.reloaded);
        // The next save: asked again only while the file still is another's.
        prompts->alerts.clear();
        // Only Escape leaves the matter open. After Yes or No the file holds the table the editor
        // shows, and the next save goes straight through.
        const bool askedAgain = !c.written && !c.reloaded;
        if (askedAgain)
            prompts->alertAnswers = {Button::Dismissed};
        // Marked again in each case, so that the second save starts from the same state whatever
        // the first one did.
        editor->setModified(true);
        EXPECT_EQ(editor->_FileSave_Action(), !askedAgain);
        EXPECT_EQ(prompts->alerts.size(), askedAgain ? 1u : 0u);
        editor->setModified(false);
        editor->close();
    }
}

// The location set for the editor counts for Save only. Save As starts in the folder for tables,
// even for a generator.
TEST_F(EditorFiles, SaveProposesTheLocationsFolderAndSaveAsTableData)
{
    auto generator = MultiTableClass::New();
    generator->CreateDefaultGenerator();
    auto *editor = track(new TableEditorW());
    editor->Constructor(generator, nullptr, QStringLiteral("Generator Table"), QString(), nullptr);
    editor->SetDefaultSaveLocation(QStringLiteral("Generators"));
    // A null answer is a dialog that was cancelled. Both saves then return false, and the dialogs
    // recorded are what is checked.
    prompts->fileAnswers = {nullptr, nullptr};
    EXPECT_FALSE(editor->_FileSave_Action());
    EXPECT_FALSE(editor->_FileSaveAs_Action());
    ASSERT_EQ(prompts->fileDialogs.size(), 2u);
    EXPECT_EQ(prompts->fileDialogs[0].initialFolder->AbsolutePath(),
              FileNames_PathsModule::GeneratorsDataFolder(QStringLiteral("User_Data"))->AbsolutePath());
    EXPECT_EQ(prompts->fileDialogs[1].initialFolder->AbsolutePath(),
              FileNames_PathsModule::TableDataFolder(QStringLiteral("User_Data"))->AbsolutePath());
    EXPECT_EQ(prompts->fileDialogs[0].suggestedName, "Untitled.xml");
    EXPECT_EQ(prompts->fileDialogs[0].promptText, "Please enter the filename for this Table.");
}

// Save As may take on the new file only after it has been written. When the write fails, the
// editor still belongs to the old file, shows its name and stays marked, so the next save goes
// where the user expects.
TEST_F(EditorFiles, FailedSaveAsKeepsFileTitleAndMark)
{
    auto tables = MultiTableClass::New();
    tables->AddUpdateTable(QStringLiteral("Loot"), table(3, "s"));
    const FolderItemPtr file = writeMultiTable(QStringLiteral("Kept.xml"), tables);
    TableEditorW *editor = editorOnFile(file);
    ASSERT_TRUE(editor);
    editor->AddNewRow(true);
    // A folder stands where the new file would go: the write fails.
    makeFolder(QStringLiteral("VellomarData/User_Data/TableData/Blocked.xml"));
    prompts->fileAnswers = {tableFile(QStringLiteral("Blocked.xml"))};
    // Enough answers for the alerts a failed write may bring; the rest are dropped at the end.
    prompts->alertAnswers.assign(3, Button::Dismissed);
    EXPECT_FALSE(editor->_FileSaveAs_Action());
    EXPECT_EQ(editor->myFile_Edit->AbsolutePath(), file->AbsolutePath());
    EXPECT_EQ(editor->Title(), "Table Editor: Kept.xml");
    EXPECT_TRUE(editor->Modified());
    prompts->alertAnswers.clear();
}

// An unmarked window closes without a question. With Save chosen, the close depends on the file
// dialog too: cancelling it saves nothing, so the window must stay, as it does for Cancel.
TEST_F(EditorFiles, CloseQuestionMatrix)
{
    struct Case {
        const char *name;
        bool modified;
        QList<Button> answers;
        bool fileChosen;
        bool staysOpen;
    };
    // PromptForSave: Action "Save", Alternate "Don't Save", Cancel.
    for (const Case &c : {Case{"unmodified", false, {}, false, false},
                          Case{"save, dialog cancelled", true, {Button::Action}, false, true},
                          Case{"save to a file", true, {Button::Action}, true, false},
                          Case{"don't save", true, {Button::Alternate}, false, false},
                          Case{"cancel", true, {Button::Cancel}, false, true}}) {
        SCOPED_TRACE(c.name);
        prompts->alerts.clear();
        prompts->alertAnswers.assign(c.answers.begin(), c.answers.end());
        TableEditorW *editor = editorOn(table(2, "s"));
        editor->setModified(c.modified);
        // The test of the mark comes first because the unmodified case has no answers, and first()
        // must not be called on an empty list.
        if (c.modified && c.answers.first() == Button::Action)
            prompts->fileAnswers = {c.fileChosen ? tableFile(QStringLiteral("Closed.xml")) : nullptr};
        QPointer<TableEditorW> alive(editor);
        editor->close();
        QCoreApplication::processEvents();
        // The pointer is checked before the window is asked, since a closed editor may be deleted
        // already.
        EXPECT_EQ(bool(alive) && alive->isVisible(), c.staysOpen);
        if (c.modified) {
            ASSERT_EQ(prompts->alerts.size(), 1u);
            // A table without a file is named by the window's title with ".xml" added.
            EXPECT_EQ(prompts->alerts[0].message,
                      "Do you want to save changes to Table Editor: Untitled.xml before closing?");
        } else {
            EXPECT_TRUE(prompts->alerts.empty());
        }
        // Windows that were kept open are unmarked and closed, so that this close asks nothing and
        // the next case starts with none left over.
        if (alive) {
            alive->setModified(false);
            alive->close();
        }
    }
}

// The set has no file yet, so Save asks for one and takes the queued answer. The title then
// follows the new file, and the 4 rows, 3 and the added one, are read from disk.
TEST_F(EditorFiles, SaveWritesAndClearsTheMark)
{
    auto tables = MultiTableClass::New();
    tables->AddUpdateTable(QStringLiteral("Loot"), table(3, "s"));
    TableEditorW *editor = editorOnTables(tables);
    prompts->fileAnswers = {tableFile(QStringLiteral("Loot.xml"))};
    editor->AddNewRow(true);
    ASSERT_TRUE(editor->_FileSave_Action());
    EXPECT_FALSE(editor->Modified());
    EXPECT_EQ(editor->Title(), "Table Editor: Loot.xml");
    MultiTablePtr read;
    GeneralinfoPtr header;
    ASSERT_TRUE(FileNames_PathsModule::ReadMultiTable(tableFile(QStringLiteral("Loot.xml")), read, header, Variant()));
    EXPECT_EQ(read->GetTableNamed(QStringLiteral("Loot"))->NumRows(), 4);
    EXPECT_EQ(header->FileType, "MultiTableFile");
}

TEST_F(EditorFiles, EveryShapeTheEditorSavesReopensEqual)
{
    // Rows and columns deleted with the editor's own commands, down to none.
    WindowInfoClass::RegisterClassTag(); // the placement the editor saves, as the program has it
    // Sixteen shapes from 0 x 0 to 3 x 3, each cut down from a table of 3 x 3. The empty ones
    // matter most: a table with columns but no rows, or rows but no columns, must come back with
    // both counts.
    for (int rows = 0; rows <= 3; ++rows) {
        for (int columns = 0; columns <= 3; ++columns) {
            SCOPED_TRACE(QStringLiteral("%1 x %2").arg(rows).arg(columns).toStdString());
            auto tables = MultiTableClass::New();
            tables->AddUpdateTable(QStringLiteral("Shape"), table(3, "isd"));
            TableEditorW *editor = editorOnTables(tables, QStringLiteral("Shape"));
            while (editor->myTable_Editing->NumRows() > rows) {
                // Each delete asks once and uses up one answer, so a new one is queued every time
                // round. Without it the delete would not go ahead and the loop would not end.
                prompts->alertAnswers = {Button::Action};
                // The argument is a list row: 2 is the first row of data below the two headings,
                // so it is there as long as the table has a row left.
                editor->DeleteRow(2);
            }
            while (editor->myTable_Editing->NumColumns() > columns) {
                prompts->alertAnswers = {Button::Action};
                editor->DeleteColumn(0);
            }
            ASSERT_EQ(editor->myTable_Editing->NumRows(), rows);
            ASSERT_EQ(editor->myTable_Editing->NumColumns(), columns);
            const FolderItemPtr file = tableFile(QStringLiteral("Shape%1x%2.xml").arg(rows).arg(columns));
            prompts->fileAnswers = {file};
            ASSERT_TRUE(editor->_FileSave_Action());
            // Holds on to the table as it was saved, to compare with the one read from the file.
            const TablePtr saved = editor->myTable_Editing;
            // Emptied just before the file is opened again, so that any message found later comes
            // from reading it.
            TestConsole::Clear();
            TableEditorW *reopened = editorOnFile(file, QStringLiteral("Shape"));
            ASSERT_TRUE(reopened);
            ASSERT_TRUE(reopened->myTable_Editing);
            EXPECT_EQ(reopened->myTable_Editing->NumRows(), rows);
            EXPECT_EQ(reopened->myTable_Editing->NumColumns(), columns);
            // Compared on their own as well, since in a table without rows the columns are all
            // there is to get wrong.
            EXPECT_EQ(reopened->myTable_Editing->columnNames(), saved->columnNames());
            EXPECT_TRUE(reopened->myTable_Editing->Equals_TableClass(*saved));
            // The counts shown in the window must follow the table, down to "0" when nothing is
            // left.
            EXPECT_EQ(reopened->nRowsST->text(), QString::number(rows));
            EXPECT_EQ(reopened->nColumnsST->text(), QString::number(columns));
            EXPECT_TRUE(ShellTest::console().isEmpty()) << ShellTest::console().join(u'|').toStdString();
            EXPECT_TRUE(prompts->alertAnswers.empty());
            editor->close();
            reopened->close();
        }
    }
}

} // namespace
