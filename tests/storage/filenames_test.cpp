// Data files, display names, names cleaned for saving, error messages and sizes.
#include "storagefixture.h"

#include "platform/fileerror.h"
#include "storage/filenames.h"
#include "storage/plainfilename.h"

using namespace FileNames_PathsModule;

using FileNamesTest = StorageTest;

// The tests follow a file name from its reduction to a last component, through the removal of
// extensions and unwanted characters, to the corrected item that is used for saving. The rest turn
// last-error codes and byte counts into text for the user. Answers to questions are queued in
// mPrompts->presses before the call, and mPrompts->alerts shows whether anything was asked.
TEST_F(FileNamesTest, PlainFileNameKeepsOnlyTheLastComponent)
{
    // Slash and backslash both separate, while a colon does not, so "a:b" stays whole. Only a
    // component that is exactly one or two dots is dropped; "..hidden" is an ordinary name.
    const std::vector<std::pair<QString, QString>> cases = {
        {"Weapons.xml", "Weapons.xml"},    {"../Weapons.xml", "Weapons.xml"}, {"a/b\\c.xml", "c.xml"},
        {"/etc/passwd", "passwd"},         {"..", ""},                         {".", ""},
        {"x/..", ""},                      {"dir/", ""},                       {"..hidden", "..hidden"},
        {"My Table.xml", "My Table.xml"}, {"a:b", "a:b"},
    };
    for (const auto &[input, expected] : cases) {
        SCOPED_TRACE(input.toStdString());
        EXPECT_EQ(PlainFileName(input), expected);
    }
}

TEST_F(FileNamesTest, UseFileAcceptsVisibleDataFilesOnly)
{
    makeFile("PICTURE.JPG");
    makeFile("notes.Xml");
    makeFile(".hidden.xml");
    makeFile("readme.txt");
    makeFolder("Folder.xml");
    // The extension is compared without regard to letter case.
    EXPECT_TRUE(UseFile(item("PICTURE.JPG")));
    EXPECT_TRUE(UseFile(item("notes.Xml")));
    // The answer rests on the name alone: a folder called Folder.xml passes, so a caller that
    // wants files only must check the kind itself.
    EXPECT_TRUE(UseFile(item("Folder.xml")));
    EXPECT_FALSE(UseFile(item(".hidden.xml")));
    EXPECT_FALSE(UseFile(item("readme.txt")));
    EXPECT_FALSE(UseFile(nullptr));
    EXPECT_TRUE(InvisibleFile(item(".hidden.xml")));
    EXPECT_FALSE(InvisibleFile(item("notes.Xml")));
}

TEST_F(FileNamesTest, NameWithoutExtension)
{
    // Extensions that are not data files' own stay, as in Roll.mp3. Whatever follows a known
    // extension goes with it, so "Old.xml.bak" gives "Old", and blanks are trimmed both around the
    // name and before the extension.
    const std::vector<std::pair<QString, QString>> cases = {
        {"Weapons.xml", "Weapons"}, {"Help.HTML", "Help"},     {"Index.htm", "Index"},
        {"Roll.mp3", "Roll.mp3"},   {"Old.xml.bak", "Old"},   {"  Name  .xml", "Name"},
    };
    for (const auto &[input, expected] : cases) {
        SCOPED_TRACE(input.toStdString());
        EXPECT_EQ(GetFileNameWOExtension(input), expected);
    }
    makeFile("Weapons.xml");
    EXPECT_EQ(GetFileNameWOExtension(item("Weapons.xml")), "Weapons");
}

TEST_F(FileNamesTest, InvalidCharactersAreDroppedBlanksKept)
{
    EXPECT_EQ(RemoveInvalidCharactersForFileName("What? Now: yes, no"), "What Now yes no");
    EXPECT_EQ(RemoveInvalidCharactersForFileName("\\/:*?\"<>|(),"), "");
}

TEST_F(FileNamesTest, CleanedFileNameIsVisibleAndPlain)
{
    // Separators inside a name are dropped, not taken as a path: "Session 1/2" gives
    // "Session_12.xml", where PlainFileName would keep only "2". Leading dots and blanks go in any
    // mixture, so " . .x" becomes "x.xml"; inner blanks turn into underscores. The extension is
    // added only where it is lacking, and a name with nothing left stays empty instead of becoming
    // a bare ".xml".
    const std::vector<std::pair<QString, QString>> cases = {
        {"Session 1/2", "Session_12.xml"},
        {"../../../Escape", "Escape.xml"},
        {".hidden", "hidden.xml"},
        {"   Troll lair", "Troll_lair.xml"},
        {" . .x", "x.xml"},
        {"a\\b:c", "abc.xml"},
        {QString("nul") + QChar(0) + "l", "null.xml"},
        {"Quest Log.xml", "Quest_Log.xml"},
        {"Good.xml", "Good.xml"},
        {"   ", ""},
        {"../..", ""},
        {"/", ""},
        {"", ""},
    };
    for (const auto &[input, expected] : cases) {
        SCOPED_TRACE(input.toStdString());
        EXPECT_EQ(CleanedFileName(input), expected);
    }
}

