#pragma once
// A collection of tables kept under names, stored together in one file: the
// content of table files with several sub-tables, of dice sets and of
// generators. Names compare ignoring letter case. A roll names the sub-table;
// an empty name, or one that no sub-table bears, rolls on the first.
#include "model/savereadxml.h"
#include "model/xmlchildren.h"
#include "platform/dictionary.h"
#include "platform/object.h"
#include "tables/tablehooks.h"

#include <QRegularExpression>
#include <memory>

class FolderItem;
class MultiTableClass;
using FolderItemPtr = std::shared_ptr<FolderItem>;
using MultiTablePtr = std::shared_ptr<MultiTableClass>;

class MultiTableClass : public Object, public Save_Read_XML, public XMLmodule::ChildrenSteppable
{
public:
    MultiTableClass();
    static MultiTablePtr New() { return std::make_shared<MultiTableClass>(); }

    QString className() const override { return QStringLiteral("MultiTableClass"); }

    // One "subtable" element per sub-table, each a table named by its entry.
    void ToXML(QDomNode &node, QDomDocument &doc, int indentLevel) override;
    // Replaces the collection by the tables of the node's children.
    void FromXML(const QDomNode &node) override;
    std::unique_ptr<XMLmodule::ChildrenReading> startReading() override;

    // Replaces the key store by a new, empty one / empties the present one.
    void Clear();
    void ClearTables();

    // The tables and their names, position by position in one order.
    VariantListPtr Tables() const;
    VariantListPtr Names() const;
    TablePtr GetTableNamed(const QString &name) const;
    bool HasTableNamed(const QString &name) const;
    // Replaces the collection; of two equal names the lower position wins.
    void SetFromTablesAndNames(const VariantListPtr &tables, const VariantListPtr &names);
    void AddUpdateTable(const QString &name, const TablePtr &table);
    void RemoveTable(const QString &name);
    void RenameTable(const QString &oldName, const QString &newName);
    // "Untitled", then "Untitled1", "Untitled2", ...: the first free name.
    QString GetNextNewTableName() const;
    // A new multi-table holding a duplicate of each sub-table; no file.
    MultiTablePtr Duplicate() const;

    // The chosen sub-table's roll of the same form, or "SubTable doesn't
    // exist", an empty roll or an empty list when there is none.
    StyledTextPtr Roll_StyledText(const QString &subTableName, const QString &diceSet,
                                  const TablePtr &directives, const VariantListPtr &options);
    BaseXMLObjPtr Roll_RollClass(const QString &subTableName, const QString &diceSet, const TablePtr &directives,
                                 const VariantListPtr &options);
    VariantListPtr Roll_VariantListClass(const QString &subTableName, const QString &diceSet,
                                         const TablePtr &directives, const VariantListPtr &options);

    // Name to table for every name the pattern finds a match in; nil pattern
    // gives an empty dictionary.
    DictionaryPtr GetTablesMatching(const QRegularExpression *pattern) const;
    // The name of mFile, cut before its last "." when asked.
    QString Name(bool withoutExtension) const;
    // Adds the sub-tables "Master", "Variables" and "Menu_Main" of a new generator.
    void CreateDefaultGenerator();
    // Name to the sub-table's rows as row dictionaries of text.
    DictionaryPtr ToDictionary() const;

    // The file the multi-table was read from; set by the file loader.
    FolderItemPtr mFile;

private:
    class Reading;
    TablePtr Roll_GetSubTable(const QString &name) const;

    DictionaryPtr mTables;
};
