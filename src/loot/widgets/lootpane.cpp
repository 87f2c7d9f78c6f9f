#include "loot/widgets/lootpane.h"

#include "ui/controls/utilitybutton.h"
#include "ui/controls/vl_columnwidths.h"
#include "ui/controls/vl_listbox.h"
#include "ui/controls/vl_modellistbox.h"
#include "ui/windows/modifieddotwindowclass.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QStyle>

namespace {
// The smallest size a caption or a figure gives up points to.
constexpr int kSmallestPoints = 7;

QFont paneFont(bool bold)
{
    QFont font;
    font.setPointSize(10);
    font.setBold(bold);
    return font;
}

// The font at the largest size, down to the smallest, at which the text is
// no wider than width.
QFont fitted(QFont font, const QString &text, int width)
{
    while (font.pointSize() > kSmallestPoints && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPointSize(font.pointSize() - 1);
    return font;
}

// The smallest font a figure may take.
QFont smallestFigureFont()
{
    QFont font = paneFont(false);
    font.setPointSize(kSmallestPoints);
    return font;
}

// The longest of count texts (up to 32 different ones when several are as
// long): the widest text is among them, so only those need measuring, which
// keeps a list of many thousand rows quick.
template<class TextOf>
QStringList longestTexts(int count, TextOf textOf)
{
    QStringList longest;
    qsizetype length = 0;
    for (int row = 0; row < count; ++row) {
        const QString text = textOf(row);
        if (text.size() > length) {
            length = text.size();
            longest = {text};
        } else if (text.size() == length && longest.size() < 32 && !longest.contains(text)) {
            longest.append(text);
        }
    }
    return longest;
}

// The pixels beside a list cell's text: the style's margins and a little air.
int cellMargin(const QWidget *box)
{
    return 2 * (box->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, box) + 1) + 4;
}

// Widens the columns to their longest texts, read from rows when given, else
// from the list (VL_ListBox or VL_ModelListBox); design is the list's widths text.
template<class List>
void fitListColumns(List *box, const QString &design, const QList<int> &columns, const QList<QStringList> *rows)
{
    if (design.isEmpty())
        return;
    const QFontMetrics metrics(box->font());
    const int margin = cellMargin(box);
    // What the design gives each column at the list's present width: a
    // percentage that holds the text stays a percentage.
    const QList<int> designed =
        ResolveColumnWidths(ParseColumnWidths(design).items, box->model()->columnCount(), box->viewport()->width());
    QHash<int, int> least;
    const int count = box->ListCount();
    for (const int column : columns) {
        const QStringList longest = longestTexts(
            count, [&](int row) { return rows ? rows->at(row).value(column) : box->Cell(row, column); });
        int widest = 0;
        for (const QString &text : std::as_const(longest))
            widest = qMax(widest, metrics.horizontalAdvance(text));
        if (widest + margin > designed.value(column))
            least.insert(column, widest + margin);
    }
    const QString widths = LootPane::WidenColumnWidths(design, least);
    // Widened columns may pass the list's right edge.
    box->setHorizontalScrollBarPolicy(widths == design ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (widths != box->ColumnWidths())
        box->SetColumnWidths(widths);
}
} // namespace

LootPane::LootPane(int width, int height, QWidget *parent) : BaseContainerClass(parent), mDesign(width, height)
{
    setFont(paneFont(false));
    resize(width, height);
}

void LootPane::lock(QWidget *control, const QRect &design, int locks)
{
    control->setGeometry(design);
    control->setProperty("LockLeft", bool(locks & Left));
    control->setProperty("LockTop", bool(locks & Top));
    control->setProperty("LockRight", bool(locks & Right));
    control->setProperty("LockBottom", bool(locks & Bottom));
    mPlaced.push_back({control, design, locks});
}

void LootPane::redesign(QWidget *control, const QRect &design) { redesign({{control, design}}); }

void LootPane::redesign(const QList<std::pair<QWidget *, QRect>> &designs)
{
    for (const auto &[control, design] : designs)
        for (Placed &p : mPlaced)
            if (p.control == control) {
                p.design = design;
                break;
            }
    QResizeEvent same(size(), size());
    resizeEvent(&same);
}

void LootPane::stretchBy(const QList<Stretch> &stretches, int extra)
{
    QList<std::pair<QWidget *, QRect>> designs;
    for (const Stretch &s : stretches) {
        QRect design = s.design.translated(s.shift * extra, 0);
        design.setWidth(s.design.width() + s.grow * extra);
        designs.append({s.control, design});
    }
    redesign(designs);
}

QRect LootPane::designOf(const QWidget *control) const
{
    for (const Placed &p : mPlaced)
        if (p.control == control)
            return p.design;
    return {};
}

void LootPane::evenCaptions(const QList<QLabel *> &captions, int inset)
{
    QFont font = paneFont(true);
    auto fits = [&] {
        const QFontMetrics metrics(font);
        for (const QLabel *caption : captions)
            if (metrics.horizontalAdvance(caption->text()) > caption->width() - inset)
                return false;
        return true;
    };
    while (font.pointSize() > kSmallestPoints && !fits())
        font.setPointSize(font.pointSize() - 1);
    for (QLabel *caption : captions)
        caption->setFont(font);
}

void LootPane::showFigure(QLabel *label, const QString &text)
{
    const QFont font = fitted(paneFont(label->font().bold()), text, label->width());
    label->setFont(font);
    label->setText(text);
    label->setToolTip(QFontMetrics(font).horizontalAdvance(text) > label->width() ? text : QString());
}

int LootPane::figuresLacking(const QList<QLabel *> &figures, int width)
{
    const QFontMetrics smallest(smallestFigureFont());
    int most = 0;
    for (const QLabel *figure : figures)
        most = std::max(most, smallest.horizontalAdvance(figure->text()) - width);
    return most;
}

LootPane::NamesAndFiguresList LootPane::measureNamesAndFigures(VL_ListBox *box, int nameColumn,
                                                               const QList<int> &figureColumns) const
{
    NamesAndFiguresList list{box, nameColumn, figureColumns, 0, {}};
    const QFontMetrics metrics(box->font());
    const QFontMetrics smallest(smallestFigureFont());
    const int margin = cellMargin(box);
    // Every name is measured; of the figures, whose digits are as wide as
    // one another, only the longest.
    for (int row = 0; row < box->ListCount(); ++row)
        list.name = std::max(list.name, metrics.horizontalAdvance(box->Cell(row, nameColumn)) + margin);
    for (const int c : figureColumns) {
        NamesAndFigures::Column column{box->header()->sectionSizeHint(c), 0, 0, 0};
        for (const QString &figure : longestTexts(box->ListCount(), [box, c](int row) { return box->Cell(row, c); })) {
            column.figure = std::max(column.figure, metrics.horizontalAdvance(figure) + margin);
            column.smallest = std::max(column.smallest, smallest.horizontalAdvance(figure) + margin);
        }
        list.columns.append(column);
    }
    return list;
}

NamesAndFigures::Widths LootPane::shareNamesAndFigures(const NamesAndFiguresList &list, int listWidth) const
{
    // The viewport at that width, less a scroll bar when the rows overflow.
    VL_ListBox *box = list.box;
    int viewport = listWidth - 2 * box->frameWidth();
    if (box->ListCount() * box->DefaultRowHeight() > box->height() - VL_ListBox::kHeadingHeight - 2 * box->frameWidth())
        viewport -= box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box);
    const QList<VL_ColumnWidth> design = ParseColumnWidths(mDesignWidths.value(box)).items;
    const QList<int> designed = ResolveColumnWidths(design, box->columnCount(), viewport);
    int available = viewport;
    for (int c = 0; c < designed.size(); ++c)
        if (c != list.nameColumn && !list.figureColumns.contains(c))
            available -= designed.at(c);
    QList<NamesAndFigures::Column> columns = list.columns;
    for (int i = 0; i < columns.size(); ++i)
        columns[i].design = designed.value(list.figureColumns.at(i));
    return NamesAndFigures::Share(available, list.name, designed.value(list.nameColumn), columns);
}

