// Answers that come back to a dice button from the windows it asked: the
// button editor, a new or edited dice-set script, and an edited event script.
#include "roller/dicerollerw.h"

#include "dice/sets/cache_dicesets.h"
#include "model/variantlistclass.h"
#include "model/vl_datanotifier.h"
#include "roller/button_vl.h"
#include "scripting/scriptdataclass.h"
#include "tables/tableclass.h"
#include "ui/windows/multiprompter.h"

namespace {
// Called after changes to the set's tables, so each edit goes out at once. It looks up the current
// set again, so edits must have been made to that same set.
void writeCurrentSet()
{
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(Cache_DiceSets::DiceSets_CurDiceSet());
}
} // namespace

// Sorts a reply first by what it carries, then by its command. A list holds typed answers from the
// prompts of AskForButton, a script object holds an edited script. A reply that carries neither is
// dropped without a message.
void DiceRollerW::CustomDiceB_DataAvailable(Button_vl &button, const vl_DataNotifier &token)
{
    const QString command = token.myMessageCaller;
    const auto is = [&](const QString &name) { return command.compare(name, Qt::CaseInsensitive) == 0; };
    // Not checked here: each function that uses the index tests it against the rows of the button
    // table.
    const int i = button.Index();
    if (const VariantListPtr answers = token.myData.as<VariantListClass>()) {
        if (is(QStringLiteral("Edit Button..."))) {
            QStringList texts;
            for (const Variant &v : answers->ListData)
                texts.append(v.toString());
            ApplyButtonEditorAnswers(i, texts);
        } else if (is(QStringLiteral("New Dice Set Script"))) {
            HandleDiceSetScriptsMenu(button, token);
        }
        // A list ends here even when its command is unknown, so the code below deals with scripts
        // alone.
        return;
    }
    const auto script = token.myData.as<ScriptDataClass>();
    if (!script)
        return;
    // For scripts of the set, callerData brings back the script's name, which was put there when
    // the editor was opened.
    if (is(QStringLiteral("EditNewScriptFromButton"))) {
        AddNewDiceSetScript(i, token.callerData.toString(), script);
    } else if (is(QStringLiteral("EditDiceSetScriptFromButton"))) {
        StoreDiceSetScript(token.callerData.toString(), script);
    } else {
        // An event script has no command of its own: EditEventScript sends the column name as the
        // command, so the matching column is also the place to store it.
        for (const QString &column : EventColumns())
            if (is(column))
                StoreEventScript(i, column, script);
    }
}

// The command given here returns as myMessageCaller and decides which branch of
// CustomDiceB_DataAvailable takes the answers. Prompts and values are parallel lists, as in the
// single script name prompt with its one starting value.
void DiceRollerW::AskForButton(Button_vl &button, const QString &command, const QStringList &prompts,
                               const QStringList &values, const QString &message)
{
    auto promptList = std::make_shared<VariantListClass>();
    promptList->AppendArray(prompts);
    auto valueList = std::make_shared<VariantListClass>();
    valueList->AppendArray(values);
    auto token = std::make_shared<vl_DataNotifier>(RequesterOf(&button), Variant(), command, 0, 0);
    MultiPrompter::ShowNew(promptList, valueList, token, message);
}

// The answers count by position: 0 the roll, 1 the button name, 2 and 3 the up and down arrow
// rolls. A missing one of the first two reads as empty text and is stored as such.
void DiceRollerW::ApplyButtonEditorAnswers(int i, const QStringList &answers)
{
    // Must run before the rows are counted below; an index still outside the rows then changes
    // nothing.
    SizeTable(i);
    const DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
    const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
    if (!set || !buttons || i < 0 || i >= buttons->NumRows())
        return;
    // Read before the new button name is stored, because afterwards the set would already answer
    // with the new variable name.
    const QString oldName = set->GetVariableNameForCounterFromIndex(i);
    buttons->SetValueForKey_ByKeyPos(i, Variant(answers.value(0)), QStringLiteral("Dice Roll"));
    buttons->SetValueForKey_ByKeyPos(i, Variant(answers.value(1)), QStringLiteral("Dice Roll Name"));
    // The index is tested first because the table may have a row for which no button exists.
    const bool counter = i <= LastButtonIndex() && CustomDiceB[size_t(i)]->Style() == QStringLiteral("Counter");
    // A counter keeps its value under the name that follows its new button name.
    if (counter && answers.size() >= 4) {
        // With fewer than four answers the arrow rolls stay as they were, while the rename below
        // still takes place.
        buttons->SetValueForKey_ByKeyPos(i, Variant(answers.value(2)), QStringLiteral("Up Arrow Roll"));
        buttons->SetValueForKey_ByKeyPos(i, Variant(answers.value(3)), QStringLiteral("Down Arrow Roll"));
    }
    if (counter) {
        const QString newName = set->GetVariableNameForCounterFromIndex(i);
        // A change of case alone, such as "Gold" to "gold", counts as the same name and renames
        // nothing.
        if (oldName.compare(newName, Qt::CaseInsensitive) != 0)
            set->RenameVariable(oldName, newName);
    }
    UpdateButtonCaptionSingle(i);
    writeCurrentSet();
}

// Serves edited scripts directly and new ones as the first half of AddNewDiceSetScript. Without a
// set or its script table nothing is stored or written.
void DiceRollerW::StoreDiceSetScript(const QString &name, const std::shared_ptr<ScriptDataClass> &script)
{
    const DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
    if (!set || !set->Table_Scripts())
        return;
    set->Table_Scripts()->SetValueForKey(name, Variant(script), QString());
    writeCurrentSet();
}

// Stores the script, then adds a call to it at the end of the button's roll. If the button has no
// row, the script still stays in the set.
void DiceRollerW::AddNewDiceSetScript(int i, const QString &name, const std::shared_ptr<ScriptDataClass> &script)
{
    StoreDiceSetScript(name, script);
    SizeTable(i);
    const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
    if (!buttons || i < 0 || i >= buttons->NumRows())
        return;
    QString roll = buttons->ValueForKey_ByKeyPos(i, QStringLiteral("Dice Roll")).toString();
    if (!roll.isEmpty())
        roll += QStringLiteral("; ");
    // With the name Crit, the roll 2d6 becomes 2d6; Script("Crit"), and an empty roll becomes
    // Script("Crit") with no separator in front.
    roll += QStringLiteral("Script(\"") + name + QStringLiteral("\")");
    buttons->SetValueForKey_ByKeyPos(i, Variant(roll), QStringLiteral("Dice Roll"));
    // The write inside StoreDiceSetScript came before the roll changed, so the set is written a
    // second time.
    writeCurrentSet();
    UpdateButtonCaptionSingle(i);
}

// The column is both the reply's command and the field of the button's row that receives the
// script.
void DiceRollerW::StoreEventScript(int i, const QString &column, const std::shared_ptr<ScriptDataClass> &script)
{
    SizeTable(i);
    const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
    if (!buttons || i < 0 || i >= buttons->NumRows())
        return;
    buttons->SetValueForKey_ByKeyPos(i, Variant(script), column);
    writeCurrentSet();
    // A paint script changes how the button is drawn.
    if (column == QStringLiteral("Paint Event"))
        UpdateButtonCaptions();
}
