/*
 * Drives the error reporter and reads back its three effects: the beep count, the message queue
 * and the log file. The fixture holds the date and time still, so whole log entries can be
 * compared as text. The flood tests also replace the microsecond clock, which lets them write
 * thousands of entries within one instant and then step past the limiting period without waiting.
 */
#include "coretestsupport.h"

#include "core/errorlog.h"
#include "core/globalmodule.h"
#include "platform/clock.h"
#include "platform/date.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class ErrorReporterTest : public CoreTest::QueueFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, as it empties the queue and removes the old log; the fixed
        // time then applies to every entry the test writes.
        QueueFixture::SetUp();
        Clock::setDateTimeSource([] { return QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)); });
    }
    void TearDown() override
    {
        // The time source is global, so it is put back before the next test runs.
        Clock::setDateTimeSource({});
        QueueFixture::TearDown();
    }

    // The line that opens each log entry. It is built from the same moment as the clock source in
    // SetUp, and the two must be changed together. Formatting it through Date avoids spelling out
    // the date and time text here.
    static QString heading()
    {
        const Date when(2024, 3, 9, 14, 5, 7);
        return QStringLiteral("***") + when.longDate() + u' ' + when.longTime() + QStringLiteral("***\n");
    }
};

TEST_F(ErrorReporterTest, ReportBeepsQueuesAndLogsTheErrorText)
{
    GlobalModule::xERROR(QStringLiteral("TableClass.GetCellValue() : row is out of bounds - 7"));

    EXPECT_EQ(beeps, 1);
    ASSERT_EQ(queue().size(), 1);
    EXPECT_EQ(queue().at(0), QStringLiteral("Error!\n\nTableClass.GetCellValue() : row is out of bounds - 7"));
    EXPECT_EQ(CoreTest::readErrorLog(),
              heading() + QStringLiteral("Error!\n\nTableClass.GetCellValue() : row is out of bounds - 7\n\n"));
}

// The queue holds the newest message first while the log keeps the order of writing, so the empty
// message is at index 1 in the queue but first in the log. Its entry is "Error!", two line breaks,
// no text, and the two line breaks that end an entry: four breaks in a row.
TEST_F(ErrorReporterTest, EmptyAndMultiLineMessagesPassUnchanged)
{
    GlobalModule::xERROR(QString());
    GlobalModule::xERROR(QStringLiteral("first line\nsecond line"));

    ASSERT_EQ(queue().size(), 2);
    EXPECT_EQ(queue().at(1), QStringLiteral("Error!\n\n"));
    EXPECT_EQ(queue().at(0), QStringLiteral("Error!\n\nfirst line\nsecond line"));
    EXPECT_EQ(CoreTest::readErrorLog(), heading() + QStringLiteral("Error!\n\n\n\n") + heading()
                                            + QStringLiteral("Error!\n\nfirst line\nsecond line\n\n"));
}

TEST_F(ErrorReporterTest, SameMessageTwiceGivesTwoMessagesAndTwoEntries)
{
    GlobalModule::xERROR(QStringLiteral("again"));
    GlobalModule::xERROR(QStringLiteral("again"));

    EXPECT_EQ(queue().size(), 2);
    // The pattern starts with the end of a heading, so both entries must have a heading of their
    // own.
    EXPECT_EQ(CoreTest::readErrorLog().count(QStringLiteral("***\nError!\n\nagain\n\n")), 2);
}

TEST_F(ErrorReporterTest, LogOnlyNeitherBeepsNorQueues)
{
    GlobalModule::xERROR_LogOnly(QStringLiteral("quiet"));

    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(queue().isEmpty());
    EXPECT_EQ(CoreTest::readErrorLog(), heading() + QStringLiteral("Error!\n\nquiet\n\n"));
}

TEST_F(ErrorReporterTest, ConsoleHearsOfTheMessageBeforeTheLogIsWritten)
{
    // The starting text tells a hook that never ran apart from one that found no log: readErrorLog
    // gives an empty string when the file cannot be opened.
    QString logWhenShown = QStringLiteral("not called");
    Prompts::setConsoleHook([&] { logWhenShown = CoreTest::readErrorLog(); });

    GlobalModule::xERROR(QStringLiteral("order"));

    EXPECT_EQ(logWhenShown, QString());
    EXPECT_FALSE(CoreTest::readErrorLog().isEmpty());
}

TEST_F(ErrorReporterTest, UnwritableLogStillShowsTheMessage)
{
    // A folder in the log's place cannot be opened as a file.
    ASSERT_TRUE(QDir().mkpath(CoreTest::errorLogPath()));

    GlobalModule::xERROR(QStringLiteral("nowhere to log"));

    EXPECT_EQ(queue().size(), 1);
    EXPECT_TRUE(QFileInfo(CoreTest::errorLogPath()).isDir());
    // The folder must go here, because the QFile::remove in the next set-up does not delete
    // directories.
    QDir(CoreTest::errorLogPath()).removeRecursively();
}

