// The scripts of a dice button in the script editor: a new script of the
// dice set (its name asked for and checked first), a script of the set that
// the button's roll calls, and the button's event scripts. The edited
// scripts come back to the button (see the replies).
#include "roller/dicerollerw.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "dice/sets/cache_dicesets.h"
#include "model/variantlistclass.h"
#include "model/vl_datanotifier.h"
#include "platform/fileerror.h"
#include "roller/button_vl.h"
#include "scripting/scriptdataclass.h"
#include "scripting/scriptinghooks.h"
#include "scripting/scriptsmodule.h"
#include "storage/datafolders.h"
#include "storage/filelookup.h"
#include "storage/filenames.h"
#include "tables/tableclass.h"

// Only asks for the name. The answer returns through CustomDiceB_DataAvailable, which knows it by
// this command and passes it to HandleDiceSetScriptsMenu.
void DiceRollerW::CreateDiceSetScript(Button_vl &button)
{
    AskForButton(button, QStringLiteral("New Dice Set Script"), {QStringLiteral("Script Name")}, {QString()},
                 QStringLiteral("Please enter the Name of the Script"));
}

// Checks the typed name and opens the editor on an empty script. Nothing is added to the set here:
// that happens in AddNewDiceSetScript, when the editor's reply arrives.
void DiceRollerW::HandleDiceSetScriptsMenu(Button_vl &button, const vl_DataNotifier &answer)
{
    // A missing or empty list counts as an empty name and goes through the same checks as typed
    // text.
    const VariantListPtr answers = answer.myData.as<VariantListClass>();
    const QString typed = answers && !answers->IsEmpty() ? answers->First().toString() : QString();
    // The name may become a script file's name: no separators, nothing that leads out of its folder.
    const QString name = FileNames_PathsModule::RemoveInvalidCharactersForFileName(typed);
    // The cleaned name is tested together with its extension, since that is the whole file name it
    // may get.
    if (!FileError::isPlainName(name + QStringLiteral(".xml"))) {
        Prompts::MsgBox_vl(QStringLiteral("Error:\n\nThe script name \"") + name
                           + QStringLiteral("\" cannot be used.  Please try again with a different name."));
        return;
    }
    // An altered name is only announced, not refused; from here on the cleaned name is the one
    // used, also in the duplicate check.
    if (name != typed)
        Prompts::MsgBox_vl(QStringLiteral("Note:\n\nThe script name had some invalid characters and was changed.\n"
                                          "The new name is: ")
                           + name + QStringLiteral("\n\nYou can cancel creating this script by hitting cancel on the "
                                                   "Script Editor."));
    const DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
    const TablePtr scripts = set ? set->Table_Scripts() : nullptr;
    // The name counts as taken only when its entry really holds a script. Without this check the
    // reply would store the new script under a name already in use.
    if (scripts && scripts->ValueForKey(name, QString()).as<ScriptDataClass>()) {
        Prompts::MsgBox_vl(QStringLiteral("Error:\n\nThat name is already take by a script!  Please try again with a "
                                          "different name."));
        return;
    }
    const auto script = ScriptDataClass::New(QStringLiteral("DiceRoll"));
    auto token = std::make_shared<vl_DataNotifier>(RequesterOf(&button), Variant(script),
                                                   QStringLiteral("EditNewScriptFromButton"), 0, 0);
    // The name travels with the token because AddNewDiceSetScript needs it twice, as the key in
    // the script table and inside the call added to the roll.
    token->callerData = Variant(name);
    token->mOriginObjectRef = Variant(script);
    script->Call_EditInDialogWindow(token);
}

// Opens the script held in one event column of the button's row. The column doubles as the
// command, so the reply finds its way to StoreEventScript.
void DiceRollerW::EditEventScript(Button_vl &button, const QString &column)
{
    const int i = button.Index();
    const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
    // A button without a row has no place for a script, so no editor opens.
    if (!buttons || i < 0 || i >= buttons->NumRows())
        return;
    auto script = buttons->ValueForKey_ByKeyPos(i, column).as<ScriptDataClass>();
    // An empty column gets a new script at once, so the editor has an object to start from. The
    // set is not written here; that waits for StoreEventScript.
    if (!script) {
        script = ScriptDataClass::New(QStringLiteral("DiceRoll"));
        buttons->SetValueForKey_ByKeyPos(i, Variant(script), column);
    }
    auto token = std::make_shared<vl_DataNotifier>(RequesterOf(&button), Variant(script), column, 0, 0);
    token->mOriginObjectRef = Variant(script);
    script->Call_EditObjCopy(token);
}

// Looks for the named script in the current set first and on disk second, so a script of the set
// hides a file with the same name. The two cases also end differently: one edits a copy and
// replies to the button, the other edits the file itself.
void DiceRollerW::EditDiceSetScript(Button_vl &button, const QString &name)
{
    const DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
    const TablePtr scripts = set ? set->Table_Scripts() : nullptr;
    // Null when there is no set, no script table or no script under the name; each of these leads
    // on to the search on disk.
    if (const auto script = scripts ? scripts->ValueForKey(name, QString()).as<ScriptDataClass>() : nullptr) {
        auto token = std::make_shared<vl_DataNotifier>(RequesterOf(&button), Variant(script),
                                                       QStringLiteral("EditDiceSetScriptFromButton"), 0, 0);
        token->mOriginObjectRef = Variant(script);
        // StoreDiceSetScript uses this as the key when the edited copy returns.
        token->callerData = Variant(name);
        script->Call_EditObjCopy(token);
        return;
    }
    // The name comes from the roll: only a file of the user's Scripts folders.
    const QString fileName = name + QStringLiteral(".xml");
    // The name is tested before the folder is searched. A refused name gives null and ends in the
    // same message as a file that isn't there.
    const FolderItemPtr file = FileError::isPlainName(fileName)
                                   ? FileNames_PathsModule::vl_GetFile(FileNames_PathsModule::ScriptsFolder(QString()),
                                                                       fileName)
                                   : nullptr;
    if (!file || !file->Exists()) {
        Prompts::MsgBox_vl(QStringLiteral("Couldn't find the script in the Dice Set or in the UserData Folder!\n\n"
                                          "Make sure that the name is correct in the dice roll."));
        return;
    }
    // The file exists by now, but reading it can still give no script, so this has an error
    // message of its own.
    const auto script = ScriptsModule::GetScript_FromFile(name, false, Variant());
    if (!script) {
        GlobalModule::xERROR(QStringLiteral(
            "DiceRollerW.CustomDiceB().vl_ContextualMenuAction: Script was NIL when reading it from the disk!"));
        return;
    }
    // The editor gets the file and no token, so no reply comes back to the button and the set
    // stays as it is.
    script->Call_EditInDocumentWindow(file);
}
