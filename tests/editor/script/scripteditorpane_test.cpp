// The pane's editor: settings from the preferences, the syntax file, the
// completion words by context, the Tab rule, the caret status and symbols,
// the scroll bars and the splitters.
#include "scripteditortestsupport.h"

#include "core/xmlpreferences.h"
#include "editor/autocompleteoptions.h"
#include "editor/patrie.h"
#include "editor/widgets/editfieldcontrols.h"
#include "ui/controls/vl_listbox.h"
#include "ui/splitter/smartsplitterwidget.h"

#include <QScrollBar>

namespace {

using namespace ScriptEditorTest;

// Opens script panes in real windows through the shared fixture and checks what the user would
// see: settings, completion words, Tab, status strip, symbols, error check, saving, scroll bars
// and splitter. Preferences and data files are prepared before the pane opens, because the pane
// takes them in while it is being set up. Carets and selections are then set on the editor field,
// and the strip is read after the event loop has turned. Tests that need symbols call settle
// first, since those come from the idle highlighter.
class ScriptPane : public Fixture
{
protected:
    // The words a prefix completes to in the pane.
    static QStringList words(ScriptEditor_Container *pane, const QString &prefix)
    {
        // A null result becomes the single word <nil>, so a test can tell "no options at all" from
        // options whose list is empty.
        const auto options = pane->ScriptEF_AutocompleteOptionsForPrefix(prefix);
        return options ? options->Options : QStringList{QStringLiteral("<nil>")};
    }
    void writeWordFile(const QString &tables)
    {
        // Takes the place of the shipped word list that SetUp copied, so call it before the pane
        // opens. The tables go in as raw XML between the fixed head and tail.
        makeFile(QStringLiteral("VellomarData/Main_Data/TableData/ScriptsAutoCompleteList.xml"),
                 (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><GeneralInfo Type=\"GeneralInfo\">"
                                 "<FileType Type=\"String\">MultiTableFile</FileType></GeneralInfo>"
                                 "<Tables Type=\"MultiTable\">")
                  + tables + QStringLiteral("</Tables></Root>"))
                     .toUtf8());
    }
    static QString table(const QString &name, const QStringList &cells)
    {
        // The row and column numbers written are last indexes, not counts: four cells give NumRows
        // 3, and the single column gives NumColumns 0. Names and cells are inserted unescaped, so
        // they must not contain & or <.
        QString out = QStringLiteral("<subtable Type=\"Table\"><Name Type=\"String\">%1</Name>"
                                     "<NumRows Type=\"Integer\">%2</NumRows><NumColumns Type=\"Integer\">0</NumColumns>")
                          .arg(name)
                          .arg(cells.size() - 1);
        for (const QString &cell : cells)
            out += QStringLiteral("<Value Type=\"String\">%1</Value>").arg(cell);
        return out + QStringLiteral("</subtable>");
    }
};

TEST_F(ScriptPane, EmptyPreferencesGiveTheDefaultSettings)
{
    // The fixture supplies both shipped files and clears the console after its own setup, so the
    // empty error list at the end means this pane loaded them without a report.
    ScriptEditor_Container *pane = openScript(QString());
    CodeEditField *ef = pane->ScriptEF;
    EXPECT_FALSE(ef->DisplayInvisibleCharacters());
    EXPECT_TRUE(ef->AutoCloseBrackets);
    EXPECT_TRUE(ef->AutoIndentNewLines);
    EXPECT_TRUE(ef->HighlightMatchingBrackets);
    EXPECT_TRUE(ef->DisplayDirtyLines());
    EXPECT_TRUE(ef->EnableLineFoldings());
    EXPECT_TRUE(ef->EnableAutocomplete);
    EXPECT_EQ(ef->TextSize(), 0);
    EXPECT_TRUE(ef->SyntaxDefinition());
    EXPECT_TRUE(TestConsole::Errors().isEmpty());
}

