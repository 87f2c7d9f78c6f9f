// Keeping windows on screen, centring, the placement record and finding the
// window that holds a control.
#include "model/xmlmodule.h"
#include "ui/windows/windowstestsupport.h"
#include "ui/windows/undowindowclass.h"
#include "ui/windows/windowgeometry.h"
#include "ui/windows/windowinfoclass.h"
#include "ui/windows/windowstuffmodule.h"

#include <QAction>
#include <QDomDocument>

namespace {
const QList<QRect> kOneScreen = {QRect(0, 0, 1440, 900)};
// The second screen begins where the first ends, at x 1440, and is taller, so the two differ in
// both origin and height.
const QList<QRect> kTwoScreens = {QRect(0, 0, 1440, 900), QRect(1440, 0, 1280, 1024)};

class Placement : public WindowsTest::QueueFixture
{
};
} // namespace

TEST_F(Placement, StayOnScreenMovesWindowsBackInOrder)
{
    struct Case {
        const char *name;
        QList<QRect> screens;
        QRect window;
        int toolbar;
        QPoint expected;
    };
    // On the main screen the highest top allowed is 66, and a toolbar adds to it: 66 + 30 = 96. On
    // the second screen only the toolbar counts, hence 30. A window over the right edge is pulled
    // back to leave 20: 1440 - 400 - 20 = 1020. The right edge is applied after the left one, so a
    // width of 1500 ends at 1440 - 1500 - 20 = -80. The top is applied after the bottom, so a
    // window that is too tall keeps its top in reach.
    const Case cases[] = {
        {"off the left and under the bar", kOneScreen, QRect(-50, 10, 400, 300), 0, QPoint(20, 66)},
        {"taller than the screen", kOneScreen, QRect(100, 100, 400, 1000), 0, QPoint(100, 66)},
        {"wider than the screen", kOneScreen, QRect(0, 100, 1500, 300), 0, QPoint(-80, 100)},
        {"toolbar of 30", kOneScreen, QRect(100, 50, 400, 300), 30, QPoint(100, 96)},
        {"straddling two screens", kTwoScreens, QRect(1300, 100, 400, 300), 0, QPoint(1020, 100)},
        {"inside the second screen", kTwoScreens, QRect(1500, 10, 400, 300), 0, QPoint(1500, 10)},
        {"second screen with toolbar", kTwoScreens, QRect(1500, 10, 400, 300), 30, QPoint(1500, 30)},
        {"within the main screen", kOneScreen, QRect(100, 100, 400, 300), 0, QPoint(100, 100)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QRect placed = WindowGeometry::StayOnScreen(c.window, c.screens, 22, c.toolbar);
        EXPECT_EQ(placed.topLeft(), c.expected);
        // Windows are only moved; even one too large for the screen keeps its size.
        EXPECT_EQ(placed.size(), c.window.size());
    }
}

TEST_F(Placement, ScreenOfAWindowIsTheOneThatHoldsItStrictly)
{
    EXPECT_EQ(WindowGeometry::GetMyScreen(QRect(1500, 10, 400, 300), kTwoScreens), 1);
    EXPECT_EQ(WindowGeometry::GetMyScreen(QRect(1440, 10, 400, 300), kTwoScreens), 0); // touches the edge
    // A window that no screen holds falls back to the main one, index 0. The next check does the
    // same with a window lying wholly beyond a single screen.
    EXPECT_EQ(WindowGeometry::GetMyScreen(QRect(-900, 10, 400, 300), kTwoScreens), 0);
    EXPECT_EQ(WindowGeometry::GetMyScreen(QRect(1500, 10, 400, 300), kOneScreen), 0);
}

TEST_F(Placement, CenterWindowSitsAboveTheMiddle)
{
    // Across, the free space is halved: (1440 - 500) / 2 = 470. Down, two fifths of it go above
    // the window: (900 - 300) * 2 / 5 = 240, and for a height of 400, 500 * 2 / 5 = 200.
    EXPECT_EQ(WindowGeometry::CenterWindow(QSize(500, 300), QRect(0, 0, 1440, 900)), QPoint(470, 240));
    EXPECT_EQ(WindowGeometry::CenterWindow(QSize(400, 400), QRect(0, 0, 1440, 900)).y(), 200);
}

TEST_F(Placement, WindowInfoWritesFourIntegersAndReadsThemBack)
{
    // Needed before the record is read back: XMLmodule::FromXML gets only the element and an empty
    // Variant, so nothing but the element itself can tell it which class to make.
    WindowInfoClass::RegisterClassTag();
    auto record = std::make_shared<WindowInfoClass>();
    // A negative position is a real case, as StayOnScreen gives -80 for a window wider than the
    // screen.
    record->PosX = -80;
    record->PosY = 66;
    record->Width = 400;
    record->Height = 300;
    QDomDocument doc;
    QDomElement root = doc.createElement("Root");
    doc.appendChild(root);
    // A QDomNode is a handle to shared data, so children written through this copy appear under
    // root.
    QDomNode node = root;
    XMLmodule::ToXML(Variant(record), node, doc, "WindowInfo", 0, false);
    const QDomElement element = root.firstChildElement("WindowInfo");
    EXPECT_EQ(element.attribute("Type"), "WindowInfo");
    QStringList names, texts, types;
    for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        names << c.tagName();
        texts << c.text();
        types << c.attribute("Type");
    }
    EXPECT_EQ(names, QStringList({"PosX", "PosY", "Width", "Height"}));
    EXPECT_EQ(texts, QStringList({"-80", "66", "400", "300"}));
    EXPECT_EQ(types, QStringList(4, "Integer"));

    const auto back = XMLmodule::FromXML(element, Variant()).as<WindowInfoClass>();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->Equals_WindowInfoClass(*record));
    EXPECT_TRUE(queue().isEmpty());
}

