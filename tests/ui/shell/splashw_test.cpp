/*
 * Checks the single window that serves as both start-up splash and About box, then its credits
 * control alone. showSplash() and showAbout() take the same object from SplashW::instance(); they
 * differ in what they pass to ShowCredits() and in the timer that only the splash starts. Closing
 * destroys the window after some turns of the event loop, so tests poll existing() for null and
 * leave their old pointer alone. The control's tests call its layout, restart, mask and timer
 * steps directly, without showing a window.
 */
#include "support/waitfor.h"
#include "screenshots.h"
#include "shelldatafixture.h"

#include "platform/appversion.h"
#include "ui/shell/shellpictures.h"
#include "ui/shell/splashw.h"
#include "ui/shell/versionstuff.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

class SplashTest : public ShellTest::DataFixture
{
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        ShellTest::copyShippedResources(mAppDir.path());
        // Pictures kept from an earlier test are dropped, so that they are loaded anew from the
        // resources just copied.
        ShellPictures::Clear();
    }
    void TearDown() override
    {
        // Some tests never close the window, and a failed one may stop early. Deleting it here
        // gives the next test a fresh instance.
        if (SplashW *w = SplashW::existing())
            delete w;
        ShellPictures::Clear();
        DataFixture::TearDown();
    }
    // As start-up shows it.
    static SplashW *showSplash()
    {
        SplashW *w = SplashW::instance();
        w->ShowCredits(false);
        w->Timer1->setSingleShot(true);
        w->Timer1->start();
        w->show();
        return w;
    }
    // As the About command shows it.
    static SplashW *showAbout()
    {
        SplashW *w = SplashW::instance();
        w->ShowCredits(true);
        w->show();
        return w;
    }
};

TEST_F(SplashTest, SplashShowsTitleVersionAndNoticeAndClosesItselfAfterTwoSeconds)
{
    // The clock starts before the window's timer, so the time measured at the end includes the
    // timer's whole run.
    QElapsedTimer clock;
    clock.start();
    SplashW *w = showSplash();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vellomar Vado"));
    EXPECT_EQ(w->size(), QSize(487, 255));
    EXPECT_EQ(w->TitleST->text(), QStringLiteral("Vellomar Vado"));
    EXPECT_EQ(w->VersionST->text(), VersionStuff::CurrentVersion());
    EXPECT_TRUE(w->CopyrightST->isVisible());
    EXPECT_EQ(w->CopyrightST->text(), SplashW::Notice());
    EXPECT_FALSE(w->CloseB->isVisible());
    EXPECT_FALSE(w->ScrollingCreditsCanvas1->isVisible());
    EXPECT_FALSE(w->ScrollingCreditTimer1->isActive());
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    ShellTest::saveScreenshot(w, QStringLiteral("shell_splash"));

    VL_TRY_VERIFY(SplashW::existing() == nullptr);
    // A coarse Qt timer may fire up to 5 percent early, which is 100 of 2000 milliseconds.
    EXPECT_GE(clock.elapsed(), 1900);
}

TEST_F(SplashTest, AboutHeadsTheCreditsWithTheNoticeAndClosesOnlyByItsButton)
{
    AppVersion::Version saved = AppVersion::current();
    // The version is set for the whole program, so it is changed only while the credits are
    // composed and put back before a failing check can leave the test. Of its five numbers the
    // heading shows the first three, "2.3.4".
    AppVersion::setCurrent({2, 3, 4, 3, 0});
    SplashW *w = showAbout();
    AppVersion::setCurrent(saved);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QStringList lines = w->ScrollingCreditsCanvas1->Credits.split(u'\r');
    // The next checks index the first four lines, so a shorter text must stop the test here.
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("Vellomar Vado 2.3.4"));
    EXPECT_EQ(lines[1], QStringLiteral("\u00A9 2008-2026"));
    EXPECT_EQ(lines[2], QStringLiteral("The Vellomar Vado authors"));
    EXPECT_EQ(lines[3], QString());
    EXPECT_EQ(lines.mid(4).join(u'\r'), SplashW::DesignCredits());
    EXPECT_FALSE(w->CopyrightST->isVisible());
    EXPECT_TRUE(w->CloseB->isVisible());
    EXPECT_TRUE(w->ScrollingCreditTimer1->isActive());
    EXPECT_EQ(w->ScrollingCreditTimer1->interval(), 4);

    // The credits rise from the bottom edge of their area.
    const double start = w->ScrollingCreditsCanvas1->yPos;
    // The text starts at 142, the height of the area, but the timer already runs. At a third of a
    // pixel per tick, the range allows for about six ticks before yPos is read.
    EXPECT_GT(start, 140.0);
    EXPECT_LE(start, 142.0);
    // Twenty pixels take some 60 ticks, about a quarter of a second at 4 milliseconds each.
    VL_TRY_VERIFY(w->ScrollingCreditsCanvas1->yPos < start - 20);

    // This is longer than the splash stays open, so a closing timer started by mistake would show.
    QTest::qWait(2200);
    EXPECT_EQ(SplashW::existing(), w) << "the About window stays";
    ShellTest::saveScreenshot(w, QStringLiteral("shell_about_credits"));
    QTest::mouseClick(w->CloseB, Qt::LeftButton);
    VL_TRY_VERIFY(SplashW::existing() == nullptr);
}

TEST_F(SplashTest, SecondAboutRequestKeepsOneHeader)
{
    SplashW *w = showAbout();
    SplashW *again = showAbout();
    EXPECT_EQ(again, w);
    // ShowCredits(true) ran twice on the same window: it must set the text anew, not put a second
    // heading above the first.
    EXPECT_EQ(w->ScrollingCreditsCanvas1->Credits, SplashW::AboutCredits());
    EXPECT_EQ(w->ScrollingCreditsCanvas1->Credits.count(QStringLiteral("\u00A9 2008-2026")), 1);
}

