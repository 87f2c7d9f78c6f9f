// The dice roller's custom buttons: the press road with its event scripts,
// display buttons, the current button that scripts see, the batch runs of a
// dice-set change, counters and the refresh of one button's face.
#include "roller/dicerollerw.h"

#include "core/globalmodule.h"
#include "core/xmlpreferences.h"
#include "dice/eval/rollclass.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicesetwriteover.h"
#include "dice/sets/cache_directives.h"
#include "model/numberformatting.h"
#include "platform/color.h"
#include "roller/button_vl.h"
#include "roller/counter_editfield.h"
#include "roller/rollsending.h"
#include "scripting/scriptdataclass.h"
#include "scripting/scriptsmodule.h"
#include "model/vl_datanotifier.h"
#include "storage/datafolders.h"
#include "tables/tableclass.h"
#include "ui/controls/drag_n_drop_module.h"

#include <QDrag>
#include <QMimeData>
#include <QTextEdit>

namespace {

// Looks up the script object in a cell. A missing table or a row outside 0 to NumRows() - 1 gives
// nullptr, which stands for nothing to run, so callers may pass the index of a button that has no
// row yet. With 8 rows, index 7 is read and index 8 gives nullptr.
std::shared_ptr<ScriptDataClass> scriptIn(const TablePtr &buttons, int row, const QString &column)
{
    if (!buttons || row < 0 || row >= buttons->NumRows())
        return nullptr;
    return buttons->ValueForKey_ByKeyPos(row, column).as<ScriptDataClass>();
}

// An empty script object counts as no text here. The hover and batch paths use this to skip it,
// while the press path hands such a script to run() all the same.
bool hasText(const std::shared_ptr<ScriptDataClass> &script)
{
    return script && !script->mScriptText().isEmpty();
}

// Runs a script through the installed runner or, when the runner is empty, through the script
// runtime. The event name reaches just the runner; RunScript is not told which event it serves. A
// null script is ignored, so callers need no check of their own.
void run(const std::shared_ptr<ScriptDataClass> &script, const QString &event)
{
    if (!script)
        return;
    if (DiceRollerW::ScriptRunner())
        DiceRollerW::ScriptRunner()(script, event);
    else
        ScriptsModule::RunScript(script, nullptr);
}

// Neither the table nor the row is checked here, so callers must have a table and a row below
// NumRows() before they ask.
QString cellText(const TablePtr &buttons, int row, const QString &column)
{
    return buttons->ValueForKey_ByKeyPos(row, column).toString();
}

// The tip of a button: its roll text and how to edit it; empty without a
// roll text (a number or an object in the cell is no roll text).
QString hoverTip(const TablePtr &buttons, int row)
{
    // Covers grid buttons beyond the last table row. The table itself must not be null; the
    // mouse-enter handler checks that before it calls.
    if (row < 0 || row >= buttons->NumRows())
        return QString();
    const Variant roll = buttons->ValueForKey_ByKeyPos(row, QStringLiteral("Dice Roll"));
    if (!roll.isString() || roll.toString().isEmpty())
        return QString();
    return roll.toString() + QStringLiteral("\nRight click or Shift click button to edit.");
}

QColor preferredColor()
{
    return XMLPreferences::GetPrefColor(QStringLiteral("DiceButtonColor"), Color(255, 255, 255)).toQColor();
}

} // namespace

