// The standard list: stripes, delete requests, contextual menus, hover
// coordinates, clipboard and undo hand-over.
#include "model/consolecheck.h"
#include "mouse.h"
#include "ui/controls/controlhooks.h"
#include "ui/controls/vl_clipboard_module.h"
#include "ui/controls/vl_listbox.h"

#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the list with key and mouse events and checks what it reports back. SetUp fills a shown
// list with five rows of two columns and connects signals and hooks that append short texts to
// events, so a test can compare what was sent and in which order. Menus do not open: a hook notes
// their rows in shownRows and picks the action whose text equals choose, which a test therefore
// sets before its right press. TearDown removes that hook, because it points into the fixture.
class ListTest : public ::testing::Test
{
protected:
    QWidget window;
    VL_ListBox *list = new VL_ListBox(&window);
    QStringList events;
    QStringList shownRows;
    QString choose;

    void SetUp() override
    {
        window.resize(300, 200);
        list->setGeometry(0, 0, 300, 200);
        list->setColumnCount(2);
        // Column 1 begins at x 100, which the hover and double-click tests count on.
        list->header()->resizeSection(0, 100);
        for (int i = 0; i < 5; ++i)
            new QTreeWidgetItem(list, {QStringLiteral("row %1").arg(i), QStringLiteral("b")});
        window.show();
        QObject::connect(list, &VL_ListBox::vl_RowDeleted,
                         [this](int r, int c) { events << QStringLiteral("deleted %1 %2").arg(r).arg(c); });
        QObject::connect(list, &VL_ListBox::vl_CellContextualMenuAction, [this](const QString &t, int r, int c) {
            events << QStringLiteral("cell action %1 %2 %3").arg(t).arg(r).arg(c);
        });
        QObject::connect(list, &VL_ListBox::vl_ContextualMenuClick, [this](QMenu *, int x, int y) {
            events << QStringLiteral("list menu %1 %2").arg(x).arg(y);
        });
        // Returning false lets the list go on handling the press, so later steps such as cellclick
        // are still noted.
        list->MouseDown = [this](int x, int y) {
            events << QStringLiteral("mousedown %1 %2").arg(x).arg(y);
            return false;
        };
        list->CellClick = [this](int r, int c, int, int) {
            events << QStringLiteral("cellclick %1 %2").arg(r).arg(c);
            return false;
        };
        ControlHooks::SetMenuPopup([this](QMenu &menu, const QPoint &) {
            shownRows.clear();
            QAction *chosen = nullptr;
            for (QAction *a : menu.actions()) {
                // Only the noted text gets the suffix; the choice below compares the plain text.
                shownRows << a->text() + (a->isEnabled() ? "" : " (off)");
                if (a->text() == choose)
                    chosen = a;
            }
            return chosen;
        });
    }
    void TearDown() override { ControlHooks::SetMenuPopup({}); }

    // The centre of the row's first cell, in viewport coordinates, as the mouse helpers expect
    // them when given the viewport.
    QPoint rowPoint(int row) const { return list->visualRect(list->model()->index(row, 0)).center(); }
    void selectRows(std::initializer_list<int> rows)
    {
        // Selects through the items and sends no mouse event, so events stays untouched by the
        // preparation.
        list->clearSelection();
        for (int r : rows)
            list->topLevelItem(r)->setSelected(true);
    }
    QList<int> selectedRows() const
    {
        QList<int> out;
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            if (list->topLevelItem(r)->isSelected())
                out << r;
        return out;
    }
};

TEST_F(ListTest, EvenRowsAreLavenderOddRowsAndTheAreaBelowWhite)
{
    const QImage image = list->viewport()->grab().toImage();
    for (int row = 0; row < 5; ++row) {
        // Sampled near the right end of column 1, away from the short text at its left, so the
        // pixel shows the stripe.
        const QPoint p(list->visualRect(list->model()->index(row, 1)).right() - 3, rowPoint(row).y());
        EXPECT_EQ(image.pixelColor(p), row % 2 == 0 ? QColor(230, 230, 245) : QColor(255, 255, 255)) << row;
    }
    EXPECT_EQ(image.pixelColor(150, rowPoint(4).y() + 40), QColor(255, 255, 255));
    // Row 6 is even, but a list of five rows has no such row, so it counts as the white area
    // below.
    EXPECT_EQ(VL_ListBox::StripeColor(6, 5), QColor(255, 255, 255));
}

