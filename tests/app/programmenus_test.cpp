// The program as main sets it up, with its real hooks and dialogs: every
// command of the menus is enabled exactly when what it calls is installed,
// no key is shared by two enabled items in any state the tests reach, and
// the open dialogs filter by file type.
#include "appfixture.h"
#include "programcommands.h"

#include "support/waitfor.h"
#include "app/app.h"
#include "app/appservices.h"
#include "app/installhooks.h"
#include "editor/widgets/codeeditfield.h"
#include "notes/widgets/notes_container.h"
#include "notes/widgets/notew.h"
#include "roller/dicerollerw.h"
#include "net/communications.h"
#include "ui/chat/chatconsolew.h"
#include "ui/chat/chatw.h"
#include "roller/preferences/preferencesw.h"
#include "storage/caches.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/shell/filetypes.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"
#include "ui/shell/shellhooks.h"
#include "ui/shell/shellmenuitem.h"
#include "ui/shell/splashw.h"
#include "ui/tableeditor/generatorw.h"
#include "ui/tableeditor/tableeditorw.h"
#include "ui/controls/controlhooks.h"
#include "ui/controls/utilitybutton.h"
#include "ui/controls/vl_listbox.h"
#include "ui/controls/vl_modellistbox.h"
#include "ui/windows/multiprompter.h"
#include "dice/eval/rollclass.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicesetclass.h"
#include "dice/sets/cache_directives.h"
#include "platform/styledtext.h"
#include "storage/datafolders.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"
#include "ui/windows/modifieddotwindowclass.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QHash>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <map>

namespace {

// Drives the program's menus, windows and dialogs in-process against a data folder set up by the
// base fixture. Each test starts from a new App with the real hooks installed, usually calls
// Open(), then triggers menu items and reads the resulting windows. A timer runs beside the test
// and cancels whatever modal window is up, leaving its title and file filters in two lists the
// tests compare. The long table editor walk stops that timer and answers prompts from a script
// instead. Enabled states follow focus and the front window, so tests process events and refresh
// the menus before reading them.
class ProgramMenus : public ShellTest::DataFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, and the preferences and services are reset before the App
        // exists, so the hooks InstallProgram adds land on a clean slate and nothing from an
        // earlier test shows through. The quit request is replaced by an empty function, so a quit
        // asked for by the program leaves the test process running.
        DataFixture::SetUp();
        FileTypes::InitFileTypes();
        XMLPreferences::Reset();
        AppServices::Reset();
        app = std::make_unique<App>();
        AppHooks::InstallProgram(*app);
        app->SetQuitRequest([] {});
        // The real dialogs are modal: answer each by closing it, noting what it showed.
        QObject::connect(&dialogCloser, &QTimer::timeout, [this] { closeDialog(); });
        // A modal dialog runs its own event loop inside the call that opened it, and this timer
        // keeps firing there. That is what lets a trigger() that opens a dialog return at all.
        dialogCloser.start(20);
    }
    void TearDown() override
    {
        // The timer stops first so it cannot act on windows during the teardown. The roller and
        // the preferences window go before the App, and the hooks are cleared only once the App is
        // released.
        dialogCloser.stop();
        if (DiceRollerW *roller = DiceRollerW::IfOpen())
            roller->close();
        delete PreferencesW::IfOpen();
        AppTest::ReleaseApp(app);
        ShellHooks::Reset();
        DataFixture::TearDown();
    }

    void closeDialog()
    {
        // Takes the innermost modal window, one per tick, so stacked dialogs are closed from the
        // top down. Ticks with no modal window up do nothing.
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto *files = qobject_cast<QFileDialog *>(modal))
            fileFilters.append(files->nameFilters());
        // Titles are kept in the order the dialogs were closed, file dialogs included. A test that
        // expects no dialog checks that this list is empty.
        dialogs.append(modal->windowTitle());
        // reject() ends the dialog as Cancel does, so the calling command takes its cancelled
        // path. Modal windows that are not a QDialog have no reject() and are closed instead.
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }

    // Shows the menu as a click on its title does, then closes it.
    static void open(QMenu *menu)
    {
        // popup() returns at once, where exec() would block until a choice was made. It also emits
        // aboutToShow, so anything tied to the menu's opening runs before the items are read.
        menu->popup(QPoint(10, 10));
        QCoreApplication::processEvents();
        menu->hide();
    }

    // Qt gives a key that two enabled items of the front window share to neither.
    static void expectOneEnabledItemPerKey(const QString &state)
    {
        // Puts the state's description into any failure below, since the same check runs for many
        // windows, focused controls and menus.
        SCOPED_TRACE(state.toStdString());
        // Collects the candidates for a key press: the menu commands plus the actions of the
        // active window, if there is one. The result depends on which window is in front at the
        // call.
        QList<QAction *> items = Menu1::instance()->CommandItems();
        if (QWidget *front = QApplication::activeWindow())
            items += front->actions();
        QHash<QKeySequence, QString> holder;
        for (QAction *item : items) {
            if (item->shortcut().isEmpty() || !item->isEnabled())
                continue;
            const QString name = item->objectName();
            const auto found = holder.constFind(item->shortcut());
            // The same object name counts as the same command, so an action found both in the
            // menus and on the window is no conflict. Two enabled items on one key with different
            // names, say FileOpen and FileNewNote, are reported by both names.
            if (found != holder.constEnd() && *found != name)
                ADD_FAILURE() << item->shortcut().toString().toStdString() << ": " << found->toStdString() << " and "
                              << name.toStdString();
            holder.insert(item->shortcut(), name);
        }
    }

    std::unique_ptr<App> app;
    QTimer dialogCloser;
    // Titles of the modal windows closed so far. It grows through the test, so a test that waits
    // for a second dialog of the same title must clear it first.
    QStringList dialogs;
    QStringList fileFilters;
};

