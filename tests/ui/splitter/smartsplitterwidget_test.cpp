// The bars on screen: dragged with the mouse in a hand-laid window, the
// panes as the user sees them, the overlay, and the screenshots.
#include "ui/splitter/splittertestwindow.h"

#include "core/prompts.h"
#include "ui/splitter/canvassmartsplitterdebugger.h"
#include "ui/splitter/widgetcontrol.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using Kind = SplitterControlKind;

namespace {

class SplitterWidget : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Prompts::ConsoleMessages().clear();
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        (void)QTest::qWaitForWindowActive(&window);
    }

    // Presses the bar at `grab` (in its own coordinates), drags it by (dx, dy) in two steps and releases.
    static void drag(SmartSplitterWidget *bar, QPoint grab, int dx, int dy)
    {
        QTest::mousePress(bar, Qt::LeftButton, {}, grab);
        QTest::mouseMove(bar, grab + QPoint(dx / 2, dy / 2));
        const QPoint step = grab + QPoint(dx - dx / 2, dy - dy / 2); // the bar has moved by half already
        QTest::mouseMove(bar, step);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, grab);
    }

    static void saveScreen(QWidget &w, const QString &name)
    {
        QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
        ASSERT_TRUE(w.grab().save(QStringLiteral(VL_SCREENS_DIR "/") + name));
    }

    SplitterTestWindow window;
};

} // namespace

TEST_F(SplitterWidget, BarsAreSetUpWhenShownWithFiveDimples)
{
    SmartSplitter &v = window.vertical->splitter();
    ASSERT_TRUE(v.initialized());
    EXPECT_TRUE(v.vertical());
    EXPECT_FALSE(window.horizontal->splitter().vertical());
    EXPECT_TRUE(v.handleDimple);
    EXPECT_EQ(v.handleCount, 5);
    EXPECT_EQ(window.vertical->cursor().shape(), Qt::SplitHCursor);
    EXPECT_EQ(window.horizontal->cursor().shape(), Qt::SplitVCursor);
    ASSERT_EQ(v.attachedControls().size(), 2u);
    EXPECT_EQ(v.minAttached()->name(), QStringLiteral("List"));
    EXPECT_EQ(v.maxAttached()->name(), QStringLiteral("Notes"));
    saveScreen(window, QStringLiteral("splitter_window.png"));
}

TEST_F(SplitterWidget, DraggingTheVerticalBarResizesTheSidePanes)
{
    std::vector<int> moves;
    QObject::connect(window.vertical, &SmartSplitterWidget::moved, [&](int d) { moves.push_back(d); });
    drag(window.vertical, QPoint(6, 100), -100, 0);
    EXPECT_EQ(window.vertical->geometry(), QRect(200, 10, 12, 300));
    EXPECT_EQ(window.list->geometry(), QRect(10, 10, 190, 300));
    EXPECT_EQ(window.notes->geometry(), QRect(212, 10, 378, 300));
    EXPECT_EQ(moves, (std::vector<int>{-50, -50}));
    EXPECT_EQ(window.log->geometry(), QRect(10, 322, 580, 88)); // the other pane stays

    drag(window.vertical, QPoint(6, 100), 1000, 0); // far past the right: collapses onto the right limit
    EXPECT_EQ(window.vertical->x(), 590);
    EXPECT_TRUE(window.notes->isHidden());
}

TEST_F(SplitterWidget, CollapsedPaneComesBackWithItsSize)
{
    drag(window.vertical, QPoint(6, 100), -290, 0);
    EXPECT_EQ(window.vertical->x(), -2); // its trail edge at the list's left edge
    EXPECT_TRUE(window.list->isHidden());
    EXPECT_FALSE(window.notes->isHidden());
    EXPECT_EQ(window.notes->geometry(), QRect(10, 10, 580, 300));
    // The list's logical width went below zero while the widget keeps one it can hold.
    auto listControl = SplitterWindow::of(&window)->controlFor(window.list);
    EXPECT_EQ(listControl->width(), 290 - 302);
    saveScreen(window, QStringLiteral("splitter_collapsed.png"));

    drag(window.vertical, QPoint(6, 100), 302, 0);
    EXPECT_EQ(window.vertical->x(), 300);
    EXPECT_FALSE(window.list->isHidden());
    EXPECT_EQ(window.list->geometry(), QRect(10, 10, 290, 300));
    EXPECT_EQ(window.notes->geometry(), QRect(312, 10, 278, 300));
}

