// The list over a model: cell texts read back, the double-click's cell and
// the framed focus cell of a list that does not frame whole rows.
#include "mouse.h"
#include "ui/controls/vl_modellistbox.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ModelListTest : public ::testing::Test
{
protected:
    QWidget window;
    QStandardItemModel model{5, 3};
    VL_ModelListBox *list = new VL_ModelListBox(&window);
    QStringList clicks;

    void SetUp() override
    {
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 3; ++column)
                model.setItem(row, column,
                              new QStandardItem(column == 1 ? QString() : QStringLiteral("r%1c%2").arg(row).arg(column)));
        window.resize(300, 200);
        list->setGeometry(0, 0, 300, 200);
        list->setModel(&model);
        list->SetColumnWidths(QStringLiteral("100,100,*"));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QObject::connect(list, &VL_ModelListBox::DoubleClick,
                         [this](int row, int column) { clicks << QStringLiteral("%1 %2").arg(row).arg(column); });
    }
    QPoint centre(int row, int column) const { return list->visualRect(model.index(row, column)).center(); }
    void doubleClick(QPoint at)
    {
        TestMouse::send(list->viewport(), QEvent::MouseButtonDblClick, at);
        TestMouse::release(list->viewport(), at);
    }
};

TEST_F(ModelListTest, CellShowsTheModelsTextAndNothingOutsideTheRows)
{
    EXPECT_EQ(list->Cell(2, 0), "r2c0");
    EXPECT_EQ(list->Cell(4, 2), "r4c2");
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
    EXPECT_EQ(clicks, (QStringList{"1 0", "3 2"}));
    EXPECT_EQ(list->ListIndex(), 3);
}

TEST_F(ModelListTest, FocusedCellIsFramedWhenTheListDoesNotFrameWholeRows)
{
    list->setAllColumnsShowFocus(false);
    list->setFocus(Qt::TabFocusReason);
    list->selectionModel()->setCurrentIndex(model.index(2, 1), QItemSelectionModel::NoUpdate);
    QApplication::processEvents();
    const QImage image = list->viewport()->grab().toImage();
    // Cells without text: only a frame differs from the cell's stripe.
    auto framed = [&](int row, int column) {
        const QRect cell = list->visualRect(model.index(row, column));
        const QColor stripe = image.pixelColor(cell.center());
        int count = 0;
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                count += image.pixelColor(x, y) != stripe;
        return count;
    };
    EXPECT_GT(framed(2, 1), 20);
    EXPECT_EQ(framed(3, 1), 0);
    EXPECT_EQ(framed(1, 1), 0);
}

} // namespace