// Connects a button's callbacks to this window. The handlers capture the window and take the
// button's index at the time of the event, so they hold no index that could go stale.
void DiceRollerW::wireButton(Button_vl *b)
{
    // UpdateButtonCaptionSingle reads the same preference with the same default of 10; keep the
    // two in step, or a button's text size would change at its first refresh.
    b->SetDefaultTextSize(XMLPreferences::GetPrefInteger(QStringLiteral("DiceButtonCaptionSize"), 10));
    // What the user does with a button may write the set: a file another
    // copy of the program wrote meanwhile is asked about over this window.
    b->events.buttonPressed = [this](Button_vl &button) {
        // The guard is a named local so that it lasts until the handler returns; an unnamed
        // temporary would be gone before the next statement. The other handlers that may write the
        // set follow the same pattern.
        const Cache_DiceSets::UserWrites user(this);
        CustomDiceB_ButtonPressed(button.Index(), button.PressModifiers());
    };
    b->events.displayButtonValueRefresh = [this](Button_vl &button) { CustomDiceB_DisplayButtonValueRefresh(button); };
    b->events.pushUpArrow = [this](Button_vl &button) {
        const Cache_DiceSets::UserWrites user(this);
        // The button is made current before the arrow acts, so that a roll or script started by
        // the change finds this button's index and name in the script globals.
        SetCurrentButton(&button);
        CounterPushArrow(true, button.Index());
    };
    b->events.pushDownArrow = [this](Button_vl &button) {
        const Cache_DiceSets::UserWrites user(this);
        SetCurrentButton(&button);
        CounterPushArrow(false, button.Index());
    };
    b->events.editFieldAttach = [this](Button_vl &) { return FindNextEditField(); };
    b->events.editFieldEvaluateText = [this](Button_vl &button, QString &text) {
        const Cache_DiceSets::UserWrites user(this);
        // On failure the && stops and false is returned with no repaint. On success the comma
        // expression calls afterCounterChange, which returns nothing, and then supplies the true
        // that the caller gets.
        return CounterLogic::EvaluateTypedText(button.Index(), text, resultDisplay())
               && (afterCounterChange(button.Index()), true);
    };
    b->events.contextualMenuClick = [this](Button_vl &button, QMenu &menu) {
        CustomDiceB_vl_ContextualMenuClick(button, menu);
    };
    b->events.contextualMenuAction = [this](Button_vl &button, const QString &text, const QVariant &tag) {
        const Cache_DiceSets::UserWrites user(this);
        CustomDiceB_vl_ContextualMenuAction(button, text, tag);
    };
    b->events.dataAvailable = [this](Button_vl &button, const std::shared_ptr<vl_DataNotifier> &token) {
        const Cache_DiceSets::UserWrites user(this);
        CustomDiceB_DataAvailable(button, *token);
    };
    b->events.getCustomPicture = [](Button_vl &button) { return DiceRollerW::CustomPicture(button.Style()); };
    b->events.startDrag = [this](Button_vl &button) { CustomDiceB_StartDrag(button); };
    b->events.dropObject = [this](Button_vl &button, const QMimeData &data, Qt::KeyboardModifiers modifiers) {
        const Cache_DiceSets::UserWrites user(this);
        CustomDiceB_DropObject(button, data, modifiers);
    };
    b->events.getPaintScript = [](Button_vl &button) {
        return scriptIn(Cache_DiceSets::DiceSets_CurButtons(), button.Index(), QStringLiteral("Paint Event"));
    };
    // Painting also moves the current button, so it can change without any user action. Code that
    // depends on the current button should set it right before use, as the press, arrow and hover
    // paths do.
    b->events.paint = [this](Button_vl &button, QPainter &) { SetCurrentButton(&button); };
    b->events.mouseEnter = [this](Button_vl &button) {
        // The tip is rebuilt each time the mouse enters, so it follows edits of the roll text
        // without any update elsewhere.
        if (const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons())
            button.setToolTip(hoverTip(buttons, button.Index()));
        hoverScript(button, QStringLiteral("Mouse Enter Event"), QStringLiteral("MouseEnter"), {});
    };
    b->events.mouseExit = [this](Button_vl &button) {
        hoverScript(button, QStringLiteral("Mouse Exit Event"), QStringLiteral("MouseExit"), {});
    };
    b->events.mouseMove = [this](Button_vl &button, int x, int y) {
        // The position goes into the globals as text, through a step that hoverScript runs after
        // the button is made current and before the script starts. Setting it later would leave
        // the script with the position of an earlier move.
        hoverScript(button, QStringLiteral("Mouse Over Event"), QStringLiteral("MouseMove"), [x, y] {
            ScriptsModule::SetGlobalVariableString(QStringLiteral("CurrentButtonMouseX"), QString::number(x));
            ScriptsModule::SetGlobalVariableString(QStringLiteral("CurrentButtonMouseY"), QString::number(y));
        });
    };
}

