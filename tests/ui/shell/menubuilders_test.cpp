/*
 * Checks the builders that fill menus from the data folders, each test laying out files, running a
 * builder and comparing the menu as lines of text. In those lines two spaces mean one level down,
 * "(off)" a disabled item, "[x]" a checked one, and brackets also hold the shortcut. Some builders
 * take a menu, others fill menus of the one shared bar. Many tests build more than once, because a
 * rebuild must neither double items nor miss a change on disk, and for that the age of the folders
 * matters.
 */
#include "menutestsupport.h"
#include "shelldatafixture.h"

#include "core/preferencekeys.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/randomizer.h"
#include "dice/sets/cache_dicesets.h"
#include "ui/shell/datafilemenuitems.h"
#include "ui/shell/dicemenuitems.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menufonttarget.h"
#include "ui/shell/menumodule.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <chrono>
#include <filesystem>

namespace {

using ShellTest::menuLines;

// The menu member is a loose one for builders that are handed their target. The keys member sets
// which modifier keys count as held, so no real key press is needed.
class MenuBuilders : public ShellTest::DataFixture
{
protected:
    QMenu menu;
    ShellTest::HeldKeys keys;
};

TEST_F(MenuBuilders, DataFilesBecomeItemsAndFoldersSubmenus)
{
    // The names cover the listing rules: Monsters.xml and Old.xml.html lose their endings, Map.png
    // keeps its own, and the text file and the dot file are left out.
    makeDataFile(QStringLiteral("User_Data/Notes/Monsters.xml"));
    makeDataFile(QStringLiteral("User_Data/Notes/readme.txt"));
    makeDataFile(QStringLiteral("User_Data/Notes/.hidden.xml"));
    makeDataFile(QStringLiteral("User_Data/Notes/Map.png"));
    makeDataFile(QStringLiteral("User_Data/Notes/Old.xml.html"));
    // Folder paths start with VellomarData, while the paths given to makeDataFile start one level
    // below it.
    makeFolder(QStringLiteral("VellomarData/User_Data/Notes/Dungeons"));
    MenuModule::AddAllDataFilesToMenu(&menu, dataItem(QStringLiteral("User_Data/Notes")), QStringLiteral("NoteFile"),
                                      nullptr, nullptr, nullptr);
    // The empty folder still gets its submenu, with one disabled entry in it. The mark after the
    // name tells a folder from a file.
    EXPECT_EQ(menuLines(&menu),
              QStringList({"Dungeons \u0192", "  No Files (off)", "Map.png", "Monsters", "Old"}));
    auto *map = dynamic_cast<DataFileMenuItemClass *>(ShellTest::findItem(&menu, QStringLiteral("Map.png")));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->myFileType, QStringLiteral("NoteFile"));
}

TEST_F(MenuBuilders, EmptyOrMissingFoldersGiveNoFilesAndNilGivesNothing)
{
    MenuModule::AddAllDataFilesToMenu(&menu, nullptr, QStringLiteral("NoteFile"), nullptr, nullptr, nullptr);
    EXPECT_TRUE(menu.actions().isEmpty());
    // A folder that does not exist is told apart from a null item: it gives the disabled
    // placeholder, while null leaves the menu untouched.
    MenuModule::AddAllDataFilesToMenu(&menu, dataItem(QStringLiteral("User_Data/Nowhere")), QStringLiteral("NoteFile"),
                                      nullptr, nullptr, nullptr);
    EXPECT_EQ(menuLines(&menu), QStringList({"No Files (off)"}));
}

TEST_F(MenuBuilders, SortedInsertionIgnoresCase)
{
    // "a" comes last and lands behind "A", so captions equal but for case stay in the order they
    // were added.
    for (const char *caption : {"b", "A", "c", "a"})
        MenuModule::AddSubMenuToMenu_Sorted(&menu, MenuModule::PlainItem(QString::fromLatin1(caption), &menu));
    EXPECT_EQ(menuLines(&menu), QStringList({"A", "a", "b", "c"}));
}

