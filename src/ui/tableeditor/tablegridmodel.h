#pragma once
// The table editor's grid as a model over the edited table: list row 0 the
// column types, row 1 the column names, the rows below the table's rows.
// Cells are read from the table when the view asks for them, so only rows in
// view are formatted; a change of the table's shape is one Rebuild.
#include <QAbstractTableModel>
#include <memory>

class TableClass;
class TableEditorW;

class TableGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TableGridModel(TableEditorW *editor);

    // Takes the table's present size (no table: an empty grid).
    void Rebuild(const std::shared_ptr<TableClass> &table);
    // Repaints the cells of a row, or a column's cells from list row first on.
    void RowChanged(int row);
    void ColumnChanged(int column, int first);

    // Without asking the row and column counts again: the view asks for
    // every row's index when it lays out a table of many thousand rows.
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    TableEditorW *mEditor;
    std::shared_ptr<TableClass> mTable;
    int mRows = 0;
    int mColumns = 0;
};