void LootPane::showNamesAndFigures(const NamesAndFiguresList &list, const NamesAndFigures::Widths &widths)
{
    VL_ListBox *box = list.box;
    QStringList items = mDesignWidths.value(box).split(u',');
    while (items.size() < box->columnCount())
        items.append(QStringLiteral("*"));
    items[list.nameColumn] = QStringLiteral("*");
    for (int i = 0; i < list.figureColumns.size() && i < widths.figures.size(); ++i)
        items[list.figureColumns.at(i)] = QString::number(widths.figures.at(i));
    box->setHorizontalScrollBarPolicy(widths.lacking > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (const QString text = items.join(u','); text != box->ColumnWidths())
        box->SetColumnWidths(text);
    const int margin = cellMargin(box);
    for (int i = 0; i < list.figureColumns.size() && i < widths.figures.size(); ++i) {
        const int c = list.figureColumns.at(i);
        // Where the longest figure fits in the list's font, every one does.
        const bool allFit = list.columns.at(i).figure <= widths.figures.at(i);
        for (int row = 0; row < box->ListCount(); ++row) {
            QTreeWidgetItem *item = box->topLevelItem(row);
            const QFont font = allFit ? box->font() : fitted(box->font(), item->text(c), widths.figures.at(i) - margin);
            if (font.pointSize() < box->font().pointSize())
                item->setFont(c, font);
            else if (item->data(c, Qt::FontRole).isValid())
                item->setData(c, Qt::FontRole, QVariant());
        }
    }
}

void LootPane::widenMinimum(int extra)
{
    if (!mWindow)
        return;
    // The window's frame and any button strip around the pane stay as they are.
    const int around = mWindow->width() - width();
    const int least = mDesign.width() + std::max(0, extra) + around;
    mWindow->setMinimumWidth(least);
    if (mWindow->width() < least)
        mWindow->resize(least, mWindow->height());
}

void LootPane::resizeEvent(QResizeEvent *event)
{
    BaseContainerClass::resizeEvent(event);
    const int dx = width() - mDesign.width();
    const int dy = height() - mDesign.height();
    for (const Placed &p : mPlaced) {
        QRect r = p.design;
        // Locked to both edges: stretch; to the far edge only: move.
        if (p.locks & Right) {
            if (p.locks & Left)
                r.setWidth(r.width() + dx);
            else
                r.translate(dx, 0);
        }
        if (p.locks & Bottom) {
            if (p.locks & Top)
                r.setHeight(r.height() + dy);
            else
                r.translate(0, dy);
        }
        p.control->setGeometry(r);
    }
}

QLabel *LootPane::label(const QString &text, const QRect &design, int locks, bool bold, Qt::Alignment alignment)
{
    auto *l = place(new QLabel(text), design, locks);
    // A caption wider than its design place (the system font is wider than
    // the design's) gives up a point or two rather than be cut.
    l->setFont(fitted(paneFont(bold), text, design.width()));
    l->setAlignment(alignment);
    return l;
}

QGroupBox *LootPane::group(const QString &caption, const QRect &design, int locks)
{
    auto *g = place(new QGroupBox(caption), design, locks);
    g->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; }"));
    g->lower();
    return g;
}

