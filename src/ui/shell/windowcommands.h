#pragma once
// The items that only a window in front or its focused control acts on:
// printing note items, the Find commands, a new note item, the Text
// commands, and Cut, Copy, Paste, Clear and Select All. Nothing else handles
// them, so a menu enabling starts each one disabled and only a handler that
// will act on it enables it; where nothing acts on them (no field has the
// focus, a list that passes them to no one) they stay off rather than doing
// nothing.
class QAction;

namespace WindowCommands {

bool OnlyThroughHandler(const QAction *item);

} // namespace WindowCommands
