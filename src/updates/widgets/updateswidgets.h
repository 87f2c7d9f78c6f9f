#pragma once
// Gives the updater its windows: the update window for every check and the
// installer, and a progress window for the scan of the data folder.
namespace UpdatesWidgets {

void Install();

} // namespace UpdatesWidgets
