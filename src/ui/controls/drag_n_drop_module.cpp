/*
 * Applies the drop of one custom dice button on another to the current dice set. DoDrag checks the
 * marker and hands over to DoDiceDrag, which checks the pending indices, sizes the Buttons table
 * for both rows, swaps or copies them, redraws both buttons and writes the set. The state of the
 * drag lives in statics handed out by reference: it must be filled in before DoDrag is called, and
 * the drop itself only reads it. A counter's value is kept in the set's variables table and not in
 * its button row, so both kinds of drop carry it over separately.
 */
#include "ui/controls/drag_n_drop_module.h"

#include "core/globalmodule.h"
#include "dice/sets/cache_dicesets.h"
#include "platform/text.h"
#include "tables/tableclass.h"

#include <QGuiApplication>
#include <algorithm>

namespace Drag_N_Drop_Module {
namespace {

ButtonRefresher &refresher()
{
    static ButtonRefresher installed;
    return installed;
}

// The first two are column names of the Buttons table, the third is a value of the style column.
const QString kName = QStringLiteral("Dice Roll Name");
const QString kStyle = QStringLiteral("Button Style");
const QString kCounter = QStringLiteral("Counter");

QString cellText(const TablePtr &table, int row, const QString &column)
{
    // A table without the column gives empty text, so such a button has no name and does not count
    // as a counter.
    const int index = table->GetColumnNumber(column);
    return index < 0 ? QString() : table->GetCellValue(row, index).toString();
}

bool isCounter(const TablePtr &buttons, int row) { return Text::Equals(cellText(buttons, row, kStyle), kCounter); }

// The counter's value text at a grid position; empty when it has no variable.
QString counterValue(const DiceSetPtr &set, int index)
{
    const TablePtr variables = set->Table_Variables();
    if (!variables)
        return QString();
    // Column 0 of the variables table holds the names, column 1 the values.
    const int row = variables->GetRowNumber(set->GetVariableNameForCounterFromIndex(index), 0);
    return row < 0 ? QString() : variables->GetCellValue(row, 1).toString();
}

bool isNumeric(const QString &text)
{
    bool ok = false;
    text.toDouble(&ok);
    return ok && text == text.trimmed();
}

void copyButton(const DiceSetPtr &set, const TablePtr &buttons, int from, int to)
{
    // Everything needed from the dragged button is read before the target row is overwritten.
    const DictionaryPtr record = buttons->GetRowAsDictionary(from);
    const QString value = counterValue(set, from);
    const QString name = cellText(buttons, from, kName);
    buttons->SetRowFromDictionary(to, record);
    if (isCounter(buttons, from) && !name.isEmpty()) {
        const QString renamed = CopiedCounterName(name, [&](const QString &candidate) {
            return set->HasVariable(QStringLiteral("CounterValue_") + candidate.trimmed());
        });
        buttons->SetValueForKey_ByRowCol(to, renamed, buttons->GetColumnNumber(kName));
    }
    // The variable's name is asked for by index, so this waits until the target row holds the copy
    // under its final name.
    if (isCounter(buttons, to))
        set->SetVariableValue_by_roll_string(set->GetVariableNameForCounterFromIndex(to), value, true);
}

void moveButton(const DiceSetPtr &set, const TablePtr &buttons, int from, int to)
{
    QString fromValue, toValue;
    // Values are read and variables deleted before the swap, while each index still leads to its
    // own button's variable. Both deletions come before either write, so neither can remove a
    // value just written.
    if (isCounter(buttons, from)) {
        fromValue = counterValue(set, from);
        set->DeleteVariable(set->GetVariableNameForCounterFromIndex(from));
    }
    if (isCounter(buttons, to)) {
        toValue = counterValue(set, to);
        set->DeleteVariable(set->GetVariableNameForCounterFromIndex(to));
    }
    buttons->SwapRows(from, to);
    // The indices cross over here: after the swap the dragged button stands at to. An empty value
    // writes nothing, so a counter that had no variable gets none.
    if (!fromValue.isEmpty())
        set->SetVariableValue_by_roll_string(set->GetVariableNameForCounterFromIndex(to), fromValue, true);
    if (!toValue.isEmpty())
        set->SetVariableValue_by_roll_string(set->GetVariableNameForCounterFromIndex(from), toValue, true);
}

} // namespace

QString &DragMessage()
{
    static QString message;
    return message;
}
Variant &DragFrom()
{
    static Variant from;
    return from;
}
Variant &DragTarget()
{
    static Variant target;
    return target;
}
bool &IsDragging()
{
    static bool dragging = false;
    return dragging;
}

// An empty function turns the redraw off, as DoDiceDrag tests for one before calling it.
void SetButtonRefresher(ButtonRefresher installed) { refresher() = std::move(installed); }

void DoDrag(QObject *target, Qt::KeyboardModifiers modifiers)
{
    if (Text::Equals(DragMessage(), QString::fromLatin1(kDiceButtonDrag)))
        DoDiceDrag(target, modifiers);
}

void DoDrag(QObject *target) { DoDrag(target, QGuiApplication::keyboardModifiers()); }

QString CopiedCounterName(const QString &name, const std::function<bool(const QString &)> &exists)
{
    QString n = name;
    int k = 1;
    // Bounded: each pass tries a new number, and a set holds finitely many variables.
    for (int pass = 0; pass < 100000; ++pass) {
        ++k;
        // Takes off a number of up to two digits. "Hits 10" loses "10" and becomes "Hits 2"; in
        // "Hits 5" the last two characters are " 5", which isNumeric refuses, so only the "5" goes
        // and the blank stays.
        if (!n.isEmpty() && isNumeric(n.right(1)))
            n.chop(n.size() >= 2 && isNumeric(n.right(2)) ? 2 : 1);
        n += QString::number(k);
        if (!exists || !exists(n))
            break;
    }
    return n;
}

void DoDiceDrag(QObject *target, Qt::KeyboardModifiers modifiers)
{
    // The types are checked before the values are read as integers.
    if (!IsDragging() || DragFrom().type() != Variant::TypeInteger || DragTarget().type() != Variant::TypeInteger)
        return;
    const int from = DragFrom().toInteger(), to = DragTarget().toInteger();
    if (from < 0 || to < 0 || from == to)
        return;
    const DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
    if (!set) {
        GlobalModule::xERROR(QStringLiteral("Drag_N_Drop_Module.DoDiceDrag : there is no current dice set"));
        return;
    }
    if (!Cache_DiceSets::DiceSets_CurButtons()) {
        GlobalModule::xERROR(QStringLiteral("Drag_N_Drop_Module.DoDiceDrag : the dice set has no Buttons table"));
        return;
    }
    Cache_DiceSets::DiceSets_SizeButtonTable(std::max(from, to));
    // Fetched only after the sizing, so the rows up to the larger index are there.
    const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
    // On the Mac, Qt reports the Control key as MetaModifier and Command as ControlModifier;
    // testing both catches Control on every platform.
    if (modifiers & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
        copyButton(set, buttons, from, to);
    else
        moveButton(set, buttons, from, to);
    if (refresher()) {
        refresher()(target, from);
        refresher()(target, to);
    }
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(set);
}

} // namespace Drag_N_Drop_Module