TEST_F(FileNamesTest, TypedNameWithSeparatorsLandsInTheFolder)
{
    makeFolder("Save");
    const FolderItemPtr folder = item("Save");
    // The leading dots and the separators go, which leaves "Session_12.xml" as a direct child of
    // Save.
    const FolderItemPtr fixed = FixTypedFileName(folder, "../../Session 1/2");
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->AbsolutePath(), path("Save/Session_12.xml"));
    EXPECT_TRUE(mPrompts->alerts.isEmpty());
    // Nil comes back when cleaning leaves no name, and also when there is no folder to put it in.
    EXPECT_FALSE(FixTypedFileName(folder, "/.."));
    EXPECT_FALSE(FixTypedFileName(nullptr, "x"));
}

TEST_F(FileNamesTest, FixFileNameCleansAndAsksBeforeReplacing)
{
    makeFolder("Save");
    const FolderItemPtr fixed = FixFileName(item("Save/My Table"));
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->Name(), "My_Table.xml");
    EXPECT_TRUE(mPrompts->alerts.isEmpty());

    // Parentheses are among the dropped characters, so "Stats(1).xml" is changed although it
    // already has its extension.
    const FolderItemPtr stats = FixFileName(item("Save/Stats(1).xml"));
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->Name(), "Stats1.xml");
}

TEST_F(FileNamesTest, FixFileNameOfAnExistingCorrectedNameAsks)
{
    makeFile("Save/My_Table.xml");
    // The question comes up because the corrected name differs from the one given and is already
    // taken on disk. The answer has to be queued before the call.
    mPrompts->presses = {"Replace"};
    const FolderItemPtr replaced = FixFileName(item("Save/My Table"));
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->AbsolutePath(), path("Save/My_Table.xml"));
    ASSERT_EQ(mPrompts->alerts.size(), 1);
    EXPECT_TRUE(mPrompts->alerts[0].explanation.contains("My_Table.xml"));

    mPrompts->presses = {"Don't Replace"};
    // A refusal gives nil, so the caller has no item to save to, and the user is told that nothing
    // was saved.
    EXPECT_FALSE(FixFileName(item("Save/My Table")));
    EXPECT_EQ(console(), QStringList{"File was NOT saved...\n\nYour file was not saved please try again."});
}

TEST_F(FileNamesTest, FixFileNameGivesNilOrTheItemItself)
{
    makeFile("Save/Good.xml");
    EXPECT_FALSE(FixFileName(item("Save/<>?")));
    EXPECT_FALSE(FixFileName(nullptr));
    // A name that needs no correction returns the very item passed in. Nothing is asked even
    // though the file exists; only a corrected name that meets an existing file raises the
    // question.
    const FolderItemPtr good = item("Save/Good.xml");
    EXPECT_EQ(FixFileName(good), good);
    EXPECT_TRUE(mPrompts->alerts.isEmpty());
}

TEST_F(FileNamesTest, LastErrorBecomesTheFileSystemsMessage)
{
    struct Case {
        int code;
        const char *message;
    };
    // The last row has no message of its own and shows the fallback, which carries the number.
    const std::vector<Case> cases = {
        {100, "Destination does not exist."}, {101, "File not found."}, {102, "Access denied."},
        {103, "Out of memory."},              {104, "File in use."},    {105, "Invalid name."},
        {-43, "Invalid error code when testing a folder item's last error code.  Code = -43"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(FolderItemErrorMessage(c.code), c.message);
    }
    EXPECT_EQ(FolderItemErrorMessage(0), "");
}

TEST_F(FileNamesTest, TestLastErrorShowsOnlyWhenAsked)
{
    const FolderItemPtr missing = item("missing.xml");
    // The failed Delete leaves its error code on this item, so the same object must be passed to
    // the checks below.
    missing->Delete();
    ASSERT_EQ(missing->LastErrorCode(), FileError::FileNotFound);
    // True means that there was an error; the flag decides only whether it is shown.
    EXPECT_TRUE(TestFolderItemLastError(missing, false));
    EXPECT_TRUE(console().isEmpty());
    EXPECT_TRUE(TestFolderItemLastError(missing, true));
    EXPECT_EQ(console(), QStringList{"The FileSystem reported an error: File not found."});

    Prompts::ConsoleMessages().clear();
    makeFolder("Here");
    const FolderItemPtr here = item("Here");
    // Creating a folder that already exists does not count as an error.
    here->CreateAsFolder();
    EXPECT_FALSE(TestFolderItemLastError(here, true));
    EXPECT_TRUE(console().isEmpty());

    // Nil counts as an error and is logged even with the flag off.
    EXPECT_TRUE(TestFolderItemLastError(nullptr, false));
    EXPECT_EQ(errors(), QStringList{"f = nil in TestFolderItemLastError()"});
}

TEST_F(FileNamesTest, ByteCountsForDisplay)
{
    // Each unit includes its upper bound: 1024 is still bytes, and 1025 / 1024 gives 1.0 KB.
    // Likewise 1048576 is 1024.0 KB and one byte more is 1.00 MB, then with two decimals. There is
    // no larger unit, so 5 GB reads as 5 * 1024 = 5120.00 MB.
    const std::vector<std::pair<qint64, QString>> cases = {
        {0, "0 Bytes"},         {1024, "1024 Bytes"},     {1025, "1.0 KB"},
        {1048576, "1024.0 KB"}, {1048577, "1.00 MB"},     {5LL * 1024 * 1024 * 1024, "5120.00 MB"},
    };
    for (const auto &[bytes, expected] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(FileSizeToString(bytes), expected);
    }
}
