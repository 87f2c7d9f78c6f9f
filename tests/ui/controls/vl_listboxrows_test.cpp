// The list's folder rows (expanding places the handler's rows beneath the
// folder, collapsing removes them) and row reordering by dragging.
#include "listboxwindow.h"
#include "model/consolecheck.h"
#include "mouse.h"

#include <gtest/gtest.h>

namespace {

// Checks an outline list whose folders get their rows from a handler each time they open, and the
// moving of rows by dragging. The fixture starts from the rows a, f and z and supplies a handler
// that fills f, including a nested folder opened from within that handler. Results are compared as
// row texts indented by two spaces per level, along with a log of expand and collapse calls. The
// drag fixture builds on this with f already open and records each drop as a position and a parent
// row.
class FolderListTest : public ::testing::Test
{
protected:
    ListBoxWindow w{0};
    VL_ListBox *list = w.list;
    QStringList events;

    void SetUp() override
    {
        list->SetHierarchical(true);
        list->AddRow(QStringLiteral("a"));
        list->AddFolder(QStringLiteral("f"));
        list->AddRow(QStringLiteral("z"));
        // f holds f.1, the folder f.2 (holding f.2.1, open) and f.3.
        list->ExpandRow = [this](int r) {
            events << QStringLiteral("expand %1").arg(list->Cell(r, 0));
            if (list->Cell(r, 0) == QLatin1String("f")) {
                list->AddRow(QStringLiteral("f.1"));
                list->AddFolder(QStringLiteral("f.2"));
                // Opens f.2 while f is still being filled. The list must return to filling f
                // afterwards, or the next row, f.3, would land inside f.2.
                list->SetExpanded(list->LastIndex(), true);
                list->AddRow(QStringLiteral("f.3"));
            } else {
                list->AddRow({QStringLiteral("f.2.1"), QStringLiteral("x")});
            }
        };
        list->CollapseRow = [this](int r) { events << QStringLiteral("collapse %1").arg(list->Cell(r, 0)); };
    }
    // A level is 16 pixels wide and the triangle sits in the middle of its own: at depth 1 the
    // point is x = 24.
    QPoint triangle(int row) const { return {list->RowDepth(row) * 16 + 8, w.cell(row, 0).center().y()}; }
};

TEST_F(FolderListTest, ExpandingPlacesTheHandlersRowsBeneathTheFolder)
{
    list->SetExpanded(1, true);
    EXPECT_EQ(w.texts(), (QStringList{"a", "f", "  f.1", "  f.2", "    f.2.1", "  f.3", "z"}));
    EXPECT_EQ(events, (QStringList{"expand f", "expand f.2"}));
    // This is the row added last, not the last row of the list: f.3 is at 5 while z stands at 6.
    EXPECT_EQ(list->LastIndex(), 5);
    EXPECT_TRUE(list->Expanded(1));
    EXPECT_TRUE(list->Expanded(3));
    EXPECT_EQ(list->Cell(4, 1), QStringLiteral("x"));
    // Rows added after the expansion go to the end, at the top level.
    list->AddRow(QStringLiteral("end"));
    EXPECT_EQ(list->RowDepth(7), 0);
    EXPECT_EQ(list->LastIndex(), 7);
}

TEST_F(FolderListTest, CollapsingRemovesEveryRowBeneathTheFolder)
{
    list->SetExpanded(1, true);
    // The inner folder goes first, so both the removal of a part and the later removal of what
    // remains beneath f are seen.
    list->SetExpanded(3, false);
    EXPECT_EQ(w.texts(), (QStringList{"a", "f", "  f.1", "  f.2", "  f.3", "z"}));
    list->SetExpanded(1, false);
    EXPECT_EQ(w.texts(), (QStringList{"a", "f", "z"}));
    EXPECT_EQ(events.filter("collapse"), (QStringList{"collapse f.2", "collapse f"}));
    EXPECT_FALSE(list->Expanded(1));
}

TEST_F(FolderListTest, TheTriangleTogglesTheFolderAndSelectsNothing)
{
    int changes = 0;
    QObject::connect(list, &VL_ListBox::Change, [&] { ++changes; });
    TestMouse::click(list->viewport(), triangle(1));
    EXPECT_EQ(list->ListCount(), 7);
    // f.2 was opened by the handler, so this click closes it and f.2.1 disappears.
    TestMouse::click(list->viewport(), triangle(3));
    EXPECT_EQ(w.texts(), (QStringList{"a", "f", "  f.1", "  f.2", "  f.3", "z"}));
    EXPECT_EQ(changes, 0);
    // Plain rows have no triangle: a click there selects the row.
    TestMouse::click(list->viewport(), triangle(0));
    EXPECT_EQ(list->ListIndex(), 0);
}

TEST_F(FolderListTest, RemovingAFolderRemovesItsRows)
{
    list->SetExpanded(1, true);
    // Row 3 is f.2; its child f.2.1 goes with it, so the seven rows become five.
    list->RemoveRow(3);
    EXPECT_EQ(w.texts(), (QStringList{"a", "f", "  f.1", "  f.3", "z"}));
    list->RemoveRow(1);
    EXPECT_EQ(w.texts(), (QStringList{"a", "z"}));
}

TEST_F(FolderListTest, AFolderThatHoldsItselfStopsAtTheDepthLimit)
{
    ConsoleCheck console;
    // Replaces the fixture's handler with one that recurses without end of its own: each folder
    // opened adds one more and opens that.
    list->ExpandRow = [this](int) {
        list->AddFolder(QStringLiteral("again"));
        list->SetExpanded(list->LastIndex(), true);
    };
    list->SetExpanded(1, true);
    // Three rows from the fixture plus one folder for each depth from 1 to 64. Opening the folder
    // at depth 64 is refused, with a single error.
    EXPECT_EQ(list->ListCount(), 3 + 64);
    EXPECT_EQ(console.errors(), QStringList{"VL_ListBox.Expanded: folders nested too deeply"});
}

// Drags rows with the left button held, as the user does.
void dragRow(VL_ListBox *list, QPoint from, QPoint to)
{
    TestMouse::press(list->viewport(), from);
    // The way is made in two moves, a small one and then the jump to the target, and the release
    // comes at the point of the last move.
    TestMouse::drag(list->viewport(), from + QPoint(0, 3));
    TestMouse::drag(list->viewport(), to);
    TestMouse::release(list->viewport(), to);
}

// Starts with seven rows on screen, so the row numbers in the tests below refer to the order a, f,
// f.1, f.2, f.2.1, f.3, z. The drop handler's answer is switchable: true means the owner has dealt
// with the drop and the list leaves its rows alone, false makes the list move them itself.
class DragListTest : public FolderListTest
{
protected:
    QList<QPoint> drops;
    bool handled = true;