TEST_F(ScriptPane, StoredSettingsApplyAndWrongTypesFallBack)
{
    // The two booleans are stored as the opposite of their defaults, so a pane that ignored the
    // preferences would fail. The two strings sit under keys that want a number and a boolean:
    // "huge" must give size 0, and "no" must leave line folding on.
    XMLPreferences::SetPrefBoolean(QStringLiteral("ScriptEditorShowInvisibleChar"), true, false);
    XMLPreferences::SetPrefBoolean(QStringLiteral("ScriptEditorAutoCloseBrackets"), false, false);
    XMLPreferences::SetPrefString(QStringLiteral("ScriptEditorFontSize"), QStringLiteral("huge"), false);
    XMLPreferences::SetPrefString(QStringLiteral("ScriptEditorShowLineFolding"), QStringLiteral("no"), false);
    ScriptEditor_Container *pane = openScript(QString());
    EXPECT_TRUE(pane->ScriptEF->DisplayInvisibleCharacters());
    EXPECT_FALSE(pane->ScriptEF->AutoCloseBrackets);
    EXPECT_EQ(pane->ScriptEF->TextSize(), 0);
    EXPECT_TRUE(pane->ScriptEF->EnableLineFoldings());
}

TEST_F(ScriptPane, UnreadableFontSizeCountsAsTheDefault)
{
    // One size below and one far above what can be used; both must end as 0, the same value an
    // absent preference gives. A new pane is opened for each, as the stored size is applied when a
    // pane is set up.
    for (const int size : {-4, 100000}) {
        SCOPED_TRACE(size);
        XMLPreferences::SetPrefInteger(QStringLiteral("ScriptEditorFontSize"), size, false);
        ScriptEditor_Container *pane = openScript(QStringLiteral("x"));
        EXPECT_EQ(pane->ScriptEF->TextSize(), 0);
    }
}

TEST_F(ScriptPane, MissingOrBrokenSyntaxFileStillGivesAPlainEditor)
{
    struct Case {
        const char *name;
        const char *contents; // null: no file
        const char *report;
    };
    for (const Case &c : {Case{"missing", nullptr, "ScriptEditor_Container.LoadSyntaxDefinition: f did not exist!"},
                          Case{"broken", "<highlightDefinition><blockStart>", "ScriptEditor_Container.LoadSyntaxDefinition: "
                                                                             "Error Loading Syntax Defninition File!"}}) {
        SCOPED_TRACE(c.name);
        // Removing the file first gives both cases the same start: the missing case stops here,
        // and the broken one then writes its own unclosed XML.
        QFile::remove(dataPath(QStringLiteral("Main_Data/MiscellaneousData/ScriptSyntax.xml")));
        if (c.contents)
            makeFile(QStringLiteral("VellomarData/Main_Data/MiscellaneousData/ScriptSyntax.xml"), c.contents);
        // Drops the reports of the previous round, so the message found below comes from this
        // pane.
        TestConsole::Clear();
        // The text does declare a Sub, so the symbol count of 0 further down is due to the absent
        // definition and not to an empty script.
        ScriptEditor_Container *pane = openScript(QStringLiteral("Sub A()\rEnd Sub"));
        EXPECT_FALSE(pane->ScriptEF->SyntaxDefinition());
        EXPECT_TRUE(TestConsole::Errors().contains(QString::fromLatin1(c.report))) << TestConsole::Errors().join('|').toStdString();
        settle(pane);
        EXPECT_EQ(pane->ScriptEF->SymbolCount(), 0);
        EXPECT_EQ(pane->EditFieldControls1->Text(), QStringLiteral("<No selected symbol>"));
    }
}

