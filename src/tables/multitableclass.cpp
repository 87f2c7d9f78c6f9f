/*
 * Holds named tables in one dictionary and passes rolls on to them. The Roll_ methods let
 * Roll_GetSubTable choose a table, call the method of the same name on it, and have a fallback of
 * their own when there is none. The dictionary key is the name that counts: ToXML copies it into
 * the table's own Name, and the nested Reading class files the table under that Name again.
 */
#include "tables/multitableclass.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "model/basexmlobj.h"
#include "model/variantlistclass.h"
#include "model/xmlmodule.h"
#include "platform/folderitem.h"
#include "platform/styledtext.h"
#include "platform/text.h"
#include "tables/ownervalue.h"
#include "tables/tableclass.h"

MultiTableClass::MultiTableClass()
{
    Clear();
}

void MultiTableClass::Clear()
{
    mTables = std::make_shared<Dictionary>();
}

void MultiTableClass::ClearTables()
{
    mTables->clear();
}

VariantListPtr MultiTableClass::Tables() const
{
    auto list = std::make_shared<VariantListClass>();
    list->ListData = mTables->values();
    return list;
}

VariantListPtr MultiTableClass::Names() const
{
    auto list = std::make_shared<VariantListClass>();
    list->AppendArray(mTables->keys());
    return list;
}

// An unknown name gives nil here; the fallback to the first table belongs to Roll_GetSubTable.
TablePtr MultiTableClass::GetTableNamed(const QString &name) const
{
    return mTables->value(name).as<TableClass>();
}

bool MultiTableClass::HasTableNamed(const QString &name) const
{
    return mTables->hasKey(name);
}

void MultiTableClass::SetFromTablesAndNames(const VariantListPtr &tables, const VariantListPtr &names)
{
    // Cleared before the checks, so a nil list or lists of unequal length leave the collection
    // empty.
    Clear();
    if (!tables || !names) {
        GlobalModule::xERROR(QStringLiteral("tables or names = nil in MultiTableClass.SetFromTablesAndNames()"));
        return;
    }
    if (tables->UBound() != names->UBound()) {
        GlobalModule::xERROR(QStringLiteral("tables.ubound <> names.UBound in MultiTableClass.SetFromTablesAndNames()"));
        return;
    }
    // Runs downwards so that position 0 is stored last and overwrites a later entry of the same
    // name. A position without a table is reported by AddUpdateTable and left out.
    for (int i = tables->UBound(); i >= 0; --i)
        AddUpdateTable(names->ListData.at(i).toString(), tables->ListData.at(i).as<TableClass>());
}

void MultiTableClass::AddUpdateTable(const QString &name, const TablePtr &table)
{
    if (!table) {
        Prompts::MsgBox_vl(QStringLiteral("Trying to add a nil table to a MultiTableClass()"));
        return;
    }
    mTables->setValue(name, table);
}

void MultiTableClass::RemoveTable(const QString &name)
{
    mTables->remove(name);
}

void MultiTableClass::RenameTable(const QString &oldName, const QString &newName)
{
    // The old entry goes before the new one is stored: names ignore case, so in a change from
    // "master" to "Master" a removal afterwards would delete the renamed table. A table already
    // under newName is replaced, and an unknown oldName changes nothing.
    const Variant table = mTables->value(oldName);
    mTables->remove(oldName);
    if (!table.isNil())
        mTables->setValue(newName, table);
}

QString MultiTableClass::GetNextNewTableName() const
{
    QString candidate = QStringLiteral("Untitled");
    for (int counter = 1; mTables->hasKey(candidate); ++counter)
        candidate = QStringLiteral("Untitled") + QString::number(counter);
    return candidate;
}

MultiTablePtr MultiTableClass::Duplicate() const
{
    // mFile is not carried over, so Name() of the copy is empty. Entries that are not tables are
    // left out.
    auto copy = New();
    for (int i = 0; i < mTables->count(); ++i)
        if (const auto table = mTables->valueAt(i).as<TableClass>())
            copy->AddUpdateTable(mTables->key(i), table->Duplicate());
    return copy;
}

// An unknown name ends at the dictionary's first entry, so a mistyped one still rolls. Nil comes
// back for an empty collection or an entry that is no table, and the callers test for it.
TablePtr MultiTableClass::Roll_GetSubTable(const QString &name) const
{
    const QString trimmed = Text::Trim(name);
    if (!trimmed.isEmpty() && mTables->hasKey(trimmed))
        return GetTableNamed(trimmed);
    return mTables->count() > 0 ? mTables->valueAt(0).as<TableClass>() : nullptr;
}

StyledTextPtr MultiTableClass::Roll_StyledText(const QString &subTableName, const QString &diceSet,
                                               const TablePtr &directives, const VariantListPtr &options)
{
    if (const TablePtr table = Roll_GetSubTable(subTableName))
        return table->Roll_StyledText(diceSet, directives, options);
    auto text = std::make_shared<StyledText>();
    text->SetText(QStringLiteral("SubTable doesn't exist"));
    return text;
}

BaseXMLObjPtr MultiTableClass::Roll_RollClass(const QString &subTableName, const QString &diceSet,
                                              const TablePtr &directives, const VariantListPtr &options)
{
    if (const TablePtr table = Roll_GetSubTable(subTableName))
        return table->Roll_RollClass(diceSet, directives, options);
    ::Tables::RollEngine *engine = ::Tables::InstalledRollEngine();
    // Without a sub-table the roll is built from the engine's default directives, not from those
    // passed in; without an installed engine the result is nil.
    return engine ? engine->NewRoll(engine->DefaultDirectives(), OwnerValue(*this)) : nullptr;
}

