#pragma once
// The default roll directives: the directive table (columns "Directive" and
// "Value") that every roll starts from, kept in the user's data set as the
// table file "DefaultDiceDirectives.xml" and re-read when that file changes,
// and the one rule by which a directive is applied to any directive table.
#include "platform/date.h"
#include "platform/variant.h"

#include <QString>
#include <memory>
#include <optional>

class GeneralinfoClass;
class TableClass;
using GeneralinfoPtr = std::shared_ptr<GeneralinfoClass>;
using TablePtr = std::shared_ptr<TableClass>;

namespace Cache_Directives {

inline const QString kFileName = QStringLiteral("DefaultDiceDirectives.xml");

// The shared default table (not a copy), loaded first when none is held.
TablePtr Directives_GetDefault();
// A new table with the built-in defaults only: ("", ""), ("Sort",
// "Descending"), ("SortMulti", "None").
TablePtr Directives_GetBlank();
// Checks the column names and adds each missing default; True when a row was
// added.
bool Directives_FillDefaultTable(const TablePtr &table);
// Applies one directive to the table, or to the roll or node it steers
// ("DoNotSend", "Template"); node may be nil.
void Directives_SetDirectiveValue(const TablePtr &table, const QString &name, const QString &value,
                                  const Variant &node);
// Writes the default table with its header and tells the open windows.
void Directives_Write();
// Brings the default table up to date with its file, building and writing
// the file from the defaults when there is no usable one.
void LoadCache_Directives();
// Forgets what is held, then loads.
void Initialize();
// Loads (the file is read only when it is newer than the copy held).
void UpdateSingleCache();

// What is held: the file's header and the modification date of the file the
// table was read from (none while the table was not read from it).
GeneralinfoPtr cache_Directives_GenInfo();
std::optional<Date> cache_Directives_LastMod();
// Drops everything held, as at start.
void Forget();

} // namespace Cache_Directives
