/*
 * Runs FolderItem against real files in a temporary folder and checks what it reports: names,
 * listings, content, dates, links and the error code of the last call. A test builds its files
 * with makeFile() and makeFolder(), or with fileIn() and folderIn() for folders further down, runs
 * an operation, and reads LastErrorCode() from the item that ran it, which is why items are kept
 * in variables. Where Qt answers the same question, for cleaned and resolved paths for instance,
 * its answer is the expected value. The file size limit and XDG_DATA_HOME hold for the whole
 * process and are put back before the outcome is read.
 */
#include "platform/folderitem.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

class FolderItemTest : public ::testing::Test
{
protected:
    FolderItemPtr root() const { return FolderItem::fromPath(mDir.path()); }

    // The name is joined as a path, so "real/file.xml" works here, while Child() would refuse it.
    // The buffered content reaches the disk when the QFile is destroyed on return, after the item
    // is made, so the item has to look up its length when asked.
    FolderItemPtr makeFile(const QString &name, const QByteArray &content = "data") const
    {
        QFile file(QDir(mDir.path()).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return FolderItem::fromPath(file.fileName());
    }

    FolderItemPtr makeFolder(const QString &name) const
    {
        auto folder = root()->Child(name);
        EXPECT_TRUE(folder->CreateAsFolder());
        return folder;
    }

    // GoogleTest makes a new fixture for each test, so a test starts with an empty folder and can
    // compare Count() with an exact number. The folder is deleted along with the fixture.
    QTemporaryDir mDir;
};

TEST_F(FolderItemTest, DescribesItsPathAndFamily)
{
    auto file = makeFile("Weapons.xml", "12345");
    EXPECT_EQ(file->Name(), "Weapons.xml");
    EXPECT_TRUE(file->Exists());
    EXPECT_FALSE(file->Directory());
    EXPECT_TRUE(file->Visible());
    EXPECT_EQ(file->Length(), 5);
    EXPECT_EQ(file->LastErrorCode(), 0);
    EXPECT_EQ(file->AbsolutePath(), QDir(mDir.path()).filePath("Weapons.xml"));
    EXPECT_EQ(file->Parent()->AbsolutePath(), QDir::cleanPath(mDir.path()));
    EXPECT_TRUE(root()->Directory());
    // A folder tells 0, not the size the file system gives its directory entry.
    EXPECT_EQ(root()->Length(), 0);
    EXPECT_EQ(FolderItem::fromPath("/")->Parent(), nullptr);
    EXPECT_EQ(FolderItem::fromPath(mDir.path() + "/a/../b")->Name(), "b");

    // Two minutes allow for a slow run, yet a date read in the wrong time zone would be off by far
    // more.
    const qint64 diff = qAbs(file->ModificationDate().toQDateTime().secsTo(QDateTime::currentDateTime()));
    EXPECT_LT(diff, 120);

    auto missing = root()->Child("Missing.xml");
    // A name that is merely absent still gives an item, so that a file can be created through it;
    // nil is kept for names that cannot be a child.
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->Exists());
    EXPECT_EQ(missing->Length(), 0);
    EXPECT_EQ(missing->LastErrorCode(), FileError::FileNotFound);
    EXPECT_FALSE(makeFile(".hidden.xml")->Visible());
}

