// The updater's own readers of data files take what the document parser
// takes, with its result, whatever the size of the file: the header read of
// the folder scan gives the header every data-file reader gives, and a files
// database streamed past its size for a whole read gives the record the
// whole read gives.
#include "updates/updatesfixture.h"

#include "model/generalinfoclass.h"
#include "model/xmldocuments.h"
#include "storage/fileheader.h"
#include "updates/filesdatabaseread.h"
#include "updates/headerversion.h"

#include <QDomDocument>

using namespace UpdatesTest;

namespace {

class UpdaterDataFileReaders : public Fixture
{
protected:
    // The text with the first occurrence of from made to; fails when there is none.
    static QByteArray withFirst(QByteArray text, const QByteArray &from, const QByteArray &to)
    {
        const qsizetype at = text.indexOf(from);
        EXPECT_GE(at, 0) << from.toStdString();
        return at < 0 ? text : text.replace(at, from.size(), to);
    }
    // The text with comments of about that many bytes in all just inside its
    // document element (short ones: the parser takes one long comment slowly).
    static QByteArray padded(const QByteArray &text, qsizetype bytes)
    {
        const qsizetype rootEnd = text.indexOf('>', text.indexOf("<Root"));
        EXPECT_GT(rootEnd, 0);
        const QByteArray comment = "<!--" + QByteArray(1000, 'p') + "-->";
        return QByteArray(text).insert(rootEnd + 1, comment.repeated(bytes / comment.size() + 1));
    }
    static FilesVersionDataPtr readDatabase(const FolderItemPtr &file)
    {
        Updates::FilesDatabaseRead read(file);
        while (!read.step()) {
        }
        return read.record();
    }
    static QString itemText(const FilesVersionDataPtr &record, int index)
    {
        const UpdateItemPtr item = record->itemAt(index);
        return item ? Updates::DatabaseText(item, QStringLiteral("UpdateItem")) : QStringLiteral("nil");
    }
};

} // namespace

