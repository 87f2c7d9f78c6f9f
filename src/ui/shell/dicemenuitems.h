#pragma once
// The items of the dice-set, dice-row, button-library, Generate and Font
// menus and of the generator window's contextual menu: each acts on its own
// when chosen.
#include "platform/folderitem.h"
#include "platform/variant.h"
#include "ui/shell/shellmenuitem.h"

#include <QPointer>

// A dice-set file (makes its set current; with Option opens its Variables
// table) or one of the four commands New, Delete, Rename and Duplicate.
class DiceSetMenuItemClass : public ShellMenuItem
{
    Q_OBJECT
public:
    static const QStringList &Commands();

    // Checked when it is the current set's file; another file type than
    // "DiceSet" is reported.
    DiceSetMenuItemClass(const FolderItemPtr &file, const QString &fileType, const QString &text);
    bool Action() override;

    FolderItemPtr myFile;
    QString myFileType;

private:
    void askForName(const QString &label, const QString &defaultName, const QString &command,
                    const Variant &callerData, const QString &message);
};

// A row count of the dice roller's button grid.
class DiceMenuItemClass : public ShellMenuItem
{
    Q_OBJECT
public:
    using ShellMenuItem::ShellMenuItem;
    bool Action() override;
};

// A stored dice button, loaded into the dice button the menu was opened for.
class ButtonMenuItemClass : public ShellMenuItem
{
    Q_OBJECT
public:
    ButtonMenuItemClass(const FolderItemPtr &file, int index, const QString &text);
    bool Action() override;

    FolderItemPtr mFile;
    int mIndex = 0;
};

// A generator file (opens the generator window; with Option its tables in
// the table editor) or, with menu type 1, "New Generator Table".
class GeneratorMenuItemClass : public ShellMenuItem
{
    Q_OBJECT
public:
    explicit GeneratorMenuItemClass(const FolderItemPtr &file);
    explicit GeneratorMenuItemClass(int menuType);
    bool Action() override;
    // "New Generator Table" is enabled only while the table editor is there.
    void EnableMenu() override;

    FolderItemPtr generatorFile;
    int mMenuType = 0;
};

// An installed font: sets the font of the selection of the styled field
// that has the focus.
class FontMenuItemClass : public ShellMenuItem
{
    Q_OBJECT
public:
    using ShellMenuItem::ShellMenuItem;
    void EnableMenu() override;
    bool Action() override;
};

// A table of the generator window that made it (its name in the item's data).
class TableRollingMenu : public ShellMenuItem
{
    Q_OBJECT
public:
    explicit TableRollingMenu(QObject *window);
    bool Action() override;

    QPointer<QObject> generatorWindow;
};
