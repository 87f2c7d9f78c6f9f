// Debug mode: what the overlay shows of a bar, its limits and its controls.
#include "ui/splitter/splitwindowtest.h"

#include "core/prompts.h"

#include <QImage>
#include <gtest/gtest.h>

using Kind = SplitterControlKind;

namespace {

const QRgb kGreenFrame = qRgba(0, 150, 0, 255 - 68);
const QRgb kRedFrame = qRgba(200, 0, 0, 255 - 68);
const int kLabelAlpha = 255 - 34;

class SplitterDebug : public SplitWindowTest
{
protected:
    void SetUp() override { splitWindow(QStringLiteral("SmartSplitter1")); }
    void addOverlay()
    {
        overlay = std::make_shared<FakeOverlay>(QSize(window.w, window.h));
        window.list.push_back(overlay);
    }
    // The label boxes' pixels in one row: first and last x.
    std::pair<int, int> labelSpan(const QImage &image, int y) const
    {
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == kLabelAlpha) {
                if (first < 0)
                    first = x;
                last = x;
            }
        return {first, last};
    }

    std::shared_ptr<FakeOverlay> overlay;
};

} // namespace

TEST_F(SplitterDebug, WindowWithoutOverlayIsTold)
{
    bar->model.setDebug(true);
    EXPECT_FALSE(bar->model.debugMode());
    EXPECT_EQ(Prompts::ConsoleMessages(),
              QStringList{QStringLiteral("SmartSplitter 'SmartSplitter1' needs a CanvasSmartSplitterDebugger to be "
                                         "present in the window for debug mode to work.")});
}

TEST_F(SplitterDebug, OverlayMarksTheBarAndItsLimits)
{
    addOverlay();
    bar->model.setDebug(true);
    ASSERT_TRUE(bar->model.debugMode());
    EXPECT_TRUE(overlay->picture.debug);
    const QImage image = overlay->picture.composed();
    EXPECT_EQ(image.pixel(300, 100), kGreenFrame); // the bar's frame
    EXPECT_EQ(qAlpha(image.pixel(305, 100)), 0);   // inside it nothing is marked
    EXPECT_EQ(overlay->picture.markedRegion(), QRect(0, 0, 600, 400));
    // "maxLimit=600" ends at the right limit; "minLimit=0" starts at the left one.
    EXPECT_EQ(labelSpan(image, 400 - 11 + 5).second, 599);
    EXPECT_EQ(labelSpan(image, 5).first, 0);
    // The snap offsets' labels meet their blue lines: 86 from the left for the list, 60 from the right for the field.
    EXPECT_EQ(labelSpan(image, 200 - 11 + 5).first, 86);
    EXPECT_EQ(labelSpan(image, 200 + 5).second, 600 - 60 - 1);
    EXPECT_TRUE(Prompts::ConsoleMessages().isEmpty());
}

TEST_F(SplitterDebug, CentredLabelOfAHorizontalBar)
{
    FakeWindow w(400, 600);
    w.add(QStringLiteral("Top"), Kind::ListBox, QRect(0, 9, 400, 291));
    auto b = w.addBar(QStringLiteral("Bar"), QRect(0, 300, 400, 9));
    auto o = std::make_shared<FakeOverlay>(QSize(400, 600));
    w.list.push_back(o);
    b->model.setDebug(true);
    const QImage image = o->picture.composed();
    const auto [first, last] = labelSpan(image, b->model.MinLimit + b->model.MinLimitOffset + 5);
    ASSERT_GE(first, 0);
    EXPECT_NEAR((first + last + 1) / 2.0, 200, 1.0);
}

TEST_F(SplitterDebug, DragMarksControlsAndCrossesHiddenOnes)
{
    addOverlay();
    bar->model.MinLimitOffset = 1;
    bar->model.setDebug(true);
    bar->model.setAttachedControlMinSizeVisible(list.get(), 100);
    ASSERT_TRUE(bar->model.handleMouseDown(4, 4));
    bar->model.handleMouseDrag(4 - 250, 4); // the list, 41 wide, is too narrow to show
    const QImage image = overlay->picture.composed();
    ASSERT_FALSE(list->visible());
    ASSERT_EQ(list->geometry(), QRect(9, 0, 41, 400));
    // Inside its frame the hidden list is crossed; the visible field is not.
    auto redInside = [&](int from, int to) {
        int n = 0;
        for (int x = from; x <= to; ++x)
            n += image.pixel(x, 100) == kRedFrame;
        return n;
    };
    EXPECT_GE(redInside(11, 46), 2);
    EXPECT_EQ(redInside(edit->left() + 2, 596), 0);
    EXPECT_EQ(image.pixel(9, 200), kRedFrame); // the list's frame
    bar->model.handleMouseUp(4 - 250, 4);
}

TEST_F(SplitterDebug, NothingIsDrawnBeforeThePictureExistsAndAfterDebugIsOff)
{
    SplitterDebugPicture picture(QSize(600, 400));
    picture.setOverlaySize(QSize(600, 400));
    picture.markControl(*list);
    EXPECT_FALSE(picture.hasPicture());
    picture.clearP(); // not in use: still no picture
    EXPECT_FALSE(picture.hasPicture());

    addOverlay();
    bar->model.setDebug(true);
    bar->model.setDebug(false);
    EXPECT_FALSE(overlay->picture.debug);
    EXPECT_FALSE(bar->model.debugMode());
    const QImage image = overlay->picture.composed();
    EXPECT_EQ(qAlpha(image.pixel(300, 100)), 0);
}

TEST_F(SplitterDebug, MarksOutsideEveryFrameAreNotShown)
{
    SplitterDebugPicture picture(QSize(600, 400));
    picture.setOverlaySize(QSize(600, 400));
    picture.debug = true;
    picture.clearP();
    picture.drawLine(500, 10, 550, 10);
    EXPECT_TRUE(picture.markedRegion().isEmpty());
    EXPECT_EQ(qAlpha(picture.composed().pixel(520, 10)), 0);
    picture.drawRect(400, 0, 200, 50);
    EXPECT_GT(qAlpha(picture.composed().pixel(520, 10)), 0);
}
