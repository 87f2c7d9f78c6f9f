// The version records and their database files: defaults, lenient reading,
// golden files read and written back unchanged (unknown elements kept), and
// the dictionary form of a files record.
#include "updates/updatesfixture.h"

#include "model/variantlistclass.h"
#include "storage/datafolders.h"

#include <QFile>

using namespace UpdatesTest;

namespace {

// Feeds XML text to the record readers, and records to the writers, and compares the fields or
// text that come out. Input goes either through writeXml, as a loose file outside the FilesLibrary
// folder, or through the Write functions, which store the local databases that
// OpenCurrentAppVersionDatabase and myFilesVersion look for. The last tests use
// FilesVersionDataClass in memory, without a file, except for the one on the item limit. Refused
// input shows up as a null record, so a test checks the pointer before it reads a field.
class VersionRecords : public Fixture
{
protected:
    FolderItemPtr writeXml(const QString &name, const QByteArray &text)
    {
        makeFile(name, text);
        return item(name);
    }
    // ASSERT can't be used in a function that returns a value, so a golden file that won't open is
    // reported and then read as empty bytes, and the calling test goes on.
    static QByteArray golden(const QString &name)
    {
        QFile file(QStringLiteral(VL_TEST_DATA_DIR "/updates/") + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }
};

// Sets the source path and leaves the rest at the class defaults. Two calls with the same path
// give two separate objects, which the deletion test relies on.
UpdateItemPtr itemWithPath(const QString &from)
{
    auto item = std::make_shared<UpdateItemClass>();
    item->setPath_From(from);
    return item;
}

} // namespace

TEST_F(VersionRecords, NoLocalDatabaseGivesTheRunningBuildAndFilesVersionZero)
{
    const AppVersionDataPtr record = Updates::OpenCurrentAppVersionDatabase();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->myAppVersion, 1140);
    EXPECT_EQ(record->myFilesVersion, 0);
    EXPECT_EQ(record->myMacURL, Updates::kWebURL_AppVersion() + QStringLiteral("updates"));
    EXPECT_EQ(record->myWindowsURL, record->myMacURL);
    EXPECT_EQ(Updates::myFilesVersion(), 0);
    // Asking for the record must not store the defaults it was filled with; otherwise a later call
    // would find a database where there was none.
    EXPECT_FALSE(exists(QStringLiteral("VellomarData/Main_Data/FilesLibrary/AppVersionDatabase.xml")));
}

TEST_F(VersionRecords, GoldenFilesReadAndWriteBackUnchanged)
{
    for (const QString &name : {QStringLiteral("AppVersionDatabase.xml"), QStringLiteral("FilesVersionDatabase.xml")}) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray text = golden(name);
        const FolderItemPtr file = writeXml(name, text);
        // The file name decides both the reader and the root element name given to DatabaseText,
        // so another golden file must start with "App" or be a files database.
        const bool app = name.startsWith(QLatin1String("App"));
        const ObjectPtr record = app ? ObjectPtr(Updates::ReadAppVersionDataXML(file))
                                     : ObjectPtr(Updates::ReadFilesVersionDataXML(file));
        ASSERT_TRUE(record);
        const QString written = Updates::DatabaseText(record, app ? QStringLiteral("AppVersionData")
                                                                  : QStringLiteral("FilesVersionData"));
        // The whole text is compared, so element order, spacing and elements the reader doesn't
        // know must all survive the round trip. The std::string form lets Google Test print a
        // readable difference.
        EXPECT_EQ(written.toStdString(), QString::fromUtf8(text).toStdString());
    }
}

TEST_F(VersionRecords, GoldenFilesGiveTheirFields)
{
    const AppVersionDataPtr app = Updates::ReadAppVersionDataXML(writeXml(QStringLiteral("a.xml"), golden(QStringLiteral("AppVersionDatabase.xml"))));
    ASSERT_TRUE(app);
    EXPECT_EQ(app->myAppVersion, 1150);
    EXPECT_EQ(app->myFilesVersion, 13);
    EXPECT_EQ(app->myMacFileSize, 2048);
    // A SHA-256 digest is 32 bytes, which makes 64 hexadecimal digits.
    EXPECT_EQ(app->myMacSHA256.size(), 64);
    const FilesVersionDataPtr files = Updates::ReadFilesVersionDataXML(writeXml(QStringLiteral("f.xml"), golden(QStringLiteral("FilesVersionDatabase.xml"))));
    ASSERT_TRUE(files);
    EXPECT_EQ(files->myFilesVersion, 13);
    ASSERT_EQ(files->myFilesList->Count(), 2);
    const UpdateItemPtr first = files->itemAt(0);
    EXPECT_EQ(first->FileName, QStringLiteral("Weapons.xml"));
    EXPECT_EQ(first->Path_From(), QStringLiteral("VellomarData:Main_Data:TableData:Weapons.xml"));
    // The URL form differs from Path_From only in its separators: colons become slashes.
    EXPECT_EQ(first->Path_Target_URL(), QStringLiteral("VellomarData/Main_Data/TableData/Weapons.xml"));
    EXPECT_EQ(first->FileVersion, 4);
    EXPECT_TRUE(first->Status.isEmpty());
    EXPECT_FALSE(first->Checked);
}