// A hover event's script: a button whose cell holds a script becomes the
// current one (even for an empty script), and a script with text runs.
void DiceRollerW::hoverScript(Button_vl &button, const QString &column, const QString &event,
                              const std::function<void()> &beforeRun)
{
    // The event argument serves just the error messages; the script itself is run under the column
    // name. For example, a move reports errors as MouseMove but runs as "Mouse Over Event".
    const DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
    if (!set) {
        GlobalModule::xERROR(QStringLiteral("Button_vl.") + event + QStringLiteral("() : ds = Nil"));
        return;
    }
    const TablePtr buttons = set->Table_Buttons();
    if (!buttons) {
        GlobalModule::xERROR(QStringLiteral("Button_vl.") + event + QStringLiteral("() : buttons = Nil"));
        return;
    }
    const auto script = scriptIn(buttons, button.Index(), column);
    if (!script)
        return;
    SetCurrentButton(&button);
    // Enter and exit pass an empty function here, and calling an empty std::function throws, hence
    // the test.
    if (beforeRun)
        beforeRun();
    if (hasText(script))
        run(script, column);
}

std::function<void(const std::shared_ptr<ScriptDataClass> &, const QString &)> &DiceRollerW::ScriptRunner()
{
    // A function-local static is built on first use, so other code can install a runner through
    // the returned reference during startup, whatever the order in which source files are
    // initialized.
    static std::function<void(const std::shared_ptr<ScriptDataClass> &, const QString &)> runner;
    return runner;
}

void DiceRollerW::EditButton(int index)
{
    // An installed hook replaces the built-in prompt altogether. It is called before the range
    // check below, so it receives the index unchecked.
    if (editButtonHook) {
        editButtonHook(*this, index);
        return;
    }
    if (index < 0 || index > LastButtonIndex())
        return;
    Button_vl *button = CustomDiceB[size_t(index)];
    const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
    const bool counter = button->Style() == QStringLiteral("Counter");
    QStringList prompts;
    QStringList columns;
    // Prompts and columns are parallel lists: entry n of one belongs to entry n of the other. The
    // answers come back in this same order, so adding or moving an entry also means changing
    // ApplyButtonEditorAnswers.
    if (counter) {
        prompts = {QStringLiteral("Counter Reset Value (Saved as the Dice Roll for the Button)"),
                   QStringLiteral("Button Name (Optional)"), QStringLiteral("Up Arrow Value (Dice Roll or Number)"),
                   QStringLiteral("Down Arrow Value (Dice Roll or Number)")};
        columns = {QStringLiteral("Dice Roll"), QStringLiteral("Dice Roll Name"), QStringLiteral("Up Arrow Roll"),
                   QStringLiteral("Down Arrow Roll")};
    } else {
        prompts = {QStringLiteral("Dice Roll"), QStringLiteral("Button Name (Optional)")};
        columns = {QStringLiteral("Dice Roll"), QStringLiteral("Dice Roll Name")};
    }
    QStringList values;
    for (const QString &column : columns) {
        // A button beyond the last row gets empty fields rather than an error, which is how an
        // unused button can be given its first roll.
        const bool hasRow = buttons && index < buttons->NumRows();
        const Variant v = hasRow ? buttons->ValueForKey_ByKeyPos(index, column) : Variant();
        values.append(v.isNil() ? QString() : v.toString());
    }
    // The command text travels with the request and comes back with the answer, so it must match
    // what the receiving side compares against.
    AskForButton(*button, QStringLiteral("Edit Button..."), prompts, values,
                 QStringLiteral("Please enter the Dice Button Information"));
}

