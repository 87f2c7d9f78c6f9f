/*
 * Serves a list view from two parallel lists, the rows' texts and their items, with one row number
 * indexing both; cells come from the texts except in the three columns read from the item itself.
 */
#include "loot/widgets/lootitemsmodel.h"

LootItemsModel::LootItemsModel(const QStringList &headings, QObject *parent)
    : QAbstractTableModel(parent), mHeadings(headings)
{
}

void LootItemsModel::setRows(QList<QStringList> rows, QList<LootItemPtr> items)
{
    // Both lists change inside one reset, so a view never pairs new texts with old items.
    beginResetModel();
    mRows = std::move(rows);
    mItems = std::move(items);
    endResetModel();
}

LootItemPtr LootItemsModel::Item(int row) const { return mItems.value(row); }

int LootItemsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(mRows.size()); }

int LootItemsModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(mHeadings.size()); }

QVariant LootItemsModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= mRows.size())
        return {};
    if (IsItemColumn(index.column())) {
        const LootItemPtr item = Item(index.row());
        if (!item)
            return QString();
        // The default case is column 5, the only other one IsItemColumn lets through.
        switch (index.column()) {
        case 1: return item->mName();
        case 4: return item->mTakenBy();
        default: return item->mDescription();
        }
    }
    // A row with fewer texts than columns gives an empty string here.
    return mRows.at(index.row()).value(index.column());
}

QVariant LootItemsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return mHeadings.value(section);
}
