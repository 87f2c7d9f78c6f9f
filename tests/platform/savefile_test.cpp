#include "platform/folderitem.h"
#include "platform/savefile.h"
#include "support/fulldisk.h"

#include <QFile>
#include <gtest/gtest.h>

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
