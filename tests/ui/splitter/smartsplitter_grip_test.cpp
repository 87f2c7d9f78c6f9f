// The grip as the user sees it: the bar drawn into an image, pixel by pixel.
#include "ui/splitter/fakecontrols.h"
#include "ui/splitter/splittergreys.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Checks what a splitter bar paints by drawing it off screen and comparing single pixels. A test
// places a bar in a fake window, runs its set-up, usually through openedBar, paints it with render
// and reads the image directly or through drawnAcross. The image starts in pure blue, which no
// grey can equal because a grey has three equal channels, so a pixel that is still blue was not
// painted. Coordinates are the bar's own, with 0, 0 at its top left corner wherever it stands in
// the window.
const QRgb kUntouched = qRgb(0, 0, 255);

// White is the painter's background so that an erased area can be told from one left blue. RGB32
// pixels read back with full alpha, as qRgb values have, so colours can be compared directly.
QImage render(const FakeBar &bar, bool active)
{
    QImage image(bar.width(), bar.height(), QImage::Format_RGB32);
    image.fill(kUntouched);
    QPainter painter(&image);
    painter.setBackground(Qt::white);
    bar.model.drawHandle(painter, active);
    return image;
}

QRgb grey(double brightness)
{
    return SplitterGreys::grey(brightness).toQColor().rgb();
}

// The drawn pixels of one row or column: position and colour.
std::vector<std::pair<int, QRgb>> drawnAcross(const QImage &image, bool alongRow, int index)
{
    std::vector<std::pair<int, QRgb>> drawn;
    // A row is walked along x and a column along y; index is the fixed coordinate and must lie
    // inside the image. An empty result means that nothing was painted on that line.
    const int n = alongRow ? image.width() : image.height();
    for (int i = 0; i < n; ++i) {
        const QRgb c = alongRow ? image.pixel(i, index) : image.pixel(index, i);
        if (c != kUntouched)
            drawn.emplace_back(i, c);
    }
    return drawn;
}

// A negative handleType leaves the choice of grip to the bar, and count is then ignored.
std::shared_ptr<FakeBar> openedBar(FakeWindow &w, QRect geometry, int handleType = -1, int count = 0)
{
    auto bar = w.addBar(QStringLiteral("Bar"), geometry);
    // The handler holds a raw pointer because a shared one, stored inside the bar it points to,
    // would keep the bar alive for ever.
    bar->model.events.Open = [b = bar.get(), handleType, count] {
        if (handleType >= 0) {
            // setHandleType sets a count of its own, 3 for type 3, so the wanted count has to be
            // written after it.
            b->model.setHandleType(handleType);
            b->model.handleCount = count;
        }
    };
    bar->model.handleOpen();
    return bar;
}

} // namespace

