// The loot editor's item list with a loot of thousands of items: every row
// shown in order with its texts and colours, and the selection, double-click,
// keys and Delete button reaching the item of the row the user sees.
#include "lootwidgetsfixture.h"

#include "loot/widgets/lootitem_container.h"
#include "ui/controls/utilitybutton.h"
#include "ui/controls/ok_cancel_container.h"

#include <QHeaderView>
#include <QScrollBar>

namespace {

constexpr int kItems = 2000;

class LootItemsListTest : public LootWidgetsFixture
{
protected:
    void SetUp() override
    {
        LootWidgetsFixture::SetUp();
        loot = LootClass::New();
        loot->setMName(QStringLiteral("Campaign"));
        addMember(*loot, QStringLiteral("Ann"));
        addMember(*loot, QStringLiteral("Bob"));
        for (int i = 0; i < kItems; ++i) {
            const QString taker = i % 3 == 0 ? QStringLiteral("Ann") : QString();
            const LootItemPtr item = addItem(*loot, QStringLiteral("Item %1").arg(i, 4, 10, QLatin1Char('0')),
                                             QStringLiteral("%1.25").arg(i % 900), 1 + i % 5, taker, i % 7 == 0);
            item->setMDescription(QStringLiteral("Found in room %1").arg(i));
        }
        pane = open(loot);
        ASSERT_TRUE(pane);
        list = pane->ItemsLB;
        document->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(document));
    }
    // The texts the row of item i shows, left to right.
    QStringList expectedRow(int i) const
    {
        const LootItemPtr item = loot->Items().at(i);
        const LootGlobalsClass &settings = *loot->mGlobals();
        const QString sells = LootModule::FormatPrice(*item->SellPriceOf(item->FullPrice(settings), settings), settings);
        return {QString::number(1 + i % 5), QStringLiteral("Item %1").arg(i, 4, 10, QLatin1Char('0')),
                QStringLiteral("%1.25 gp").arg(i % 900), sells, i % 3 == 0 ? QStringLiteral("Ann") : QString(),
                QStringLiteral("Found in room %1").arg(i)};
    }
    QStringList shownRow(int row) const
    {
        QStringList texts;
        for (int column = 0; column < 6; ++column)
            texts.append(list->Cell(row, column));
        return texts;
    }
    // The middle of a cell, scrolled into view.
    QPoint cellCentre(int row, int column)
    {
        const QModelIndex index = list->model()->index(row, column);
        list->scrollTo(index, QAbstractItemView::PositionAtCenter);
        return list->visualRect(index).center();
    }

    LootPtr loot;
    LootEditor_Container *pane = nullptr;
    VL_ModelListBox *list = nullptr;
};

TEST_F(LootItemsListTest, ManyItemsOpenWithEveryRowsTextsInOrder)
{
    ASSERT_EQ(list->ListCount(), kItems);
    const QStringList headings{"Qty", "Name", "Price", "Sells For", "Taken By", "Description"};
    for (int column = 0; column < headings.size(); ++column)
        EXPECT_EQ(list->model()->headerData(column, Qt::Horizontal).toString(), headings.at(column));
    // The amounts show whole: their columns widened from the design's 60 pixels.
    const QFontMetrics metrics(list->font());
    EXPECT_GT(list->header()->sectionSize(2), metrics.horizontalAdvance(QStringLiteral("899.25 gp")));
    EXPECT_GT(list->header()->sectionSize(3), metrics.horizontalAdvance(list->Cell(1799, 3)));
    for (int row = 0; row < kItems; ++row)
        ASSERT_EQ(shownRow(row), expectedRow(row)) << "row " << row;
    EXPECT_EQ(list->Cell(kItems, 1), QString()); // nothing past the last row
    EXPECT_FALSE(pane->DeleteB->isEnabled());
    // Full-sell items far down the list paint orange when scrolled to.
    cellCentre(1407, 1); // 1407 = 7 * 201
    EXPECT_GT(orangePixels(list, 1407), 10);
    EXPECT_EQ(orangePixels(list, 1408), 0);
    saveScreen(document, QStringLiteral("loot_editor_many_items.png"));
}

TEST_F(LootItemsListTest, ClickDoubleClickKeysAndDeleteReachTheRowsItem)
{
    // A click selects the row under the mouse and enables the Delete button.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellCentre(1500, 1));
    EXPECT_EQ(list->ListIndex(), 1500);
    EXPECT_TRUE(pane->DeleteB->isEnabled());
    // The Down key moves the selection on.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->ListIndex(), 1501);

    // A double-click opens that row's item, whose edit comes back to its row.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cellCentre(1234, 2));
    BaseDialogWindow *dialog = nullptr;
    auto *editor = dialogPane<LootItem_Container>(&dialog);
    ASSERT_TRUE(editor);
    EXPECT_EQ(dialog->windowTitle().remove("[*]"), "Item 1234");
    typeInto(editor->NameEF, QStringLiteral("Golden Idol"));
    press(dialog->mOkayCancelContainer->OkB);
    QApplication::processEvents(); // the reply comes from the event loop
    ASSERT_EQ(list->ListCount(), kItems);
    EXPECT_EQ(loot->Items().at(1234)->mName(), "Golden Idol");
    EXPECT_EQ(list->Cell(1234, 1), "Golden Idol");
    EXPECT_EQ(list->Cell(1233, 1), "Item 1233");
    EXPECT_EQ(list->Cell(1235, 1), "Item 1235");
    // The refilled list stays where it was.
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->model()->index(1234, 1)).center()));

    // Delete removes the selected row's item and no other; the rows close up.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellCentre(1800, 0));
    ASSERT_TRUE(pane->DeleteB->isEnabled());
    QTest::mouseClick(pane->DeleteB, Qt::LeftButton);
    ASSERT_EQ(loot->Items().size(), kItems - 1);
    ASSERT_EQ(list->ListCount(), kItems - 1);
    EXPECT_EQ(list->Cell(1799, 1), "Item 1799");
    EXPECT_EQ(list->Cell(1800, 1), "Item 1801");
    EXPECT_EQ(list->Cell(kItems - 2, 1), "Item 1999");
    EXPECT_TRUE(document->isWindowModified());
    // The refilled list has no selection, and the button follows it.
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_FALSE(pane->DeleteB->isEnabled());
    QTest::mouseClick(pane->DeleteB, Qt::LeftButton);
    EXPECT_EQ(loot->Items().size(), kItems - 1);

    // A right-click selects its row as a left click does.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, cellCentre(5, 4));
    EXPECT_EQ(list->ListIndex(), 5);
    EXPECT_TRUE(menuTexts.isEmpty()); // the list has no contextual menu
}

} // namespace