    void SetUp() override
    {
        // The base set-up has to come first, as it adds the folder and the handler that the next
        // line needs.
        FolderListTest::SetUp();
        list->SetExpanded(1, true); // a, f, f.1, f.2, f.2.1, f.3, z
        list->EnableDragReorder = true;
        list->DragReorderRows = [this](int position, int parent) {
            drops << QPoint(position, parent);
            return handled;
        };
    }
    // Five pixels above or below a row's centre aim at the gap before or after it, while the
    // centre of a folder means into the folder. Column 1 keeps the press clear of the triangles in
    // column 0.
    QPoint upper(int row) const { return w.cell(row, 1).center() - QPoint(0, 5); }
    QPoint lower(int row) const { return w.cell(row, 1).center() + QPoint(0, 5); }
    QPoint middle(int row) const { return w.cell(row, 1).center(); }
};

TEST_F(DragListTest, DropReportsThePositionAndTheReceivingFolder)
{
    struct Case {
        const char *name;
        int from;
        QPoint to;
        QPoint expected; // new position, parent row, both counted without the dragged row
    };
    // Taking the dragged row out shifts those after it. With a gone, f is 0, f.1 is 1 and f.2 is
    // 2, so a drop above f.2 gives position 2 and parent 0. Dropping z on the middle of f.2 makes
    // it the first child: position 4, directly beneath row 3.
    const std::vector<Case> cases = {
        {"below the last row, top level", 0, lower(6), {6, -1}},
        {"onto a folder's middle", 6, middle(3), {4, 3}},
        {"under an open folder", 6, lower(1), {2, 1}},
        {"after a child row", 0, upper(3), {2, 0}},
        {"after the last child of a nested folder", 6, lower(4), {5, 3}},
        {"to the top", 5, upper(0), {0, -1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        drops.clear();
        dragRow(list, middle(c.from), c.to);
        EXPECT_EQ(drops, QList<QPoint>{c.expected});
    }
    // After six drops the order is unchanged, since the handler answered true each time.
    EXPECT_EQ(w.texts(), (QStringList{"a", "f", "  f.1", "  f.2", "    f.2.1", "  f.3", "z"}));
}

TEST_F(DragListTest, ARowNeverGoesIntoItsOwnRows)
{
    // The targets are a child of f, a folder nested in f, and the child of f.2. Such a drop isn't
    // even offered to the owner.
    dragRow(list, middle(1), lower(2));
    dragRow(list, middle(1), middle(3));
    dragRow(list, middle(3), lower(4));
    EXPECT_TRUE(drops.isEmpty());
}

TEST_F(DragListTest, UnhandledDropsMoveTheRowWithItsRows)
{
    handled = false;
    list->SetRowTag(3, QStringLiteral("tag of f.2"));
    dragRow(list, middle(3), lower(6)); // f.2 with f.2.1 to the end, top level
    // The moved folder keeps its child and its tag, and both rows rise one level: f.2 from depth 1
    // to 0, f.2.1 from 2 to 1. The selection follows the folder to row 5.
    EXPECT_EQ(w.texts(), (QStringList{"a", "f", "  f.1", "  f.3", "z", "f.2", "  f.2.1"}));
    EXPECT_EQ(list->RowTag(5).toString(), QStringLiteral("tag of f.2"));
    EXPECT_EQ(list->ListIndex(), 5);
    dragRow(list, middle(0), lower(2)); // a into f, after f.1
    EXPECT_EQ(w.texts(), (QStringList{"f", "  f.1", "  a", "  f.3", "z", "f.2", "  f.2.1"}));
}

TEST_F(DragListTest, ShortMovesAndDisabledListsDragNothing)
{
    TestMouse::press(list->viewport(), middle(0));
    // Two pixels each way are too few to start a drag, so this counts as a plain click.
    TestMouse::drag(list->viewport(), middle(0) + QPoint(2, 2));
    TestMouse::release(list->viewport(), middle(0) + QPoint(2, 2));
    list->EnableDragReorder = false;
    dragRow(list, middle(0), lower(6));
    EXPECT_TRUE(drops.isEmpty());
    EXPECT_EQ(list->Cell(0, 0), QStringLiteral("a"));
}

TEST(VL_ListBoxDrag, FlatListsReportTheTopLevel)
{
    ListBoxWindow w;
    QList<QPoint> drops;
    w.list->EnableDragReorder = true;
    w.list->DragReorderRows = [&](int position, int parent) {
        drops << QPoint(position, parent);
        return false;
    };
    // Without row 1 the others are row 0, row 2, row 3 and row 4, so the place after "row 3" is
    // position 3. A parent of -1 stands for the top level.
    dragRow(w.list, w.cell(1, 0).center(), w.cell(3, 0).center() + QPoint(0, 5));
    EXPECT_EQ(drops, QList<QPoint>{QPoint(3, -1)});
    EXPECT_EQ(w.texts(), (QStringList{"row 0", "row 2", "row 3", "row 1", "row 4"}));
}

} // namespace
