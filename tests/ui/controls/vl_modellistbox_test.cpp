// The list over a model: cell texts read back, the double-click's cell, the
// framed focus row or cell, a list's keys, and a huge list that asks its
// model only for the rows in view.
#include "mouse.h"
#include "ui/controls/vl_modellistbox.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh window with a 5 by 3 model and a list over it. The list is a child of the
// window and is deleted with it; the model is declared later, so it goes before the list does.
class ModelListTest : public ::testing::Test
{
protected:
    QWidget window;
    QStandardItemModel model{5, 3};
    VL_ModelListBox *list = new VL_ModelListBox(&window);
    QStringList clicks;

    void SetUp() override
    {
        // Column 1 gets empty items on purpose. The two frame tests compare pixels there, and a
        // text would count as a difference from the stripe.
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 3; ++column)
                model.setItem(row, column,
                              new QStandardItem(column == 1 ? QString() : QStringLiteral("r%1c%2").arg(row).arg(column)));
        window.resize(300, 200);
        list->setGeometry(0, 0, 300, 200);
        list->setModel(&model);
        list->SetColumnWidths(QStringLiteral("100,100,*"));
        window.show();
        // Focus needs a window that is really on screen. A failed assertion in SetUp keeps the
        // test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QObject::connect(list, &VL_ModelListBox::DoubleClick,
                         [this](int row, int column) { clicks << QStringLiteral("%1 %2").arg(row).arg(column); });
    }
    // visualRect answers in the viewport's coordinates, so the mouse events built from this point
    // go to the viewport and not to the list.
    QPoint centre(int row, int column) const { return list->visualRect(model.index(row, column)).center(); }
    void doubleClick(QPoint at)
    {
        // The double-click is sent without a press of its own, so a test decides where the click
        // before it landed.
        TestMouse::send(list->viewport(), QEvent::MouseButtonDblClick, at);
        TestMouse::release(list->viewport(), at);
    }
};

TEST_F(ModelListTest, CellShowsTheModelsTextAndNothingOutsideTheRows)
{
    EXPECT_EQ(list->Cell(2, 0), "r2c0");
    EXPECT_EQ(list->Cell(4, 2), "r4c2");
    // Rows run from 0 to 4, so 5 is the first row past the end. Both sides give an empty text and
    // not an error.
    EXPECT_EQ(list->Cell(5, 0), QString());
    EXPECT_EQ(list->Cell(-1, 0), QString());
}

TEST_F(ModelListTest, DoubleClickReportsTheCellUnderTheMouse)
{
    // As the platform sends it: press, release, double-click, release.
    TestMouse::click(list->viewport(), centre(1, 0));
    doubleClick(centre(1, 0));
    // A double-click whose press was elsewhere still reports and selects its own cell.
    TestMouse::click(list->viewport(), centre(0, 0));
    doubleClick(centre(3, 2));
    // Four mouse actions leave two entries, so the plain clicks report nothing. Row 3 is current
    // although the last plain click was on row 0.
    EXPECT_EQ(clicks, (QStringList{"1 0", "3 2"}));
    EXPECT_EQ(list->ListIndex(), 3);
}

TEST_F(ModelListTest, FocusedCellIsFramedWhenTheListDoesNotFrameWholeRows)
{
    list->setAllColumnsShowFocus(false);
    list->setFocus(Qt::TabFocusReason);
    // NoUpdate moves the current cell without selecting it, so no selection colour is laid over
    // the row and only the frame can differ.
    list->selectionModel()->setCurrentIndex(model.index(2, 1), QItemSelectionModel::NoUpdate);
    QApplication::processEvents();
    const QImage image = list->viewport()->grab().toImage();
    // Cells without text: only a frame differs from the cell's stripe.
    auto framed = [&](int row, int column) {
        const QRect cell = list->visualRect(model.index(row, column));
        // The centre pixel stands for the cell's background. Cell coordinates index the image
        // directly, which holds while one widget pixel is one image pixel.
        const QColor stripe = image.pixelColor(cell.center());
        int count = 0;
        // QRect's right and bottom are the last pixels inside the cell, hence the inclusive
        // bounds.
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                count += image.pixelColor(x, y) != stripe;
        return count;
    };
    EXPECT_GT(framed(2, 1), 20);
    // The rows directly below and above must match their stripe in every pixel, which also shows
    // that the frame does not spill out of its cell.
    EXPECT_EQ(framed(3, 1), 0);
    EXPECT_EQ(framed(1, 1), 0);
}