TEST_F(UpdaterDataFileReaders, HeaderVersionIsTheOneEveryDataFileReaderTakes)
{
    // Names are read as they are written: a prefix needs no declaration, and
    // two prefixes of one namespace make two names.
    const QByteArray fields = "<Version Type=\"Integer\">4</Version><InstallMessage Type=\"String\">Sharper</InstallMessage>";
    const QByteArray info = "<Info Type=\"GeneralInfo\">" + fields + "</Info>";
    constexpr int kNoHeader = -2;
    struct Case {
        const char *name;
        QByteArray text;
        int version;
        int largeVersion = 0; // when other than version
    };
    const Case cases[] = {
        {"as written", "<Root>" + info + "</Root>", 4},
        {"a header of a prefix never declared", "<Root><v:G Type=\"GeneralInfo\">" + fields + "</v:G></Root>", 4},
        {"a prefix declared empty on the root", "<Root xmlns:v=\"\">" + info + "</Root>", 4},
        {"a prefixed attribute before the header", "<Root v:k=\"1\">" + info + "</Root>", 4},
        {"an element of a prefix before the header", "<Root><w:Note Type=\"String\">x</w:Note>" + info + "</Root>", 4},
        {"two prefixes of one namespace on the header",
         "<Root xmlns:a=\"u\" xmlns:b=\"u\"><Info Type=\"GeneralInfo\" a:k=\"1\" b:k=\"2\">" + fields + "</Info></Root>", 4},
        // A field under a prefix is no field of the header: the version stays the header's default.
        {"a version of a prefix",
         "<Root xmlns:v=\"u\"><Info Type=\"GeneralInfo\"><v:Version Type=\"Integer\">4</v:Version></Info></Root>", 0},
        {"a type of a prefix", "<Root xmlns:v=\"u\"><Info v:Type=\"GeneralInfo\">" + fields + "</Info></Root>", kNoHeader},
        {"a type in other letter case", "<Root><Info Type=\"generalinfo\">" + fields + "</Info></Root>", kNoHeader},
        {"an end tag of another prefix", "<Root><v:G Type=\"GeneralInfo\">" + fields + "</w:G></Root>", kNoHeader},
        {"one attribute twice", "<Root><Info Type=\"GeneralInfo\" k=\"1\" k=\"2\">" + fields + "</Info></Root>", kNoHeader},
        {"a document type", "<!DOCTYPE Root><Root>" + info + "</Root>", kNoHeader},
        // A large file's header is read from its start alone; a small one reads whole or not at all.
        {"a fault after the header", "<Root>" + info + "<Row Type=\"String\">x</Wrong></Root>", kNoHeader, 4},
    };
    const QString relative = QStringLiteral("VellomarData/Main_Data/TableData/Prefixed.xml");
    for (const Case &c : cases) {
        // A large file's header is looked for at its start by the other readers.
        for (const bool large : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (large ? ", large" : ", small"));
            const int version = large && c.largeVersion ? c.largeVersion : c.version;
            QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + c.text;
            if (large)
                text.insert(text.lastIndexOf("</Root>"), "<!--" + QByteArray(1100 * 1000, 'p') + "-->");
            makeFile(relative, text);
            const FolderItemPtr file = item(relative);
            ASSERT_EQ(XMLmodule::LargeXmlFile(file), large);

            const auto parsed = FileTypeModule::GetGeneralInfo(file, false, Variant());
            ASSERT_EQ(parsed ? parsed->Version : kNoHeader, version) << "the document parser's header";
            const auto header = Updates::ReadHeaderVersion(file);
            EXPECT_EQ(header ? header->Version : kNoHeader, version);
            if (header && parsed)
                EXPECT_EQ(header->InstallMessage, parsed->InstallMessage);

            // What the scan makes of the file.
            auto scanned = std::make_shared<UpdateItemClass>();
            scanned->FolderItem_To_UpdateItemClass(file, true, dataItem(QString()));
            EXPECT_EQ(scanned->FileVersion, version == kNoHeader ? -1 : version);
        }
    }
}

// A database of a few thousand items is streamed over turns of the event
// loop: its first step only opens it, where a whole read would hold the
// event loop until the last item is read.
TEST_F(UpdaterDataFileReaders, FilesDatabaseOfThousandsOfItemsIsNotReadInOneStep)
{
    QByteArray text = TempDataFolder::readFileAt(QStringLiteral(VL_TEST_DATA_DIR "/updates/FilesVersionDatabase.xml"));
    const qsizetype first = text.indexOf("<ListData"), end = text.lastIndexOf("</ListData>") + 11;
    text = text.left(first) + text.mid(first, end - first).repeated(2000) + text.mid(end);
    const QString relative = QStringLiteral("FilesVersionDatabase.xml");
    makeFile(relative, text);
    ASSERT_LT(item(relative)->Length(), 8 * 1024 * 1024);
    const FilesVersionDataPtr whole = Updates::ReadFilesVersionDataXML(item(relative));
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->myFilesList->Count(), 4000);
    Updates::FilesDatabaseRead read(item(relative));
    EXPECT_FALSE(read.step()) << "read whole in its first step";
    while (!read.step()) {
    }
    ASSERT_TRUE(read.record());
    EXPECT_EQ(read.record()->myFilesList->Count(), 4000);
    EXPECT_EQ(itemText(read.record(), 3999), itemText(whole, 3999));
}

