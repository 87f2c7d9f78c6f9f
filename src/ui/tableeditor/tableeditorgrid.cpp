// The grid's display: what each cell shows and how it is painted, the common
// column width and the rebuild after a change of the table's shape.
#include "ui/tableeditor/tableeditorw.h"

#include "model/basexmlobj.h"
#include "model/classtags.h"
#include "model/numberformatting.h"
#include "platform/numbers.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"
#include "ui/controls/globalgraphics.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/controls/vl_modellistbox.h"
#include "ui/tableeditor/tablegridmodel.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QSlider>

namespace {

const QColor kIntegerText(0x00, 0x88, 0xAA);
const QColor kDoubleText(0x00, 0x66, 0x00);
const QColor kBelowRows(0xEE, 0xEE, 0xEE);
const QColor kTypeRowBase(0xFF, 0xFF, 0xFF);
const QColor kNameRowBase(0xAF, 0xDD, 0xFF);

// Darkens a colour by lowering its HSV value by 0.25, with 0 as the floor: white goes from 1.0 to
// 0.75, and a colour at 0.2 turns black. Qt reports hue -1 for greys, which is replaced by 0; with
// no saturation the hue makes no difference.
QColor shaded(const QColor &base)
{
    return QColor::fromHsvF(base.hsvHueF() < 0 ? 0 : base.hsvHueF(), base.hsvSaturationF(),
                            std::max(0.0f, base.valueF() - 0.25f));
}

// A header cell: the base colour, a gradient from the shade down to the base,
// one from the base down to the shade over the top half, and plain edges.
void paintHeaderCell(QPainter &g, const QRect &cell, const QColor &base)
{
    const int w = cell.width();
    const int h = cell.height();
    const Color baseColor = Color::fromQColor(base);
    const Color shade = Color::fromQColor(shaded(base));
    g.save();
    // The clip is given in the painter's coordinates before the origin moves to the cell. Set
    // after the translate, it would be shifted by the cell's position a second time.
    g.setClipRect(cell);
    g.translate(cell.topLeft());
    g.fillRect(0, 0, w, h, base);
    GlobalGraphics::DrawGradientRect(&g, 0, int(0.05 * h), w, h, shade, baseColor);
    GlobalGraphics::DrawGradientRect(&g, 0, 0, w, int(0.5 * h), baseColor, shade);
    // Painted last so that the two-pixel edges at the left and right cover the ends of both
    // gradients.
    g.fillRect(0, 0, 2, h, base);
    g.fillRect(w - 2, 0, 2, h, base);
    g.restore();
}

void paintBorders(QPainter &g, const QRect &cell, Qt::PenStyle style)
{
    // Draws the bottom and right lines alone, since the neighbours above and to the left supply
    // the other two. QRect's bottom and right lie inside the rectangle, so the lines stay within
    // the cell.
    g.save();
    g.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1, style));
    g.drawLine(cell.bottomLeft(), cell.bottomRight());
    g.drawLine(cell.topRight(), cell.bottomRight());
    g.restore();
}

} // namespace

// EnableTextEF loads this same text into the field beside the grid, so what the user edits there
// is the shown form of the number. Booleans, objects and empty values give an empty string.
QString TableEditorW::DisplayText(const Variant &value)
{
    switch (value.type()) {
    case Variant::TypeInteger:
        return StringManipulation::FormatInteger(value.toInteger());
    case Variant::TypeDouble:
        return StringManipulation::FormatDouble_sm(value.toDouble(), 5);
    case Variant::TypeString:
        return value.toString();
    default:
        return QString();
    }
}

QString TableEditorW::TypeRowText(const Variant &value)
{
    switch (value.type()) {
    case Variant::TypeInteger:
        return QStringLiteral("Integer");
    case Variant::TypeDouble:
        return QStringLiteral("Double");
    case Variant::TypeString:
        return QStringLiteral("String");
    case Variant::TypeBoolean:
        return QStringLiteral("Boolean");
    default:
        return XMLmodule::ClassName(value);
    }
}

void TableEditorW::SetListBoxSize()
{
    // The model is rebuilt first because UpdateColumnWidths counts the columns the list has now.
    // The slider holds tenths of a percent, so 125 stands for 12.5.
    GridModel->Rebuild(myTable_Editing);
    UpdateColumnWidths(ColumnWidthsSlider->value() / 10.0);
}

void TableEditorW::PutDataToListBox()
{
    // The model reads the cells as they come into view; only the text field is reset.
    EnableTextEF(false, -1, -1);
}

// Row 1 of the list holds the column names and row 0 the types. Table data starts at list row 2,
// so list row 5 is table row 3.
void TableEditorW::PutColumnNamesToListBox() { GridModel->RowChanged(1); }

void TableEditorW::PutDataTypeColums() { GridModel->RowChanged(0); }

void TableEditorW::ShowRowsColumnsCount()
{
    if (!myTable_Editing)
        return;
    nRowsST->setText(QString::number(RowCount()));
    nColumnsST->setText(QString::number(ColumnCountOfTable()));
}

void TableEditorW::InvalidateRow(int row) { GridModel->RowChanged(row); }

void TableEditorW::InvalidateColumn(int column) { GridModel->ColumnChanged(column, 2); }

void TableEditorW::UpdateColumnWidths(double percent)
{
    // Each column gets the same percentage, joined by commas. RefreshColumnWidths relies on this
    // when it takes the first entry as the width of them all.
    QStringList widths;
    const QString item = StringManipulation::FormatDouble(percent) + QLatin1Char('%');
    for (int c = 0; c < TableLB->ColumnCount(); ++c)
        widths << item;
    TableLB->SetColumnWidths(widths.join(QLatin1Char(',')));
}