// Compares each listed item's enabled state with whether its hook is set, in both directions: an
// enabled item with no hook fails, and so does a disabled item whose hook is present.
TEST_F(ProgramMenus, EveryCommandIsEnabledExactlyWhenWhatItCallsIsInstalled)
{
    app->Open();
    const AppServices::Services &s = AppServices::Get();
    const ShellHooks::Hooks &shell = ShellHooks::Get();
    // HasConnection is itself a hook, so it is tested before the call; without it the program
    // counts as not connected. Connect and the pair Send File and Disconnect expect opposite
    // connection states.
    const bool connected = s.network.HasConnection && s.network.HasConnection();
    // The commands by caption (the menus built from the data folder) or by item name.
    const std::map<QString, bool> installed = {
        {QStringLiteral("FileNewNote"), bool(s.windows.NewNote)},
        {QStringLiteral("FilePreferences"), bool(s.windows.ShowPreferences)},
        {QStringLiteral("FileCheckforaNewVersion"), bool(s.updater.Version_CheckAppVersion_Get)},
        {QStringLiteral("DiceDiceRoller"), bool(s.windows.ShowDiceRoller)},
        {QStringLiteral("LootAddLoot"), shell.prompter.ShowMultiPrompter && s.windows.AddLoot},
        {QStringLiteral("ConnectOpenVLChat"), bool(s.windows.ShowChat)},
        {QStringLiteral("ConnectOpenChatConsole"), bool(s.windows.ShowChatConsole)},
        {QStringLiteral("ConnectConnectMenu"), !connected && s.network.SetupConnection},
        {QStringLiteral("ConnectSendFile"), connected && s.network.SendFile},
        {QStringLiteral("ConnectDisconnect"), connected && s.network.Disconnect},
        {QStringLiteral("New Table"), bool(shell.tableEditor.OpenMultiTable)},
        {QStringLiteral("Import..."), bool(shell.tableEditor.ImportTextFile)},
        {QStringLiteral("New General Script"), bool(shell.documents.NewGeneralScript)},
        {QStringLiteral("New Dice Set Script"), bool(shell.tableEditor.OpenFile)},
        {QStringLiteral("New Generator Table"), bool(shell.tableEditor.OpenMultiTable)},
        {QStringLiteral("FileOpen"), true},
        {QStringLiteral("FileAboutVellomar"), true},
    };
    std::map<QString, int> seen;
    for (QMenu *menu : Menu1::instance()->Menus()) {
        // Opening one menu may change items elsewhere, so after each opening the full set of
        // command items is checked, not just those of the opened menu.
        open(menu);
        expectOneEnabledItemPerKey(QStringLiteral("the %1 menu open").arg(menu->objectName()));
        QList<QAction *> items;
        for (QAction *item : Menu1::instance()->CommandItems())
            items.append(item);
        for (QAction *item : items) {
            // Items of the program's own class are looked up by caption, the rest by object name,
            // which is why the table mixes keys such as "New Table" and "FileNewNote". Items
            // without an entry are skipped.
            const auto *own = dynamic_cast<const ShellMenuItem *>(item);
            const QString key = own ? own->Caption() : item->objectName();
            const auto expected = installed.find(key);
            if (expected == installed.end())
                continue;
            // Counts sightings, not items: an item is met again for each menu opened. Only zero
            // matters, as the loop after this one uses it to catch an entry that no item matched,
            // which would otherwise pass unnoticed.
            ++seen[key];
            SCOPED_TRACE(key.toStdString());
            EXPECT_EQ(item->isEnabled(), expected->second);
        }
    }
    for (const auto &[key, enabled] : installed)
        EXPECT_GT(seen[key], 0) << key.toStdString() << " is in no menu";
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(u'|').toStdString();
}

