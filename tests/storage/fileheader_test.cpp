// Reading the header of a data file.
#include "datafiles.h"
#include "storagefixture.h"

#include "model/generalinfoclass.h"
#include "storage/fileheader.h"

using namespace FileTypeModule;

using FileHeaderTest = StorageTest;

// The tests write XML files, ask GetGeneralInfo for the header object and check the result, the
// console or both. The flag in the second argument decides only whether a readable file without a
// header gives a warning; a nil, missing or malformed file gives one either way. The search takes
// the first header in document order at any depth. A file damaged after its header still yields
// that header, while a fault before it yields nil.
TEST_F(FileHeaderTest, TopLevelHeaderIsRead)
{
    makeFile("Weapons.xml", DataFiles::document(DataFiles::headerObject("TableFile", "Weapons.xml", 2)));
    const auto header = GetGeneralInfo(item("Weapons.xml"), true, Variant());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->FileType, "TableFile");
    EXPECT_EQ(header->Name, "Weapons.xml");
    EXPECT_EQ(header->cacheType, 2);
    EXPECT_TRUE(console().isEmpty());
}

TEST_F(FileHeaderTest, HeaderDeepInsideAnotherObjectIsFound)
{
    // The first header sits two objects deep and the second at the top level after it. A search
    // going level by level would return Later.xml instead of Set.xml.
    makeFile("Deep.xml", DataFiles::document("<Object Type=\"Dictionary\"><Inner Type=\"Dictionary\">"
                                             + DataFiles::headerObject("MultiTableFile", "Set.xml")
                                             + "</Inner></Object>"
                                             + DataFiles::headerObject("NoteFile", "Later.xml")));
    const auto header = GetGeneralInfo(item("Deep.xml"), true, Variant());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->FileType, "MultiTableFile");
    EXPECT_EQ(header->Name, "Set.xml") << "the first header in document order wins";
}

TEST_F(FileHeaderTest, FileWithoutHeaderWarnsOnlyWhenAsked)
{
    makeFile("Plain.xml", DataFiles::document("<Object Type=\"String\">hello</Object>"));
    // The quiet call comes first, so the empty console belongs to it alone, and the second call
    // must then add exactly one message.
    EXPECT_FALSE(GetGeneralInfo(item("Plain.xml"), false, Variant()));
    EXPECT_TRUE(console().isEmpty());
    EXPECT_FALSE(GetGeneralInfo(item("Plain.xml"), true, Variant()));
    EXPECT_EQ(console(), QStringList{"Error! File could not be opened!\n\nVL does not know what type of file this is:\n\n"
                                     + item("Plain.xml")->NativePath()});
}

TEST_F(FileHeaderTest, FilesThatCannotBeReadGiveTheirWarningWhateverTheFlag)
{
    EXPECT_FALSE(GetGeneralInfo(nullptr, false, Variant()));
    EXPECT_EQ(console(), QStringList{"Error! The File was NIL!\n\nWhen attempting to access a file it was returned as NIL!"});

    // Messages pile up within a test, so they are cleared before each new cause; otherwise
    // console()[0] would still be the message of the case before.
    Prompts::ConsoleMessages().clear();
    EXPECT_FALSE(GetGeneralInfo(item("Missing.xml"), false, Variant()));
    ASSERT_EQ(console().size(), 1);
    EXPECT_TRUE(console()[0].startsWith("Error! The File does not exist!"));

    Prompts::ConsoleMessages().clear();
    // The header's start tag is there but nothing is closed. The fault comes before the header is
    // complete, so the result is nil rather than a half-read header.
    makeFile("Broken.xml", "<Root><Object Type=\"GeneralInfo\">");
    EXPECT_FALSE(GetGeneralInfo(item("Broken.xml"), false, Variant()));
    ASSERT_FALSE(console().isEmpty());
    EXPECT_TRUE(console()[0].startsWith("There was an Fatal Error parcing this XML File: Broken.xml"));
}

TEST_F(FileHeaderTest, DeeplyNestedDocumentDoesNotCrashTheSearch)
{
    QByteArray nested;
    // The header lies inside 900 open elements, so the search has to reach that depth without
    // running out of stack and without stopping at a smaller limit.
    for (int i = 0; i < 900; ++i)
        nested += "<a>";
    nested += DataFiles::headerObject("NoteFile");
    for (int i = 0; i < 900; ++i)
        nested += "</a>";
    makeFile("Nested.xml", DataFiles::document(nested));
    const auto header = GetGeneralInfo(item("Nested.xml"), false, Variant());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->FileType, "NoteFile");
}

TEST_F(FileHeaderTest, LargeFileIsReadOnlyAsFarAsItsHeader)
{
    // Some megabytes of table after the header, then a cut (as a copy that
    // stopped halfway): the header is read from the start alone, and the
    // fault is left to the reading of the table, which reports it.
    QByteArray cells;
    // Each entry takes 45 bytes plus the digits of its number, which makes about 3 MB for the
    // 60000 of them.
    for (int i = 0; i < 60000; ++i)
        cells += "\n          <Value Type=\"String\">Cell " + QByteArray::number(i) + "</Value>";
    const QByteArray table = "<Object Type=\"Table\">" + cells + "</Object>";
    // Losing the last 12 bytes damages the closing tags, so a parse of the whole text would report
    // a fault. The empty console below shows that reading stopped before that point.
    makeFile("Cut.xml", DataFiles::document(DataFiles::headerObject("TableFile", "Cut.xml") + table).chopped(12));
    const auto header = GetGeneralInfo(item("Cut.xml"), true, Variant());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->FileType, "TableFile");
    EXPECT_EQ(header->Name, "Cut.xml");
    EXPECT_TRUE(console().isEmpty());

    // What the start does not settle, the whole file does, as for any file:
    // a header after the table, none at all, a fault before the header.
    makeFile("Late.xml", DataFiles::document(table + DataFiles::headerObject("NoteFile", "Late.xml")));
    const auto late = GetGeneralInfo(item("Late.xml"), true, Variant());
    ASSERT_TRUE(late);
    EXPECT_EQ(late->Name, "Late.xml");
    makeFile("None.xml", DataFiles::document(table));
    // With the flag off, an empty console means that the whole table was read without a fault and
    // simply held no header.
    EXPECT_FALSE(GetGeneralInfo(item("None.xml"), false, Variant()));
    EXPECT_TRUE(console().isEmpty());
    // The closing tag does not match the open one, so the fault stands before the header. The
    // intact header behind it does not count, and the fault is reported although the flag is
    // false.
    makeFile("Broken.xml", DataFiles::document("<Oops></Nope>" + DataFiles::headerObject("TableFile") + table));
    EXPECT_FALSE(GetGeneralInfo(item("Broken.xml"), false, Variant()));
    ASSERT_FALSE(console().isEmpty());
    EXPECT_TRUE(console()[0].startsWith("There was an Fatal Error parcing this XML File: Broken.xml"));
}