void DiceRollerW::CustomDiceB_ButtonPressed(int i, Qt::KeyboardModifiers modifiers)
{
    const DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
    if (!set) {
        GlobalModule::xERROR(QStringLiteral("DiceRollerW.CustomDiceB().ButtonPressed() : ds = Nil"));
        return;
    }
    const TablePtr buttons = set->Table_Buttons();
    if (!buttons) {
        GlobalModule::xERROR(QStringLiteral("DiceRollerW.CustomDiceB().ButtonPressed() : buttons = Nil"));
        return;
    }
    // Rows count from 0, so with 10 rows button 9 has a row and button 10 does not (10 <= 10). The
    // cell is read only when the row exists; a missing row, an empty roll or Shift leads to the
    // editor.
    const bool noRow = buttons->NumRows() <= i;
    const Variant rollCell = noRow ? Variant() : buttons->GetCellValue(i, 1);
    if (noRow || rollCell.isNil() || rollCell.toString().isEmpty() || modifiers.testFlag(Qt::ShiftModifier)) {
        EditButton(i);
        return;
    }
    // The roll text is copied before any script runs, so a Pre Roll script that rewrites the cell
    // affects the next press, not this one.
    const QString rollText = rollCell.toString();
    // The button name and the dice set are published before the Pre Roll script, since scripts
    // read them from the script globals.
    ScriptsModule::CurrentButton_Set_IndexName(i, cellText(buttons, i, QStringLiteral("Dice Roll Name")));
    ScriptsModule::SetGlobalVariableString(QStringLiteral("CurrentDiceSet"), set->DiceSetName());
    run(scriptIn(buttons, i, QStringLiteral("Pre Roll Event")), QStringLiteral("Pre Roll Event"));
    const RollPtr roll = DICE::Roll(rollText, DiceTargetFields(0),
                                    XMLPreferences::GetPrefBoolean(QStringLiteral("Append_Dice_Rolls"), false));
    // This runs even when the roll gave no result. It comes before the display text is set and the
    // result is sent, so the script acts ahead of both.
    run(scriptIn(buttons, i, QStringLiteral("Post Roll Event")), QStringLiteral("Post Roll Event"));
    // The index is checked again because the scripts above may have changed the grid. The style is
    // read from the table, where its case may vary, so the comparison ignores case.
    if (roll && i <= LastButtonIndex()
        && cellText(buttons, i, QStringLiteral("Button Style")).compare(QStringLiteral("Display Button"), Qt::CaseInsensitive) == 0)
        CustomDiceB[size_t(i)]->setDisplayText(StringManipulation::FormatRollResult(roll->GetValue()));
    RollerSending::SendResult(roll);
}

void DiceRollerW::CustomDiceB_DisplayButtonValueRefresh(Button_vl &button)
{
    // RefreshCount guards against re-entry, since calculating the roll can lead back here for the
    // same button. The first call raises it from 0 to 1 and calculates; a nested call raises it to
    // 2, skips the work and drops it back to 1. Any early return added between the two steps must
    // also lower the count, or the button would stop refreshing.
    ++button.RefreshCount;
    const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
    if (button.RefreshCount <= 1 && buttons && button.Index() < buttons->NumRows()) {
        const RollPtr roll = RollClass::New(Cache_Directives::Directives_GetDefault());
        roll->Calculate(Cache_DiceSets::DiceSets_CurDiceSetString(),
                        cellText(buttons, button.Index(), QStringLiteral("Dice Roll")), true);
        button.setDisplayText(StringManipulation::FormatRollResult(roll->GetValue()));
    }
    --button.RefreshCount;
}

bool DiceRollerW::SetCurrentButton(const Button_vl *button)
{
    // Set before the search, so the dice set global is updated even when the button is not in the
    // grid and false is returned.
    ScriptsModule::SetGlobalVariableString(QStringLiteral("CurrentDiceSet"), Cache_DiceSets::DiceSets_CurDiceSetString());
    for (int i = 0; i <= LastButtonIndex(); ++i) {
        if (CustomDiceB[size_t(i)] != button)
            continue;
        const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
        // A button without a row still becomes current, with an empty name, so the name of the
        // previous button does not linger.
        const QString name = buttons && i < buttons->NumRows() ? cellText(buttons, i, QStringLiteral("Dice Roll Name"))
                                                                 : QString();
        ScriptsModule::CurrentButton_Set_Index(i);
        ScriptsModule::CurrentButton_Set_IndexName(i, name);
        return true;
    }
    return false;
}

static void runBatch(const QString &column)
{
    const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
    if (!buttons)
        return;
    // The row count is taken once, but scriptIn checks each row against the present count. If a
    // script at row 1 cuts 5 rows to 3, rows 3 and 4 yield no script and are passed over.
    const int rows = buttons->NumRows();
    for (int i = 0; i < rows; ++i) {
        const auto script = scriptIn(buttons, i, column);
        if (!hasText(script))
            continue;
        ScriptsModule::CurrentButton_Set_Index(i);
        run(script, column);
    }
}

void DiceRollerW::ButtonsEventsClose()
{
    runBatch(QStringLiteral("Closed Event"));
}

void DiceRollerW::ButtonsEventsOpen()
{
    runBatch(QStringLiteral("Opened Event"));
}

// --- Counters -------------------------------------------------------------------

