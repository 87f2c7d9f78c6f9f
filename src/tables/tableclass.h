#pragma once
// The program's table: a rectangular grid of variant cells with a name for
// each column and a name for the table. The same class is a weighted random
// table, a keyed settings store whose keys stand in column 0, a sub-table of a
// multi-table, and the table of dice sets, generators and directives.
#include "platform/dictionary.h"
#include "platform/object.h"
#include "platform/variant.h"
#include "tables/cellgrid.h"

#include <QList>
#include <QStringList>
#include <memory>

class TableClass;
using TablePtr = std::shared_ptr<TableClass>;

class TableClass : public Object
{
public:
    // Constructor: an empty table resized to rows by columns (empty Strings,
    // columns named "Name of Column 1", ...).
    explicit TableClass(int rows = 0, int columns = 0);
    static TablePtr New(int rows = 0, int columns = 0) { return std::make_shared<TableClass>(rows, columns); }

    QString className() const override { return QStringLiteral("TableClass"); }

    // --- Grid --------------------------------------------------------------
    void Create(int rows, int columns);
    void Resize(int rows, int columns);
    // The row to fill: a new row of nil cells, or the last row when the flag
    // is set and that row is all nil.
    int AppendRow(bool onlyWhenLastRowUsed);
    void InsertRow(const TableClass &source, int index);
    void RemoveRow(int index);
    void MoveRow(int from, int to);
    void SwapRows(int first, int second);
    void AddColumn(const QString &name);
    void RemoveColumn(int index);
    int NumRows() const { return thisTable.rows(); }
    int NumColumns() const { return thisTable.columns(); }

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

    // The cells; other parts of the program read and write them directly.
    CellGrid thisTable;
    QString Name;

protected:
    QStringList ColumnNames;

private:
    bool fitsOrReport(qint64 rows, qint64 columns, const char *where) const;
    Variant columnDefault(int column) const;
};
