#pragma once
// How VL_ListBox paints a cell: the stripe, the owner's background, the
// disclosure triangle and indentation of hierarchical rows, the check box
// and row picture, then the text through the owner's CellTextPaint.
#include <QStyledItemDelegate>

class VL_ListBox;

class VL_ListBoxStripes : public QStyledItemDelegate
{
public:
    explicit VL_ListBoxStripes(VL_ListBox *list);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The options the cell is painted with, laid out in rect (the cell's
    // content area, right of any indentation).
    QStyleOptionViewItem cellOption(const QModelIndex &index, const QRect &rect) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    void paintDisclosure(QPainter *painter, const QRect &cell, const QModelIndex &index) const;
    void paintText(QPainter *painter, QStyleOptionViewItem opt, const QString &text, const QModelIndex &index,
                   const QRect &cell) const;

    VL_ListBox *mList;
};