CounterLogic::Display DiceRollerW::resultDisplay()
{
    // Built anew for each change, so a counter uses the targets and the append preference as they
    // stand at that moment.
    return {DiceTargetFields(0), XMLPreferences::GetPrefBoolean(QStringLiteral("Append_Dice_Rolls"), false)};
}

void DiceRollerW::afterCounterChange(int index)
{
    if (index < 0 || index > LastButtonIndex()) {
        GlobalModule::xERROR(QStringLiteral("Counter index is out of bounds"));
        return;
    }
    CustomDiceB[size_t(index)]->update();
    // Starting a QTimer that is already running restarts its interval, so a quick series of
    // counter changes keeps pushing the timeout back instead of queuing one timeout per change.
    UpdateButtonsTimer.start();
}

void DiceRollerW::CounterButtonVariable_Set(int index, const QString &text, bool show)
{
    CounterLogic::VariableSet(index, text, show, resultDisplay());
    afterCounterChange(index);
}

void DiceRollerW::CounterPushArrow(bool up, int index)
{
    if (index < 0 || index > LastButtonIndex()) {
        GlobalModule::xERROR(QStringLiteral("Counter index is out of bounds"));
        return;
    }
    Button_vl *b = CustomDiceB[size_t(index)];
    // A value being typed is taken before the arrow acts on it.
    if (b->MyEditField() && b->MyEditField()->hasFocus())
        b->MyEditField()->clearFocus();
    // False means there is nothing to show: neither the repaint nor the timer is triggered, and
    // the edit field keeps its text.
    if (!CounterLogic::PushArrow(up, index, resultDisplay()))
        return;
    afterCounterChange(index);
    // The edit field holds its own copy of the value, so it has to be rewritten from the counter
    // variable after an arrow changes it.
    if (b->MyEditField())
        b->MyEditField()->setText(CounterLogic::VariableGet(index));
}

void DiceRollerW::Reset_Counter(int index)
{
    if (index > LastButtonIndex()) {
        GlobalModule::xERROR(QStringLiteral("Counter index is out of bounds"));
        return;
    }
    Button_vl *b = index >= 0 ? CustomDiceB[size_t(index)] : nullptr;
    if (b && b->MyEditField() && b->MyEditField()->hasFocus())
        b->MyEditField()->clearFocus();
    if (!CounterLogic::Reset(index, resultDisplay()))
        return;
    afterCounterChange(index);
    if (b->MyEditField())
        b->MyEditField()->setText(CounterLogic::VariableGet(index));
}

// Makes a new field on each call and does not look for a free one. The canvas is the Qt parent and
// deletes the field; the vector holds plain pointers, so a field deleted elsewhere must also be
// taken out of it.
Counter_EditField *DiceRollerW::FindNextEditField()
{
    auto *field = new Counter_EditField(Canvas1);
    Counter_EditField1.push_back(field);
    return field;
}