TEST_F(ListTest, DeleteKeysRequestTheFirstSelectedRowOnce)
{
    QStringList keys;
    list->KeyDown = [&](const QString &k) {
        keys << k;
        return false;
    };
    // Two rows are selected, but one request goes out and it names the upper one, with column 0.
    selectRows({2, 4});
    QTest::keyClick(list, Qt::Key_Backspace);
    EXPECT_EQ(events, QStringList{"deleted 2 0"});
    list->clearSelection();
    // With nothing selected there is no row to ask about, so the number of events stays at one.
    QTest::keyClick(list, Qt::Key_Backspace);
    EXPECT_EQ(events.size(), 1);
    // Of the two Backspaces sent, the KeyDown hook heard just one.
    EXPECT_EQ(keys.size(), 1);
}

TEST_F(ListTest, HoverReportsCoordinatesInsideTheCell)
{
    QList<QList<int>> moves;
    QObject::connect(list, &VL_ListBox::CellMouseMove, [&](int r, int c, int x, int y) { moves << QList<int>{r, c, x, y}; });
    QList<QPoint> raw;
    QObject::connect(list, &VL_ListBox::MouseMove, [&](int x, int y) { raw << QPoint(x, y); });
    int exits = 0;
    QObject::connect(list, &VL_ListBox::CellMouseExit, [&] { ++exits; });
    // List (105, 20) is 3 pixels into row 0 under the 17-pixel heading.
    TestMouse::move(list->viewport(), {105, 20 - VL_ListBox::kHeadingHeight});
    // The cell is row 0, column 1. Plain differences would be 105 - 100 = 5 and 20 - 17 = 3; the
    // values expected inside the cell are 4 and 4.
    EXPECT_EQ(moves, (QList<QList<int>>{{0, 1, 4, 4}}));
    // MouseMove counts from the top of the whole list, so the heading's 17 pixels are added back
    // to the viewport's y of 3.
    EXPECT_EQ(raw, QList<QPoint>{QPoint(105, 20)});
    // This point lies below the last row, so the pointer leaves the cell and one exit is reported.
    TestMouse::move(list->viewport(), {105, 150});
    EXPECT_EQ(exits, 1);
}

TEST_F(ListTest, ContextualClickSelectsTheRowUnlessSeveralAreSelected)
{
    // The menu needs at least one row, or the right press would be handled as a plain click.
    QObject::connect(list, &VL_ListBox::vl_CellContextualMenuClick,
                     [](QMenu *menu, int, int) { menu->addAction(QStringLiteral("Edit Cell")); });
    choose = QStringLiteral("Edit Cell");
    selectRows({1});
    // With a single row selected, the press moves the selection from row 1 to the clicked row 3.
    TestMouse::press(list->viewport(), rowPoint(3), Qt::RightButton);
    EXPECT_EQ(selectedRows(), QList<int>{3});
    EXPECT_EQ(events.last(), QStringLiteral("cell action Edit Cell 3 0"));
    selectRows({1, 2});
    TestMouse::press(list->viewport(), rowPoint(3), Qt::RightButton);
    // Several selected rows are kept, even though the clicked row 3 is not one of them.
    EXPECT_EQ(selectedRows(), (QList<int>{1, 2}));
}

TEST_F(ListTest, CellMenuWithNothingInItIsAPlainClick)
{
    // No handler adds a row here and Show_Delete is left alone, so the popup hook is not called
    // and the press goes on to CellClick.
    TestMouse::press(list->viewport(), rowPoint(2), Qt::RightButton);
    EXPECT_TRUE(shownRows.isEmpty());
    EXPECT_EQ(events.last(), QStringLiteral("cellclick 2 0"));
}

TEST_F(ListTest, DeleteItemEndsTheCellMenuAndRequestsTheClickedCell)
{
    list->Show_Delete = true;
    choose = QStringLiteral("Delete");
    TestMouse::press(list->viewport(), rowPoint(3), Qt::RightButton);
    // The row carries no "(off)": the press selected row 3 first, and Delete is enabled once a row
    // is selected.
    EXPECT_EQ(shownRows, QStringList{"Delete"});
    EXPECT_EQ(events.filter("deleted"), QStringList{"deleted 3 0"});
    // Delete is answered by vl_RowDeleted alone; an owner must not also get it as a cell action.
    EXPECT_TRUE(events.filter("cell action").isEmpty());
}

// The standard items a subclass may replace, reached from a test.
struct MenuList : VL_ListBox {
    using VL_ListBox::BuildStandardCM;
};

