/*
 * Builds a dice set in memory, names it, copies it, and reads or changes single values in its four
 * sub-tables. A new set gets its default sub-tables at once, while NewUnfilled leaves them nil for
 * the file reader or Duplicate to supply; PostReadFromXML then adds those that a file lacked. The
 * value methods reach a sub-table by name through Table, and Table_Value goes on to the global
 * set, by way of the cache, when this set gives nil. Of the value changes here only SetTableValue
 * writes the file; the others stay in memory.
 */
#include "dice/sets/dicesetclass.h"

#include "core/globalmodule.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicescripts.h"
#include "dice/sets/dicesetcolumns.h"
#include "model/generalinfoclass.h"
#include "model/variants.h"
#include "platform/text.h"
#include "storage/datafolders.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"

using namespace DiceSetColumns;

namespace {

TablePtr keyedTable(const QString &keyColumn, const QString &valueColumn)
{
    TablePtr table = TableClass::New(1, 2);
    table->SetColumnName(0, keyColumn);
    table->SetColumnName(1, valueColumn);
    return table;
}

// Outer white space trimmed, every "@" removed, trimmed again.
QString cleanedName(const QString &name)
{
    QString cleaned = Text::Trim(name);
    cleaned.remove(QLatin1Char('@'));
    // Removing an "@" can bare a blank: "@ Castle" becomes " Castle", which only this second trim
    // turns into "Castle".
    return Text::Trim(cleaned);
}

} // namespace

DiceSetClass::DiceSetClass()
    : tables(MultiTableClass::New()), name(DiceSetNames::kDefaultSet)
{
    // These calls store into tables, so the initializer list makes it first. Virtual calls in a
    // constructor run this class's own versions, not those of a derived class.
    CreateDefaultTable_Buttons();
    CreateDefaultTable_Variables();
    CreateDefaultTable_Templates();
    CreateDefaultTable_Scripts();
    setUpHeader();
    if (FolderItemPtr folder = FileNames_PathsModule::DiceSetsFolder())
        location = folder->Child(name);
    ResetVariables();
}

DiceSetClass::DiceSetClass(Unfilled) : name(DiceSetNames::kDefaultSet)
{
    setUpHeader();
    ResetVariables();
}

// std::make_shared cannot reach the private constructor, hence the plain new.
DiceSetPtr DiceSetClass::NewUnfilled() { return DiceSetPtr(new DiceSetClass(Unfilled())); }

void DiceSetClass::setUpHeader()
{
    generalInfo = std::make_shared<GeneralinfoClass>();
    generalInfo->cacheType = 2;
    generalInfo->FileType = QStringLiteral("MultiTableFile");
    // Copies the name as it stands now, so both constructors set name before calling this. A
    // header found in a file later replaces the whole object.
    generalInfo->Name = name;
    generalInfo->OpenContent = true;
    generalInfo->Version = 0;
    generalInfo->WhereSaved = QString();
}

// --- Name and file -------------------------------------------------------------

bool DiceSetClass::SetDiceSetName(const QString &newName, bool force)
{
    const QString cleaned = cleanedName(newName);
    const bool needsCleaning = cleaned != newName;
    // Without force, "Castle@" leaves the old name in place; with force it is stored as "Castle".
    // The result is true in both cases, as it tells only that cleaning was needed.
    if (force || !needsCleaning)
        name = cleaned;

    const QString fileName = name + QStringLiteral(".xml");
    // Letter case is ignored, so going from "Castle" to "castle" does not move the file.
    // HasOwnFile comes first because it also rules out a nil location.
    if (HasOwnFile() && !Text::Equals(location->Name(), fileName)) {
        location->SetName(fileName);
        if (location->LastErrorCode() > 0)
            GlobalModule::xERROR(QStringLiteral("Error moving renamed dice set's file! -- Error Code: ")
                                 + QString::number(location->LastErrorCode()));
    }
    return needsCleaning;
}

bool DiceSetClass::HasOwnFile() const
{
    return location && location->Exists() && !location->Directory();
}

