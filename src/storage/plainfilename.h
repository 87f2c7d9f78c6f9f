#pragma once
// File names that arrive from dice expressions, scripts, data files or peers
// must stay inside the folder they are looked up in. Every child-by-name step
// of this library goes through PlainFileName, so "/", "\" and ".." can never
// lead out of a data folder.
#include <QString>

namespace FileNames_PathsModule {

// The last component of the name after any "/" or "\"; the empty text when
// nothing usable is left ("", ".", "..").
QString PlainFileName(const QString &name);

} // namespace FileNames_PathsModule