// Follows one edit through undo: typing "a" gives one step, undoing it empties the text, and then
// Undo has nothing left while Redo has one step. The hooks from SetUp are enough here, so the
// program is not opened.
TEST_F(ProgramMenus, UndoFollowsTypingInAnEditorField)
{
    QWidget window;
    auto *field = new CodeEditField(&window);
    window.resize(300, 200);
    field->resize(300, 200);
    window.show();
    window.activateWindow();
    field->setFocus();
    QCoreApplication::processEvents();
    // The Edit items act on the focused field, so the rest means nothing unless the focus has
    // really arrived. Activation and focus come through events, hence the processing just before.
    ASSERT_EQ(CodeEditField::CurrentFocusedField(), field);
    field->HandleKeyDown(QStringLiteral("a"));
    EXPECT_TRUE(MenuBarItems::EditUndo()->isEnabled());
    EXPECT_TRUE(MenuDispatch::Run(QStringLiteral("EditUndo"), &window));
    EXPECT_EQ(field->Text(), QString());
    EXPECT_FALSE(MenuBarItems::EditUndo()->isEnabled());
    EXPECT_TRUE(MenuBarItems::EditRedo()->isEnabled());
}

TEST_F(ProgramMenus, NewNoteOpensANoteWindowThatAnswersItsItems)
{
    app->Open();
    QAction *newNote = Menu1::instance()->Item(QStringLiteral("FileNewNote"));
    ASSERT_TRUE(newNote->isEnabled());
    newNote->trigger();
    NoteW *window = nullptr;
    // Nothing returns the new window, so it is looked up among the visible top-level widgets.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *note = qobject_cast<NoteW *>(w); note && note->isVisible())
            window = note;
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Title(), QStringLiteral("Untitled"));
    // Run returns true when the item was handled. The single child counted next shows that the
    // command reached this note's own data.
    EXPECT_TRUE(MenuDispatch::Run(QStringLiteral("FileNewNoteItem"), window));
    EXPECT_EQ(window->myNoteData->myChildren.size(), 1);
    // The added item is an edit; clearing the flag first lets the window close without counting as
    // unsaved.
    window->setModified(false);
    window->close();
}

// trigger() stays inside the file dialog until the fixture's timer cancels it, so title and
// filters are already recorded on return. Comparing whole lists also proves that exactly one
// dialog came up.
TEST_F(ProgramMenus, FileOpenListsOnlyTheProgramsFiles)
{
    app->Open();
    QAction *fileOpen = Menu1::instance()->Item(QStringLiteral("FileOpen"));
    ASSERT_TRUE(fileOpen->isEnabled());
    fileOpen->trigger();
    EXPECT_EQ(dialogs, QStringList({"Open a Vellomar Vado File:"}));
    EXPECT_EQ(fileFilters, QStringList({"Vellomar-XML, Text-Plain (*.xml *.text *.txt)", "Vellomar-XML (*.xml)",
                                        "Text-Plain (*.text *.txt *.xml)"}));
}

