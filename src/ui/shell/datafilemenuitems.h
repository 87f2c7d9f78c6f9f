#pragma once
// The items of the menus that list data files: tables, multi-tables, notes,
// loot files and help pages (DataFileMenuItemClass), scripts
// (ScriptMenuItemClass), and a loot entry no menu shows (LootMenuItemClass).
// With Option held a file item reveals its file in the file manager; with
// Shift a script item opens the script for editing instead of running it.
#include "platform/folderitem.h"
#include "ui/shell/shellmenuitem.h"

class DataFileMenuItemClass : public ShellMenuItem
{
    Q_OBJECT
public:
    // Caption and name text; "DiceSet" is reported (dice sets have their own items).
    DataFileMenuItemClass(const FolderItemPtr &file, const QString &fileType, const QString &text);
    bool Action() override;
    // "New Table" and "Import..." are enabled only while the table editor
    // they open is there; a file item stays enabled (without its window it
    // reports the file as one nothing opens).
    void EnableMenu() override;

    FolderItemPtr myFile;
    QString myFileType;
};

class ScriptMenuItemClass : public ShellMenuItem
{
    Q_OBJECT
public:
    // With Shift held now, a script file's caption reads "Edit " + name + "...".
    ScriptMenuItemClass(const FolderItemPtr &file, const QString &name);
    // The caption as with Shift held or not: it follows the key while the
    // menu is open.
    void FollowShift(bool shift);
    bool Action() override;
    // The two "New ..." commands are enabled only while the window they open is there.
    void EnableMenu() override;

    FolderItemPtr myFile;
    QString myName;

private:
    bool newDiceSetScript();
};

class LootMenuItemClass : public ShellMenuItem
{
    Q_OBJECT
public:
    LootMenuItemClass(const FolderItemPtr &file, const QString &name);
    bool Action() override;

    FolderItemPtr myFile;
    QString myName;
};
