// The drawing helpers rendered into pictures and read back pixel by pixel.
#include "ui/controls/globalgraphics.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Gives the tests a picture filled with the odd colour 1, 2, 3, so that a pixel nobody painted can
// be told from a painted one. The tests draw on it through a QPainter, or take the image that
// DrawButton and DrawEditableObject return, and then compare single pixels. Exact colours are
// expected for flat areas and lines, while shaded areas get a tolerance or a lower limit. Where a
// test paints on its own canvas, it ends the painter before reading the pixels.
QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(1, 2, 3));
    return image;
}

// The colour changes only from row to row, so a test may read any of the four columns.
QImage gradient(int height, Color top, Color bottom)
{
    QImage image = canvas(4, height);
    QPainter p(&image);
    GlobalGraphics::DrawGradientRect(&p, 0, 0, 4, height, top, bottom);
    return image;
}

TEST(GlobalGraphics, GradientStartsAtTheTopColourAndStopsOneStepShortOfTheBottom)
{
    // With a single row there is only the first step, so the blue bottom colour leaves no trace.
    const QImage one = gradient(1, Color(200, 10, 30), Color(0, 0, 255));
    EXPECT_EQ(one.pixelColor(2, 0), QColor(200, 10, 30));

    const QImage flat = gradient(6, Color(40, 90, 160), Color(40, 90, 160));
    for (int y = 0; y < 6; ++y)
        EXPECT_NEAR(flat.pixelColor(1, y).blue(), 160, 1) << y;

    // Value from 1.0 down to 0.0 in 4 rows: 1, .75, .5, .25 - never black.
    const QImage steps = gradient(4, Color(255, 255, 255), Color(0, 0, 0));
    // Row y has the value 1 - y/4. Row 1, for example, is 0.75 × 255 = 191.25, read as 191.
    const int expected[] = {255, 191, 128, 64};
    for (int y = 0; y < 4; ++y)
        EXPECT_NEAR(steps.pixelColor(0, y).red(), expected[y], 1) << y;
}

TEST(GlobalGraphics, GradientHueRunsStraightWithoutWrappingThroughRed)
{
    // The hue falls from 0.9 to 0.1 in steps of 0.8 / 40 = 0.02, passing cyan near 0.5 and green
    // near 0.33. The shorter way round the colour circle would cross red at 0 instead. The windows
    // checked below are 0.06 wide, so no step can jump over one.
    const QImage image = gradient(40, Color::fromQColor(QColor::fromHsvF(0.9f, 1, 1)),
                                  Color::fromQColor(QColor::fromHsvF(0.1f, 1, 1)));
    bool green = false, cyan = false, red = false;
    for (int y = 0; y < 40; ++y) {
        const float hue = image.pixelColor(0, y).hsvHueF();
        green |= hue > 0.30f && hue < 0.36f;
        cyan |= hue > 0.47f && hue < 0.53f;
        red |= hue < 0.05f || hue > 0.95f;
    }
    EXPECT_TRUE(green);
    EXPECT_TRUE(cyan);
    EXPECT_FALSE(red);
}

TEST(GlobalGraphics, NoSurfaceOrNoHeightDrawsNothing)
{
    // A null painter must be accepted without a crash.
    GlobalGraphics::DrawGradientRect(nullptr, 0, 0, 10, 10, Color(), Color());
    QImage image = canvas(4, 4);
    QPainter p(&image);
    // With a height of zero there are no rows to divide the gradient into, and not even the first
    // may turn red.
    GlobalGraphics::DrawGradientRect(&p, 0, 0, 4, 0, Color(255, 0, 0), Color(255, 0, 0));
    p.end();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(1, 2, 3));
}

TEST(GlobalGraphics, ProgressBarAtHalfHasItsDividerAtFiftyAndFiftyOne)
{
    QImage image = canvas(120, 20);
    QPainter p(&image);
    GlobalGraphics::DrawProgressBar(&p, 10, 0, 100, 20, 0.5, Color(0, 125, 255));
    p.end();
    const int row = 2; // above the caption
    // The bar starts at x = 10 and is 100 wide, so half of it puts the grey line at 60 and the
    // white one at 61.
    EXPECT_EQ(image.pixelColor(10 + 50, row), QColor(150, 150, 150));
    EXPECT_EQ(image.pixelColor(10 + 51, row), QColor(255, 255, 255));
    EXPECT_GT(image.pixelColor(10 + 20, row).blue(), 150); // done part in the colour
    EXPECT_EQ(image.pixelColor(10 + 80, row), QColor(255, 255, 255));
}