TEST_F(VersionRecords, ReadingIsLenient)
{
    struct Case {
        const char *name;
        QByteArray xml;
        int appVersion; // -1: no record
    };
    // A record is found by its Type attribute, not by its element name or depth: the first row has
    // it under another root, the second calls its two records A and B. In the last row the entity
    // would expand to just 8 times 10 characters, so the row doesn't depend on a huge expansion.
    const std::vector<Case> cases = {
        {"field names in lower case, another root",
         "<Other><AppVersionData Type=\"AppVersionData\"><appversion Type=\"Integer\">1141</appversion>"
         "</AppVersionData></Other>", 1141},
        {"the later of two records wins",
         "<Root><A Type=\"AppVersionData\"><AppVersion Type=\"Integer\">1</AppVersion></A>"
         "<B Type=\"AppVersionData\"><AppVersion Type=\"Integer\">2</AppVersion></B></Root>", 2},
        {"no record", "<Root><A Type=\"String\">x</A></Root>", -1},
        {"a record of another class", "<Root><A Type=\"FilesVersionData\"></A></Root>", -1},
        {"a class the updater does not read", "<Root><A Type=\"Table\"></A></Root>", -1},
        {"not XML", "this is not xml", -1},
        {"a DTD with an entity",
         "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
         "<Root><A Type=\"AppVersionData\"><VersionMessage Type=\"String\">&b;</VersionMessage></A></Root>", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const AppVersionDataPtr record = Updates::ReadAppVersionDataXML(writeXml(QStringLiteral("case.xml"), c.xml));
        // A negative appVersion asks for a null record. In the other branch a missing record is
        // compared as -1, so it fails as, say, -1 against 1141 instead of crashing the test.
        if (c.appVersion < 0)
            EXPECT_FALSE(record);
        else
            EXPECT_EQ(record ? record->myAppVersion : -1, c.appVersion);
    }
}

TEST_F(VersionRecords, MissingItemFieldsKeepTheirDefaults)
{
    // The item gives only its path, written with backslashes, so every other field checked below
    // comes from the defaults.
    const FilesVersionDataPtr files = Updates::ReadFilesVersionDataXML(writeXml(
        QStringLiteral("f.xml"), "<Root><F Type=\"FilesVersionData\"><VersionFilesList Type=\"VariantList\">"
                                 "<ListData Type=\"UpdateItem\"><Path_From Type=\"String\">VellomarData\\Main_Data\\a.xml</Path_From>"
                                 "</ListData></VersionFilesList></F></Root>"));
    ASSERT_TRUE(files);
    const UpdateItemPtr item = files->itemAt(0);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->FileVersion, -1);
    EXPECT_EQ(item->Action, QStringLiteral("Add - Replace"));
    EXPECT_EQ(item->DataSourceType, QStringLiteral("ZIPARCHIVE"));
    EXPECT_EQ(item->Path_From(), QStringLiteral("VellomarData:Main_Data:a.xml"));
    // The path is kept as it was read and converted only when Path_From() is asked for. That way
    // an item can be written back with its original separators.
    EXPECT_EQ(item->storedPath_From(), QStringLiteral("VellomarData\\Main_Data\\a.xml"));
    EXPECT_TRUE(item->SHA256.isEmpty());
}