TEST_F(ScriptPane, WordListsFollowTheScriptsContext)
{
    // The cells carry the edge cases: " Dim " must come out trimmed, "   " is blank, and Double
    // appears in three spellings across two tables. The last table has a name neither context
    // uses, so its word must not turn up.
    writeWordFile(table(QStringLiteral("RB_Master_List"), {QStringLiteral(" Dim "), QStringLiteral("   "),
                                                           QStringLiteral("Double"), QStringLiteral("double")})
                  + table(QStringLiteral("All_Scripts_List"), {QStringLiteral("RollDice"), QStringLiteral("DOUBLE")})
                  + table(QStringLiteral("general_script_list"), {QStringLiteral("MenuOnly")})
                  + table(QStringLiteral("From_Inside_Roll_Script_List"), {QStringLiteral("ReturnValue")})
                  + table(QStringLiteral("Other"), {QStringLiteral("Never")}));
    struct Case {
        const char *context;
        QStringList menu, roll;
    };
    // Both contexts read the same file. RollDice and the master words are offered in each, while
    // MenuOnly and ReturnValue each belong to just one.
    for (const QString &context : {QStringLiteral("Menu"), QStringLiteral("DiceRoll")}) {
        SCOPED_TRACE(context.toStdString());
        const ScriptDataPtr script = ScriptDataClass::New(context);
        auto *dialog = dynamic_cast<BaseDialogWindow *>(ScriptEditorInstall::OpenDialog(
            script, std::make_shared<vl_DataNotifier>(Variant(), Variant(script), QString(), 0, 0)));
        // Handing the dialog to the fixture's list gets it deleted in TearDown, even when a later
        // expectation fails.
        windows.append(dialog);
        auto *pane = qobject_cast<ScriptEditor_Container *>(dialog->mContainer());
        EXPECT_EQ(words(pane, QStringLiteral("di")), QStringList({"Dim"}));
        // Double, double and DOUBLE differ only in case, so they count as one word and the
        // spelling read first is kept.
        EXPECT_EQ(words(pane, QStringLiteral("do")), QStringList({"Double"})) << "the first form wins";
        EXPECT_EQ(words(pane, QStringLiteral("ro")), QStringList({"RollDice"}));
        EXPECT_EQ(words(pane, QStringLiteral("me")), context == QLatin1String("Menu") ? QStringList({"MenuOnly"}) : QStringList());
        EXPECT_EQ(words(pane, QStringLiteral("re")), context == QLatin1String("Menu") ? QStringList() : QStringList({"ReturnValue"}));
        // An empty list rather than <nil>: the words were loaded, but Never stands in a table that
        // is not used.
        EXPECT_EQ(words(pane, QStringLiteral("ne")), QStringList());
    }
}

TEST_F(ScriptPane, MissingWordFileReportsOnceAndTabAlwaysInsertsATab)
{
    QFile::remove(dataPath(QStringLiteral("Main_Data/TableData/ScriptsAutoCompleteList.xml")));
    ScriptEditor_Container *pane = openScript(QStringLiteral("Di"));
    // Compares the whole list of errors, so a second report of the same missing file would fail
    // here too.
    EXPECT_EQ(TestConsole::Errors(), QStringList({"ScriptEditor_Container.SetupAutoComplete: f was nil!"}));
    EXPECT_EQ(pane->ScriptEF_AutocompleteOptionsForPrefix(QStringLiteral("Di")), nullptr);
    pane->ScriptEF->setFocus();
    // Position 2 is the end of "Di", a place where Tab could complete if there were words. With
    // none loaded, the key falls through and types a tab.
    pane->ScriptEF->setSelStart(2);
    pane->ScriptEF->HandleKeyDown(QStringLiteral("\t"));
    EXPECT_EQ(pane->ScriptEF->Text(), QStringLiteral("Di\t"));
}

TEST_F(ScriptPane, WordFileAnEarlierMigrationMovedIntoUserDataStillCompletes)
{
    // Older start-up migrations moved the shipped list along with the user's tables.
    makeFolder(QStringLiteral("VellomarData/User_Data/TableData"));
    // The file is moved, not copied, so the word can only come from User_Data. It has to be an
    // assertion: if the rename failed, the list would still lie in Main_Data and the test would
    // pass without proving anything. The target folder is made first because a rename does not
    // create it.
    ASSERT_TRUE(QFile::rename(dataPath(QStringLiteral("Main_Data/TableData/ScriptsAutoCompleteList.xml")),
                              dataPath(QStringLiteral("User_Data/TableData/ScriptsAutoCompleteList.xml"))));
    ScriptEditor_Container *pane = openScript(QStringLiteral("Pri"));
    EXPECT_TRUE(TestConsole::Errors().isEmpty()) << TestConsole::Errors().join(u'\n').toStdString();
    pane->ScriptEF->setFocus();
    pane->ScriptEF->setSelStart(3);
    pane->ScriptEF->HandleKeyDown(QStringLiteral("\t"));
    EXPECT_EQ(pane->ScriptEF->Text(), QStringLiteral("Print"));
}

