// The dice roller's volume control and its floating slider, on the real
// window: the slider opens beside the click at the stored volume, keeps
// inside the screen, stores the user's change and closes by itself.
#include "rollertestsupport.h"

#include "core/xmlpreferences.h"
#include "roller/dicerollerw.h"
#include "support/waitfor.h"
#include "ui/controls/soundvolumeclass.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSlider>
#include <QTest>

namespace {

class VolumeSliderTest : public RollerTest
{
protected:
    void SetUp() override
    {
        RollerTest::SetUp();
        // Stored before the window is made, because the first test expects the control to show
        // this volume from the start.
        XMLPreferences::SetPrefInteger(QStringLiteral("VolumeOutgoingSounds"), 80, false);
        w = DiceRollerW::DiceRollerW_();
        control = w->SoundVolumeClass1;
        // The window's own handler is kept and called after recording, so the tests see each
        // report and the preference is still written. It is called unchecked, so the window must
        // have set it by now.
        const auto previous = control->volumeChanged;
        control->volumeChanged = [this, previous](double volume) {
            reported.append(volume);
            previous(volume);
        };
    }
    void TearDown() override
    {
        // The slider goes first, while the control that points to it still exists, then the
        // window, then the base fixture. The guarded pointers turn null when their object dies, so
        // a window already gone after closing makes the delete do nothing.
        if (control && control->MyVolumeSliderW)
            delete control->MyVolumeSliderW.data();
        if (w)
            w->close();
        delete w.data();
        RollerTest::TearDown();
    }
    int stored() const { return XMLPreferences::GetPrefInteger(QStringLiteral("VolumeOutgoingSounds"), -1); }

    QPointer<DiceRollerW> w;
    QPointer<SoundVolumeClass> control;
    QList<double> reported;
};

TEST_F(VolumeSliderTest, ClickOpensTheSliderAtTheStoredVolumeInsideTheScreenWithoutReportingAnything)
{
    EXPECT_EQ(control->Icon(), QStringLiteral("SoundHIGH"));
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5));
    VolumeSliderW *slider = control->MyVolumeSliderW;
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(slider->isVisible());
    // The slider value is 100 minus the volume: 80 gives 20.
    EXPECT_EQ(slider->Slider1->value(), 20); // full volume at the top
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_EQ(stored(), 80);
    // Beside the mouse: 10 pixels higher; 20 to the right would cross the
    // screen's right edge, so it keeps 20 pixels inside it.
    const QPoint click = control->mapToGlobal(QPoint(5, 5));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The expected position below holds just when the slider would cross the right edge, so this
    // is asserted first.
    ASSERT_GT(click.x() + 20 + slider->width(), screen.right());
    // QRect::right() is the last pixel inside, hence the + 1. On a screen from 0 to 1919, a slider
    // 30 wide would land at 1919 + 1 - 30 - 20 = 1870.
    EXPECT_EQ(slider->pos(), QPoint(screen.right() + 1 - slider->width() - 20, click.y() - 10));
    EXPECT_TRUE(slider->Timer1.isActive());
    EXPECT_EQ(slider->Timer1.interval(), 2000);

    // A second click reuses the window.
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(control->MyVolumeSliderW, slider);
}

TEST_F(VolumeSliderTest, ClickInTheTrackTakesTheThumbToTheClickInOneStep)
{
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5));
    VolumeSliderW *slider = control->MyVolumeSliderW;
    ASSERT_NE(slider, nullptr);
    ASSERT_EQ(slider->Slider1->value(), 20);
    // 70 % down the track is slider value 70, volume 30.
    const int y = int(slider->Slider1->height() * 0.7);
    // The thumb starts at 20, well away from the click, so a move by a mere page step would miss
    // 70. The tolerance of 1 allows for rounding between pixels and values.
    QTest::mousePress(slider->Slider1, Qt::LeftButton, {}, QPoint(12, y));
    QTest::mouseRelease(slider->Slider1, Qt::LeftButton, {}, QPoint(12, y));
    EXPECT_NEAR(slider->Slider1->value(), 70, 1);
    // Must stop here when nothing was reported, since last() needs a list that is not empty.
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_NEAR(reported.last(), 30, 1);
    EXPECT_NEAR(stored(), 30, 1);
}

TEST_F(VolumeSliderTest, MovingTheSliderStoresTheWholeVolumeAndTheWindowClosesAfterTheMouseLeaves)
{
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5));
    // Guarded, unlike the raw pointers in the other tests, because this test waits for the window
    // to destroy itself and then has to see the pointer turn null.
    QPointer<VolumeSliderW> slider = control->MyVolumeSliderW;
    ASSERT_TRUE(slider);
    // The enter and leave events are made by hand, so the result does not hang on where the real
    // mouse is. sendEvent delivers at once, so the timer can be checked on the next line.
    QEnterEvent in(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(slider, &in);
    EXPECT_FALSE(slider->Timer1.isActive()); // stays open under the mouse

    slider->Slider1->setValue(30);
    // One move gives exactly one report: 100 - 30 = 70, which is below 75 and so shows the medium
    // icon.
    EXPECT_EQ(reported, QList<double>{70});
    EXPECT_EQ(stored(), 70);
    EXPECT_EQ(control->Icon(), QStringLiteral("SoundMEDIUM"));
    EXPECT_EQ(slider->Timer1.interval(), 2000);

    // A fractional volume keeps its whole part.
    control->ChangeVolume(37.8, true);
    EXPECT_EQ(stored(), 37);
    EXPECT_EQ(control->Icon(), QStringLiteral("SoundLOW"));

    QEvent out(QEvent::Leave);
    QApplication::sendEvent(slider, &out);
    EXPECT_EQ(slider->Timer1.interval(), 500);
    // Waiting runs the event loop, without which the timer could not fire and the window would
    // stay.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !slider; }, vl::test::kWaitMs));
    EXPECT_FALSE(control->MyVolumeSliderW);
}

TEST_F(VolumeSliderTest, SliderNearTheBottomOfTheScreenIsMovedUpAndOneUnderTheTopDown)
{
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5));
    VolumeSliderW *slider = control->MyVolumeSliderW;
    ASSERT_NE(slider, nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Starts 40 pixels above the bottom edge, so a taller slider hangs over it. The x of 300 is
    // inside the screen and must stay as it is.
    slider->move(300, screen.bottom() - 40);
    slider->StayOnScreen();
    EXPECT_EQ(slider->pos(), QPoint(300, screen.bottom() + 1 - slider->height() - 20));
    // Both coordinates are wrong here, and each is corrected on its own: the margin is 20 pixels
    // at the left but 22 at the top.
    slider->move(-15, 3);
    slider->StayOnScreen();
    EXPECT_EQ(slider->pos(), QPoint(screen.left() + 20, screen.top() + 22));
}

} // namespace