VariantListPtr MultiTableClass::Roll_VariantListClass(const QString &subTableName, const QString &diceSet,
                                                      const TablePtr &directives, const VariantListPtr &options)
{
    if (const TablePtr table = Roll_GetSubTable(subTableName))
        return table->Roll_VariantListClass(diceSet, directives, options);
    return std::make_shared<VariantListClass>();
}

DictionaryPtr MultiTableClass::GetTablesMatching(const QRegularExpression *pattern) const
{
    auto matching = std::make_shared<Dictionary>();
    if (!pattern)
        return matching;
    if (!pattern->isValid()) {
        Prompts::MsgBox_vl(pattern->errorString());
        return matching;
    }
    // A match anywhere in the name counts: "Menu" finds "Menu_Main". The pattern's own options
    // decide on letter case, unlike in look-ups by name.
    for (int i = 0; i < mTables->count(); ++i)
        if (pattern->match(mTables->key(i)).hasMatch())
            matching->setValue(mTables->key(i), mTables->valueAt(i));
    return matching;
}

QString MultiTableClass::Name(bool withoutExtension) const
{
    if (!mFile)
        return {};
    const QString name = mFile->Name();
    if (!withoutExtension)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Cut at the last dot: "Weapons.v2.xml" gives "Weapons.v2".
    return dot >= 0 ? name.left(dot) : name;
}

void MultiTableClass::CreateDefaultGenerator()
{
    struct Column { const char *name; const char *type; };
    const auto make = [](std::initializer_list<Column> columns) {
        auto table = TableClass::New(0, 0);
        table->Resize(5, int(columns.size()));
        // Emptied first, so that the names appended below line up with the columns; index counts
        // along to give each column its type.
        table->ColumnNamesResize(-1);
        int index = 0;
        for (const Column &column : columns) {
            table->ColumnNamesAppend(QLatin1String(column.name));
            table->SetColumnDataType(index++, QLatin1String(column.type));
        }
        return table;
    };
    const TablePtr master = make({{"Weight", "Integer"}, {"Value", "String"}});
    // Each row of "Master" starts with weight 1, so that none outweighs another.
    for (int r = 0; r < master->NumRows(); ++r)
        master->thisTable.set(r, 0, qint32(1));
    AddUpdateTable(QStringLiteral("Master"), master);
    AddUpdateTable(QStringLiteral("Variables"),
                   make({{"Name", "String"}, {"ShowName", "String"}, {"Type", "String"}, {"Default", "String"}}));
    AddUpdateTable(QStringLiteral("Menu_Main"), make({{"Roll", "String"}, {"ShowName", "String"}}));
}

DictionaryPtr MultiTableClass::ToDictionary() const
{
    auto tables = std::make_shared<Dictionary>();
    for (int i = 0; i < mTables->count(); ++i) {
        const auto table = mTables->valueAt(i).as<TableClass>();
        // An entry that is no table stays in the result as nil, whereas ToXML leaves it out.
        tables->setValue(mTables->key(i), table ? Variant(table->ToVariantListClass(true)) : Variant());
    }
    return tables;
}

void MultiTableClass::ToXML(QDomNode &node, QDomDocument &doc, int indentLevel)
{
    XMLmodule::ChildWriter writer(node, doc);
    for (int i = 0; i < mTables->count(); ++i) {
        const auto table = mTables->valueAt(i).as<TableClass>();
        if (!table)
            continue;
        // The table's own Name is overwritten by its key, since adopt() files a "subtable" element
        // under that Name; a stale one would bring the table back under another name.
        table->Name = mTables->key(i);
        writer.value(Variant(table), QStringLiteral("subtable"), indentLevel, true);
    }
}

void MultiTableClass::FromXML(const QDomNode &node)
{
    XMLmodule::DomChildren children(node);
    FromXMLChildren(children);
}

// The sub-tables of the element, each read whole or, in a reading in steps,
// a few cells at a time and handed over once read.
class MultiTableClass::Reading final : public XMLmodule::ChildrenReading
{
public:
    // The old tables go as soon as a Reading is made, not when it finishes. It holds the
    // collection by reference, so the collection must outlive it.
    explicit Reading(MultiTableClass &tables) : mTables(tables), mSelf(OwnerValue(tables)) { mTables.Clear(); }

    Variant owner() const override { return mSelf; }
    bool stepsInto(XMLmodule::XmlChildren &children) const override { return !children.isText(); }

    void take(XMLmodule::XmlChildren &children) override
    {
        // Layout text between elements is no content.
        if (children.isText() && children.value().trimmed().isEmpty())
            return;
        // Text that is not blank gets this far too and is left for adopt() to judge.
        const QString name = children.name();
        adopt(name, children.read(mSelf));
    }

    void adopt(const QString &name, const Variant &value) override
    {
        const auto table = value.as<TableClass>();
        if (!table) {
            GlobalModule::xERROR(QStringLiteral("Invalid object type in MultiTableClass.FromXML()"));
            return;
        }
        // A "subtable" element is filed under the table's Name, any other under the key made from
        // its element name. A repeated name replaces the earlier table.
        const bool isSubtable = Text::Equals(name, QStringLiteral("subtable"));
        mTables.mTables->setValue(isSubtable ? table->Name : XMLmodule::ElementNameToKey(name), table);
    }

    // adopt() has already stored each table, so nothing is left to do at the end.
    void finish() override {}

private:
    MultiTableClass &mTables;
    const Variant mSelf;
};

std::unique_ptr<XMLmodule::ChildrenReading> MultiTableClass::startReading()
{
    return std::make_unique<Reading>(*this);
}