TEST_F(FolderItemTest, ChildOfAnythingButAPlainNameIsNilWithInvalidName)
{
    auto folder = root();
    // A path, the two dot names, an empty name and an absolute path: each would lead somewhere
    // other than to an entry of this folder.
    for (const QString name : {QString("a/b"), QString(".."), QString("."), QString(), QString("/etc")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(folder->Child(name), nullptr);
        EXPECT_EQ(folder->LastErrorCode(), FileError::InvalidName);
    }
    EXPECT_NE(folder->Child("plain name.xml"), nullptr);
    // The loop left InvalidName behind, so the 0 shows that a Child() call that works clears the
    // earlier code.
    EXPECT_EQ(folder->LastErrorCode(), 0);
}

TEST_F(FolderItemTest, ItemsAreOneBasedSortedByNameIgnoringCase)
{
    makeFile("beta.xml");
    makeFile("Alpha.xml");
    makeFile(".hidden");
    makeFolder("Gamma");
    auto folder = root();
    // Three files and a folder: the hidden file counts too.
    ASSERT_EQ(folder->Count(), 4);
    QStringList names;
    for (int i = 1; i <= folder->Count(); ++i)
        names << folder->Item(i)->Name();
    // Sorted by character code, "Gamma" would come before "beta"; the order here holds only when
    // letter case is ignored.
    EXPECT_EQ(names, QStringList({".hidden", "Alpha.xml", "beta.xml", "Gamma"}));
    // Items run from 1 to Count(), so 0 and 5 are the first numbers outside on either side.
    EXPECT_EQ(folder->Item(0), nullptr);
    EXPECT_EQ(folder->Item(5), nullptr);
    EXPECT_EQ(folder->Child("none")->Count(), 0);
}

// Helpers for the error table: each row works in its own empty folder.
FolderItemPtr fileIn(const FolderItemPtr &folder, const QString &name)
{
    // The name must be a plain one, since Child() gives nil for others and the result is used at
    // once.
    auto file = folder->Child(name);
    EXPECT_TRUE(file->WriteAllText("data"));
    return file;
}

FolderItemPtr folderIn(const FolderItemPtr &folder, const QString &name)
{
    auto sub = folder->Child(name);
    EXPECT_TRUE(sub->CreateAsFolder());
    return sub;
}

// Runs one failing operation and gives the item it ran on.
struct ErrorCase {
    const char *name;
    // Gets the row's own folder, sets up what it needs there, and returns the item whose error
    // code is then compared.
    std::function<FolderItemPtr(const FolderItemPtr &)> operation;
    int expected;
};

TEST_F(FolderItemTest, FailedOperationsSetTheFrameworkErrorCodes)
{
    // Both arguments are evaluated before the body runs, so the operation is over when the item is
    // returned, and the caller reads the code it left. The read rows pass has_value() as ok.
    const auto failed = [](FolderItemPtr item, bool ok) {
        EXPECT_FALSE(ok);
        return item;
    };
    const std::vector<ErrorCase> cases = {
        {"delete missing", [&](auto &r) { auto x = r->Child("x"); return failed(x, x->Delete()); },
         FileError::FileNotFound},
        {"copy missing", [&](auto &r) { auto x = r->Child("x"); return failed(x, x->CopyFileTo(*r)); },
         FileError::FileNotFound},
        {"copy into missing folder",
         [&](auto &r) { auto f = fileIn(r, "f"); return failed(f, f->CopyFileTo(FolderItem(r->AbsolutePath() + "/no/f"))); },
         FileError::DestDoesNotExist},
        {"copy onto existing file",
         [&](auto &r) { auto f = fileIn(r, "f"); return failed(f, f->CopyFileTo(*fileIn(r, "g"))); },
         FileError::FileInUse},
        {"copy into folder holding the name",
         [&](auto &r) {
             // The copy goes to the folder d, not to a name in it. An existing folder takes the
             // file under its own name, so the clash is with the "f" already inside d.
             auto f = fileIn(r, "f");
             auto d = folderIn(r, "d");
             fileIn(d, "f");
             return failed(f, f->CopyFileTo(*d));
         },
         FileError::FileInUse},
        {"move onto existing file",
         [&](auto &r) { auto f = fileIn(r, "f"); return failed(f, f->MoveFileTo(*fileIn(r, "g"))); },
         FileError::FileInUse},
        {"move folder into itself",
         [&](auto &r) { auto d = folderIn(r, "d"); return failed(d, d->MoveFileTo(*d)); },
         FileError::InvalidName},
        {"folder under missing parent",
         [&](auto &r) { auto d = FolderItem::fromPath(r->AbsolutePath() + "/no/sub"); return failed(d, d->CreateAsFolder()); },
         FileError::DestDoesNotExist},
        {"folder over a file", [&](auto &r) { auto f = fileIn(r, "f"); return failed(f, f->CreateAsFolder()); },
         FileError::FileInUse},
        {"name too long",
         [&](auto &r) { auto d = r->Child(QString(300, u'n')); return failed(d, d->CreateAsFolder()); },
         FileError::InvalidName},
        {"delete non-empty folder",
         [&](auto &r) { auto d = folderIn(r, "d"); fileIn(d, "inner"); return failed(d, d->Delete()); },
         FileError::FileInUse},
        {"rename to a path", [&](auto &r) { auto f = fileIn(r, "f"); return failed(f, f->SetName("a/b")); },
         FileError::InvalidName},
        {"rename onto a sibling",
         [&](auto &r) { auto f = fileIn(r, "f"); fileIn(r, "g"); return failed(f, f->SetName("g")); },
         FileError::FileInUse},
        {"read missing",
         [&](auto &r) { auto x = r->Child("x"); return failed(x, x->ReadAllBytes().has_value()); },
         FileError::FileNotFound},
        {"read a folder",
         [&](auto &r) { auto d = folderIn(r, "d"); return failed(d, d->ReadAllBytes().has_value()); },
         FileError::InvalidName},
        {"write into missing folder",
         [&](auto &r) { auto f = FolderItem::fromPath(r->AbsolutePath() + "/no/f"); return failed(f, f->WriteAllText("x")); },
         FileError::DestDoesNotExist},
        {"write over a folder",
         [&](auto &r) { auto d = folderIn(r, "d"); return failed(d, d->WriteAllText("x")); },
         FileError::FileInUse},
        {"trash missing", [&](auto &r) { auto x = r->Child("x"); return failed(x, x->MoveToTrash()); },
         FileError::FileNotFound},
    };
    int row = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The folders are called "1", "2" and so on, so the "f" or "d" left by one row cannot
        // clash with the next.
        auto folder = folderIn(root(), QString::number(++row));
        EXPECT_EQ(c.operation(folder)->LastErrorCode(), c.expected);
    }
}

