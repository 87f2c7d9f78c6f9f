/*
 * Holds one shared table of directive names and values, together with its header and the date of
 * the file it came from. A load reads the file when forced or when its date is later than the one
 * held, and builds and writes a default table if none is held afterwards. Loading can write and
 * writing can load again, so the three globals may be replaced in the middle of either.
 */
#include "dice/sets/cache_directives.h"

#include "core/globalhelpers.h"
#include "core/prompts.h"
#include "dice/sets/rollvalues.h"
#include "dice/sets/dicesethooks.h"
#include "model/generalinfoclass.h"
#include "platform/folderitem.h"
#include "platform/text.h"
#include "storage/caches.h"
#include "storage/datafolders.h"
#include "storage/filelookup.h"
#include "storage/tablefiles.h"
#include "tables/tableclass.h"

namespace Cache_Directives {

namespace {

const QString kUserData = QStringLiteral("User_Data");
const QString kDirective = QStringLiteral("Directive");
const QString kValue = QStringLiteral("Value");
const QString kSort = QStringLiteral("Sort");
const QString kSortMulti = QStringLiteral("SortMulti");

// Set and cleared together, except that the date may be empty beside a table built from the
// defaults.
TablePtr gTable;
GeneralinfoPtr gHeader;
std::optional<Date> gLastMod;
// Raised while the default table is being written. Writing reloads this cache
// (the table file's cache type is 1), and that nested load must never build
// and write the defaults again.
int gWriting = 0;

GeneralinfoPtr defaultHeader()
{
    auto header = std::make_shared<GeneralinfoClass>();
    header->Name = kFileName;
    header->FileType = QStringLiteral("TableFile");
    header->cacheType = 1;
    header->OpenContent = true;
    header->Version = 0;
    header->WhereSaved = QString();
    return header;
}

// "None", "Descending" and "Ascending" stay as written; the short forms are
// spelled out; anything else sorts descending.
QString normalisedSortValue(const QString &value)
{
    // A match returns the caller's own spelling, not the listed word.
    for (const QString &word : {QStringLiteral("None"), QStringLiteral("Descending"), QStringLiteral("Ascending")})
        if (Text::Equals(value, word))
            return value;
    if (Text::Equals(value, QStringLiteral("d")))
        return QStringLiteral("Descending");
    if (Text::Equals(value, QStringLiteral("a")))
        return QStringLiteral("Ascending");
    for (const QString &word : {QString(), QStringLiteral("n"), QStringLiteral("unsorted"), QStringLiteral("u")})
        if (Text::Equals(value, word))
            return QStringLiteral("None");
    // Only whole words match: "u" has already given "None", while "asc" equals neither "Ascending"
    // nor "a" and ends here as "Descending".
    return QStringLiteral("Descending");
}

// Looks the name up in column 0 first, so setting a directive twice changes its row instead of
// adding a second one.
void storeDirective(const TablePtr &table, const QString &name, const QString &value)
{
    if (table->GetRowNumber(name, 0) >= 0) {
        table->SetValueForKey(name, value, QString());
        return;
    }
    const int row = table->AppendRow(true);
    table->SetValueForKey_ByRowCol(row, name, 0);
    table->SetValueForKey_ByRowCol(row, value, 1);
}

void readFile(const FolderItemPtr &file)
{
    TablePtr table;
    GeneralinfoPtr header;
    // Reads into locals, so a failed read leaves the held table in place for the branches below to
    // decide on.
    if (FileNames_PathsModule::ReadTable(file, table, header, Variant()) && table) {
        gTable = table;
        gHeader = header ? header : defaultHeader();
        gLastMod = file->ModificationDate();
        // The fill stands first in the condition because it must run during a nested load too: the
        // table in memory gets its missing rows, and only the write is skipped.
        if (Directives_FillDefaultTable(gTable) && gWriting == 0)
            Directives_Write();
        Caches::CacheChanged(file);
        return;
    }
    if (gWriting > 0 && gTable) {
        // The file just written does not read back: the defaults in memory stay
        // in force, and the file is not tried again until it changes.
        gLastMod = file->ModificationDate();
        return;
    }
    // Clearing the globals below makes load write the defaults under this same file name, so the
    // backup call has to come first.
    GlobalModule::KeepBackupCopy(file);
    gTable.reset();
    gHeader.reset();
    gLastMod.reset();
}

bool needsRead(const FolderItemPtr &file)
{
    if (!gTable || !gHeader || !gLastMod)
        return true;
    // An equal date counts as unchanged: with 1000 held, a file at 1000 is skipped and one at 1001
    // is read.
    return gLastMod->totalSeconds() < file->ModificationDate().totalSeconds();
}

// With force the file is read even when its date is not later than the one
// held: two writes within the file system's timestamp resolution carry the
// same date, and the second must not go unseen.
void load(bool force)
{
    FolderItemPtr file = FileNames_PathsModule::vl_GetFile(FileNames_PathsModule::TableDataFolder(kUserData),
                                                           kFileName);
    if (file && file->Exists() && !file->Directory() && (force || needsRead(file)))
        readFile(file);
    // A table already held stays in force even when the file is gone; defaults are built only when
    // nothing is held.
    if (gTable)
        return;
    // Table and header must be set before the write, which takes both from the globals; the nested
    // read also relies on the table being there if the file does not read back.
    gTable = Directives_GetBlank();
    gHeader = defaultHeader();
    gLastMod.reset();
    Directives_Write();
}

} // namespace

TablePtr Directives_GetDefault()
{
    if (!gTable)
        LoadCache_Directives();
    // Hands out the cached table itself, not a copy, so a caller's changes show to later callers
    // until a reload replaces the table.
    return gTable;
}

TablePtr Directives_GetBlank()
{
    TablePtr table = TableClass::New(1, 2);
    // The names must be set before the fill, which refuses a table whose first two columns are
    // named otherwise.
    table->SetColumnName(0, kDirective);
    table->SetColumnName(1, kValue);
    table->SetColumnDataType(0, QStringLiteral("String"));
    table->SetColumnDataType(1, QStringLiteral("String"));
    Directives_FillDefaultTable(table);
    return table;
}

// True means a row was added and the table is worth writing. False covers both a complete table
// and one with wrong column names, which is reported, left unchanged and still kept by readFile.
bool Directives_FillDefaultTable(const TablePtr &table)
{
    if (!table)
        return false;
    const QString advice = QStringLiteral("  Directives may have unwanted results.  Please change the "
                                          "DefaultDiceDirectives.xml table to have the correct column names in "
                                          "the right order.");
    if (!Text::Equals(table->GetColumnName(0), kDirective)) {
        Prompts::MsgBox_vl(QStringLiteral("Directives table does not have its first column named as Directive.")
                           + advice);
        return false;
    }
    if (!Text::Equals(table->GetColumnName(1), kValue)) {
        Prompts::MsgBox_vl(QStringLiteral("Directives table does not have its second column named as Value.")
                           + advice);
        return false;
    }
    bool added = false;
    if (table->GetRowNumber(kSort, 0) < 0) {
        Directives_SetDirectiveValue(table, kSort, QStringLiteral("Descending"), Variant());
        added = true;
    }
    if (table->GetRowNumber(kSortMulti, 0) < 0) {
        Directives_SetDirectiveValue(table, kSortMulti, QStringLiteral("None"), Variant());
        added = true;
    }
    return added;
}

// Only the sort directives reach the table; "DoNotSend" and "Template" act at once and work with a
// null table, and unknown names are ignored. For example, " SortRoll " with "a" is trimmed, passed
// on as "Sort" and stored as "Ascending".
void Directives_SetDirectiveValue(const TablePtr &table, const QString &name, const QString &value,
                                  const Variant &node)
{
    const QString directive = Text::Trim(name);
    if (Text::Equals(directive, QStringLiteral("DoNotSend"))) {
        RollValues::DoNotSend();
    } else if (Text::Equals(directive, QStringLiteral("Template"))) {
        const auto &addTemplate = DiceSetHooks::Roll().addTemplate;
        // Without a non-blank value, a node and an installed hook, the directive does nothing.
        if (!Text::Trim(value).isEmpty() && !node.isNil() && addTemplate)
            addTemplate(node, value);
    } else if (Text::Equals(directive, QStringLiteral("SortRoll"))) {
        Directives_SetDirectiveValue(table, kSort, value, node);
    } else if (Text::Equals(directive, kSort) || Text::Equals(directive, kSortMulti)) {
        if (table)
            storeDirective(table, Text::Equals(directive, kSort) ? kSort : kSortMulti, normalisedSortValue(value));
    }
}

void Directives_Write()
{
    // These local pointers keep the table and header alive, as the nested load may replace the
    // globals while WriteTable is still running.
    TablePtr table = gTable;
    GeneralinfoPtr header = gHeader;
    ++gWriting;
    FolderItemPtr file = FileNames_PathsModule::WriteTable(FileNames_PathsModule::TableDataFolder(kUserData),
                                                           table, header);
    --gWriting;
    Caches::CacheChanged(file);
}

void LoadCache_Directives() { load(false); }

void Initialize()
{
    // Forgetting the date first makes the unforced load read the file whatever its age.
    Forget();
    LoadCache_Directives();
}

// Told that a table file of this cache was written: read it whatever its date.
void UpdateSingleCache() { load(true); }

// Unlike Directives_GetDefault, these two never start a load, so they can return null or an empty
// date.
GeneralinfoPtr cache_Directives_GenInfo() { return gHeader; }
std::optional<Date> cache_Directives_LastMod() { return gLastMod; }

// Drops the memory copy only; changes not yet written are lost.
void Forget()
{
    gTable.reset();
    gHeader.reset();
    gLastMod.reset();
}

} // namespace Cache_Directives
