#pragma once
// The loot editor's item rows as a model for its list: the texts the editor
// worked out for each item and the item itself. The list asks for the cells
// of the rows in view only, so a loot of many thousand items is shown at the
// cost of one reset.
#include "loot/lootitemclass.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

class LootItemsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit LootItemsModel(const QStringList &headings, QObject *parent = nullptr);

    // Takes the rows' texts and their items (one per row), in one reset.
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
