// The contextual menu of the dice roller's custom buttons: editing, counter
// reset, colour and style, cut, copy and paste through the program's own
// clipboard, clearing, and the ticks of the event scripts a button holds.
#include "roller/dicerollerw.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "dice/eval/rollclass.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/cache_directives.h"
#include "dice/sets/dicebuttonclass.h"
#include "model/variantlistclass.h"
#include "roller/button_vl.h"
#include "roller/counter_editfield.h"
#include "scripting/scriptdataclass.h"
#include "scripting/scriptinghooks.h"
#include "storage/datafolders.h"
#include "tables/tableclass.h"
#include "ui/controls/vl_clipboard_module.h"
#include "ui/shell/menumodule.h"

#include <QColorDialog>
#include <QMenu>

// The one list of event columns, shared by the menu that shows them, the lookup that turns a
// clicked item back into a column, and ClearButton, which resets them. Each name must match a
// column of the Buttons table and end in " Event", because the menu caption is cut from it.
const QStringList &DiceRollerW::EventColumns()
{
    // Built on the first call and kept, so the returned reference stays valid for callers that
    // loop over it.
    static const QStringList columns = {
        QStringLiteral("Closed Event"),     QStringLiteral("Mouse Enter Event"), QStringLiteral("Mouse Exit Event"),
        QStringLiteral("Mouse Over Event"), QStringLiteral("Opened Event"),      QStringLiteral("Paint Event"),
        QStringLiteral("Post Roll Event"),  QStringLiteral("Pre Roll Event")};
    return columns;
}

namespace {

// "Closed..." for "Closed Event".
QString eventItem(const QString &column)
{
    // Drops the last six characters without checking what they are: "Post Roll Event" has 15, so
    // the first 9 remain and the caption is "Post Roll...".
    return column.left(column.size() - int(qstrlen(" Event"))) + QStringLiteral("...");
}

// "Closed Event" for "Closed...", letter case ignored; empty for any other item.
QString eventColumnOf(const QString &item)
{
    // Rebuilds each caption with eventItem instead of parsing the text, so the menu and this
    // lookup cannot drift apart.
    for (const QString &column : DiceRollerW::EventColumns())
        if (item.compare(eventItem(column), Qt::CaseInsensitive) == 0)
            return column;
    return QString();
}

// An unticked item is not even checkable, so it is a plain command; a ticked one shows the
// button's present state.
QAction *addItem(QMenu &menu, const QString &text, bool checked = false, bool enabled = true)
{
    QAction *a = menu.addAction(text);
    // Checkable comes first, since a tick only takes effect on a checkable action.
    a->setCheckable(checked);
    a->setChecked(checked);
    a->setEnabled(enabled);
    return a;
}

// Call this once the row holds its new values, because it hands over the current set as it stands
// at that moment.
void writeCurrentSet()
{
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(Cache_DiceSets::DiceSets_CurDiceSet());
}

} // namespace

// Ticks an event item when the button's cell for that column holds a script with text. An empty
// script, or a cell of another kind, leaves the item unticked.
void DiceRollerW::CheckScriptEvent(QAction *item, int row, const QString &column)
{
    const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
    // A button may have no row yet; its events then simply stay unticked.
    if (!buttons || row < 0 || row >= buttons->NumRows())
        return;
    const auto script = buttons->ValueForKey_ByKeyPos(row, column).as<ScriptDataClass>();
    if (script && !script->mScriptText().isEmpty()) {
        item->setCheckable(true);
        item->setChecked(true);
    }
}