TEST_F(MenuBuilders, BarMenusAreRebuiltWithoutDuplicates)
{
    makeFolder(QStringLiteral("VellomarData/Third_Set"));
    makeDataFile(QStringLiteral("User_Data/Loot/Hoard.xml"));
    makeDataFile(QStringLiteral("Main_Data/TableData/Monsters.xml"));
    makeDataFile(QStringLiteral("Third_Set/TableData/Traps.xml"));
    makeDataFile(QStringLiteral("User_Data/Scripts/Greet.xml"));
    makeDataFile(QStringLiteral("Main_Data/Documentation/Guide.html"));
    makeDataFile(QStringLiteral("Main_Data/Documentation/Images/logo.png"));
    // Of the documentation files only Guide is expected in the Help menu. The Images folder,
    // images.html beside it and the page under User_Data must all stay out.
    makeDataFile(QStringLiteral("Main_Data/Documentation/images.html"));
    makeDataFile(QStringLiteral("User_Data/Documentation/Mine.html"));
    makeDataFile(QStringLiteral("User_Data/Notes/Session 1.xml"));
    Menu1 *bar = Menu1::instance();
    // Run twice on purpose; the last check on the Customize menu still expects one Table Editor
    // and one Script Editor.
    MenuModule::InitializeCustomizeMenu();
    MenuModule::InitializeCustomizeMenu();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        MenuModule::BuildCustomizeMenus();
        MenuModule::BuildLootMenus();
        MenuModule::BuildHelpMenu();
        MenuModule::BuildNotesMenu();
        // A data set becomes a heading only if it has the folder asked for, so Main_Data, which
        // has no Loot folder here, is not listed.
        EXPECT_EQ(menuLines(bar->Menu(QStringLiteral("LootMenu"))), QStringList({"Add Loot", "-", "User_Data", "  Hoard"}));
        EXPECT_EQ(menuLines(bar->Menu(QStringLiteral("HelpMenu"))),
                  QStringList({"VERoze Website...", "VERoze Messageboards...", "-", "Guide"}));
        EXPECT_EQ(menuLines(bar->Menu(QStringLiteral("TableEditorMenu"))),
                  QStringList({"New Table", "Import...", "-", "Main_Data", "  Monsters", "Third_Set", "  Traps"}))
            << "a data set without the folder gets no submenu";
        EXPECT_EQ(menuLines(bar->Menu(QStringLiteral("ScriptEditorMenu"))),
                  QStringList({"New General Script", "New Dice Set Script", "-", "User_Data", "  Greet"}));
        const QStringList notes = menuLines(bar->Menu(QStringLiteral("NotesMenu")));
        // The first two entries are skipped because they are fixed commands; the separator and the
        // files follow them.
        EXPECT_EQ(notes.mid(2), QStringList({"-", "Session 1"}));
        EXPECT_TRUE(notes[0].startsWith(QStringLiteral("New Note (")));
    }
    // The pattern keeps lines that do not begin with a space, which are the top level only.
    EXPECT_EQ(menuLines(bar->Menu(QStringLiteral("CustomizeMenu"))).filter(QRegularExpression("^\\S")),
              QStringList({"Table Editor", "Script Editor"}));
    // The Notes menu shows the same action. If showing it there changed its parent, clearing the
    // Notes menu could take it from the File menu as well.
    EXPECT_EQ(bar->Item(QStringLiteral("FileNewNote"))->parent(), bar->Menu(QStringLiteral("FileMenu")))
        << "New Note stays in the File menu too";
}

