/*
 * Checks that a save onto a full disk returns false, queues one message ending in the file's
 * native path, and leaves the old 3000 bytes as the sole file on that disk.
 */
#include "coretestsupport.h"

#include "core/xmlfilewriter.h"
#include "platform/folderitem.h"
#include "support/fulldisk.h"

namespace {

class XmlFileWriterTest : public CoreTest::QueueFixture
{
};

TEST_F(XmlFileWriterTest, FullDiskKeepsTheOldFileWholeAndWarns)
{
    const QByteArray old(3000, 'o');
    // Below and above the save file's buffer.
    for (const int size : {100, 200000}) {
        SCOPED_TRACE(size);
        FullDisk disk;
        if (!disk.Mounted())
            GTEST_SKIP() << "mounting a small file system needs the superuser";
        ASSERT_TRUE(disk.Put(QStringLiteral("Vellomar_Vado_Prefs.xml"), old));
        // The old file has to be stored before this call, as a full disk would have no room for
        // it.
        disk.Fill();
        auto file = FolderItem::fromPath(disk.FilePath(QStringLiteral("Vellomar_Vado_Prefs.xml")));

        EXPECT_FALSE(XmlFileWriter::Write(file, QByteArray(size, 'n'), QStringLiteral("Save: ")));
        EXPECT_EQ(queue(), QStringList({QStringLiteral("Error! The File could not be written!\n\nWhen attempting to access the "
                                                       "file below, it could not be written!\n\n")
                                        + file->NativePath()}));
        EXPECT_EQ(file->ReadAllBytes().value_or(QByteArray()), old);
        EXPECT_EQ(disk.Names(), QStringList({QStringLiteral("Vellomar_Vado_Prefs.xml")}));
        // Both passes read the same queue, and the second also expects exactly one message.
        Prompts::ConsoleMessages().clear();
    }
}

} // namespace
