/*
 * Drives shell menu items directly and checks what each one asks the rest of the program to do.
 * The fixture replaces the shell's hooks with lambdas that append one line of text to a shared
 * list, so a test sets the held keys and queued prompt answers, builds an item, fires it and
 * compares the list. Errors, beeps, dialogs and alerts are collected separately by the base
 * fixture and its helpers. Because the hooks are global, they are installed after the base setup
 * and taken out before the base teardown. Some items read the keyboard while being built and again
 * when chosen, so the moment at which a test sets the keys matters.
 */
#include "shelldatafixture.h"

#include "../../storage/testwindow.h"
#include "core/preferencekeys.h"
#include "dice/sets/cache_dicesets.h"
#include "tables/multitableclass.h"
#include "ui/shell/datafilemenuitems.h"
#include "ui/shell/declares_module.h"
#include "ui/shell/dicemenuitems.h"
#include "ui/shell/menufonttarget.h"
#include "ui/shell/shellhooks.h"
#include "ui/windows/modifieddotwindowclass.h"

#include <QTextEdit>

namespace {

// Every hook the items call, recorded as one line each.
class MenuItems : public ShellTest::DataFixture
{
protected:
    void SetUp() override
    {
        // The base setup comes first because the steps below build on it, down to the data files
        // created at the end.
        DataFixture::SetUp();
        ShellHooks::Hooks &h = ShellHooks::Get();
        // The flag is formatted as a number, so true is recorded as "NewEditor 1".
        h.tableEditor.NewEditor = [this](bool first) { record(QStringLiteral("NewEditor %1").arg(first)); };
        h.tableEditor.ImportTextFile = [this](const FolderItemPtr &f) { record("Import " + f->Name()); };
        h.tableEditor.OpenFile = [this](const FolderItemPtr &f, const QString &t) { record("Editor " + f->Name() + " " + t); };
        // The file may be null and is then written as "none". The last field tells whether the
        // tables passed in already hold one named Master, which separates a blank table from a
        // prepared one: "tables=0" against "tables=1".
        h.tableEditor.OpenMultiTable = [this](const std::shared_ptr<MultiTableClass> &tables, const auto &, const QString &title,
                                              const QString &, const FolderItemPtr &file, bool modified, const QString &where) {
            record(QStringLiteral("MultiTable %1 file=%2 modified=%3 save=%4 tables=%5")
                       .arg(title, file ? file->Name() : QStringLiteral("none"))
                       .arg(modified)
                       .arg(where)
                       .arg(tables->HasTableNamed(QStringLiteral("Master"))));
        };
        h.documents.OpenNote = [this](const FolderItemPtr &f) { record("Note " + f->Name()); };
        h.documents.OpenLoot = [this](const FolderItemPtr &f) { record("Loot " + f->Name()); };
        h.documents.EditScript = [this](const FolderItemPtr &f) { record("Edit " + f->Name()); };
        h.documents.RunScript = [this](const FolderItemPtr &f, const QString &name) {
            record("Run " + f->Name() + " as " + name);
            return true;
        };
        // Reads the member at call time, so a test can open or close the roller between two
        // choices of the same item.
        h.diceRoller.IsOpen = [this] { return rollerOpen; };
        h.diceRoller.ResizeWindow = [this] { record(QStringLiteral("Resize")); };
        h.diceRoller.ImportButtonFromFile = [this](int i, const FolderItemPtr &f) { record(QStringLiteral("Button %1 ").arg(i) + f->Name()); };
        h.generator.Show = [this](const std::shared_ptr<MultiTableClass> &) { record(QStringLiteral("Generator")); };
        h.generator.PerformRoll = [this](QObject *, const QString &table) { record("Roll " + table); };
        // The attempt is recorded before the result is returned, so a reveal that fails still
        // leaves its line in the list.
        Declares_Module::SetRevealer([this](const QString &path) {
            record("Reveal " + QFileInfo(path).fileName());
            return revealWorks;
        });
        // These two files back monsters() and greet(). A test that needs a missing file simply
        // names one that is not created here.
        makeDataFile(QStringLiteral("Main_Data/TableData/Monsters.xml"));
        makeDataFile(QStringLiteral("User_Data/Scripts/Greet.xml"));
    }
    void TearDown() override
    {
        // The hooks and the revealer capture this fixture, so they must be gone before it is
        // destroyed or a later call would reach a dead object.
        ShellHooks::Reset();
        Declares_Module::SetRevealer({});
        DataFixture::TearDown();
    }
    void record(const QString &line) { calls.append(line); }