TEST_F(ScriptPane, NonTableItemsAreSkippedAndTheRestRead)
{
    // The odd item comes before the real table, so a reader that gave up at the first item of the
    // wrong type would never reach Wend.
    writeWordFile(QStringLiteral("<subtable Type=\"String\">odd</subtable>")
                  + table(QStringLiteral("RB_Master_List"), {QStringLiteral("Wend")}));
    ScriptEditor_Container *pane = openScript(QString());
    EXPECT_EQ(words(pane, QStringLiteral("we")), QStringList({"Wend"}));
}

TEST_F(ScriptPane, TabCompletesOnlyAfterAWordWithOptionsAndOptionUp)
{
    // Positions in this text: 0 to 2 are "Pri", 3 is the end of that word, 4 the start of the
    // second line, 5 the place behind its blank. The last "Pri" ends at 9, the text's length.
    ScriptEditor_Container *pane = openScript(QStringLiteral("Pri\r \rPri"));
    struct Case {
        const char *name;
        int caret;
        QString key;
        bool options;
        Qt::KeyboardModifiers mods;
        bool expected;
    };
    const Case cases[] = {
        {"after a word", 3, QStringLiteral("\t"), true, Qt::NoModifier, true},
        {"line start", 4, QStringLiteral("\t"), true, Qt::NoModifier, false},
        {"after a blank", 5, QStringLiteral("\t"), true, Qt::NoModifier, false},
        {"no options", 3, QStringLiteral("\t"), false, Qt::NoModifier, false},
        {"Option held", 3, QStringLiteral("\t"), true, Qt::AltModifier, false},
        {"another key", 3, QStringLiteral("a"), true, Qt::NoModifier, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pane->ScriptEF->setSelStart(c.caret);
        // The fixture's keyboard source returns this member, so the pane sees Option as held
        // without a real key press.
        modifiers = c.mods;
        EXPECT_EQ(pane->ScriptEF_ShouldTriggerAutocomplete(c.key, c.options), c.expected);
    }
    // The whole path: Tab after "Pri" completes to Print.
    modifiers = Qt::NoModifier;
    pane->ScriptEF->setFocus();
    // The caret goes to the end of the last "Pri", so the completion must change that word and
    // leave the identical one on the first line alone.
    pane->ScriptEF->setSelStart(pane->ScriptEF->TextLength());
    pane->ScriptEF->HandleKeyDown(QStringLiteral("\t"));
    EXPECT_EQ(pane->ScriptEF->Text(), QStringLiteral("Pri\r \rPrint"));
}

TEST_F(ScriptPane, StatusTextsFollowTheSelection)
{
    ScriptEditor_Container *pane = openScript(QStringLiteral("ab\rcdefghijk\r\r\r\r\r\r\r\r\r\rxxxxxxxxx"));
    struct Case {
        int start, length;
        const char *status;
    };
    // Lines count from 1 and columns from 0, and the length is shown only when something is
    // selected. The second case selects "b" and the line break, which counts as a character, and
    // reports the line where the selection starts.
    for (const Case &c : {Case{0, 0, "1:0"}, Case{1, 2, "1:1 (2)"}, Case{22 + 4, 3, "12:4 (3)"}}) {
        SCOPED_TRACE(c.status);
        pane->ScriptEF->setSelStart(c.start);
        pane->ScriptEF->setSelLength(c.length);
        // The strip follows at the next turn of the event loop.
        QApplication::processEvents();
        EXPECT_EQ(pane->EditFieldControls1->TextSelectionInfo(), QString::fromLatin1(c.status));
    }
}

TEST_F(ScriptPane, SymbolIsLookedUpOnlyWhenTheCaretChangesLines)
{
    ScriptEditor_Container *pane =
        openScript(QStringLiteral("Sub Alpha()\r  Dim a As Integer\rEnd Sub\rSub Beta()\r  Dim b As Integer\rEnd Sub"));
    settle(pane);
    // Symbols exist only after the highlighter has run, so without them the lookups below would
    // have nothing to find.
    ASSERT_GT(pane->ScriptEF->SymbolCount(), 0);
    pane->ScriptEF->setSelStart(pane->ScriptEF->CharPosAtLineNum(4) + 2);
    QApplication::processEvents();
    ASSERT_TRUE(pane->EditFieldControls1->currentSymbol());
    EXPECT_EQ(pane->EditFieldControls1->Text(), QStringLiteral("Beta"));
    // A move along the line keeps whatever the strip shows.
    pane->EditFieldControls1->setCurrentSymbol(nullptr);
    // The strip was emptied by hand just before. A lookup on this move within the same line would
    // bring Beta back, so a symbol that stays null shows that none took place.
    pane->ScriptEF->setSelStart(pane->ScriptEF->CharPosAtLineNum(4) + 4);
    QApplication::processEvents();
    EXPECT_EQ(pane->EditFieldControls1->currentSymbol(), nullptr);
    pane->ScriptEF->setSelStart(pane->ScriptEF->CharPosAtLineNum(1) + 1);
    QApplication::processEvents();
    EXPECT_EQ(pane->EditFieldControls1->Text(), QStringLiteral("Alpha"));
    // The strip's menu jumps to a symbol's line.
    pane->EditFieldControls1_SymbolSelected(pane->ScriptEF->DocumentSymbols().at(QStringLiteral("Beta")));
    QApplication::processEvents();
    // The jump selects the whole declaration line, ten characters, which is the (10) in the status
    // text.
    EXPECT_EQ(pane->ScriptEF->SelText(), QStringLiteral("Sub Beta()"));
    EXPECT_EQ(pane->EditFieldControls1->TextSelectionInfo(), QStringLiteral("4:0 (10)"));
    // With the last declaration gone, the next pass clears the symbol.
    pane->ScriptEF->setText(QStringLiteral("Dim x As Integer"));
    settle(pane);
    EXPECT_EQ(pane->EditFieldControls1->currentSymbol(), nullptr);
}

TEST_F(ScriptPane, ReplaceAllOfThousandsOfHitsReachesTheScriptStripCheckAndSave)
{
    QString text;
    // Each line holds the search term exactly once and the line added after the loop not at all,
    // so the replacement count must be 3000.
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("Dim n%1 As Integer = %1 // note\r").arg(i);
    text += QStringLiteral("Dim last As Integer = 1");
    ScriptEditor_Container *pane = openScript(text);
    QApplication::processEvents();
    pane->ScriptEF->setFocus();
    QApplication::processEvents();
    // replaceAll is given no field, so the editor must be the focused one before the call. The
    // event loop is turned on both sides of setFocus to let the focus arrive.
    ASSERT_EQ(CodeEditField::CurrentFocusedField(), pane->ScriptEF);
    FindWindow::shared().lastSearchTerm = QStringLiteral("note");
    FindWindow::shared().lastReplaceTerm = QStringLiteral("memo");
    ASSERT_EQ(FindWindow::replaceAll(), 3000);
    EXPECT_TRUE(documentOf(pane)->Modified());
    // The strip shows where the last replacement left the caret once the
    // loop turns.
    QApplication::processEvents();
    EXPECT_EQ(pane->EditFieldControls1->TextSelectionInfo(),
              QStringLiteral("3000:%1").arg(QStringLiteral("Dim n2999 As Integer = 2999 // memo").size()));
    // A Check straight after the edit compiles the edited text: the last
    // line's fault is found on its line.
    pane->ScriptEF->setSelStart(pane->ScriptEF->TextLength());
    // Turns the last line into an Integer initialised with 1 + "x". The check follows without a
    // turn of the event loop, so the edit must already have reached the script by then.
    pane->ScriptEF->setSelText(QStringLiteral(" + \"x\""));
    pane->CheckForErrors();
    EXPECT_EQ(pane->MessageST->text(), QStringLiteral("Check Failed: There are Errors in the Script!"));
    ASSERT_EQ(pane->ErrorListLB->ListCount(), 1);
    EXPECT_EQ(pane->ErrorListLB->Cell(0, 0), QStringLiteral("Error on line [3001]"));
    EXPECT_EQ(pane->mScriptData->mScriptText(), pane->ScriptEF->Text());
    EXPECT_FALSE(pane->mScriptData->mScriptText().contains(QStringLiteral("note")));
    // The faulty line is selected and the strip says so.
    QApplication::processEvents();
    EXPECT_EQ(pane->EditFieldControls1->TextSelectionInfo(),
              QStringLiteral("3001:0 (%1)").arg(QStringLiteral("Dim last As Integer = 1 + \"x\"").size()));
    // Saving right after an edit writes the edited text.
    pane->ScriptEF->setSelStart(0);
    pane->ScriptEF->setSelText(QStringLiteral("// saved\r"));
    // The document was opened without a file, so saving asks for a name. This queued answer
    // supplies it and decides the path read below.
    prompts->textAnswers.push_back({QStringLiteral("Replaced"), QStringLiteral("Okay")});
    ASSERT_TRUE(documentOf(pane)->WriteFile());
    const QByteArray saved = readFile(QStringLiteral("VellomarData/User_Data/Scripts/Replaced.xml"));
    EXPECT_TRUE(saved.contains("// saved"));
    EXPECT_TRUE(saved.contains("n2999 As Integer = 2999 // memo"));
    EXPECT_FALSE(saved.contains("// note"));
}

TEST_F(ScriptPane, ScrollBarsDriveTheEditorAndItClampsThem)
{
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("line %1\r").arg(i);
    ScriptEditor_Container *pane = openScript(text);
    pane->VertScrollBar->setValue(40);
    EXPECT_EQ(pane->ScriptEF->ScrollPosition(), 40);
    pane->ScriptEF->setScrollPosition(100000);
    // Any value under 300 will do, as the real limit depends on how many lines fit in the window.
    // What matters is that the bar ends on the same clamped value.
    EXPECT_LT(pane->ScriptEF->ScrollPosition(), 300);
    EXPECT_EQ(pane->VertScrollBar->value(), pane->ScriptEF->ScrollPosition());
}

TEST_F(ScriptPane, VerticalSplitterMovesTheScrollBarWithoutResizingIt)
{
    ScriptEditor_Container *pane = openScript(QStringLiteral("x"));
    QApplication::processEvents();
    SmartSplitter &bar = pane->VertSplitter->splitter();
    ASSERT_TRUE(bar.initialized());
    // The three measurements are taken before the move, since the expectations compare against
    // them: the bar shifts 60 to the left at the same width and the editor gives up those 60.
    const int width = pane->VertScrollBar->width();
    const int left = pane->VertScrollBar->x();
    const int editorWidth = pane->ScriptEF->width();
    bar.moveDistance(-60, true);
    EXPECT_EQ(pane->VertScrollBar->width(), width);
    EXPECT_EQ(pane->VertScrollBar->x(), left - 60);
    EXPECT_EQ(pane->ScriptEF->width(), editorWidth - 60);
}

TEST_F(ScriptPane, TextChangeWithoutAScriptCopiesAndMarksNothing)
{
    auto *window = new BaseDocumentWindow;
    windows.append(window);
    // Built by hand instead of through openDocument, which would call Setup_FromFolderItem.
    // Leaving that call out is what keeps the pane without a script.
    auto *pane = new ScriptEditor_Container;
    window->EmbedContainer(pane);
    window->show();
    pane->ScriptEF->setText(QStringLiteral("abc"));
    // Called directly as well, so the handler is sure to run with no script present, whatever
    // setText itself sets off.
    pane->ScriptEF_TextChanged();
    EXPECT_FALSE(window->Modified());
    EXPECT_EQ(pane->mScriptData, nullptr);
}

} // namespace
