// Dice buttons of a dice set the script names: swapping, copying and
// clearing whole buttons, setting one property, reading names and rolls.
#include "scripting/scriptapi_p.h"
#include "scripting/scriptcontext.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/cache_directives.h"
#include "platform/text.h"
#include "scripting/scriptinghooks.h"
#include "tables/tableclass.h"

namespace ScriptApi {

namespace {

using Args = rbs::Args;

// The table and column headers must match those stored in the dice sets letter for letter, since
// cells are found by header text. The name and roll headers are shared by the readers and the
// setters, so both sides stay on the same cell.
const QString kButtons = QStringLiteral("Buttons");
const QString kNameColumn = QStringLiteral("Dice Roll Name");
const QString kRollColumn = QStringLiteral("Dice Roll");

// Both strings are filled by familyOf. The first is put in front of " : ..." in a message, the
// second picks the cell that SetButtonProperty_DiceSet writes.
struct Family {
    QString report;   // the operation's name in its messages
    QString column;
};

// Roll and ResetRoll share the "Dice Roll" column: a counter's reset string lives in the same cell
// as an ordinary button's roll, so setting one overwrites the other. They differ only in the name
// shown in messages.
Family familyOf(Setter setter)
{
    switch (setter) {
    case Setter::Name: return {QStringLiteral("SetButtonName"), kNameColumn};
    case Setter::Roll: return {QStringLiteral("SetButtonRoll"), kRollColumn};
    case Setter::Style: return {QStringLiteral("SetButtonStyle"), QStringLiteral("Button Style")};
    case Setter::UpArrow: return {QStringLiteral("SetButtonUpArrow"), QStringLiteral("Up Arrow Roll")};
    case Setter::DownArrow: return {QStringLiteral("SetButtonDownArrow"), QStringLiteral("Down Arrow Roll")};
    case Setter::ResetRoll: return {QStringLiteral("SetCounterString"), kRollColumn};
    case Setter::Color: return {QStringLiteral("SetButtonColor"), QStringLiteral("Button Color")};
    }
    // Reached only by a value outside the listed cases; both strings are then empty.
    return {};
}

// The flag only picks the ending: true gives "from inside a dice roll.", false gives "from a dice
// roll.".
QString invalidSet(const QString &operation, bool inside)
{
    return operation + QStringLiteral(" : The current dice set is not valid.  Try running this script from ")
           + (inside ? QStringLiteral("inside a dice roll.") : QStringLiteral("a dice roll."));
}

// Used by swap, copy and clear, which may touch two sets. It does not ask whether either set is
// the one the roller shows. Each hook may be unset and is tested before the call, and the roller
// is opened first so that there are captions to update.
void refreshAll()
{
    if (const auto &ensure = ScriptsModule::Roller().ensureOpen)
        ensure();
    if (const auto &update = ScriptsModule::Roller().updateButtonCaptions)
        update();
}

void refreshOne(const QString &set, int index)
{
    // A change to a set other than the roller's leaves the roller alone and does not open it.
    if (!Text::Equals(set, RollerSet()))
        return;
    if (const auto &ensure = ScriptsModule::Roller().ensureOpen)
        ensure();
    if (const auto &update = ScriptsModule::Roller().updateButtonCaptionSingle)
        update(index);
}

// A row read as a record, empty for a row outside the table.
DictionaryPtr rowRecord(const TablePtr &table, int row)
{
    // A button name that was not found arrives here as -1 and yields a record without keys, so the
    // callers need no separate branch for it.
    if (row < 0 || row >= table->NumRows())
        return std::make_shared<Dictionary>();
    return table->GetRowAsDictionary(row);
}

void writeRow(const TablePtr &table, int row, const DictionaryPtr &record)
{
    // Only the lower bound is tested. The callers have already grown the table with
    // ValidateButtonsSize for an index of 0 or more, and the null record that ButtonClear_DiceSet
    // passes comes with a negative row, so it stops here and never reaches the table.
    if (row < 0) {
        GlobalModule::xERROR(QStringLiteral("TableClass.SetRow : row out of bounds - ") + QString::number(row)
                             + QStringLiteral(" < 0"));
        return;
    }
    table->SetRowFromDictionary(row, record);
}

QString counterName(const DiceSetPtr &set, int index) { return set->GetVariableNameForCounterFromIndex(index); }

// Shared by the name and roll readers. A missing set shows a message, while a missing button gives
// the same "" as a blank cell, so a script cannot tell those two apart.
QString getCell(int index, const QString &setName, const QString &operation, const QString &column)
{
    const DiceSetPtr set = FindSet(setName);
    if (!set) {
        Prompts::MsgBox_vl(invalidSet(operation, true));
        return QString();
    }
    // Reading never grows the table: a button past the last one reads "".
    const TablePtr buttons = set->Table_Buttons();
    if (!buttons || index < 0 || index >= buttons->NumRows())
        return QString();
    // The column is looked up by its header at each read, so the order of the columns in a set
    // does not matter.
    return buttons->GetCellValue(index, buttons->GetColumnNumber(column)).toString();
}

} // namespace

DiceSetPtr FindSet(const QString &name) { return Cache_DiceSets::DiceSets_GetDiceSet(name); }

// Reports nothing: a null set or one without a buttons table gives -1, just as an unknown name
// does. Callers that want a message must test for the set themselves.
int ButtonRowOfName(const DiceSetPtr &set, const QString &name)
{
    const TablePtr buttons = set ? set->Table_Buttons() : nullptr;
    return buttons ? buttons->GetRowNumber(name, 0) : -1;
}

// Despite its name this also changes the set: a table too short for the index is enlarged and
// written out. A negative index passes as true without growth, because no row count is below index
// + 1 then, so callers must test for it themselves.
bool ValidateButtonsSize(const DiceSetPtr &set, int index)
{
    if (!set) {
        GlobalModule::xERROR(QStringLiteral("ScriptContext_Master.ValidateButtonsSize : diceSet = Nil"));
        return false;
    }
    const TablePtr buttons = set->Table_Buttons();
    if (!buttons) {
        GlobalModule::xERROR(QStringLiteral("ScriptContext_Master.ValidateButtonsSize : buttons = Nil"));
        return false;
    }
    // Tested before the growth below, so a script cannot ask for a huge table, and index + 1 stays
    // far from overflow. The highest index that passes is kMaxButtons - 1.
    if (index >= kMaxButtons) {
        Prompts::MsgBox_vl(QStringLiteral("The button index ") + QString::number(index)
                           + QStringLiteral(" is too large: a dice set holds at most ") + QString::number(kMaxButtons)
                           + QStringLiteral(" buttons."));
        return false;
    }
    // With 10 rows and index 12 the table becomes 13 rows long, with rows 10 to 12 new and the
    // columns unchanged. An index inside the table causes no write.
    if (buttons->NumRows() < index + 1) {
        buttons->Resize(index + 1, buttons->NumColumns());
        Cache_DiceSets::DiceSets_WriteSingleDiceSet(set);
    }
    return true;
}

// Returns -1 for a blank name, a missing set and an unknown name. The first two are reported here;
// the unknown name is silent and left to the caller.
int GetButtonIndex_DiceSet(const QString &name, const QString &setName)
{
    if (name.isEmpty()) {
        Prompts::MsgBox_vl(QStringLiteral("GetButtonIndex : The passed in button name is blank.  A button name must be "
                                          "non blank in order to lookup the index for a button by name."));
        return -1;
    }
    const DiceSetPtr set = FindSet(setName);
    if (!set) {
        Prompts::MsgBox_vl(invalidSet(QStringLiteral("GetButtonIndex"), true));
        return -1;
    }
    return ButtonRowOfName(set, name);
}

QString GetButtonName_DiceSet(int index, const QString &set)
{
    return getCell(index, set, QStringLiteral("GetButtonName"), kNameColumn);
}

QString GetButtonRoll_DiceSet(int index, const QString &set)
{
    return getCell(index, set, QStringLiteral("GetButtonRoll"), kRollColumn);
}

QString GetButtonRoll_DiceSet(const QString &name, const QString &set)
{
    // The lookup result needs no test: -1 lies before the first row, for which getCell returns "".
    return GetButtonRoll_DiceSet(GetButtonIndex_DiceSet(name, set), set);
}

// The one path through which all properties are stored: find the set, grow the table if needed,
// store the cell, write the set out, then refresh the caption. A negative index stores no cell but
// still reaches the last two steps.
void SetButtonProperty_DiceSet(Setter setter, int index, const Variant &value, const QString &setName)
{
    const Family family = familyOf(setter);
    const DiceSetPtr set = FindSet(setName);
    if (!set) {
        Prompts::MsgBox_vl(invalidSet(family.report, false));
        return;
    }
    if (index >= 0 && !ValidateButtonsSize(set, index))
        return;
    // The value is converted by property, not by what the script passed: a colour is stored as a
    // colour and everything else as text, so a column keeps one kind of value.
    if (index >= 0)
        set->SetTableValue(kButtons, index, setter == Setter::Color ? Variant(value.toColor()) : Variant(value.toString()),
                           family.column);
    // The write inside ValidateButtonsSize happens only on growth and before the new value is in
    // the cell, so this one is needed as well.
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(set);
    refreshOne(setName, index);
}

void SetButtonProperty_DiceSet(Setter setter, const QString &name, const Variant &value, const QString &set)
{
    const int index = GetButtonIndex_DiceSet(name, set);
    // Color is the exception: an unknown name goes on as -1 and changes no cell, where the other
    // setters stop with a message.
    if (index == -1 && setter != Setter::Color) {
        Prompts::MsgBox_vl(familyOf(setter).report + QStringLiteral(" : The button name '") + name
                           + QStringLiteral("' was not found."));
        return;
    }
    SetButtonProperty_DiceSet(setter, index, value, set);
}

void SetButtonName_DiceSet(const QString &oldName, const QString &newName, const QString &setName)
{
    const DiceSetPtr set = FindSet(setName);
    if (!set) {
        Prompts::MsgBox_vl(invalidSet(QStringLiteral("SetButtonName"), true));
        return;
    }
    // The old name is looked up directly rather than through GetButtonIndex_DiceSet, so an unknown
    // or blank one brings no message of its own. When the lookup gives -1, no cell changes.
    SetButtonProperty_DiceSet(Setter::Name, ButtonRowOfName(set, oldName), newName, setName);
}

void ButtonSwap_DiceSet(int a, int b, const QString &setAName, const QString &setBName)
{
    const DiceSetPtr setA = FindSet(setAName);
    // The second set is looked up only once the first is found, so the message below names the
    // first one that is missing.
    const DiceSetPtr setB = setA ? FindSet(setBName) : nullptr;
    if (!setA || !setB) {
        Prompts::MsgBox_vl(QStringLiteral("ButtonSwap : Dice set not found - '") + (setA ? setBName : setAName)
                           + QStringLiteral("'"));
        return;
    }
    // These pointers are taken before ValidateButtonsSize may resize, so the code relies on
    // Table_Buttons handing out the set's own table and on Resize changing it in place.
    const TablePtr tableA = setA->Table_Buttons();
    const TablePtr tableB = setB->Table_Buttons();
    if (!tableA || !tableB) {
        GlobalModule::xERROR(QStringLiteral("ButtonSwap: Buttons table not found for - '") + (tableA ? setBName : setAName)
                             + QStringLiteral("'"));
        return;
    }
    if ((a >= 0 && !ValidateButtonsSize(setA, a)) || (b >= 0 && !ValidateButtonsSize(setB, b)))
        return;
    // Both rows are read before either is written. Swapping 2 and 5 in one set would otherwise
    // read row 2 after it had taken the contents of row 5, and the old row 2 would be lost.
    // Counter variables are not touched: they belong to the index, not to the row.
    const DictionaryPtr recordA = rowRecord(tableA, a);
    const DictionaryPtr recordB = rowRecord(tableB, b);
    writeRow(tableA, a, recordB);
    writeRow(tableB, b, recordA);
    refreshAll();
}

void ButtonReplace_DiceSet(int source, int target, const QString &sourceName, const QString &targetName)
{
    const DiceSetPtr sourceSet = FindSet(sourceName);
    const DiceSetPtr targetSet = sourceSet ? FindSet(targetName) : nullptr;
    if (!sourceSet || !targetSet) {
        Prompts::MsgBox_vl(QStringLiteral("ButtonReplace : Dice set not found - '") + (sourceSet ? targetName : sourceName)
                           + QStringLiteral("'"));
        return;
    }
    const TablePtr from = sourceSet->Table_Buttons();
    const TablePtr to = targetSet->Table_Buttons();
    if (!from || !to) {
        GlobalModule::xERROR(QStringLiteral("ButtonReplace: The buttons table does not exist in '")
                             + (from ? targetName : sourceName) + QStringLiteral("'"));
        return;
    }
    if ((source >= 0 && !ValidateButtonsSize(sourceSet, source)) || (target >= 0 && !ValidateButtonsSize(targetSet, target)))
        return;
    // The source row stays as it is. A negative source hands over an empty record; a negative
    // target is reported by writeRow and nothing is written.
    writeRow(to, target, rowRecord(from, source));
    // The counter's value is kept in a variable of the set, not in the row, so it is carried over
    // separately. Copying button 3 to 7 reads the variable for index 3 in the source set and sets
    // the one for index 7 in the target set. If the source has no such variable, the target's own
    // counter keeps its value.
    if (source >= 0 && target >= 0) {
        const QString sourceVariable = counterName(sourceSet, source);
        if (sourceSet->HasVariable(sourceVariable)) {
            const BaseXMLObjPtr value =
                sourceSet->VariableValue(sourceVariable, true, Cache_Directives::Directives_GetDefault());
            targetSet->SetVariableValue_by_roll_class(counterName(targetSet, target), value, true);
        }
    }
    refreshAll();
}

void ButtonClear_DiceSet(int index, const QString &setName)
{
    const DiceSetPtr set = FindSet(setName);
    if (!set) {
        Prompts::MsgBox_vl(QStringLiteral("ButtonClear : Dice set not found - '") + setName + QStringLiteral("'"));
        return;
    }
    const TablePtr buttons = set->Table_Buttons();
    if (!buttons) {
        GlobalModule::xERROR(QStringLiteral("ButtonClear: The buttons table does not exist in the found dice set.  Make "
                                            "sure that the current dice set has a Buttons table."));
        return;
    }
    // Goes to writeRow only for its out-of-bounds report; nothing is cleared or refreshed.
    if (index < 0) {
        writeRow(buttons, index, nullptr);
        return;
    }
    if (!ValidateButtonsSize(set, index))
        return;
    // The counter variable goes together with the row, so a button set up later at this index does
    // not inherit the old count.
    const QString variable = counterName(set, index);
    if (set->HasVariable(variable))
        set->DeleteVariable(variable);
    // The record is read first to obtain its keys, and each one is given an empty string. An empty
    // record would name no columns to blank.
    const DictionaryPtr record = buttons->GetRowAsDictionary(index);
    for (int i = 0; i < record->count(); ++i)
        record->setValue(record->key(i), QString());
    buttons->SetRowFromDictionary(index, record);
    refreshAll();
}

namespace {

// The name forms of swap, copy and clear resolve each name in its own set,
// looked up first; a name no button bears goes on as -1.
bool resolveIn(const QString &setName, const QString &name, const QString &report, int &index)
{
    const DiceSetPtr set = FindSet(setName);
    // The report text must end with the opening quote, since only the set name and the closing
    // quote are added here. On this path the index is left untouched.
    if (!set) {
        Prompts::MsgBox_vl(report + setName + QStringLiteral("'"));
        return false;
    }
    // True means only that the set exists; the index may still be -1, which the operation then
    // deals with.
    index = ButtonRowOfName(set, name);
    return true;
}

// Registers the four index/name forms of a two-button operation.
void addPairForms(ScriptContext_Master &c, const QString &method, const QString &report,
                  void (*operation)(int, int, const QString &, const QString &))
{
    // Arguments come in the order a, b, setA, setB in each of the four forms, so the sets are
    // strings 2 and 3 even where the buttons are integers.
    c.addSub(method, {I("a"), I("b"), S("setA"), S("setB")},
             [operation](Args &a) { operation(a.integer(0), a.integer(1), a.string(2), a.string(3)); });
    c.addSub(method, {I("a"), S("b"), S("setA"), S("setB")}, [operation, report](Args &a) {
        int b = -1;
        if (resolveIn(a.string(3), a.string(1), report, b))
            operation(a.integer(0), b, a.string(2), a.string(3));
    });
    c.addSub(method, {S("a"), I("b"), S("setA"), S("setB")}, [operation, report](Args &a) {
        int first = -1;
        if (resolveIn(a.string(2), a.string(0), report, first))
            operation(first, a.integer(1), a.string(2), a.string(3));
    });
    c.addSub(method, {S("a"), S("b"), S("setA"), S("setB")}, [operation, report](Args &a) {
        int first = -1;
        int second = -1;
        // The second name is not looked up when the first set is missing, so the script's user
        // sees one message and not two.
        if (resolveIn(a.string(2), a.string(0), report, first) && resolveIn(a.string(3), a.string(1), report, second))
            operation(first, second, a.string(2), a.string(3));
    });
}

void addSetterForms(ScriptContext_Master &c, const QString &method, Setter setter, const Param &value)
{
    c.addSub(method, {I("index"), value, S("set")},
             [setter](Args &a) { SetButtonProperty_DiceSet(setter, a.integer(0), a.variant(1), a.string(2)); });
    // Renaming has its own name form, because SetButtonName_DiceSet lets an unknown old name pass
    // without the "was not found" message of the general setter.
    if (setter == Setter::Name) {
        c.addSub(method, {S("oldName"), value, S("set")},
                 [](Args &a) { SetButtonName_DiceSet(a.string(0), a.string(1), a.string(2)); });
        return;
    }
    c.addSub(method, {S("name"), value, S("set")},
             [setter](Args &a) { SetButtonProperty_DiceSet(setter, a.string(0), a.variant(1), a.string(2)); });
}

} // namespace

void RegisterNamedSetButtons(ScriptContext_Master &c)
{
    // CurrentIndex() is called inside the lambda, so it gives the button current at the time of
    // the call, not at registration.
    c.addSub("ButtonClear_DiceSet", {S("set")}, [](Args &a) { ButtonClear_DiceSet(CurrentIndex(), a.string(0)); });
    c.addSub("ButtonClear_DiceSet", {I("index"), S("set")}, [](Args &a) { ButtonClear_DiceSet(a.integer(0), a.string(1)); });
    c.addSub("ButtonClear_DiceSet", {S("name"), S("set")}, [](Args &a) {
        int index = -1;
        if (resolveIn(a.string(1), a.string(0), QStringLiteral("ButtonClear : Dice Set not found = '"), index))
            ButtonClear_DiceSet(index, a.string(1));
    });
    addPairForms(c, QStringLiteral("ButtonReplace_DiceSet"), QStringLiteral("ButtonReplace : Dice set not found - '"),
                 &ButtonReplace_DiceSet);
    addPairForms(c, QStringLiteral("ButtonSwap_DiceSet"), QStringLiteral("ButtonSwap : Dice set not found - '"),
                 &ButtonSwap_DiceSet);
    c.addMethod("GetButtonIndex_DiceSet", {S("name"), S("set")}, Type::Integer,
                [](Args &a) { return Variant(qint32(GetButtonIndex_DiceSet(a.string(0), a.string(1)))); });
    c.addMethod("GetButtonName_DiceSet", {I("index"), S("set")}, Type::String,
                [](Args &a) { return Variant(GetButtonName_DiceSet(a.integer(0), a.string(1))); });
    c.addMethod("GetButtonRoll_DiceSet", {I("index"), S("set")}, Type::String,
                [](Args &a) { return Variant(GetButtonRoll_DiceSet(a.integer(0), a.string(1))); });
    c.addMethod("GetButtonRoll_DiceSet", {S("name"), S("set")}, Type::String,
                [](Args &a) { return Variant(GetButtonRoll_DiceSet(a.string(0), a.string(1))); });
    addSetterForms(c, QStringLiteral("SetButtonColor_DiceSet"), Setter::Color, C("color"));
    addSetterForms(c, QStringLiteral("SetButtonDownArrow_DiceSet"), Setter::DownArrow, S("roll"));
    addSetterForms(c, QStringLiteral("SetButtonName_DiceSet"), Setter::Name, S("name"));
    addSetterForms(c, QStringLiteral("SetButtonRoll_DiceSet"), Setter::Roll, S("roll"));
    addSetterForms(c, QStringLiteral("SetButtonStyle_DiceSet"), Setter::Style, S("style"));
    addSetterForms(c, QStringLiteral("SetButtonUpArrow_DiceSet"), Setter::UpArrow, S("roll"));
    // Writes the same column as SetButtonRoll_DiceSet above; only the messages differ.
    addSetterForms(c, QStringLiteral("SetCounterResetRoll_DiceSet"), Setter::ResetRoll, S("roll"));
}

} // namespace ScriptApi