TEST(FileErrorTest, SystemErrorsFoldOntoTheFrameworkCodes)
{
    // The codes are written as numbers, not as FileError names, so that changing a constant's
    // value is noticed here. The 42 is the fallback handed to fromErrno, which comes back for an
    // errno of 0.
    const std::vector<std::pair<int, int>> cases = {
        {ENOENT, 101}, {EACCES, 102}, {EPERM, 102}, {EROFS, 102}, {ENOSPC, 103}, {EFBIG, 103},
        {EBUSY, 104}, {EEXIST, 104}, {ENOTEMPTY, 104}, {ENAMETOOLONG, 105}, {ENOTDIR, 105}, {0, 42},
    };
    for (const auto &[error, code] : cases) {
        SCOPED_TRACE(error);
        EXPECT_EQ(FileError::fromErrno(error, 42), code);
    }
    // The device's own state is looked at first: NoError gives 0 despite the ENOENT, and
    // PermissionsError gives 102 without any errno. OpenError does not tell the cause, so there
    // the errno decides.
    EXPECT_EQ(FileError::fromFileDevice(QFileDevice::NoError, ENOENT), 0);
    EXPECT_EQ(FileError::fromFileDevice(QFileDevice::PermissionsError, 0), 102);
    EXPECT_EQ(FileError::fromFileDevice(QFileDevice::OpenError, ENOENT), 101);
}

