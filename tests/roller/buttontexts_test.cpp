// Texts too long for a dice button, read from what the button paints: a long
// caption is cut with an ellipsis inside the button, a long display value is
// drawn in full, reaching left of its value area.
#include "roller/button_vl.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage paint(Button_vl &button)
{
    QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter g(&image);
    button.PaintAll(g);
    return image;
}

// The first and last columns in which two pictures of one size differ.
std::pair<int, int> changedColumns(const QImage &a, const QImage &b)
{
    int first = -1, last = -1;
    for (int x = 0; x < a.width(); ++x)
        for (int y = 0; y < a.height(); ++y)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

TEST(ButtonTexts, LongCaptionStartsThreePixelsInAndIsCutBeforeTheRightEdge)
{
    Button_vl button(nullptr, 0);
    button.resize(115, 18);
    button.setStyle(QStringLiteral("Style 2"));
    const QImage plain = paint(button);
    button.setTitle(QStringLiteral("A caption far too long for any dice button"));
    const auto [first, last] = changedColumns(plain, paint(button));
    ASSERT_GE(first, 0);
    EXPECT_GE(first, 3);
    EXPECT_LE(first, 5);
    EXPECT_LE(last, 115 - 3);
    EXPECT_GE(last, 115 - 15); // cut at the limit, not earlier
}

TEST(ButtonTexts, LongDisplayValueIsDrawnInFullFromLeftOfItsValueArea)
{
    Button_vl button(nullptr, 0);
    button.resize(115, 18);
    button.setStyle(QStringLiteral("Display Button"));
    // Two values of one width: the value area (held at three quarters of the
    // button) is the same, so only the digits differ.
    button.setDisplayText(QStringLiteral("111111111111111111"));
    const QImage ones = paint(button);
    button.setDisplayText(QStringLiteral("888888888888888888"));
    const auto [first, last] = changedColumns(ones, paint(button));
    ASSERT_GE(first, 0);
    const int valueArea = int(0.75 * 115);
    EXPECT_LT(first, 115 - valueArea); // not cut at the value area's left edge
    EXPECT_GE(last, 115 - 3);          // and running on to the button's edge

    // A short value sits in the middle of its area.
    button.setDisplayText(QStringLiteral("7"));
    const QImage seven = paint(button);
    button.setDisplayText(QStringLiteral("1"));
    const auto [shortFirst, shortLast] = changedColumns(seven, paint(button));
    ASSERT_GE(shortFirst, 0);
    const int area = int(0.2 * 115);
    EXPECT_NEAR((shortFirst + shortLast) / 2.0, 115 - area / 2.0, 3);
}

} // namespace
