// Large files read and written in slices from the event loop, with the
// import's progress line and Stop: the window keeps answering, its commands
// that would touch the table stay off meanwhile, and a save stopped or
// failed leaves the old file as it was.
#include "ui/tableeditor/tableeditorw.h"

#include "core/prompts.h"
#include "model/xmlpieces.h"
#include "model/xmlsteppedread.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"
#include "ui/controls/celltextfield.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/controls/utilitybutton.h"
#include "ui/controls/vl_listbox.h"
#include "ui/controls/vl_modellistbox.h"
#include "ui/tableeditor/gatherededit.h"
#include "ui/tableeditor/heldkeys.h"
#include "ui/tableeditor/slicedjob.h"
#include "ui/tableeditor/storedroom.h"
#include "ui/windows/afterdialogs.h"
#include "ui/windows/quitwindows.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <utility>

std::vector<std::shared_ptr<TableClass>> TableEditorW::TablesToWrite() const
{
    if (!myMultiTable_Editing)
        return {myTable_Editing};
    std::vector<std::shared_ptr<TableClass>> tables;
    const VariantListPtr all = myMultiTable_Editing->Tables(); // a new list: held while it is read
    for (const Variant &table : all->ListData)
        tables.push_back(table.as<TableClass>());
    return tables;
}

qint64 TableEditorW::CellsToWrite() const
{
    qint64 total = 0;
    for (const TablePtr &table : TablesToWrite())
        if (table)
            total += qint64(table->NumRows()) * table->NumColumns();
    return total;
}

qint64 TableEditorW::CellTextToWrite(qint64 limit) const
{
    qint64 total = 0;
    for (const TablePtr &table : TablesToWrite()) {
        if (!table)
            continue;
        const qint64 cells = table->repeatedChildren();
        for (qint64 i = 0; i < cells && total < limit; ++i)
            total += table->repeatedChildChars(i);
    }
    return total;
}

bool TableEditorW::RefusedWhileBusy()
{
    if (!Busy())
        return false;
    Prompts::MsgBox_vl(QStringLiteral("The table is being imported, read or saved: the change was not made."));
    return true;
}

void TableEditorW::HoldControls(bool held)
{
    if (!held) {
        for (const QPointer<QWidget> &control : mHeldControls)
            if (control)
                control->setEnabled(true);
        mHeldControls.clear();
        const QWidget *focus = QApplication::focusWidget();
        if (!focus || focus->window() == this) {
            if (mEditBeforeHold)
                ResumeInPlaceEdit(*mEditBeforeHold);
            else if (mFocusBeforeHold && mFocusBeforeHold->isVisible())
                mFocusBeforeHold->setFocus(Qt::OtherFocusReason);
            else if (mFocusInGridBeforeHold)
                TableLB->setFocus(Qt::OtherFocusReason);
        }
        TableLB->KeepEditor(false); // closes it, when the keys went elsewhere meanwhile
        mFocusBeforeHold = nullptr;
        mFocusInGridBeforeHold = false;
        mEditBeforeHold.reset();
        mStoredRoom->resume();
        RefreshMenusIfFront(); // Save and Save As, and their keys, again
        return;
    }
    QWidget *focus = QApplication::focusWidget();
    mFocusBeforeHold = focus && focus->window() == this ? focus : nullptr;
    // A window opening on a large file has no control with the keys yet:
    // they go to the grid once it is read, as after a small file's opening.
    mFocusInGridBeforeHold = focus ? focus == TableLB || TableLB->isAncestorOf(focus) : mOpening;
    // After a save the table is the one edited still: typing goes on in the
    // cell, and the editor stays open meanwhile, so that its Undo still
    // takes back what was typed before. (A read replaces the table.)
    mEditBeforeHold = mSaving ? InPlaceEditWithKeys() : std::nullopt;
    TableLB->KeepEditor(mEditBeforeHold.has_value());
    // A long cell's text given its room meanwhile would count as a change of
    // the table under a save.
    mStoredRoom->pause();
    // The keys typed are kept for the table as it is after the save or the
    // read, and change nothing under either.
    mHeldKeys->hold();
    const std::initializer_list<QWidget *> controls{TableLB, AddB, DeleteB, MenuB, TextEF, ReorderColumnsLB,
                                                    ReorderOkB, ReorderCancelB, CurrentTablePB, curTableNameEF};
    for (QWidget *control : controls) {
        if (control && control->isEnabled()) {
            control->setEnabled(false);
            mHeldControls.emplace_back(control);
        }
    }
    RefreshMenusIfFront();
}

std::optional<TableEditorW::HeldEdit> TableEditorW::InPlaceEditWithKeys() const
{
    QWidget *editor = TableLB->ActiveEditor();
    const QWidget *focus = QApplication::focusWidget();
    if (!editor || !focus || (focus != editor && !editor->isAncestorOf(focus)))
        return std::nullopt;
    HeldEdit edit{TableLB->editRow(), TableLB->editColumn()};
    if (const QLineEdit *line = TableLB->ActiveCell()) {
        edit.caret = line->cursorPosition();
        const int start = line->hasSelectedText() ? line->selectionStart() : edit.caret;
        edit.anchor = edit.caret == start ? start + int(line->selectedText().size()) : start;
    } else if (const auto *field = qobject_cast<const CellTextField *>(editor)) {
        edit.anchor = field->selectionStart();
        edit.caret = edit.anchor + field->selectionLength();
    }
    return edit;
}