DiceSetPtr DiceSetClass::Duplicate() const
{
    // Starting unfilled avoids building default sub-tables only to replace them. The copy gets no
    // fileSeen, so it begins without a record of the file as last read or written.
    DiceSetPtr copy = NewUnfilled();
    copy->generalInfo = generalInfo ? generalInfo->Duplicate() : nullptr;
    copy->location = location;
    copy->name = name;
    copy->tables = tables ? tables->Duplicate() : nullptr;
    copy->variableValues = Variants::DictionaryDuplicate(variableValues);
    copy->keptElements = keptElements;
    // Copying the vector alone would leave both sets sharing the objects inside the values, so
    // each value is duplicated too.
    for (KeptElement &kept : copy->keptElements)
        kept.value = Variants::VariantDuplicate(kept.value);
    return copy;
}

DiceSetPtr DiceSetClass::self() const
{
    // The lock gives nil while no shared_ptr owns the set, as during construction, so self() is of
    // use only after that.
    return std::const_pointer_cast<DiceSetClass>(
        std::static_pointer_cast<const DiceSetClass>(weak_from_this().lock()));
}

Variant DiceSetClass::selfValue() const { return Variant(self()); }

// --- Sub-tables ------------------------------------------------------------------

TablePtr DiceSetClass::Table(const QString &tableName) const
{
    if (Text::Equals(tableName, kButtons))
        return Table_Buttons();
    if (Text::Equals(tableName, kScripts))
        return Table_Scripts();
    if (Text::Equals(tableName, kTemplates))
        return Table_Templates();
    if (Text::Equals(tableName, kVariables))
        return Table_Variables();
    // The value methods report a nil table as well, so an unknown name is reported twice, but a
    // known sub-table that is absent only once, by the caller.
    GlobalModule::xERROR(QStringLiteral("DiceSetClass.Table: Unkonwn table type (") + tableName
                         + QStringLiteral(")"));
    return nullptr;
}

TablePtr DiceSetClass::Table_Buttons() const { return tables ? tables->GetTableNamed(kButtons) : nullptr; }
TablePtr DiceSetClass::Table_Scripts() const { return tables ? tables->GetTableNamed(kScripts) : nullptr; }
TablePtr DiceSetClass::Table_Templates() const { return tables ? tables->GetTableNamed(kTemplates) : nullptr; }
TablePtr DiceSetClass::Table_Variables() const { return tables ? tables->GetTableNamed(kVariables) : nullptr; }

// --- Single values -----------------------------------------------------------------

Variant DiceSetClass::Table_Value(const QString &tableName, const Variant &key) const
{
    TablePtr table = Table(tableName);
    if (!table) {
        GlobalModule::xERROR(QStringLiteral("DiceSetClass.Table_Value: table = Nil (") + tableName
                             + QStringLiteral(")"));
        return Variant();
    }
    Variant value = table->ValueForKey(key.toString(), QString());
    // Only nil counts as missing. The name check also ends the look-up: the global set asks itself
    // no further, so the call below goes one level deep and a key found nowhere gives nil.
    if (!value.isNil() || Text::Equals(name, DiceSetNames::kGlobalSet))
        return value;
    DiceSetPtr global = Cache_DiceSets::DiceSets_GetDiceSet(DiceSetNames::kGlobalSet);
    if (!global) {
        GlobalModule::xERROR(QStringLiteral("DiceSetClass.Table_Value: Unable to get Global DiceSet"));
        return Variant();
    }
    return global->Table_Value(tableName, key);
}

void DiceSetClass::Table_Value_Update(const QString &tableName, const Variant &key, const Variant &value)
{
    TablePtr table = Table(tableName);
    if (!table) {
        GlobalModule::xERROR(QStringLiteral("DiceSetClass.Table_Value_Update: table = nil"));
        return;
    }
    // Changes this set alone, even where Table_Value took the key's value from the global set.
    table->SetValueForKey(key.toString(), value, QString());
}

void DiceSetClass::Table_Value_Remove(const QString &tableName, const Variant &key)
{
    TablePtr table = Table(tableName);
    if (!table) {
        GlobalModule::xERROR(QStringLiteral("DiceSetClass.Table_Value_Remove: table = nil"));
        return;
    }
    // With the key gone from here, Table_Value may still give a value for it, now the global
    // set's.
    table->RemoveKeyAndValue(key, true);
}

bool DiceSetClass::Table_HasKey(const QString &tableName, const Variant &key) const
{
    TablePtr table = Table(tableName);
    if (!table) {
        GlobalModule::xERROR(QStringLiteral("DiceSetClass.Table_HasKey: table = Nil"));
        return false;
    }
    return table->HasKey(key);
}