// Folders last changed hours ago, as a user's data folder usually is: the
// menus may then keep their items from one enabling to the next.
void ageFolders(const QString &root, int hours)
{
    // The iterator yields only what lies below the root, so the root is put in the list by hand.
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList folders({root});
    while (it.hasNext())
        folders.append(it.next());
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(hours);
    for (const QString &folder : folders) {
        // With an error code the call does not throw. A failed assertion leaves only this helper,
        // and the calling test goes on.
        std::error_code error;
        std::filesystem::last_write_time(std::filesystem::path(folder.toStdU16String()), old, error);
        ASSERT_FALSE(error) << folder.toStdString();
    }
}

TEST_F(MenuBuilders, BarMenusShowFilesAddedRemovedOrRenamedSinceTheLastEnabling)
{
    makeDataFile(QStringLiteral("User_Data/Loot/Hoard.xml"));
    makeDataFile(QStringLiteral("Main_Data/TableData/Monsters.xml"));
    makeDataFile(QStringLiteral("Main_Data/TableData/Old/Traps.xml"));
    makeDataFile(QStringLiteral("User_Data/Scripts/Greet.xml"));
    makeDataFile(QStringLiteral("User_Data/Notes/Session 1.xml"));
    // Two days old, the folder times count as settled, so the second build below may keep its
    // items without reading the folders again.
    ageFolders(dataPath(QString()), 48);
    Menu1 *bar = Menu1::instance();
    MenuModule::InitializeCustomizeMenu();
    const auto buildAll = [] {
        MenuModule::BuildCustomizeMenus();
        MenuModule::BuildLootMenus();
        MenuModule::BuildNotesMenu();
    };
    // The first run fills the menus and the second meets unchanged folders. Both must leave the
    // same lines.
    buildAll();
    buildAll();
    EXPECT_EQ(menuLines(bar->Menu(QStringLiteral("LootMenu"))), QStringList({"Add Loot", "-", "User_Data", "  Hoard"}));
    EXPECT_EQ(menuLines(bar->Menu(QStringLiteral("TableEditorMenu"))),
              QStringList({"New Table", "Import...", "-", "Main_Data", "  Monsters", "  Old \u0192", "    Traps"}));

    makeDataFile(QStringLiteral("User_Data/Loot/Gems.xml"));
    makeDataFile(QStringLiteral("Main_Data/Loot/Coins.xml")); // a folder new to its data set
    // The renamed file sits in a subfolder, so looking only at the time of TableData would miss
    // the change.
    ASSERT_TRUE(QFile::rename(dataPath(QStringLiteral("Main_Data/TableData/Old/Traps.xml")),
                              dataPath(QStringLiteral("Main_Data/TableData/Old/Pits.xml"))));
    ASSERT_TRUE(QFile::remove(dataPath(QStringLiteral("User_Data/Notes/Session 1.xml"))));
    // A day instead of two gives each folder a time other than the remembered one, yet still too
    // old to count as just written. Without this the fresh times would force a reading anyway and
    // prove less.
    ageFolders(dataPath(QString()), 24); // changed, but not just now
    buildAll();
    EXPECT_EQ(menuLines(bar->Menu(QStringLiteral("LootMenu"))),
              QStringList({"Add Loot", "-", "Main_Data", "  Coins", "User_Data", "  Gems", "  Hoard"}));
    EXPECT_EQ(menuLines(bar->Menu(QStringLiteral("TableEditorMenu"))),
              QStringList({"New Table", "Import...", "-", "Main_Data", "  Monsters", "  Old \u0192", "    Pits"}));
    // With its only file gone, the Notes menu ends at the separator and shows no placeholder.
    EXPECT_EQ(menuLines(bar->Menu(QStringLiteral("NotesMenu"))).mid(2), QStringList({"-"}));
    EXPECT_EQ(menuLines(bar->Menu(QStringLiteral("ScriptEditorMenu"))).last(), QStringLiteral("  Greet"));
    // Nothing on disk changes from here on. Only the held key does, so a menu kept because its
    // folders are unchanged must still get new captions.
    keys.keys = Qt::ShiftModifier;
    buildAll();
    EXPECT_EQ(menuLines(bar->Menu(QStringLiteral("ScriptEditorMenu"))).last(), QStringLiteral("  Edit Greet..."))
        << "Shift held at the enabling turns script items into edit items";
}