TEST_F(Placement, WindowInfoReadsAnyOrderAnyCaseAndReportsUnknownChildren)
{
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QStringLiteral("<WindowInfo Type=\"WindowInfo\"><Height Type=\"Integer\">5</Height>"
                                              "<posx Type=\"Integer\">7</posx><Left Type=\"Integer\">9</Left>"
                                              "<PosX Type=\"Integer\">8</PosX></WindowInfo>")));
    WindowInfoClass record;
    record.Width = 123;
    record.FromXML(doc.documentElement());
    EXPECT_EQ(record.Height, 5);
    EXPECT_EQ(record.PosX, 8); // the later child wins
    EXPECT_EQ(record.Width, 123); // missing: kept
    // The one report is for Left. It does not stop the reading: the PosX that comes after it still
    // replaced the 7 with 8.
    ASSERT_EQ(queue().size(), 1);
    EXPECT_TRUE(queue().first().endsWith("Unknown XML field in WindowInfoClass.FromXML()"));
}

TEST_F(Placement, WindowInfoDuplicateIsIndependent)
{
    WindowInfoClass record;
    record.PosX = 20;
    const WindowInfoPtr copy = record.Duplicate();
    EXPECT_TRUE(copy->Equals_WindowInfoClass(record));
    copy->PosX = 21;
    EXPECT_EQ(record.PosX, 20);
    EXPECT_FALSE(copy->Equals_WindowInfoClass(record));
}

TEST_F(Placement, WindowInfoRecordsAndRestoresAWindow)
{
    UndoWindowClass window;
    WindowInfoClass record;
    record.PosX = 120;
    record.PosY = 140;
    record.Width = 300;
    record.Height = 200;
    // Writing to a window and reading from it must measure it in the same way. If only one of them
    // counted the frame, a window would drift a little with each save and restore.
    record.SetupWindow(&window);
    WindowInfoClass read;
    read.GetWindowSettings(&window);
    EXPECT_TRUE(read.Equals_WindowInfoClass(record));
}

TEST_F(Placement, ParentWindowClimbsNestedPanes)
{
    UndoWindowClass window;
    auto *outer = new QWidget(&window);
    auto *inner = new QWidget(outer);
    auto *field = new QWidget(inner);
    EXPECT_EQ(WindowStuffModule::GetParentWindow(field), &window);
    EXPECT_EQ(WindowStuffModule::GetParentUndoWindow(field), &window);
    EXPECT_EQ(WindowStuffModule::GetParentWindow(ControlRef::variantOf(field)), &window);
    // The climb starts at the parent, so a window is not its own parent window. A menu item
    // without a parent and a Variant holding plain text also lead to null, not to an error.
    EXPECT_EQ(WindowStuffModule::GetParentWindow(&window), nullptr);
    QAction item(nullptr);
    EXPECT_EQ(WindowStuffModule::GetParentWindow(&item), nullptr);
    EXPECT_EQ(WindowStuffModule::GetParentWindow(Variant("text")), nullptr);
}

TEST_F(Placement, OnlyDiceRollerNamesAWindowTypeAndResizableIsAlwaysFalse)
{
    EXPECT_FALSE(WindowStuffModule::IsWindowTypeOpen("NoteW"));
    EXPECT_FALSE(WindowStuffModule::IsDiceRollerOpen());
    UndoWindowClass window;
    window.show();
    // False even for a window on show, so the answer tells nothing about whether the user can
    // resize it.
    EXPECT_FALSE(WindowExtensions::Resizable(&window));
}
