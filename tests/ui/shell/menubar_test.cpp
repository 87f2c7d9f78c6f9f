// The menu bar as built: its menus, items, captions, shortcuts and look-up.
#include "ui/shell/colors.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"
#include "ui/shell/menufonttarget.h"
#include "ui/shell/pictures.h"
#include "ui/shell/shellmenuitem.h"
#include "ui/shell/windowmenuitemclass.h"

#include <QAction>
#include <QMenu>
#include <QDir>
#include <QFile>
#include <vector>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Separators count as items. An item with a submenu counts once for itself and then for everything
// below it, at any depth.
int countItems(const QMenu *menu)
{
    int n = 0;
    for (QAction *item : menu->actions()) {
        ++n;
        if (item->menu())
            n += countItems(item->menu());
    }
    return n;
}

// Lists one level only; items inside submenus do not appear. A separator is written as "-"
// whatever text it carries.
QStringList captions(const QMenu *menu)
{
    QStringList out;
    for (QAction *item : menu->actions())
        out << (item->isSeparator() ? QStringLiteral("-") : item->text());
    return out;
}

} // namespace

// Other tests of this binary fill the shared bar first; the fixed contents are
// checked on a bar of their own so the order of tests does not matter.
TEST(MenuBar, BuildsTenMenusWithSixtyEightItems)
{
    const std::unique_ptr<Menu1> bar = Menu1::MakeFixedBar();
    QStringList titles;
    int items = 0;
    for (QMenu *menu : bar->Menus()) {
        titles << menu->title();
        // The 1 stands for the menu's own title, so the 68 expected below are 10 titles and 58
        // entries under them.
        items += 1 + countItems(menu);
    }
    EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&Notes", "&Dice", "C&ustomize", "&Generate", "Loot", "&Window",
                                   "Connect", "&Help"}));
    EXPECT_EQ(items, 68);
}

