// Scripts in the program as main sets it up: Customize > Script Editor
// makes a script that is completed, checked, mended, run, given a library,
// flattened and saved; after a restart choosing it runs it and Shift-choosing
// reopens it where it was; a script handed over by a reply token is edited
// in a dialog whose OK answers the token; File > Open opens script files.
#include "appfixture.h"

#include "app/app.h"
#include "app/appservices.h"
#include "app/installhooks.h"
#include "core/prompts.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicesetclass.h"
#include "roller/dicerollerw.h"
#include "tables/tableclass.h"
#include "editor/script/scripteditor_container.h"
#include "editor/widgets/codeeditfield.h"
#include "model/vl_datanotifier.h"
#include "scripting/scriptdataclass.h"
#include "scripting/scriptinghooks.h"
#include "storage/filetypes.h"
#include "ui/controls/controlhooks.h"
#include "ui/controls/vl_listbox.h"
#include "ui/shell/filetypes.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"
#include "ui/shell/menumodule.h"
#include "ui/shell/modifierkeys.h"
#include "ui/shell/shellhooks.h"
#include "ui/shell/shellmenuitem.h"
#include "ui/windows/basedialogwindow.h"
#include "ui/windows/basedocumentwindow.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>

namespace {

// Runs the whole program on a data folder of its own and stands in for its user. The modifiers and
// choices members and the scripted prompts replace held keys, popup picks and dialog answers, so a
// test sets them before the step that reads them. Tests drive menu items, key handlers and window
// callbacks, then read results from widgets, console messages and written files. The start and
// restart methods build a fresh App while the folder stays, so a restarted program finds what the
// test saved.
class ProgramScripts : public ShellTest::DataFixture
{
protected:
    void SetUp() override
    {
        // The data folder and script files come before start(), because the program opens on them.
        // Both hooks below capture this, so TearDown has to take them out again.
        DataFixture::SetUp();
        copyShippedScriptFiles();
        FileTypes::InitFileTypes();
        ModifierKeys::SetSource([this] { return modifiers; });
        // Each popup uses up one caption from choices, even when no item matches it. With the list
        // empty or nothing matching, the hook returns null, as if the user had dismissed the menu.
        ControlHooks::SetMenuPopup([this](QMenu &menu, const QPoint &) -> QAction * {
            const QString wanted = choices.isEmpty() ? QString() : choices.takeFirst();
            // text() returns a copy, so stripping the mnemonic marks leaves the item itself
            // unchanged.
            for (QAction *item : menu.actions())
                if (!wanted.isEmpty() && item->text().remove(u'&') == wanted)
                    return item;
            return nullptr;
        });
        start();
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test early with the roller still open, so it is closed here
        // too, while the app still exists.
        if (DiceRollerW *roller = DiceRollerW::IfOpen())
            roller->close();
        AppTest::CloseShownWindows();
        AppTest::ReleaseApp(app);
        ShellHooks::Reset();
        ControlHooks::SetMenuPopup({});
        ModifierKeys::SetSource({});
        DataFixture::TearDown();
    }
    void start()
    {
        XMLPreferences::Reset();
        AppServices::Reset();
        app = std::make_unique<App>();
        AppHooks::InstallProgram(*app);
        // Installed after InstallProgram, which sets up the program's own dialogs, and before
        // Open, so a prompt during opening is already scripted.
        prompts = ScriptedPromptBackend::install();
        // A quit request does nothing here, so it cannot end the test run.
        app->SetQuitRequest([] {});
        app->Open();
    }
    // The old App is released before start() builds the next. Look up windows, panes and menu
    // items again afterwards; only plain values should be carried across.
    void restart()
    {
        AppTest::CloseShownWindows();
        AppTest::ReleaseApp(app);
        start();
    }
    // Hidden windows are skipped, and null means none is shown. The order of topLevelWidgets is
    // not defined, so the result is certain only while one window of type T is visible.
    template<class T>
    static T *visible()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<T *>(window); found && found->isVisible())
                return found;
        return nullptr;
    }
    // Walks the script menu and its submenus breadth first and compares captions, not the
    // displayed text. Returns null when the menu or the caption is absent.
    static QAction *scriptItem(const QString &caption)
    {
        MenuModule::BuildCustomizeMenus();
        QMenu *scripts = Menu1::instance()->Menu(QStringLiteral("ScriptEditorMenu"));
        if (!scripts)
            return nullptr;
        QList<QMenu *> menus{scripts};
        while (!menus.isEmpty()) {
            QMenu *menu = menus.takeFirst();
            // Nothing pops up here, so the signal is sent by hand: a menu filled on showing must
            // be filled before its actions are read.
            emit menu->aboutToShow();
            for (QAction *item : menu->actions()) {
                if (const auto *own = dynamic_cast<const ShellMenuItem *>(item); own && own->Caption() == caption)
                    return item;
                if (item->menu())
                    menus.append(item->menu());
            }
        }
        return nullptr;
    }
    // Accepts null, since qobject_cast passes it through. A test can therefore hand it visible()
    // directly and assert only the pane.
    static ScriptEditor_Container *paneOf(QWidget *window)
    {
        auto *document = qobject_cast<BaseDocumentWindow *>(window);
        return document ? qobject_cast<ScriptEditor_Container *>(document->mContainer()) : nullptr;
    }
    // Feeds the field's key handler one character at a time, without Qt events: \r acts as Return
    // and \t as Tab.
    void type(CodeEditField *field, const QString &text)
    {
        for (const QChar c : text)
            field->HandleKeyDown(QString(c));
    }
    // A key as the keyboard delivers it, with Command (Ctrl) held.
    void command(QWidget *field, Qt::Key key)
    {
        // The event and the ModifierKeys source both report Ctrl, whichever the handler reads. It
        // is cleared afterwards so that later steps do not seem to have it held.
        modifiers = Qt::ControlModifier;
        QTest::keyClick(field, key, Qt::ControlModifier);
        modifiers = Qt::NoModifier;
    }
    // Matches part of a message. Clear the console before the step under test, or an older line
    // can satisfy it.
    static bool consoleHas(const QString &text)
    {
        for (const QString &message : Prompts::ConsoleMessages())
            if (message.contains(text))
                return true;
        return false;
    }

    std::unique_ptr<App> app;
    Qt::KeyboardModifiers modifiers;
    QStringList choices;
};