TEST_F(ModelListTest, FocusedRowIsFramedAcrossEveryColumnByDefault)
{
    list->setFocus(Qt::TabFocusReason);
    list->setListIndex(2);
    QApplication::processEvents();
    const QImage image = list->viewport()->grab().toImage();
    // The empty middle cell of the current row shows the frame's edges.
    const QRect cell = list->visualRect(model.index(2, 1));
    const QColor stripe = image.pixelColor(cell.center());
    int differing = 0;
    for (int x = cell.left(); x <= cell.right(); ++x)
        differing += (image.pixelColor(x, cell.top()) != stripe) + (image.pixelColor(x, cell.bottom()) != stripe);
    // The column is set 100 wide, so one edge alone gives at most 100 differing pixels. Passing
    // takes both the top and the bottom edge.
    EXPECT_GT(differing, 100);
}

TEST_F(ModelListTest, KeysMoveByRowsScrollSidewaysAndTabLeavesTheList)
{
    // Made after the list in the same window, so it follows the list in the tab order and is where
    // Tab should arrive.
    QLineEdit after(&window);
    after.setGeometry(0, 190, 10, 10);
    after.show();
    list->SetColumnWidths(QStringLiteral("200,200,200")); // wider than the list
    QApplication::processEvents();
    list->setFocus(Qt::TabFocusReason);
    list->setListIndex(1);
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->ListIndex(), 4);
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(list->ListIndex(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->ListIndex(), 1);
    QTest::keyClick(list, Qt::Key_Right);
    // The columns total 600 in a list 300 wide, so there is room to scroll. Right moves the view
    // and leaves the row alone, and one Left undoes it.
    EXPECT_GT(list->ScrollPositionX(), 0);
    EXPECT_EQ(list->ListIndex(), 1);
    QTest::keyClick(list, Qt::Key_Left);
    EXPECT_EQ(list->ScrollPositionX(), 0);
    EXPECT_EQ(list->ListIndex(), 1);
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_TRUE(after.hasFocus());
    EXPECT_EQ(list->ListIndex(), 1);
}

TEST_F(ModelListTest, EndAndHomeMoveOnlyTheRowOfTheFocusedCell)
{
    list->setAllColumnsShowFocus(false); // as the loot item list: one framed cell
    list->setFocus(Qt::TabFocusReason);
    // Starting in column 1 matters: a jump that fell back to the first column would end at (4, 0)
    // and fail.
    list->selectionModel()->setCurrentIndex(model.index(2, 1), QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->currentIndex(), model.index(4, 1));
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(list->currentIndex(), model.index(0, 1));
}

// Counts what the list asks of its model.
class CountingModel : public QAbstractTableModel
{
public:
    int rows = 0;
    // Mutable because the counting overrides are const. Calls of index, data and flags are
    // counted, calls of rowCount and columnCount are not.
    mutable qint64 asked = 0;
    // A valid parent has no rows, which keeps the model a flat table.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override
    {
        ++asked;
        return QAbstractTableModel::index(row, column, parent);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        ++asked;
        return role == Qt::DisplayRole ? QVariant(QString::number(index.row())) : QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        ++asked;
        return QAbstractTableModel::flags(index);
    }
    // The count may change only between the begin and end calls, which tell the attached view to
    // drop what it knew of the old rows.
    void setRows(int count)
    {
        beginResetModel();
        rows = count;
        endResetModel();
    }
};

TEST_F(ModelListTest, AHugeListAsksItsModelOnlyForTheRowsInView)
{
    // Shown, rebuilt, moved to its end and scrolled back: a list costs the
    // rows the user sees, never a step over every row.
    const int huge = 500000;
    CountingModel counting;
    list->setModel(&counting);
    counting.setRows(huge);
    list->setFocus(Qt::TabFocusReason);
    list->setListIndex(0);
    QApplication::processEvents();
    QTest::keyClick(list, Qt::Key_End);
    QApplication::processEvents();
    EXPECT_EQ(list->ListIndex(), huge - 1);
    EXPECT_EQ(list->Cell(huge - 1, 0), QString::number(huge - 1));
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
    // The rebuild comes while the list stands in the middle, so the cost of a reset away from the
    // top is counted too.
    counting.setRows(huge + 1);
    QApplication::processEvents();
    // One call for each row would already make 500000, twenty-five times this limit, so a single
    // pass over the model fails the test.
    EXPECT_LT(counting.asked, 20000);
}

} // namespace