TEST_F(SplitterWidget, DraggingTheHorizontalBarResizesBothUpperPanesAndTheVerticalBar)
{
    drag(window.horizontal, QPoint(200, 6), 0, -100);
    EXPECT_EQ(window.horizontal->y(), 210);
    EXPECT_EQ(window.list->geometry(), QRect(10, 10, 290, 200));
    EXPECT_EQ(window.notes->geometry(), QRect(312, 10, 278, 200));
    EXPECT_EQ(window.vertical->geometry(), QRect(300, 10, 12, 200));
    EXPECT_EQ(window.log->geometry(), QRect(10, 222, 580, 188));

    // The shortened vertical bar still drags its panes.
    drag(window.vertical, QPoint(6, 50), 40, 0);
    EXPECT_EQ(window.list->geometry(), QRect(10, 10, 330, 200));
}

TEST_F(SplitterWidget, WindowResizeMovesTheFarPaneWithTheLimit)
{
    drag(window.vertical, QPoint(6, 100), 1000, 0);
    ASSERT_TRUE(window.vertical->splitter().collapsedAtMax());
    // The window widens and stretches its right pane, as a window's own resizing does.
    window.notes->resize(window.notes->width() + 100, window.notes->height());
    window.resize(700, 420);
    EXPECT_EQ(window.vertical->x(), 690);
    EXPECT_TRUE(window.notes->isHidden());
}

TEST_F(SplitterWidget, OverlayMarksTheWindowAndLetsClicksThrough)
{
    auto *overlay = new CanvasSmartSplitterDebugger(&window);
    overlay->show();
    overlay->repaint(); // its first paint, at its size, as when the window opened with it
    window.vertical->splitter().setDebug(true);
    window.horizontal->splitter().setDebug(true);
    ASSERT_TRUE(window.vertical->splitter().debugMode());
    EXPECT_EQ(overlay->geometry(), window.rect());

    drag(window.vertical, QPoint(6, 100), -60, 0); // the press reaches the bar through the overlay
    EXPECT_EQ(window.vertical->x(), 240);
    window.horizontal->splitter().behave(); // marks the horizontal bar's controls as well, without clearing
    const QImage marks = overlay->picture().composed();
    EXPECT_EQ(marks.pixel(100, 310), qRgba(0, 150, 0, 255 - 68)); // the horizontal bar's frame
    EXPECT_EQ(marks.pixel(252, 200), qRgba(200, 0, 0, 255 - 68)); // the notes' frame, moved with the bar
    saveScreen(window, QStringLiteral("splitter_debug.png"));
    saveScreen(window, QStringLiteral("splitter_debug.png")); // painting again keeps the marks
    const QColor shown = window.grab().toImage().pixelColor(252, 200);
    EXPECT_GT(shown.red(), 150);
    EXPECT_LT(shown.green(), 100);

    window.resize(640, 420); // the overlay follows the window
    EXPECT_EQ(overlay->geometry(), window.rect());
}

TEST(SplitterWidgetKinds, WidgetsMapToControlKinds)
{
    QWidget w;
    struct Case {
        const char *name;
        QWidget *widget;
        Kind kind;
    };
    auto *frame = new QFrame(&w);
    auto *line = new QFrame(&w);
    line->setFrameShape(QFrame::HLine);
    auto *label = new QLabel(&w);
    label->setWordWrap(true);
    const Case cases[] = {
        {"list", new QListWidget(&w), Kind::ListBox},
        {"text edit", new QTextEdit(&w), Kind::EditField},
        {"line edit", new QLineEdit(&w), Kind::EditField},
        {"tabs", new QTabWidget(&w), Kind::TabPanel},
        {"pages", new QStackedWidget(&w), Kind::PagePanel},
        {"group", new QGroupBox(&w), Kind::GroupBox},
        {"label", label, Kind::StaticText},
        {"check box", new QCheckBox(&w), Kind::CheckBox},
        {"radio", new QRadioButton(&w), Kind::RadioButton},
        {"combo", new QComboBox(&w), Kind::PopupMenu},
        {"line", line, Kind::Line},
        {"plain frame", frame, Kind::Rectangle},
        {"button", new QPushButton(&w), Kind::Other},
        {"custom widget", new QWidget(&w), Kind::Canvas},
        {"splitter bar", new SmartSplitterWidget(&w), Kind::Canvas},
    };
    auto owner = SplitterWindow::of(&w);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(owner->controlFor(c.widget)->kind(), c.kind);
    }
    EXPECT_TRUE(owner->controlFor(label)->multiline());
    EXPECT_EQ(owner->controls().size(), std::size(cases)); // nothing inside a list or a tab bar is a control
}

