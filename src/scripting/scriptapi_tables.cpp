// Table files from scripts: setting one cell, reading a whole file into a
// dictionary, writing a file from one, and moving a file to the Trash.
// Every name a script gives is reduced to a plain name inside TableData.
#include "scripting/scriptapi_p.h"
#include "scripting/scriptcontext.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "model/generalinfoclass.h"
#include "model/xmldocuments.h"
#include "model/xmlmodule.h"
#include "platform/folderitem.h"
#include "storage/caches.h"
#include "storage/datafolders.h"
#include "storage/tablefiles.h"
#include "storage/trash.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"
#include "tables/tablerolling.h"

#include <QDomDocument>

namespace ScriptApi {

namespace {

using Args = rbs::Args;

// Gives scripts calls to set one cell, read a table file, rebuild one and remove one. Setting,
// reading and rebuilding start from findTableFile, which returns the content, its header and the
// file as one TableFile; the two writing calls make a new multi-table when nothing is found.
// Changes are made to that content in memory and reach the disk only through writeTableFile, so a
// call that is refused earlier writes nothing. Writing needs a multi-table, while reading also
// accepts a single table. RegisterTables binds the calls to their script names.
struct TableFile {
    Variant content; // a TableClass, a MultiTableClass or nil
    GeneralinfoPtr header;
    FolderItemPtr file;
};

TableFile findTableFile(const QString &name)
{
    TableFile found;
    // The header and file are handed over to be filled in along with the content, because a later
    // write needs all three to belong together. Content that stays nil is how callers learn that
    // no table was found.
    found.content = FileNames_PathsModule::GetTable(TableRolling::PlainTableFileName(name), found.header, found.file,
                                                    Variant());
    return found;
}

// A new multi-table file in User_Data's TableData folder.
void makeNewMultiTable(TableFile &found, const QString &name)
{
    // Nothing is put on disk here: the new file exists only in memory until writeTableFile runs,
    // so a call refused in between leaves no empty file behind.
    const QString plain = TableRolling::PlainTableFileName(name);
    found.content = Variant(MultiTableClass::New());
    found.header = std::make_shared<GeneralinfoClass>();
    found.header->Name = plain;
    found.header->FileType = QStringLiteral("MultiTableFile");
    found.header->cacheType = -1;
    const FolderItemPtr folder = FileNames_PathsModule::TableDataFolder(QStringLiteral("User_Data"));
    // The file stays null when the folder is unavailable or the name reduces to nothing;
    // writeTableFile then warns instead of writing.
    found.file = folder && !plain.isEmpty() ? folder->Child(plain + QStringLiteral(".xml")) : nullptr;
}

// "Root" holding the header and the multi-table, written in place; the
// cache the header names is refreshed only after a successful write.
void writeTableFile(const TableFile &found)
{
    if (!found.file) {
        Prompts::NilFileWarning(QStringLiteral("Script table"));
        return;
    }
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("Root"));
    doc.appendChild(root);
    XMLmodule::ToXML(Variant(found.header), root, doc, QStringLiteral("Object"), 1, false);
    XMLmodule::ToXML(found.content, root, doc, QStringLiteral("Object"), 1, false);
    // Indenting comes after both objects are in the tree, so that it covers the whole document.
    XMLmodule::IndentNode(root, 0, true);
    if (XMLmodule::vl_WriteXML(doc, found.file))
        Caches::UpdateSingleCache(found.header->cacheType);
}

// A cell a script never set is written as an empty text: older copies
// refuse to read a table that holds a nil cell.
void fillUnsetCells(TableClass &table, int row)
{
    // Callers may pass the result of a key lookup straight in, and that is negative when no row
    // has the key.
    if (row < 0 || row >= table.thisTable.rows())
        return;
    for (int c = 0; c < table.thisTable.columns(); ++c)
        if (table.thisTable.at(row, c).isNil())
            table.thisTable.set(row, c, Variant(QString()));
}

// The key column's cell is the row's key: it takes the new key only when
// that keeps every row found by a key of its own. Written through the
// value's column, a missing key would add a row and then lose it.
bool renameKey(TableClass &table, const QString &tableName, const QString &key, const QString &newKey)
{
    const QString where = QStringLiteral(" (table '%1')").arg(tableName);
    // Keys are looked up in column 0, the same column that is written below.
    const int row = table.GetRowNumber(key, 0);
    if (row < 0) {
        GlobalModule::xERROR(QStringLiteral("SetTableValue : There is no row of the key '%1' to give a new key.").arg(key)
                             + where);
        return false;
    }
    if (newKey.isEmpty()) {
        GlobalModule::xERROR(QStringLiteral("SetTableValue : A row's key can not be empty.") + where);
        return false;
    }
    // Finding the row itself is allowed, so giving a row the key it already has succeeds. With
    // "Axe" in row 0 and "Bow" in row 1, renaming "Axe" to "Bow" finds row 1 and is refused, while
    // "Axe" to "Axe" finds row 0 and passes.
    const int other = table.GetRowNumber(newKey, 0);
    if (other >= 0 && other != row) {
        GlobalModule::xERROR(QStringLiteral("SetTableValue : Another row already has the key '%1'.").arg(newKey) + where);
        return false;
    }
    // The cell is set by its position, not through the key, since the key is the very thing that
    // changes.
    table.thisTable.set(row, 0, Variant(newKey));
    fillUnsetCells(table, row);
    return true;
}

void setTableValue(const QString &fileName, const QString &tableName, const QString &key, const QString &column,
                   const QString &value)
{
    TableFile found = findTableFile(fileName);
    if (found.content.isNil())
        makeNewMultiTable(found, fileName);
    // The cast gives null for a file that holds a single table. Such a file is reported and left
    // alone, because there is no place in it for a named sub table.
    const auto multi = found.content.as<MultiTableClass>();
    if (!multi) {
        GlobalModule::xERROR(QStringLiteral("Script trying to use a table with SetTableValue but the found table is not "
                                            "a multitable. Tablename is ") + fileName);
        return;
    }
    TablePtr table = multi->GetTableNamed(tableName);
    // A missing sub table is created with "Key" first, which makes it column 0, the column that
    // key lookups use.
    if (!table) {
        table = TableClass::New(0, 0);
        table->AddColumn(QStringLiteral("Key"));
        table->AppendRow(true);
        // The script may name "Key" itself as the column. For "Cost" the table gets Key as 0 and
        // Cost as 1; for "Key" the test finds column 0 and no second column is added.
        if (table->GetColumnNumber(column) == -1)
            table->AddColumn(column);
        table->SetColumnDataType_ByColumnName(QStringLiteral("Key"), QStringLiteral("String"));
        table->SetColumnDataType_ByColumnName(column, QStringLiteral("String"));
        multi->AddUpdateTable(tableName, table);
    }
    // Reached with a missing column only when the sub table existed already, as a new one has just
    // been given it.
    if (table->GetColumnNumber(column) == -1) {
        table->AddColumn(column);
        table->SetColumnDataType_ByColumnName(column, QStringLiteral("String"));
    }
    // Column 0 holds the keys, so a value for it is a rename and must not go through
    // SetValueForKey. A refused rename skips the write, which also drops any sub table or file
    // made above.
    if (table->GetColumnNumber(column) == 0) {
        if (renameKey(*table, tableName, key, value))
            writeTableFile(found);
        return;
    }
    table->SetValueForKey(key, value, column);
    // The row is looked up by key again because setting the value may have just added it. Only
    // this row is filled; unset cells in other rows stay as they are.
    fillUnsetCells(*table, table->GetRowNumber(key, 0));
    writeTableFile(found);
}

QString readToDictionary(const QString &fileName)
{
    const TableFile found = findTableFile(fileName);
    if (found.content.isNil()) {
        Prompts::MsgBox_vl(QStringLiteral("Unable to open table for script - ") + fileName);
        return QString();
    }
    // A single table is wrapped in a multi-table with one entry, so scripts get the same
    // dictionary shape for both kinds of file.
    MultiTablePtr multi = found.content.as<MultiTableClass>();
    if (!multi) {
        multi = MultiTableClass::New();
        multi->AddUpdateTable(QString(), found.content.as<TableClass>());
    }
    // Read from copies: a cell never set (nil, as files written with gaps
    // hold) reads as an empty text, and the file's own tables stay as read.
    const MultiTablePtr readable = multi->Duplicate();
    const VariantListPtr tables = readable->Tables();
    for (int i = 0; tables && i < tables->Count(); ++i)
        if (const auto table = tables->ListData.at(i).as<TableClass>())
            for (int r = 0; r < table->thisTable.rows(); ++r)
                fillUnsetCells(*table, r);
    // The script receives XML text and not a live object, so editing it changes no file until the
    // script passes a text to TableWriteFromDictionary.
    return ScriptContext_Master::VLScript_ToXML(Variant(readable->ToDictionary()));
}

// A value of the wrong kind stops the call as a run-time error of the script.
bool fail(Args &a, const QString &message)
{
    // The constant false lets buildTable report a fault and leave in one statement.
    a.fail(QStringLiteral("TableWriteFromDictionary : ") + message);
    return false;
}

// The result and the table are read together: false means the script call has failed and must
// stop, true with a table means it was built, and true with a null table means an empty sub table
// was skipped.
bool buildTable(Args &a, const Variant &value, const QString &name, TablePtr &table)
{
    const auto subTable = value.as<Dictionary>();
    if (!subTable)
        return fail(a, QStringLiteral("the sub table '") + name + QStringLiteral("' is not a dictionary."));
    const auto rows = subTable->value(QStringLiteral("rows")).as<VariantListClass>();
    if (!rows)
        return fail(a, QStringLiteral("the sub table '") + name + QStringLiteral("' has no list of rows."));
    if (rows->Count() < 1) {
        Prompts::MsgBox_vl(QStringLiteral("TableWriteFromDictionary : Can not add an empty sub table - ") + name);
        return true;
    }
    const auto first = rows->First().as<Dictionary>();
    if (!first)
        return fail(a, QStringLiteral("a row of '") + name + QStringLiteral("' is not a dictionary."));
    table = TableClass::New(0, 0);
    // The first row alone decides the columns, and its first key becomes column 0.
    for (const QString &column : first->keys())
        table->AddColumn(column);
    for (const Variant &item : rows->ListData) {
        const auto row = item.as<Dictionary>();
        if (!row)
            return fail(a, QStringLiteral("a row of '") + name + QStringLiteral("' is not a dictionary."));
        const int at = table->AppendRow(true);
        if (at < 0)
            break;
        // Keys that are not columns are passed over. If the first row has Name and Cost and the
        // second has Name and Weight, the second row's Weight is dropped and its Cost becomes an
        // empty text below.
        for (int i = 0; i < row->count(); ++i)
            if (table->GetColumnNumber(row->key(i)) >= 0)
                table->SetValueForKey_ByKeyPos(at, row->valueAt(i), row->key(i));
        fillUnsetCells(*table, at);
    }
    return true;
}

void writeFromDictionary(Args &a)
{
    const Variant value = ScriptContext_Master::VLScript_FromXMLStr(a.string(0));
    if (value.isNil()) {
        GlobalModule::xERROR(QStringLiteral("Unable to read Script Table"));
        return;
    }
    const auto description = value.as<Dictionary>();
    if (!description) {
        fail(a, QStringLiteral("the value is not a dictionary."));
        return;
    }
    // The expected shape is a dictionary with "name" and "subTables"; subTables maps each sub
    // table's name to a dictionary whose "rows" is a list of dictionaries, one per row, from
    // column to value.
    if (!description->hasKey(QStringLiteral("name"))) {
        GlobalModule::xERROR(QStringLiteral("Table does not have a name"));
        return;
    }
    if (!description->hasKey(QStringLiteral("subTables"))) {
        GlobalModule::xERROR(QStringLiteral("Table does not have any subtables"));
        return;
    }
    const auto subTables = description->value(QStringLiteral("subTables")).as<Dictionary>();
    if (!subTables) {
        fail(a, QStringLiteral("subTables is not a dictionary."));
        return;
    }
    const QString name = description->value(QStringLiteral("name")).toString();
    // An existing file is looked up first so that its header and place on disk are kept; only its
    // sub tables are replaced.
    TableFile found = findTableFile(name);
    if (found.content.isNil())
        makeNewMultiTable(found, name);
    const auto multi = found.content.as<MultiTableClass>();
    if (!multi) {
        fail(a, QStringLiteral("the table file '") + name + QStringLiteral("' holds a single table."));
        return;
    }
    // Built aside first: a fault part way leaves the file as it was.
    auto rebuilt = MultiTableClass::New();
    for (int i = 0; i < subTables->count(); ++i) {
        TablePtr table;
        if (!buildTable(a, subTables->valueAt(i), subTables->key(i), table))
            return;
        if (table)
            rebuilt->AddUpdateTable(subTables->key(i), table);
    }
    // This is a replacement and not a merge: sub tables the script did not supply, or supplied
    // empty, are gone afterwards. It must stay after the loop above, which can still leave on a
    // fault.
    multi->ClearTables();
    const VariantListPtr names = rebuilt->Names();
    for (int i = 0; names && i < names->Count(); ++i)
        multi->AddUpdateTable(names->ListData.at(i).toString(), rebuilt->GetTableNamed(names->ListData.at(i).toString()));
    writeTableFile(found);
}

void deleteTable(const QString &name)
{
    // Only the file is searched for, its content is not read as a table, so deleting does not
    // depend on what the file holds.
    const FolderItemPtr file = FileNames_PathsModule::FindTableFile(TableRolling::PlainTableFileName(name));
    if (!file || !file->Exists()) {
        Prompts::MsgBox_vl(QStringLiteral("Could not delete table : it does not exist"));
        return;
    }
    if (file->Directory()) {
        Prompts::MsgBox_vl(QStringLiteral("Coud not delete table : it is a directory"));
        return;
    }
    FileNames_PathsModule::MoveFileToTrash(file, nullptr);
}

} // namespace

// Arguments are fetched by position, so the order in each parameter list must match the indexes in
// its lambda. TableWriteFromDictionary gets the whole argument object because it may have to raise
// a script error through it.
void RegisterTables(ScriptContext_Master &c)
{
    c.addSub("SetTableValue", {S("tableFile"), S("table"), S("key"), S("column"), S("value")}, [](Args &a) {
        setTableValue(a.string(0), a.string(1), a.string(2), a.string(3), a.string(4));
    });
    c.addMethod("TableReadToDictionary", {S("tableFile")}, Type::String,
                [](Args &a) { return Variant(readToDictionary(a.string(0))); });
    c.addSub("TableWriteFromDictionary", {S("text")}, [](Args &a) { writeFromDictionary(a); });
    c.addSub("TableDelete", {S("tableFile")}, [](Args &a) { deleteTable(a.string(0)); });
}

} // namespace ScriptApi