TEST(SplitterGrip, AutomaticGroovesAcrossTheBar)
{
    const QRgb dark = grey(0.55), light = grey(0.75), medium = grey(0.62);
    struct Case {
        const char *name;
        QRect geometry;
        std::vector<std::pair<int, QRgb>> acrossCentre;
    };
    // Small grooves are one pixel wide and two apart around the centre: a bar 11 wide has its
    // centre at 5 and grooves at 3, 5 and 7. A large groove is a medium line with a light one
    // beside it. At 13 wide, a length of 121 gets large grooves and 120 does not.
    const Case cases[] = {
        {"9 wide: two small grooves", QRect(0, 0, 9, 478), {{3, dark}, {5, dark}}},
        {"11 wide: three small grooves", QRect(0, 0, 11, 478), {{3, dark}, {5, dark}, {7, dark}}},
        {"13 by 121: two large grooves", QRect(0, 0, 13, 121), {{4, medium}, {5, light}, {7, medium}, {8, light}}},
        {"13 by 120: three small grooves", QRect(0, 0, 13, 120), {{4, dark}, {6, dark}, {8, dark}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindow w(600, 600);
        auto bar = openedBar(w, c.geometry);
        const QImage image = render(*bar, true);
        EXPECT_EQ(drawnAcross(image, true, c.geometry.height() / 2), c.acrossCentre);
    }
}

TEST(SplitterGrip, GrooveLengthAndCaps)
{
    FakeWindow w(600, 600);
    auto small = openedBar(w, QRect(0, 0, 9, 478));
    const QImage image = render(*small, true);
    // Column 3 is the left of the two grooves. Eleven pixels between 234 and 244 fill that span
    // exactly, so the groove has no gaps.
    const auto column = drawnAcross(image, false, 3);
    ASSERT_EQ(column.size(), 11u);
    EXPECT_EQ(column.front().first, 239 - 5);
    EXPECT_EQ(column.back().first, 239 + 5);

    FakeWindow w2(600, 600);
    auto large = openedBar(w2, QRect(0, 0, 121, 13)); // horizontal, two large grooves
    const QImage largeImage = render(*large, true);
    const auto lightRow = drawnAcross(largeImage, true, 6 - 1); // offset −1: light row 5, medium row 4
    ASSERT_EQ(lightRow.size(), 19u);
    EXPECT_EQ(lightRow.front(), std::make_pair(60 - 9, grey(0.62))); // caps turn the ends medium
    EXPECT_EQ(lightRow[1], std::make_pair(60 - 8, grey(0.75)));
}

TEST(SplitterGrip, FiveSmallDimplesOfTheProgramsWindows)
{
    FakeWindow w(600, 600);
    auto bar = openedBar(w, QRect(439, 0, 12, 500), 3, 5);
    for (bool active : {true, false}) {
        SCOPED_TRACE(active ? "normal look" : "dimmed look");
        const double e = active ? 0.0 : 0.2;
        const QImage image = render(*bar, active);
        // The tops lie 6 apart around the centre of the bar, 500 / 2 = 250. Dark pixels form the
        // upper left of a dimple and light ones its lower right; dimming adds 0.2 to both.
        for (int y : {238, 244, 250, 256, 262}) {
            SCOPED_TRACE(y);
            EXPECT_EQ(image.pixel(6, y), grey(0.55 + e));
            EXPECT_EQ(image.pixel(7, y + 1), grey(0.55 + e));
            EXPECT_EQ(image.pixel(8, y + 1), grey(0.8 + e));
            EXPECT_EQ(image.pixel(7, y + 2), grey(0.8 + e));
            EXPECT_EQ(image.pixel(8, y + 2), kUntouched);
        }
        EXPECT_EQ(drawnAcross(image, false, 6).size(), 10u); // two pixels of each of five dimples
    }
}

TEST(SplitterGrip, SmallDimpleOffsetsAlongTheBar)
{
    struct Case {
        int count;
        std::vector<int> starts; // tops of the dimples' squares on a bar centred at y 50
    };
    // The first top is 50 - 3 * (count - 1) and the next ones follow at steps of 6, so five
    // dimples start at 50 - 12 = 38.
    const Case cases[] = {{1, {50}}, {2, {47, 53}}, {3, {44, 50, 56}}, {5, {38, 44, 50, 56, 62}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        FakeWindow w(600, 600);
        auto bar = openedBar(w, QRect(0, 0, 12, 100), 3, c.count);
        const QImage image = render(*bar, true);
        std::vector<int> starts;
        // A top is a dark pixel with no dark one directly above it, so a run of dark pixels counts
        // once. The test for y 0 keeps the look upwards inside the image.
        for (int y = 0; y < 100; ++y)
            if (image.pixel(6, y) == grey(0.55) && (y == 0 || image.pixel(6, y - 1) != grey(0.55)))
                starts.push_back(y);
        EXPECT_EQ(starts, c.starts);
    }
}

TEST(SplitterGrip, LargeDimpleFromItsTable)
{
    FakeWindow w(600, 600);
    auto bar = openedBar(w, QRect(0, 0, 12, 100), 4, 1);
    const int cx = 6, cy = 50;
    for (bool active : {true, false}) {
        SCOPED_TRACE(active);
        const QImage image = render(*bar, active);
        EXPECT_EQ(image.pixel(cx - 2, cy - 2), kUntouched); // corners are never drawn
        EXPECT_EQ(image.pixel(cx + 2, cy + 2), kUntouched);
        // Table columns and rows count from 1 at cx - 2, cy - 2. The factor 1.1 belongs to the
        // plain window background.
        EXPECT_EQ(image.pixel(cx - 1, cy - 2), grey((active ? 0.49 : 0.62) * 1.1)); // column 2, row 1
        // This is column 3, row 4. Its normal brightness of 1.1 is beyond white and is cut to 255,
        // while the dimmed 0.88 * 1.1 = 0.968 stays just below.
        EXPECT_EQ(image.pixel(cx, cy + 1), active ? qRgb(255, 255, 255) : grey(0.88 * 1.1));
    }
}

TEST(SplitterGrip, HandleTypesAndNoGrip)
{
    FakeWindow w(600, 600);
    auto bar = openedBar(w, QRect(0, 0, 9, 400));
    struct Case {
        int type;
        bool dimple, large;
        int count;
    };
    // The types are set one after another on the same bar, so a call must replace the flags and
    // count left by the one before. Type 7 has to stay last, because the image check after the
    // loop relies on its count of 0.
    const Case cases[] = {{1, false, false, 3}, {2, false, true, 2}, {3, true, false, 3}, {4, true, true, 1}, {7, true, true, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        bar->model.setHandleType(c.type);
        EXPECT_EQ(bar->model.handleDimple, c.dimple);
        EXPECT_EQ(bar->model.handleLarge, c.large);
        EXPECT_EQ(bar->model.handleCount, c.count);
    }
    EXPECT_TRUE(drawnAcross(render(*bar, true), false, 4).empty());
}

TEST(SplitterGrip, AutomaticDimplesOnATexturedWindow)
{
    struct Case {
        const char *name;
        QRect geometry;
        bool insideTabs;
        bool dimple, large;
        int count;
    };
    const Case cases[] = {
        {"6 thick", QRect(100, 0, 6, 400), false, true, true, 1},
        {"5 thick", QRect(100, 0, 5, 400), false, true, false, 3},
        {"6 thick, 20 long", QRect(100, 0, 6, 20), false, true, false, 3},
        {"inside a tab panel", QRect(100, 0, 9, 400), true, false, false, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindow w(600, 600);
        w.frame = 9;
        auto tabs = w.add(QStringLiteral("Tabs"), SplitterControlKind::TabPanel, QRect(0, 0, 600, 600));
        // The tab panel lies under the bar in each case; only being its child counts, and it
        // brings the grooves back.
        auto bar = w.addBar(QStringLiteral("Bar"), c.geometry, c.insideTabs ? tabs.get() : nullptr);
        bar->model.handleOpen();
        EXPECT_EQ(bar->model.handleDimple, c.dimple);
        EXPECT_EQ(bar->model.handleLarge, c.large);
        EXPECT_EQ(bar->model.handleCount, c.count);
    }
}

TEST(SplitterGrip, DimmedGroovesInAnInactiveWindowButNormalBeforeSetUp)
{
    FakeWindow w(600, 600);
    auto bar = w.addBar(QStringLiteral("Bar"), QRect(0, 0, 9, 400));
    // Zero has no alpha and so equals no opaque grey: the check fails if the handler never runs.
    QRgb duringSetUp = 0;
    bar->model.events.Open = [&] { duringSetUp = render(*bar, false).pixel(3, 200); };
    bar->model.handleOpen();
    EXPECT_EQ(duringSetUp, grey(0.55));
    EXPECT_EQ(render(*bar, false).pixel(3, 200), grey(0.7));
    EXPECT_EQ(render(*bar, true).pixel(3, 200), grey(0.55));
}

TEST(SplitterGrip, DeferredDragFramesTheBarAndConcealDrawsNothing)
{
    FakeWindow w(600, 600);
    w.add(QStringLiteral("List"), SplitterControlKind::ListBox, QRect(0, 0, 300, 400));
    auto bar = w.addBar(QStringLiteral("Bar"), QRect(300, 0, 9, 400));
    bar->model.DisableLiveDrag = true;
    bar->model.handleOpen();
    // With no grip, the drag frame is the only thing left to paint, so the corners are blue again
    // after the release.
    bar->model.setHandleType(7);
    ASSERT_TRUE(bar->model.handleMouseDown(4, 4));
    QImage image = render(*bar, true);
    EXPECT_EQ(image.pixel(0, 0), grey(0.62));
    EXPECT_EQ(image.pixel(8, 399), grey(0.62));
    EXPECT_EQ(image.pixel(4, 200), qRgb(255, 255, 255)); // the inside is erased
    bar->model.handleMouseUp(4, 4);
    EXPECT_EQ(render(*bar, true).pixel(0, 0), kUntouched);

    bar->model.setHandleType(1);
    bar->model.setConceal(true);
    ASSERT_TRUE(drawnAcross(render(*bar, true), true, 200).empty());
    bar->model.setConceal(false);
    // The grooves return, which shows that the empty row above came from the concealment and not
    // from a missing grip.
    EXPECT_FALSE(drawnAcross(render(*bar, true), true, 200).empty());
}