// An item of many megabytes (an install message of 8 MB) is read over turns
// of the event loop too, not in the one step that reaches it, into the
// record a whole read gives.
TEST_F(UpdaterDataFileReaders, FilesDatabaseItemOfMegabytesIsNotReadInOneStep)
{
    const QByteArray message = QByteArray("a line of a long install message\r\n").repeated(8 * 1024 * 1024 / 34);
    const QByteArray text =
        withFirst(TempDataFolder::readFileAt(QStringLiteral(VL_TEST_DATA_DIR "/updates/FilesVersionDatabase.xml")),
                  ">New blades.<", ">" + message + "<");
    const QString relative = QStringLiteral("FilesVersionDatabase.xml");
    makeFile(relative, text);
    const FilesVersionDataPtr whole = Updates::ReadFilesVersionDataXML(item(relative));
    ASSERT_TRUE(whole);
    Updates::FilesDatabaseRead read(item(relative));
    EXPECT_FALSE(read.step()) << "read whole in its first step";
    EXPECT_FALSE(read.step()) << "read whole in the step that reached the long item";
    while (!read.step()) {
    }
    ASSERT_TRUE(read.record());
    ASSERT_EQ(read.record()->myFilesList->Count(), whole->myFilesList->Count());
    for (int i = 0; i < whole->myFilesList->Count(); ++i)
        EXPECT_EQ(itemText(read.record(), i), itemText(whole, i)) << i;
    EXPECT_EQ(read.record()->myFilesVersion, whole->myFilesVersion);
}

// A large file whose start does not hold the header (rows come first) is
// decided by the whole of it, by the scan as by every other reader: one
// broken after its header has no version and is offered again.
TEST_F(UpdaterDataFileReaders, HeaderPastTheStartOfALargeFileCountsOnlyWhenTheWholeFileReads)
{
    const QByteArray info = "<Info Type=\"GeneralInfo\"><Version Type=\"Integer\">4</Version></Info>";
    const QByteArray rows = QByteArray("<Row Type=\"String\">" + QByteArray(80, 'x') + "</Row>").repeated(12000);
    constexpr int kNoHeader = -2;
    struct Case {
        const char *name;
        QByteArray text;
        int version;
    };
    const Case cases[] = {
        {"well formed", "<Root>" + rows + info + "</Root>", 4},
        {"an end tag of another name after the header", "<Root>" + rows + info + "<A></B></Root>", kNoHeader},
        {"cut off after the header", "<Root>" + rows + info + "<A>", kNoHeader},
        {"an element twice as deep as allowed after the header",
         "<Root>" + rows + info + QByteArray("<D>").repeated(2 * XMLmodule::kMaxElementDepth)
             + QByteArray("</D>").repeated(2 * XMLmodule::kMaxElementDepth) + "</Root>",
         kNoHeader},
    };
    const QString relative = QStringLiteral("VellomarData/Main_Data/TableData/Late.xml");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        makeFile(relative, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + c.text);
        const FolderItemPtr file = item(relative);
        ASSERT_TRUE(XMLmodule::LargeXmlFile(file));
        const auto parsed = FileTypeModule::GetGeneralInfo(file, false, Variant());
        ASSERT_EQ(parsed ? parsed->Version : kNoHeader, c.version) << "the document parser's header";
        const auto header = Updates::ReadHeaderVersion(file);
        EXPECT_EQ(header ? header->Version : kNoHeader, c.version);
        auto scanned = std::make_shared<UpdateItemClass>();
        scanned->FolderItem_To_UpdateItemClass(file, true, dataItem(QString()));
        EXPECT_EQ(scanned->FileVersion, c.version == kNoHeader ? -1 : c.version);
    }
}

