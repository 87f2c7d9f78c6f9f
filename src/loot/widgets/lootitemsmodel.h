#pragma once
// The loot editor's item rows as a model for its list: the figures the
// editor worked out for each item and the item itself. The list asks for the
// cells of the rows in view only, so a loot of many thousand items is shown
// at the cost of one reset; the item's own texts (name, taker, description)
// are read from it then, not copied for every row beforehand.
#include "loot/lootitemclass.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

class LootItemsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit LootItemsModel(const QStringList &headings, QObject *parent = nullptr);

    // The columns shown from the item itself rather than from the rows.
    static bool IsItemColumn(int column) { return column == 1 || column == 4 || column == 5; }
    // Takes the rows' figures (a text for each column but the item's own
    // ones, which may be left empty) and their items (one per row), in one reset.
    void setRows(QList<QStringList> rows, QList<LootItemPtr> items);
    const QList<QStringList> &Rows() const { return mRows; }
    // The row's item; null outside the rows.
    LootItemPtr Item(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList mHeadings;
    QList<QStringList> mRows;
    QList<LootItemPtr> mItems;
};
