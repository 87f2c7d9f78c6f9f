// The Dice Sets, Number of Dice Rows, Font and Generate menus, and the
// picture and button-library submenus of a dice button's contextual menu.
#include "ui/shell/menumodule.h"

#include "core/globalmodule.h"
#include "core/preferencekeys.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/randomizer.h"
#include "dice/sets/cache_dicesets.h"
#include "platform/text.h"
#include "storage/datafolders.h"
#include "storage/filenames.h"
#include "storage/folderwalk.h"
#include "ui/shell/declares_module.h"
#include "ui/shell/dicemenuitems.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menufonttarget.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QMenu>

#include <optional>

namespace MenuModule {

namespace {

namespace FolderWalk = FileNames_PathsModule::FolderWalk;
// Builds the menus for dice sets, dice rows, fonts and generators, and two submenus for a dice
// button. Menus with fixed items at the top rely on positions: what follows the head is removed
// and added again, so the head's length and the numbers 5 and 2 in the code must agree. Dice sets
// and button files come through the general folder builders, whereas generators have their own
// recursion, because two data sets are merged into one sorted tree. The dice set menu is rebuilt
// only when BuildWhenChanged runs its builder; otherwise just its check marks are refreshed.
const QString kGlobal = QStringLiteral("Global Dice Set");

// Lays the menu out as the commands and a separator in positions 0 to 4, the global set at 5, a
// separator at 6 and the other sets after it. A change in the number of commands must be carried
// over to each 5 in this function.
void buildDiceSetItems(QMenu *m, const FolderItemPtr &folder)
{
    // Fewer than five items means the head has not been made yet, so it is built from scratch;
    // later builds leave it alone.
    if (m->actions().size() < 5) {
        RemoveItemsFrom(m, 0);
        for (const QString &command : DiceSetMenuItemClass::Commands()) {
            auto *item = new DiceSetMenuItemClass(nullptr, QStringLiteral("DiceSet"), command);
            item->setParent(m);
            m->addAction(item);
        }
        m->addAction(PlainItem(QStringLiteral("-"), m));
    }
    RemoveItemsFrom(m, 5);
    // Remembers where the second separator goes, so that the global set can be inserted before it
    // once the folder has been read.
    const int globalPosition = int(m->actions().size());
    m->addAction(PlainItem(QStringLiteral("-"), m));
    auto setAside = std::make_shared<VariantListClass>();
    setAside->Append(kGlobal);
    auto collection = std::make_shared<Dictionary>();
    // The global set is kept out of the ordinary list wherever it lies, and comes back through
    // collection.
    AddAllDataFilesToMenu(m, folder, QStringLiteral("DiceSet"), setAside, collection, nullptr);
    const Variant globals = collection->value(kGlobal);
    if (globals.isObject()) {
        const auto list = objectCast<VariantListClass>(globals.toObject());
        // Exactly one file may bear the global name: with two, the error is reported and neither
        // is shown. With none, collection holds no list and this step is passed over.
        if (list && list->Count() == 1) {
            const auto file = objectCast<FolderItem>(list->First().toObject());
            auto *item = new DiceSetMenuItemClass(file, QStringLiteral("DiceSet"),
                                                  FileNames_PathsModule::GetFileNameWOExtension(file));
            item->setParent(m);
            m->insertAction(m->actions().value(globalPosition), item);
        } else {
            GlobalModule::xERROR(QStringLiteral("MenuModule.BuildDiceSetsMenu: Globals dice set menu item not found. (A)"));
        }
    }
    int count = 1;
    // Runs after the insertion, so the global set, being first from position 5, gets key 1.
    ApplyShortCutToDiceSets(m, 5, count);
}

// Command items have no myFile and are passed over; submenus are searched to any depth.
void checkCurrentSet(QMenu *menu)
{
    for (QAction *item : menu->actions()) {
        if (auto *set = dynamic_cast<DiceSetMenuItemClass *>(item); set && set->myFile)
            set->setChecked(Cache_DiceSets::DiceSets_IsCurSet(set->myFile));
        else if (item->menu())
            checkCurrentSet(item->menu());
    }
}
} // namespace

void BuildDiceSetsMenu(QMenu *m)
{
    if (!m) {
        GlobalModule::xERROR(QStringLiteral("MenuModule.BuildDiceSetsMenu: m was NIL!"));
        return;
    }
    const FolderItemPtr folder = FileNames_PathsModule::DiceSetsFolder();
    bool built = false;
    // The builder writes to built and reads folder by reference, so it has to run before
    // BuildWhenChanged returns; built then tells whether the items are new.
    BuildWhenChanged(m, folder ? folder->AbsolutePath() : QString(), [m, &folder, &built] {
        built = true;
        buildDiceSetItems(m, folder);
    });
    // The current set changes without any file changing.
    if (!built)
        checkCurrentSet(m);
}

// Gives the first ten items a number key, in the order the eye meets them, going into a submenu
// where it stands. start holds for the outer menu only. count is shared by reference through the
// recursion, so numbering goes on after a submenu: if its items took 1 to 3, the next item outside
// gets 4.
void ApplyShortCutToDiceSets(QMenu *menu, int start, int &count)
{
    if (!menu)
        return;
    const QList<QAction *> items = menu->actions();
    for (int i = start; i < items.size(); ++i) {
        if (count > 10)
            return;
        QAction *item = items[i];
        if (item->menu()) {
            ApplyShortCutToDiceSets(item->menu(), 0, count);
            continue;
        }
        if (item->isSeparator())
            continue;
        // The tenth item gets 0, as on the keyboard's number row; count then becomes 11 and the
        // check above ends the numbering.
        const QString key = count == 10 ? QStringLiteral("0") : QString::number(count);
        item->setShortcut(QKeySequence(QStringLiteral("Ctrl+") + key));
        // The key is stored a second time as text, so a change to the sequence above must be made
        // here too.
        item->setProperty("vl_shortcut", QStringLiteral("Cmd+") + key);
        ++count;
    }
}

// Remakes the list on each call: 8 to 20, thirteen items, or up to a random upper end when the
// modifier key is down. The saved number is checked if it falls in the list; otherwise no item is.
void BuildDiceRowsMenu()
{
    QMenu *rows = Menu1::instance()->Menu(QStringLiteral("DiceNumberofDiceRows"));
    if (!rows)
        return;
    RemoveItemsFrom(rows, 0);
    int upper = 20;
    if (Declares_Module::vlAsyncMenuModifierKeyPressed())
        upper = DICE::GetRandomizer().InRange(20, 35);
    const int checked = PreferenceKeys::NumDiceRows.value();
    for (int n = 8; n <= upper; ++n) {
        auto *item = new DiceMenuItemClass(QString::number(n));
        item->setParent(rows);
        item->setCheckable(true);
        item->setChecked(n == checked);
        rows->addAction(item);
    }
}

// Appends one item per font family and removes nothing first, so a second call on the same menu
// would list the families again.
void BuildFontMenu()
{
    QMenu *fonts = Menu1::instance()->Menu(QStringLiteral("EditFont"));
    if (!fonts)
        return;
    for (const QString &family : QFontDatabase::families()) {
        auto *item = new FontMenuItemClass(family);
        item->setParent(fonts);
        item->setCheckable(true);
        // Only the item's own enabling may enable it: while a styled field has the focus.
        item->setProperty("vl_autoEnable", false);
        item->setEnabled(false);
        fonts->addAction(item);
    }
}

void InitializeGenerateMenu()
{
}

void BuildGenerateMenus()
{
    QMenu *generate = Menu1::instance()->Menu(QStringLiteral("GenerateMenu"));
    if (!generate) {
        GlobalModule::xERROR(QStringLiteral("MenuModule.BuildGenerateMenus : generate menu not found"));
        return;
    }
    // Positions 0 and 1 are the "New Generator Table" item and the separator; the two checks below
    // make them when they are not there yet.
    RemoveItemsFrom(generate, 2);
    if (generate->actions().isEmpty()) {
        auto *item = new GeneratorMenuItemClass(1);
        item->SetCaption(QStringLiteral("New Generator Table"));
        item->setParent(generate);
        generate->addAction(item);
    }
    if (generate->actions().size() < 2)
        generate->addAction(PlainItem(QStringLiteral("-"), generate));
    // The order decides which file wins: User_Data fills the menu first, and Main_Data then adds
    // only the generators whose names are still free.
    for (const QString &set : {QStringLiteral("User_Data"), QStringLiteral("Main_Data")}) {
        const FolderItemPtr folder = FileNames_PathsModule::GeneratorsDataFolder(set);
        if (folder && folder->Directory())
            BuildGenerateMenus_Recurse(generate, folder, 2);
    }
}

namespace {

// walk is the folder as a folder of the walk, which refuses links back into
// folders already listed.
void addGenerators(QMenu *menu, const FolderItemPtr &folder, int first, const FolderWalk::Folder &walk)
{
    // Reads the menu's items anew on each call, so it also finds those added earlier in the same
    // loop. Starting at first keeps the fixed items from being taken for a generator.
    const auto childNamed = [menu, first](const QString &name) -> QAction * {
        const QList<QAction *> items = menu->actions();
        for (int i = first; i < items.size(); ++i)
            if (Text::Equals(items[i]->objectName(), name))
                return items[i];
        return nullptr;
    };
    const int count = folder->Count();
    // Item counts from 1, so the last valid index is count itself.
    for (int i = 1; i <= count; ++i) {
        const FolderItemPtr entry = folder->Item(i);
        if (!entry)
            continue;
        const bool folderEntry = entry->Directory();
        if (folderEntry ? FileNames_PathsModule::InvisibleFile(entry) : !FileNames_PathsModule::UseFile(entry))
            continue;
        const QString name = FileNames_PathsModule::GetFileNameWOExtension(entry);
        QAction *existing = childNamed(name);
        if (folderEntry) {
            const std::optional<FolderWalk::Folder> below = FolderWalk::enter(walk, QFileInfo(entry->AbsolutePath()));
            if (!below)
                continue;
            // A folder present in both data sets shares one submenu: "Tombs" from Main_Data is
            // filled into the "Tombs" that User_Data made. If the name belongs to a plain item,
            // menu() is null and a submenu is made beside it.
            QMenu *sub = existing ? existing->menu() : nullptr;
            if (!sub) {
                sub = NewSubmenu(menu, name);
                AddSubMenuToMenu_Sorted(menu, sub->menuAction(), first);
            }
            // Submenus have no fixed items at the top, so lookup and sorting start at 0.
            addGenerators(sub, entry, 0, *below);
        } else if (!existing) {
            // A generator of User_Data hides one of the same name in Main_Data.
            auto *item = new GeneratorMenuItemClass(entry);
            item->setParent(menu);
            AddSubMenuToMenu_Sorted(menu, item, first);
        }
    }
}

} // namespace

// Starts a separate walk for each call, so folders listed for one data set do not count as already
// listed for the next.
void BuildGenerateMenus_Recurse(QMenu *menu, const FolderItemPtr &folder, int first)
{
    if (!menu || !folder || !folder->Directory())
        return;
    addGenerators(menu, folder, first, FolderWalk::start(folder->AbsolutePath()));
}

void BuildCustomDicePictureMenu(QMenu *menu)
{
    const FolderItemPtr folder = FileNames_PathsModule::GetSubFolder(
        FileNames_PathsModule::ImageFolder(QStringLiteral("User_Data")), QStringLiteral("DiceButtonImages"), true);
    AddAllDataFilesToMenu(menu, folder, QStringLiteral("CustomPictureButtonImage"), nullptr, nullptr, nullptr);
}

// The index travels in the dictionary down to fileItem, which gives it to each button item;
// without it no button item would be made.
void BuildButtonsMenu(QMenu *menu, int index)
{
    auto extra = std::make_shared<Dictionary>();
    extra->setValue(QStringLiteral("Index"), Variant(qint32(index)));
    AddAllDataSets_and_Files_toMenu(QStringLiteral("Buttons"), QStringLiteral("ButtonFile"), menu, extra);
}

} // namespace MenuModule
