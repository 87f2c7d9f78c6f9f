/*
 * Paints each cell of the list in layers and supplies the style options from which the list finds
 * its check boxes and places its editor. paint() fills the stripe, lets the owner paint over it,
 * and has the style draw everything but the text, which paintText() adds last. Both paint() and
 * cellOption() go through initStyleOption(), where the list's alignment and check state replace
 * the defaults, so drawing and hit testing share one layout. The settings are read from the list
 * at each call; nothing is cached here.
 */
#include "ui/controls/vl_listboxdelegate.h"

#include "platform/textstart.h"
#include "ui/controls/vl_listbox.h"
#include "ui/controls/vl_listboxroles.h"

#include <QApplication>
#include <QPainter>

namespace {

// The default alignment and unknown values come out as left.
Qt::Alignment horizontalAlignment(int alignment)
{
    switch (alignment) {
    case VL_ListBox::AlignCenter: return Qt::AlignHCenter;
    case VL_ListBox::AlignRight: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

} // namespace

VL_ListBoxStripes::VL_ListBoxStripes(VL_ListBox *list) : QStyledItemDelegate(list), mList(list) {}

void VL_ListBoxStripes::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->fillRect(option.rect, VL_ListBox::StripeColor(index.row(), mList->topLevelItemCount()));
    bool ownBackground = false;
    if (mList->CellBackgroundPaint) {
        // Saved and restored around the handler, so that a pen, brush or clip it sets does not
        // reach the later layers.
        painter->save();
        ownBackground = mList->CellBackgroundPaint(*painter, index.row(), index.column(), option.rect);
        painter->restore();
    }
    QRect content = option.rect;
    if (index.column() == 0 && mList->Hierarchical()) {
        paintDisclosure(painter, option.rect, index);
        // Content starts one indent right of the triangle's place: at depth 1 the triangle has
        // pixels 16 to 31 and the content begins at 32.
        content.setLeft(option.rect.left() + mList->contentLeft(index.row()));
    }
    QStyleOptionViewItem opt = option;
    opt.rect = content;
    initStyleOption(&opt, index);
    // The owner painted the background: the list's selection is not drawn over it.
    if (ownBackground)
        opt.state &= ~QStyle::State_Selected;
    const QString text = opt.text;
    // With the text emptied, the style draws the selection, check box and picture only. The text
    // is put back before paintText(), because the style sizes the text's place by it.
    opt.text.clear();
    const QWidget *widget = option.widget;
    (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    opt.text = text;
    paintText(painter, opt, text, index, option.rect);
}

void VL_ListBoxStripes::paintDisclosure(QPainter *painter, const QRect &cell, const QModelIndex &index) const
{
    // Other rows leave the triangle's place empty, so texts of one depth line up whether or not
    // they are folders.
    if (!mList->RowIsFolder(index.row()))
        return;
    const int left = cell.left() + mList->RowDepth(index.row()) * VL_ListBoxRoles::kIndent;
    const QPointF c(left + VL_ListBoxRoles::kIndent / 2.0, cell.top() + cell.height() / 2.0);
    QPolygonF triangle;
    // Offsets from the centre of the indent: pointing down when expanded, right when collapsed.
    if (mList->Expanded(index.row()))
        triangle << c + QPointF(-4, -2) << c + QPointF(4, -2) << c + QPointF(0, 3);
    else
        triangle << c + QPointF(-2, -4) << c + QPointF(3, 0) << c + QPointF(-2, 4);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(90, 90, 90));
    painter->drawPolygon(triangle);
    painter->restore();
}

// Works out where the elided text goes, offers that place to CellTextPaint, and draws the text
// itself unless the handler returns true. The handler is called for empty cells too.
void VL_ListBoxStripes::paintText(QPainter *painter, QStyleOptionViewItem opt, const QString &whole,
                                  const QModelIndex &index, const QRect &cell) const
{
    const QWidget *widget = opt.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(margin, 0, -margin, 0);
    const QPalette::ColorGroup group = (opt.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    const bool selected = opt.state & QStyle::State_Selected;
    painter->save();
    painter->setClipRect(cell);
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    // Gives the start of the baseline. In an area from 10 that is 100 wide, a text of 40 starts at
    // 10 (left), 40 (centred) or 70 (right); right() is the last pixel inside, hence the 1 added.
    auto place = [&](const QFontMetrics &fm, const QString &shown) {
        const int width = fm.horizontalAdvance(shown);
        int x = area.left();
        if (opt.displayAlignment & Qt::AlignHCenter)
            x += (area.width() - width) / 2;
        else if (opt.displayAlignment & Qt::AlignRight)
            x = area.right() + 1 - width;
        return QPoint(x, area.top() + (area.height() - fm.height()) / 2 + fm.ascent());
    };
    // Only what the cell can show is measured, however long the text.
    const QString text = TextStart::Cut(whole, TextStart::ColumnsIn(area.width()));
    const QString shown = opt.fontMetrics.elidedText(text, opt.textElideMode, area.width());
    const QPoint at = place(opt.fontMetrics, shown);
    const bool drawn = mList->CellTextPaint
                       && mList->CellTextPaint(*painter, index.row(), index.column(), at.x(), at.y(), cell);
    if (!drawn && !text.isEmpty()) {
        // The handler may have changed the font as well as the colour.
        const QFontMetrics fm = painter->fontMetrics();
        // Elided and placed again, as another font changes both the width and the baseline.
        const QString elided = fm.elidedText(text, opt.textElideMode, area.width());
        painter->drawText(place(fm, elided), elided);
    }
    painter->restore();
}

QSize VL_ListBoxStripes::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The height is the list's own for each row, which uniform row heights rely on.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), mList->DefaultRowHeight());
}

QStyleOptionViewItem VL_ListBoxStripes::cellOption(const QModelIndex &index, const QRect &rect) const
{
    QStyleOptionViewItem opt;
    // Colours, font and state come from the viewport, but the widget is the list, so that the
    // list's style does the layout.
    opt.initFrom(mList->viewport());
    opt.widget = mList;
    opt.rect = rect;
    initStyleOption(&opt, index);
    if (mList->selectionModel() && mList->selectionModel()->isSelected(index))
        opt.state |= QStyle::State_Selected;
    return opt;
}

void VL_ListBoxStripes::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base class goes first: it fills the option from the item data, and the lines below
    // overwrite its alignment and check box.
    QStyledItemDelegate::initStyleOption(option, index);
    const int row = index.row();
    const int column = index.column();
    // A cell's own alignment wins; the default one passes the choice on to the column.
    const int alignment = mList->CellAlignment(row, column) != VL_ListBox::AlignDefault
                              ? mList->CellAlignment(row, column)
                              : mList->ColumnAlignment(column);
    option->displayAlignment = horizontalAlignment(alignment) | Qt::AlignVCenter;
    if (mList->effectiveCellType(row, column) == VL_ListBox::TypeCheckBox) {
        option->features |= QStyleOptionViewItem::HasCheckIndicator;
        option->checkState = mList->CellCheck(row, column) ? Qt::Checked : Qt::Unchecked;
    } else {
        option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
    }
}