TEST_F(ProgramScripts, WriteCheckMendRunFlattenSaveThenRunAndReopenAfterARestart)
{
    makeDataFile(QStringLiteral("User_Data/Scripts/Libraries/Helpers.xml"),
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><Object Type=\"ScriptFileClass\">"
                 "<Script Type=\"String\">Function Greeting() As String\n  Return \"Hello\"\nEnd Function</Script>"
                 "</Object></Root>");
    QAction *newScript = scriptItem(QStringLiteral("New General Script"));
    ASSERT_TRUE(newScript);
    ASSERT_TRUE(newScript->isEnabled());
    newScript->trigger();
    auto *window = visible<BaseDocumentWindow>();
    ScriptEditor_Container *pane = paneOf(window);
    ASSERT_TRUE(pane);
    EXPECT_EQ(window->Title(), QStringLiteral("Script Editor: Untitled"));

    // Type a script, let Tab complete a word, check it: the error is listed.
    CodeEditField *field = pane->ScriptEF;
    field->setFocus();
    // Tab turns "Pri" into "Print" and adds no space; the space before "Hi" is typed. The string
    // given to an Integer is the one error the check should list.
    type(field, QStringLiteral("Dim n As Integer = \"x\"\rPri\t \"Hi\""));
    EXPECT_EQ(field->Text(), QStringLiteral("Dim n As Integer = \"x\"\rPrint \"Hi\""));
    command(field, Qt::Key_T);
    EXPECT_EQ(pane->MessageST->text(), QStringLiteral("Check Failed: There are Errors in the Script!"));
    ASSERT_EQ(pane->ErrorListLB->ListCount(), 1);
    // Fix it from the list: the faulty line is selected.
    EXPECT_EQ(field->SelText(), QStringLiteral("Dim n As Integer = \"x\""));
    // The selection covers the line without its line end, so replacing it leaves Print on its own
    // line.
    field->setSelText(QStringLiteral("Dim n As Integer = 5"));
    command(field, Qt::Key_T);
    EXPECT_EQ(pane->MessageST->text(), QStringLiteral("Check Passed: No Errors!"));

    // Run: its output reaches the message console.
    Prompts::ConsoleMessages().clear();
    command(field, Qt::Key_R);
    EXPECT_EQ(pane->MessageST->text(), QStringLiteral("No Errors!"));
    EXPECT_TRUE(consoleHas(QStringLiteral("Hi")));

    // Switch a library on and flatten.
    choices = {QStringLiteral("User_Data"), QStringLiteral("Helpers")};
    // Replaces the hook from SetUp, which searches the top level only; Helpers sits one level
    // down, in the User_Data submenu.
    ControlHooks::SetMenuPopup([this](QMenu &menu, const QPoint &) -> QAction * {
        for (QAction *item : menu.actions())
            if (item->menu() && item->text() == QLatin1String("User_Data"))
                for (QAction *inner : item->menu()->actions())
                    if (inner->text() == QLatin1String("Helpers"))
                        return inner;
        return nullptr;
    });
    pane->ToolBar1_Action(QStringLiteral("ScriptLibraries"));
    EXPECT_EQ(pane->mScriptData->mLibraries(), QStringList({"Helpers"}));
    ControlHooks::SetMenuPopup([](QMenu &menu, const QPoint &) { return menu.actions().value(0); });
    // Queued before the action, because the file prompt is answered while the action runs.
    prompts->fileAnswers.push_back(dataItem(QStringLiteral("User_Data/Scripts/Flat.xml")));
    pane->ToolBar1_Action(QStringLiteral("ScriptLibraries"));
    const QByteArray flat = readFile(QStringLiteral("VellomarData/User_Data/Scripts/Flat.xml"));
    // The function exists only in the library file, so finding it here shows that the library's
    // text was merged in.
    EXPECT_TRUE(flat.contains("Function Greeting() As String")) << flat.toStdString();

    // File > Save as Greet.
    window->setGeometry(80, 90, 720, 560);
    // Read back instead of reusing the numbers above, since the platform may adjust a requested
    // geometry.
    const QRect placed = window->geometry();
    prompts->textAnswers.push_back({QStringLiteral("Greet"), QStringLiteral("Okay")});
    window->activateWindow();
    EXPECT_TRUE(MenuDispatch::Run(QStringLiteral("FileSave"), window));
    const QByteArray saved = readFile(QStringLiteral("VellomarData/User_Data/Scripts/Greet.xml"));
    EXPECT_TRUE(saved.contains("Print \"Hi\"")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("<ContextData Type=\"String\">Menu</ContextData>"));
    // The script refers to its library by name.
    EXPECT_TRUE(saved.contains("<ListData Type=\"String\">Helpers</ListData>"));
    EXPECT_TRUE(saved.contains("WindowInfo"));
    EXPECT_EQ(window->Title(), QStringLiteral("Script Editor: Greet"));

    // Quit and start again: choosing Greet runs it, Shift-choosing edits it.
    restart();
    Prompts::ConsoleMessages().clear();
    QAction *greet = scriptItem(QStringLiteral("Greet"));
    ASSERT_TRUE(greet);
    greet->trigger();
    EXPECT_TRUE(consoleHas(QStringLiteral("Hi")));
    EXPECT_EQ(visible<BaseDocumentWindow>(), nullptr);
    // trigger() carries no key state, so Shift can reach the program only through the ModifierKeys
    // source.
    modifiers = Qt::ShiftModifier;
    greet->trigger();
    modifiers = Qt::NoModifier;
    auto *reopened = visible<BaseDocumentWindow>();
    ScriptEditor_Container *again = paneOf(reopened);
    ASSERT_TRUE(again);
    // The file gives the line end back as the XML reader normalises it.
    EXPECT_EQ(again->ScriptEF->Text().replace(u'\n', u'\r'), QStringLiteral("Dim n As Integer = 5\rPrint \"Hi\""));
    // Only the size is compared; a window system may shift the position.
    EXPECT_EQ(reopened->geometry().size(), placed.size());
    EXPECT_FALSE(reopened->Modified());
}