TEST_F(ProgramMenus, FilePreferencesShowsTheOnePreferencesWindow)
{
    app->Open();
    QAction *preferences = Menu1::instance()->Item(QStringLiteral("FilePreferences"));
    // No menu is opened here to bring the items up to date, so the enabled states are refreshed by
    // hand before they are read.
    MenuDispatch::Refresh();
    ASSERT_TRUE(preferences->isEnabled());
    preferences->trigger();
    PreferencesW *shown = PreferencesW::IfOpen();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("Vellomar Vado Preferences"));
    // A second request must reuse the open window: the pointer stays the same. The empty dialog
    // list then shows that the window is not modal, since the timer would have closed it.
    preferences->trigger();
    EXPECT_EQ(PreferencesW::IfOpen(), shown);
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(u'|').toStdString();
}

// Walks three kinds of state for each window: the window in front, each focusable control holding
// the focus, and each menu opened. The key check runs after every step.
TEST_F(ProgramMenus, NoKeyIsSharedByTwoEnabledItemsInAnyStateTheProgramReaches)
{
    app->Open();
    // A document window with the program's text fields: styled, plain and read-only.
    ModifiedDotWindowClass document;
    auto *layout = new QVBoxLayout(&document);
    auto *styled = new SelectAllEditField(&document);
    styled->setStyled(true);
    auto *plain = new SelectAllEditField(&document);
    plain->setStyled(false);
    auto *readOnly = new SelectAllEditField(&document);
    readOnly->setReadOnly(true);
    for (QWidget *field : {static_cast<QWidget *>(styled), static_cast<QWidget *>(plain), static_cast<QWidget *>(readOnly)})
        layout->addWidget(field);

    // QPointer turns null when its widget is destroyed, so a window that vanishes during the walk
    // fails the assertion in the loop instead of leaving a dangling pointer.
    std::vector<QPointer<QWidget>> windows{&document};
    if (DiceRollerW *roller = DiceRollerW::IfOpen())
        windows.push_back(roller);
    // The start's splash closes itself, and an About asked for while it shows
    // closes with it: the About window that stays is the one asked for after.
    VL_TRY_VERIFY(SplashW::existing() == nullptr);
    app->_FileAboutVellomar_Action();
    windows.push_back(SplashW::existing());
    app->_FilePreferences_Action();
    windows.push_back(PreferencesW::IfOpen());

    for (const QPointer<QWidget> &window : windows) {
        ASSERT_TRUE(window) << "a window closed while its keys were looked at";
        window->show();
        window->activateWindow();
        // The key check reads the active window, so a window the platform does not bring to the
        // front is passed over; checking it would test some other window's actions.
        if (!QTest::qWaitForWindowActive(window))
            continue;
        const QString name = QString::fromLatin1(window->metaObject()->className());
        MenuDispatch::Refresh();
        expectOneEnabledItemPerKey(name + QStringLiteral(" in front"));
        // Each control of the window in turn holds the focus, as a click or Tab gives it.
        for (QWidget *control : window->findChildren<QWidget *>()) {
            // Hidden controls and those that take no focus cannot produce a state of their own,
            // and a control with a focus proxy only hands the focus on to another widget.
            if (!control->isVisible() || control->focusPolicy() == Qt::NoFocus || control->focusProxy())
                continue;
            control->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            MenuDispatch::Refresh();
            expectOneEnabledItemPerKey(name + QStringLiteral(", focus in ")
                                       + QString::fromLatin1(control->metaObject()->className()));
        }
        for (QMenu *menu : Menu1::instance()->Menus()) {
            open(menu);
            expectOneEnabledItemPerKey(name + QStringLiteral(", the %1 menu open").arg(menu->objectName()));
        }
    }
    // In a styled field the key enlarges the text; in a plain one of a window
    // that has no Find, nothing acts on it.
    document.activateWindow();
    // The walk left another window in front, so the document must be active again before focus in
    // its fields can decide the items. Here failing to activate ends the test.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&document));
    styled->setFocus();
    QCoreApplication::processEvents();
    MenuDispatch::Refresh();
    EXPECT_TRUE(MenuBarItems::TextLargerText()->isEnabled());
    plain->setFocus();
    QCoreApplication::processEvents();
    MenuDispatch::Refresh();
    EXPECT_FALSE(MenuBarItems::TextLargerText()->isEnabled());
    EXPECT_FALSE(Menu1::instance()->Item(QStringLiteral("FindReplace"))->isEnabled());
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(u'|').toStdString();
}

