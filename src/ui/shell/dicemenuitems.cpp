/*
 * Carries out the entries of the dice, generator and font menus, which work on Cache_DiceSets, on
 * the focused text field or through functions held in ShellHooks. Such a function may be unset; it
 * is tested first, and without it the entry does nothing or warns about the file. Dice set
 * commands are told apart from files by their caption text. Asking for a name is split in two: the
 * prompt gets a token saying what was wanted, and the answer is not handled here.
 */
#include "ui/shell/dicemenuitems.h"

#include "core/globalmodule.h"
#include "core/preferencekeys.h"
#include "core/prompts.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicesetmanagement.h"
#include "model/generalinfoclass.h"
#include "model/vl_datanotifier.h"
#include "platform/text.h"
#include "storage/filenames.h"
#include "storage/filetypes.h"
#include "storage/tablefiles.h"
#include "tables/multitableclass.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/shell/declares_module.h"
#include "ui/shell/menufonttarget.h"
#include "ui/shell/shellhooks.h"
#include "ui/windows/modifieddotwindowclass.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextEdit>

namespace {
const QString kNewSet = QStringLiteral("New Dice Set");
const QString kDeleteSet = QStringLiteral("Delete Active Dice Set");
const QString kRenameSet = QStringLiteral("Rename Active Dice Set");
const QString kDuplicateSet = QStringLiteral("Duplicate Active Dice Set");

bool isOneOf(const QString &caption, std::initializer_list<QString> names)
{
    for (const QString &n : names)
        if (Text::Equals(caption, n))
            return true;
    return false;
}

// Without its window yet, the file is one nothing here opens.
void openTables(const FolderItemPtr &file, const QString &tableName)
{
    const auto &open = ShellHooks::Get().tableEditor.OpenFile;
    if (open)
        open(file, tableName);
    else
        Prompts::InvalidFileWarning(file);
}
} // namespace

const QStringList &DiceSetMenuItemClass::Commands()
{
    static const QStringList commands = {kNewSet, kDeleteSet, kRenameSet, kDuplicateSet};
    return commands;
}

DiceSetMenuItemClass::DiceSetMenuItemClass(const FolderItemPtr &file, const QString &fileType, const QString &text)
    : ShellMenuItem(text)
    , myFile(file)
    , myFileType(fileType)
{
    setObjectName(text);
    if (!Text::Equals(fileType, QStringLiteral("DiceSet"))) {
        GlobalModule::xERROR(QStringLiteral("Invalid filetype for a DiceSetMenuItemClass"));
        return;
    }
    // A command gets no tick. For a set the tick is worked out once, now, so it shows the set that
    // was current when the item was made.
    const bool command = isOneOf(text, {kNewSet, kDeleteSet, kRenameSet, kDuplicateSet});
    setCheckable(!command);
    setChecked(!command && myFile && Cache_DiceSets::DiceSets_IsCurSet(myFile));
}

// The name typed is not returned: the token goes along with the prompt, its command saying what
// the answer is for and its callerData what it applies to. The lists of labels and defaults are
// parallel, with one entry each here. Without the prompter nothing is asked.
void DiceSetMenuItemClass::askForName(const QString &label, const QString &defaultName, const QString &command,
                                      const Variant &callerData, const QString &message)
{
    const auto &show = ShellHooks::Get().prompter.ShowMultiPrompter;
    if (!show)
        return;
    auto labels = std::make_shared<VariantListClass>();
    labels->Append(label);
    auto defaults = std::make_shared<VariantListClass>();
    defaults->Append(defaultName);
    auto token = std::make_shared<vl_DataNotifier>(Variant(), Variant(), command, 0, 0);
    token->callerData = callerData;
    show(labels, defaults, token, message);
}

