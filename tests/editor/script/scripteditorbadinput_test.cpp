// Hostile input to the script editor: huge scripts and word files, NUL
// characters, library lists naming paths, the script itself or a thousand
// missing files, ten thousand library files and a folder link loop. Each
// gives its message or default; nothing crashes or hangs.
#include "scripteditortestsupport.h"

#include "editor/autocompleteoptions.h"
#include "ui/controls/vl_listbox.h"

#include <QLabel>

namespace {

using namespace ScriptEditorTest;

class ScriptBadInput : public Fixture
{
};

TEST_F(ScriptBadInput, HundredThousandLineScriptOpensAndChecks)
{
    QString text;
    text.reserve(100000 * 24);
    // One arg call fills both marks, so the eighth line reads "Dim v7 As Integer = 7". Every line
    // compiles, and the names differ so that none is declared twice.
    for (int i = 0; i < 100000; ++i)
        text += QStringLiteral("Dim v%1 As Integer = %1\r").arg(i);
    text += QStringLiteral("Dim bad As Integer = \"x\"");
    ScriptEditor_Container *pane = openScript(text);
    EXPECT_EQ(pane->ScriptEF->LineCount(), 100001);
    pane->CheckForErrors();
    EXPECT_EQ(pane->MessageST->text(), QStringLiteral("Check Failed: There are Errors in the Script!"));
    ASSERT_EQ(pane->ErrorListLB->ListCount(), 1);
    EXPECT_EQ(pane->ErrorListLB->Cell(0, 0), QStringLiteral("Error on line [100001]"));
}

TEST_F(ScriptBadInput, NulCharactersAreKeptAndReportedByTheCheck)
{
    // The NUL sits after the closing quote, in the code itself rather than in a string. The test
    // asks only that the check says something, not which verdict it gives.
    ScriptEditor_Container *pane = openScript(QStringLiteral("Print \"a\"") + QChar(0) + QStringLiteral("b"));
    pane->CheckForErrors();
    EXPECT_FALSE(pane->MessageST->text().isEmpty());
    // The script has no file yet, so WriteFile asks for a name; the answer must be waiting before
    // the call.
    prompts->textAnswers.push_back({QStringLiteral("Nul"), QStringLiteral("Okay")});
    ASSERT_TRUE(documentOf(pane)->WriteFile());
    EXPECT_TRUE(exists(QStringLiteral("VellomarData/User_Data/Scripts/Nul.xml")));
}

TEST_F(ScriptBadInput, LibraryListsNamingPathsItselfOrMissingFilesStillCheckAndFlatten)
{
    writeScript(QStringLiteral("Outside"), QStringLiteral("Sub Leak()\rEnd Sub"));
    // The first two names try to climb out of the library folder to the script written above.
    QStringList libraries{QStringLiteral("../Outside"), QStringLiteral("../../../User_Data/Scripts/Outside"),
                          QStringLiteral("Self")};
    for (int i = 0; i < 1000; ++i)
        libraries.append(QStringLiteral("Missing%1").arg(i));
    // This library lists itself, so following library lists must stop at one already taken or the
    // check would never end.
    writeScript(QStringLiteral("Self"), QStringLiteral("Print 1"), {QStringLiteral("Self")}, true);
    const FolderItemPtr file = writeScript(QStringLiteral("Odd"), QStringLiteral("Leak"), libraries);
    ScriptEditor_Container *pane = openDocument(file);
    pane->CheckForErrors();
    // "Leak" is defined only outside the library folders: it is not found.
    EXPECT_EQ(pane->MessageST->text(), QStringLiteral("Check Failed: There are Errors in the Script!"));
    // FlattenScript asks where to write; this is the answer it gets.
    prompts->fileAnswers.push_back(dataItem(QStringLiteral("User_Data/Scripts/OddFlat.xml")));
    pane->FlattenScript();
    const QByteArray flat = readFile(QStringLiteral("VellomarData/User_Data/Scripts/OddFlat.xml"));
    EXPECT_FALSE(flat.contains("Sub Leak()"));
    // The one library that can be found is still written into the flat script, even though more
    // than a thousand names around it lead nowhere.
    EXPECT_TRUE(flat.contains("Print 1"));
}

TEST_F(ScriptBadInput, ThousandLibrariesFoundNowhereCheckWithoutAMessageOrBeep)
{
    // No data set has a Scripts/Libraries folder.
    QStringList libraries;
    // The bound is inclusive, which makes 1001 names.
    for (int i = 0; i <= 1000; ++i)
        libraries.append(QStringLiteral("Nowhere%1").arg(i));
    const FolderItemPtr file = writeScript(QStringLiteral("Lonely"), QStringLiteral("Print \"alone\""), libraries);
    // The point of the test is the missing folder, not just missing files, so make sure nothing
    // has created it.
    ASSERT_FALSE(exists(QStringLiteral("VellomarData/User_Data/Scripts/Libraries")));
    ScriptEditor_Container *pane = openDocument(file);
    // Cleared after the pane has opened, so that only what the check itself prints or beeps is
    // counted.
    TestConsole::Clear();
    beeps = 0;
    pane->CheckForErrors();
    EXPECT_EQ(pane->MessageST->text(), QStringLiteral("Check Passed: No Errors!"));
    EXPECT_EQ(TestConsole::All(), QStringList());
    EXPECT_EQ(beeps, 0);
}

TEST_F(ScriptBadInput, HundredThousandWordsLoad)
{
    QString cells;
    for (int i = 0; i < 100000; ++i)
        cells += QStringLiteral("<Value Type=\"String\">Word%1</Value>").arg(i);
    // The row and column numbers are last indexes, not counts: 99999 and 0 stand for 100000 rows
    // of one column, one for each cell.
    makeFile(QStringLiteral("VellomarData/Main_Data/TableData/ScriptsAutoCompleteList.xml"),
             QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><Tables Type=\"MultiTable\">"
                            "<subtable Type=\"Table\"><Name Type=\"String\">RB_Master_List</Name>"
                            "<NumRows Type=\"Integer\">99999</NumRows><NumColumns Type=\"Integer\">0</NumColumns>%1"
                            "</subtable></Tables></Root>")
                 .arg(cells)
                 .toUtf8());
    ScriptEditor_Container *pane = openScript(QString());
    const auto options = pane->ScriptEF_AutocompleteOptionsForPrefix(QStringLiteral("Word9999"));
    ASSERT_TRUE(options);
    // "Word9999" itself and the ten words from "Word99990" to "Word99999".
    EXPECT_EQ(options->Options.size(), 11);
}

TEST_F(ScriptBadInput, TenThousandLibraryFilesAndALinkLoopBuildAFiniteMenu)
{
    const QString folder = dataPath(QStringLiteral("User_Data/Scripts/Libraries"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int i = 0; i < 10000; ++i) {
        // The files stay empty; a library is listed in the menu without having any valid content.
        QFile f(folder + QStringLiteral("/L%1.xml").arg(i));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Inner")));
    // Following this link leads back to the folder that holds it, and each round would add the ten
    // thousand files again.
    ASSERT_TRUE(QFile::link(folder, folder + QStringLiteral("/Inner/Loop")));
    ScriptEditor_Container *pane = openScript(QString());
    const std::unique_ptr<QMenu> menu = pane->BuildLibrariesMenu();
    const QStringList lines = menuLines(*menu);
    EXPECT_GE(lines.size(), 10000);
    // Leaves room for fewer than a hundred lines besides the files. A single extra pass through
    // the link would bring the count to about twenty thousand.
    EXPECT_LT(lines.size(), 10100);
}

} // namespace
