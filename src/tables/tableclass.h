#pragma once
// The program's table: a rectangular grid of variant cells with a name for
// each column and a name for the table. The same class is a weighted random
// table, a keyed settings store whose keys stand in column 0, a sub-table of a
// multi-table, and the table of dice sets, generators and directives.
#include "model/savereadxml.h"
#include "model/valueobject.h"
#include "model/xmlchildren.h"
#include "model/xmlmodule.h"
#include "platform/dictionary.h"
#include "platform/object.h"
#include "platform/variant.h"
#include "tables/cellgrid.h"
#include "tables/tablehooks.h"

#include <QList>
#include <QStringList>
#include <memory>
#include <vector>

class TableClass;
using TablePtr = std::shared_ptr<TableClass>;

class TableClass : public Object,
                   public Save_Read_XML,
                   public XMLmodule::ChildrenSteppable,
                   public XMLmodule::ChildrenWritable,
                   public ValueObject
{
public:
    // Constructor: an empty table resized to rows by columns (empty Strings,
    // columns named "Name of Column 1", ...).
    explicit TableClass(int rows = 0, int columns = 0);
    static TablePtr New(int rows = 0, int columns = 0) { return std::make_shared<TableClass>(rows, columns); }

    QString className() const override { return QStringLiteral("TableClass"); }

    // --- XML ---------------------------------------------------------------
    // Appends "Name", "NumRows", "NumColumns" (bounds), one "Value" per cell
    // row by row and one "ColumnName" per name.
    void ToXML(QDomNode &node, QDomDocument &doc, int indentLevel) override;
    // Replaces the grid and the names by what the element holds.
    void FromXML(const QDomNode &node) override;
    std::unique_ptr<XMLmodule::ChildrenReading> startReading() override;
    // The cells, row by row, as the run of "Value" children.
    qint64 repeatedChildren() const override;
    void writeRepeatedChildren(XMLmodule::ChildWriter &writer, int indentLevel, qint64 first, qint64 end) override;
    qint64 repeatedChildChars(qint64 child) const override;
    quint64 repeatedRevision() const override { return CellsRevision(); }

    // --- Grid --------------------------------------------------------------
    void Create(int rows, int columns);
    void Resize(int rows, int columns);
    // The row to fill: a new row of nil cells, or the last row when the flag
    // is set and that row is all nil; -1 when the table may grow no further.
    int AppendRow(bool onlyWhenLastRowUsed);
    void InsertRow(const TableClass &source, int index);
    void RemoveRow(int index);
    void MoveRow(int from, int to);
    void SwapRows(int first, int second);
    void AddColumn(const QString &name);
    void RemoveColumn(int index);
    int NumRows() const { return thisTable.rows(); }
    int NumColumns() const { return thisTable.columns(); }
    // Changes whenever any cell or the table's size does; work read from
    // the cells can be kept while it stays.
    quint64 CellsRevision() const { return thisTable.revision(); }

    // --- Column names ------------------------------------------------------
    void SetColumnName(int index, const QString &name);
    QString GetColumnName(int index) const;
    int ColumnNamesUbound() const { return int(ColumnNames.size()) - 1; }
    void ColumnNamesResize(int bound);
    void ColumnNamesAppend(const QString &name) { ColumnNames.append(name); }
    const QStringList &columnNames() const { return ColumnNames; }

    // --- Copy and equality -------------------------------------------------
    void Copy_TableClass(const TableClass &source);
    TablePtr Duplicate() const;
    bool Equals_TableClass(const TableClass &other) const;
    // Deep equality and copy of values holding a table go through these.
    std::optional<bool> valueEquals(const Object &other) const override;
    ObjectPtr valueDuplicate() const override { return Duplicate(); }

    // --- Keyed access (keys in column 0) -----------------------------------
    int GetColumnNumber(const QString &name) const;
    int GetKeyColumn(const QString &name) const;
    int GetRowNumber(const QString &key, int column) const;
    int GetRowNumber(const QString &key, const QString &columnName) const;
    Variant ValueForKey(const QString &key, const QString &columnName) const;
    Variant ValueForKey_ByKeyPos(int row, const QString &columnName) const;
    Variant ValueForKey_ByRowCol(int row, int column) const;
    void SetValueForKey(const QString &key, const Variant &value, const QString &columnName);
    void SetValueForKey_ByKeyPos(int row, const Variant &value, const QString &columnName);
    void SetValueForKey_ByRowCol(int row, const Variant &value, int column);
    bool HasKey(const Variant &key) const;
    QList<Variant> Keys() const;
    QList<Variant> ValuesForColumn(int column) const;
    QList<Variant> ValuesForColumn(const QString &columnName) const;
    void RemoveKeyAndValue(const Variant &key, bool removeRow);
    Variant GetCellValue(int row, int column) const;

    // --- Row records -------------------------------------------------------
    // The row as a dictionary keyed by prepared column name (blanks as "___",
    // the column index for an empty name); values as display texts, scripts
    // as objects.
    DictionaryPtr GetRowAsDictionary(int row) const;
    // Fills the row's cells from a record keyed by prepared name, index or
    // plain name; "Button Color" texts become colours.
    void SetRowFromDictionary(int row, const DictionaryPtr &record);

    // --- Column types and row lists ----------------------------------------
    // Converts every cell of the column to "Integer", "Double", "String",
    // "Boolean", "Color", or to a data object of a class tag.
    void SetColumnDataType(int column, const QString &typeName);
    void SetColumnDataType_ByColumnName(const QString &columnName, const QString &typeName);
    // Every cell of the column gets its own duplicate of the object.
    void SetColumnData(int column, const BaseXMLObjPtr &object);
    // The rows as dictionaries keyed by column name; nil, after a message,
    // when a cell is not a number, text or Boolean.
    VariantListPtr ToVariantListClass(bool asText) const;

    // --- Weighted roll -----------------------------------------------------
    // Every form takes the dice set ("" for the current one), the directives
    // (nil for the defaults) and the options: element 0 the filter on the key
    // column, element 1 the name of the value column.
    VariantListPtr Roll();
    StyledTextPtr Roll_StyledText(const QString &diceSet, const TablePtr &directives, const VariantListPtr &options);
    BaseXMLObjPtr Roll_RollClass(const QString &diceSet, const TablePtr &directives, const VariantListPtr &options);
    VariantListPtr Roll_VariantListClass(const QString &diceSet, const TablePtr &directives,
                                         const VariantListPtr &options);

    // The row a roll picks and the column whose cell it evaluates; row -1
    // when no row is eligible or there is no value column.
    struct RollChoice {
        int row = -1;
        int column = -1;
    };
    RollChoice ChooseRollRow(const VariantListPtr &options) const;
    // Whether a row takes part in a roll.
    bool IsValidRollValue(int row, int valueColumn, const QString &filter, int keyColumn) const;
    // The dice-expression text for a chosen cell.
    static QString Roll_Private_PrepCalcStr(const Variant &cell);

    // The cells; other parts of the program read and write them directly.
    CellGrid thisTable;
    QString Name;

protected:
    QStringList ColumnNames;

private:
    class Reading;
    struct RollColumns {
        int value = -1;
        int key = -1;
        int weight = -1;
        bool operator==(const RollColumns &) const = default;
    };
    RollColumns FindRollColumns(const VariantListPtr &options) const;

    // Where each eligible row's share of a roll's total ends, walking from
    // the last row. Kept for the next roll with the same columns and filter
    // until the cells change (revision), unless an object cell took part:
    // an object's text can change while its cell does not.
    struct RollStretch {
        int row;
        double end;
    };
    struct RollStretches {
        quint64 revision = 0; // 0: nothing kept
        RollColumns columns;
        QString filter;
        std::vector<RollStretch> ends;
    };
    mutable RollStretches mRollStretches;
    BaseXMLObjPtr Roll_Private(const QString &diceSet, const TablePtr &directives, const VariantListPtr &options);

    bool fitsOrReport(qint64 rows, qint64 columns, const char *where) const;
    // Dimensions a table whose bounds leave no cell (no rows or no columns);
    // false when the bounds call for cells.
    bool keepsShapeWithoutCells(int rowBound, int columnBound);
    Variant columnDefault(int column) const;
};
