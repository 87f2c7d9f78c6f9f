// A counter's typing field: a value that fits is centred, a longer one is
// right-aligned so that its last digits stay in view, read from where the
// field lays the text out and from what it paints.
#include "roller/button_vl.h"
#include "roller/counter_editfield.h"

#include <QImage>
#include <QTextDocument>
#include <QTextCursor>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class CounterFieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pad.resize(700, 200);
        button = new Button_vl(&pad, 0);
        button->setGeometry(431, 69, 115, 18);
        button->setStyle(QStringLiteral("Counter"));
        field = button->MyEditField();
        ASSERT_NE(field, nullptr);
        pad.show();
    }

    // Where the text starts and ends inside the field's visible area.
    int startX() const { return caretX(QTextCursor::Start); }
    int endX() const { return caretX(QTextCursor::End); }
    int caretX(QTextCursor::MoveOperation where) const
    {
        QTextCursor cursor(field->document());
        cursor.movePosition(where);
        return field->cursorRect(cursor).x();
    }
    // The columns of the field's picture that hold ink.
    std::pair<int, int> inkColumns()
    {
        const QImage image = field->viewport()->grab().toImage();
        int first = -1, last = -1;
        const QRgb background = image.pixel(image.width() / 2, 0);
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixel(x, y) != background) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        return {first, last};
    }

    QWidget pad;
    Button_vl *button = nullptr;
    Counter_EditField *field = nullptr;
};

TEST_F(CounterFieldTest, ShortValueIsCentredAndALongOneShowsItsEndAtTheRightEdge)
{
    EXPECT_EQ(field->geometry(), QRect(500, 71, 35, 14));
    const int visible = field->viewport()->width();

    field->setText(QStringLiteral("12"));
    const int start = startX(), end = endX();
    EXPECT_GT(start, 2);
    EXPECT_NEAR(start, visible - end, 2); // as much room on either side
    const auto [first, last] = inkColumns();
    ASSERT_GE(first, 0);
    EXPECT_NEAR(first, visible - 1 - last, 3);

    field->setText(QStringLiteral("1234567890"));
    EXPECT_LT(startX(), 0); // the first digits are cut off on the left
    // The last digit ends at the field's inner margin on the right.
    const int margin = int(field->document()->documentMargin());
    EXPECT_LE(endX(), visible - margin + 1);
    EXPECT_GE(endX(), visible - margin - 1);
    const auto [longFirst, longLast] = inkColumns();
    EXPECT_EQ(longFirst, 0);
    EXPECT_GE(longLast, visible - margin - 3);
}

TEST_F(CounterFieldTest, TypingUntilTheValueFitsCentresItAgain)
{
    field->setText(QStringLiteral("1234567890"));
    ASSERT_LT(startX(), 0);
    QTextCursor cursor(field->document());
    cursor.movePosition(QTextCursor::End);
    for (int n = 0; n < 8; ++n)
        cursor.deletePreviousChar(); // as an edit removes them, one at a time
    EXPECT_EQ(field->Text(), QStringLiteral("12"));
    EXPECT_GT(startX(), 2);
    EXPECT_NEAR(startX(), field->viewport()->width() - endX(), 2);
}

} // namespace
