#pragma once
// What the rest of the program reaches of the notes: the class tag "Note",
// the note windows for note files and the Notes menu, and a new document.
#include <memory>

class FolderItem;
class NoteW;

namespace Notes {

// Registers "Note" with the codec and the openers of note files.
void installHooks();
// A note window on the file, or the window that already shows it.
void OpenNoteFile(const std::shared_ptr<FolderItem> &file);
// A new, empty note window, shown.
NoteW *NewNoteWindow();

} // namespace Notes
