// The list's cells: check boxes, tags, text paint, alignment, row
// pictures, selection of several rows, row height and column widths.
#include "listboxwindow.h"
#include "model/consolecheck.h"
#include "model/variantlistclass.h"
#include "mouse.h"

#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Runs a list control through its cell features and checks the result through getters, recorded
// callbacks or the pixels of a grabbed viewport image. The tests on the fixture get a fresh window
// whose list already holds five rows, "row 0" to "row 4", with "b0" and so on in the second
// column. Input goes as mouse events to the viewport, at points computed from cell rectangles.
// Paint tests install a text paint handler first and then grab an image, which is what makes the
// handler run. The last test builds its own empty window and saves a picture of an outline to
// disk.
class ListCellTest : public ::testing::Test
{
protected:
    ListBoxWindow w;
    VL_ListBox *list = w.list;

    // Grabbing renders the viewport at once, so handlers set before this call have run when it
    // returns. Tests that need just the handler's records call it and drop the image.
    QImage shot() const { return list->viewport()->grab().toImage(); }
    // Pixels of the colour inside the rectangle.
    int count(const QImage &image, const QRect &area, const QColor &colour) const
    {
        // QRect's bottom() and right() are the last pixels inside the rectangle, so both loops
        // include them. The comparison is exact: blended edge pixels of smoothed text or shapes
        // don't count, which is why callers test against low thresholds rather than full areas.
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += image.pixelColor(x, y) == colour;
        return n;
    }
    int dark(const QImage &image, const QRect &area) const
    {
        // Dark means a grey value below 120. By qGray's weights the orange used below gives 151
        // and is not dark, while the green (0, 102, 0) gives 51 and is, so a green shape must be
        // kept out of the area measured.
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += qGray(image.pixel(x, y)) < 120;
        return n;
    }
    // The point lies 9 pixels in from the cell's left edge, where the box is drawn, and halfway
    // down the row.
    QPoint checkBox(int row, int column) const { return {w.cell(row, column).left() + 9, w.cell(row, column).center().y()}; }
};

TEST_F(ListCellTest, ClickingACheckBoxTogglesItAndRaisesCellAction)
{
    QStringList actions;
    // The handler reads the check state back while it runs, so the recorded third number also
    // proves that the new state is stored before the callback is raised.
    list->CellAction = [&](int r, int c) { actions << QStringLiteral("%1 %2 %3").arg(r).arg(c).arg(list->CellCheck(r, c)); };
    list->SetColumnType(0, VL_ListBox::TypeCheckBox);
    // A type set on one cell overrides the type of its column, so row 2 has no box although column
    // 0 is a check box column.
    list->SetCellType(2, 0, VL_ListBox::TypeNormal);
    list->SetCellCheck(3, 0, true); // the program's own setting raises nothing
    EXPECT_TRUE(actions.isEmpty());
    TestMouse::click(list->viewport(), checkBox(1, 0));
    TestMouse::click(list->viewport(), checkBox(3, 0));
    TestMouse::click(list->viewport(), checkBox(2, 0));               // a plain cell of the column
    TestMouse::click(list->viewport(), w.cell(4, 0).center() + QPoint(60, 0)); // the text, not the box
    // Four clicks give two actions. Row 1 goes from clear to checked (1), row 3 was checked by the
    // program and goes to clear (0), and the clicks on the plain cell and on the text toggle
    // nothing.
    EXPECT_EQ(actions, (QStringList{"1 0 1", "3 0 0"}));
    EXPECT_TRUE(list->CellCheck(1, 0));
    EXPECT_FALSE(list->CellCheck(4, 0));
    EXPECT_EQ(list->ListIndex(), 4); // the clicks select rows as usual
}