// Brings one button's face in line with its table row. Most setters are called only when the value
// differs, so refreshing an unchanged button does little work.
void DiceRollerW::UpdateButtonCaptionSingle(int index)
{
    const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
    if (!buttons) {
        GlobalModule::xERROR(QStringLiteral("DiceRollerW.UpdateButtonCaptionSingle : buttons = Nil"));
        return;
    }
    if (index < 0 || index > LastButtonIndex())
        return;
    Button_vl *b = CustomDiceB[size_t(index)];
    b->SetDefaultTextSize(XMLPreferences::GetPrefInteger(QStringLiteral("DiceButtonCaptionSize"), 10));
    if (!b->InUse())
        return;
    // A button past the last row is reset to a blank face, so that nothing of an earlier dice set
    // stays visible on it.
    if (index >= buttons->NumRows()) {
        if (!b->Title().isEmpty())
            b->setTitle(QString());
        if (!b->MyIcon().isNull())
            b->setMyIcon(QImage());
        if (!b->Style().isEmpty())
            b->setStyle(QString());
        if (b->MyColor() != preferredColor())
            b->setMyColor(preferredColor());
        if (b->MyEditField())
            b->MyEditField()->hide();
        return;
    }
    const QString name = cellText(buttons, index, QStringLiteral("Dice Roll Name"));
    // The name wins over the roll text: a button named "Attack" with roll "1d20+5" shows "Attack",
    // and without the name it shows "1d20+5".
    const QString caption = !name.isEmpty() ? name : cellText(buttons, index, QStringLiteral("Dice Roll"));
    if (b->Title().compare(caption, Qt::CaseInsensitive) != 0)
        b->setTitle(caption);
    UpdateDiceIcon(index);
    QString style = cellText(buttons, index, QStringLiteral("Button Style"));
    // The two known styles are brought to one spelling, so "counter" in the table becomes
    // "Counter" on the button. EditButton and the tests below compare with exact case and rely on
    // this. Other styles pass through as written.
    if (style.compare(QStringLiteral("Counter"), Qt::CaseInsensitive) == 0)
        style = QStringLiteral("Counter");
    else if (style.compare(QStringLiteral("Display Button"), Qt::CaseInsensitive) == 0)
        style = QStringLiteral("Display Button");
    if (style != b->Style())
        b->setStyle(style);
    if (style != QStringLiteral("Counter")) {
        if (b->MyEditField())
            b->MyEditField()->hide();
    } else if (b->MyEditField()) {
        b->MyEditField()->show();
        b->MyEditField()->setText(CounterLogic::VariableGet(index));
    }
    // A fresh value is requested at each caption refresh, not just when the style changes, since
    // the roll text or what it depends on may have changed.
    if (style == QStringLiteral("Display Button"))
        b->CallDisplayButtonValueRefresh();
    const Variant colorCell = buttons->ValueForKey_ByKeyPos(index, QStringLiteral("Button Color"));
    // A cell that holds anything but a color falls back to the preferred color, so a button
    // without its own color follows the preference.
    const QColor color = colorCell.type() == Variant::TypeColor ? colorCell.toColor().toQColor() : preferredColor();
    if (b->MyColor() != color)
        b->setMyColor(color);
}

// --- Dragging buttons -------------------------------------------------------------

void DiceRollerW::CustomDiceB_StartDrag(Button_vl &button)
{
    // Both ends are cleared first, so that values left from an earlier drag cannot be taken for
    // this one.
    Drag_N_Drop_Module::DragFrom() = Variant(qint32(-1));
    Drag_N_Drop_Module::DragTarget() = Variant(qint32(-1));
    auto *drag = new QDrag(&button);
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(Drag_N_Drop_Module::kMimeType), QByteArray(Drag_N_Drop_Module::kDiceButtonDrag));
    // QDrag takes ownership of the mime data, so it must not be deleted here.
    drag->setMimeData(data);
    drag->setPixmap(button.grab());
    drag->setDragCursor(QCursor(Qt::ClosedHandCursor).pixmap(), Qt::MoveAction);
    // The source index must be stored before exec(), because exec() returns after the drag has
    // ended and the drop handler reads the index while it is still running.
    Drag_N_Drop_Module::DragFrom() = Variant(qint32(button.Index()));
    drag->exec(Qt::MoveAction | Qt::CopyAction);
    // The release that ends the drag may never reach a button.
    Drag_N_Drop_Module::IsDragging() = false;
}

void DiceRollerW::CustomDiceB_DropObject(Button_vl &button, const QMimeData &data, Qt::KeyboardModifiers modifiers)
{
    const QString text = QString::fromLatin1(data.data(QString::fromLatin1(Drag_N_Drop_Module::kMimeType)));
    const Variant from = Drag_N_Drop_Module::DragFrom();
    // The drop counts only if it carries the dice button mark and comes from a different button.
    // Dropping button 3 on itself fails the test (3 != 3 is false) and falls through to the
    // clearing below.
    if (text.compare(QLatin1String(Drag_N_Drop_Module::kDiceButtonDrag), Qt::CaseInsensitive) == 0
        && from.isNumeric() && from.toInteger() != button.Index()) {
        // The target and the message are stored before DoDrag, which is handed just the window and
        // the modifier keys and so takes the rest from this shared state.
        Drag_N_Drop_Module::DragTarget() = Variant(qint32(button.Index()));
        Drag_N_Drop_Module::DragMessage() = text;
        Drag_N_Drop_Module::DoDrag(this, modifiers);
        return;
    }
    // A refused drop clears both ends, so the abandoned source cannot pair up with a later drop.
    Drag_N_Drop_Module::DragFrom() = Variant(qint32(-1));
    Drag_N_Drop_Module::DragTarget() = Variant(qint32(-1));
}
