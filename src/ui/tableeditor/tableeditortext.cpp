// The cell text field beside the grid, the sub-table selector and the
// sub-table name field above it.
#include "ui/tableeditor/tableeditorw.h"

#include "core/globalconstants.h"
#include "core/globalmodule.h"
#include "core/prompts.h"
#include "platform/text.h"
#include "platform/textstart.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"
#include "ui/controls/listkeys.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/controls/vl_modellistbox.h"
#include "ui/tableeditor/cellnumbers.h"
#include "ui/tableeditor/tablegridmodel.h"
#include "ui/windows/editfieldhelpers.h"

#include <QComboBox>

namespace {

// What the field shows of a long cell: at most chars characters of its
// start, each line cut to lineChars, and why no more.
QString longCellView(const QString &text, qsizetype chars, qsizetype lineChars)
{
    const QString start = TextStart::Cut(text, chars);
    return TextStart::Lines(start, start.size() + 1, lineChars, u'\n').text + QStringLiteral("\n\n")
           + QStringLiteral("(This cell holds %1 characters, too many to edit here, or a line too long: only its "
                            "start is shown. Its whole text is kept.)")
                 .arg(text.size());
}

} // namespace

bool TableEditorW::IsLongText(const QString &text) const
{
    return text.size() > LongCellChars || TextStart::HasLineOver(text, LongCellLineChars);
}

bool TableEditorW::IsLongCell(int row, int column) const
{
    return IsLongText(GridModel->index(row, column).data(Qt::EditRole).toString());
}