TEST(MenuBar, MenusThatBuildersFillStartAlmostEmpty)
{
    const std::unique_ptr<Menu1> bar = Menu1::MakeFixedBar();
    // Submenus such as EditFont are found by name in the same way as the menus of the bar itself.
    for (const char *name : {"NotesMenu", "CustomizeMenu", "GenerateMenu", "EditFont", "DiceDiceSets",
                             "DiceNumberofDiceRows"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(bar->Menu(QString::fromUtf8(name)), nullptr);
        EXPECT_TRUE(bar->Menu(QString::fromUtf8(name))->actions().isEmpty());
    }
    EXPECT_EQ(captions(bar->Menu("LootMenu")), QStringList({"Add Loot", "-"}));
    EXPECT_EQ(captions(bar->Menu("HelpMenu")), QStringList({"VERoze Website...", "VERoze Messageboards...", "-"}));
    EXPECT_EQ(captions(bar->Menu("WindowMenu")).first(), "Minimize");
}

TEST(MenuBar, ItemsCarryTheirCaptionsShortcutsAndAutoEnable)
{
    struct Case {
        const char *name;
        const char *caption;
        const char *shortcut;
        bool autoEnable;
        QKeySequence keys;
    };
    // The shortcut text keeps the Cmd and Option wording while the action holds Qt's keys:
    // "Cmd+Option+P" goes with Ctrl+Alt+P. FindReplace and TextLargerText really do share Ctrl+=,
    // which a later test depends on. A doubled ampersand in a caption shows as one and marks no
    // access key.
    const Case cases[] = {
        {"FileSave", "&Save", "Cmd+S", false, QKeySequence("Ctrl+S")},
        {"FileSaveAs", "Save &As...", "Cmd+Shift+S", false, QKeySequence("Ctrl+Shift+S")},
        {"ConnectConnectToCloud", "Connect To Cloud...", "", false, QKeySequence()},
        {"FilePrintAllItems", "Print All Items...", "Cmd+Option+P", true, QKeySequence("Ctrl+Alt+P")},
        {"FindReplace", "Replace", "Cmd+=", true, QKeySequence("Ctrl+=")},
        {"TextLargerText", "&Larger Text", "Cmd+=", true, QKeySequence("Ctrl+=")},
        {"FindReplaceFindNext", "Replace && Find Next", "Cmd+Shift+=", true, QKeySequence("Ctrl+Shift+=")},
        {"EditClear", "Clear", "", true, QKeySequence()},
        {"FilePreferences", "Pre&ferences...", "Cmd+,", true, QKeySequence("Ctrl+,")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QAction *item = Menu1::instance()->Item(QString::fromUtf8(c.name));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(Menu1::ShortcutText(item), QString::fromUtf8(c.shortcut));
        EXPECT_EQ(item->shortcut(), c.keys);
        EXPECT_EQ(Menu1::AutoEnable(item), c.autoEnable);
    }
    EXPECT_EQ(Menu1::ItemKind(Menu1::instance()->Item("FileQuit")), "QuitMenuItem");
    EXPECT_EQ(Menu1::ItemKind(Menu1::instance()->Item("FilePreferences")), "PrefsMenuItem");
}

TEST(MenuBar, LookUpIgnoresCaseAndAnswersNullForUnknownNames)
{
    EXPECT_EQ(Menu1::instance()->Item("editundo"), MenuBarItems::EditUndo());
    EXPECT_EQ(MenuBarItems::EditUndo()->text(), "Undo");
    EXPECT_EQ(MenuBarItems::TextColorMenu()->text(), "&Color...");
    EXPECT_EQ(Menu1::instance()->Item("NoSuchItem"), nullptr);
    EXPECT_EQ(MenuBarItems::WindowMenu()->objectName(), "WindowMenu");
}

TEST(MenuBar, EnablingWithoutHandlersLeavesTheThreeManualItemsDisabled)
{
    // With no window there is no handler to ask. Items marked for automatic enabling come on, and
    // the three whose mark is false in the table above stay off.
    MenuDispatch::Refresh(nullptr);
    for (const char *name : {"FileSave", "FileSaveAs", "ConnectConnectToCloud"})
        EXPECT_FALSE(Menu1::instance()->Item(QString::fromUtf8(name))->isEnabled()) << name;
    EXPECT_TRUE(Menu1::instance()->Item("FileOpen")->isEnabled());
}

namespace {
// A window that notes every command offered to it but takes only FileSave. It enables that item
// itself, because a refresh alone leaves it disabled.
class RecordingWindow : public QWidget, public MenuHandler
{
public:
    void MenuEnable() override { Menu1::instance()->Item("FileSave")->setEnabled(true); }
    bool MenuAction(const QString &name) override
    {
        ran << name;
        // True means the command was handled and goes no further; false passes it on or, from the
        // last handler, makes Run answer false.
        return name == QLatin1String("FileSave");
    }
    QStringList ran;
};
// Stands for the focused control. It takes only EditCopy, so other commands must travel on to the
// window.
class RecordingField : public QWidget, public MenuHandler
{
public:
    using QWidget::QWidget;
    bool MenuAction(const QString &name) override
    {
        ran << name;
        return name == QLatin1String("EditCopy");
    }
    QStringList ran;
};
} // namespace

TEST(MenuBar, CommandsGoToTheFocusedControlThenTheWindow)
{
    RecordingWindow window;
    auto *field = new RecordingField(&window);
    field->setFocusPolicy(Qt::StrongFocus);
    window.show();
    field->setFocus();
    MenuDispatch::Refresh(&window);
    EXPECT_TRUE(Menu1::instance()->Item("FileSave")->isEnabled());

    EXPECT_TRUE(MenuDispatch::Run("EditCopy", &window));
    EXPECT_TRUE(MenuDispatch::Run("FileSave", &window));
    EXPECT_FALSE(MenuDispatch::Run("FileOpen", &window));
    // The field is asked first every time and sees all three commands. The window never hears of
    // EditCopy, which the field took, and FileOpen is refused by both.
    EXPECT_EQ(field->ran, QStringList({"EditCopy", "FileSave", "FileOpen"}));
    EXPECT_EQ(window.ran, QStringList({"FileSave", "FileOpen"}));
}

namespace {
// A window that enables the given items, as a focused text field does, and
// disables others, as a pane with nothing to act on does.
class EnablingWindow : public QWidget, public MenuHandler
{
public:
    void MenuEnable() override
    {
        // Enabling runs before disabling, so a name found in both lists ends up disabled.
        for (const char *name : enables)
            Menu1::instance()->Item(QString::fromLatin1(name))->setEnabled(true);
        for (const char *name : disables)
            Menu1::instance()->Item(QString::fromLatin1(name))->setEnabled(false);
    }
    std::vector<const char *> enables;
    std::vector<const char *> disables;
};
} // namespace

TEST(MenuBar, AKeyTwoItemsShareGoesToTheOneAHandlerEnablesElseToTheFirst)
{
    // Both items answer to Ctrl+=, and at most one may be enabled after a refresh or the key would
    // be ambiguous. When a handler enables both, FindReplace wins as the first of the two.
    const struct {
        const char *state;
        std::vector<const char *> enables;
        bool replace, larger;
    } cases[] = {
        {"nothing claims the key: nothing acts on either", {}, false, false},
        {"a styled field enables Larger Text", {"TextLargerText"}, false, true},
        {"a handler enables both", {"FindReplace", "TextLargerText"}, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        EnablingWindow window;
        window.enables = c.enables;
        // Every case refreshes the same shared bar, so a result must not depend on what the case
        // before left enabled.
        MenuDispatch::Refresh(&window);
        EXPECT_EQ(Menu1::instance()->Item("FindReplace")->isEnabled(), c.replace);
        EXPECT_EQ(Menu1::instance()->Item("TextLargerText")->isEnabled(), c.larger);
    }
}

TEST(MenuBar, AnItemShownInTwoMenusKeepsItsOwnKey)
{
    // The Notes menu shows File > New Note itself, so the bar lists it twice.
    QAction *newNote = Menu1::instance()->Item("FileNewNote");
    QMenu *notes = Menu1::instance()->Menu("NotesMenu");
    ASSERT_TRUE(newNote && notes);
    // Adding an existing action only lists it again; its owner stays the same. One action met
    // twice must not be taken for two items competing for a key, or it would lose to itself.
    notes->addAction(newNote);
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "a handler enables it" : "a handler's disable stands");
        EnablingWindow window;
        (on ? window.enables : window.disables) = {"FileNewNote"};
        MenuDispatch::Refresh(&window);
        EXPECT_EQ(newNote->isEnabled(), on);
    }
    // Taken out again because the bar is shared with the other tests of this program.
    notes->removeAction(newNote);
}

TEST(MenuBar, SettlingASharedKeyNeverEnablesWhatAHandlerDisabled)
{
    // Two items the bar starts enabled, given one key for this test.
    QAction *first = Menu1::instance()->Item("FileNewNote");
    QAction *second = Menu1::instance()->Item("FileOpen");
    ASSERT_TRUE(first && second);
    // Only the second item's key is changed, to a copy of this one. Its former key is saved as
    // well and put back at the end, since the bar outlives the test.
    const QKeySequence firstKey = first->shortcut();
    const QKeySequence secondKey = second->shortcut();
    second->setShortcut(firstKey);
    const struct {
        const char *state;
        std::vector<const char *> disables;
        bool first, second;
    } cases[] = {
        {"both on: the first keeps the key", {}, true, false},
        {"the first disabled: the second keeps it", {"FileNewNote"}, false, true},
        {"both disabled: neither comes back", {"FileNewNote", "FileOpen"}, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        EnablingWindow window;
        window.disables = c.disables;
        // The refresh has to settle the key after the handler has spoken. Settling it earlier
        // would give the key to the first item even where the handler then disables it.
        MenuDispatch::Refresh(&window);
        EXPECT_EQ(first->isEnabled(), c.first);
        EXPECT_EQ(second->isEnabled(), c.second);
    }
    second->setShortcut(secondKey);
}

TEST(MenuBar, WindowEntryBringsItsWindowForward)
{
    QWidget window;
    window.showMinimized();
    WindowMenuItemClass entry;
    entry.myWindow = &window;
    // Action answers false with a window and without one, so the answer says nothing about
    // success. The window's state is what shows that it worked.
    EXPECT_FALSE(entry.Action());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
    WindowMenuItemClass empty;
    EXPECT_FALSE(empty.Action()); // no window: nothing happens
}

TEST(MenuBarServices, DarkAndHighlightColoursShiftTheValue)
{
    // Pure red has value 1: darker is value 0.75; the highlight stays at 1.
    EXPECT_EQ(Colors::GetDarkColor(Color(255, 0, 0)), Color(191, 0, 0));
    EXPECT_EQ(Colors::GetHighlightColor(Color(255, 0, 0)), Color(255, 0, 0));
    // The highlight adds 0.15 to the value: 100 of 255 is about 0.392, and 0.542 of 255 is 138.
    // The dark shade takes off 0.25, more than the 0.078 that 20 has, so it stops at 0.
    EXPECT_EQ(Colors::GetHighlightColor(Color(100, 100, 100)), Color(138, 138, 138));
    EXPECT_EQ(Colors::GetDarkColor(Color(20, 20, 20)), Color(0, 0, 0));
}

TEST(MenuBarServices, SeparatorHelperAndFontState)
{
    QMenu menu;
    MenuModule::AddMenuSeparator(&menu);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_TRUE(menu.actions().first()->isSeparator());
    MenuModule::AddMenuSeparator(nullptr); // no menu: nothing to do
    // The target is shared state and is expected to be empty here, so a test that sets it has to
    // clear it again.
    EXPECT_TRUE(MenuModule::FontTargetField().isNull());
}

TEST(MenuBarServices, AHelperSeparatorShowsNoStrayDashBesideItsLine)
{
    QMenu menu;
    MenuModule::AddMenuSeparator(&menu);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_TRUE(menu.actions().first()->text().isEmpty());
    // The item itself has no text, yet CaptionOf still answers "-", so code that compares captions
    // can recognise a separator.
    EXPECT_EQ(MenuModule::CaptionOf(menu.actions().first()), QStringLiteral("-"));
}

TEST(MenuBarServices, MissingPictureIsNullAndAPictureIsHeldOnce)
{
    EXPECT_EQ(Pictures::SearchWell(), nullptr); // no Resources folder in tests
    QDir().mkpath(Pictures::ResourcesFolder());
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The picture is saved before the first request for it in this test, and the assertion stops
    // here if the file could not be written.
    ASSERT_TRUE(image.save(QDir(Pictures::ResourcesFolder()).filePath("MagnifyMask.png")));
    QImage *first = Pictures::MagnifyMask();
    ASSERT_NE(first, nullptr);
    first->fill(Qt::black); // a mask drawn into it is seen by the next caller
    // The same pointer comes back, so callers share one image and must not delete it. A second
    // load from the file would show white again at the pixel checked next.
    EXPECT_EQ(Pictures::MagnifyMask(), first);
    EXPECT_EQ(Pictures::MagnifyMask()->pixelColor(0, 0), QColor(Qt::black));
    QFile::remove(QDir(Pictures::ResourcesFolder()).filePath("MagnifyMask.png"));
}
