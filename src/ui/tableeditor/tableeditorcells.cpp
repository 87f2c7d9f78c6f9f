// What the user does to the grid's cells: clicks, the column-type pop-up,
// in-place editing with its key filters and Tab walk, check boxes, object
// cells and their edit replies, and dragging data rows.
#include "ui/tableeditor/tableeditorw.h"

#include "core/globalconstants.h"
#include "core/globalmodule.h"
#include "core/prompts.h"
#include "model/basexmlobj.h"
#include "platform/text.h"
#include "platform/textdifference.h"
#include "tables/tableclass.h"
#include "ui/controls/celltextfield.h"
#include "ui/controls/controlhooks.h"
#include "ui/controls/listkeys.h"
#include "ui/controls/utilitybutton.h"
#include "ui/controls/vl_modellistbox.h"
#include "ui/tableeditor/cellundoitem.h"
#include "ui/tableeditor/gatherededit.h"
#include "ui/tableeditor/tablegridmodel.h"

#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <utility>

namespace {

bool isDigit(const QString &key) { return key.size() == 1 && key.at(0) >= u'0' && key.at(0) <= u'9'; }
bool isSign(const QString &key) { return key == QLatin1String("-") || key == QLatin1String("+"); }
bool isDecimalPoint(const QString &key)
{
    return !key.isEmpty() && (key == GlobalConstants::kDecimalCharacter() || key == QLatin1String("."));
}
bool isEditingKey(const QString &key)
{
    using namespace ListKeys;
    return Is(key, kBackspace) || Is(key, kDelete) || Is(key, kLeft) || Is(key, kRight) || Is(key, kUp)
           || Is(key, kDown);
}
// Kinds below the object kind are edited as text.
bool editedAsText(const Variant &value) { return value.type() < Variant::TypeObject; }

void selectAll(QWidget *editor)
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->selectAll();
    else if (auto *field = qobject_cast<CellTextField *>(editor))
        field->selectAll();
}

} // namespace

QWidget *TableEditorW::EditInPlace(int row, int column)
{
    if (!IsLongInPlace(GridModel->index(row, column).data(Qt::EditRole).toString()))
        return TableLB->EditCell(row, column);
    return EditLongInPlace(row, column);
}

bool TableEditorW::TableLB_CellClick(int row, int column, int, int)
{
    if (column > TableLB->ColumnCount() - 1)
        return true;
    if (row < 2) {
        EnableTextEF(false, -1, -1);
    } else {
        ActiveCellRow = row;
        ActiveCellColumn = column;
        if (editedAsText(CellValue(row, column)))
            EnableTextEF(true, row, column);
        else
            EnableTextEF(false, -1, -1);
        TableLB->viewport()->update();
    }
    if (row >= 1)
        return false;
    ShowColumnTypeMenu(column);
    return true;
}

void TableEditorW::ShowColumnTypeMenu(int column)
{
    if (!myTable_Editing)
        return;
    const QString current = TypeRowText(myTable_Editing->thisTable.at(0, column));
    QMenu menu;
    for (const char *type : {"Integer", "Double", "String", "Boolean", "ScriptFileClass"}) {
        QAction *item = menu.addAction(QString::fromLatin1(type));
        item->setCheckable(true);
        item->setChecked(Text::Equals(item->text(), current));
    }
    const QPoint below = TableLB->mapToGlobal(QPoint(0, TableLB->DefaultRowHeight() + 5));
    QAction *chosen = ControlHooks::PopUp(menu, QPoint(QCursor::pos().x(), below.y()));
    if (!chosen || Text::Equals(chosen->text(), current))
        return;
    if (!Prompts::OKtoProceed(QStringLiteral("Are you sure?"),
                              QStringLiteral("This may clear the data in this column are you sure you wish to proceed?")))
        return;
    myTable_Editing->SetColumnDataType(column, chosen->text());
    setModified(true);
    RefreshWholeTable(false);
}

void TableEditorW::TableLB_DoubleClick(int row, int column)
{
    if (row < 1 || column > TableLB->ColumnCount() - 1 || !myTable_Editing)
        return;
    if (row == 1) {
        selectAll(EditInPlace(1, column));
        return;
    }
    const Variant value = CellValue(row, column);
    if (editedAsText(value)) {
        selectAll(EditInPlace(row, column));
        return;
    }
    const auto object = value.as<BaseXMLObj>();
    if (!object)
        return;
    auto token = std::make_shared<vl_DataNotifier>(RequesterOf(TableLB), Variant(), QStringLiteral("EditCell"), row,
                                                   column);
    token->callerData = value;
    token->mOriginObjectRef = value;
    object->Call_EditObjCopy(token);
}