TEST_F(VersionRecords, WrittenLocalDatabasesReadBack)
{
    auto app = std::make_shared<AppVersionDataClass>();
    app->myFilesVersion = 7;
    // The second argument picks the beta file name; false, used for the files database below,
    // picks the plain one.
    ASSERT_TRUE(Updates::WriteAppVersionDataXML(app, true));
    EXPECT_TRUE(exists(QStringLiteral("VellomarData/Main_Data/FilesLibrary/AppVersionDatabase_beta.xml")));
    EXPECT_EQ(Updates::myFilesVersion(), 7);

    auto files = std::make_shared<FilesVersionDataClass>();
    files->myFilesVersion = 3;
    auto item = itemWithPath(QStringLiteral("VellomarData:Main_Data:x.xml"));
    // Status and Checked are given values other than their defaults so that the checks after
    // reading prove they were not stored. They belong to the running program, not to the database.
    item->Status = QStringLiteral("File is Missing!");
    item->Checked = true;
    item->SHA256 = QString(64, QLatin1Char('a'));
    files->myFilesList->Append(Variant(item));
    ASSERT_TRUE(Updates::WriteFilesVersionDataXML(files, false));
    EXPECT_FALSE(exists(QStringLiteral("VellomarData/Main_Data/FilesLibrary/FilesVersionDatabase_beta.xml")));
    const FilesVersionDataPtr back = Updates::ReadFilesVersionDataXML(
        dataItem(QStringLiteral("Main_Data/FilesLibrary/FilesVersionDatabase.xml")));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->myFilesVersion, 3);
    const UpdateItemPtr read = back->itemAt(0);
    EXPECT_EQ(read->SHA256, item->SHA256);
    EXPECT_TRUE(read->Status.isEmpty());
    EXPECT_FALSE(read->Checked);
}

TEST_F(VersionRecords, DictionaryFormKeysByPathIgnoringCaseAndSeparators)
{
    FilesVersionDataClass files;
    const UpdateItemPtr first = itemWithPath(QStringLiteral("VellomarData:Main_Data:A.xml"));
    // Equal to the first path once letter case and separators are ignored, so both items share one
    // key.
    const UpdateItemPtr second = itemWithPath(QStringLiteral("vellomardata\\main_data\\a.xml"));
    files.myFilesList->Append(Variant(first));
    files.myFilesList->Append(Variant(second));
    // The blank path and the plain string below can't be keyed. Each is passed over with its own
    // console error, and neither ends the conversion.
    files.myFilesList->Append(Variant(itemWithPath(QString())));
    files.myFilesList->Append(Variant(QStringLiteral("not an item")));
    const DictionaryPtr dict = files.ToNewDict();
    ASSERT_EQ(dict->count(), 1);
    // Compares object pointers: of two items with the same key, the later one in the list is kept.
    EXPECT_EQ(dict->valueAt(0).as<UpdateItemClass>(), second);
    EXPECT_TRUE(TestConsole::Errors().contains(QStringLiteral("FilesVersionDataClass.ToDict : UpdateItemClass.Path_From was Blank!")));
    EXPECT_TRUE(TestConsole::Errors().contains(QStringLiteral("FilesVersionDataClass.ToDict : UpdateItemClass was Nil!")));
}

TEST_F(VersionRecords, DeleteFromListRemovesOnlyThatObjectOnce)
{
    FilesVersionDataClass files;
    const UpdateItemPtr item = itemWithPath(QStringLiteral("V:a"));
    files.myFilesList->Append(Variant(item));
    files.myFilesList->Append(Variant(item));
    // Another object with an equal path must remove nothing, because deletion goes by identity and
    // not by path.
    files.DeleteFromList(itemWithPath(QStringLiteral("V:a")));
    EXPECT_EQ(files.myFilesList->Count(), 2);
    // The same object is in the list twice, and one call takes out one entry, leaving a count of
    // 1.
    files.DeleteFromList(item);
    EXPECT_EQ(files.myFilesList->Count(), 1);
}

TEST_F(VersionRecords, DatabaseOfTooManyItemsIsRefused)
{
    QByteArray xml = "<Root><F Type=\"FilesVersionData\"><VersionFilesList Type=\"VariantList\">";
    const QByteArray item = "<ListData Type=\"UpdateItem\"/>";
    // Reserves the full size at once, as over a hundred thousand short pieces are appended. The
    // extra 64 bytes leave room for the closing tags.
    xml.reserve(xml.size() + item.size() * (Updates::kMaxUpdateItems + 1) + 64);
    // The <= is deliberate: it gives kMaxUpdateItems + 1 items, here 100001, the smallest number
    // that is over the limit.
    for (int i = 0; i <= Updates::kMaxUpdateItems; ++i)
        xml += item;
    xml += "</VersionFilesList></F></Root>";
    EXPECT_FALSE(Updates::ReadFilesVersionDataXML(writeXml(QStringLiteral("many.xml"), xml)));
    // The file is refused as a whole with a single message, not one for each surplus item.
    ASSERT_EQ(TestConsole::Errors().size(), 1);
    EXPECT_TRUE(TestConsole::Errors()[0].contains(QStringLiteral("more than 100000 items")));
}