TEST_F(ListCellTest, ACellClickHandlerThatTakesTheClickKeepsTheBox)
{
    int actions = 0;
    list->CellAction = [&](int, int) { ++actions; };
    // Returning true tells the list that the click is dealt with, so the default toggle is skipped
    // and CellAction stays silent.
    list->CellClick = [](int, int, int, int) { return true; };
    list->SetCellType(1, 1, VL_ListBox::TypeCheckBox);
    TestMouse::click(list->viewport(), checkBox(1, 1));
    EXPECT_FALSE(list->CellCheck(1, 1));
    EXPECT_EQ(actions, 0);
}

TEST_F(ListCellTest, TagsHoldAnyValueExactlyAsSet)
{
    auto object = std::make_shared<VariantListClass>();
    // The tag shares ownership of the object; the later comparison checks that the very same
    // object comes back, not an equal one.
    list->SetRowTag(0, object);
    list->SetCellTag(1, 1, QStringLiteral("abc"));
    list->SetCellTag(1, 1, QStringLiteral("ABC")); // equal under the program's comparison, still a change
    // The number 1 and the text "1" must not be taken for the same value: a setter that skipped
    // "equal" values would leave the number in place, and the type check below would show it.
    list->SetCellTag(2, 0, 1);
    list->SetCellTag(2, 0, QStringLiteral("1"));
    EXPECT_EQ(list->RowTag(0).toObject(), object);
    EXPECT_EQ(list->CellTag(1, 1).toString(), QStringLiteral("ABC"));
    EXPECT_EQ(list->CellTag(2, 0).type(), Variant::TypeString);
    EXPECT_EQ(list->RowTag(1).type(), Variant::TypeNil);
    // Row 9 is past the five rows; reading its tag gives Nil, just as for a row that was never
    // tagged.
    EXPECT_EQ(list->CellTag(9, 0).type(), Variant::TypeNil);
}

TEST_F(ListCellTest, RowsAddedTogetherHoldTheirTextsAndTagsAsGiven)
{
    // Rows of several widths; empty, null and blank texts stay as given.
    const QList<QStringList> rows{{QStringLiteral("a"), QString(), QStringLiteral(""), QStringLiteral(" ")},
                                  {QStringLiteral("b")},
                                  {QStringLiteral(""), QStringLiteral("c"), QStringLiteral("d"), QString()},
                                  {QStringLiteral(" "), QStringLiteral("e")}};
    const int before = list->ListCount();
    // Two tags are given for four rows: they go to the first two rows in order, and the third row
    // is checked to have none.
    list->AddRows(rows, {1, QStringLiteral("two")});
    ASSERT_EQ(list->ListCount(), before + 4);
    for (int r = 0; r < 4; ++r) {
        for (int column = 0; column < 4; ++column) {
            // value() gives a null string past the end of a short row, so for the row holding just
            // "b" the columns 1 to 3 are expected to be null.
            const QString given = rows.at(r).value(column);
            const QString shown = list->Cell(before + r, column);
            EXPECT_EQ(shown, given) << r << " " << column;
            // QString's comparison treats null and empty strings as equal, so the line above can't
            // tell them apart; this check does.
            EXPECT_EQ(shown.isNull(), given.isNull()) << r << " " << column;
        }
    }
    EXPECT_EQ(list->RowTag(before).toString(), QStringLiteral("1"));
    EXPECT_EQ(list->RowTag(before + 1).toString(), QStringLiteral("two"));
    EXPECT_EQ(list->RowTag(before + 2).type(), Variant::TypeNil);
    EXPECT_EQ(list->LastIndex(), before + 3);
}