TEST_F(FolderItemTest, AccessDeniedInAReadOnlyFolder)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    auto folder = makeFolder("locked");
    // Without write permission the folder can still be entered and listed, but takes no new entry.
    QFile::setPermissions(folder->AbsolutePath(), QFile::ReadOwner | QFile::ExeOwner);
    auto file = folder->Child("new.xml");
    EXPECT_FALSE(file->WriteAllText("x"));
    EXPECT_EQ(file->LastErrorCode(), FileError::AccessDenied);
    QFile::setPermissions(folder->AbsolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(FolderItemTest, CopyMoveRenameAndDeleteWork)
{
    auto file = makeFile("a.xml", "payload");
    auto sub = makeFolder("Sub");
    // The target is an existing folder, so the file keeps its name inside it; a target that does
    // not exist yet, as in the move below, gives the new name.
    ASSERT_TRUE(file->CopyFileTo(*sub));
    EXPECT_EQ(sub->Child("a.xml")->ReadAllBytes().value_or(""), "payload");
    EXPECT_TRUE(file->Exists());

    ASSERT_TRUE(file->MoveFileTo(*root()->Child("b.xml")));
    // The item follows its file: after a move or a rename it stands for the new path, so the same
    // variable serves for the steps that follow.
    EXPECT_EQ(file->Name(), "b.xml");
    EXPECT_FALSE(root()->Child("a.xml")->Exists());

    ASSERT_TRUE(file->SetName("c.xml"));
    EXPECT_EQ(file->Name(), "c.xml");
    EXPECT_TRUE(file->Exists());

    // A folder copies with everything in it.
    fileIn(folderIn(sub, "Deep"), "d.txt");
    // "Copy" does not exist yet, so it becomes the copy of Sub itself and "Deep" lies directly in
    // it.
    ASSERT_TRUE(sub->CopyFileTo(*root()->Child("Copy")));
    EXPECT_TRUE(root()->Child("Copy")->Child("Deep")->Child("d.txt")->Exists());

    ASSERT_TRUE(file->Delete());
    EXPECT_FALSE(file->Exists());
    EXPECT_EQ(file->LastErrorCode(), 0);
}

TEST_F(FolderItemTest, TextRoundTripReplacesTheWholeFile)
{
    auto file = root()->Child("notes.xml");
    ASSERT_TRUE(file->WriteAllText(QString::fromUtf8("long first version éè")));
    // The second text is shorter than the first, so writing over the file without cutting it would
    // leave the old end behind.
    ASSERT_TRUE(file->WriteAllText("short"));
    EXPECT_EQ(file->ReadAllText().value_or("?"), "short");
    EXPECT_EQ(file->LastErrorCode(), 0);
}

// Limits the size of files this process may write, for one scope.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &mOld);
        // The default action of SIGXFSZ ends the process. With the signal ignored, a write beyond
        // the limit fails with EFBIG instead, which the code under test can report.
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = mOld;
        // Just the soft limit is lowered. The hard limit stays, so a process without special
        // rights can raise the soft one again in the destructor.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the signal handler, so no write can meet the low limit with
        // the default action in place.
        setrlimit(RLIMIT_FSIZE, &mOld);
        std::signal(SIGXFSZ, mOldHandler);
    }

private:
    rlimit mOld {};
    void (*mOldHandler)(int) = nullptr;
};

TEST_F(FolderItemTest, FailedWriteLeavesTheOldFileWholeAndIsReported)
{
    // Sizes below and above the write buffer: the one fails at commit, the
    // other in the write itself.
    for (const int size : {10000, 100000}) {
        SCOPED_TRACE(size);
        auto file = root()->Child("Weapons.xml");
        const QByteArray old(1000, 'o');
        // Both rounds use the same file name, so the old content is written anew before the limit
        // applies.
        ASSERT_TRUE(file->WriteAllBytes(old));
        {
            // The limit holds for whatever the process writes, the test's own output included, so
            // it covers this one call. Both sizes are over 4096 bytes, while the 1000 old bytes
            // are under it.
            FileSizeLimit limit(4096);
            EXPECT_FALSE(file->WriteAllBytes(QByteArray(size, 'n')));
        }
        // EFBIG folds onto the same code as a full disk, 103 in the table of system errors above.
        EXPECT_EQ(file->LastErrorCode(), FileError::NotEnoughMemory);
        EXPECT_EQ(file->ReadAllBytes().value_or(""), old);
        // No half-written temporary file is left beside it.
        EXPECT_EQ(root()->Count(), 1);
    }
}

