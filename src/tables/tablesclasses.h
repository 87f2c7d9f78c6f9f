#pragma once
// Start-up registration of the table classes with the XML class-tag registry.

namespace Tables {

// Registers "Table" (TableClass) and "MultiTable" (MultiTableClass), so that
// documents holding them can be read. Safe to call more than once.
void RegisterClasses();

} // namespace Tables