void TableEditorW::SetColumnWidthSlider(double percent)
{
    // Percent is turned into the slider's tenths. Zero asks for equal shares instead: 8 columns
    // give 125 (12.5% each), 3 give 333, which leaves 0.1% of the width over.
    int value = int(percent * 10);
    if (percent == 0) {
        const int columns = TableLB->ColumnCount();
        value = columns > 0 ? 1000 / columns : 1000;
    }
    value = std::clamp(value, 0, 1000);
    // A QSlider signals only a real change of value, so with an equal value the handler has to be
    // called directly or newly added columns would get no widths.
    if (ColumnWidthsSlider->value() == value)
        ColumnWidthsSlider_ValueChanged(); // applied to the present columns all the same
    else
        ColumnWidthsSlider->setValue(value);
}

void TableEditorW::RefreshColumnWidths()
{
    // The first column's percentage, from the widths text the list holds.
    const double w = Numbers::val(TableLB->ColumnWidths().section(QLatin1Char(','), 0, 0));
    // Going one percent up and back makes the widths be written again: 12.5 sends the slider to
    // 135, then 125. At 100 both calls clamp to 1000, and the equal-value branch does the work. A
    // width of 0 ends in equal shares.
    SetColumnWidthSlider(w + 1);
    SetColumnWidthSlider(w);
}

void TableEditorW::ColumnWidthsSlider_ValueChanged() { UpdateColumnWidths(ColumnWidthsSlider->value() / 10.0); }

void TableEditorW::RefreshWholeTable(bool refreshWidths)
{
    // CurrentTablePB_Change does nothing while updating. Outside this bracket, a selector refilled
    // from empty could report index 0, which that handler takes as a request to add a table.
    // SetCurrentTableMenu opens a bracket of its own inside this one.
    StartUpdating();
    if (myMultiTable_Editing) {
        CurrentTablePB->show();
        curTableNameEF->show();
        CurrentTablePB->clear();
        // Positions matter here: 0 adds, 1 deletes, 2 is the separator and the names start at 3.
        // CurrentTablePB_Change and SetCurrentTableMenu count on these numbers.
        CurrentTablePB->addItem(QStringLiteral("AddTable"));
        CurrentTablePB->addItem(QStringLiteral("Delete Table"));
        CurrentTablePB->insertSeparator(2);
        const VariantListPtr names = myMultiTable_Editing->Names();
        for (const Variant &name : names->ListData)
            CurrentTablePB->addItem(name.toString());
        SetCurrentTableMenu(myCurrentMultiTable, true);
        curTableNameEF->setPlainText(myCurrentMultiTable);
    } else {
        CurrentTablePB->hide();
        curTableNameEF->hide();
    }
    // The list takes the new shape before the rows, labels and widths that depend on it are
    // refreshed.
    SetListBoxSize();
    PutDataToListBox();
    PutColumnNamesToListBox();
    PutDataTypeColums();
    ShowRowsColumnsCount();
    // An import and a first table made by ResizeTable pass false, as they set equal widths
    // themselves right afterwards with SetColumnWidthSlider(0).
    if (refreshWidths)
        RefreshColumnWidths();
    TableLB->viewport()->update();
    EndUpdating();
}

// Returns true when the cell needs no text drawn, and false to have the list draw it in textColor.
bool TableEditorW::TableLB_CellTextPaint(QPainter &g, int row, int column, const QRect &cell, QColor &textColor)
{
    if (row < 2) {
        textColor = Qt::black;
        return false;
    }
    if (!myTable_Editing)
        return false;
    const Variant value = CellValue(row, column);
    if (value.isObject()) {
        if (const auto object = value.as<BaseXMLObj>()) {
            // TableLB_CellMouseMove allows the same margins, 8 off the width and 3 off the row
            // height, so an object tests the pointer against the size it was painted at. Change
            // both together.
            const QImage picture = object->Call_PaintMe(1, cell.width() - 8, TableLB->DefaultRowHeight() - 3);
            if (!picture.isNull())
                g.drawImage(1, 1, picture);
        }
        // Also reached when the object gives no picture: an object cell then stays without text.
        return true;
    }
    // The active cell keeps the colour it came with instead of the one for its type.
    if (row == ActiveCellRow && column == ActiveCellColumn)
        return false;
    if (value.type() == Variant::TypeInteger)
        textColor = kIntegerText;
    else if (value.type() == Variant::TypeDouble)
        textColor = kDoubleText;
    else if (value.type() == Variant::TypeString)
        textColor = Qt::black;
    return false;
}

// Returns true when the background is finished here. The tests run from the outside in: below the
// last row, right of the last column, the two header rows, then data cells.
bool TableEditorW::TableLB_CellBackgroundPaint(QPainter &g, int row, int column, const QRect &cell)
{
    if (row >= TableLB->ListCount()) {
        g.fillRect(cell, kBelowRows);
        return true;
    }
    if (column >= TableLB->ColumnCount())
        return true;
    if (row < 2) {
        paintHeaderCell(g, cell, row == 0 ? kTypeRowBase : kNameRowBase);
        paintBorders(g, cell, Qt::SolidLine);
        return true;
    }
    // A selected row and a selected column are both highlighted whole, so with both set the marks
    // cross.
    if (row == SelectedRow || column == SelectedColumn)
        g.fillRect(cell, TableLB->palette().highlight());
    paintBorders(g, cell, Qt::DotLine);
    // Among the data cells only the active one answers false, which leaves the rest of its
    // background to the list. Its dotted borders are drawn already.
    return !(row == ActiveCellRow && column == ActiveCellColumn);
}