TEST_F(ListCellTest, TextPaintSetsTheColourOrDrawsTheCellItself)
{
    const QColor orange(255, 128, 0);
    const QColor green(0, 102, 0);
    QList<QRect> cells;
    // The handler runs before the cell's text is drawn. With false the list draws the text itself
    // using the pen left in the painter; with true it takes the cell as finished and draws no
    // text.
    list->CellTextPaint = [&](QPainter &g, int r, int c, int x, int y, const QRect &cell) {
        if (r == 1 && c == 1) {
            cells << cell;
            // These checks run during painting and show that x and y are the text's own position,
            // inset from the cell's left edge, not the corner of the cell.
            EXPECT_GT(x, cell.left());
            EXPECT_TRUE(cell.contains(x, y));
        }
        if (c == 1)
            g.setPen(orange);
        if (c == 0 && r == 2) {
            g.setPen(Qt::NoPen);
            g.setBrush(green);
            g.drawEllipse(QRect(cell.left() + 3, cell.top() + 3, 10, 10));
            return true;
        }
        return false;
    };
    const QImage image = shot();
    // value(0) yields an empty rectangle if the handler never saw this cell, so the test then
    // fails instead of reading past the list.
    EXPECT_EQ(cells.value(0), w.cell(1, 1));
    EXPECT_GT(count(image, w.cell(1, 1), orange), 5);
    // The orange pen is meant for column 1 and must not carry over into the neighbouring cell.
    EXPECT_EQ(count(image, w.cell(1, 0), orange), 0);
    EXPECT_GT(count(image, w.cell(2, 0), green), 20);
    // The drawn cell got no text: right of the disc, where "row 2" would stand, no dark pixel.
    EXPECT_EQ(dark(image, w.cell(2, 0).adjusted(14, 0, 0, 0)), 0);
    // Row 3 is the control: the same area of an ordinary cell does contain dark text. The disc
    // covers offsets 3 to 12, so starting at 14 leaves it out, which matters because its green
    // counts as dark.
    EXPECT_GT(dark(image, w.cell(3, 0).adjusted(14, 0, 0, 0)), 5);
}

TEST_F(ListCellTest, CentredColumnsAndCellsPlaceTheTextInTheMiddle)
{
    QMap<QPair<int, int>, int> starts;
    // Records where each text starts, keyed by row and column, so alignment can be judged by
    // position instead of by pixels.
    list->CellTextPaint = [&](QPainter &, int r, int c, int x, int, const QRect &) {
        starts[{r, c}] = x;
        return false;
    };
    list->header()->resizeSection(1, 140);
    list->SetColumnAlignment(1, VL_ListBox::AlignCenter);
    // The two cell alignments must win over their columns' setting: row 2 goes back to the left in
    // a centred column, and row 3 goes right in a column left at its default.
    list->SetCellAlignment(2, 1, VL_ListBox::AlignLeft);
    list->SetCellAlignment(3, 0, VL_ListBox::AlignRight);
    (void)shot();
    const int left = w.cell(0, 1).left();
    auto start = [&](int r, int c) { return starts.value({r, c}); };
    EXPECT_LT(start(2, 1) - left, 10);
    // The text's middle is its start plus half its width. In a column 140 wide that must lie
    // within 6 pixels of left + 70, which leaves room for margins and rounding.
    EXPECT_NEAR(start(1, 1) + list->fontMetrics().horizontalAdvance("b1") / 2, left + 140 / 2, 6);
    EXPECT_GT(start(3, 0), start(0, 0) + 60);
    EXPECT_EQ(list->ColumnAlignment(1), VL_ListBox::AlignCenter);
}

TEST_F(ListCellTest, RowPicturesShowLeftOfTheFirstCell)
{
    QPixmap star(10, 10);
    star.fill(QColor(200, 0, 200));
    QMap<int, int> starts;
    list->CellTextPaint = [&](QPainter &, int r, int c, int x, int, const QRect &) {
        if (c == 0)
            starts[r] = x;
        return false;
    };
    list->SetRowPicture(1, star);
    const QImage image = shot();
    // The picture has 10 x 10 = 100 pixels; 80 of them must show in exactly its colour.
    EXPECT_GE(count(image, w.cell(1, 0), QColor(200, 0, 200)), 80);
    EXPECT_EQ(count(image, w.cell(0, 0), QColor(200, 0, 200)), 0);
    // The text of row 1 has to give way by at least the picture's width, so the two don't overlap.
    EXPECT_GE(starts[1], starts[0] + 10);
    EXPECT_EQ(list->RowPicture(1).size(), QSize(10, 10));
    // A null pixmap takes the picture away again.
    list->SetRowPicture(1, QPixmap());
    EXPECT_TRUE(list->RowPicture(1).isNull());
}

