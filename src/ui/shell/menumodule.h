#pragma once
// The builders of the menus whose entries are the data folder's files. Each
// data file becomes an item that acts on its own when chosen; each visible
// sub-folder a submenu captioned with its name and " ƒ"; a menu left empty
// gets a disabled "No Files". The Customize, Loot and Notes menus and the
// Dice Sets and Number of Dice Rows submenus are rebuilt from the disk at
// every menu enabling; the Help, Generate and Font menus once at start-up.
#include "model/variantlistclass.h"
#include "platform/dictionary.h"
#include "platform/folderitem.h"

#include <QFileInfo>
#include <QString>
#include <functional>

class QAction;
class QMenu;

namespace MenuModule {

// --- General builders ------------------------------------------------------

// Appends an item per data file and a submenu per visible sub-folder of the
// folder, in listing order. Names in setAside get no item; with a collection
// map they are gathered there under their name. A nil folder adds nothing.
void AddAllDataFilesToMenu(QMenu *menu, const FolderItemPtr &folder, const QString &fileType,
                           const VariantListPtr &setAside, const DictionaryPtr &collection,
                           const DictionaryPtr &extraInfo);
// One submenu per data set that holds the folder of that name.
void AddAllDataSets_and_Files_toMenu(const QString &folderName, const QString &fileType, QMenu *menu,
                                     const DictionaryPtr &extraInfo);
// Inserts the item before the first whose caption sorts after its own
// (letter case ignored); from position `first` on.
void AddSubMenuToMenu_Sorted(QMenu *menu, QAction *item, int first = 0);
// A new submenu captioned caption, owned by the menu.
QMenu *NewSubmenu(QMenu *owner, const QString &caption, const QString &name = QString());
// Removes and deletes the menu's items from position `from` on.
void RemoveItemsFrom(QMenu *menu, int from);

// --- The menus of the bar ----------------------------------------------------

void InitializeCustomizeMenu();
// Runs build, which fills the menu from folders, unless the folders it read
// last time under that root still hold the same entries (and Shift is as it
// was); items made then are kept.
void BuildWhenChanged(QMenu *menu, const QString &root, const std::function<void()> &build);
// A folder's entries, read for the build under way, which notes them; with
// `only`, the build depends on nothing but the entry of that name.
QFileInfoList ReadFolderForMenu(const QString &folder, const QString &only = QString());
void BuildCustomizeMenus();
void BuildNotesMenu();
void BuildHelpMenu();
void BuildLootMenus();

void BuildDiceSetsMenu(QMenu *m);
void ApplyShortCutToDiceSets(QMenu *menu, int start, int &count);
void BuildDiceRowsMenu();
void BuildFontMenu();
void InitializeGenerateMenu();
void BuildGenerateMenus();
void BuildGenerateMenus_Recurse(QMenu *menu, const FolderItemPtr &folder, int first = 0);
void BuildCustomDicePictureMenu(QMenu *menu);
void BuildButtonsMenu(QMenu *menu, int index);

} // namespace MenuModule
