#pragma once
// What the rest of the program reaches of the script editor, for the
// application to install: scripts opened in a document window or a dialog,
// the Customize menu's new, edit and run commands, and the highlighted
// preview of a script.
#include "platform/folderitem.h"

#include <QRect>
#include <QString>
#include <memory>

class EditingDialogWindow;
class EditingDocumentWindow;
class QPainter;
class ScriptDataClass;
class vl_DataNotifier;

namespace ScriptEditorInstall {

// A document window holding a new pane set up for the script (null: read
// from file) and the file (null: untitled), shown.
EditingDocumentWindow *OpenDocument(const std::shared_ptr<ScriptDataClass> &script, const FolderItemPtr &file);
// A dialog with a pane for the script; OK and Apply answer the token.
EditingDialogWindow *OpenDialog(const std::shared_ptr<ScriptDataClass> &script,
                                const std::shared_ptr<vl_DataNotifier> &token);
// The script file in its document window, or the window already showing it.
void OpenFile(const FolderItemPtr &file);
// A new, unsaved "Menu" script.
void NewGeneralScript();
// Reads the script file and runs it under name; True when it compiled.
bool RunScriptFile(const FolderItemPtr &file, const QString &name);
// The text coloured by the shipped definition in "SmallSystem" 9, drawn into area.
void DrawHighlightedText(QPainter &painter, const QString &text, const QRect &area);

} // namespace ScriptEditorInstall