void TableEditorW::TableLB_CellTextChange(int row, int column)
{
    if (row < 1 || !TableLB->ActiveEditor() || !myTable_Editing)
        return;
    const QString text = InPlaceText();
    if (row == 1) {
        myTable_Editing->SetColumnName(column, text);
        setModified(true);
        return;
    }
    const Variant stored = TypedValue(CellValue(row, column), text);
    if (!stored.isNil()) {
        NoteInPlaceBegun(row, column);
        if (mInPlaceNote.isStretch()) {
            // The whole text given: the note takes what differs.
            mGathered->flush();
            const QString before = CellValue(row, column).toString();
            if (const auto difference = TextDifference::Between(before, text))
                NoteInPlaceEdit(row, column, difference->start, difference->removed, difference->inserted);
        }
        myTable_Editing->thisTable.set(row - 2, column, stored);
        setModified(true);
    }
    if (ShowAsLongCellLater(stored, row, column))
        return; // not the whole text into the field meanwhile
    if (EditsLongCells() && IsLongInPlace(text)) {
        // Typed long in the line editor: the keys that follow go on in the
        // field for long cells, with the caret where it was.
        if (const QLineEdit *line = TableLB->ActiveCell()) {
            const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
            const int length = int(line->selectedText().size());
            const QString begun = BegunText(line);
            if (CellTextField *field = EditLongInPlace(row, column)) {
                LoadFromBegun(field, begun, text);
                field->setSelection(start, length);
            }
            // Beside the grid too, followed from here on.
            EnableTextEF(true, row, column);
        }
        return;
    }
    if (!FollowInTextEF(row, column))
        EnableTextEF(true, row, column);
}

bool TableEditorW::TableLB_CellTextEdited(int row, int column, int start, int removed, const QString &inserted)
{
    if (row < 2 || !myTable_Editing)
        return false;
    NoteInPlaceBegun(row, column);
    const QString *text = myTable_Editing->thisTable.at(row - 2, column).stringIf();
    const qsizetype size =
        text ? text->size() + (mGathered->isFor(myTable_Editing.get(), row - 2, column) ? mGathered->growth() : 0) : 0;
    if (!text || start < 0 || removed < 0 || start > size - removed)
        return false; // the whole text is taken instead
    NoteInPlaceEdit(row, column, start, removed, inserted.size());
    if (!EditStoredTextSoon(row - 2, column, start, removed, inserted))
        return false;
    setModified(true);
    // Edited short again: the field beside the grid shows it, as any short
    // cell's text; a long one follows the edit there. (Telling a long text
    // by its count reads none of it, nor needs the keys gathered for it.)
    const QString *stored = myTable_Editing->thisTable.at(row - 2, column).stringIf();
    const bool longByCount = stored && stored->size() + mGathered->growth() > LongCellChars;
    if (!longByCount)
        mGathered->flush();
    if (!longByCount && !IsLongBeside(CellValue(row, column).toString())) {
        if (!FollowInTextEF(row, column))
            EnableTextEF(true, row, column);
    }
    else
        FollowInLongEF(row, column, start, removed, inserted);
    return true;
}

void TableEditorW::TableLB_CellLostFocus(int row, int column)
{
    // The grid reads the stored value again: "007" shows as 7 from here on.
    TableLB->InvalidateCell(row, column);
    if (!mSwitchingInPlace)
        EndInPlaceEdit(row, column);
    if (row >= 2)
        EnableTextEF(true, row, column);
}

void TableEditorW::NoteInPlaceBegun(int row, int column)
{
    if (mInPlaceNote.isFor(myTable_Editing.get(), row, column))
        return; // noted already in this edit
    // A text the field for long cells edits is noted as the stretch changed.
    mInPlaceNote.begin(myTable_Editing.get(), row, column, CellValue(row, column), InPlaceLineChars);
}

