#pragma once
// Installs this library's side of the hooks that lower libraries declare: the
// look-up of table files by name for table rolls, and the file-name fixer of
// the save dialogs. The application calls it once at start-up.

namespace Storage {

void installHooks();

} // namespace Storage