TEST_F(ProgramScripts, ScriptHandedOverByATokenIsEditedInADialogWhoseOKAnswers)
{
    ASSERT_TRUE(ScriptsModule::Shell().editInDialogWindow) << "the roller's script items turn on";
    const ScriptDataPtr original = ScriptDataClass::New(ScriptDataClass::kContextDiceRoll);
    original->setMScriptText(QStringLiteral("ReturnValue 1"));
    auto token = std::make_shared<vl_DataNotifier>(Variant(original), Variant(), QStringLiteral("Pre Roll Event"), 0, 0);
    // Returns with the dialog still open, which lets the test go on to type into it.
    original->Call_EditObjCopy(token);
    auto *dialog = visible<BaseDialogWindow>();
    ASSERT_TRUE(dialog);
    auto *pane = qobject_cast<ScriptEditor_Container *>(dialog->mContainer());
    ASSERT_TRUE(pane);
    pane->ScriptEF->setFocus();
    // The caret goes to the end so that the typed 0 turns "ReturnValue 1" into "ReturnValue 10";
    // at the start it would give "0ReturnValue 1".
    pane->ScriptEF->setSelStart(pane->ScriptEF->TextLength());
    type(pane->ScriptEF, QStringLiteral("0"));
    dialog->Call_OK_Cancel_Pressed(QStringLiteral("OK"));
    EXPECT_EQ(original->mScriptText(), QStringLiteral("ReturnValue 10"));
}