TEST_F(FolderItemTest, MoveToTrashUsesTheDesktopTrash)
{
    QTemporaryDir dataHome;
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    // The desktop trash lies under XDG_DATA_HOME, so pointing it to a temporary folder keeps the
    // test out of the user's own trash.
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    auto file = makeFile("old.xml", "x");
    const bool moved = file->MoveToTrash();
    // Put back before the skip below can leave the test. A variable that was unset comes back
    // empty, which the desktop standard treats alike.
    qputenv("XDG_DATA_HOME", oldDataHome);
    if (!moved)
        GTEST_SKIP() << "no trash on this file system, code " << file->LastErrorCode();
    EXPECT_EQ(file->LastErrorCode(), 0);
    EXPECT_FALSE(root()->Child("old.xml")->Exists());
    // As with a move, the item now stands for the file in the trash, so its content can still be
    // read through it.
    EXPECT_TRUE(file->Exists());
    EXPECT_EQ(file->ReadAllText().value_or(""), "x");
}

TEST_F(FolderItemTest, MoveToTrashMakesTheDataFolderAFreshHomeLacks)
{
    auto file = makeFile("old.xml", "x");
    if (QStorageInfo(file->AbsolutePath()) != QStorageInfo(QDir::home()))
        GTEST_SKIP() << "the desktop trash of another volume lies on that volume";
    QTemporaryDir home;
    // Neither "local" nor "share" exists, so MoveToTrash() has to make the parent folders too, not
    // just the last one.
    const QString dataHome = home.filePath("local/share"); // not made yet
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());
    const bool moved = file->MoveToTrash();
    qputenv("XDG_DATA_HOME", oldDataHome);
    EXPECT_TRUE(moved) << "code " << file->LastErrorCode();
    EXPECT_FALSE(root()->Child("old.xml")->Exists());
    // Compared as std::string, which GoogleTest prints readably when the paths differ.
    EXPECT_EQ(file->AbsolutePath().toStdString(), (dataHome + "/Trash/files/old.xml").toStdString());
}

TEST_F(FolderItemTest, MacTypeAndCreatorAreNoOps)
{
    auto file = makeFile("t.xml", "x");
    MacFileTypes::SetTypeAndCreator(*file, "text", "VlLt");
    EXPECT_EQ(file->MacType(), "");
    // The content is read back to show that the call left the file itself alone.
    EXPECT_EQ(file->ReadAllText().value_or(""), "x");
}

} // namespace

TEST_F(FolderItemTest, AFileIsReadWholeWhateverSizeItTells)
{
    QByteArray large(100000, '\0');
    // Steps of 7 run through all 256 byte values before they repeat, zero bytes and line ends
    // included, so a part that is cut short or changed on the way shows up.
    for (int i = 0; i < large.size(); ++i)
        large[i] = char(i * 7);
    for (const QByteArray &content : {QByteArray(), QByteArray("x"), large}) {
        SCOPED_TRACE(content.size());
        const auto file = makeFile(QStringLiteral("f%1").arg(content.size()), content);
        // The "?" matters for the empty file: a failed read gives "?", which cannot pass for empty
        // content.
        EXPECT_EQ(file->ReadAllBytes().value_or("?"), content);
        EXPECT_EQ(file->LastErrorCode(), 0);
    }
    // A file that tells no size is read to its end.
    QFile told(QStringLiteral("/proc/self/cmdline"));
    // Files under /proc tell a size of 0 although they have content, so a reader going by the size
    // would return nothing. The command line reads the same both times, and the check that it is
    // not empty keeps the comparison from passing on two empty results.
    ASSERT_TRUE(told.open(QIODevice::ReadOnly));
    const QByteArray expected = told.readAll();
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(FolderItem::fromPath(told.fileName())->ReadAllBytes().value_or("?"), expected);
}

TEST_F(FolderItemTest, AListingHoldsLinksThatLeadNowhere)
{
    makeFile("file.xml");
    // The link's target is never made. A listing that asks whether an entry exists follows the
    // link and would leave it out, giving a count of 1.
    ASSERT_TRUE(QFile::link(QDir(mDir.path()).filePath("nowhere"), QDir(mDir.path()).filePath("dangling")));
    auto folder = root();
    ASSERT_EQ(folder->Count(), 2);
    EXPECT_EQ(folder->Item(1)->Name(), "dangling");
    EXPECT_EQ(folder->Item(2)->Name(), "file.xml");
}