// Both chat items lead to the connection dialog when there is no session, while the console opens
// without it. The dialogs are cancelled by the timer, so no connection is made at any point.
TEST_F(ProgramMenus, TheConnectMenuOpensTheChatWindowsAndTheConnectionDialog)
{
    app->Open();
    // The assertions inside this lambda leave only the lambda when they fail, so the checks after
    // each call still run. The refresh is needed each time because the previous command may have
    // changed what is enabled.
    auto run = [](const char *item) {
        QAction *action = Menu1::instance()->Item(QString::fromLatin1(item));
        ASSERT_TRUE(action) << item;
        MenuDispatch::Refresh();
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
        QCoreApplication::processEvents();
    };
    run("ConnectOpenChatConsole");
    ASSERT_TRUE(ChatConsoleW::IfOpen());
    EXPECT_TRUE(dialogs.isEmpty()); // the console asks for no connection
    run("ConnectConnectMenu");
    VL_TRY_VERIFY(dialogs.contains(QStringLiteral("Chat Connection")));
    // Emptied so that the next wait can be met only by a new dialog and not by the title already
    // recorded.
    dialogs.clear();
    run("ConnectOpenVLChat");
    ASSERT_TRUE(ChatW::IfOpen());
    // No session yet: the dialog comes up again, though the first one closed only moments ago.
    VL_TRY_VERIFY(dialogs.contains(QStringLiteral("Chat Connection")));
    EXPECT_FALSE(Communications::HasConnection());
    ChatW::IfOpen()->close();
    ChatConsoleW::IfOpen()->close();
}

} // namespace

namespace {

bool chooseItem(const QString &caption, int occurrence = 0)
{
    // The occurrence counts from 0 among items with the same caption. Callers raise it until the
    // result is false, which ends their search when no further item matches.
    return ProgramCommands::ChooseItem(caption, occurrence);
}

QList<TableEditorW *> openEditors()
{
    QList<TableEditorW *> editors;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *editor = qobject_cast<TableEditorW *>(w); editor && editor->isVisible())
            editors.append(editor);
    return editors;
}

} // namespace

// A new generator table opens at its Master table and is already marked modified before anything
// is typed. Each editor is closed before the next item is chosen, so the count of one identifies
// the new window.
TEST_F(ProgramMenus, TableEditorAndGeneratorItemsOpenTheirWindows)
{
    app->Open();
    EXPECT_TRUE(DiceRollerW::TableEditorOpener());
    ASSERT_TRUE(chooseItem(QStringLiteral("New Generator Table")));
    QList<TableEditorW *> editors = openEditors();
    ASSERT_EQ(editors.size(), 1);
    EXPECT_EQ(editors[0]->myDefaultSaveLocation, "Generators");
    EXPECT_EQ(editors[0]->myCurrentMultiTable, "Master");
    EXPECT_TRUE(editors[0]->Modified());
    editors[0]->setModified(false);
    editors[0]->close();
    QCoreApplication::processEvents();
    ASSERT_TRUE(chooseItem(QStringLiteral("New Table")));
    editors = openEditors();
    ASSERT_EQ(editors.size(), 1);
    EXPECT_EQ(editors[0]->Title(), "Table Editor: Untitled");
    editors[0]->setModified(false);
    editors[0]->close();
    QCoreApplication::processEvents();
    // New Table also brings up a prompter for the table's size, which is left unanswered here. It
    // is found by class name and closed so that it does not outlive the test.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("MultiPrompter"))
            w->close();
}

namespace {

MultiPrompter *openPrompter()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<MultiPrompter *>(w); p && p->isVisible())
            return p;
    return nullptr;
}

