/*
 * Fills the program's hook tables with functions that make and show the table editor, the
 * generator and the dictionary editor, so that callers need not know those window classes. Install
 * only stores the functions; a window is made when its hook is called. A table file goes through
 * OpenFile, which looks among the open windows for an editor on the same path and makes a new one
 * only when there is none. Empty editors, text imports and table sets handed over in memory get a
 * new window each time. Nothing is remembered here: the list of open windows decides what counts
 * as open.
 */
#include "ui/tableeditor/tableeditorinstall.h"

#include "model/datanotifierroutes.h"
#include "model/editinghooks.h"
#include "platform/text.h"
#include "storage/filetypes.h"
#include "storage/openwindows.h"
#include "tables/multitableclass.h"
#include "ui/controls/vl_modellistbox.h"
#include "ui/shell/shellhooks.h"
#include "ui/tableeditor/dicteditorw.h"
#include "ui/tableeditor/generatorw.h"
#include "ui/tableeditor/tableeditorw.h"

namespace TableEditorInstall {

namespace {

// Finds the editor by path, not by file object. The search runs from front to back, so of several
// editors on one file the foremost is taken. Editors without a file, such as a new one, are passed
// over.
TableEditorW *openEditorOf(const FolderItemPtr &file)
{
    if (!file)
        return nullptr;
    for (OpenWindow *window : OpenWindows::instance().frontToBack()) {
        auto *editor = dynamic_cast<TableEditorW *>(window);
        if (editor && editor->myFile_Edit && Text::Equals(editor->myFile_Edit->AbsolutePath(), file->AbsolutePath()))
            return editor;
    }
    return nullptr;
}

bool showOpenEditor(const FolderItemPtr &file, const QString &tableName)
{
    TableEditorW *editor = openEditorOf(file);
    if (!editor)
        return false;
    // False leaves out the updating bracket, so the selector's change handler is not muted and can
    // switch the table. With true only the menu entry would move. A name that is not in the menu
    // selects index -1, which the handler ignores.
    if (!tableName.isEmpty())
        editor->SetCurrentTableMenu(tableName, false);
    editor->showInFront();
    return true;
}

void newEditor(bool makeFirst)
{
    auto *editor = new TableEditorW();
    editor->Constructor(makeFirst, makeFirst);
    editor->showInFront();
}

void importTextFile(const FolderItemPtr &textFile)
{
    // The signal is connected before the import is asked for, because a file that is refused emits
    // TextImportEnded(false) inside that very call.
    auto *editor = new TableEditorW();
    editor->Constructor(false, false);
    // Nothing imported (the reason is in the console, or the user stopped
    // it): the empty editor goes.
    QObject::connect(editor, &TableEditorW::TextImportEnded, editor, [editor](bool imported) {
        if (!imported)
            editor->close();
    });
    // The chosen file is read from the event loop: the turn in which the
    // file dialog closed and the editor was made and shown ends first.
    editor->ImportTextFile(textFile, false);
    // A refused file leaves neither a table nor a job, and its editor, closed already, must not be
    // shown again. A waiting import has a job and is shown with its progress.
    if (editor->myTable_Editing || editor->ImportJob())
        editor->showInFront();
}

void openMultiTable(const std::shared_ptr<MultiTableClass> &tables, const std::shared_ptr<GeneralinfoClass> &header,
                    const QString &titleName, const QString &tableName, const FolderItemPtr &file, bool modified,
                    const QString &saveLocation)
{
    auto *editor = new TableEditorW();
    editor->Constructor(tables, header, titleName, tableName, file);
    // Applied after the Constructor, and only ever to set the mark: false leaves the state the
    // Constructor gave.
    if (modified)
        editor->setModified(true);
    if (!saveLocation.isEmpty())
        editor->SetDefaultSaveLocation(saveLocation);
    editor->showInFront();
}

} // namespace

void OpenFile(const FolderItemPtr &file, const QString &tableName)
{
    if (showOpenEditor(file, tableName))
        return;
    auto *editor = new TableEditorW();
    // The window is shown only if the Constructor reports success; a file it turns down brings up
    // no empty editor.
    if (editor->Constructor(file, tableName))
        editor->showInFront();
}

void Install()
{
    ShellHooks::TableEditor &editor = ShellHooks::Get().tableEditor;
    editor.NewEditor = newEditor;
    editor.ImportTextFile = importTextFile;
    editor.OpenFile = OpenFile;
    editor.OpenMultiTable = openMultiTable;
    editor.ShowOpenEditor = showOpenEditor;

    ShellHooks::Generator &generator = ShellHooks::Get().generator;
    generator.Show = [](const std::shared_ptr<MultiTableClass> &tables) {
        auto *window = new GeneratorW();
        window->Show(tables);
    };
    generator.PerformRoll = [](QObject *window, const QString &text) {
        // The hook passes the window as a plain QObject. The cast gives null for a null pointer or
        // any other class, and the roll is then skipped.
        if (auto *generatorWindow = qobject_cast<GeneratorW *>(window))
            generatorWindow->PerformRoll(text);
    };

    FileTypeModule::SetWindowOpener(FileTypeModule::DataWindow::TableEditor,
                                    [](const FolderItemPtr &file) { OpenFile(file, QString()); });
    // The caller waits for this editor, so the window can live on the stack. The result is written
    // only after a confirmed Show; on cancel the caller's dictionary pointer stays as it was.
    EditingHooks::SetModalDictionaryEditor(
        [](const DictionaryPtr &dictionary, const QString &title, DictionaryPtr &result) {
            DictEditorW window;
            const bool ok = window.Show(dictionary, title);
            if (ok)
                result = window.GetResult();
            return ok;
        });
    EditingHooks::SetReplyDictionaryEditor([](const DataNotifierPtr &token, const QString &title) {
        // This one does not hold the caller up: the token goes with the window to carry the reply.
        // Nobody keeps the pointer, so the window deletes itself when closed.
        auto *window = new DictEditorW();
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->Show(token, title);
    });
    DataNotifierRoutes::SetWidgetRoute<VL_ModelListBox>(DataNotifierRoutes::Order::ModelListBox,
                                                        &VL_ModelListBox::SendData);
}

} // namespace TableEditorInstall
