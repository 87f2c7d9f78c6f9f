#pragma once
// The two roads into the loot splitter from the Loot menu: the Add Loot
// prompt's reply, which makes a new loot bound to its file in the Loot
// folder of "User_Data", and the loot-file items, which read a loot file and
// open it. Neither road binds a window to a file it could not read or to a
// file that exists or is open already: each refusal is a console message.
#include "loot/lootclass.h"

#include "model/vl_datanotifier.h"

namespace LootModule {

// The reply of the Add Loot prompt ("NewLoot").
void Call_DataAvailable(const DataNotifierPtr &token);
// The loot of a loot file, or nil after a console message (missing,
// unreadable, not XML, or holding no loot).
LootPtr ReadLootFile(const FolderItemPtr &file);
// Brings forward the window that edits the file, or reads the file and
// opens it in the loot editor.
void OpenLootFile(const FolderItemPtr &file);

} // namespace LootModule
