// The cell text field beside the grid, the sub-table selector and the
// sub-table name field above it.
#include "ui/tableeditor/tableeditorw.h"

#include "core/globalconstants.h"
#include "core/globalmodule.h"
#include "core/prompts.h"
#include "platform/spareblocks.h"
#include "platform/text.h"
#include "platform/textdifference.h"
#include "platform/textstart.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"
#include "ui/controls/celllineedit.h"
#include "ui/controls/celltextfield.h"
#include "ui/controls/listkeys.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/controls/vl_modellistbox.h"
#include "ui/tableeditor/cellnumbers.h"
#include "ui/tableeditor/gatherededit.h"
#include "ui/tableeditor/storedroom.h"
#include "ui/tableeditor/tablegridmodel.h"
#include "ui/windows/editfieldhelpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <utility>

namespace {

// What the field shows of a long cell when it cannot edit it: why, then at
// most chars characters of its start, each line cut to lineChars.
QString longCellView(const QString &text, qsizetype chars, qsizetype lineChars)
{
    const QString start = TextStart::Cut(text, chars);
    return QStringLiteral("(This cell holds %1 characters, too many to edit here, or a line too long: only its "
                          "start is shown. Its whole text is kept.)\n\n")
               .arg(text.size())
           + TextStart::Lines(start, start.size() + 1, lineChars, u'\n').text;
}

} // namespace

bool TableEditorW::IsLongText(const QString &text) const
{
    return text.size() > LongCellChars || TextStart::HasLineOver(text, LongCellLineChars);
}

bool TableEditorW::IsLongInPlace(const QString &text) const
{
    return (EditsLongCells() && text.size() > InPlaceLineChars) || IsLongText(text);
}

bool TableEditorW::IsLongBeside(const QString &text) const
{
    if (IsLongText(text))
        return true;
    return EditsLongCells() && (text.size() > BesideChars || TextStart::HasLineOver(text, BesideLineChars));
}

bool TableEditorW::IsLongInsert(const QString &text, int start, int length, const QString &inserted) const
{
    // Too many characters is told by the count alone, without making megabytes.
    if (text.size() - length + inserted.size() > LongCellChars)
        return true;
    return IsLongText(QString(text).replace(start, length, inserted));
}

bool TableEditorW::IsLongCell(int row, int column) const
{
    return IsLongText(GridModel->index(row, column).data(Qt::EditRole).toString());
}

bool TableEditorW::EditsLongCells() { return CellTextField::CanMake(); }

