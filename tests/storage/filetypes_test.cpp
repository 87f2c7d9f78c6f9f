// Opening data files in the window their header asks for.
#include "datafiles.h"
#include "storagefixture.h"
#include "testwindow.h"

#include "storage/filetypes.h"

#include <QCoreApplication>
#include <list>

using namespace FileTypeModule;

namespace {

// Installs openers that record what they open; the note and table openers
// also open a window that shows the file, as the real windows do.
class Openers
{
public:
    QStringList opened; // "<kind> <file name>"
    // A list keeps its elements in place as more are added, so pointers to the windows stay valid;
    // a vector could move them.
    std::list<TestWindow> windows;

    // The lambdas capture this object, so it must live as long as they are installed.
    Openers()
    {
        SetWindowOpener(DataWindow::TableEditor, [this](const FolderItemPtr &f) { open("table", "TableEditorW", f); });
        SetWindowOpener(DataWindow::Note, [this](const FolderItemPtr &f) { open("note", "NoteW", f); });
        SetWindowOpener(DataWindow::ScriptDocument,
                        [this](const FolderItemPtr &f) { open("script", "BaseDocumentWindow", f); });
    }
    // The openers are shared by the whole program and point to this object, so they have to be
    // taken off before it goes. This also leaves later tests without openers, which
    // KindWithoutItsWindowYetIsTreatedAsUnknown relies on.
    ~Openers()
    {
        for (DataWindow kind : {DataWindow::TableEditor, DataWindow::Note, DataWindow::ScriptDocument})
            SetWindowOpener(kind, nullptr);
    }

private:
    // All three openers end here. The call is recorded first, then a window of the given class is
    // kept showing the file, for a later OpenFile on the same file to find.
    void open(const QString &kind, const QString &windowClass, const FolderItemPtr &file)
    {
        opened.append(kind + u' ' + file->Name());
        windows.emplace_back(windowClass, file);
    }
};

} // namespace

using FileTypesTest = StorageTest;

TEST_F(FileTypesTest, EachKindOpensItsWindow)
{
    Openers openers;
    struct Case {
        const char *fileType;
        const char *opened;
    };
    // MultiTableFile shares the table window, and "tablefile" shows that the type is compared
    // without regard to letter case.
    const std::vector<Case> cases = {
        {"TableFile", "table"}, {"MultiTableFile", "table"}, {"tablefile", "table"},
        {"NoteFile", "note"},   {"ScriptFile", "script"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fileType);
        // Each case needs a name of its own: the windows of earlier cases stay open, and a file
        // already shown would be brought to the front without reaching its opener.
        const QString name = QStringLiteral("File%1.xml").arg(++n);
        makeFile(name, DataFiles::headerFile(c.fileType));
        openers.opened.clear();
        OpenFile(item(name), Variant());
        EXPECT_EQ(openers.opened, QStringList{QStringLiteral("%1 %2").arg(c.opened, name)});
    }
    EXPECT_TRUE(console().isEmpty());
}

TEST_F(FileTypesTest, FileAlreadyShownIsBroughtToTheFront)
{
    Openers openers;
    makeFile("Notes/Journal.xml", DataFiles::headerFile("NoteFile"));
    TestWindow shown("NoteW", item("Notes/Journal.xml"));
    // This window is created second and so stands before the other; without it the check on the
    // front window would pass even if nothing were raised.
    TestWindow front("NoteW", item("Notes/Other.xml"));
    OpenFile(item("Notes/Journal.xml"), Variant());
    // The path differs from the shown one only in letter case and must still count as the same
    // file.
    OpenFile(FolderItem::fromPath(path("Notes/JOURNAL.xml")), Variant());
    EXPECT_TRUE(openers.opened.isEmpty());
    EXPECT_EQ(shown.shownInFront, 2);
    EXPECT_EQ(OpenWindows::instance().frontToBack().first(), &shown);
}

TEST_F(FileTypesTest, ScriptFilesOpenAgainAndHtmlViewersCountAsShowing)
{
    Openers openers;
    makeFile("Go.xml", DataFiles::headerFile("ScriptFile"));
    OpenFile(item("Go.xml"), Variant());
    OpenFile(item("Go.xml"), Variant());
    // A script already open does not stop a second opening, so both calls reach the opener.
    EXPECT_EQ(openers.opened, (QStringList{"script Go.xml", "script Go.xml"}));

    makeFile("Help.html", "<html></html>");
    TestWindow viewer("HtmlViewerW", item("Help.html"));
    // The check itself brings the window to the front when it finds one. Together with the
    // OpenFile below, that makes the two raises counted afterwards.
    EXPECT_TRUE(CheckIfWindowIsAlreadyOpen(item("Help.html")));
    OpenFile(item("Help.html"), Variant());
    EXPECT_EQ(viewer.shownInFront, 2);
    EXPECT_FALSE(CheckIfWindowIsAlreadyOpen(nullptr));
    // Go.xml has two windows open by now, but a script window does not count as showing its file.
    EXPECT_FALSE(CheckIfWindowIsAlreadyOpen(item("Go.xml")));
}

