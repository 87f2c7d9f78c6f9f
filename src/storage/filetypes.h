#pragma once
// Opening a data file in the window its header asks for, and finding a window
// that already shows a file. The windows belong to libraries built on this
// one: each installs the opener of its kind of window when it lands. A file
// whose kind of window is not installed is treated as a file of unknown type.
#include "platform/folderitem.h"
#include "platform/variant.h"

#include <functional>

namespace FileTypeModule {

// The kinds of window a data file opens in.
enum class DataWindow {
    TableEditor,    // "TableFile" and "MultiTableFile": TableEditorW on the file, no sub-table named
    Note,           // "NoteFile": NoteW on the file
    ScriptDocument, // "ScriptFile": a BaseDocumentWindow holding a ScriptEditor_Container
};
using WindowOpener = std::function<void(const FolderItemPtr &file)>;
// Installs the opener of a kind of window; an empty one uninstalls it.
void SetWindowOpener(DataWindow kind, WindowOpener opener);

// Opens a data file in its window, or every data file inside a folder at any
// depth (invisible items skipped). parent goes to the header reader. A file
// already shown is brought to the front; a file that is not a data file, or
// has no header, is ignored without a message.
void OpenFile(const FolderItemPtr &file, const Variant &parent);

// True when a note window, table editor or HTML viewer shows the file (path
// compared without letter case); that window is then brought to the front.
bool CheckIfWindowIsAlreadyOpen(const FolderItemPtr &file);

} // namespace FileTypeModule