void TableEditorW::NoteInPlaceEdit(int row, int column, qsizetype start, qsizetype removed, qsizetype inserted)
{
    if (!mInPlaceNote.isFor(myTable_Editing.get(), row, column))
        return;
    const QString *stored = InTable(row, column) ? myTable_Editing->thisTable.at(row - 2, column).stringIf() : nullptr;
    const bool gathered = mGathered->isFor(myTable_Editing.get(), row - 2, column);
    InPlaceNote::Text text;
    text.size = stored ? stored->size() + (gathered ? mGathered->growth() : 0) : 0;
    text.read = [this, row, column](qsizetype from, qsizetype count) { return CellTextNow(row, column, from, count); };
    text.whole = [this, row, column] {
        // The keys gathered for the cell go in first: the text is then
        // the cell's own, shared rather than put together.
        if (mGathered->isFor(myTable_Editing.get(), row - 2, column))
            mGathered->flush();
        const QString *now = InTable(row, column) ? myTable_Editing->thisTable.at(row - 2, column).stringIf() : nullptr;
        return now ? *now : QString();
    };
    mInPlaceNote.edited(start, removed, inserted, text);
    // The units the edit reached over kept in the cell's block, too many to
    // copy at once: what the edit leaves of the text is copied for the cell
    // in idle turns, before the keys gathered for it go in, rather than at
    // once as they do.
    stored = InTable(row, column) ? myTable_Editing->thisTable.at(row - 2, column).stringIf() : nullptr;
    const bool whole = start == 0 && removed == text.size;
    if (stored && !whole && text.size - removed > InPlaceNote::kCopiedAtOnce && mInPlaceNote.keepsBlockOf(*stored)
        && !mStoredRoom->isCopying(myTable_Editing.get(), row - 2, column))
        mStoredRoom->start(myTable_Editing, row - 2, column);
}

QString TableEditorW::CellTextNow(int row, int column, qsizetype from, qsizetype count) const
{
    const QString *stored = InTable(row, column) ? myTable_Editing->thisTable.at(row - 2, column).stringIf() : nullptr;
    if (!stored)
        return {};
    if (!mGathered->isFor(myTable_Editing.get(), row - 2, column))
        return stored->mid(from, count);
    return mGathered->read(*stored, from, count);
}

void TableEditorW::EndInPlaceEdit(int row, int column)
{
    const bool noted = mInPlaceNote.isFor(myTable_Editing.get(), row, column);
    // The text as it reads with the keys gathered for it.
    Variant now = CellValue(row, column);
    if (noted && mInPlaceNote.isStretch() && now.stringIf()
        && mGathered->isFor(myTable_Editing.get(), row - 2, column)) {
        const QString *text = now.stringIf();
        now = Variant(mGathered->read(*text, 0, text->size() + mGathered->growth()));
    }
    std::optional<CellChange> change = mInPlaceNote.end(now);
    if (!noted || !change)
        return;
    const QPointer<TableEditorW> self(this);
    const std::weak_ptr<TableClass> table = myTable_Editing;
    auto put = [self, table](int r, int c, CellChange undone) -> std::optional<CellChange> {
        // Another table shown meanwhile: its cell is not this one.
        if (!self || table.expired() || self->myTable_Editing != table.lock())
            return std::nullopt;
        return self->PutCellChange(r, c, std::move(undone));
    };
    UndoManager()->AddUndo(std::make_shared<CellUndoItem>(AsVariant(), row, column, std::move(*change), put), true,
                           false);
    RefreshMenusIfFront();
}