    FolderItemPtr monsters() const { return dataItem(QStringLiteral("Main_Data/TableData/Monsters.xml")); }
    FolderItemPtr greet() const { return dataItem(QStringLiteral("User_Data/Scripts/Greet.xml")); }

    // Stands in for the keyboard: assigning keys.keys sets the modifiers that items see from then
    // on.
    ShellTest::HeldKeys keys;
    QStringList calls;
    // Answers for the two hooks that return state. Both start in the successful case, and a test
    // turns one off to reach the other branch.
    bool rollerOpen = true;
    bool revealWorks = true;
};

TEST_F(MenuItems, DataFileItemsOpenTheirWindowOrRevealWithOption)
{
    // Each row pairs an item with the exact lines it must produce. A type such as "notefile"
    // matches whatever its case. Option reveals an item that has a file, but the fifth row holds
    // Option with no file and still opens a blank table, there being nothing to reveal.
    const struct {
        const char *name;
        bool withFile;
        const char *fileType;
        const char *caption;
        Qt::KeyboardModifiers keys;
        // "Editor Monsters.xml " ends in a space because the editor's second argument arrives
        // empty.
        QStringList calls;
    } cases[] = {
        {"table file", true, "TableFile", "Monsters", Qt::NoModifier, {"Editor Monsters.xml "}},
        {"table file with Option", true, "TableFile", "Monsters", Qt::AltModifier, {"Reveal Monsters.xml"}},
        {"note file, type in any case", true, "notefile", "Monsters", Qt::NoModifier, {"Note Monsters.xml"}},
        {"loot file", true, "LootFile", "Monsters", Qt::NoModifier, {"Loot Monsters.xml"}},
        {"New Table", false, "MultiTableFile", "New Table", Qt::AltModifier,
         {"MultiTable Untitled file=none modified=0 save= tables=0"}},
        {"New Table of a table file", false, "TableFile", "New Table", Qt::NoModifier, {"NewEditor 1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one fixture, so the list is emptied to keep one row's calls out of the
        // next comparison.
        calls.clear();
        keys.keys = c.keys;
        DataFileMenuItemClass item(c.withFile ? monsters() : nullptr, QString::fromLatin1(c.fileType),
                                   QString::fromLatin1(c.caption));
        // Fires the item through its trigger, as a menu choice would, whereas the other tests call
        // Action() themselves.
        item.trigger();
        EXPECT_EQ(calls, c.calls);
    }
    EXPECT_TRUE(ShellTest::console().isEmpty());
}

TEST_F(MenuItems, FailedRevealBeepsAndUnknownTypesAreReported)
{
    keys.keys = Qt::AltModifier;
    // The revealer now reports failure, and the item answers with a single beep rather than an
    // error message.
    revealWorks = false;
    DataFileMenuItemClass(monsters(), QStringLiteral("TableFile"), QStringLiteral("Monsters")).Action();
    EXPECT_EQ(beeps, 1);
    keys.keys = Qt::NoModifier;
    DataFileMenuItemClass(monsters(), QStringLiteral("Spreadsheet"), QStringLiteral("Monsters")).Action();
    // No Action() follows, so anything this line reports comes from building the item alone.
    DataFileMenuItemClass(monsters(), QStringLiteral("DiceSet"), QStringLiteral("Monsters"));
    EXPECT_EQ(ShellTest::errors(), QStringList({"Unable to find an associated menu handler for this Menu Item!!!",
                                                "Invalid filetype for a DataFileMenuItemClass"}));
}

TEST_F(MenuItems, FileWhoseWindowHasNotLandedIsOfUnknownType)
{
    // An empty hook means that no window exists for this kind of file. The item must notice that
    // before calling it and report the file as one that could not be opened.
    ShellHooks::Get().documents.OpenNote = nullptr;
    DataFileMenuItemClass(monsters(), QStringLiteral("NoteFile"), QStringLiteral("Monsters")).Action();
    // A hard assertion, since the next line indexes the first message.
    ASSERT_EQ(ShellTest::console().size(), 1);
    EXPECT_TRUE(ShellTest::console()[0].startsWith(QStringLiteral("Error! File could not be opened!")));
}

TEST_F(MenuItems, FileAlreadyShownBringsItsWindowForward)
{
    // A window already showing the file is found by the item, which brings it forward once and
    // leaves the editor hook alone.
    TestWindow editor(QStringLiteral("TableEditorW"), monsters());
    DataFileMenuItemClass(monsters(), QStringLiteral("TableFile"), QStringLiteral("Monsters")).Action();
    EXPECT_EQ(editor.shownInFront, 1);
    EXPECT_TRUE(calls.isEmpty()) << "no second editor";
}

TEST_F(MenuItems, ImportAsksForATextFile)
{
    // Same type and null file as the "New Table" row above; the caption is what turns this item
    // into an import.
    DataFileMenuItemClass import(nullptr, QStringLiteral("TableFile"), QStringLiteral("Import..."));
    // Answers are used up in order: the null is a cancelled dialog, so the first choice imports
    // nothing and the second imports the file.
    prompts->fileAnswers = {nullptr, monsters()};
    import.Action();
    EXPECT_TRUE(calls.isEmpty()) << "cancelled";
    import.Action();
    EXPECT_EQ(calls, QStringList({"Import Monsters.xml"}));
    EXPECT_EQ(prompts->fileDialogs[0].title, QStringLiteral("Select Text File to Import"));
    EXPECT_EQ(prompts->fileDialogs[0].filter, QStringLiteral("Text-Plain"));
}

TEST_F(MenuItems, ScriptItemsRunEditOrReveal)
{
    // Shift is looked at twice. Held at build time, it changes the caption to "Edit Greet...", and
    // the item then edits even though Shift is released before the choice. Held only at the
    // choice, it edits under the plain caption. With Option and Shift together, Shift wins and
    // nothing is revealed.
    const struct {
        const char *name;
        Qt::KeyboardModifiers atBuild;
        Qt::KeyboardModifiers atChoice;
        const char *caption;
        const char *call;
    } cases[] = {
        {"plain", Qt::NoModifier, Qt::NoModifier, "Greet", "Run Greet.xml as Greet"},
        {"Shift while the menus are built", Qt::ShiftModifier, Qt::NoModifier, "Edit Greet...", "Edit Greet.xml"},
        {"Shift when chosen", Qt::NoModifier, Qt::ShiftModifier, "Greet", "Edit Greet.xml"},
        {"Option", Qt::NoModifier, Qt::AltModifier, "Greet", "Reveal Greet.xml"},
        {"Option and Shift", Qt::NoModifier, Qt::AltModifier | Qt::ShiftModifier, "Greet", "Edit Greet.xml"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        // Must precede the constructor, which settles the caption from the keys held at that
        // moment.
        keys.keys = c.atBuild;
        ScriptMenuItemClass item(greet(), QStringLiteral("Greet"));
        EXPECT_EQ(item.Caption(), QString::fromLatin1(c.caption));
        // The name stays bare even when the caption gains "Edit" and dots, so a script still runs
        // under its own name.
        EXPECT_EQ(item.myName, QStringLiteral("Greet"));
        keys.keys = c.atChoice;
        EXPECT_TRUE(item.Action());
        EXPECT_EQ(calls, QStringList({QString::fromLatin1(c.call)}));
    }
    // With no script behind the item there is nothing to edit, so Shift leaves the caption as
    // given.
    keys.keys = Qt::ShiftModifier;
    EXPECT_EQ(ScriptMenuItemClass(nullptr, QStringLiteral("New General Script")).Caption(), QStringLiteral("New General Script"));
}

TEST_F(MenuItems, ScriptNamedLikeAnEditCaptionIsNeverRun)
{
    // No modifier is set here, so it is the wording of the caption, "Edit" at the front and dots
    // at the end, that sends the item to the editor.
    ScriptMenuItemClass item(greet(), QStringLiteral("Edit Old Stuff..."));
    item.Action();
    EXPECT_EQ(calls, QStringList({"Edit Greet.xml"}));
}

TEST_F(MenuItems, MissingScriptFileIsReported)
{
    // Setup does not create Gone.xml. The item reports the missing file and returns false, while
    // the loot item below reports its unknown caption and still returns true.
    ScriptMenuItemClass item(dataItem(QStringLiteral("User_Data/Scripts/Gone.xml")), QStringLiteral("Gone"));
    EXPECT_FALSE(item.Action());
    EXPECT_EQ(ShellTest::errors(), QStringList({"ScriptMenuItemClass.Action : myFile = Nil"}));
    EXPECT_TRUE(LootMenuItemClass(nullptr, QStringLiteral("Hoard")).Action());
    EXPECT_EQ(ShellTest::errors().last(), QStringLiteral("Unknown LootMenuItem:'Hoard'"));
}

TEST_F(MenuItems, RowItemsSetTheRowCountOnlyWithTheDiceRollerOpen)
{
    // The caption doubles as the value: "12" becomes twelve rows.
    DiceMenuItemClass twelve(QStringLiteral("12"));
    rollerOpen = false;
    twelve.Action();
    // 8 is the count in force before any choice; with the roller closed the item leaves both the
    // preference and the window untouched.
    EXPECT_EQ(PreferenceKeys::NumDiceRows.value(), 8);
    EXPECT_TRUE(calls.isEmpty());
    rollerOpen = true;
    twelve.Action();
    EXPECT_EQ(PreferenceKeys::NumDiceRows.value(), 12);
    EXPECT_EQ(calls, QStringList({"Resize"}));
    // Reads the preferences back from disk without asking for a save first, so the item itself
    // must have caused the write.
    QFile prefs(QDir(mPrefsDir.path()).filePath(QStringLiteral("Vellomar_Vado_Prefs.xml")));
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    EXPECT_TRUE(prefs.readAll().contains("Num_Dice_Rows")) << "written at once";
}

TEST_F(MenuItems, ButtonAndTableRollingItemsReachTheirWindow)
{
    ButtonMenuItemClass(monsters(), 4, QStringLiteral("Monsters")).Action();
    QObject window;
    TableRollingMenu roll(&window);
    // The table to roll travels in the item's data, not in its caption.
    roll.setData(QStringLiteral("Weather"));
    roll.Action();
    // Without a window the item does nothing, which is why the list below holds no second roll.
    TableRollingMenu orphan(nullptr);
    orphan.Action();
    EXPECT_EQ(calls, QStringList({"Button 4 Monsters.xml", "Roll Weather"}));
}

TEST_F(MenuItems, GeneratorItemsOpenTheGeneratorOrItsTables)
{
    // The content cannot be parsed, so choosing the item must end in a console message with no
    // window opened.
    makeDataFile(QStringLiteral("User_Data/TableData/Generators/Broken.xml"), "not xml at all");
    prompts->alertAnswers.assign(2, PromptBackend::Button::Cancel); // the repair offer
    GeneratorMenuItemClass(dataItem(QStringLiteral("User_Data/TableData/Generators/Broken.xml"))).Action();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(ShellTest::console().contains(QStringLiteral(
        "This is not a valid multitable file.  Please make sure that only table files are in your Generators folders.")));

    // Built from a number instead of a file, the item opens an unsaved new table: it has no file,
    // counts as modified, is bound for Generators and already contains Master.
    GeneratorMenuItemClass(1).Action();
    EXPECT_EQ(calls, QStringList({"MultiTable Generator Table file=none modified=1 save=Generators tables=1"}));
    // 5 is outside the accepted menu types; the constructor alone reports it.
    GeneratorMenuItemClass(5);
    EXPECT_EQ(ShellTest::errors().last(), QStringLiteral("invalid menutype in GeneratorMenuItemClass.Constructor(integer)"));
}

TEST_F(MenuItems, FontItemSetsTheSelectionFontAndMarksTheWindowModified)
{
    ModifiedDotWindowClass window;
    // The window owns the field as its parent and deletes it at the end of the test.
    auto *field = new QTextEdit(&window);
    field->setPlainText(QStringLiteral("Hello"));
    // The font goes to the selection, so without this there would be no text for it to change.
    field->selectAll();
    MenuModule::FontTargetField() = field;
    FontMenuItemClass item(QStringLiteral("Courier"));
    item.Action();
    EXPECT_EQ(field->textCursor().charFormat().fontFamilies().toStringList(), QStringList({"Courier"}));
    EXPECT_TRUE(window.Modified());
    // The menu ticks the font it just gave the selection.
    item.EnableMenu();
    EXPECT_TRUE(item.isChecked());
    // The target is shared beyond this test, so it is cleared before the window takes the field
    // with it.
    MenuModule::FontTargetField() = nullptr;
}

TEST_F(MenuItems, DiceSetCommandsAskThroughTheirPrompts)
{
    struct Shown {
        QString label, defaultValue, command, message, callerData;
    };
    std::vector<Shown> shown;
    ShellHooks::Get().prompter.ShowMultiPrompter = [&](const VariantListPtr &labels, const VariantListPtr &defaults,
                                                       const DataNotifierPtr &token, const QString &message) {
        // Reduces each request to plain text. Caller data that is an object becomes "(set)", so it
        // can be told apart from data that is just a name.
        shown.push_back({labels->First().toString(), defaults->First().toString(), token->myMessageCaller, message,
                         token->callerData.isObject() ? QStringLiteral("(set)") : token->callerData.toString()});
    };
    const DiceSetPtr current = Cache_DiceSets::DiceSets_CurDiceSet();
    ASSERT_TRUE(current);
    // Taken before any command runs, so the final check compares against the name as it was.
    const QString name = current->DiceSetName();
    // One answer is enough: three of the commands go to the prompter and a single one raises an
    // alert.
    prompts->alertAnswers = {PromptBackend::Button::Cancel};
    for (const QString &caption : DiceSetMenuItemClass::Commands())
        DiceSetMenuItemClass(nullptr, QStringLiteral("DiceSet"), caption).Action();
    // The checks below index three entries, in the order in which Commands() lists their captions.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].label, QStringLiteral(" New Dice Set Name"));
    EXPECT_TRUE(shown[0].defaultValue.startsWith(QStringLiteral("Untitled")));
    EXPECT_EQ(shown[0].command, QStringLiteral("newDiceSetName"));
    EXPECT_EQ(shown[0].message, QStringLiteral("New Dice Set's Name"));
    EXPECT_EQ(shown[1].label, QStringLiteral(" Rename Dice Set"));
    EXPECT_EQ(shown[1].defaultValue, name);
    EXPECT_EQ(shown[1].command, QStringLiteral("RenameDiceSet"));
    EXPECT_EQ(shown[1].callerData, name);
    EXPECT_EQ(shown[1].message, QStringLiteral("Rename Dice Set (current name = ") + name + u')');
    EXPECT_EQ(shown[2].command, QStringLiteral("DuplicateAnotherSet"));
    EXPECT_EQ(shown[2].callerData, QStringLiteral("(set)"));
    // Delete asked first, and Cancel left the set alone.
    ASSERT_EQ(prompts->alerts.size(), 1u);
    EXPECT_EQ(prompts->alerts[0].message, QStringLiteral("Delete Dice Set?"));
    EXPECT_EQ(prompts->alerts[0].explanation, QStringLiteral("This will permenantly remove the dice set named:\n\"")
                                                  + name + QStringLiteral("\"\n\nThis action CANNOT BE UNDONE!"));
    // Fetches the current set afresh rather than using the pointer held above, which would stay
    // valid even after a deletion.
    EXPECT_EQ(Cache_DiceSets::DiceSets_CurDiceSet()->DiceSetName(), name);
    DiceSetMenuItemClass(nullptr, QStringLiteral("Table"), QStringLiteral("x"));
    EXPECT_EQ(ShellTest::errors().last(), QStringLiteral("Invalid filetype for a DiceSetMenuItemClass"));
}

} // namespace