// The script items follow Shift while their menu is open, pressed or let go
// there, and as the menu opens again.
TEST_F(MenuBuilders, ScriptItemsFollowShiftWhileTheMenuIsOpen)
{
    makeDataFile(QStringLiteral("User_Data/Scripts/Greet.xml"));
    ageFolders(dataPath(QString()), 48);
    MenuModule::InitializeCustomizeMenu();
    MenuModule::BuildCustomizeMenus();
    QMenu *scripts = Menu1::instance()->Menu(QStringLiteral("ScriptEditorMenu"));
    ASSERT_TRUE(scripts);
    const auto last = [scripts] { return menuLines(scripts).last(); };
    ASSERT_EQ(last(), QStringLiteral("  Greet"));
    // popup returns at once, where exec would block, so the test can send keys to the open menu.
    scripts->popup(QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(scripts));
    // Two rounds show that the caption goes back fully and can change again.
    for (int i = 0; i < 2; ++i) {
        // The held-keys setting is not touched in this loop, so the captions can only follow the
        // key events sent to the menu.
        QTest::keyPress(scripts, Qt::Key_Shift, Qt::ShiftModifier);
        EXPECT_EQ(last(), QStringLiteral("  Edit Greet..."));
        QTest::keyRelease(scripts, Qt::Key_Shift, Qt::NoModifier);
        EXPECT_EQ(last(), QStringLiteral("  Greet"));
    }
    EXPECT_EQ(menuLines(scripts).first(), QStringLiteral("New General Script")) << "a command keeps its caption";
    scripts->hide();
    // Opened again with Shift held, the menu unchanged since.
    keys.keys = Qt::ShiftModifier;
    // No builder runs before this, so opening the menu must itself look at the held keys.
    scripts->popup(QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(scripts));
    EXPECT_EQ(last(), QStringLiteral("  Edit Greet..."));
    scripts->hide();
    keys.keys = Qt::NoModifier;
    scripts->popup(QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(scripts));
    EXPECT_EQ(last(), QStringLiteral("  Greet"));
    scripts->hide();
}

// Folders written a moment ago, as start-up or a save leaves them: their
// times are not trusted, so they are read again, but a menu whose entries
// are the same keeps its items.
TEST_F(MenuBuilders, FoldersJustWrittenAreReadAgainAndRebuildOnlyWhatChanged)
{
    makeDataFile(QStringLiteral("User_Data/Loot/Hoard.xml"));
    makeDataFile(QStringLiteral("User_Data/Notes/Session 1.xml"));
    MenuModule::InitializeCustomizeMenu();
    Menu1 *bar = Menu1::instance();
    QMenu *loot = bar->Menu(QStringLiteral("LootMenu"));
    QMenu *notes = bar->Menu(QStringLiteral("NotesMenu"));
    MenuModule::BuildLootMenus();
    MenuModule::BuildNotesMenu();
    // The item pointers are kept as identity marks. If the builders made new items, the look-up
    // after the next build would return other addresses.
    QAction *hoard = ShellTest::findItem(loot, QStringLiteral("Hoard"));
    QAction *session = ShellTest::findItem(notes, QStringLiteral("Session 1"));
    ASSERT_TRUE(hoard && session);

    // Start-up makes folders beside the ones the Loot menu looks for.
    makeFolder(QStringLiteral("VellomarData/Main_Data/Documentation"));
    makeFolder(QStringLiteral("VellomarData/User_Data/TableData/Generators"));
    MenuModule::BuildLootMenus();
    MenuModule::BuildNotesMenu();
    EXPECT_EQ(ShellTest::findItem(loot, QStringLiteral("Hoard")), hoard) << "kept, not built again";
    EXPECT_EQ(ShellTest::findItem(notes, QStringLiteral("Session 1")), session);

    // A change that leaves the folder's time where it was is still seen.
    const std::filesystem::path folder(dataPath(QStringLiteral("User_Data/Notes")).toStdU16String());
    // The time is noted before the new file is added and put back after it. The folder then looks
    // unchanged, and only reading it again can find Session 2.
    const auto before = std::filesystem::last_write_time(folder);
    makeDataFile(QStringLiteral("User_Data/Notes/Session 2.xml"));
    std::filesystem::last_write_time(folder, before);
    MenuModule::BuildNotesMenu();
    EXPECT_EQ(menuLines(notes).mid(2), QStringList({"-", "Session 1", "Session 2"}));

    makeDataFile(QStringLiteral("Main_Data/Loot/Coins.xml")); // the folder looked for appears in a data set
    MenuModule::BuildLootMenus();
    EXPECT_EQ(menuLines(loot), QStringList({"Add Loot", "-", "Main_Data", "  Coins", "User_Data", "  Hoard"}));
}