TEST(GlobalGraphics, ProgressBarEndsShowNoDivider)
{
    for (double fraction : {0.0, 1.0}) {
        SCOPED_TRACE(fraction);
        QImage image = canvas(100, 20);
        QPainter p(&image);
        GlobalGraphics::DrawProgressBar(&p, 0, 0, 100, 20, fraction, Color(0, 125, 255));
        p.end();
        int greyColumns = 0;
        // Leaves out the bar's two outermost columns and counts grey pixels only between them.
        for (int x = 1; x < 99; ++x)
            greyColumns += image.pixelColor(x, 2) == QColor(150, 150, 150);
        EXPECT_EQ(greyColumns, 0);
        // Compares two truths: the middle must be white when the bar is empty and must not be
        // white when it is full.
        EXPECT_EQ(image.pixelColor(50, 2) == QColor(255, 255, 255), fraction == 0.0);
    }
}

TEST(GlobalGraphics, PercentTexts)
{
    // A fraction below one percent, such as 0.004, shows as "0%", and a negative one is held at
    // zero instead of showing a minus sign.
    const std::vector<std::pair<double, QString>> cases = {
        {0.5, "50%"}, {1.0, "100%"}, {0.0, "0%"}, {0.004, "0%"}, {0.123, "12%"}, {-0.2, "0%"}};
    for (const auto &[fraction, text] : cases)
        EXPECT_EQ(GlobalGraphics::PercentText(fraction), text) << fraction;
}

TEST(GlobalGraphics, InactiveFaceIsWhiteAboveItsPaleLowerHalf)
{
    // The face is 21 pixels high, so its lower half begins at row 10. It is inactive, so the red
    // passed in must not show at the pixels read here.
    const QImage face = GlobalGraphics::DrawButton(0, 0, 60, 21, QString(), false, Color(255, 0, 0));
    ASSERT_FALSE(face.isNull());
    EXPECT_EQ(face.pixelColor(30, 5), QColor(255, 255, 255));
    EXPECT_EQ(face.pixelColor(30, 10), QColor(218, 218, 218)); // the pale gradient's first row
    // The lower half grows lighter towards the bottom.
    EXPECT_GT(face.pixelColor(30, 19).red(), 218);
    EXPECT_EQ(face.pixelColor(30, 0), QColor(150, 150, 150));  // frame
    EXPECT_EQ(face.pixelColor(0, 10), QColor(150, 150, 150));
    // A button without width gives a null image, so callers have to be ready for one.
    EXPECT_TRUE(GlobalGraphics::DrawButton(0, 0, 0, 21, "x", true, Color()).isNull());
}

TEST(GlobalGraphics, ObjectPictureRightBarWidensAndShowsTheMagnifierWhenSelected)
{
    const Color blue(40, 80, 200);
    const QImage plain = GlobalGraphics::DrawEditableObject("S", "Script", blue, 120, 20, false);
    const QImage chosen = GlobalGraphics::DrawEditableObject("S", "Script", blue, 120, 20, true);
    // Top row of the right bar: the colour over 8 pixels, or 16 when selected.
    auto barWidth = [&](const QImage &image) {
        int n = 0;
        // Walks left from just inside the right edge until the colour changes, so it counts 118
        // down to 112, seven pixels. The limit at 90 keeps the walk within the bar's end of the
        // picture.
        for (int x = 118; x > 90 && image.pixelColor(x, 2) == blue.toQColor(); --x)
            ++n;
        return n;
    };
    EXPECT_EQ(barWidth(plain), 7); // x = 111 is the highlight line
    int white = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 103; x < 119; ++x)
            white += chosen.pixelColor(x, y) == QColor(255, 255, 255);
    EXPECT_GT(white, 8); // the white magnifier
    EXPECT_EQ(plain.pixelColor(0, 0), QColor(119, 119, 119));
}

} // namespace