TEST_F(SplashTest, AboutDuringTheSplashStillClosesWithTheSplashTimer)
{
    // showAbout() does not stop the timer the splash started, so the window closes by itself
    // although it now has its button.
    SplashW *w = showSplash();
    EXPECT_EQ(showAbout(), w);
    EXPECT_TRUE(w->CloseB->isVisible());
    VL_TRY_VERIFY(SplashW::existing() == nullptr);
}

TEST_F(SplashTest, PointerOverTheCreditsSlowsThem)
{
    SplashW *w = showAbout();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // sendEvent() delivers the event before it returns, so the new interval can be checked at
    // once. From 4 to 25 milliseconds, the text moves about six times slower.
    QCoreApplication::sendEvent(w->ScrollingCreditsCanvas1, &enter);
    EXPECT_EQ(w->ScrollingCreditTimer1->interval(), 25);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w->ScrollingCreditsCanvas1, &leave);
    EXPECT_EQ(w->ScrollingCreditTimer1->interval(), 4);
}

TEST_F(SplashTest, WindowOpensAndClosesWithoutItsPictures)
{
    QDir(path(QStringLiteral("Resources"))).removeRecursively();
    // Without this, pictures already loaded could still be drawn and hide the missing folder.
    ShellPictures::Clear();
    SplashW *w = showAbout();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // repaint() draws at once, where update() would only ask for it, so both controls have drawn
    // without pictures before the click.
    w->ScrollingCreditsCanvas1->repaint();
    w->Canvas1->repaint();
    QTest::mouseClick(w->CloseB, Qt::LeftButton);
    VL_TRY_VERIFY(SplashW::existing() == nullptr);
}

// --- The credits control on its own ---

class CreditsCanvas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The size is set before Open(), and the tests below count on it: the text starts at 142,
        // and the mask is 232 by 142.
        canvas.resize(232, 142);
        canvas.Open();
    }
    ScrollingCreditsCanvas canvas;
};

TEST_F(CreditsCanvas, HeadingsAreBoldWithoutTheirDash)
{
    canvas.Credits = QStringLiteral("-Thanks\r\u2022 Ann - the dice\r -not a heading\r\rplain");
    canvas.yPos = 10;
    // The first baseline is yPos plus the line height, 10 + 15 = 25, and each line adds 15, the
    // empty one included. Only a dash as the very first character makes a heading, so " -not a
    // heading" keeps its text.
    const auto lines = canvas.FrameLines(15);
    ASSERT_EQ(lines.size(), 5);
    const struct {
        const char *text;
        bool bold;
        int baseline;
    } expected[] = {{"Thanks", true, 25}, {"\u2022 Ann - the dice", false, 40}, {" -not a heading", false, 55},
                    {"", false, 70}, {"plain", false, 85}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].text, QString::fromUtf8(expected[i].text));
        EXPECT_EQ(lines[i].bold, expected[i].bold);
        EXPECT_EQ(lines[i].baseline, expected[i].baseline);
    }
}

TEST_F(CreditsCanvas, SmallFontSizesDrawAtTwelvePoints)
{
    // The sizes 8 and 9 stand on either side of the limit: 8 becomes 12, while 9 stays 9.
    for (int size : {0, 5, 8, 9, 14}) {
        SCOPED_TRACE(size);
        canvas.FontSize = size;
        EXPECT_EQ(canvas.EffectiveFontSize(), size < 9 ? 12 : size);
    }
}

TEST_F(CreditsCanvas, TextStartsAgainOnceItHasRunOut)
{
    canvas.Credits = QStringLiteral("a\rb\rc");
    EXPECT_EQ(canvas.yPos, 142.0) << "the text starts below the area";
    canvas.yPos = -(10 * 8); // exactly the run: lines plus five, of 10 pixels
    canvas.RestartIfRunOut(10);
    EXPECT_EQ(canvas.yPos, -80.0);
    // Three lines plus five make 8 * 10 = 80 pixels. At exactly -80 the text stays, and only
    // beyond it does it start again at 142.
    canvas.yPos = -80.5;
    canvas.RestartIfRunOut(10);
    EXPECT_EQ(canvas.yPos, 142.0);
}

TEST_F(CreditsCanvas, EdgesFadeOverTwentySixRows)
{
    const QImage &mask = canvas.cmask();
    ASSERT_EQ(mask.size(), QSize(232, 142));
    const auto grey = [&](int row) { return qGray(mask.pixel(100, row)); };
    EXPECT_EQ(grey(0), 255);
    EXPECT_EQ(grey(141), 255);
    // Rows 0 to 25 fade from 255 to 0, and the lower edge mirrors them: 141 - 25 = 116.
    EXPECT_EQ(grey(25), 0);
    EXPECT_EQ(grey(116), 0);
    EXPECT_EQ(grey(70), 0);
    EXPECT_GT(grey(10), grey(11));
}

TEST_F(CreditsCanvas, TimerMovesTheTextAThirdOfAPixelPerTick)
{
    ScrollingCreditTimer timer;
    timer.myCanvas = &canvas;
    canvas.yPos = 30;
    for (int i = 0; i < 3; ++i)
        timer.Action();
    // A third has no exact binary form, so three ticks from 30 need not give exactly 29.
    EXPECT_NEAR(canvas.yPos, 29.0, 1e-9);
}

} // namespace
