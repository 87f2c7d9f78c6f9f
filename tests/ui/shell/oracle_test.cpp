/*
 * Checks how the sayings are drawn and how the window shows them. The draws are scripted through
 * the shared randomizer, so an expected saying follows from the numbers fed. The window tests read
 * their sayings from an XML file in the test's own data folder, which has to be in place before
 * the window is made; they call shipSayings first or write the file themselves. A click then draws
 * one saying and puts it in both labels.
 */
#include "support/waitfor.h"
#include "screenshots.h"
#include "shelldatafixture.h"

#include "core/preferencekeys.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/randomizer.h"
#include "tables/tableclass.h"
#include "tables/tablesclasses.h"
#include "ui/shell/shellpictures.h"
#include "ui/shell/thevellomarw.h"
#include "ui/shell/windowmenuitemclass.h"

#include <QTest>

namespace {

std::shared_ptr<TableClass> sayingsTable(int rows)
{
    // One column, with the row's number in its text, so that a shown saying tells which row was
    // drawn.
    auto table = std::make_shared<TableClass>(rows, 1);
    for (int r = 0; r < rows; ++r)
        table->thisTable.set(r, 0, Variant(QStringLiteral("saying %1").arg(r)));
    return table;
}

TEST(OracleHoldBack, RecentSayingsAreHeldBack)
{
    // A draw is a row counted from 0; one that hits a held-back row is passed over for the next.
    // With three rows the last saying is held back: 2 is shown, the second 2 passed over, 1 shown,
    // the second 1 passed over, then 2 is free again. With one or two rows nothing is held back
    // and repeats are shown. With ten, the draws 1 to 4 are passed over after 4 was shown, and 0,
    // shown five sayings ago, comes back.
    const struct {
        int rows;
        QList<int> draws; // what the random source offers, in order
        QStringList shown;
    } cases[] = {
        {1, {0, 0, 0}, {"saying 0", "saying 0", "saying 0"}},
        {2, {1, 1, 0, 0}, {"saying 1", "saying 1", "saying 0", "saying 0"}},
        {3, {2, 2, 1, 1, 2}, {"saying 2", "saying 1", "saying 2"}},
        // Ten rows hold back the last four.
        {10, {0, 1, 2, 3, 4, 1, 2, 3, 4, 0}, {"saying 0", "saying 1", "saying 2", "saying 3", "saying 4", "saying 0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows);
        OracleSayings sayings;
        sayings.myList = sayingsTable(c.rows);
        DICE::GetRandomizer().FeedDraws(c.draws);
        QStringList shown;
        for (int i = 0; i < c.shown.size(); ++i)
            shown.append(sayings.ShowRandomMessage().value_or(QStringLiteral("(none)")));
        EXPECT_EQ(shown, c.shown);
        // The randomizer outlives the case, so draws left unused by a failed one would otherwise
        // reach the next.
        DICE::GetRandomizer().ClearFedDraws();
    }
}

TEST(OracleHoldBack, NoSayingsShowNothing)
{
    OracleSayings none;
    EXPECT_FALSE(none.ShowRandomMessage().has_value());
    // A table without rows gives the same empty answer as no list.
    none.myList = sayingsTable(0);
    EXPECT_FALSE(none.ShowRandomMessage().has_value());
}

class OracleWindow : public ShellTest::DataFixture
{
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        Tables::RegisterClasses();
        ShellTest::copyShippedResources(mAppDir.path());
        ShellPictures::Clear();
        // The hook holds this fixture, so TearDown takes it out before the fixture goes.
        theVellomarW::SetBetaCheckHook([this] { ++betaChecks; });
    }
    void TearDown() override
    {
        theVellomarW::SetBetaCheckHook({});
        ShellPictures::Clear();
        DataFixture::TearDown();
    }
    void shipSayings()
    {
        QFile shipped(QStringLiteral(VL_SHIPPED_DATA_DIR "/Main_Data/TableData/The_Wise_VL.xml"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        makeDataFile(QStringLiteral("Main_Data/TableData/The_Wise_VL.xml"), shipped.readAll());
    }
    static void click(QWidget *w)
    {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(150, 60));
    }
    int betaChecks = 0;
};

TEST_F(OracleWindow, ClickShowsTheSameSayingInBothLabels)
{
    shipSayings();
    auto *w = new theVellomarW;
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->Title(), QStringLiteral("The Vellomar"));
    ASSERT_TRUE(w->myWindowMenuItem) << "the window keeps its entry in the Window menu";
    EXPECT_EQ(w->myWindowMenuItem->text(), QStringLiteral("The Vellomar"));
    EXPECT_EQ(w->size(), QSize(300, 325));
    ASSERT_TRUE(w->sayings().myList);
    EXPECT_EQ(w->sayings().myList->NumRows(), 40);
    EXPECT_TRUE(w->MessageST[0]->text().isEmpty());
    EXPECT_TRUE(w->MessageST[1]->text().isEmpty());
    // Row 2 is the third saying of the shipped list; this text and the 40 rows above depend on
    // that file.
    DICE::GetRandomizer().FeedDraws({2});
    click(w);
    EXPECT_EQ(w->MessageST[0]->text(), QStringLiteral("The map is not the dungeon."));
    EXPECT_EQ(w->MessageST[1]->text(), w->MessageST[0]->text());
    ShellTest::saveScreenshot(w, QStringLiteral("shell_oracle"));
    w->close();
    EXPECT_TRUE(ShellTest::console().isEmpty());
}

TEST_F(OracleWindow, CodeWordCountsOnlyAsTheFirstKeys)
{
    shipSayings();
    // The fourth right key starts the check, in capitals or not. In "xkolm" the first key is
    // already wrong, and in "kolmx" the extra key neither undoes the check nor starts a second
    // one.
    const struct {
        const char *typed;
        int checks;
    } cases[] = {{"KOLM", 1}, {"kolm", 1}, {"xkolm", 0}, {"kol", 0}, {"kolmx", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        betaChecks = 0;
        auto *w = new theVellomarW;
        w->show();
        QTest::keyClicks(w, QString::fromLatin1(c.typed));
        EXPECT_EQ(betaChecks, c.checks);
        w->close();
    }
}

TEST_F(OracleWindow, ReopensWhereItWasClosed)
{
    shipSayings();
    auto *w = new theVellomarW;
    w->move(140, 110);
    w->show();
    // Read back after showing, since move() places the frame while geometry() leaves the frame
    // out.
    const QPoint place = w->geometry().topLeft();
    bool told = false;
    QObject::connect(w, &theVellomarW::closed, [&] { told = true; });
    w->close();
    EXPECT_TRUE(told);
    auto *again = new theVellomarW;
    again->show();
    EXPECT_EQ(again->geometry().topLeft(), place);
    EXPECT_EQ(again->size(), QSize(300, 325));
    EXPECT_TRUE(again->tempBetaText().isEmpty());
    again->close();
}

TEST_F(OracleWindow, BrokenSayingsFilesAreReportedAndHandled)
{
    const struct {
        const char *name;
        const char *contents; // nullptr: no file
        bool closes;
        const char *firstMessageLine;
    } cases[] = {
        {"missing file", nullptr, true, "Error! The File does not exist!"},
        {"not XML", "this is not < xml", true, nullptr},
        {"no table", "<?xml version=\"1.0\"?><Root><Note Type=\"String\">x</Note></Root>", false, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Prompts::ConsoleMessages().clear();
        // The data folder is shared by the whole loop, so the file of the case before must go
        // first.
        QFile::remove(dataPath(QStringLiteral("Main_Data/TableData/The_Wise_VL.xml")));
        if (c.contents)
            makeDataFile(QStringLiteral("Main_Data/TableData/The_Wise_VL.xml"), c.contents);
        prompts->alertAnswers.assign(3, PromptBackend::Button::Cancel); // a repair offer is declined
        // A window that closes itself is also deleted, and QPointer turns null when that happens.
        QPointer<theVellomarW> w = new theVellomarW;
        w->show();
        if (c.closes) {
            VL_TRY_VERIFY(w.isNull());
        } else {
            // Lets the event loop run, so that a window about to close itself would be gone before
            // the check.
            QTest::qWait(10);
            ASSERT_FALSE(w.isNull());
            click(w);
            EXPECT_TRUE(w->MessageST[0]->text().isEmpty());
            w->close();
        }
        if (c.firstMessageLine) {
            ASSERT_FALSE(ShellTest::console().isEmpty());
            EXPECT_TRUE(ShellTest::console().first().startsWith(QString::fromLatin1(c.firstMessageLine)));
        }
        if (QString::fromLatin1(c.name) == QStringLiteral("not XML")) {
            EXPECT_FALSE(ShellTest::console().isEmpty()) << "the parse failure is shown";
        }
    }
}

} // namespace