void DiceSetClass::SetTableValue(const QString &tableName, int row, const Variant &value, const QString &columnName)
{
    if (TablePtr table = Table(tableName))
        table->SetValueForKey_ByKeyPos(row, value, columnName);
    else
        GlobalModule::xERROR(QStringLiteral("DiceSetClass.SetTableValue: table = Nil (") + tableName
                             + QStringLiteral(")"));
    // Writing needs the shared pointer, and a nil one brings up a message instead. Whether the
    // write succeeded is not passed on to the caller.
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(self());
}

QString DiceSetClass::GetTemplate(const QString &templateName) const
{
    TablePtr templates = Table_Templates();
    if (!templates) {
        GlobalModule::xERROR(QStringLiteral("DiceSetClass.GetTemplate() : template table = Nil"));
        return QString();
    }
    // Searches this set's key column only; unlike ScriptString, a template missing here is not
    // looked for in the global set.
    const int row = templates->GetRowNumber(templateName, 0);
    if (row < 0)
        return QString();
    return Variants::VariantToString(templates->ValueForKey_ByKeyPos(row, kTemplateValue));
}

QString DiceSetClass::ScriptString(const QString &scriptName) const
{
    const Variant value = Table_Value(kScripts, scriptName);
    if (DiceScripts::IsScript(value))
        return DiceScripts::ScriptText(value);
    // An object that is not a script has no text to show and gives an empty string.
    return value.isObject() ? QString() : value.toString();
}

bool DiceSetClass::PostReadFromXML()
{
    // The reader puts an empty multi-table in place before calling this when the file had none, so
    // all four defaults are then added.
    if (!tables) {
        GlobalModule::xERROR(QStringLiteral("DiceSetClass.PostReadFromXML : self.tables = Nil"));
        return false;
    }
    bool added = false;
    // Tables already present are left untouched. A file with only "Buttons" and "Scripts" gains
    // the other two and gives true, which makes the reader write the set back.
    const auto addWhenMissing = [&](const QString &tableName, void (DiceSetClass::*create)()) {
        if (!tables->HasTableNamed(tableName)) {
            (this->*create)();
            added = true;
        }
    };
    addWhenMissing(kButtons, &DiceSetClass::CreateDefaultTable_Buttons);
    addWhenMissing(kScripts, &DiceSetClass::CreateDefaultTable_Scripts);
    addWhenMissing(kTemplates, &DiceSetClass::CreateDefaultTable_Templates);
    addWhenMissing(kVariables, &DiceSetClass::CreateDefaultTable_Variables);
    return added;
}

// --- Default sub-tables ------------------------------------------------------------

void DiceSetClass::CreateDefaultTable_Buttons()
{
    const QStringList &columns = ButtonColumns();
    TablePtr buttons = TableClass::New(1, int(columns.size()));
    for (int i = 0; i < columns.size(); ++i)
        buttons->SetColumnName(i, columns.at(i));
    // Columns are found by name because this order differs from the column order, so the names
    // must be set before this loop. Each event gets a script object of its own; where none can be
    // made, the column stays unfilled.
    for (const QString &event : NewSetEventOrder()) {
        const int column = buttons->GetColumnNumber(event);
        if (BaseXMLObjPtr script = DiceScripts::NewScript())
            buttons->SetColumnData(column, script);
    }
    tables->AddUpdateTable(kButtons, buttons);
}

void DiceSetClass::CreateDefaultTable_Templates()
{
    tables->AddUpdateTable(kTemplates, keyedTable(kTemplateName, kTemplateValue));
}

void DiceSetClass::CreateDefaultTable_Variables()
{
    tables->AddUpdateTable(kVariables, keyedTable(kVariableName, kVariableValue));
}

void DiceSetClass::CreateDefaultTable_Scripts()
{
    TablePtr scripts = keyedTable(QStringLiteral("Script Name"), kScriptValue);
    // VersionUpdate_SetScriptColumn looks at just this cell, row 0 and column 1, to tell whether a
    // table is already upgraded; a script here makes it leave the new table alone.
    scripts->SetValueForKey_ByRowCol(0, DiceScripts::NewScriptCell(), 1);
    tables->AddUpdateTable(kScripts, scripts);
}