std::optional<CellChange> TableEditorW::PutCellChange(int row, int column, CellChange change)
{
    if (!change.stretch) {
        const Variant replaced = PutCellValue(row, column, change.value);
        if (replaced.isNil())
            return std::nullopt;
        return CellChange::Whole(replaced);
    }
    if (!InTable(row, column))
        return std::nullopt;
    if (TableLB->ActiveEditor() && TableLB->editRow() == row && TableLB->editColumn() == column)
        TableLB->CloseEditor();
    mGathered->flush();
    // Only the text the edit left takes the stretch back: changed since
    // (beside the grid), it is left as it is.
    const QString *text = myTable_Editing->thisTable.at(row - 2, column).stringIf();
    const qsizetype outSize = change.out.size();
    if (!text || text->size() != change.size || change.start + outSize > text->size()
        || !change.out.equals(QStringView(*text).mid(change.start, outSize))) {
        // Told once the undo is over, not from inside it.
        QMetaObject::invokeMethod(
            this,
            [] { Prompts::MsgBox_vl(QStringLiteral("This edit of the cell can't be undone: the cell was changed since.")); },
            Qt::QueuedConnection);
        return std::nullopt;
    }
    // A block kept for a later text that the stretch lies in is the cell's
    // again, held by no one else.
    mStoredRoom->release(change.in.block);
    const qsizetype putSize = change.in.size();
    const QStringView now(*text);
    BlockStretch put;
    if (putSize > now.size() - outSize && change.in.fitsInBlock(now.size() - outSize)) {
        // Most of the text put back, in a block of its own: what stays of
        // the cell's goes in around it there (a cut of most of megabytes
        // undone copies what the cut left, not what it took).
        QString whole = std::move(change.in).text(now.first(change.start), now.sliced(change.start + outSize));
        if (!EditStoredText(row - 2, column, 0, int(now.size()), whole))
            return std::nullopt;
        put = BlockStretch::Within(whole, change.start, change.start + putSize);
    } else {
        QString in = std::move(change.in).text();
        if (!EditStoredText(row - 2, column, int(change.start), int(outSize), in))
            return std::nullopt;
        put = BlockStretch::Of(std::move(in));
    }
    TableLB->InvalidateCell(row, column);
    setModified(true);
    if (row == ActiveCellRow && column == ActiveCellColumn)
        EnableTextEF(true, row, column);
    CellChange back;
    back.stretch = true;
    back.start = change.start;
    back.size = change.size - outSize + putSize;
    back.out = std::move(put);
    back.in = std::move(change.out);
    return back;
}

Variant TableEditorW::PutCellValue(int row, int column, const Variant &value)
{
    if (!InTable(row, column))
        return {};
    if (TableLB->ActiveEditor() && TableLB->editRow() == row && TableLB->editColumn() == column)
        TableLB->CloseEditor();
    const Variant replaced = CellValue(row, column);
    myTable_Editing->thisTable.set(row - 2, column, value);
    TableLB->InvalidateCell(row, column);
    setModified(true);
    if (row == ActiveCellRow && column == ActiveCellColumn)
        EnableTextEF(true, row, column);
    return replaced;
}

bool TableEditorW::TableLB_CellKeyDown(int row, int column, const QString &key)
{
    using namespace ListKeys;
    const auto endEdit = [this] {
        TableLB->CloseEditor();
        TableLB->setFocus(Qt::OtherFocusReason);
        return true;
    };
    // Escape ends the edit as Return does, keeping what was typed (Undo
    // takes it back), so that no key of a long edit is lost unasked.
    if (Is(key, kReturn) || Is(key, kEscape) || (Is(key, kTab) && row < 2))
        return endEdit();
    if (Is(key, kTab)) {
        if (ActiveCellRow < 2 || ActiveCellColumn < 0) {
            ActiveCellRow = row;
            ActiveCellColumn = column;
        }
        const int columns = TableLB->ColumnCount();
        const int last = TableLB->ListCount() - 1;
        // One pass over the table at most: a table of check boxes and objects has no stop.
        for (int steps = (last - 1) * columns; steps > 0; --steps) {
            if (ActiveCellColumn < columns - 1) {
                ++ActiveCellColumn;
            } else {
                ActiveCellRow = ActiveCellRow < last ? ActiveCellRow + 1 : 2;
                ActiveCellColumn = 0;
            }
            if (AllowTabToCell(ActiveCellRow - 2, ActiveCellColumn)) {
                TableLB->setListIndex(ActiveCellRow);
                TableLB->CloseEditor();
                selectAll(EditInPlace(ActiveCellRow, ActiveCellColumn));
                return true;
            }
        }
        ActiveCellRow = row;
        ActiveCellColumn = column;
        return endEdit();
    }
    // A key that types nothing (Home, End, with Ctrl or not) is the
    // field's, as in the text field beside the grid.
    if (isEditingKey(key) || row < 2 || key.isEmpty())
        return false;
    const Variant value = CellValue(row, column);
    if (value.type() == Variant::TypeInteger)
        return !(isDigit(key) || isSign(key));
    if (value.type() == Variant::TypeDouble)
        return !(isDigit(key) || isSign(key) || isDecimalPoint(key));
    return false;
}