TEST_F(FolderItemTest, AModifiedDateIsTheFilesTimeInLocalTime)
{
    auto file = makeFile("dated.xml");
    // The 123 milliseconds show whether parts of a second survive. The instant is given in UTC,
    // while the date is expected in local time.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1700000000123LL, Qt::UTC);
    {
        // The inner block closes the file before its date is read.
        QFile handle(file->AbsolutePath());
        ASSERT_TRUE(handle.open(QIODevice::ReadWrite));
        ASSERT_TRUE(handle.setFileTime(when, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(file->ModificationDate(), Date::fromQDateTime(QFileInfo(file->AbsolutePath()).lastModified()));
    EXPECT_EQ(file->ModificationDate(), Date::fromQDateTime(when));
    EXPECT_EQ(file->LastErrorCode(), 0);

    auto missing = root()->Child("missing.xml");
    // A missing file gives a default Date, so the error code is what tells it from a real one.
    EXPECT_EQ(missing->ModificationDate(), Date());
    EXPECT_EQ(missing->LastErrorCode(), FileError::FileNotFound);
}

TEST_F(FolderItemTest, PathsAreCleanedAsTheFrameworkCleansThem)
{
    // "/a/..b", "/a/b." and "/..." hold names that merely contain dots and must stay whole, while
    // "." and ".." standing alone are steps to resolve.
    for (const char *path : {"/", "/a", "/a/b", "/a//b", "/a/./b", "/a/../b", "/a/b/", "/a/b/.", "/a/b/..", "/..",
                             "/.hidden/x", "/a/..b", "/a/b.", "/...", "/a/.b/c", "//a", "/a/b//", "/./a"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(FolderItem(QString::fromLatin1(path)).AbsolutePath(), QDir::cleanPath(QString::fromLatin1(path)));
    }
}

TEST_F(FolderItemTest, ALinkResolvesAsTheFrameworkResolvesIt)
{
    makeFolder("real");
    makeFile("real/file.xml");
    const QDir dir(mDir.path());
    ASSERT_TRUE(QFile::link(dir.filePath("real"), dir.filePath("link")));
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dir.filePath("dangling")));
    // "link/file.xml" has its link in the middle of the path. For "dangling", "missing" and
    // "real/file.xml/x", which lead to no file, Qt gives an empty string, and the same is expected
    // here.
    for (const QString &name : {QStringLiteral("real"), QStringLiteral("link"), QStringLiteral("link/file.xml"),
                                QStringLiteral("dangling"), QStringLiteral("missing"), QStringLiteral("real/file.xml/x")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(FolderItem::CanonicalPath(dir.filePath(name)), QFileInfo(dir.filePath(name)).canonicalFilePath());
    }
    EXPECT_EQ(FolderItem::CanonicalPath(dir.filePath("link")), QFileInfo(dir.filePath("real")).canonicalFilePath());
    EXPECT_EQ(FolderItem::CanonicalPath(QStringLiteral("/")), QStringLiteral("/"));
}

TEST_F(FolderItemTest, OnlyALeadingDotHidesAnItem)
{
    makeFile(".dot.xml");
    makeFile("plain.xml");
    // Two of the names are never created, so Visible() has to answer for items that do not exist
    // as well.
    for (const QString &name : {QStringLiteral(".dot.xml"), QStringLiteral("plain.xml"), QStringLiteral(".missing"),
                                QStringLiteral("missing")}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = QDir(mDir.path()).filePath(name);
        EXPECT_EQ(FolderItem::fromPath(path)->Visible(), !QFileInfo(path).isHidden());
    }
}

TEST_F(FolderItemTest, AListingOfManyLongNamesHoldsThemAll)
{
    // More names than one batch of the system's listing holds.
    const QString stem(120, u'n');
    // Counting from 1000 keeps the numbers at four digits, so order by name is order by number:
    // item 1 ends in 1000 and item 300 in 1299. The names alone come to 300 times 124 characters,
    // 37,200 in all.
    for (int i = 0; i < 300; ++i)
        makeFile(stem + QString::number(1000 + i));
    auto folder = root();
    ASSERT_EQ(folder->Count(), 300);
    EXPECT_EQ(folder->Item(1)->Name(), stem + "1000");
    EXPECT_EQ(folder->Item(300)->Name(), stem + "1299");
}