TEST_F(UpdaterDataFileReaders, FilesDatabaseReadsAlikeBelowAndAboveTheSizeForAWholeRead)
{
    const QByteArray database = TempDataFolder::readFileAt(QStringLiteral(VL_TEST_DATA_DIR "/updates/FilesVersionDatabase.xml"));
    const QByteArray firstItem = "<ListData Type=\"UpdateItem\">";
    const QByteArray fileName = "<FileName Type=\"String\">Weapons.xml</FileName>";
    const QByteArray fileVersion = "<FileVersion Type=\"Integer\">4</FileVersion>";
    const QByteArray emptyLocation = "<DataSourceLocation Type=\"String\"/>";
    QByteArray deep;
    for (int i = 0; i < XMLmodule::kMaxElementDepth; ++i)
        deep += "<Deep Type=\"Dictionary\">";
    for (int i = 0; i < XMLmodule::kMaxElementDepth; ++i)
        deep += "</Deep>";
    struct Case {
        const char *name;
        std::vector<std::pair<QByteArray, QByteArray>> changes; // first occurrences, in order
        bool read;
    };
    const std::vector<Case> cases = {
        {"as written", {}, true},
        {"a field of a prefix never declared", {{fileName, "<v:FileName Type=\"String\">Weapons.xml</v:FileName>"}}, true},
        {"a prefix declared empty on the root", {{"<Root>", "<Root xmlns:v=\"\">"}}, true},
        {"a prefixed attribute on the record",
         {{"<FilesVersionData Type=\"FilesVersionData\">", "<FilesVersionData Type=\"FilesVersionData\" v:k=\"1\">"}}, true},
        {"a record of a prefix",
         {{"<FilesVersionData Type=", "<v:FilesVersionData Type="}, {"</FilesVersionData>", "</v:FilesVersionData>"}},
         true},
        {"a list of a prefix",
         {{"<VersionFilesList Type=", "<v:VersionFilesList Type="}, {"</VersionFilesList>", "</v:VersionFilesList>"}},
         true},
        {"two prefixes of one namespace on an item",
         {{firstItem, "<ListData Type=\"UpdateItem\" xmlns:a=\"u\" xmlns:b=\"u\" a:k=\"1\" b:k=\"2\">"}}, true},
        {"a declared prefix on a field",
         {{"<Root>", "<Root xmlns:v=\"u\">"}, {fileVersion, "<v:FileVersion Type=\"Integer\">4</v:FileVersion>"}}, true},
        {"the type of an item under a prefix",
         {{"<Root>", "<Root xmlns:v=\"u\">"}, {firstItem, "<ListData v:Type=\"UpdateItem\">"}}, true},
        {"a value of tabs", {{emptyLocation, "<DataSourceLocation Type=\"String\">\t\t</DataSourceLocation>"}}, true},
        {"a comment before a value",
         {{fileName, "<FileName Type=\"String\"><!--was Blades.xml-->Weapons.xml</FileName>"}}, true},
        {"an end tag of another prefix", {{fileName, "<v:FileName Type=\"String\">Weapons.xml</w:FileName>"}}, false},
        {"one attribute twice", {{firstItem, "<ListData Type=\"UpdateItem\" k=\"1\" k=\"2\">"}}, false},
        {"elements nested too deeply", {{fileName, fileName + deep}}, false},
        {"a document type", {{"<Root>", "<!DOCTYPE Root><Root>"}}, false},
        {"cut off before its end", {{"</Root>", ""}}, false},
        {"a field left open in an item",
         {{"</ListData>", "</ListData><ListData Type=\"UpdateItem\"><FileName"}},
         false},
        {"an element after the document element", {{"</Root>", "</Root><Second/>"}}, false},
        {"white space after the document element", {{"</Root>", "</Root>\r\n\r\n"}}, true},
    };
    const QString relative = QStringLiteral("FilesVersionDatabase.xml");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray text = database;
        for (const auto &[from, to] : c.changes)
            text = withFirst(text, from, to);
        QDomDocument doc;
        XMLmodule::XmlParseError parseError;
        ASSERT_EQ(XMLmodule::ParseXml(doc, text, &parseError), c.read) << parseError.message.toStdString();

        // Read whole below 1 MB, streamed above; the comment changes nothing of the record.
        TestConsole::Clear();
        makeFile(relative, text);
        ASSERT_LT(item(relative)->Length(), 1024 * 1024);
        const FilesVersionDataPtr whole = readDatabase(item(relative));
        const QStringList wholeReports = TestConsole::Errors();
        TestConsole::Clear();
        makeFile(relative, padded(text, 9 * 1024 * 1024));
        ASSERT_GT(item(relative)->Length(), 1024 * 1024);
        const FilesVersionDataPtr streamed = readDatabase(item(relative));
        const QStringList streamedReports = TestConsole::Errors();

        ASSERT_EQ(bool(whole), c.read);
        EXPECT_EQ(bool(streamed), c.read);
        if (!c.read) {
            EXPECT_TRUE(wholeReports.join('\n').contains(parseError.message)) << wholeReports.join('\n').toStdString();
            EXPECT_TRUE(streamedReports.join('\n').contains(parseError.message))
                << streamedReports.join('\n').toStdString();
            continue;
        }
        EXPECT_EQ(streamedReports, wholeReports);
        if (!streamed)
            continue;
        EXPECT_EQ(streamed->myFilesVersion, whole->myFilesVersion);
        ASSERT_EQ(streamed->myFilesList->Count(), whole->myFilesList->Count());
        for (int i = 0; i < whole->myFilesList->Count(); ++i)
            EXPECT_EQ(itemText(streamed, i), itemText(whole, i)) << "item " << i;
    }
}

