#include "platform/folderitem.h"
#include "platform/savefile.h"
#include "support/fulldisk.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QByteArray readAt(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// A write smaller than the save file's buffer fails only when flushed, a
// large one in the write itself; neither may replace the old file.
TEST(SaveFileTest, FullDiskKeepsTheOldFileWholeAndReportsTheFailure)
{
    const QByteArray old(3000, 'o');
    for (const int size : {100, 200000}) {
        SCOPED_TRACE(size);
        FullDisk disk;
        if (!disk.Mounted())
            GTEST_SKIP() << "mounting a small file system needs the superuser";
        ASSERT_TRUE(disk.Put(QStringLiteral("Default Set.xml"), old));
        ASSERT_TRUE(disk.Put(QStringLiteral("Prefs.xml"), old));
        disk.Fill();
        const QStringList names = disk.Names();

        const SaveFile::Outcome outcome = SaveFile::Replace(disk.FilePath(QStringLiteral("Default Set.xml")), QByteArray(size, 'n'));
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.errorString, QStringLiteral("No space left on device"));
        EXPECT_EQ(readAt(disk.FilePath(QStringLiteral("Default Set.xml"))), old);

        auto prefs = FolderItem::fromPath(disk.FilePath(QStringLiteral("Prefs.xml")));
        EXPECT_FALSE(prefs->WriteAllBytes(QByteArray(size, 'n')));
        EXPECT_EQ(prefs->LastErrorCode(), FileError::NotEnoughMemory);
        EXPECT_EQ(readAt(prefs->AbsolutePath()), old);

        // No temporary file is left behind.
        EXPECT_EQ(disk.Names(), names);
    }
}

} // namespace

namespace {

// The wait for the disk runs on a thread of its own, with a handle of its
// own: the file is written on, committed or dropped meanwhile, and the wait
// ends well either way; the file holds what was committed, or the old text.
TEST(SaveFileTest, AWaitForTheDiskEndsOnItsOwnWhileTheFileIsWrittenOnCommittedOrDropped)
{
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "dropped" : "committed");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("table.xml"));
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        std::shared_ptr<SaveFile::PendingWait> wait;
        {
            QSaveFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(SaveFile::WriteUtf8(file, QStringLiteral("abc")));
            wait = SaveFile::PendingWait::Start(file);
            ASSERT_TRUE(wait);
            ASSERT_TRUE(SaveFile::WriteUtf8(file, QStringLiteral("déf")));
            if (dropped)
                file.cancelWriting();
            else
                EXPECT_TRUE(SaveFile::Commit(file).ok);
        }
        for (int i = 0; i < 10000 && wait->state() == SaveFile::PendingWait::State::Running; ++i)
            usleep(1000);
        EXPECT_EQ(int(wait->state()), int(SaveFile::PendingWait::State::Done));
        EXPECT_EQ(readAt(path), dropped ? QByteArray("old") : QStringLiteral("abcdéf").toUtf8());
    }
}

// Text written as UTF-8 a piece at a time gives the bytes of the whole
// text's encoding, also where a character of two UTF-16 units, or a lone
// surrogate, meets the end of a piece.
TEST(SaveFileTest, TextIsWrittenAsTheWholeTextsUtf8)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\xB2"); // a die, two UTF-16 units
    constexpr qsizetype kPiece = 256 * 1024;
    struct Case {
        const char *name;
        QString text;
    };
    for (const Case &c : {Case{"pair across a piece end", QString(kPiece - 1, u'a') + emoji + QStringLiteral("é")},
                          Case{"pair at a piece end", QString(kPiece - 2, u'a') + emoji + emoji},
                          Case{"lone high surrogate at a piece end", QString(kPiece - 1, u'a') + QChar(0xD83C) + u'b'},
                          Case{"lone low surrogate", QString(kPiece, u'a') + QChar(0xDFB2)},
                          Case{"empty", QString()}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("text.xml"));
        QSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(SaveFile::WriteAndCommitUtf8(file, c.text).ok);
        EXPECT_EQ(readAt(path), c.text.toUtf8());
    }
}

// The room of a file a save replaced goes back a part at a time; a file the
// save did not replace, or that another name still leads to, stays whole.
TEST(SaveFileTest, ReplacedFileIsCutOnlyOnceNoNameLeadsToIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.xml"));
    const QByteArray old(100, 'o');
    struct Case {
        const char *name;
        bool replaced;
        bool otherName;
        int releases; // how many Release calls give something back
    };
    for (const Case &c : {Case{"replaced", true, false, 3}, Case{"not replaced", false, false, 0},
                          Case{"replaced, another name kept", true, true, 0}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        ASSERT_TRUE(SaveFile::Replace(path, old).ok);
        const QString otherName = dir.filePath(QStringLiteral("link.xml"));
        QFile::remove(otherName);
        if (c.otherName)
            ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(otherName).constData()), 0);
        SaveFile::ReplacedFile held(path);
        if (c.replaced)
            ASSERT_TRUE(SaveFile::Replace(path, "new").ok);
        int releases = 0;
        while (held.Release(30))
            ++releases;
        EXPECT_EQ(releases, c.releases);
        EXPECT_EQ(readAt(path), c.replaced ? QByteArray("new") : old);
        if (c.otherName)
            EXPECT_EQ(readAt(otherName), old);
    }
}

} // namespace