TEST_F(ListCellTest, SeveralRowsCanBeSelected)
{
    TestMouse::click(list->viewport(), w.cell(3, 0).center());
    // Press and release are sent separately because both need the Ctrl modifier, which adds row 1
    // to the selection instead of replacing row 3.
    TestMouse::send(list->viewport(), QEvent::MouseButtonPress, w.cell(1, 0).center(), Qt::LeftButton,
                    Qt::ControlModifier);
    TestMouse::send(list->viewport(), QEvent::MouseButtonRelease, w.cell(1, 0).center(), Qt::LeftButton,
                    Qt::ControlModifier);
    EXPECT_EQ(list->SelCount(), 2);
    EXPECT_TRUE(list->Selected(1));
    EXPECT_TRUE(list->Selected(3));
    EXPECT_FALSE(list->Selected(2));
    // With several rows selected, the index is the row clicked last, not the first selected one.
    EXPECT_EQ(list->ListIndex(), 1);
    list->SetSelected(4, true);
    EXPECT_EQ(list->SelCount(), 3);
    // Setting the index replaces the whole selection, three rows becoming one, whereas SetSelected
    // above adds to it. An index of -1 clears it.
    list->SetListIndex(2);
    EXPECT_EQ(list->SelCount(), 1);
    EXPECT_TRUE(list->Selected(2));
    list->SetListIndex(-1);
    EXPECT_EQ(list->SelCount(), 0);
}

TEST_F(ListCellTest, LeavingTheListRaisesMouseExit)
{
    int exits = 0;
    list->MouseExit = [&] { ++exits; };
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(list, &leave);
    EXPECT_EQ(exits, 1);
}

TEST_F(ListCellTest, RowHeightCanBeSet)
{
    list->SetDefaultRowHeight(20);
    // Measured from one row's top to the next, so the 20 pixels include everything a row takes up.
    EXPECT_EQ(w.cell(1, 0).top() - w.cell(0, 0).top(), 20);
    EXPECT_EQ(list->DefaultRowHeight(), 20);
}

TEST_F(ListCellTest, ColumnWidthsFollowTheListsSizeAndColumns)
{
    // The star takes what the percentage leaves, including the rounding remainder: a viewport 203
    // wide would give 50 and 153.
    list->SetColumnWidths(QStringLiteral("25%,*"));
    const int width = list->viewport()->width();
    EXPECT_EQ(list->columnWidth(0), width / 4);
    EXPECT_EQ(list->columnWidth(1), width - width / 4);
    list->resize(200, 200);
    // No new call to SetColumnWidths is made, so the list itself must work the percentages out
    // again when it is resized.
    EXPECT_EQ(list->columnWidth(0), list->viewport()->width() / 4);
    list->SetColumnWidths(QStringLiteral("100%,0"));
    // The third column is added after the widths were set and has no entry of its own; it ends up
    // with width 0, and the width text reads back unchanged.
    list->setColumnCount(3);
    EXPECT_EQ(list->columnWidth(0), list->viewport()->width());
    EXPECT_EQ(list->columnWidth(1), 0);
    EXPECT_EQ(list->columnWidth(2), 0);
    EXPECT_EQ(list->ColumnWidths(), QStringLiteral("100%,0"));
}