bool DiceSetMenuItemClass::Action()
{
    // Taking the focus away first makes the field being edited do its focus-out work before the
    // current set is switched, renamed or deleted.
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    const QString caption = Caption();
    // Option on a set's file opens its tables and leaves the current set as it is.
    if (Declares_Module::vlAsyncMenuModifierKeyPressed() && !isOneOf(caption, {kNewSet, kDeleteSet, kRenameSet})
        && myFile) {
        if (!FileTypeModule::CheckIfWindowIsAlreadyOpen(myFile))
            openTables(myFile, QStringLiteral("Variables"));
        return true;
    }
    if (!Text::Equals(myFileType, QStringLiteral("DiceSet"))) {
        GlobalModule::xERROR(kNoHandler);
        return false;
    }
    const QString eol = Text::EndOfLine();
    // New comes before the check for a current set below, as it needs none.
    if (Text::Equals(caption, kNewSet)) {
        askForName(QStringLiteral(" New Dice Set Name"), Cache_DiceSets::DiceSets_GetNextNewDiceSetName(),
                   QStringLiteral("newDiceSetName"), Variant(), QStringLiteral("New Dice Set's Name"));
        return false;
    }
    // Whatever is not a command is taken as a set's file, and choosing it makes that set current.
    if (!isOneOf(caption, {kDeleteSet, kRenameSet, kDuplicateSet})) {
        Cache_DiceSets::DiceSets_SetCurSet(myFile);
        return false;
    }
    const DiceSetPtr current = Cache_DiceSets::DiceSets_CurDiceSet();
    if (!current) {
        // Each command needs the current set; all three say so as Rename does.
        const QString verb = Text::Equals(caption, kRenameSet)   ? QStringLiteral("rename")
                             : Text::Equals(caption, kDeleteSet) ? QStringLiteral("delete")
                                                                 : QStringLiteral("duplicate");
        GlobalModule::xERROR(QStringLiteral("Current dice set = nil when trying to ") + verb
                             + QStringLiteral(" a diceset from the Dice menu."));
        return false;
    }
    const QString name = current->DiceSetName();
    if (Text::Equals(caption, kDeleteSet)) {
        const QString explanation = QStringLiteral("This will permenantly remove the dice set named:") + eol + u'"' + name
                                    + u'"' + eol + eol + QStringLiteral("This action CANNOT BE UNDONE!");
        if (Prompts::OKtoProceed(QStringLiteral("Delete Dice Set?"), explanation))
            Cache_DiceSets::DiceSets_DeleteDiceSet(Cache_DiceSets::DiceSets_CurDiceSet());
    } else if (Text::Equals(caption, kRenameSet)) {
        // The old name is both the default text and the caller data, so the receiver of the answer
        // can still tell which name is being replaced.
        askForName(QStringLiteral(" Rename Dice Set"), name, QStringLiteral("RenameDiceSet"), Variant(name),
                   QStringLiteral("Rename Dice Set (current name = ") + name + u')');
    } else {
        // The set itself goes with the token, so the set to copy is settled now, not when the name
        // comes back.
        askForName(QStringLiteral(" New Dice Set Name"), Cache_DiceSets::DiceSets_GetNextNewDiceSetName(),
                   QStringLiteral("DuplicateAnotherSet"), Variant(current), QStringLiteral("New Dice Set's Name"));
    }
    return false;
}

// The caption is the value: "4" stores 4 rows, and text that is no number would store 0, as toInt
// gives. The preference is set before ResizeWindow, which is passed no count. With the roller
// closed, or IsOpen unset, the preference is left alone.
bool DiceMenuItemClass::Action()
{
    const ShellHooks::DiceRoller &roller = ShellHooks::Get().diceRoller;
    if (!roller.IsOpen || !roller.IsOpen())
        return false;
    PreferenceKeys::NumDiceRows.set(Caption().toInt(), true);
    if (roller.ResizeWindow)
        roller.ResizeWindow();
    return false;
}

ButtonMenuItemClass::ButtonMenuItemClass(const FolderItemPtr &file, int index, const QString &text)
    : ShellMenuItem(text)
    , mFile(file)
    , mIndex(index)
{
    setObjectName(text);
}

bool ButtonMenuItemClass::Action()
{
    // The index was stored at construction, so the item keeps to the button it was made for.
    const auto &import = ShellHooks::Get().diceRoller.ImportButtonFromFile;
    if (mFile && import)
        import(mIndex, mFile);
    return false;
}

GeneratorMenuItemClass::GeneratorMenuItemClass(const FolderItemPtr &file)
    : ShellMenuItem(FileNames_PathsModule::GetFileNameWOExtension(file))
    , generatorFile(file)
{
    setObjectName(Caption());
}