bool TableEditorW::ShowAsLongCellLater(const Variant &stored, int row, int column)
{
    if (EditsLongCells() || stored.type() != Variant::TypeString || !IsLongText(stored.toString()))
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

CellTextField *TableEditorW::EditLongInPlace(int row, int column)
{
    mSwitchingInPlace = TableLB->ActiveEditor() && TableLB->editRow() == row && TableLB->editColumn() == column;
    CellTextField *field = TableLB->EditCellWith(row, column, CellTextField::Make(TableLB->viewport(), true));
    mSwitchingInPlace = false;
    if (!field)
        return nullptr;
    NoteInPlaceBegun(row, column);
    GiveCellRoom(row - 2, column);
    ShareCellCopy(field, row - 2, column);
    return field;
}

QString TableEditorW::InPlaceText() const
{
    if (const QLineEdit *line = TableLB->ActiveCell())
        return line->text();
    if (const auto *field = qobject_cast<const CellTextField *>(TableLB->ActiveEditor()))
        return field->text();
    return {};
}

bool TableEditorW::TableLB_CellInserting(int row, int column, const QString &inserted)
{
    const QLineEdit *line = TableLB->ActiveCell();
    if (!line || !EditsLongCells() || row < 1)
        return false;
    const QString before = line->text();
    const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    const int length = int(line->selectedText().size());
    if (before.size() - length + inserted.size() <= InPlaceLineChars && !IsLongInsert(before, start, length, inserted))
        return false;
    const QString begun = BegunText(line);
    CellTextField *field = EditLongInPlace(row, column);
    if (!field)
        return false;
    LoadFromBegun(field, begun, before);
    field->setSelection(start, length);
    field->insert(inserted);
    return true;
}

bool TableEditorW::TextEF_Inserting(const QString &inserted)
{
    if (!LongEF || IsUpdating() || TextEF->isReadOnly() || TableLB->ListIndex() < 2
        || !InTable(ActiveCellRow, ActiveCellColumn))
        return false;
    const QString before = TextEF->toPlainText();
    const QTextCursor cursor = TextEF->textCursor();
    const int start = cursor.selectionStart();
    const int length = cursor.selectionEnd() - start;
    if (!IsLongInsert(before, start, length, inserted) && !IsLongBeside(QString(before).replace(start, length, inserted)))
        return false;
    ShowLongEF(TextEFBegun(), before, start, length, true);
    LongEF->insert(inserted);
    return true;
}

QString TableEditorW::TextEFBegun() const
{
    if (mTextEFBegunTable == myTable_Editing.get() && mTextEFBegunRow == ActiveCellRow
        && mTextEFBegunColumn == ActiveCellColumn)
        return mTextEFBegun;
    return TextEF->toPlainText(); // no older text known: the undo starts here
}

QString TableEditorW::BegunText(const QLineEdit *line)
{
    const auto *cell = qobject_cast<const CellLineEdit *>(line);
    return cell ? cell->OpenedWith : line->text();
}

void TableEditorW::LoadFromBegun(CellTextField *field, const QString &begun, const QString &text)
{
    field->setText(begun);
    const std::optional<TextDifference> difference = TextDifference::Between(begun, text);
    if (!difference)
        return;
    const auto edited = std::exchange(field->TextEdited, nullptr);
    const auto changed = std::exchange(field->TextChanged, nullptr);
    field->setSelection(int(difference->start), int(difference->removed));
    field->insert(text.mid(difference->start, difference->inserted));
    field->TextEdited = edited;
    field->TextChanged = changed;
}

void TableEditorW::GiveCellRoom(int row, int column)
{
    // A text with room is the cell's own already, whoever shares it: a field
    // makes a copy of its own and lets go of it, and the note of an edit in
    // place holds none of it. A copy made for the cell again was a third
    // whole copy of megabytes.
    const QString *stored = myTable_Editing ? myTable_Editing->thisTable.at(row, column).stringIf() : nullptr;
    if (!stored || !StoredRoom::HasRoom(*stored))
        mStoredRoom->start(myTable_Editing, row, column);
}

void TableEditorW::ShareCellCopy(CellTextField *field, int row, int column)
{
    if (mStoredRoom->isCopying(myTable_Editing.get(), row, column)) {
        if (mCopyFollower && mCopyFollower != field)
            mCopyFollower->holdOwnCopy(false);
        mCopyFollower = field;
        field->holdOwnCopy(true);
        return;
    }
    if (const QString *stored = myTable_Editing ? myTable_Editing->thisTable.at(row, column).stringIf() : nullptr)
        field->shareEqualText(*stored, *stored);
}

void TableEditorW::ShowLongEF(const QString &begun, const QString &text, int start, int length, bool focus)
{
    StartUpdating();
    LongEF->setGeometry(TextEF->rect());
    LoadFromBegun(LongEF, begun, text);
    LongEF->setSelection(start, length);
    LongEF->show();
    LongEF->raise();
    // Whatever gives the text field the focus gives it to the field over it.
    TextEF->setFocusProxy(LongEF);
    EndUpdating();
    GiveCellRoom(ActiveCellRow - 2, ActiveCellColumn);
    ShareCellCopy(LongEF, ActiveCellRow - 2, ActiveCellColumn);
    if (focus)
        LongEF->setFocus(Qt::OtherFocusReason);
}

void TableEditorW::FollowInLongEF(int row, int column, int start, int removed, const QString &inserted)
{
    if (!LongEF || row != ActiveCellRow || column != ActiveCellColumn || mLongEFWaitsForEdit)
        return;
    // The field keeps a text of its own: following here costs a copy of the
    // whole text at the first change and of each change after. Over a
    // megabyte that holds the window as long as the edit itself (or longer),
    // so the field says it shows the text once the edit ends, and does then.
    if (CellValue(row, column).toString().size() > kFollowedChars || removed > kFollowedChars) {
        WaitForEditInPlace();
        return;
    }
    if (LongEF->isHidden()) {
        // Made long by this edit: shown whole once, then followed.
        EnableTextEF(true, row, column);
        return;
    }
    // The change alone, as the field over the cell names it: the text is
    // not loaded again per key. The table has it already.
    StartUpdating();
    LongEF->setSelection(start, removed);
    LongEF->insert(inserted);
    EndUpdating();
}

bool TableEditorW::FollowInTextEF(int row, int column)
{
    if (row != ActiveCellRow || column != ActiveCellColumn || !TextEF->isEnabled() || TextEF->isReadOnly()
        || (LongEF && !LongEF->isHidden()) || mLongEFWaitsForEdit || mTextEFBegunTable != myTable_Editing.get()
        || mTextEFBegunRow != row || mTextEFBegunColumn != column)
        return false;
    const Variant value = ActiveValue();
    const int kind = value.type();
    if (kind != Variant::TypeInteger && kind != Variant::TypeDouble && kind != Variant::TypeString)
        return false;
    const QString text = DisplayText(value);
    const QString shown = TextEF->toPlainText();
    if (IsLongBeside(text) || shown.size() != TextEF->document()->characterCount() - 1)
        return false;
    const std::optional<TextDifference> difference = TextDifference::Between(shown, text);
    if (!difference)
        return true; // the same text
    // A line break, or a character the field's document takes for a
    // frame's edge, counts otherwise there: those load the text whole.
    const auto plain = [](QStringView part) {
        return std::ranges::none_of(part, [](QChar c) {
            return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
                   || c == QChar::ObjectReplacementCharacter || (c.unicode() >= 0xFDD0 && c.unicode() <= 0xFDEF);
        });
    };
    const QStringView removed = QStringView(shown).mid(difference->start, difference->removed);
    const QStringView inserted = QStringView(text).mid(difference->start, difference->inserted);
    if (!plain(removed) || !plain(inserted))
        return false;
    StartUpdating();
    // As a load leaves it: nothing of it to undo in the field.
    QTextDocument *document = TextEF->document();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.setPosition(int(difference->start));
    cursor.setPosition(int(difference->start + difference->removed), QTextCursor::KeepAnchor);
    cursor.insertText(inserted.toString());
    document->setUndoRedoEnabled(true);
    mTextEFBegun = QString(text.constData(), text.size());
    EndUpdating();
    return true;
}

void TableEditorW::WaitForEditInPlace()
{
    mLongEFWaitsForEdit = true;
    // The keys gathered wait for the cell's copy in idle turns rather
    // than make it now.
    const GatheredEdit::Quiet quiet(*mGathered);
    StartUpdating();
    HideLongEF();
    TextEF->setReadOnly(true);
    GlobalModule::SetText_NoUndo(TextEF, QStringLiteral("(This cell is being edited in place: its text shows "
                                                       "here once the edit ends.)"));
    EndUpdating();
}

void TableEditorW::HideLongEF()
{
    if (!LongEF || LongEF->isHidden())
        return;
    const bool focus = LongEF->hasFocus();
    TextEF->setFocusProxy(nullptr);
    LongEF->hide();
    LongEF->setText(QString());
    if (focus)
        TextEF->setFocus(Qt::OtherFocusReason);
}

void TableEditorW::EnableTextEF(bool enable, int, int)
{
    mLongEFWaitsForEdit = false;
    StartUpdating();
    TextEF->setReadOnly(false);
    bool showLong = false;
    if (enable) {
        TextEF->setEnabled(true);
        const Variant value = ActiveValue();
        const int kind = value.type();
        if (kind == Variant::TypeInteger || kind == Variant::TypeDouble || kind == Variant::TypeString) {
            const QString text = DisplayText(value);
            if (!IsLongBeside(text)) {
                GlobalModule::SetText_NoUndo(TextEF, text);
                // A copy of its own: a cell cut short keeps its long text's
                // block for the next, which the text kept here would hold.
                mTextEFBegun = QString(text.constData(), text.size());
                mTextEFBegunTable = myTable_Editing.get();
                mTextEFBegunRow = ActiveCellRow;
                mTextEFBegunColumn = ActiveCellColumn;
            } else if (LongEF) {
                showLong = true;
                GlobalModule::SetText_NoUndo(TextEF, QString());
                ShowLongEF(text, text, 0, 0, LongEF->hasFocus());
            } else {
                TextEF->setReadOnly(true);
                GlobalModule::SetText_NoUndo(TextEF, longCellView(text, LongCellChars, LongCellLineChars));
            }
        } else {
            showLong = LongEF && !LongEF->isHidden(); // the text is left as it is
        }
    } else {
        TextEF->setEnabled(false);
        GlobalModule::SetText_NoUndo(TextEF, QString());
    }
    if (!showLong)
        HideLongEF();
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

bool TableEditorW::StoreTypedText(const QString &text)
{
    mGathered->flush();
    const Variant stored = TypedValue(ActiveValue(), text);
    if (stored.isNil())
        return false;
    myTable_Editing->thisTable.set(ActiveCellRow - 2, ActiveCellColumn, stored);
    TableLB->InvalidateCell(ActiveCellRow, ActiveCellColumn);
    setModified(true);
    ShowAsLongCellLater(stored, ActiveCellRow, ActiveCellColumn);
    return true;
}

void TableEditorW::TextEF_TextChange()
{
    // A long cell's view is never written back over its text, nor the text
    // under the field for long cells.
    if (IsUpdating() || TextEF->isReadOnly() || (LongEF && !LongEF->isHidden()) || TableLB->ListIndex() < 2
        || !InTable(ActiveCellRow, ActiveCellColumn))
        return;
    const QString text = TextEF->toPlainText();
    if (!StoreTypedText(text) || !LongEF || !IsLongBeside(text))
        return;
    // Typed long: the keys that follow go on in the field for long cells.
    const QTextCursor cursor = TextEF->textCursor();
    ShowLongEF(TextEFBegun(), text, cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(),
               TextEF->hasFocus());
    // The short field is drawn under the long one with each of its paints:
    // left holding the long text, it laid out thousands of characters per key.
    GlobalModule::SetText_NoUndo(TextEF, QString());
}

void TableEditorW::LongEF_TextChange()
{
    if (IsUpdating() || LongEF->isHidden() || TableLB->ListIndex() < 2 || !InTable(ActiveCellRow, ActiveCellColumn))
        return;
    StoreTypedText(LongEF->text());
}

bool TableEditorW::EditStoredText(int row, int column, int start, int removed, const QString &inserted)
{
    CellGrid &cells = myTable_Editing->thisTable;
    const QString *stored = cells.at(row, column).stringIf();
    if (!stored || start < 0 || removed < 0 || start > stored->size() - removed)
        return false;
    // The whole text replaced (a cut, a paste or a key over all, their undo)
    // by a short one goes into the block the cell holds, its own with room.
    // A long one is kept as it is, shared with the field and its undo
    // record, and the block the cell held is kept for the cell's copy of it
    // with room, made in idle turns (or at the next edit) into pages touched
    // already: copying megabytes in here made the undo or redo wait as long
    // again, and into a fresh block several times as long.
    if (start == 0 && removed == stored->size()) {
        QString text = *stored;
        cells.set(row, column, Variant());
        if (!text.isDetached() || inserted.size() > text.capacity() || inserted.size() >= SpareBlocks::kLeast) {
            mStoredRoom->keep(text);
            cells.set(row, column, Variant(inserted));
            mStoredRoom->start(myTable_Editing, row, column);
            return true;
        }
        text.resize(0);
        text.append(inserted);
        cells.set(row, column, Variant(std::move(text)));
        return true;
    }
    mStoredRoom->finish(myTable_Editing.get(), row, column);
    // A field still reading the text, which has room for the edit, makes
    // its own copy now: the edit goes on where the text lies.
    if (const QString *held = cells.at(row, column).stringIf();
        !held->isDetached() && held->size() - removed + inserted.size() <= held->capacity())
        LetFieldsGoOf(*held);
    QString text = *cells.at(row, column).stringIf();
    cells.set(row, column, Variant());
    // Its only holder now, the text changes where it lies. Shared still (a
    // field loaded with it) or full, what stays of it is copied once with
    // room to grow (a paste of megabytes undone copies none of them).
    const qsizetype size = text.size() - removed + inserted.size();
    if (!text.isDetached() || size > text.capacity())
        text = mStoredRoom->edited(std::exchange(text, QString()), start, removed, inserted);
    else
        text.replace(start, removed, inserted);
    cells.set(row, column, Variant(std::move(text)));
    return true;
}

void TableEditorW::LetFieldsGoOf(const QString &text)
{
    const QString held = text; // the fields may hold the cell's copy alone
    if (auto *field = qobject_cast<CellTextField *>(TableLB->ActiveEditor()))
        field->letGoOf(held);
    if (LongEF)
        LongEF->letGoOf(held);
}

bool TableEditorW::EditStoredTextSoon(int row, int column, int start, int removed, const QString &inserted)
{
    if (!mGathered->isFor(myTable_Editing.get(), row, column))
        mGathered->flush();
    const QString *stored = myTable_Editing->thisTable.at(row, column).stringIf();
    const qsizetype size = stored ? stored->size() + mGathered->growth() : 0; // as the text reads now
    if (!stored || start < 0 || removed < 0 || start > size - removed
        || (mGathered->isEmpty() && stored->size() < GatheredEditChars)) {
        mGathered->flush();
        return EditStoredText(row, column, start, removed, inserted);
    }
    mGathered->add(myTable_Editing, row, column, {start, removed, inserted});
    return true;
}

void TableEditorW::LongEF_TextEdited(int start, int removed, const QString &inserted)
{
    if (IsUpdating() || LongEF->isHidden() || TableLB->ListIndex() < 2 || !InTable(ActiveCellRow, ActiveCellColumn))
        return;
    if (!EditStoredTextSoon(ActiveCellRow - 2, ActiveCellColumn, start, removed, inserted)) {
        StoreTypedText(LongEF->text());
        return;
    }
    TableLB->InvalidateCell(ActiveCellRow, ActiveCellColumn);
    setModified(true);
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