TEST_F(ListCellTest, WideColumnsScrollSideways)
{
    list->SetColumnWidths(QStringLiteral("300,300"));
    list->SetScrollPositionX(50);
    EXPECT_EQ(list->ScrollPositionX(), 50);
    // The position is in pixels, not columns: scrolling by 50 moves the first cell's left edge to
    // -50.
    EXPECT_EQ(w.cell(0, 0).left(), -50);
}

TEST_F(ListCellTest, AWidthThatIsNoWidthIsReported)
{
    ConsoleCheck console;
    list->SetColumnWidths(QStringLiteral("50,abc"));
    EXPECT_EQ(console.errors(), QStringList{"VL_ListBox.ColumnWidths: \"abc\" is not a column width"});
    // One bad entry doesn't discard the rest: the valid 50 before it is still applied.
    EXPECT_EQ(list->columnWidth(0), 50);
}

TEST_F(ListCellTest, RowsCellsAndOutsideRows)
{
    list->InsertRow(1, QStringLiteral("new"));
    // An index past the end appends, so five rows plus two inserts make seven and "last" is found
    // at row 6.
    list->InsertRow(99, QStringLiteral("last"));
    list->SetCell(1, 1, QStringLiteral("n1"));
    EXPECT_EQ(list->ListCount(), 7);
    EXPECT_EQ(list->Cell(1, 1), QStringLiteral("n1"));
    EXPECT_EQ(list->Cell(6, 0), QStringLiteral("last"));
    EXPECT_EQ(list->LastIndex(), 6);
    list->RemoveRow(1);
    EXPECT_EQ(list->Cell(1, 0), QStringLiteral("row 1"));
    // Writes and removals outside the rows are ignored, and reads there give an empty text or
    // false. The count stays at the six rows left after the one removal.
    list->SetCell(50, 0, QStringLiteral("x"));
    list->SetCellCheck(-1, 0, true);
    list->RemoveRow(50);
    EXPECT_EQ(list->Cell(50, 0), QString());
    EXPECT_FALSE(list->CellCheck(50, 0));
    EXPECT_EQ(list->ListCount(), 6);
}

TEST(VL_ListBoxScreens, OutlineWithCheckBoxesPicturesAndCentredDates)
{
    ListBoxWindow w(0);
    VL_ListBox *list = w.list;
    list->setHeaderLabels({QStringLiteral("Note Topic"), QStringLiteral("Date")});
    list->SetHierarchical(true);
    list->SetColumnType(0, VL_ListBox::TypeCheckBox);
    list->SetColumnAlignment(1, VL_ListBox::AlignCenter);
    list->SetColumnWidths(QStringLiteral("75%"));
    // Runs inside SetExpanded below, so the rows it adds land beneath the folder being opened. The
    // closed folder it adds is never expanded, which keeps this from repeating.
    list->ExpandRow = [&](int) {
        list->AddRow({QStringLiteral("Inside"), QStringLiteral("12/1/26")});
        list->AddFolder(QStringLiteral("Closed folder"));
    };
    list->AddRow({QStringLiteral("Plain note"), QStringLiteral("11/30/26")});
    list->AddFolder(QStringLiteral("Open folder"));
    list->SetExpanded(list->LastIndex(), true);
    // Row 2 is "Inside": the plain note is 0, the open folder 1, and the handler's two rows are 2
    // and 3. The paint handler below colours the date of that same row.
    list->SetCellCheck(2, 0, true);
    QPixmap dot(10, 10);
    dot.fill(Qt::darkGreen);
    list->SetRowPicture(0, dot);
    list->CellTextPaint = [](QPainter &g, int r, int c, int, int, const QRect &) {
        if (r == 2 && c == 1)
            g.setPen(QColor(255, 128, 0));
        return false;
    };
    list->SetListIndex(1);
    // Saving doesn't create directories, so the folder has to exist first. The test asserts just
    // that the picture could be written.
    QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
    ASSERT_TRUE(list->grab().save(QStringLiteral(VL_SCREENS_DIR "/vl_listbox_outline.png")));
}

} // namespace
