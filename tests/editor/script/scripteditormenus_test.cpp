// The toolbar's pop-ups: editor options stored as preferences, the
// libraries of every data set switched on and off, Flatten Script against a
// golden file, the search and help items.
#include "scripteditortestsupport.h"

#include "core/xmlpreferences.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/shell/pagelauncher.h"
#include "ui/windows/htmlviewerw.h"

#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

namespace {

using namespace ScriptEditorTest;

// Toolbar items are triggered by name and their pop-ups answered from a queue, so no menu waits
// for a user. What a menu offered is read back from shownMenus, one string for each line, with
// "[x]" for a checked item and two spaces of indent for each level of submenu.
class ScriptMenus : public Fixture
{
protected:
    void press(ScriptEditor_Container *pane, const QString &item, const QString &choice = QString())
    {
        // The answer is queued before the action, because the menu is shown and answered within
        // ToolBar1_Action. Without a choice the menu is just shown, which is how a test looks at
        // its lines.
        if (!choice.isEmpty())
            menuChoices.append(choice);
        pane->ToolBar1_Action(item);
    }
    QString prefsText() const
    {
        // Read from the disk and not through XMLPreferences, so it shows what has been written and
        // not what is merely held in memory.
        return QString::fromUtf8(readFileAt(QDir(mPrefsDir.path()).filePath(QStringLiteral("Vellomar_Vado_Prefs.xml"))));
    }
};

TEST_F(ScriptMenus, ToolbarHoldsItsItemsInOrder)
{
    ScriptEditor_Container *pane = openScript(QString());
    QStringList names;
    // Separators become "|" and items without an object name "~", so the comparison also fixes
    // where they stand.
    for (QAction *item : pane->ToolBar1->actions())
        names.append(item->isSeparator() ? QStringLiteral("|") : item->objectName().isEmpty() ? QStringLiteral("~") : item->objectName());
    EXPECT_EQ(names, QStringList({"RunScript", "CheckScript", "|", "ScriptLibraries", "|", "SearchAndReplace", "~",
                                  "OptionsMenu", "ScriptHelp"}));
    EXPECT_EQ(pane->Call_GetToolbarHeight(), pane->ToolBar1->height());
    // A name the toolbar doesn't know is reported on the console and has no other effect looked
    // for here.
    pane->ToolBar1_Action(QStringLiteral("Nonsense"));
    EXPECT_EQ(TestConsole::Errors().last(), QStringLiteral("ScriptEditorW.ToolBar1.Action : Unkonwn item name : Nonsense"));
}

TEST_F(ScriptMenus, OptionsShowTheStoredValuesAndAChoiceIsStoredAtOnce)
{
    ScriptEditor_Container *pane = openScript(QString());
    press(pane, QStringLiteral("OptionsMenu"));
    EXPECT_EQ(shownMenus.last(),
              QStringList({"Font Size >", "  [x] Default for System", "  10", "  12", "  14", "  16",
                           "Show Invisible Characters", "[x] Automatically Close Brackets", "[x] Auto Indent Lines",
                           "[x] Highlight Matching Brackets", "[x] Show Dirty Lines", "[x] Show Line Folding"}));
    // Cleared so that the check at the end of the test speaks for the option changes alone:
    // options are preferences and must not mark the script as changed.
    documentOf(pane)->setModified(false);
    press(pane, QStringLiteral("OptionsMenu"), QStringLiteral("14"));
    EXPECT_EQ(pane->ScriptEF->TextSize(), 14);
    EXPECT_TRUE(prefsText().contains(QStringLiteral("ScriptEditorFontSize"))) << "written when the choice returns";
    // Reset and InitPrefFile make the preferences start again from the file. The fallback of 0 in
    // the next check can't be mistaken for the stored 14.
    XMLPreferences::Reset();
    XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"));
    EXPECT_EQ(XMLPreferences::GetPrefInteger(QStringLiteral("ScriptEditorFontSize"), 0), 14);
    press(pane, QStringLiteral("OptionsMenu"), QStringLiteral("Automatically Close Brackets"));
    EXPECT_FALSE(pane->ScriptEF->AutoCloseBrackets);
    // The fallback is true, so false can come only from a stored value.
    EXPECT_FALSE(XMLPreferences::GetPrefBoolean(QStringLiteral("ScriptEditorAutoCloseBrackets"), true));
    press(pane, QStringLiteral("OptionsMenu"), QStringLiteral("Show Invisible Characters"));
    EXPECT_TRUE(pane->ScriptEF->DisplayInvisibleCharacters());
    press(pane, QStringLiteral("OptionsMenu"));
    EXPECT_TRUE(shownMenus.last().contains(QStringLiteral("  [x] 14")));
    // QStringList's contains compares whole entries, so this line without its "[x]" means that the
    // item is now unchecked.
    EXPECT_TRUE(shownMenus.last().contains(QStringLiteral("Automatically Close Brackets")));
    EXPECT_TRUE(shownMenus.last().contains(QStringLiteral("[x] Show Invisible Characters")));
    EXPECT_FALSE(documentOf(pane)->Modified());
}

TEST_F(ScriptMenus, HandWrittenFontSizeChecksNoItem)
{
    // 11 is not among the sizes offered, which are 10, 12, 14 and 16. The lines are joined to
    // search for part of a line: "[x] 1" would match a check mark on any of the four.
    XMLPreferences::SetPrefInteger(QStringLiteral("ScriptEditorFontSize"), 11, false);
    ScriptEditor_Container *pane = openScript(QString());
    press(pane, QStringLiteral("OptionsMenu"));
    EXPECT_FALSE(shownMenus.last().join(u'|').contains(QStringLiteral("[x] 1")));
    EXPECT_FALSE(shownMenus.last().join(u'|').contains(QStringLiteral("[x] Default")));
}

TEST_F(ScriptMenus, LibrariesMenuListsEveryDataSetsXmlFiles)
{
    // Main_Data gets an empty folder and User_Data a mixture: the hidden file, the text file and
    // the picture must be left out, while the subfolders appear even when empty.
    makeFolder(QStringLiteral("VellomarData/Main_Data/Scripts/Libraries"));
    makeFile(QStringLiteral("VellomarData/User_Data/Scripts/Libraries/Spells.xml"), "<Root/>");
    makeFile(QStringLiteral("VellomarData/User_Data/Scripts/Libraries/.hidden.xml"), "<Root/>");
    makeFile(QStringLiteral("VellomarData/User_Data/Scripts/Libraries/notes.txt"), "x");
    makeFile(QStringLiteral("VellomarData/User_Data/Scripts/Libraries/map.png"), "x");
    makeFile(QStringLiteral("VellomarData/User_Data/Scripts/Libraries/Combat/Melee.xml"), "<Root/>");
    makeFolder(QStringLiteral("VellomarData/User_Data/Scripts/Libraries/Empty"));
    ScriptEditor_Container *pane = openScript(QString());
    // The menu is built without being shown, so it needs no queued answer.
    const std::unique_ptr<QMenu> menu = pane->BuildLibrariesMenu();
    QStringList lines = menuLines(*menu);
    // Folder order is the platform's: compare the User_Data items as a set.
    const int user = int(lines.indexOf(QStringLiteral("User_Data >")));
    // This fails both when the entry is missing, where indexOf gives -1, and when it comes first.
    ASSERT_GT(user, 0);
    EXPECT_EQ(lines.mid(0, user), QStringList({"Flatten Script...", "-", "DI Duvido Doredu Voverev", "Main_Data >",
                                               "  (off) No Files"}));
    QStringList userItems = lines.mid(user + 1);
    // A space sorts before letters, so the deeper lines with four spaces come first. Sorting drops
    // the link between an item and its folder; the names alone are compared.
    userItems.sort();
    EXPECT_EQ(userItems, QStringList({"    (off) No Files", "    Melee", "  Combat \u0192 >", "  Empty \u0192 >", "  Spells"}));
}

TEST_F(ScriptMenus, ChoosingALibrarySwitchesItAndMarksTheDocument)
{
    makeFile(QStringLiteral("VellomarData/User_Data/Scripts/Libraries/Spells.xml"), "<Root/>");
    ScriptEditor_Container *pane = openScript(QString());
    // The script starts with no libraries, so this choice switches Spells on; the same choice
    // further down switches it off.
    press(pane, QStringLiteral("ScriptLibraries"), QStringLiteral("Spells"));
    EXPECT_EQ(pane->mScriptData->mLibraries(), QStringList({"Spells"}));
    EXPECT_TRUE(documentOf(pane)->Modified());
    documentOf(pane)->setModified(false);
    // The name is stored in lower case while the file is Spells.xml. The item must still show as
    // checked, and choosing it must remove the stored name instead of adding a second one.
    pane->mScriptData->setMLibraries({QStringLiteral("spells")});
    press(pane, QStringLiteral("ScriptLibraries"), QStringLiteral("Spells"));
    EXPECT_TRUE(shownMenus.last().contains(QStringLiteral("  [x] Spells")));
    EXPECT_TRUE(pane->mScriptData->mLibraries().isEmpty());
    EXPECT_TRUE(documentOf(pane)->Modified());
    press(pane, QStringLiteral("ScriptLibraries"), QStringLiteral("DI Duvido Doredu Voverev"));
    EXPECT_EQ(pane->mScriptData->mLibraries(), QStringList({"DI Duvido Doredu Voverev"}));
}

TEST_F(ScriptMenus, FlattenWritesTheLibrariesTextsAndKeepsTheMasterAsAReference)
{
    // A uses B, and the script names A but not B. Flattening has to follow that link and write B's
    // text ahead of A's, with the script's own text last.
    writeScript(QStringLiteral("B"), QStringLiteral("Sub FromB()\rEnd Sub"), {}, true);
    writeScript(QStringLiteral("A"), QStringLiteral("Sub FromA()\r  FromB\rEnd Sub"), {QStringLiteral("B")}, true);
    const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextMenu);
    script->setMScriptText(QStringLiteral("FromA"));
    script->setMLibraries({QStringLiteral("A"), ScriptDataClass::kMasterLibraryName});
    ScriptEditor_Container *pane = openDocument(nullptr, script);
    documentOf(pane)->setModified(false);
    // The answer to the save dialog must be waiting before the menu item is chosen, as the dialog
    // opens during the action.
    prompts->fileAnswers.push_back(dataItem(QStringLiteral("User_Data/Scripts/Flat.xml")));
    press(pane, QStringLiteral("ScriptLibraries"), QStringLiteral("Flatten Script..."));
    ASSERT_EQ(prompts->fileDialogs.size(), 1u);
    const ScriptDataPtr flat = ScriptDataClass::New(ScriptDataClass::kContextMenu);
    flat->ReadFromFile(dataItem(QStringLiteral("User_Data/Scripts/Flat.xml")), Variant());
    // Line ends as the file gives them back.
    EXPECT_EQ(flat->mScriptText().replace(u'\r', u'\n'),
              QStringLiteral("Sub FromB()\nEnd Sub\nSub FromA()\n  FromB\nEnd Sub\nFromA"));
    // The master library is not written out as text, so the flat script must go on naming it. A is
    // dropped because its text is now inside.
    EXPECT_EQ(flat->mLibraries(), QStringList({ScriptDataClass::kMasterLibraryName}));
    // Flattening writes a separate file: the open script keeps its libraries and stays unmarked.
    EXPECT_EQ(pane->mScriptData->mLibraries(), QStringList({"A", ScriptDataClass::kMasterLibraryName}));
    EXPECT_FALSE(documentOf(pane)->Modified());
    // Against the golden file, with the changing header left out.
    QString written = QString::fromUtf8(readFile(QStringLiteral("VellomarData/User_Data/Scripts/Flat.xml")));
    // The header spans several lines, so the dot has to match line ends as well. The leading white
    // space goes with it, so that no blank line is left to differ from the golden file.
    written.remove(QRegularExpression(QStringLiteral("\\s*<GeneralInfo.*</GeneralInfo>"),
                                      QRegularExpression::DotMatchesEverythingOption));
    const QString golden = QString::fromUtf8(readFileAt(QStringLiteral(VL_TEST_DATA_DIR "/editor/flattened_script.xml")));
    EXPECT_EQ(written.trimmed(), golden.trimmed());
}