TEST_F(ProgramScripts, PreRollScriptOfAButtonIsEditedInADialogAndStoredInTheSetsFile)
{
    DiceRollerW *roller = DiceRollerW::DiceRollerW_();
    ASSERT_TRUE(roller);
    ASSERT_FALSE(roller->CustomDiceB.empty());
    const DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
    // The set needs a file location, because the result is read back from that file.
    ASSERT_TRUE(set && set->location);
    roller->CustomDiceB_vl_ContextualMenuAction(*roller->CustomDiceB[0], QStringLiteral("Pre Roll..."));
    auto *dialog = visible<BaseDialogWindow>();
    ASSERT_TRUE(dialog);
    auto *pane = qobject_cast<ScriptEditor_Container *>(dialog->mContainer());
    ASSERT_TRUE(pane);
    EXPECT_EQ(dialog->Title(), QStringLiteral("Script Editor: "));
    pane->ScriptEF->setFocus();
    type(pane->ScriptEF, QStringLiteral("ReturnValue 3"));
    dialog->Call_OK_Cancel_Pressed(QStringLiteral("OK"));
    // Reads the file instead of asking for the current set again, so a change held only in memory
    // would not pass.
    const DiceSetPtr filed = Cache_DiceSets::DiceSets_ReadSingleDiceSetFile(set->location);
    ASSERT_TRUE(filed);
    // Row 0 of the button table belongs to CustomDiceB[0], the button whose menu was used.
    const auto script =
        filed->Table_Buttons()->ValueForKey_ByKeyPos(0, QStringLiteral("Pre Roll Event")).as<ScriptDataClass>();
    ASSERT_TRUE(script);
    EXPECT_EQ(script->mScriptText(), QStringLiteral("ReturnValue 3"));
    roller->close();
}

TEST_F(ProgramScripts, OpenedScriptFilesShowInTheScriptEditorAndPreviewsAreColoured)
{
    const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextMenu);
    script->setMScriptText(QStringLiteral("Dim a As Integer = 1"));
    makeFolder(QStringLiteral("VellomarData/User_Data/Scripts"));
    const FolderItemPtr file = dataItem(QStringLiteral("User_Data/Scripts/Opened.xml"));
    ASSERT_TRUE(script->WriteToFile(file));
    FileTypeModule::OpenFile(file, Variant());
    ScriptEditor_Container *pane = paneOf(visible<BaseDocumentWindow>());
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->ScriptEF->Text(), QStringLiteral("Dim a As Integer = 1"));
    // Opening it again brings that window forward instead of a second one.
    FileTypeModule::OpenFile(file, Variant());
    int shown = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        shown += qobject_cast<BaseDocumentWindow *>(window) && window->isVisible();
    EXPECT_EQ(shown, 1);

    // The preview draws the keywords in the definition's colour, not black.
    const QImage preview = script->Call_PreviewMe();
    bool coloured = false;
    for (int y = 0; y < preview.height() && !coloured; ++y)
        for (int x = 0; x < preview.width() && !coloured; ++x) {
            const QColor c = preview.pixelColor(x, y);
            // Black, white and grey have saturation 0, so smoothed black text stays below the
            // limit, while pure blue (0, 0, 255) reaches 255. The alpha test leaves out fully
            // transparent pixels. An empty image has no pixels to visit and fails the expectation.
            coloured = c.alpha() > 0 && c.saturation() > 80;
        }
    EXPECT_TRUE(coloured);
}

} // namespace