// A large database streamed is read by the quick reader until it meets what
// that reader does not take, then again from its start by the full one: the
// items read before are not kept twice, and the record and the reports are
// those of the whole read however far into the file that place is.
TEST_F(UpdaterDataFileReaders, FilesDatabaseStreamedIsReadAgainWhereTheQuickReaderStops)
{
    QByteArray database = TempDataFolder::readFileAt(QStringLiteral(VL_TEST_DATA_DIR "/updates/FilesVersionDatabase.xml"));
    const qsizetype first = database.indexOf("<ListData"), end = database.lastIndexOf("</ListData>") + 11;
    database = database.left(first) + database.mid(first, end - first).repeated(1500) + database.mid(end);
    // The last occurrence of from made to.
    const auto withLast = [](QByteArray text, const QByteArray &from, const QByteArray &to) {
        const qsizetype at = text.lastIndexOf(from);
        EXPECT_GE(at, 0) << from.toStdString();
        return at < 0 ? text : text.replace(at, from.size(), to);
    };
    struct Case {
        const char *name;
        QByteArray from, to;
        bool read;
    };
    const Case cases[] = {
        {"plain", "</Root>", "</Root>", true},
        {"a section in the last item", "<FileName Type=\"String\">Help.html</FileName>",
         "<FileName Type=\"String\"><![CDATA[Help.html]]></FileName>", true},
        {"a namespace declared on the last item", "<ListData Type=\"UpdateItem\">",
         "<ListData Type=\"UpdateItem\" xmlns:v=\"u\" v:k=\"1\">", true},
        {"an instruction before the end", "</Root>", "<?pi x?></Root>", true},
        {"an end tag of another name in the last item", "</FileName>", "</FileNam>", false},
    };
    const QString relative = QStringLiteral("FilesVersionDatabase.xml");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        makeFile(relative, withLast(database, c.from, c.to));
        ASSERT_GT(item(relative)->Length(), 1024 * 1024);
        TestConsole::Clear();
        const FilesVersionDataPtr whole = Updates::ReadFilesVersionDataXML(item(relative));
        const QStringList wholeReports = TestConsole::Errors();
        TestConsole::Clear();
        const FilesVersionDataPtr streamed = readDatabase(item(relative));
        const QStringList streamedReports = TestConsole::Errors();
        ASSERT_EQ(bool(whole), c.read);
        ASSERT_EQ(bool(streamed), c.read);
        if (!c.read) {
            ASSERT_EQ(wholeReports.size(), 1);
            EXPECT_EQ(streamedReports, wholeReports);
            continue;
        }
        EXPECT_EQ(streamedReports, wholeReports);
        ASSERT_EQ(whole->myFilesList->Count(), 3000);
        ASSERT_EQ(streamed->myFilesList->Count(), 3000);
        EXPECT_EQ(streamed->myFilesVersion, whole->myFilesVersion);
        for (const int i : {0, 1, 1500, 2998, 2999})
            EXPECT_EQ(itemText(streamed, i), itemText(whole, i)) << "item " << i;
    }
}
