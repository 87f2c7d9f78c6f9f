#pragma once
// Makes the table editor, the generator window and the dictionary editor
// reachable from the rest of the program: the shell's menu hooks, the opener
// of table files, the header editor of the data objects and the reply route
// of the editor's grid. Called once at start-up.
#include "platform/folderitem.h"

#include <QString>

namespace TableEditorInstall {

void Install();
// An editor on a table file showing the named sub-table, or the open one
// brought to the front. The dice roller's Edit Dice Set items use it.
void OpenFile(const FolderItemPtr &file, const QString &tableName);

} // namespace TableEditorInstall