TEST_F(ScriptMenus, FlattenWithoutLibrariesWritesTheEditorsText)
{
    ScriptEditor_Container *pane = openScript(QStringLiteral("Print 1"));
    // The field now differs from the text the script was opened with. The flat file must hold
    // "Print 2", what the editor shows, and not "Print 1".
    pane->ScriptEF->setText(QStringLiteral("Print 2"));
    prompts->fileAnswers.push_back(dataItem(QStringLiteral("User_Data/Scripts/Plain.xml")));
    pane->FlattenScript();
    const ScriptDataPtr flat = ScriptDataClass::New(ScriptDataClass::kContextMenu);
    flat->ReadFromFile(dataItem(QStringLiteral("User_Data/Scripts/Plain.xml")), Variant());
    EXPECT_EQ(flat->mScriptText(), QStringLiteral("Print 2"));
    EXPECT_TRUE(flat->mLibraries().isEmpty());
    // Cancelled: nothing, no message.
    TestConsole::Clear();
    // A null answer stands for a cancelled dialog. The console was cleared just before, so the
    // check after it covers this second call alone.
    prompts->fileAnswers.push_back(nullptr);
    pane->FlattenScript();
    EXPECT_TRUE(TestConsole::All().isEmpty());
}

TEST_F(ScriptMenus, SearchItemsReachTheFindWindowAndHelpOpensShippedPagesInThePageWindow)
{
    ScriptEditor_Container *pane = openScript(QStringLiteral("alpha beta"));
    // "alpha" and the space take positions 0 to 5, so start 6 with length 4 selects "beta".
    pane->ScriptEF->setSelStart(6);
    pane->ScriptEF->setSelLength(4);
    press(pane, QStringLiteral("SearchAndReplace"), QStringLiteral("Use Selection for Find"));
    EXPECT_EQ(FindWindow::shared().lastSearchTerm, QStringLiteral("beta"));
    EXPECT_EQ(shownMenus.last(), QStringList({"Find...", "Find Next", "Use Selection for Find", "Replace",
                                              "Replace & Find Next"}));
    press(pane, QStringLiteral("SearchAndReplace"), QStringLiteral("Find..."));
    ASSERT_TRUE(FindWindow::CurrentFindWindow());
    EXPECT_TRUE(FindWindow::CurrentFindWindow()->isVisible());

    // The help pages open in the program's page window, as the Help menu's
    // do; the desktop (here one without a browser) is never asked.
    QStringList askedDesktop;
    // Addresses handed to the desktop are collected and refused, so a help page that took this way
    // would show up in the list checked at the end.
    PageLauncher::SetLauncher([&askedDesktop](const QUrl &url) {
        askedDesktop.append(url.toString());
        return false;
    });
    // Help is asked for before its page has been written, and that must pass without a message;
    // the same item is chosen again below once the file is there.
    press(pane, QStringLiteral("ScriptHelp"), QStringLiteral("ScriptsFAQ"));
    EXPECT_TRUE(TestConsole::All().isEmpty()) << "no page: nothing, no message";
    EXPECT_TRUE(exists(QStringLiteral("VellomarData/Main_Data/Documentation")));
    writeFileAt(dataPath(QStringLiteral("Main_Data/Documentation/ScriptsFAQ.html")),
                readFileAt(QStringLiteral(VL_SHIPPED_DATA_DIR "/Main_Data/Documentation/ScriptsFAQ.html")));
    writeFileAt(dataPath(QStringLiteral("Main_Data/Documentation/ZaziziRudideduFAQ.html")),
                "<html><body><h1>Zazizi Rudidedu</h1></body></html>");
    // The menu item and the file name can differ: "Zazizi Rudidedu" opens ZaziziRudideduFAQ.html.
    const struct {
        const char *item;
        const char *page;
    } pages[] = {{"ScriptsFAQ", "ScriptsFAQ.html"}, {"Zazizi Rudidedu", "ZaziziRudideduFAQ.html"}};
    for (const auto &page : pages) {
        SCOPED_TRACE(page.item);
        press(pane, QStringLiteral("ScriptHelp"), QString::fromLatin1(page.item));
        const FolderItemPtr file =
            FolderItem::fromPath(dataPath(QStringLiteral("Main_Data/Documentation/") + QString::fromLatin1(page.page)));
        HtmlViewerW *viewer = HtmlViewerW::ShowingFile(file);
        ASSERT_TRUE(viewer);
        windows.append(viewer);
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_EQ(viewer->Title(), QString::fromLatin1(page.page));
        // The title comes out right from the file's name alone, so the text is looked at too, to
        // show that the page was really loaded.
        EXPECT_FALSE(viewer->HTMLViewer1->toPlainText().trimmed().isEmpty());
    }
    // The launcher refers to the local list, so it is taken out before that list goes out of
    // scope.
    PageLauncher::SetLauncher({});
    EXPECT_TRUE(askedDesktop.isEmpty()) << askedDesktop.join(u'|').toStdString();
    EXPECT_TRUE(TestConsole::All().isEmpty()) << TestConsole::All().join(u'|').toStdString();
}

} // namespace