TEST_F(MenuBuilders, DiceSetsMenuPutsTheGlobalSetFirstWithDigitShortcuts)
{
    makeDataFile(QStringLiteral("User_Data/TableData/DiceSets/Global Dice Set.xml"));
    makeDataFile(QStringLiteral("User_Data/TableData/DiceSets/Dragons.xml"));
    makeDataFile(QStringLiteral("User_Data/TableData/DiceSets/Elves.xml"));
    MenuModule::BuildDiceSetsMenu(&menu);
    // The global set stands between two separators and takes the first digit; the remaining sets
    // follow by name and go on counting.
    EXPECT_EQ(menuLines(&menu),
              QStringList({"New Dice Set", "Delete Active Dice Set", "Rename Active Dice Set", "Duplicate Active Dice Set",
                           "-", "Global Dice Set (Ctrl+1)", "-", "Dragons (Ctrl+2)", "Elves (Ctrl+3)"}));
    QAction *firstCommand = menu.actions().first();

    QFile::remove(dataPath(QStringLiteral("User_Data/TableData/DiceSets/Global Dice Set.xml")));
    MenuModule::BuildDiceSetsMenu(&menu);
    // Without a global set both separators stay, now side by side, and the digits start at
    // Dragons.
    EXPECT_EQ(menuLines(&menu).mid(4), QStringList({"-", "-", "Dragons (Ctrl+1)", "Elves (Ctrl+2)"}));
    EXPECT_EQ(menu.actions().first(), firstCommand) << "the commands stay across rebuilds";
}

TEST_F(MenuBuilders, DiceSetsMenuKeptBetweenEnablingsChecksTheNewCurrentSet)
{
    Cache_DiceSets::Initialize(); // writes the default and global sets
    const QString sets = dataPath(QStringLiteral("User_Data/TableData/DiceSets/"));
    ASSERT_TRUE(QFile::copy(sets + QStringLiteral("Default Set.xml"), sets + QStringLiteral("Elves.xml")));
    // Old folder times let the menu be kept between builds, which is the case where a stale check
    // mark could remain.
    ageFolders(dataPath(QString()), 48);
    Cache_DiceSets::DiceSets_SetCurSet(QStringLiteral("Default Set"));
    MenuModule::BuildDiceSetsMenu(&menu);
    MenuModule::BuildDiceSetsMenu(&menu);
    // Seven lines are skipped: four commands, a separator, the global set and the second
    // separator.
    EXPECT_EQ(menuLines(&menu).mid(7), QStringList({"Default Set (Ctrl+2) [x]", "Elves (Ctrl+3)"}));
    // Only the current set changes, not the disk, so the check mark has to move even where no item
    // is built anew.
    Cache_DiceSets::DiceSets_SetCurSet(QStringLiteral("Elves"));
    MenuModule::BuildDiceSetsMenu(&menu);
    EXPECT_EQ(menuLines(&menu).mid(7), QStringList({"Default Set (Ctrl+2)", "Elves (Ctrl+3) [x]"}));
}

