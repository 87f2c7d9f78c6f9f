// The two dice-set buttons of the dice roller: the menu of dice sets with
// its commands, and the Edit Dice Set menu that opens a sub-table of the
// current set in the table editor.
#include "roller/dicerollerw.h"

#include "core/prompts.h"
#include "dice/eval/dicemodule.h"
#include "dice/sets/cache_dicesets.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"
#include "ui/controls/captionbuttons.h"
#include "ui/controls/controlhooks.h"
#include "ui/shell/menumodule.h"
#include "ui/shell/shellmenuitem.h"

#include <QCursor>
#include <QMenu>

std::function<void(const FolderItemPtr &file, const QString &tableName)> &DiceRollerW::TableEditorOpener()
{
    static std::function<void(const FolderItemPtr &, const QString &)> opener;
    return opener;
}

void DiceRollerW::BuildEditDiceSetMenu(QMenu &menu)
{
    // Without a table editor the items are shown but cannot be chosen.
    const bool canEdit = bool(TableEditorOpener());
    for (const char *item : {"Edit Scripts...", "Edit Templates...", "Edit Variables..."})
        menu.addAction(QString::fromUtf8(item))->setEnabled(canEdit);
}

void DiceRollerW::VariablesB_MouseDown()
{
    QMenu menu(this);
    BuildEditDiceSetMenu(menu);
    VariablesB->ShowButtonAsPushed(true);
    QAction *chosen = ControlHooks::PopUp(menu, QCursor::pos());
    VariablesB->ShowButtonAsPushed(false);
    if (chosen)
        EditDiceSetTable(chosen->text());
}

void DiceRollerW::EditDiceSetTable(const QString &item)
{
    const DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
    if (!set) {
        Prompts::MsgBox_vl(
            QStringLiteral("No dice set currently selected.  Please select a diceset before trying to edit one."));
        return;
    }
    // "Edit Scripts..." -> "Scripts".
    const QString table = item.mid(5, item.size() - 8);
    if (!set->tables || !set->tables->HasTableNamed(table))
        Prompts::MsgBox_vl(QStringLiteral("The current dice set doesn't have a table named %1.  %1 could not be "
                                          "opened, so defaulting to first table in set")
                               .arg(table));
    if (TableEditorOpener())
        TableEditorOpener()(set->location, table);
}

void DiceRollerW::DiceSetMenuB_MouseDown()
{
    QMenu menu(this);
    MenuModule::BuildDiceSetsMenu(&menu);
    DiceSetMenuB->ShowButtonAsPushed(true);
    // Each item carries out its own action.
    ControlHooks::PopUp(menu, DiceSetMenuB->mapToGlobal(QPoint(0, DiceSetMenuB->height())));
    DiceSetMenuB->ShowButtonAsPushed(false);
    UpdateDiceSetNameButton();
}

void DiceRollerW::BuildDiceSetScriptsMenu(int index, QMenu &menu)
{
    const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
    QStringList names;
    if (buttons && index >= 0 && index < buttons->NumRows()) {
        const QString roll = buttons->ValueForKey_ByKeyPos(index, QStringLiteral("Dice Roll")).toString();
        if (const VariantListPtr found = DICE::FindScriptsInRoll(roll))
            for (const Variant &v : found->ListData)
                names.append(v.toString());
    }
    for (const QString &name : names) {
        // Kept as written: an "&" in a script's name is no mnemonic.
        QAction *item = MenuModule::PlainItem(name, &menu);
        item->setData(QStringLiteral("Dice Set Script"));
        menu.addAction(item);
    }
    if (names.isEmpty())
        menu.addAction(QStringLiteral("No Scripts Being Used"))->setEnabled(false);
}
