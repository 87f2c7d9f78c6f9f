#pragma once
// Rolls on tables named by file and sub-table: the way into random tables
// from dice expressions and scripts. While one outermost table roll is under
// way the module keeps the stack of the files being rolled on, so that a
// table term with an empty file name means the table being rolled on now, and
// a cache of the tables loaded, so that each file is read once per outermost
// roll. A table that rolls on itself stops at a fixed depth with a message.
#include "platform/dictionary.h"
#include "platform/variant.h"
#include "tables/tablehooks.h"

#include <QStringList>

namespace TableRolling {

// Deepest nesting of table rolls; beyond it a roll is refused as recursive.
constexpr int kMaxRollDepth = 64;

// Makes the stack and the cache new and empty. Called once at start-up.
void Initialize();

// Rolls on the table file of that name (empty: the table being rolled on),
// on its sub-table of that name when it is a multi-table. The empty roll of
// the caller's directives when no table is found; nil only while the dice
// engine is not installed.
BaseXMLObjPtr RollOnTableByName_RollClass(const QString &fileName, const QString &subTableName,
                                          const QString &diceSet, const TablePtr &directives,
                                          const VariantListPtr &options);

// Rolls on a table value already at hand (a MultiTableClass or TableClass)
// with fileName on top of the stack while it rolls. Nil when table is nil.
BaseXMLObjPtr RollOnTableByTable_RollClass(const Variant &table, const QString &subTableName,
                                           const QString &fileName, const QString &diceSet,
                                           const TablePtr &directives, const VariantListPtr &options);

// The table for a file name: an empty name becomes the innermost name on the
// stack; a cached table comes from the cache, any other from the file
// look-up, which gets the name reduced to a plain file name.
Variant GetRollTable(QString &fileName, GeneralinfoPtr &header, const Variant &parent);

// Pushes the name and caches the table under it / pops the innermost name and
// drops the cache once the stack is empty.
void ParentTable_Start(const QString &fileName, const Variant &table);
void ParentTable_End();

// The module's state, for inspection: names outermost first, and the cache.
const QStringList &ParentTableStack();
const Dictionary &TableCache();

// A file name from a roll, a script or a peer reduced to a plain name inside
// the table folders: no folder part, no "." or "..", no NUL.
QString PlainTableFileName(const QString &name);

} // namespace TableRolling
