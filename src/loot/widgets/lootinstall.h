#pragma once
// Joins the loot splitter to the program: the class tags of its records,
// the "NewLoot" reply route, the Loot menu's loot-file items and the
// editors that the records open (the loot editor in a document window or
// a dialog, the item, member and split panes in dialogs).
class BaseDocumentWindow;
class BaseDialogWindow;

namespace Loot {

void installHooks();

} // namespace Loot