TEST_F(FileTypesTest, FolderOpensEveryVisibleDataFileAtAnyDepth)
{
    Openers openers;
    makeFile("Drop/A_Table.xml", DataFiles::headerFile("TableFile"));
    makeFile("Drop/B_Note.xml", DataFiles::headerFile("NoteFile"));
    makeFile("Drop/.hidden.xml", DataFiles::headerFile("NoteFile"));
    makeFile("Drop/C_Sub/Go.xml", DataFiles::headerFile("ScriptFile"));
    // The header is valid, as in .hidden.xml, so only the file's name can keep it out.
    makeFile("Drop/readme.txt", DataFiles::headerFile("NoteFile"));
    OpenFile(item("Drop"), Variant());
    // The order is that of the listing, with C_Sub entered when its turn comes.
    EXPECT_EQ(openers.opened, (QStringList{"table A_Table.xml", "note B_Note.xml", "script Go.xml"}));
    EXPECT_TRUE(console().isEmpty());
}

TEST_F(FileTypesTest, FolderLinkedBackIntoItselfOpensEachFileOnce)
{
    Openers openers;
    makeFile("Drop/Note.xml", DataFiles::headerFile("NoteFile"));
    // The link leads back to the folder being opened, so a walk that did not recognise it would go
    // round through Drop/loop again.
    ASSERT_TRUE(QFile::link(path("Drop"), path("Drop/loop")));
    OpenFile(item("Drop"), Variant());
    EXPECT_EQ(openers.opened, QStringList{"note Note.xml"});
}

TEST_F(FileTypesTest, FilesThatOpenNothing)
{
    Openers openers;
    makeFile("readme.txt", DataFiles::headerFile("NoteFile"));
    makeFile("Bare.xml", DataFiles::document("<Object Type=\"String\">x</Object>"));
    OpenFile(item("readme.txt"), Variant());
    // A data file without a header is passed over in silence; the warning is kept for a header
    // whose type has no window.
    OpenFile(item("Bare.xml"), Variant());
    OpenFile(nullptr, Variant());
    EXPECT_TRUE(openers.opened.isEmpty());
    EXPECT_TRUE(console().isEmpty());
}

TEST_F(FileTypesTest, UnknownFileTypeGivesTheInvalidFileWarning)
{
    Openers openers;
    for (const char *type : {"", "LootFile"}) {
        SCOPED_TRACE(type);
        Prompts::ConsoleMessages().clear();
        makeFile("Odd.xml", DataFiles::headerFile(type));
        OpenFile(item("Odd.xml"), Variant());
        EXPECT_EQ(console(), QStringList{"Error! File could not be opened!\n\nVL does not know what type of file "
                                         "this is:\n\n" + item("Odd.xml")->NativePath()});
    }
    EXPECT_TRUE(openers.opened.isEmpty());
}

TEST_F(FileTypesTest, KindWithoutItsWindowYetIsTreatedAsUnknown)
{
    // No Openers object exists here, so the type is a known one but nothing is installed to open
    // it. The warning is the same as for an unknown type.
    makeFile("Journal.xml", DataFiles::headerFile("NoteFile"));
    OpenFile(item("Journal.xml"), Variant());
    ASSERT_EQ(console().size(), 1);
    EXPECT_TRUE(console()[0].startsWith("Error! File could not be opened!"));
}

TEST_F(FileTypesTest, ALargeFileWhoseStartHoldsNoHeaderIsReadInStepsBeforeItOpens)
{
    // Megabytes of table before the header, or no header, or a fault before
    // it: the file is read up to its header a step at each turn of the event
    // loop, and then opens, or not, as a small file would.
    Openers openers;
    // This comes to about 3 MB, too much for the header behind it to be found in the first part of
    // the file.
    QByteArray cells;
    for (int i = 0; i < 60000; ++i)
        cells += "\n          <Value Type=\"String\">Cell " + QByteArray::number(i) + "</Value>";
    const QByteArray table = "<Object Type=\"Table\">" + cells + "</Object>";
    const struct {
        const char *name;
        QByteArray xml;
        QStringList opened;
        // True where a fault in the XML must reach the console. A file that merely lacks a header
        // opens nothing and reports nothing.
        bool reported;
    } cases[] = {
        {"Late.xml", DataFiles::document(table + DataFiles::headerObject("NoteFile")), {"note Late.xml"}, false},
        {"None.xml", DataFiles::document(table), {}, false},
        {"Broken.xml", DataFiles::document("<Oops></Nope>" + DataFiles::headerObject("TableFile") + table), {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        openers.opened.clear();
        TestConsole::Clear();
        makeFile(c.name, c.xml);
        OpenFile(item(c.name), Variant());
        // OpenFile has only started the reading when it returns, so nothing has opened yet and the
        // file counts as being read.
        EXPECT_TRUE(ReadingGeneralInfo(item(c.name)));
        // The second request comes while the first is still under way and must not lead to a
        // second opening; Late.xml would otherwise be recorded twice.
        OpenFile(item(c.name), Variant()); // opened once, when its header is read
        EXPECT_TRUE(openers.opened.isEmpty());
        int turns = 0;
        // Called without a file, ReadingGeneralInfo tells whether any reading is still going on.
        // The limit of 1000 turns makes a reading that never ends fail the checks below instead of
        // hanging the test.
        for (; ReadingGeneralInfo() && turns < 1000; ++turns)
            QCoreApplication::processEvents();
        // More than five turns shows that the work was really spread over the event loop. This
        // holds for Broken.xml too, although its fault stands near the start.
        EXPECT_GT(turns, 5);
        EXPECT_EQ(openers.opened, c.opened);
        EXPECT_EQ(console().isEmpty(), !c.reported);
        // value(0) gives an empty string when there is no message, so the check fails without
        // reading past the end of the list.
        if (c.reported)
            EXPECT_TRUE(console().value(0).startsWith("There was an Fatal Error parcing this XML File: Broken.xml"));
    }
}
