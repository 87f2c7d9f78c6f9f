/*
 * Checks the queue behind Prompts and the exact wording of its ready-made warnings. Each message
 * goes to the front of one shared list, and the console hook is then called to show it. The
 * fixture empties that list and clears the hook around every test, so hooks that capture local
 * variables do not outlive them.
 */
#include "coretestsupport.h"

#include "platform/folderitem.h"

#include <functional>

namespace {

using MessageQueueTest = CoreTest::QueueFixture;

// An empty text is a message like any other: it takes its own place in the queue and calls the
// hook, hence three calls for three messages.
TEST_F(MessageQueueTest, NewestMessageComesFirst)
{
    int shown = 0;
    Prompts::setConsoleHook([&] { ++shown; });

    Prompts::MsgBox_vl(QStringLiteral("first"));
    Prompts::MsgBox_vl(QString());
    Prompts::MsgBox_vl(QStringLiteral("last"));

    EXPECT_EQ(queue(), QStringList({QStringLiteral("last"), QString(), QStringLiteral("first")}));
    EXPECT_EQ(shown, 3);
}

// The hook gets no argument and has to read the list itself, so the message must be inserted
// before the hook is called. In the other order, the second call would still see "older".
TEST_F(MessageQueueTest, ConsoleSeesTheNewMessageAtPositionZero)
{
    QString seen;
    Prompts::setConsoleHook([&] { seen = Prompts::ConsoleMessages().value(0); });
    Prompts::MsgBox_vl(QStringLiteral("older"));
    Prompts::MsgBox_vl(QStringLiteral("newer"));
    EXPECT_EQ(seen, QStringLiteral("newer"));
}

// An empty caller leaves out the whole "Caller:" part along with the blank line before it.
// TimeoutError differs: it keeps its "Error Location: " label, trailing space included, even when
// the location is empty.
TEST_F(MessageQueueTest, WarningsHaveTheirFixedWording)
{
    const auto file = FolderItem::fromPath(QStringLiteral("/data/sets/Table.xml"));
    // The expected texts use the path as the file object gives it, so they hold whichever
    // separators the platform uses.
    const QString path = file->NativePath();
    // The warnings take different arguments, so each case wraps its call in a function without
    // any, which the loop can run alike.
    struct Case {
        const char *name;
        std::function<void()> warn;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"does not exist, no caller", [&] { Prompts::FileDoesNotExistWarning(file, QString()); },
         QStringLiteral("Error! The File does not exist!\n\nWhen attempting to access the file below, the file could "
                        "not be accessed!\n\n") + path},
        {"does not exist, caller", [&] { Prompts::FileDoesNotExistWarning(file, QStringLiteral("Updates.ReadFilesVersionDataXML")); },
         QStringLiteral("Error! The File does not exist!\n\nWhen attempting to access the file below, the file could "
                        "not be accessed!\n\n") + path + QStringLiteral("\n\nCaller: Updates.ReadFilesVersionDataXML")},
        {"not readable", [&] { Prompts::FileNotReadableWarning(file, QStringLiteral("Caches.Load")); },
         QStringLiteral("Error! The File could not be read!\n\nWhen attempting to access the file below, it could not "
                        "be read!\n\n") + path + QStringLiteral("\n\nCaller: Caches.Load")},
        {"not writeable", [&] { Prompts::FileNotWriteableWarning(file, QString()); },
         QStringLiteral("Error! The File could not be written!\n\nWhen attempting to access the file below, it could "
                        "not be written!\n\n") + path},
        {"invalid file", [&] { Prompts::InvalidFileWarning(file); },
         QStringLiteral("Error! File could not be opened!\n\nVL does not know what type of file this is:\n\n") + path},
        {"nil file, no caller", [] { Prompts::NilFileWarning(QString()); },
         QStringLiteral("Error! The File was NIL!\n\nWhen attempting to access a file it was returned as NIL!")},
        {"nil file, caller", [] { Prompts::NilFileWarning(QStringLiteral("XMLmodule.Load")); },
         QStringLiteral("Error! The File was NIL!\n\nWhen attempting to access a file it was returned as NIL!\n\n"
                        "Caller: XMLmodule.Load")},
        {"time-out, empty location", [] { Prompts::TimeoutError(QString()); },
         QStringLiteral("Timeout Error!\n\nThe application timed out while attempting to perform a task!\n"
                        "Error Location: ")},
        {"time-out", [] { Prompts::TimeoutError(QStringLiteral("XMLDictionary.SaveXML : When attempting to write: a.xml")); },
         QStringLiteral("Timeout Error!\n\nThe application timed out while attempting to perform a task!\n"
                        "Error Location: XMLDictionary.SaveXML : When attempting to write: a.xml")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one queue, so it is emptied before each; the size check then proves that
        // this warning alone queued exactly one message.
        Prompts::ConsoleMessages().clear();
        c.warn();
        // A fatal check, because at(0) on an empty list is not allowed.
        ASSERT_EQ(queue().size(), 1);
        EXPECT_EQ(queue().at(0), c.expected);
    }
    // The beep counter is not reset in the loop, so this covers all the cases at once: warnings
    // are silent, unlike xERROR.
    EXPECT_EQ(beeps, 0);
}

} // namespace
