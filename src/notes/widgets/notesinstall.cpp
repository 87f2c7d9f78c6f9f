/*
 * Opens note windows and gives the program its way to them. installHooks hands the same
 * OpenNoteFile to the file types and to the shell, so it has to run before either is asked for a
 * note.
 */
#include "notes/widgets/notesinstall.h"

#include "notes/noteclass.h"
#include "notes/widgets/notew.h"
#include "storage/filetypes.h"
#include "ui/shell/shellhooks.h"

namespace Notes {

void OpenNoteFile(const FolderItemPtr &file)
{
    if (!file || FileTypeModule::CheckIfWindowIsAlreadyOpen(file))
        return;
    auto *window = new NoteW(file);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->showInFront();
}

NoteW *NewNoteWindow()
{
    auto *window = new NoteW();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->showInFront();
    // The window deletes itself on closing, so the pointer holds only until then.
    return window;
}

void installHooks()
{
    NoteClass::RegisterClassTag();
    FileTypeModule::SetWindowOpener(FileTypeModule::DataWindow::Note, OpenNoteFile);
    ShellHooks::Get().documents.OpenNote = OpenNoteFile;
}

} // namespace Notes
