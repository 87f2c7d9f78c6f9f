// The general builders and the Customize, Notes, Help and Loot menus.
#include "ui/shell/menumodule.h"

#include "core/globalmodule.h"
#include "platform/text.h"
#include "storage/datafolders.h"
#include "storage/filenames.h"
#include "storage/folderwalk.h"
#include "ui/shell/datafilemenuitems.h"
#include "ui/shell/dicemenuitems.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menufonttarget.h"
#include "ui/shell/shellmenuitem.h"

#include <QFileInfo>
#include <QMenu>
#include <algorithm>
#include <optional>
#include <vector>

namespace MenuModule {

namespace {

namespace FolderWalk = FileNames_PathsModule::FolderWalk;

// Fills menus from folders on disk: one item per usable file, one submenu per sub-folder. A Build
// function finds its menu by name, removes what the last build added after the fixed items, then
// hands over to AddAllDataFilesToMenu for a single folder or AddAllDataSets_and_Files_toMenu for
// that folder in several data sets. Both end in addFolderToMenu, which recurses and lets fileItem
// choose the item class by file type. Builders parent new items to their menu, because
// RemoveItemsFrom uses that parent to tell which items it may delete on the next build.
const QString kNoFiles = QStringLiteral("No Files");
// Added to the caption of a sub-folder's menu. No separate name is given there, so the mark ends
// up in the submenu's object name too.
const QString kFolderMark = QStringLiteral(" \u0192");

// May return null, which the caller takes as "add nothing". Except for PlainItem, the items are
// made without a menu here, so the caller has to parent them.
QAction *fileItem(const FolderItemPtr &file, const QString &fileType, const QString &name, const DictionaryPtr &extraInfo,
                  QMenu *menu)
{
    if (Text::Equals(fileType, QStringLiteral("DiceSet")))
        return new DiceSetMenuItemClass(file, fileType, name);
    // Picture items show the file's own Name(), not the name passed in, which the caller has cut
    // of its extension.
    if (Text::Equals(fileType, QStringLiteral("CustomPictureButtonImage")))
        return PlainItem(file->Name(), menu);
    if (Text::Equals(fileType, QStringLiteral("ScriptFile")))
        return new ScriptMenuItemClass(file, name);
    if (Text::Equals(fileType, QStringLiteral("ButtonFile"))) {
        // A button item needs the "Index" that BuildButtonsMenu puts into extraInfo; without the
        // dictionary the error is reported and the file is left out.
        if (!extraInfo) {
            GlobalModule::xERROR(QStringLiteral("MenuModule.AddAllDataFilesToMenu : extraInfo = Nil"));
            return nullptr;
        }
        return new ButtonMenuItemClass(file, extraInfo->value(QStringLiteral("Index")).toInteger(), name);
    }
    return new DataFileMenuItemClass(file, fileType, name);
}

void addNoFilesWhenEmpty(QMenu *menu)
{
    // Counts whatever the menu holds, not just files. A menu that already has commands or a
    // separator, such as Notes, therefore gets no "No Files" line, while a fresh submenu of an
    // empty folder does.
    if (!menu->actions().isEmpty())
        return;
    QAction *none = PlainItem(kNoFiles, menu);
    // Stays disabled whatever the bar's own enabling does.
    none->setProperty("vl_autoEnable", false);
    none->setEnabled(false);
    menu->addAction(none);
}

QString pathOf(const FolderItemPtr &folder)
{
    return folder ? folder->AbsolutePath() : QString();
}

} // namespace

// Makes the submenu but does not show it: the caller still has to add its menuAction() where it
// belongs. With an empty name the caption doubles as object name, and menu and title action share
// that name.
QMenu *NewSubmenu(QMenu *owner, const QString &caption, const QString &name)
{
    auto *sub = new QMenu(owner);
    QAction *title = sub->menuAction();
    // The caption is kept as given, while the title has its ampersands doubled so that Qt draws
    // them instead of taking them as mnemonics: "Traps & Locks" becomes "Traps && Locks" in the
    // title only.
    title->setProperty("vl_caption", caption);
    sub->setTitle(QString(caption).replace(u'&', QStringLiteral("&&")));
    title->setObjectName(name.isEmpty() ? caption : name);
    sub->setObjectName(title->objectName());
    return sub;
}

// Takes out the items from position from to the end; a negative from counts as 0, and one past the
// end removes nothing.
void RemoveItemsFrom(QMenu *menu, int from)
{
    if (!menu)
        return;
    // A copy of the list, so the positions stay put while items are removed from the menu.
    const QList<QAction *> items = menu->actions();
    for (int i = qMax(0, from); i < items.size(); ++i) {
        QAction *item = items[i];
        // This only detaches the action. Deletion follows through deleteLater, so an item whose
        // command is still running is not destroyed under it.
        menu->removeAction(item);
        // Only what the builders made is theirs to delete; the bar's own
        // items (Add Loot, New Note) live on.
        if (QMenu *sub = item->menu(); sub && sub->parent() == menu)
            sub->deleteLater();
        else if (item->parent() == menu || dynamic_cast<ShellMenuItem *>(item))
            item->deleteLater();
    }
}

// The folder's entries in the order FolderItem lists them (letter case
// ignored, then exact), read with one directory listing: the kind of each
// entry comes with the listing, so a menu of many files costs no status call
// per file.
struct ListedEntry {
    QString name;
    QString path;
    bool isFolder;
    // Can be true together with isFolder, since QFileInfo::isDir follows links; the walk needs
    // this flag to judge a linked folder.
    bool isLink;
};

std::vector<ListedEntry> ListedEntries(const FolderItemPtr &folder)
{
    const QFileInfoList infos = ReadFolderForMenu(folder->AbsolutePath());
    std::vector<ListedEntry> entries;
    entries.reserve(size_t(infos.size()));
    for (const QFileInfo &info : infos)
        entries.push_back({info.fileName(), info.absoluteFilePath(), info.isDir(), info.isSymLink()});
    // The exact comparison settles names that differ in case alone, so "Orcs" comes before "orcs"
    // on each build; std::sort by itself promises no order for equal elements.
    std::sort(entries.begin(), entries.end(), [](const ListedEntry &a, const ListedEntry &b) {
        const int folded = a.name.compare(b.name, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.name < b.name;
    });
    return entries;
}

namespace {

// The folder's files and sub-folders into the menu; walk is the folder as a
// folder of the walk, which refuses links back into folders already listed.
void addFolderToMenu(QMenu *menu, const FolderItemPtr &folder, const FolderWalk::Folder &walk, const QString &fileType,
                     const VariantListPtr &setAside, const DictionaryPtr &collection, const DictionaryPtr &extraInfo)
{
    for (const ListedEntry &listed : ListedEntries(folder)) {
        const bool isFolder = listed.isFolder;
        // Dot names are invisible whatever their kind: passed over before any file item is made.
        if (listed.name.startsWith(u'.'))
            continue;
        const FolderItemPtr entry = FolderItem::fromPath(listed.path);
        // Folders and files pass different tests: a folder is dropped when invisible, a file is
        // kept only when UseFile accepts it.
        if (isFolder ? FileNames_PathsModule::InvisibleFile(entry) : !FileNames_PathsModule::UseFile(entry))
            continue;
        const QString name = FileNames_PathsModule::GetFileNameWOExtension(listed.name);
        // Compared without the extension and before the split into files and folders, so a
        // set-aside name matches either kind at any depth, and a set-aside folder is not entered.
        if (setAside && setAside->Contains(Variant(name), true)) {
            // With a collection the entry is handed back to the caller, in a list under its name,
            // so several entries of the same name are all kept. Without one it is simply left out.
            if (collection) {
                Variant list = collection->value(name);
                if (!list.isObject()) {
                    list = Variant(std::make_shared<VariantListClass>());
                    collection->setValue(name, list);
                }
                objectCast<VariantListClass>(list.toObject())->Append(Variant(entry));
            }
            continue;
        }
        if (isFolder) {
            // Entered by the listed name, not the shortened one. Asking before the submenu is made
            // means a refused folder leaves no empty submenu behind.
            const std::optional<FolderWalk::Folder> below = FolderWalk::enter(walk, listed.name, listed.isLink);
            if (!below)
                continue;
            QMenu *sub = NewSubmenu(menu, name + kFolderMark);
            addFolderToMenu(sub, entry, *below, fileType, setAside, collection, extraInfo);
            menu->addAction(sub->menuAction());
            continue;
        }
        if (QAction *item = fileItem(entry, fileType, name, extraInfo, menu)) {
            // The parent makes the item the menu's own, which lets RemoveItemsFrom delete it at
            // the next build.
            item->setParent(menu);
            item->setEnabled(true);
            menu->addAction(item);
        }
    }
    addNoFilesWhenEmpty(menu);
}

} // namespace

// Starts a new walk at folder and appends to what the menu already holds. A null menu or folder
// adds nothing, not even "No Files".
void AddAllDataFilesToMenu(QMenu *menu, const FolderItemPtr &folder, const QString &fileType,
                           const VariantListPtr &setAside, const DictionaryPtr &collection,
                           const DictionaryPtr &extraInfo)
{
    if (!menu || !folder)
        return;
    addFolderToMenu(menu, folder, FolderWalk::start(folder->AbsolutePath()), fileType, setAside, collection, extraInfo);
}

// Adds one submenu per data set that has a folder called folderName, titled with the set's name;
// sets without that folder get none. With "Loot", for example, a set's submenu lists what lies in
// its Loot folder.
void AddAllDataSets_and_Files_toMenu(const QString &folderName, const QString &fileType, QMenu *menu,
                                     const DictionaryPtr &extraInfo)
{
    if (!menu)
        return;
    // Noted for the next enabling: a data set added, or the folder looked for
    // appearing in one, is a change of these menus.
    ReadFolderForMenu(pathOf(FileNames_PathsModule::VellomarDataFolder()));
    for (const FolderItemPtr &set : FileNames_PathsModule::GetDataSets(true)) {
        ReadFolderForMenu(set->AbsolutePath(), folderName);
        const FolderItemPtr child = set->Child(folderName);
        if (!child || !child->Exists())
            continue;
        QMenu *sub = NewSubmenu(menu, set->Name());
        AddAllDataFilesToMenu(sub, child, fileType, nullptr, nullptr, extraInfo);
        menu->addAction(sub->menuAction());
    }
}

// Puts the item before the first one from position first whose caption sorts after its own, so
// equal captions keep their order of arrival. The items from first on must already be sorted: with
// first 2 and "Gems", "Weapons" after the fixed items, "Rings" lands before "Weapons".
void AddSubMenuToMenu_Sorted(QMenu *menu, QAction *item, int first)
{
    if (!menu || !item)
        return;
    const QString caption = CaptionOf(item);
    const QList<QAction *> items = menu->actions();
    for (int i = qMax(0, first); i < items.size(); ++i) {
        if (Text::Compare(CaptionOf(items[i]), caption) > 0) {
            menu->insertAction(items[i], item);
            return;
        }
    }
    menu->addAction(item);
}

// Makes the two submenus empty. BuildCustomizeMenus looks them up by name and passes over a
// missing one, so this has to run first.
void InitializeCustomizeMenu()
{
    QMenu *customize = Menu1::instance()->Menu(QStringLiteral("CustomizeMenu"));
    // Once per bar: a second start-up in the same process finds them made.
    if (!customize || Menu1::instance()->Menu(QStringLiteral("TableEditorMenu")))
        return;
    customize->addAction(NewSubmenu(customize, QStringLiteral("Table Editor"), QStringLiteral("TableEditorMenu"))->menuAction());
    customize->addAction(NewSubmenu(customize, QStringLiteral("Script Editor"), QStringLiteral("ScriptEditorMenu"))->menuAction());
}

// Both submenus are built from all data sets, hence the common data folder is the path given to
// BuildWhenChanged for each.
void BuildCustomizeMenus()
{
    Menu1 *bar = Menu1::instance();
    const QString root = pathOf(FileNames_PathsModule::VellomarDataFolder());
    if (QMenu *tables = bar->Menu(QStringLiteral("TableEditorMenu"))) {
        BuildWhenChanged(tables, root, [tables] {
            RemoveItemsFrom(tables, 0);
            // A null file marks an item that stands for a command instead of a file on disk.
            tables->addAction(
                new DataFileMenuItemClass(nullptr, QStringLiteral("MultiTableFile"), QStringLiteral("New Table")));
            tables->addAction(new DataFileMenuItemClass(nullptr, QStringLiteral("TableFile"), QStringLiteral("Import...")));
            // Must come before the data sets are added: at this point the menu holds just the two
            // new items, so no submenu's title action is taken from its own menu.
            for (QAction *a : tables->actions())
                a->setParent(tables);
            tables->addAction(PlainItem(QStringLiteral("-"), tables));
            AddAllDataSets_and_Files_toMenu(QStringLiteral("TableData"), QStringLiteral("TableFile"), tables, nullptr);
        });
    }
    if (QMenu *scripts = bar->Menu(QStringLiteral("ScriptEditorMenu"))) {
        BuildWhenChanged(scripts, root, [scripts] {
            RemoveItemsFrom(scripts, 0);
            scripts->addAction(new ScriptMenuItemClass(nullptr, QStringLiteral("New General Script")));
            scripts->addAction(new ScriptMenuItemClass(nullptr, QStringLiteral("New Dice Set Script")));
            for (QAction *a : scripts->actions())
                a->setParent(scripts);
            scripts->addAction(PlainItem(QStringLiteral("-"), scripts));
            AddAllDataSets_and_Files_toMenu(QStringLiteral("Scripts"), QStringLiteral("ScriptFile"), scripts, nullptr);
        });
    }
}

// The builder captures folder by reference, so it must run before this function returns.
void BuildNotesMenu()
{
    Menu1 *bar = Menu1::instance();
    QMenu *notes = bar->Menu(QStringLiteral("NotesMenu"));
    if (!notes)
        return;
    const FolderItemPtr folder = FileNames_PathsModule::NotesFolder();
    BuildWhenChanged(notes, pathOf(folder), [bar, notes, &folder] {
        // The two File menu items are merely detached here, as their parent is not this menu, and
        // are put back at the top below.
        RemoveItemsFrom(notes, 0);
        // The very items of the File menu, so they keep their handlers and shortcuts.
        if (QAction *newNote = bar->Item(QStringLiteral("FileNewNote")))
            notes->addAction(newNote);
        if (QAction *newItem = bar->Item(QStringLiteral("FileNewNoteItem")))
            notes->addAction(newItem);
        notes->addAction(PlainItem(QStringLiteral("-"), notes));
        AddAllDataFilesToMenu(notes, folder, QStringLiteral("NoteFile"), nullptr, nullptr, nullptr);
    });
}

// Keeps the first three items and rebuilds the rest on each call, without the change check the
// other menus use. Entries named "Images" are left out at any depth, as no collection is passed to
// receive them.
void BuildHelpMenu()
{
    QMenu *help = Menu1::instance()->Menu(QStringLiteral("HelpMenu"));
    if (!help)
        return;
    RemoveItemsFrom(help, 3);
    auto setAside = std::make_shared<VariantListClass>();
    setAside->Append(QStringLiteral("Images"));
    AddAllDataFilesToMenu(help, FileNames_PathsModule::DocumentationFolder(QStringLiteral("Main_Data")),
                          QStringLiteral("HTMLfile"), setAside, nullptr, nullptr);
}

void BuildLootMenus()
{
    QMenu *loot = Menu1::instance()->Menu(QStringLiteral("LootMenu"));
    if (!loot)
        return;
    BuildWhenChanged(loot, pathOf(FileNames_PathsModule::VellomarDataFolder()), [loot] {
        // Only the first item stays. The separator is at position 1, so it is removed and made
        // again with the files.
        RemoveItemsFrom(loot, 1);
        loot->addAction(PlainItem(QStringLiteral("-"), loot));
        AddAllDataSets_and_Files_toMenu(QStringLiteral("Loot"), QStringLiteral("LootFile"), loot, nullptr);
    });
}

} // namespace MenuModule