bool TableEditorW::ShowAsLongCellLater(const Variant &stored, int row, int column)
{
    if (stored.type() != Variant::TypeString || !IsLongText(stored.toString()))
        return false;
    QMetaObject::invokeMethod(
        this,
        [this, row, column] {
            if (!IsLongCell(row, column))
                return; // edited short again meanwhile
            const bool keysInCell = TableLB->ActiveCell() || TextEF->hasFocus();
            if (TableLB->ActiveCell() && TableLB->editRow() == row && TableLB->editColumn() == column)
                TableLB->CloseEditor(); // shows the long view in the field too
            else if (row == ActiveCellRow && column == ActiveCellColumn)
                EnableTextEF(true, row, column);
            if (keysInCell)
                TableLB->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
    return true;
}

Variant TableEditorW::TypedValue(const Variant &current, const QString &text)
{
    if (current.type() == Variant::TypeInteger)
        return Variant(CellNumbers::IntegerVal(text));
    if (current.type() == Variant::TypeDouble)
        return Variant(CellNumbers::Val(text));
    if (current.type() == Variant::TypeString)
        return Variant(text);
    return Variant();
}

void TableEditorW::EnableTextEF(bool enable, int, int)
{
    StartUpdating();
    TextEF->setReadOnly(false);
    if (enable) {
        TextEF->setEnabled(true);
        const Variant value = ActiveValue();
        const int kind = value.type();
        if (kind == Variant::TypeInteger || kind == Variant::TypeDouble || kind == Variant::TypeString) {
            const QString text = DisplayText(value);
            const bool whole = !IsLongText(text);
            TextEF->setReadOnly(!whole);
            GlobalModule::SetText_NoUndo(TextEF, whole ? text : longCellView(text, LongCellChars, LongCellLineChars));
        }
    } else {
        TextEF->setEnabled(false);
        GlobalModule::SetText_NoUndo(TextEF, QString());
    }
    EndUpdating();
}

bool TableEditorW::TextEF_KeyDown(const QString &key)
{
    using namespace ListKeys;
    if (Is(key, kBackspace) || Is(key, kDelete) || Is(key, kReturn) || Is(key, kTab) || Is(key, kLeft)
        || Is(key, kRight) || Is(key, kUp) || Is(key, kDown))
        return false;
    if (TableLB->ListIndex() < 2 || key.isEmpty())
        return false;
    const bool digit = key.size() == 1 && key.at(0) >= u'0' && key.at(0) <= u'9';
    const bool sign = key == QLatin1String("-") || key == QLatin1String("+");
    const bool point = key == GlobalConstants::kDecimalCharacter() || key == QLatin1String(".");
    const int kind = ActiveValue().type();
    if (kind == Variant::TypeInteger)
        return !(digit || sign);
    if (kind == Variant::TypeDouble)
        return !(digit || sign || point);
    return false;
}

void TableEditorW::TextEF_TextChange()
{
    // A long cell's view is never written back over its text.
    if (IsUpdating() || TextEF->isReadOnly() || TableLB->ListIndex() < 2 || !InTable(ActiveCellRow, ActiveCellColumn))
        return;
    const Variant stored = TypedValue(ActiveValue(), TextEF->toPlainText());
    if (stored.isNil())
        return;
    myTable_Editing->thisTable.set(ActiveCellRow - 2, ActiveCellColumn, stored);
    TableLB->InvalidateCell(ActiveCellRow, ActiveCellColumn);
    setModified(true);
    ShowAsLongCellLater(stored, ActiveCellRow, ActiveCellColumn);
}

void TableEditorW::CurrentTablePB_Change()
{
    if (!myMultiTable_Editing) {
        if (!IsUpdating())
            GlobalModule::xERROR(QStringLiteral("myMultiTable = nil in TableEditorW.CurrentTablePB.Action()"));
        return;
    }
    if (IsUpdating())
        return;
    TableLB->setFocus(Qt::OtherFocusReason);
    TableLB->CloseEditor();
    const int index = CurrentTablePB->currentIndex();
    if (index == 0) {
        AddNewTableToMultiTable(nullptr, nullptr);
    } else if (index == 1) {
        if (Prompts::OKtoProceed(QStringLiteral("Are you sure?"),
                                 QStringLiteral("Deleting a table from a multi table set is not reversible."))) {
            if (!myMultiTable_Editing->HasTableNamed(myCurrentMultiTable)) {
                Prompts::MsgBox_vl(QStringLiteral("Current table could not be found to delete"));
            } else {
                myMultiTable_Editing->RemoveTable(myCurrentMultiTable);
                setModified(true);
                const VariantListPtr names = myMultiTable_Editing->Names();
                if (names->Count() > 0) {
                    myCurrentMultiTable = names->ListData.value(0).toString();
                    myTable_Editing = myMultiTable_Editing->Tables()->ListData.value(0).as<TableClass>();
                    SelectedRow = -1;
                    ClearActiveCell();
                } else {
                    myTable_Editing = nullptr;
                    myCurrentMultiTable.clear();
                    ClearActiveCell();
                    AddNewTableToMultiTable(nullptr, nullptr);
                }
            }
        }
        RefreshWholeTable(true);
    } else if (index >= 3) {
        const QString name = CurrentTablePB->itemText(index);
        if (Text::Equals(name, myCurrentMultiTable))
            return;
        if (!myMultiTable_Editing->HasTableNamed(name)) {
            Prompts::MsgBox_vl(QStringLiteral("The current multi table doesn't have a table named ") + name);
            return;
        }
        myTable_Editing = myMultiTable_Editing->GetTableNamed(name);
        myCurrentMultiTable = name;
        SelectedRow = -1;
        ClearActiveCell();
        RefreshWholeTable(true);
    }
}

void TableEditorW::SetCurrentTableMenu(const QString &name, bool bracket)
{
    if (!myMultiTable_Editing)
        return;
    if (bracket)
        StartUpdating();
    int found = -1;
    for (int i = CurrentTablePB->count() - 1; i >= 3 && found < 0; --i)
        if (Text::Equals(CurrentTablePB->itemText(i), name))
            found = i;
    CurrentTablePB->setCurrentIndex(found);
    if (bracket)
        EndUpdating();
}

bool TableEditorW::curTableNameEF_KeyDown(const QString &key)
{
    if (IsUpdating() || !ListKeys::Is(key, ListKeys::kReturn)
        || Text::Equals(curTableNameEF->toPlainText(), myCurrentMultiTable))
        return false;
    SetCurTableName(curTableNameEF->toPlainText());
    return true;
}

void TableEditorW::curTableNameEF_LostFocus()
{
    if (!IsUpdating() && myMultiTable_Editing && !Text::Equals(curTableNameEF->toPlainText(), myCurrentMultiTable))
        SetCurTableName(curTableNameEF->toPlainText());
}

void TableEditorW::SetCurTableName(const QString &typed)
{
    if (!myMultiTable_Editing)
        return;
    const QString name = typed.trimmed();
    const auto restore = [this] {
        StartUpdating();
        curTableNameEF->setPlainText(myCurrentMultiTable);
        EndUpdating();
    };
    if (name.isEmpty()) {
        Prompts::MsgBox_vl(QStringLiteral("A table's name can't be blank"));
        restore();
        return;
    }
    if (myMultiTable_Editing->HasTableNamed(name)) {
        Prompts::MsgBox_vl(QStringLiteral("A table with this name already exists, please supply a unique name"));
        restore();
        return;
    }
    myMultiTable_Editing->RenameTable(myCurrentMultiTable, name);
    myCurrentMultiTable = name;
    setModified(true);
    RefreshWholeTable(false);
}