bool TableEditorW::TableLB_KeyDown(const QString &key)
{
    using namespace ListKeys;
    bool consumed = false;
    bool scroll = false;
    if (Is(key, kLeft)) {
        consumed = scroll = ActiveCellColumn > 0;
        if (consumed)
            --ActiveCellColumn;
    } else if (Is(key, kRight)) {
        consumed = scroll = ActiveCellColumn < TableLB->ColumnCount() - 1;
        if (consumed)
            ++ActiveCellColumn;
    } else if (Is(key, kUp)) {
        consumed = true;
        if (ActiveCellRow > 2)
            --ActiveCellRow;
    } else if (Is(key, kDown)) {
        consumed = true;
        if (ActiveCellRow < TableLB->ListCount() - 1)
            ++ActiveCellRow;
    } else if (Is(key, kReturn)) {
        consumed = ActiveCellRow >= 2 && ActiveCellColumn >= 0 && editedAsText(ActiveValue());
        if (consumed)
            selectAll(EditInPlace(ActiveCellRow, ActiveCellColumn));
    }
    if (!consumed)
        return false;
    if (!Is(key, kReturn))
        TableLB->setListIndex(ActiveCellRow);
    if (scroll) {
        if (ActiveCellColumn < 1) {
            TableLB->setScrollPositionX(0);
        } else {
            const double w = ColumnWidthsSlider->value() / 1000.0 * (TableLB->width() - 16);
            TableLB->setScrollPositionX(int(ActiveCellColumn * int(w) - int(w) / 2.0));
        }
    }
    if (ActiveCellRow >= 2 && ActiveCellColumn >= 0 && InTable(ActiveCellRow, ActiveCellColumn)
        && editedAsText(ActiveValue()))
        EnableTextEF(true, ActiveCellRow, ActiveCellColumn);
    else
        EnableTextEF(false, -1, -1);
    TableLB->viewport()->update();
    return true;
}

QString TableEditorW::TableLB_CopiedText() const
{
    // The grid's current cell is in its first column: the cell picked is the
    // active cell, or in the names row the one clicked.
    const int row = TableLB->ListIndex();
    if (row == 1 && TableLB->cellClickedRow() == 1)
        return TableLB->model()->index(row, TableLB->cellClickedColumn()).data(Qt::EditRole).toString();
    return row >= 2 && row == ActiveCellRow ? DisplayText(CellValue(row, ActiveCellColumn)) : QString();
}

void TableEditorW::TableLB_CellAction(int row, int column)
{
    if (IsUpdating() || CellValue(row, column).type() != Variant::TypeBoolean)
        return;
    myTable_Editing->thisTable.set(row - 2, column, Variant(TableLB->CellCheck(row, column)));
    setModified(true);
}

bool TableEditorW::TableLB_DragReorderRows(int newPosition, int)
{
    const int dragged = TableLB->ListIndex();
    if (newPosition >= 2 && dragged >= 2 && myTable_Editing) {
        myTable_Editing->MoveRow(dragged - 2, newPosition - 2);
        RefreshWholeTable(false);
        ActiveCellRow = newPosition;
        TableLB->setListIndex(newPosition);
        setModified(true);
    }
    return true;
}

void TableEditorW::TableLB_Change() { DeleteB->setEnabled(TableLB->SelCount() > 0); }

void TableEditorW::TableLB_DataAvailable(const DataNotifierPtr &token)
{
    if (RefusedWhileBusy())
        return;
    const QString where = QStringLiteral("TableEditorW.TableLB.DataAvailable: ");
    if (!token || token->callerData.isNil()) {
        GlobalModule::xERROR(where + QStringLiteral("theData.callerData was Nil!"));
        return;
    }
    if (token->myData.isNil()) {
        GlobalModule::xERROR(where + QStringLiteral("theData.myData was Nil!"));
        return;
    }
    if (!Text::Equals(token->myMessageCaller, QStringLiteral("EditCell")))
        return;
    const auto cell = token->callerData.as<BaseXMLObj>();
    if (!cell) {
        GlobalModule::xERROR(where + QStringLiteral("theData.callerData was not a BaseXMLObj!"));
        return;
    }
    const auto edited = token->myData.as<BaseXMLObj>();
    if (!edited) {
        GlobalModule::xERROR(where + QStringLiteral("theData.myData was not a BaseXMLObj!"));
        return;
    }
    cell->Copy(edited);
    setModified(true);
    TableLB->viewport()->update();
}
