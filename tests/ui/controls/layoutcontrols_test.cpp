// The controls that lay windows out: the expanding field and the OK/Cancel strip.
#include "model/consolecheck.h"
#include "ui/controls/expandingeditfield.h"
#include "ui/controls/ok_cancel_container.h"
#include "ui/windows/modifieddotwindowclass.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks how the expanding field turns added rows into height, and how the OK/Cancel strip places
// itself and reports its buttons. The field tests edit through key events or inserts, then compare
// height, previousRows() and the emitted amounts. The strip tests build a window, a pane and a
// strip, then read geometry, painted pixels or console messages. This window subclass records the
// name that each pressed button hands to OK_Cancel_Pressed, so a test can compare names and their
// order.
class StripWindow : public ModifiedDotWindowClass
{
public:
    QStringList pressed;

protected:
    void OK_Cancel_Pressed(const QString &button) override { pressed << button; }
};

TEST(ExpandingEditField, GrowsFifteenPixelsPerLineAtSizeTwelveAndNeverShrinks)
{
    QWidget window;
    ExpandingEditField field(&window);
    field.resize(200, 22);
    field.setTextSize(12);
    field.MaxLines = 10;
    QStringList order;
    // Both signals write into one list, so the test fixes their order as well: the growth is
    // announced before the text change.
    QObject::connect(&field, &ExpandingEditField::EditfieldExpanded, [&](int amount) {
        order << QStringLiteral("expanded %1").arg(amount);
    });
    QObject::connect(&field, &SelectAllEditField::TextChange, [&] { order << QStringLiteral("change"); });
    QTest::keyClicks(&field, QStringLiteral("one"));
    // Three letters stay on the first row, so the starting height holds.
    EXPECT_EQ(field.height(), 22);
    order.clear();
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(order, (QStringList{"expanded 15", "change"}));
    EXPECT_EQ(field.height(), 37);
    // Clearing goes back to one row, yet the height stays at 22 + 15 = 37.
    field.clear();
    EXPECT_EQ(field.height(), 37);
}

TEST(ExpandingEditField, APasteGrowsPastTheLimitOnceAndNothingGrowsAfter)
{
    ExpandingEditField field;
    field.resize(200, 22);
    field.setTextSize(12);
    field.MaxLines = 3;
    field.setPlainText(QStringLiteral("1\n2"));
    EXPECT_EQ(field.previousRows(), 2);
    // The paste starts from two rows, still under the limit of three, so it may grow the field for
    // all four new rows at once.
    field.insertPlainText(QStringLiteral("\n3\n4\n5\n6"));
    EXPECT_EQ(field.previousRows(), 6);
    const int height = field.height();
    // One step came from setPlainText (row 1 to 2) and four from the paste (2 to 6): 22 + 75 = 97.
    EXPECT_EQ(height, 22 + 5 * 15);
    // Now the field already stands at six rows, past the limit, so a seventh adds no height.
    field.insertPlainText(QStringLiteral("\n7"));
    EXPECT_EQ(field.height(), height);
}

TEST(ExpandingEditField, WithoutATextSizeTheSelectionsSizeSetsTheStep)
{
    ExpandingEditField field;
    field.resize(200, 22);
    // setTextSize is not called here, so the step has to come from the font. Size 10 gives 13
    // pixels where size 12 gave 15, three over the size both times.
    QFont f = field.font();
    f.setPointSize(10);
    field.setFont(f);
    field.MaxLines = 0; // no limit
    QList<int> grown;
    QObject::connect(&field, &ExpandingEditField::EditfieldExpanded, [&](int amount) { grown << amount; });
    for (int line = 0; line < 3; ++line)
        QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(grown, (QList<int>{13, 13, 13}));
}

TEST(ExpandingEditField, OpensOnceWhenFirstShown)
{
    ExpandingEditField field;
    int opened = 0;
    QObject::connect(&field, &ExpandingEditField::Open, [&] { ++opened; });
    field.show();
    field.hide();
    // The second show must not emit Open again.
    field.show();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(field.previousRows(), 1);
}

TEST(OK_Cancel_Container, DocksUnderThePaneAndFollowsTheWindowsWidth)
{
    StripWindow window;
    window.resize(400, 300);
    QWidget pane(&window);
    pane.setGeometry(0, 0, 400, 300);
    auto *strip = new OK_Cancel_Container(&pane, &window, true);
    window.show();
    // The strip is 52 high. The window grows by that much, 300 to 352, the pane gives up the same,
    // 300 to 248, and the strip starts at y 300.
    EXPECT_EQ(window.size(), QSize(400, 352));
    EXPECT_EQ(pane.height(), 248);
    EXPECT_EQ(strip->geometry(), QRect(0, 300, 400, 52));
    EXPECT_EQ(strip->OkB->x(), 300);
    EXPECT_EQ(strip->CancelB->x(), 208);
    EXPECT_EQ(strip->ApplyB->x(), 20);
    // isVisibleTo asks about the button's own hidden state, whatever its parents show.
    EXPECT_FALSE(strip->ApplyB->isVisibleTo(strip));

    // OK keeps 100 pixels and Cancel 192 pixels from the right edge to their left sides, so both
    // move by 100; Apply stays at 20 from the left.
    window.resize(500, 352);
    EXPECT_EQ(strip->OkB->x(), 400);
    EXPECT_EQ(strip->CancelB->x(), 308);
    EXPECT_EQ(strip->ApplyB->x(), 20);

    strip->ApplyB->show();
    for (QPushButton *b : {strip->OkB, strip->CancelB, strip->ApplyB})
        b->click();
    EXPECT_EQ(window.pressed, (QStringList{"OK", "Cancel", "Apply"}));
}

TEST(OK_Cancel_Container, DrawsItsGreyTopLineUnlessTurnedOff)
{
    StripWindow window;
    window.resize(400, 100);
    QWidget pane(&window);
    auto *strip = new OK_Cancel_Container(&pane, &window, false);
    EXPECT_EQ(strip->grab().toImage().pixelColor(5, 0), QColor(136, 136, 136));
    strip->mDrawTopLine = false;
    // Only the absence of the grey is checked, since the colour beneath depends on the widget's
    // style.
    EXPECT_NE(strip->grab().toImage().pixelColor(5, 0), QColor(136, 136, 136));
}

TEST(OK_Cancel_Container, MissingWindowOrPaneIsReportedAndLeavesTheStripLoose)
{
    ConsoleCheck console;
    StripWindow window;
    window.resize(400, 100);
    OK_Cancel_Container noWindow(&window, nullptr, false);
    OK_Cancel_Container noPane(nullptr, &window, false);
    EXPECT_EQ(console.errors(),
              (QStringList{"OK_Cancel_Container.Constructor(RectControl,ModifiedDotWindowClass,Boolean) : ParentW was Nil!",
                           "OK_Cancel_Container.Constructor(RectControl,ModifiedDotWindowClass,Boolean) : PositionBelow was Nil!"}));
    // Docking would have made the window taller, as it does by 52 above.
    EXPECT_EQ(window.height(), 100);
    noPane.OkB->click(); // never docked: nothing to tell
    EXPECT_TRUE(window.pressed.isEmpty());
}

} // namespace
