/*
 * Checks how an exception that nothing caught is turned into text and reported. The first test
 * compares UnhandledError::Sentence with a fixed sentence for each kind of error. The fixture
 * tests then pass an error through App and read the result back from the console list and the log
 * file, and check a whole report that has no stack.
 */
#include "../ui/shell/shelltestsupport.h"

#include "app/app.h"
#include "app/unhandlederror.h"
#include "platform/apppaths.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace {

class DerivedOutOfBounds : public OutOfBoundsException
{
    using OutOfBoundsException::OutOfBoundsException;
};

// The parameter is taken by value and its type deduced, so make_exception_ptr stores exactly the
// type the caller built; a DerivedOutOfBounds is not sliced to its base.
template<class E>
std::exception_ptr thrown(E e)
{
    return std::make_exception_ptr(std::move(e));
}

// The derived case needs matching by base class, since an exact type comparison would miss it. The
// int 42 has no message to read, so its sentence stops after the colon and space, as it does for
// an empty what().
TEST(UnhandledErrorReport, EachKindHasItsSentence)
{
    const struct {
        const char *name;
        std::exception_ptr error;
        const char *sentence;
    } cases[] = {
        {"nil", thrown(NilObjectException(QStringLiteral("x"))), "A Nil Exception was encountered!"},
        {"derived out of bounds", thrown(DerivedOutOfBounds(QStringLiteral("x"))), "Out of Bounds Exception was encountered!"},
        {"std out of range", thrown(std::out_of_range("index")), "Out of Bounds Exception was encountered!"},
        {"cast", thrown(IllegalCastException(QStringLiteral("x"))), "An Illegal Cast Exception was encountered!"},
        {"stack", thrown(StackOverflowException(QStringLiteral("x"))),
         "An Stack Overflow Exception was encountered! Please make sure you are not doing a never-ending circular "
         "reference in your Dice Rolling Buttons!!!"},
        {"key", thrown(KeyNotFoundException(QStringLiteral("x"))), "A Key Not Found Exception was encountered!"},
        {"other", thrown(std::runtime_error("disk on fire")), "An Unknown Exception has occurred: disk on fire"},
        {"other without message", thrown(std::runtime_error("")), "An Unknown Exception has occurred: "},
        {"not an exception", std::make_exception_ptr(42), "An Unknown Exception has occurred: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnhandledError::Sentence(c.error), QString::fromUtf8(c.sentence));
    }
}

class UnhandledErrorHandling : public ShellTest::QuietTest
{
protected:
    static QString logPath() { return QDir(AppPaths::applicationFolder()).filePath(QStringLiteral("vl_ErrorLog.txt")); }
    void SetUp() override
    {
        // The log is removed once the base set-up is done, because the test below only looks for
        // its text inside the file and an old entry could satisfy it.
        QuietTest::SetUp();
        QFile::remove(logPath());
    }
};

TEST_F(UnhandledErrorHandling, ReportIsQueuedAndLoggedAndTheProgramRunsOn)
{
    App app;
    EXPECT_TRUE(app.UnhandledException(thrown(KeyNotFoundException(QStringLiteral("k"), {"Table.Roll", "DICE.Roll"}))));
    const QString expected = QStringLiteral(
        "Critical Error!\n\nA Key Not Found Exception was encountered!\n\nStack:\nTable.Roll\nDICE.Roll");
    // Comparing the whole list also shows that exactly one message was queued.
    EXPECT_EQ(ShellTest::console(), QStringList({expected}));
    QFile log(logPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(expected));
}

// std::runtime_error carries no list of calls, so the report stops at "Stack:" with no line break
// after it.
TEST_F(UnhandledErrorHandling, EmptyStackEndsTheReportWithStack)
{
    const QString report = UnhandledError::Report(thrown(std::runtime_error("boom")));
    EXPECT_EQ(report, QStringLiteral("Critical Error!\n\nAn Unknown Exception has occurred: boom\n\nStack:"));
}

} // namespace