TEST(VL_ListBox, DeleteItemIsDisabledWhileNoRowIsSelected)
{
    MenuList list;
    list.setColumnCount(1);
    new QTreeWidgetItem(&list, {QStringLiteral("a")});
    QMenu menu;
    list.BuildStandardCM(menu);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions().first()->text(), QStringLiteral("Delete"));
    EXPECT_FALSE(menu.actions().first()->isEnabled());
    list.topLevelItem(0)->setSelected(true);
    // The enabled state is set while the menu is built, so a second menu is built after the
    // selection has changed.
    QMenu again;
    list.BuildStandardCM(again);
    EXPECT_TRUE(again.actions().first()->isEnabled());
}

TEST_F(ListTest, ClicksBelowTheRowsAreSwallowedAndOpenTheListMenu)
{
    selectRows({1});
    const QPoint below(50, rowPoint(4).y() + 40);
    // A tree widget would normally clear the selection on a click in its empty area. Here row 1
    // stays selected and MouseDown is not called.
    TestMouse::click(list->viewport(), below);
    EXPECT_TRUE(events.filter("mousedown").isEmpty());
    EXPECT_EQ(selectedRows(), QList<int>{1});
    TestMouse::press(list->viewport(), below, Qt::RightButton);
    // The menu position is given in list coordinates: x stays 50 and y gains the heading's height.
    EXPECT_EQ(events.last(), QStringLiteral("list menu 50 %1").arg(below.y() + VL_ListBox::kHeadingHeight));
}

TEST_F(ListTest, DoubleClickNamesTheLastClickedCell)
{
    QList<QPoint> doubles;
    QObject::connect(list, &VL_ListBox::DoubleClick, [&](int r, int c) { doubles << QPoint(c, r); });
    // The offset of 100 moves the point from the middle of column 0 into column 1. This click must
    // come first, because the double click reports the cell it left behind.
    TestMouse::click(list->viewport(), rowPoint(2) + QPoint(100, 0));
    TestMouse::send(list->viewport(), QEvent::MouseButtonDblClick, rowPoint(2) + QPoint(100, 0));
    // The point holds the column as x and the row as y, so (1, 2) means row 2, column 1.
    EXPECT_EQ(doubles, QList<QPoint>{QPoint(1, 2)});
}

TEST_F(ListTest, EditCommandsBecomeEventsWithTheInternalClipboard)
{
    QList<VariantListPtr> pasted;
    int cuts = 0, copies = 0;
    QObject::connect(list, &VL_ListBox::vl_Paste, [&](const VariantListPtr &l) { pasted << l; });
    QObject::connect(list, &VL_ListBox::vl_Cut, [&] { ++cuts; });
    QObject::connect(list, &VL_ListBox::vl_Copy, [&] { ++copies; });
    VL_Clipboard_Module::CopyToClipboard(nullptr);
    // An empty clipboard makes the command return false, but vl_Paste is still sent, with a null
    // list.
    EXPECT_FALSE(list->MenuAction(QStringLiteral("EditPaste")));
    auto held = std::make_shared<VariantListClass>();
    VL_Clipboard_Module::CopyToClipboard(held);
    list->MenuAction(QStringLiteral("EditPaste"));
    list->MenuAction(QStringLiteral("EditCut"));
    list->MenuAction(QStringLiteral("EditCopy"));
    // The second paste hands over the very list that was put on the clipboard, compared by
    // pointer.
    EXPECT_EQ(pasted, (QList<VariantListPtr>{nullptr, held}));
    EXPECT_EQ(cuts, 1);
    EXPECT_EQ(copies, 1);
    // The clipboard is shared beyond this fixture, so it is left empty.
    VL_Clipboard_Module::CopyToClipboard(nullptr);
}

TEST_F(ListTest, UndoItemsNeedAnUndoWindowAndGoBackThroughTheOwner)
{
    ConsoleCheck console;
    auto item = std::make_shared<UndoItemClass>(ControlRef::variantOf(list), QStringLiteral("Listbox Undo"), nullptr);
    // The list sits in a plain QWidget, which keeps no undo steps, so the item can only be
    // reported.
    list->AddUndoItem(item);
    EXPECT_EQ(console.errors(), QStringList{"VL_ListBox.AddUndoItem: v was NOT a UndoWindowClass!"});
    // Without an Undo hook there is no owner to ask and the answer is null; with one, its result
    // is passed back unchanged.
    EXPECT_EQ(list->CallUndo(item), nullptr);
    list->Undo = [&](const UndoItemPtr &) { return item; };
    EXPECT_EQ(list->CallUndo(item), item);
}

} // namespace
