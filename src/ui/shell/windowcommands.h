#pragma once
// The items that only a window in front acts on: printing note items, the
// Find commands, a new note item, the Text commands. Nothing else handles
// them, so a menu enabling starts each one disabled and only a handler that
// will act on it enables it; with no such window in front they stay off
// rather than doing nothing.
class QAction;

namespace WindowCommands {

bool OnlyThroughHandler(const QAction *item);

} // namespace WindowCommands