TEST_F(MenuBuilders, OnlyTenDiceSetsGetShortcutsAndSubFoldersContinueTheCount)
{
    makeDataFile(QStringLiteral("User_Data/TableData/DiceSets/Global Dice Set.xml"));
    // The numbers are padded to two digits, so Set02 sorts before Set10 and the expected shortcuts
    // run in number order.
    for (int i = 1; i <= 11; ++i)
        makeDataFile(QStringLiteral("User_Data/TableData/DiceSets/Set%1.xml").arg(i, 2, 10, QLatin1Char('0')));
    // Three stray items are replaced by the four commands.
    for (const char *stray : {"x", "y", "z"})
        menu.addAction(QString::fromLatin1(stray));
    MenuModule::BuildDiceSetsMenu(&menu);
    const QStringList lines = menuLines(&menu);
    EXPECT_EQ(lines.mid(0, 4), QStringList(DiceSetMenuItemClass::Commands()));
    // Ten digits are given out: 1 to the global set, 2 to 9 to Set01 to Set08, and 0 to Set09 as
    // the tenth. Set10 and Set11 are listed without a key.
    EXPECT_EQ(lines.mid(5), QStringList({"Global Dice Set (Ctrl+1)", "-", "Set01 (Ctrl+2)", "Set02 (Ctrl+3)",
                                         "Set03 (Ctrl+4)", "Set04 (Ctrl+5)", "Set05 (Ctrl+6)", "Set06 (Ctrl+7)",
                                         "Set07 (Ctrl+8)", "Set08 (Ctrl+9)", "Set09 (Ctrl+0)", "Set10", "Set11"}));

    QMenu other;
    // The name sorts ahead of Set01. Its disabled placeholder uses up Ctrl+2, so Set01 moves on to
    // Ctrl+3.
    makeFolder(QStringLiteral("VellomarData/User_Data/TableData/DiceSets/AEmpty"));
    MenuModule::BuildDiceSetsMenu(&other);
    EXPECT_EQ(menuLines(&other).mid(7, 3),
              QStringList({"AEmpty \u0192", "  No Files (Ctrl+2) (off)", "Set01 (Ctrl+3)"}));
}

TEST_F(MenuBuilders, LinkLoopsInTheDiceSetsFolderAreListedOnce)
{
    const QString sets = dataPath(QStringLiteral("User_Data/TableData/DiceSets"));
    makeDataFile(QStringLiteral("User_Data/TableData/DiceSets/Global Dice Set.xml"));
    makeDataFile(QStringLiteral("User_Data/TableData/DiceSets/Dragons.xml"));
    makeDataFile(QStringLiteral("User_Data/TableData/DiceSets/Sub/Elves.xml"));
    makeDataFile(QStringLiteral("User_Data/TableData/DiceSets/Twin/Orcs.xml"));
    // Two links to the folder itself, one from a sub-folder up to it, and two
    // sub-folders linked to each other.
    ASSERT_TRUE(QFile::link(sets, sets + QStringLiteral("/Loop A")));
    ASSERT_TRUE(QFile::link(sets, sets + QStringLiteral("/Loop B")));
    ASSERT_TRUE(QFile::link(sets, sets + QStringLiteral("/Sub/Up")));
    ASSERT_TRUE(QFile::link(sets + QStringLiteral("/Twin"), sets + QStringLiteral("/Sub/To Twin")));
    // Together with the link before it this closes a ring between Sub and Twin that never passes
    // through the top folder, so checking only for the top folder would not end the walk.
    ASSERT_TRUE(QFile::link(sets + QStringLiteral("/Sub"), sets + QStringLiteral("/Twin/To Sub")));
    MenuModule::BuildDiceSetsMenu(&menu);
    QStringList lines = menuLines(&menu).mid(5);
    lines.replaceInStrings(QStringLiteral(" [x]"), QString()); // which set is current does not matter here
    // Orcs is expected twice with its own key each time, once through the link in Sub and once in
    // Twin itself. The links back to the top folder and the one from Twin to Sub add no line.
    EXPECT_EQ(lines, QStringList({"Global Dice Set (Ctrl+1)", "-", "Dragons (Ctrl+2)", "Sub \u0192",
                                  "  Elves (Ctrl+3)", "  To Twin \u0192", "    Orcs (Ctrl+4)", "Twin \u0192",
                                  "  Orcs (Ctrl+5)"}));
}