GeneratorMenuItemClass::GeneratorMenuItemClass(int menuType)
{
    // Only 1 is stored; another value is reported and leaves 0, the type of an item made from a
    // file.
    if (menuType == 1)
        mMenuType = 1;
    else
        GlobalModule::xERROR(QStringLiteral("invalid menutype in GeneratorMenuItemClass.Constructor(integer)"));
}

void GeneratorMenuItemClass::EnableMenu()
{
    if (mMenuType == 1)
        setEnabled(bool(ShellHooks::Get().tableEditor.OpenMultiTable));
}

bool GeneratorMenuItemClass::Action()
{
    const ShellHooks::Hooks &hooks = ShellHooks::Get();
    if (mMenuType == 1) {
        auto tables = std::make_shared<MultiTableClass>();
        tables->CreateDefaultGenerator();
        if (hooks.tableEditor.OpenMultiTable)
            hooks.tableEditor.OpenMultiTable(tables, nullptr, QStringLiteral("Generator Table"), QString(), nullptr, true,
                                             QStringLiteral("Generators"));
        return false;
    }
    if (mMenuType != 0) {
        GlobalModule::xERROR(QStringLiteral("invalid menutype in GeneratorMenuItemClass.Action()"));
        return false;
    }
    FileNames_PathsModule::MultiTablePtr tables;
    FileNames_PathsModule::GeneralinfoPtr header;
    // A file that loads but holds no multi-table is no generator either.
    if (!FileNames_PathsModule::ReadMultiTable(generatorFile, tables, header, Variant()) || !tables) {
        Prompts::MsgBox_vl(QStringLiteral("This is not a valid multitable file.  Please make sure that only table files "
                                          "are in your Generators folders."));
        return false;
    }
    // Option is read after the file has loaded, so it must still be held by then to reach the
    // editor.
    if (!Declares_Module::vlAsyncMenuModifierKeyPressed()) {
        if (hooks.generator.Show)
            hooks.generator.Show(tables);
        else
            Prompts::InvalidFileWarning(generatorFile);
        return false;
    }
    if (!FileTypeModule::CheckIfWindowIsAlreadyOpen(generatorFile)) {
        if (hooks.tableEditor.OpenMultiTable)
            hooks.tableEditor.OpenMultiTable(tables, header, QStringLiteral("Generator Table"), QString(), generatorFile,
                                             false, QString());
        else
            Prompts::InvalidFileWarning(generatorFile);
    }
    return true;
}

void FontMenuItemClass::EnableMenu()
{
    setCheckable(true);
    if (MenuModule::FontTargetField()) {
        setEnabled(true);
        // The tick comes from EF_SelFont, not from the field, which is why Action must update it.
        setChecked(Text::Equals(Caption(), MenuModule::EF_SelFont()));
    } else {
        setEnabled(false);
    }
}

bool FontMenuItemClass::Action()
{
    QTextEdit *field = MenuModule::FontTargetField();
    if (!field)
        return false;
    // The program's styled fields make the font a step of their undo.
    if (auto *styled = qobject_cast<SelectAllEditField *>(field)) {
        styled->SetFontFamily(Caption());
    } else {
        // The format holds nothing but the family, so merging it leaves size, weight and colour
        // alone; with no selection it applies to what is typed next.
        QTextCharFormat format;
        format.setFontFamilies({Caption()});
        field->mergeCurrentCharFormat(format);
    }
    // The caret did not move: the menu's tick follows the font given here.
    MenuModule::EF_SelFont() = Caption();
    if (auto *window = dynamic_cast<ModifiedDotWindowClass *>(field->window()))
        window->setModified(true);
    return false;
}

TableRollingMenu::TableRollingMenu(QObject *window)
    : generatorWindow(window)
{
}

// The table name is read from the item's data, not its caption, so the maker of the item must set
// it. The QPointer turns null when the window is destroyed, so a late choice does nothing.
bool TableRollingMenu::Action()
{
    const auto &roll = ShellHooks::Get().generator.PerformRoll;
    if (generatorWindow && roll)
        roll(generatorWindow, data().toString());
    return false;
}
