// The general builders and the Customize, Notes, Help and Loot menus.
#include "ui/shell/menumodule.h"

#include "core/globalmodule.h"
#include "platform/text.h"
#include "storage/datafolders.h"
#include "storage/filenames.h"
#include "ui/shell/datafilemenuitems.h"
#include "ui/shell/dicemenuitems.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menufonttarget.h"
#include "ui/shell/shellmenuitem.h"

#include <QMenu>

namespace MenuModule {

namespace {

const QString kNoFiles = QStringLiteral("No Files");
const QString kFolderMark = QStringLiteral(" \u0192");

bool takenEntry(const FolderItemPtr &entry)
{
    if (!entry)
        return false;
    if (entry->Directory())
        return !FileNames_PathsModule::InvisibleFile(entry);
    return FileNames_PathsModule::UseFile(entry);
}

QAction *fileItem(const FolderItemPtr &file, const QString &fileType, const QString &name, const DictionaryPtr &extraInfo,
                  QMenu *menu)
{
    if (Text::Equals(fileType, QStringLiteral("DiceSet")))
        return new DiceSetMenuItemClass(file, fileType, name);
    if (Text::Equals(fileType, QStringLiteral("CustomPictureButtonImage")))
        return PlainItem(file->Name(), menu);
    if (Text::Equals(fileType, QStringLiteral("ScriptFile")))
        return new ScriptMenuItemClass(file, name);
    if (Text::Equals(fileType, QStringLiteral("ButtonFile"))) {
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
    if (!menu->actions().isEmpty())
        return;
    QAction *none = PlainItem(kNoFiles, menu);
    // Stays disabled whatever the bar's own enabling does.
    none->setProperty("vl_autoEnable", false);
    none->setEnabled(false);
    menu->addAction(none);
}

} // namespace

QMenu *NewSubmenu(QMenu *owner, const QString &caption, const QString &name)
{
    auto *sub = new QMenu(owner);
    QAction *title = sub->menuAction();
    title->setProperty("vl_caption", caption);
    sub->setTitle(QString(caption).replace(u'&', QStringLiteral("&&")));
    title->setObjectName(name.isEmpty() ? caption : name);
    sub->setObjectName(title->objectName());
    return sub;
}

void RemoveItemsFrom(QMenu *menu, int from)
{
    if (!menu)
        return;
    const QList<QAction *> items = menu->actions();
    for (int i = qMax(0, from); i < items.size(); ++i) {
        QAction *item = items[i];
        menu->removeAction(item);
        // Only what the builders made is theirs to delete; the bar's own
        // items (Add Loot, New Note) live on.
        if (QMenu *sub = item->menu(); sub && sub->parent() == menu)
            sub->deleteLater();
        else if (item->parent() == menu || dynamic_cast<ShellMenuItem *>(item))
            item->deleteLater();
    }
}

void AddAllDataFilesToMenu(QMenu *menu, const FolderItemPtr &folder, const QString &fileType,
                           const VariantListPtr &setAside, const DictionaryPtr &collection,
                           const DictionaryPtr &extraInfo)
{
    if (!menu || !folder)
        return;
    const int count = folder->Count();
    for (int i = 1; i <= count; ++i) {
        const FolderItemPtr entry = folder->Item(i);
        if (!takenEntry(entry))
            continue;
        const QString name = FileNames_PathsModule::GetFileNameWOExtension(entry);
        if (setAside && setAside->Contains(Variant(name), true)) {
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
        if (entry->Directory()) {
            QMenu *sub = NewSubmenu(menu, name + kFolderMark);
            AddAllDataFilesToMenu(sub, entry, fileType, setAside, collection, extraInfo);
            menu->addAction(sub->menuAction());
            continue;
        }
        if (QAction *item = fileItem(entry, fileType, name, extraInfo, menu)) {
            item->setParent(menu);
            item->setEnabled(true);
            menu->addAction(item);
        }
    }
    addNoFilesWhenEmpty(menu);
}

void AddAllDataSets_and_Files_toMenu(const QString &folderName, const QString &fileType, QMenu *menu,
                                     const DictionaryPtr &extraInfo)
{
    if (!menu)
        return;
    for (const FolderItemPtr &set : FileNames_PathsModule::GetDataSets(true)) {
        const FolderItemPtr child = set->Child(folderName);
        if (!child || !child->Exists())
            continue;
        QMenu *sub = NewSubmenu(menu, set->Name());
        AddAllDataFilesToMenu(sub, child, fileType, nullptr, nullptr, extraInfo);
        menu->addAction(sub->menuAction());
    }
}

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

void InitializeCustomizeMenu()
{
    QMenu *customize = Menu1::instance()->Menu(QStringLiteral("CustomizeMenu"));
    if (!customize)
        return;
    customize->addAction(NewSubmenu(customize, QStringLiteral("Table Editor"), QStringLiteral("TableEditorMenu"))->menuAction());
    customize->addAction(NewSubmenu(customize, QStringLiteral("Script Editor"), QStringLiteral("ScriptEditorMenu"))->menuAction());
}

void BuildCustomizeMenus()
{
    Menu1 *bar = Menu1::instance();
    if (QMenu *tables = bar->Menu(QStringLiteral("TableEditorMenu"))) {
        RemoveItemsFrom(tables, 0);
        tables->addAction(new DataFileMenuItemClass(nullptr, QStringLiteral("MultiTableFile"), QStringLiteral("New Table")));
        tables->addAction(new DataFileMenuItemClass(nullptr, QStringLiteral("TableFile"), QStringLiteral("Import...")));
        for (QAction *a : tables->actions())
            a->setParent(tables);
        AddMenuSeparator(tables);
        AddAllDataSets_and_Files_toMenu(QStringLiteral("TableData"), QStringLiteral("TableFile"), tables, nullptr);
    }
    if (QMenu *scripts = bar->Menu(QStringLiteral("ScriptEditorMenu"))) {
        RemoveItemsFrom(scripts, 0);
        scripts->addAction(new ScriptMenuItemClass(nullptr, QStringLiteral("New General Script")));
        scripts->addAction(new ScriptMenuItemClass(nullptr, QStringLiteral("New Dice Set Script")));
        for (QAction *a : scripts->actions())
            a->setParent(scripts);
        AddMenuSeparator(scripts);
        AddAllDataSets_and_Files_toMenu(QStringLiteral("Scripts"), QStringLiteral("ScriptFile"), scripts, nullptr);
    }
}

void BuildNotesMenu()
{
    Menu1 *bar = Menu1::instance();
    QMenu *notes = bar->Menu(QStringLiteral("NotesMenu"));
    if (!notes)
        return;
    RemoveItemsFrom(notes, 0);
    // The very items of the File menu, so they keep their handlers and shortcuts.
    if (QAction *newNote = bar->Item(QStringLiteral("FileNewNote")))
        notes->addAction(newNote);
    if (QAction *newItem = bar->Item(QStringLiteral("FileNewNoteItem")))
        notes->addAction(newItem);
    AddMenuSeparator(notes);
    AddAllDataFilesToMenu(notes, FileNames_PathsModule::NotesFolder(), QStringLiteral("NoteFile"), nullptr, nullptr,
                          nullptr);
}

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
    RemoveItemsFrom(loot, 1);
    AddMenuSeparator(loot);
    AddAllDataSets_and_Files_toMenu(QStringLiteral("Loot"), QStringLiteral("LootFile"), loot, nullptr);
}

} // namespace MenuModule