TEST_F(MenuBuilders, TwoGlobalSetsAreReported)
{
    makeDataFile(QStringLiteral("User_Data/TableData/DiceSets/Global Dice Set.xml"));
    makeDataFile(QStringLiteral("User_Data/TableData/DiceSets/Old/Global Dice Set.xml"));
    MenuModule::BuildDiceSetsMenu(&menu);
    // The second global file lies in a subfolder, so the search goes below the top level. Finding
    // two is reported with this text, and the next check expects neither of them in the menu.
    EXPECT_EQ(ShellTest::errors(),
              QStringList({"MenuModule.BuildDiceSetsMenu: Globals dice set menu item not found. (A)"}));
    EXPECT_FALSE(ShellTest::findItem(&menu, QStringLiteral("Global Dice Set")));
    // A null menu is reported and nothing else is done, so callers get an error entry and not a
    // crash.
    MenuModule::BuildDiceSetsMenu(nullptr);
    EXPECT_EQ(ShellTest::errors().last(), QStringLiteral("MenuModule.BuildDiceSetsMenu: m was NIL!"));
}

TEST_F(MenuBuilders, DiceRowsOfferEightToTwentyWithTheStoredCountChecked)
{
    QMenu *rows = Menu1::instance()->Menu(QStringLiteral("DiceNumberofDiceRows"));
    // A stored 12 checks its row; 40 lies beyond the last row and checks none. With the option key
    // held, the menu runs on to the drawn number, here 27.
    const struct {
        int stored;
        bool option;
        QList<int> draws;
        int last;
        int checked; // -1: none
    } cases[] = {{12, false, {}, 20, 12}, {40, false, {}, 20, -1}, {8, true, {27}, 27, 8}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        PreferenceKeys::NumDiceRows.set(c.stored, false);
        keys.keys = c.option ? Qt::AltModifier : Qt::NoModifier;
        // Feeding the draw makes the random length repeatable. The other cases feed an empty list.
        DICE::GetRandomizer().FeedDraws(c.draws);
        MenuModule::BuildDiceRowsMenu();
        const QList<QAction *> items = rows->actions();
        // Rows start at 8, so a menu ending at 20 has 13 items and one ending at 27 has 20.
        ASSERT_EQ(items.size(), c.last - 7);
        EXPECT_EQ(MenuModule::CaptionOf(items.first()), QStringLiteral("8"));
        EXPECT_EQ(MenuModule::CaptionOf(items.last()), QString::number(c.last));
        QStringList checked;
        for (QAction *a : items)
            if (a->isChecked())
                checked.append(MenuModule::CaptionOf(a));
        EXPECT_EQ(checked, c.checked < 0 ? QStringList() : QStringList({QString::number(c.checked)}));
        // Cleared after each case, so no fed number is left for a later draw.
        DICE::GetRandomizer().ClearFedDraws();
    }
}