QLineEdit *LootPane::lineField(const QRect &design, int locks) { return place(new QLineEdit, design, locks); }

QPlainTextEdit *LootPane::textArea(const QRect &design, int locks)
{
    auto *area = place(new QPlainTextEdit, design, locks);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return area;
}

VL_ListBox *LootPane::list(const QStringList &headings, const QString &widths, const QRect &design, int locks)
{
    auto *box = place(new VL_ListBox, design, locks);
    box->setColumnCount(int(headings.size()));
    box->setHeaderLabels(headings);
    box->setSortingEnabled(false);
    box->setRootIsDecorated(false);
    box->SetDefaultRowHeight(16);
    paneListLook(box, box->header(), widths);
    box->SetColumnWidths(widths);
    return box;
}

VL_ModelListBox *LootPane::modelList(QAbstractItemModel *model, const QString &widths, const QRect &design, int locks)
{
    auto *box = place(new VL_ModelListBox, design, locks);
    box->setModel(model);
    // As VL_ListBox sets its own: no frame, the focus framing one cell, the
    // heading's height, columns the user may widen by their dividers.
    box->setFrameShape(QFrame::NoFrame);
    box->setAllColumnsShowFocus(false);
    box->header()->setFixedHeight(VL_ListBox::kHeadingHeight);
    box->header()->setSectionResizeMode(QHeaderView::Interactive);
    box->setDefaultRowHeight(16);
    paneListLook(box, box->header(), widths);
    box->SetColumnWidths(widths);
    return box;
}

void LootPane::paneListLook(QAbstractItemView *box, QHeaderView *header, const QString &widths)
{
    header->setHidden(false);
    box->setSelectionMode(QAbstractItemView::SingleSelection);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The header's own least width (28 pixels or so) would widen the
    // 16-pixel disc column and push the last column past the list's edge.
    header->setMinimumSectionSize(8);
    mDesignWidths.insert(box, widths);
}

QString LootPane::WidenColumnWidths(const QString &widths, const QHash<int, int> &least)
{
    QStringList items = widths.split(u',');
    for (auto it = least.cbegin(); it != least.cend(); ++it) {
        if (it.key() < 0 || it.key() >= items.size())
            continue;
        bool pixels = false;
        const int design = items.at(it.key()).trimmed().toInt(&pixels);
        if (!pixels || it.value() > design)
            items[it.key()] = QString::number(it.value());
    }
    return items.join(u',');
}

void LootPane::fitColumnsToText(VL_ListBox *box, const QList<int> &columns)
{
    fitListColumns(box, mDesignWidths.value(box), columns, nullptr);
}

void LootPane::fitColumnsToText(VL_ListBox *box, const QList<int> &columns, const QList<QStringList> &rows)
{
    fitListColumns(box, mDesignWidths.value(box), columns, rows.size() == box->ListCount() ? &rows : nullptr);
}

void LootPane::fitColumnsToText(VL_ModelListBox *box, const QList<int> &columns, const QList<QStringList> &rows)
{
    fitListColumns(box, mDesignWidths.value(box), columns, rows.size() == box->ListCount() ? &rows : nullptr);
}

UtilityButton *LootPane::utility(int type, const QRect &design, int locks)
{
    return place(new UtilityButton(nullptr, type), design, locks);
}

void LootPane::setModified(bool modified)
{
    if (mWindow)
        mWindow->setModified(modified);
}

void LootPane::fixMinimumSize()
{
    if (mWindow)
        mWindow->setMinimumSize(mWindow->size()); // the pane's size plus any button strip
}

void LootPane::setWindowTitleText(const QString &title)
{
    if (mWindow)
        mWindow->SetTitle(title);
}