// WriteToErrorLog adds the heading and the closing blank line but no "Error!" prefix, which comes
// from the xERROR calls.
TEST_F(ErrorReporterTest, LogEntriesAreAppendedToAnExistingLog)
{
    FileNames_PathsModule::WriteToErrorLog(QStringLiteral("Critical Error!"));
    FileNames_PathsModule::WriteToErrorLog(QStringLiteral("second"));

    EXPECT_EQ(CoreTest::readErrorLog(),
              heading() + QStringLiteral("Critical Error!\n\n") + heading() + QStringLiteral("second\n\n"));
}

TEST_F(ErrorReporterTest, AFloodOfOneMessageGrowsTheLogByABoundedAmountAndCountsTheRest)
{
    // The clock reads this variable by reference and stands still until the test adds to it, so
    // the whole loop falls within one instant.
    double now = 5e9;
    Clock::setMicrosecondsSource([&] { return now; });
    const QString closed =
        QStringLiteral("The file connection from 10.0.0.7 was closed: too many connections were joining at once.");
    // Beginning with the end of the heading makes this match real entries only. The later note
    // quotes the same text with "Error!" and the message on one line, so it is not counted.
    const QString entry = QStringLiteral("***\nError!\n\n") + closed + QStringLiteral("\n\n");
    for (int i = 0; i < 5000; ++i)
        GlobalModule::xERROR_LogOnly(closed);
    const QString flooded = CoreTest::readErrorLog();
    EXPECT_EQ(flooded.count(entry), 20);
    // Twenty entries fit well below this limit, whereas 5000 would take over 400,000 bytes for the
    // message text alone.
    EXPECT_LT(flooded.toUtf8().size(), 4000);

    // The next entry of another text is preceded by the count of what was left out.
    GlobalModule::xERROR_LogOnly(QStringLiteral("the host stopped"));
    // The note is written when a different text arrives. Of the 5000 calls 20 were written, so it
    // must report 5000 - 20 = 4980, and it must stand before the new entry.
    const QString log = CoreTest::readErrorLog();
    EXPECT_EQ(log.count(QStringLiteral("was logged")), 1);
    const qsizetype noteAt = log.indexOf(QStringLiteral("The entry \"Error! ") + closed);
    ASSERT_GE(noteAt, 0) << log.right(600).toStdString();
    EXPECT_LT(noteAt, log.indexOf(QStringLiteral("the host stopped")));
    EXPECT_TRUE(log.contains(QStringLiteral("\" was logged 4980 more times since ")));

    // A minute on, the text is written again.
    now += 61e6;
    // The clock has moved on 61 seconds, so this text may be written in full again, making 20 + 1
    // = 21 entries.
    GlobalModule::xERROR_LogOnly(closed);
    EXPECT_EQ(CoreTest::readErrorLog().count(entry), 21);
    Clock::setMicrosecondsSource(nullptr);
}

// No text repeats here, so a limit per text would not hold the log down; this needs a limit on all
// entries together.
TEST_F(ErrorReporterTest, AFloodOfEntriesThatEachDifferGrowsTheLogByABoundedAmountAndSaysWhatItWas)
{
    double now = 5e9;
    Clock::setMicrosecondsSource([&] { return now; });
    const auto dropped = [](int type) {
        return QStringLiteral("A network message of type %1 with a payload of the wrong shape was dropped.").arg(type);
    };
    // Types 1000 to 5999 give 5000 different messages. The size check allows 300 entries of 200
    // bytes, 60,000 in all.
    for (int type = 1000; type < 6000; ++type)
        GlobalModule::xERROR_LogOnly(dropped(type));
    const QString flooded = CoreTest::readErrorLog();
    EXPECT_LT(flooded.toUtf8().size(), 300 * 200);
    EXPECT_TRUE(flooded.contains(dropped(1000)));

    // The next entry written is preceded by the count of those left out and the last of them.
    now += 61e6;
    GlobalModule::xERROR_LogOnly(QStringLiteral("the host stopped"));
    const QString log = CoreTest::readErrorLog();
    // With 300 entries written, 5000 - 300 = 4700 were left out. The note also quotes the last of
    // these, type 5999, so the reader learns what the flood consisted of.
    const qsizetype noteAt = log.indexOf(QStringLiteral("4700 more entries were logged since "));
    ASSERT_GE(noteAt, 0) << log.right(600).toStdString();
    EXPECT_GT(log.indexOf(dropped(5999)), noteAt);
    EXPECT_LT(noteAt, log.indexOf(QStringLiteral("the host stopped")));
    Clock::setMicrosecondsSource(nullptr);
}

} // namespace