TEST_F(MenuBuilders, GenerateMenuMergesUserAndMainInCaptionOrder)
{
    for (const char *f : {"User_Data/TableData/Generators/Treasure.xml", "User_Data/TableData/Generators/Names.xml",
                          "User_Data/TableData/Generators/Weather.xml", "Main_Data/TableData/Generators/Names.xml",
                          "Main_Data/TableData/Generators/Dungeon.xml", "User_Data/TableData/Generators/Cities/Port.xml",
                          "Main_Data/TableData/Generators/Cities/Capital.xml"})
        makeDataFile(QString::fromLatin1(f));
    MenuModule::BuildGenerateMenus();
    MenuModule::BuildGenerateMenus(); // built twice: still one of each
    QMenu *generate = Menu1::instance()->Menu(QStringLiteral("GenerateMenu"));
    // Cities exists in both data sets and becomes one submenu with both files, in caption order
    // and without a heading for either set.
    EXPECT_EQ(menuLines(generate), QStringList({"New Generator Table", "-", "Cities", "  Capital", "  Port", "Dungeon",
                                                "Names", "Treasure", "Weather"}));
    auto *names = dynamic_cast<GeneratorMenuItemClass *>(ShellTest::findItem(generate, QStringLiteral("Names")));
    ASSERT_TRUE(names);
    // Names exists in both sets and is shown once. The user's file must be the one behind it,
    // which the caption alone cannot tell.
    EXPECT_TRUE(names->generatorFile->AbsolutePath().contains(QStringLiteral("User_Data")));
}

TEST_F(MenuBuilders, ButtonItemsCarryTheirButtonIndexInSubFolders)
{
    makeDataFile(QStringLiteral("User_Data/Buttons/Fire.xml"));
    makeDataFile(QStringLiteral("User_Data/Buttons/Spells/Ice.xml"));
    // The index belongs to the button the menu is for. Each file item has to carry it, including
    // Ice one folder further down.
    MenuModule::BuildButtonsMenu(&menu, 7);
    EXPECT_EQ(menuLines(&menu), QStringList({"User_Data", "  Fire", "  Spells \u0192", "    Ice"}));
    for (const char *caption : {"Fire", "Ice"}) {
        auto *item = dynamic_cast<ButtonMenuItemClass *>(ShellTest::findItem(&menu, QString::fromLatin1(caption)));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->mIndex, 7);
    }
    QMenu pictures;
    makeDataFile(QStringLiteral("User_Data/Images/DiceButtonImages/Skull.png"));
    MenuModule::BuildCustomDicePictureMenu(&pictures);
    // Picture names keep their ending here, and no data set heading is put above them.
    EXPECT_EQ(menuLines(&pictures), QStringList({"Skull.png"}));
}

TEST_F(MenuBuilders, FontItemsFollowTheFocusedStyledField)
{
    MenuModule::BuildFontMenu();
    QMenu *fonts = Menu1::instance()->Menu(QStringLiteral("EditFont"));
    ASSERT_EQ(fonts->actions().size(), QFontDatabase::families().size());
    ASSERT_FALSE(fonts->actions().isEmpty());
    const QString family = QFontDatabase::families().first();
    QTextEdit field;
    MenuModule::FontTargetField() = &field;
    // The family is given in capitals, so the check mark further down appears only if names are
    // compared without regard to case.
    MenuModule::EF_SelFont() = family.toUpper();
    // The items are enabled by direct calls, so the result depends only on the target field and
    // the selected font, not on a refresh of the whole bar.
    for (QAction *a : fonts->actions())
        dynamic_cast<ShellMenuItem *>(a)->EnableMenu();
    EXPECT_TRUE(fonts->actions().first()->isEnabled());
    EXPECT_TRUE(fonts->actions().first()->isChecked());
    // The last item may be checked only when it is also the first, as on a system with a single
    // font family.
    EXPECT_FALSE(fonts->actions().last()->isChecked() && fonts->actions().size() > 1);
    // Clearing the target must disable the items. It also takes the local field out of the shared
    // state before that field is destroyed.
    MenuModule::FontTargetField() = nullptr;
    for (QAction *a : fonts->actions())
        dynamic_cast<ShellMenuItem *>(a)->EnableMenu();
    EXPECT_FALSE(fonts->actions().first()->isEnabled());
    // Built once: remove what this test added so others see the bar as built.
    MenuModule::RemoveItemsFrom(fonts, 0);
}

} // namespace