void settle()
{
    // Several passes give work queued by one round of events a turn too. This drains what is
    // pending but does not wait for time to pass; timed work needs VL_TRY_VERIFY.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Types into a cell's in-place editor and ends the edit with Return, as the user does.
void typeCell(TableEditorW *editor, int listRow, int column, const QString &keys)
{
    // Rows here are those of the list, which has two rows ahead of the table's first: list row 2
    // is table row 0, so "12" typed at (2, 1) is read back at (0, 1). Columns are the same in
    // both.
    QLineEdit *field = editor->TableLB->EditCell(listRow, column);
    ASSERT_TRUE(field);
    // With the old text selected, the first key replaces it, so the cell ends up holding just the
    // given keys.
    field->selectAll();
    QTest::keyClicks(field, keys);
    QTest::keyClick(field, Qt::Key_Return);
    settle();
}

QString fileText(const FolderItemPtr &file)
{
    QFile in(file->NativePath());
    // A file that cannot be opened gives an empty string, so the caller's contains() checks fail
    // plainly.
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
}

QString rollText(const QString &text)
{
    // Evaluates the text against the current dice set without going through the roller window, and
    // returns what the roll would show as plain text.
    auto roll = RollClass::New(Cache_Directives::Directives_GetDefault(), Variant());
    roll->Calculate(Cache_DiceSets::DiceSets_CurDiceSetString(), text, true);
    auto styled = std::make_shared<StyledText>();
    roll->Show(styled, true, false);
    return styled->Text();
}

} // namespace

