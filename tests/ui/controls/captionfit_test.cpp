// A button face's caption: kept at its size when it fits, shown whole in a
// smaller font when it must, cut with an ellipsis only when even the
// smallest size is too wide.
#include "ui/controls/globalgraphics.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

TEST(CaptionFit, CaptionsShrinkToShowWholeAndAreCutOnlyBelowTheSmallestSize)
{
    struct Case {
        const char *name;
        QString caption;
        int width;
        int pixels;     // the font's pixel size
        bool whole;     // the text drawn is the caption
    };
    const QString setName = QStringLiteral("Dice Set: Global Dice Set");
    const std::vector<Case> cases = {
        {"fits at the design size", setName, 400, 10, true},
        {"too wide at the design size", setName, 131, 0, true},
        {"too wide even at 7 pixels", QStringLiteral("Dice Set: ") + QString(60, u'W'), 131, 7, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const GlobalGraphics::FittedCaption shown = GlobalGraphics::FaceCaption(c.caption, c.width, false);
        if (c.pixels)
            EXPECT_EQ(shown.font.pixelSize(), c.pixels);
        else
            EXPECT_LT(shown.font.pixelSize(), 10);
        EXPECT_GE(shown.font.pixelSize(), 7);
        EXPECT_EQ(shown.text == c.caption, c.whole) << shown.text.toStdString();
        EXPECT_LE(QFontMetricsF(shown.font).horizontalAdvance(shown.text), c.width - 8);
        if (!c.whole)
            EXPECT_TRUE(shown.text.endsWith(QChar(0x2026)));
    }
}