void TableEditorW::ResumeInPlaceEdit(const HeldEdit &edit)
{
    if (edit.row >= TableLB->ListCount() || edit.column >= TableLB->ColumnCount())
        return;
    QWidget *editor = TableLB->ActiveEditor();
    if (editor && TableLB->editRow() == edit.row && TableLB->editColumn() == edit.column)
        editor->setFocus(Qt::OtherFocusReason); // kept open through the save
    else
        editor = EditInPlace(edit.row, edit.column);
    if (auto *line = qobject_cast<QLineEdit *>(editor); line && edit.anchor == edit.caret)
        line->setCursorPosition(edit.caret);
    else if (line)
        line->setSelection(edit.anchor, edit.caret - edit.anchor);
    else if (auto *field = qobject_cast<CellTextField *>(editor))
        field->setSelection(std::min(edit.anchor, edit.caret), std::abs(edit.caret - edit.anchor));
    else
        TableLB->setFocus(Qt::OtherFocusReason);
}

void TableEditorW::EndFileJob()
{
    mFileJob->deleteLater();
    mFileJob = nullptr;
    mSaving = false;
    mGathered->setHeld(false);
    HoldControls(false);
}

bool TableEditorW::StartSlicedRead(const QString &tableName)
{
    std::shared_ptr<XMLmodule::SteppedFileRead> read = XMLmodule::SteppedFileRead::Open(myFile_Edit, Variant());
    if (!read)
        return false;
    mFileJob = new SlicedJob(
        this, QStringLiteral("Opening"),
        [this, read] {
            const bool more = read->Step();
            mFileJob->setProgress(read->Done(), read->Total());
            return more;
        },
        [this, read, tableName](bool stopped) {
            EndFileJob();
            const bool taken =
                !stopped && read->Succeeded() && TakeFileElements(std::move(read->Elements()), tableName);
            if (!InTable(ActiveCellRow, ActiveCellColumn))
                EnableTextEF(false, -1, -1);
            bool closing = false;
            if (mOpening) {
                mOpening = false;
                closing = !taken;
                if (taken)
                    ShowOpenedFile();
                else // nothing to show: the editor goes, once this handler is over
                    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            }
            emit FileReadEnded(taken);
            // Last, on the table as read (or as it was, when the read
            // failed): the keys typed meanwhile act on what the user sees.
            if (closing)
                mHeldKeys->discard();
            else
                mHeldKeys->release();
        });
    HoldControls(true);
    // Read from the event loop: the window that opens shows first.
    mFileJob->startLater();
    return true;
}

bool TableEditorW::StartSlicedSave(std::vector<std::pair<QString, Variant>> values)
{
    // The file is opened first, so that one that cannot be written is told
    // at once; the values are taken once the keys typed are in the table.
    std::shared_ptr<XMLmodule::SteppedValuesWrite> write = XMLmodule::SteppedValuesWrite::OpenFile(myFile_Edit);
    if (!write)
        return false;
    const FolderItemPtr file = myFile_Edit;
    // From here what is gathered is applied by the save's steps alone: the
    // progress line made and the controls held apply nothing.
    const bool waits = mGathered->waitsForCopy();
    mGathered->setHeld(true);
    auto taken = std::make_shared<std::vector<std::pair<QString, Variant>>>(std::move(values));
    mFileJob = new SlicedJob(
        this, QStringLiteral("Saving"),
        [this, write, taken] {
            if (!write->HasBegun()) {
                // The cell's copy goes on here (its timer is held with the
                // controls), a slice a step, until the keys go in cheaply.
                if (mGathered->waitsForCopy()) {
                    mStoredRoom->copySlice();
                    return true;
                }
                mGathered->flush();
                write->Begin(std::exchange(*taken, {}));
            }
            const bool more = write->Step();
            mFileJob->setProgress(write->Done(), write->Total());
            return more;
        },
        [this, write, file](bool stopped) {
            EndFileJob();
            // A save stopped before its end never reaches the file's place:
            // the old file stays. Once in place, a stop only lets go of the
            // old file's room at once.
            write->Stop();
            const bool saved = write->Succeeded();
            if (!saved && stopped)
                Prompts::MsgBox_vl(QStringLiteral("The file ") + file->Name()
                                   + QStringLiteral(" was not saved: the save was stopped."));
            if (saved) {
                if (mSavingAs && myMultiTable_Editing)
                    myMultiTable_Editing->mFile = myFile_Edit;
                FileWritten(true);
            } else if (mSavingAs) {
                myFile_Edit = mFileBeforeSaveAs; // a failed write keeps the file the editor had
            }
            mSavingAs = false;
            mFileBeforeSaveAs = nullptr;
            // A quit that waited goes on however the save ended: a table
            // still changed is asked about.
            const bool close = saved && mCloseWhenSaved;
            const bool quit = mQuitWhenSaved;
            mCloseWhenSaved = false;
            mQuitWhenSaved = false;
            emit FileSaveEnded(saved);
            // Not under a dialog open meanwhile, which may belong to the
            // window.
            if (close)
                AfterDialogs::Run(this, [this] { QWidget::close(); });
            if (quit)
                QuitWindows::QuitAgain();
            // Last, on the table as saved and marked so: the keys change it
            // after the save. A window that closes takes them along.
            if (close)
                mHeldKeys->discard();
            else
                mHeldKeys->release();
        });
    mSaving = true;
    HoldControls(true);
    // Waiting for the copy, the key's turn ends first, the cell as it was.
    if (waits)
        mFileJob->startLater();
    else
        mFileJob->start();
    return true;
}