// A user's walk through the table editor with the program's real hooks and
// menus: a new table file made, edited and saved, rolled on and reopened; a
// text file imported and saved; a generator made, saved and opened from the
// Generate menu. The save and open dialogs answer from a script.
TEST_F(ProgramMenus, TableEditorWalkMakesRollsReopensImportsAndGenerates)
{
    app->Open();
    // The timer would cancel the very dialogs this walk has to answer. From here on, each prompt
    // needs its answer queued in the script before the command that asks.
    dialogCloser.stop();
    prompts = ScriptedPromptBackend::install();
    const FolderItemPtr tableData = FileNames_PathsModule::TableDataFolder(QStringLiteral("User_Data"));

    // Customize > Table Editor > New Table, 5 x 5.
    TableEditorW *editor = nullptr;
    // More than one item carries this caption, and they open different kinds of editor. Each is
    // tried in turn, accepting the offered size, until one edits a file of sub-tables; the other
    // editors are marked unmodified and closed.
    for (int occurrence = 0; !editor && chooseItem(QStringLiteral("New Table"), occurrence); ++occurrence) {
        MultiPrompter *prompter = openPrompter();
        ASSERT_TRUE(prompter);
        prompter->OkayB->click(); // the offered 5 x 5
        settle();
        for (TableEditorW *e : openEditors())
            if (e->myMultiTable_Editing)
                editor = e;
            else {
                e->setModified(false);
                e->close();
            }
    }
    ASSERT_TRUE(editor) << "no New Table item opens a table file of sub-tables";
    ASSERT_EQ(editor->myTable_Editing->NumRows(), 5);
    ASSERT_EQ(editor->myTable_Editing->NumColumns(), 5);
    // Cells typed, a column made Integer, a row added, columns reordered.
    typeCell(editor, 2, 0, QStringLiteral("Sword"));
    typeCell(editor, 3, 0, QStringLiteral("Shield"));
    // Stands in for the pop-up menu and returns the entry captioned "Integer" as the user's
    // choice, or null for none. It is removed right after use so that later menus are not answered
    // by it.
    ControlHooks::SetMenuPopup([](QMenu &menu, const QPoint &) -> QAction * {
        for (QAction *a : menu.actions())
            if (a->text() == QStringLiteral("Integer"))
                return a;
        return nullptr;
    });
    prompts->alertAnswers = {PromptBackend::Button::Action}; // the conversion's "Are you sure?"
    editor->ShowColumnTypeMenu(1);
    ControlHooks::SetMenuPopup(nullptr);
    EXPECT_EQ(editor->myTable_Editing->thisTable.at(0, 1).type(), Variant::TypeInteger);
    typeCell(editor, 2, 1, QStringLiteral("12"));
    EXPECT_EQ(editor->myTable_Editing->thisTable.at(0, 1).toInteger(), 12);
    editor->AddB_Action(); // the + button
    EXPECT_EQ(editor->myTable_Editing->NumRows(), 6);
    editor->MenuB_vl_ContextualMenuAction(QStringLiteral("Reorder Columns"));
    // Moving the entry at 1 to 0 swaps the first two columns: the 12 from (0, 1) lands at (0, 0),
    // and "Sword" goes the other way. The table changes once OK is clicked.
    QTreeWidgetItem *moved = editor->ReorderColumnsLB->takeTopLevelItem(1);
    editor->ReorderColumnsLB->insertTopLevelItem(0, moved);
    editor->ReorderOkB->click();
    EXPECT_EQ(editor->myTable_Editing->thisTable.at(0, 0).toInteger(), 12);
    EXPECT_EQ(editor->myTable_Editing->thisTable.at(0, 1).toString(), "Sword");
    // Saved as "Loot": a file of sub-tables holding the edits.
    const FolderItemPtr loot = tableData->Child(QStringLiteral("Loot.xml"));
    prompts->fileAnswers = {loot};
    ASSERT_TRUE(editor->_FileSaveAs_Action());
    const QString saved = fileText(loot);
    EXPECT_TRUE(saved.contains(QStringLiteral("MultiTableFile")));
    EXPECT_TRUE(saved.contains(QStringLiteral(">Sword<")));
    EXPECT_TRUE(saved.contains(QStringLiteral(">Shield<")));
    // The column type must reach the file along with the value, or 12 would come back as text.
    EXPECT_TRUE(saved.contains(QStringLiteral("Type=\"Integer\">12<")));
    editor->close();
    settle();

    // |"Loot"| typed into the dice roller rolls a row of the saved table.
    DiceRollerW *roller = DiceRollerW::DiceRollerW_();
    ASSERT_TRUE(roller);
    roller->RollCB->setEditText(QStringLiteral("|\"Loot\"|"));
    QTest::keyClick(roller->RollCB->lineEdit(), Qt::Key_Return);
    const QString rolled = roller->RollResultEF->toPlainText();
    EXPECT_FALSE(rolled.isEmpty());
    // The missing first letter lets one check match both "Error" and "error".
    EXPECT_FALSE(rolled.contains(QStringLiteral("rror"))) << rolled.toStdString();
    // The table's menu item reopens it.
    ASSERT_TRUE(chooseItem(QStringLiteral("Loot"))) << "Loot is not in the menus";
    QList<TableEditorW *> editors = openEditors();
    ASSERT_EQ(editors.size(), 1);
    EXPECT_EQ(editors[0]->myFile_Edit->NativePath(), loot->NativePath());
    // "Shield" was typed in list row 3, column 0, which is table row 1; the column swap moved it
    // to column 1, and the file kept it there.
    EXPECT_EQ(editors[0]->myTable_Editing->thisTable.at(1, 1).toString(), "Shield");
    editors[0]->close();
    settle();

    // Import... of a semicolon text file, saved.
    const FolderItemPtr text = tableData->Child(QStringLiteral("gems.txt"));
    {
        // The inner block closes the file, which flushes the text to disk before the import reads
        // it.
        QFile out(text->NativePath());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("Ruby;50\nPearl;20\nJade;5\n");
    }
    prompts->fileAnswers = {text};
    ASSERT_TRUE(chooseItem(QStringLiteral("Import...")));
    editors = openEditors();
    ASSERT_EQ(editors.size(), 1);
    VL_TRY_VERIFY(!editors[0]->ImportJob()); // read from the event loop once the dialog closed
    ASSERT_TRUE(editors[0]->myTable_Editing);
    EXPECT_EQ(editors[0]->myTable_Editing->NumRows(), 4); // the final line end starts an empty row
    EXPECT_EQ(editors[0]->myTable_Editing->NumColumns(), 2);
    EXPECT_EQ(editors[0]->myTable_Editing->thisTable.at(1, 0).toString(), "Pearl");
    const FolderItemPtr gems = tableData->Child(QStringLiteral("Gems.xml"));
    prompts->fileAnswers = {gems};
    ASSERT_TRUE(editors[0]->_FileSave_Action());
    EXPECT_TRUE(fileText(gems).contains(QStringLiteral(">Pearl<")));
    editors[0]->close();
    settle();

    // The roller's Edit Variables...: the current dice set's variables, one
    // changed and saved into the set's file.
    Cache_DiceSets::DiceSets_SetCurSet(QStringLiteral("Default Set"));
    const DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
    ASSERT_TRUE(set && set->location);
    Prompts::ConsoleMessages().clear();
    DiceRollerW::DiceRollerW_()->EditDiceSetTable(QStringLiteral("Edit Variables..."));
    settle();
    editors = openEditors();
    ASSERT_EQ(editors.size(), 1);
    TableEditorW *variables = editors[0];
    EXPECT_EQ(variables->myCurrentMultiTable, "Variables");
    // A set without variables has no row to type into, so one is added. Otherwise the first
    // variable is overwritten.
    if (variables->myTable_Editing->NumRows() == 0)
        variables->AddB_Action();
    typeCell(variables, 2, 0, QStringLiteral("gold"));
    typeCell(variables, 2, 1, QStringLiteral("41"));
    // No file answer is queued: the variables belong to the set, so the save goes to the file the
    // set came from.
    ASSERT_TRUE(variables->_FileSave_Action());
    const QString setText = fileText(set->location);
    EXPECT_TRUE(setText.contains(QStringLiteral(">gold<")));
    EXPECT_TRUE(setText.contains(QStringLiteral(">41<")));
    variables->close();
    settle();
    // The next roll uses the new value.
    const QString withGold = rollText(QStringLiteral("$gold$+1"));
    EXPECT_TRUE(withGold.contains(QStringLiteral("42"))) << withGold.toStdString();

    // Generate > New Generator Table, Master's values filled, saved as "Treasure".
    ASSERT_TRUE(chooseItem(QStringLiteral("New Generator Table")));
    editors = openEditors();
    ASSERT_EQ(editors.size(), 1);
    TableEditorW *generator = editors[0];
    const TablePtr master = generator->myTable_Editing;
    ASSERT_EQ(generator->myCurrentMultiTable, "Master");
    // Fills the text cells of column 1 and leaves other types alone. Table row r is list row r +
    // 2, so row 3 is typed at list row 5 as "2d6+3".
    for (int r = 0; r < master->NumRows(); ++r)
        if (master->thisTable.at(r, 1).type() == Variant::TypeString)
            typeCell(generator, r + 2, 1, QStringLiteral("2d6+%1").arg(r));
    const FolderItemPtr treasure =
        FileNames_PathsModule::GeneratorsDataFolder(QStringLiteral("User_Data"))->Child(QStringLiteral("Treasure.xml"));
    prompts->fileAnswers = {treasure};
    ASSERT_TRUE(generator->_FileSave_Action());
    EXPECT_TRUE(treasure->Exists());
    generator->close();
    settle();
    // The Generate menu is built at start-up: the program quits and starts again.
    AppTest::ReleaseApp(app);
    ShellHooks::Reset();
    app = std::make_unique<App>();
    AppHooks::InstallProgram(*app);
    app->SetQuitRequest([] {});
    app->Open();
    prompts = ScriptedPromptBackend::install();
    // Generate > Treasure opens the generator window, and Generate shows a result.
    // (Customize > Table Editor lists it too, opening it for editing.)
    GeneratorW *window = nullptr;
    for (int occurrence = 0; !window && chooseItem(QStringLiteral("Treasure"), occurrence); ++occurrence) {
        settle();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *g = qobject_cast<GeneratorW *>(w); g && g->isVisible())
                window = g;
        for (TableEditorW *e : openEditors())
            e->close();
    }
    ASSERT_TRUE(window) << "Treasure is not in the Generate menu";
    window->GeneratePB->click();
    // The result depends on dice, so only its presence is checked.
    EXPECT_FALSE(window->ResultsEF->toPlainText().trimmed().isEmpty());
    window->close();
    settle();
    dialogCloser.start(20);
}