// Builds the menu afresh from the button's present style and row. The captions double as command
// names: CustomDiceB_vl_ContextualMenuAction compares the clicked text with them, so a caption
// changed here must be changed there too, or the click falls through to the picture branch.
void DiceRollerW::CustomDiceB_vl_ContextualMenuClick(Button_vl &button, QMenu &menu)
{
    const int i = button.Index();
    const QString style = button.Style();
    const auto is = [&](const char *name) { return style.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    addItem(menu, QStringLiteral("Edit Button..."));
    if (is("Counter"))
        addItem(menu, QStringLiteral("Reset Counter"));
    addItem(menu, QStringLiteral("Change Color..."));
    QMenu *styles = menu.addMenu(QStringLiteral("Button Style"));
    // The caption and the stored style differ: for n = 2 the item reads "Button Style 2" but is
    // ticked when the style is "Style 2".
    for (int n = 1; n <= 4; ++n)
        addItem(*styles, QStringLiteral("Button Style %1").arg(n), is(QStringLiteral("Style %1").arg(n).toUtf8()));
    QMenu *pictures = styles->addMenu(QStringLiteral("Custom Picture"));
    // The tick sits on the submenu's own entry, so a picture style is visible without opening the
    // submenu.
    pictures->menuAction()->setCheckable(ButtonLogic::IsPictureStyle(style));
    pictures->menuAction()->setChecked(ButtonLogic::IsPictureStyle(style));
    // The size of picture that fits the button.
    addItem(*pictures, QStringLiteral("%1 Wide X %2 Tall").arg(button.width()).arg(button.height()), false, false);
    addItem(*pictures, QStringLiteral("Choose Picture..."));
    pictures->addSeparator();
    MenuModule::BuildCustomDicePictureMenu(pictures);
    addItem(*styles, QStringLiteral("Display Button"), is("Display Button"));
    addItem(*styles, QStringLiteral("Counter"), is("Counter"));
    menu.addSeparator();
    addItem(menu, QStringLiteral("Cut"));
    addItem(menu, QStringLiteral("Copy"));
    // Enabled only while the program's clipboard offers a dice button, the one type the Paste
    // branch can import.
    addItem(menu, QStringLiteral("Paste"), false,
            VL_Clipboard_Module::VL_DataAvailable().as<DiceButtonClass>() != nullptr);
    addItem(menu, QStringLiteral("Clear Button"));
    menu.addSeparator();
    addItem(menu, QStringLiteral("Export Button..."));
    addItem(menu, QStringLiteral("Import Button..."));
    // The user's own library is listed even before anything was exported to it.
    FileNames_PathsModule::ButtonsFolder(QStringLiteral("User_Data"));
    MenuModule::BuildButtonsMenu(menu.addMenu(QStringLiteral("Button Library")), i);
    menu.addSeparator();
    // The script editor answers through the script runtime; without it the items stay shown but idle.
    const bool canEdit = bool(ScriptsModule::Shell().editInDialogWindow);
    addItem(menu, QStringLiteral("New Dice Set Script"), false, canEdit);
    QMenu *used = menu.addMenu(QStringLiteral("Dice Set Scripts Used"));
    BuildDiceSetScriptsMenu(i, *used);
    // The item's own state is kept in the test, so the "No Scripts Being Used" line stays disabled
    // even when scripts can be edited.
    for (QAction *item : used->actions())
        item->setEnabled(item->isEnabled() && canEdit);
    menu.addSeparator();
    QMenu *events = menu.addMenu(QStringLiteral("Script Events"));
    for (const QString &column : EventColumns()) {
        QAction *item = addItem(*events, eventItem(column), false, canEdit);
        CheckScriptEvent(item, i, column);
    }
}

// Finds the command by the clicked item's text, ignoring case. The order of the branches matters:
// fixed captions come first, then event items, then items tagged as scripts, and what remains is
// taken as a picture file name.
void DiceRollerW::CustomDiceB_vl_ContextualMenuAction(Button_vl &button, const QString &text, const QVariant &tag)
{
    const int i = button.Index();
    // Must run before the row check below, which judges the table as this call leaves it.
    SizeTable(i);
    // Every action stores into the row: without a set or its Buttons table nothing changes.
    const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
    // Two limits are tested: the row must exist in the table, and the index must belong to a
    // button, as the style and colour setters index CustomDiceB without a check of their own.
    if (!buttons || i < 0 || i >= buttons->NumRows() || i > LastButtonIndex()) {
        GlobalModule::xERROR(QStringLiteral("DiceRollerW.CustomDiceB().vl_ContextualMenuAction : buttons = Nil"));
        return;
    }
    const auto is = [&](const char *name) { return text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("Cut")) {
        // The copy is taken first, since clearing empties the row it is read from.
        CopyButton(i);
        ClearButton(i);
    } else if (is("Paste")) {
        const VariantListPtr list = VL_Clipboard_Module::PasteFromClipboard();
        // An item of another type becomes a null pointer here, which ImportButtonFromButton
        // ignores.
        if (list && !list->IsEmpty())
            ImportButtonFromButton(i, list->ListData.first().as<DiceButtonClass>());
    } else if (is("Copy")) {
        CopyButton(i);
    } else if (is("Edit Button...")) {
        EditButton(i);
    } else if (is("Reset Counter")) {
        Reset_Counter(i);
    } else if (is("Change Color...")) {
        const QColor chosen = QColorDialog::getColor(button.MyColor(), this);
        // A cancelled colour dialog returns an invalid colour, and the button keeps its old one.
        if (chosen.isValid())
            SetButtonColor(i, chosen);
    } else if (is("Button Style 1") || is("Button Style 2") || is("Button Style 3") || is("Button Style 4")) {
        // Takes the last character as the number, so "Button Style 3" is stored as "Style 3"; this
        // holds for single digits only.
        SetButtonStyle(i, QStringLiteral("Style ") + text.right(1));
    } else if (is("Display Button")) {
        SetButtonStyle(i, QStringLiteral("Display Button"));
        button.CallDisplayButtonValueRefresh();
    } else if (is("Counter")) {
        MakeCounter(i);
    } else if (is("Export Button...")) {
        ExportButton(i);
    } else if (is("Import Button...")) {
        ImportButton(i);
    } else if (is("New Dice Set Script")) {
        CreateDiceSetScript(button);
    } else if (is("Choose Picture...")) {
        ChoosePicture(i);
    } else if (is("Clear Button")) {
        if (Prompts::OKtoProceed(QStringLiteral("Are you sure you wish to clear the button?"),
                                 QStringLiteral("If you clear the dice button all of its settings will be lost.  The "
                                                "button's color and style will be reset to the default. This action "
                                                "cannot be undone!")))
            ClearButton(i);
    } else if (const QString column = eventColumnOf(text); !column.isEmpty()) {
        EditEventScript(button, column);
    } else if (tag.toString() == QStringLiteral("Dice Set Script")) {
        // Script names are free text, so the tag set by BuildDiceSetScriptsMenu tells them apart
        // from picture names.
        EditDiceSetScript(button, text);
    } else {
        // Whatever else the menu offers is a file of the picture folder.
        SetPictureStyle(i, text);
    }
}

// Changes the widget and the table row together, then writes the set. The caller must make sure
// that the index is a button's and that the current set has a Buttons table.
void DiceRollerW::SetButtonStyle(int i, const QString &style)
{
    Button_vl *b = CustomDiceB[size_t(i)];
    b->setStyle(style);
    Cache_DiceSets::DiceSets_CurButtons()->SetValueForKey_ByKeyPos(i, Variant(style), QStringLiteral("Button Style"));
    writeCurrentSet();
    if (b->MyEditField())
        b->MyEditField()->hide();
}

void DiceRollerW::SetButtonColor(int i, const QColor &color)
{
    CustomDiceB[size_t(i)]->setMyColor(color);
    Cache_DiceSets::DiceSets_CurButtons()->SetValueForKey_ByKeyPos(i, Variant(Color::fromQColor(color)),
                                                                   QStringLiteral("Button Color"));
    writeCurrentSet();
}

void DiceRollerW::MakeCounter(int i)
{
    Button_vl *b = CustomDiceB[size_t(i)];
    // A button that is already a counter is left alone, with nothing stored or written.
    if (b->Style() == QStringLiteral("Counter"))
        return;
    b->setStyle(QStringLiteral("Counter"));
    Cache_DiceSets::DiceSets_CurButtons()->SetValueForKey_ByKeyPos(i, Variant(QStringLiteral("Counter")),
                                                                   QStringLiteral("Button Style"));
    // Stores back the value just read, so the change of style does not bring in a new number.
    CounterLogic::VariableSet(i, CounterLogic::VariableGet(i), false, {});
    if (b->MyEditField())
        b->MyEditField()->setText(CounterLogic::VariableGet(i));
    writeCurrentSet();
}

void DiceRollerW::CopyButton(int i)
{
    auto list = std::make_shared<VariantListClass>();
    // Wrapped in a list because Paste takes the first item of one.
    list->Append(Variant(buttonToDiceButton(i)));
    VL_Clipboard_Module::CopyToClipboard(list);
}

// Gathers a button's row and its counter value into one object, used for both copying and
// exporting. Without a table or row, no column data is set.
std::shared_ptr<DiceButtonClass> DiceRollerW::buttonToDiceButton(int i)
{
    auto out = std::make_shared<DiceButtonClass>(AsVariant());
    const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
    if (buttons && i < buttons->NumRows())
        out->setMColumnData(buttons->GetRowAsDictionary(i));
    const DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
    const QString name = set ? set->GetVariableNameForCounterFromIndex(i) : QString();
    double value = 0;
    if (set && set->HasVariable(name)) {
        const auto roll = std::dynamic_pointer_cast<RollClass>(
            set->VariableValue(name, true, Cache_Directives::Directives_GetDefault()));
        // A variable that does not evaluate to a roll counts as 0, as does a button without a
        // variable.
        value = roll ? roll->GetValue() : 0;
    }
    out->setMCounterVariableValue(value);
    return out;
}

void DiceRollerW::ImportButtonFromButton(int i, const std::shared_ptr<DiceButtonClass> &source)
{
    if (!source)
        return;
    SizeTable(i);
    const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
    if (!buttons)
        return;
    // Table columns are named with spaces, such as "Dice Roll Name", while the object's own
    // dictionary uses keys like "Dice___Roll___Name", hence the converted form.
    buttons->SetRowFromDictionary(i, source->mColumnData_WithKeySpaces());
    if (source->IsCounter()) {
        const DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
        // The variable is named from the receiving index: a counter copied from button 2 to button
        // 5 sets the variable of button 5.
        set->SetVariableValue_by_roll_string(set->GetVariableNameForCounterFromIndex(i),
                                             QString::number(source->mCounterVariableValue()), true);
    }
    UpdateButtonCaptions();
}

void DiceRollerW::ClearButton(int i)
{
    const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
    const DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
    if (!buttons || !set || i < 0 || i >= buttons->NumRows())
        return;
    // Asked for before the row is emptied, so the name is that of the counter as it was.
    const QString counterName = set->GetVariableNameForCounterFromIndex(i);
    for (const char *column : {"Dice Roll Name", "Dice Roll", "Button Style", "Button Color", "Down Arrow Roll",
                               "Up Arrow Roll"})
        buttons->SetValueForKey_ByKeyPos(i, Variant(QString()), QString::fromUtf8(column));
    // Each column gets a new script object of its own, not a shared one.
    for (const QString &column : EventColumns())
        buttons->SetValueForKey_ByKeyPos(i, Variant(ScriptDataClass::New(QStringLiteral("DiceRoll"))), column);
    // The style cell is already empty here, so the widget is asked instead; it must still show the
    // old style, which is why the caption update comes afterwards.
    if (i <= LastButtonIndex() && CustomDiceB[size_t(i)]->Style() == QStringLiteral("Counter"))
        set->DeleteVariable(counterName);
    UpdateButtonCaptionSingle(i);
    writeCurrentSet();
}