TEST(SplitterWidgetKinds, ControlsOnTabPagesNameThePanelAndPage)
{
    QWidget w;
    w.resize(400, 300);
    auto *tabs = new QTabWidget(&w);
    tabs->setGeometry(0, 0, 400, 300);
    auto *first = new QWidget;
    auto *second = new QWidget;
    tabs->addTab(first, QStringLiteral("One"));
    tabs->addTab(second, QStringLiteral("Two"));
    auto *onSecond = new QPushButton(second);
    onSecond->setGeometry(20, 30, 80, 24);
    auto owner = SplitterWindow::of(&w);
    auto control = owner->controlFor(onSecond);
    EXPECT_EQ(control->parent(), owner->controlFor(tabs).get());
    EXPECT_EQ(control->panelIndex(), 1);
    EXPECT_EQ(control->left(), second->mapTo(&w, QPoint()).x() + 20);
    control->setLeft(control->left() + 5);
    EXPECT_EQ(onSecond->x(), 25);
}

TEST(SplitterWidgetKinds, WindowsOwnChangesOfAWidgetAddToItsGeometry)
{
    QWidget w;
    auto *edit = new QLineEdit(&w);
    edit->setGeometry(10, 10, 100, 20);
    auto control = SplitterWindow::of(&w)->controlFor(edit);
    edit->setGeometry(20, 10, 120, 20); // the window places a shown widget: taken as it is
    EXPECT_EQ(QRect(control->left(), control->top(), control->width(), control->height()), QRect(20, 10, 120, 20));

    control->setVisible(false);
    control->setWidth(-5);
    EXPECT_EQ(control->width(), -5);
    EXPECT_EQ(edit->width(), 120); // a widget cannot hold it
    edit->resize(170, 20);         // the window stretches the hidden widget by 50
    EXPECT_EQ(control->width(), 45);
    EXPECT_TRUE(edit->isHidden());
}

namespace {
class RefusingWindow : public SplitterTestWindow
{
protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};
} // namespace

TEST(SplitterWidgetClose, ClosingTheWindowReleasesTheControlsOnce)
{
    int closes = 0;
    {
        SplitterTestWindow window;
        QObject::connect(window.vertical, &SmartSplitterWidget::closed, [&] {
            ++closes;
            EXPECT_TRUE(window.vertical->splitter().attachedControls().empty());
        });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_EQ(window.vertical->splitter().attachedControls().size(), 2u);
        window.close();
        EXPECT_EQ(closes, 1);
    }
    EXPECT_EQ(closes, 1); // destroying the closed window does not close the bar again

    RefusingWindow refusing;
    QObject::connect(refusing.vertical, &SmartSplitterWidget::closed, [&] { ++closes; });
    refusing.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&refusing));
    refusing.close();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(refusing.vertical->splitter().attachedControls().size(), 2u);
}

// A window deleted without being closed: its bar reports its place once,
// from the window's own destructor when it asks, else from the bar's. A bar
// never shown has no place of the user's to report.
TEST(SplitterWidgetClose, ADeletedWindowsBarReportsOnceAndOnlyOnceShown)
{
    struct Case {
        const char *name;
        bool shown;
        bool finishedByTheWindow;
        int closesAtTheEnd;
    };
    for (const Case &c : {Case{"never shown", false, false, 0}, Case{"shown", true, false, 1},
                          Case{"shown, finished by its window first", true, true, 1}}) {
        SCOPED_TRACE(c.name);
        int closes = 0;
        auto window = std::make_unique<SplitterTestWindow>();
        QObject::connect(window->vertical, &SmartSplitterWidget::closed, [&] { ++closes; });
        if (c.shown) {
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        }
        EXPECT_GT(window->vertical->splitter().proportion(), 0.0); // set up either way
        if (c.finishedByTheWindow) {
            window->vertical->finish();
            EXPECT_EQ(closes, 1);
            EXPECT_TRUE(window->vertical->splitter().attachedControls().empty());
        }
        window.reset();
        EXPECT_EQ(closes, c.closesAtTheEnd);
    }
}
