#pragma once
// What the menu items of the shell ask of the windows that build on this
// library (table editor, notes, loot, script documents, the dice roller and
// the generator) and of the multi-value prompt. The application installs each
// when its window lands; until then the item that needs it reports the file
// as one of unknown type, or is left disabled.
#include "model/vl_datanotifier.h"
#include "platform/folderitem.h"

#include <QString>
#include <functional>
#include <memory>

class GeneralinfoClass;
class MultiTableClass;
class VariantListClass;

namespace ShellHooks {

struct TableEditor {
    // A new, empty editor that asks for a first table (makeFirst) or not.
    std::function<void(bool makeFirst)> NewEditor;
    // A new editor without a first table, importing the text file.
    std::function<void(const FolderItemPtr &textFile)> ImportTextFile;
    // An editor on the file, showing the named table (empty: its first).
    std::function<void(const FolderItemPtr &file, const QString &tableName)> OpenFile;
    // An editor on a multi-table object: header, title name, table name and
    // file (each may be empty); modified and saveLocation as the caller asks
    // ("" leaves the editor's own location).
    std::function<void(const std::shared_ptr<MultiTableClass> &tables, const std::shared_ptr<GeneralinfoClass> &header,
                       const QString &titleName, const QString &tableName, const FolderItemPtr &file, bool modified,
                       const QString &saveLocation)>
        OpenMultiTable;
    // An open editor of that file switched to the named table and brought to
    // the front; False when no editor shows the file.
    std::function<bool(const FolderItemPtr &file, const QString &tableName)> ShowOpenEditor;
};

struct Documents {
    std::function<void(const FolderItemPtr &file)> OpenNote;        // a note window on the file
    std::function<void(const FolderItemPtr &file)> OpenLoot;        // LootClass read and shown
    std::function<void()> NewGeneralScript;                          // a new, unsaved "Menu" script
    std::function<void(const FolderItemPtr &file)> EditScript;       // the script in its document window
    std::function<bool(const FolderItemPtr &file, const QString &name)> RunScript;
    std::function<void(const FolderItemPtr &file)> ShowHtmlPage;     // a shipped help page in the program's viewer
};

struct DiceRoller {
    std::function<bool()> IsOpen;
    std::function<void()> ResizeWindow;
    std::function<void(int index, const FolderItemPtr &file)> ImportButtonFromFile;
};

struct Generator {
    // A generator window on the multi-table.
    std::function<void(const std::shared_ptr<MultiTableClass> &tables)> Show;
    // Rolls on the named table of the generator window that made the item.
    std::function<void(QObject *window, const QString &tableName)> PerformRoll;
};

struct Prompter {
    // MultiPrompter.Show: labels, defaults, the reply token and the message.
    std::function<void(const std::shared_ptr<VariantListClass> &labels, const std::shared_ptr<VariantListClass> &defaults,
                       const DataNotifierPtr &token, const QString &message)>
        ShowMultiPrompter;
};

struct Hooks {
    TableEditor tableEditor;
    Documents documents;
    DiceRoller diceRoller;
    Generator generator;
    Prompter prompter;
};

Hooks &Get();
void Reset();

} // namespace ShellHooks
