/*
 * Reads and writes the application and files version databases as XML. Reading tests the file's
 * size, parses it and counts its items before any object is built, then picks out the record of
 * the wanted class; failures are reported and give null. Writing builds a DOM document with the
 * record under a Root element and saves it to a given file or to the Main_Data folder. The
 * functions that convert records register the class tags first, because the XML code finds the
 * classes through them.
 */
#include "updates/versiondatabases.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "model/classtags.h"
#include "model/xmldocuments.h"
#include "model/xmlmodule.h"
#include "model/xmlwholefile.h"
#include "storage/datafolders.h"

#include <QFile>

namespace Updates {

namespace {

const QString kAppTag = QStringLiteral("AppVersionData");
const QString kFilesTag = QStringLiteral("FilesVersionData");
const QString kItemTag = QStringLiteral("UpdateItem");

// The last record of the tag among the document element's children.
ObjectPtr readRecord(const FolderItemPtr &file, const QString &tag, const QString &caller)
{
    // The reason for a refusal has already been reported there, so nothing is added here.
    if (!UsableDatabaseFile(file, caller))
        return nullptr;
    const std::optional<QByteArray> bytes = file->ReadAllBytes();
    if (!bytes) {
        Prompts::FileNotReadableWarning(file, caller);
        return nullptr;
    }
    // Read through the compact tree: a database of many items is read once
    // and never built as a DOM.
    XMLmodule::WholeDocument doc;
    XMLmodule::XmlParseError error;
    // The parser's line and column go into the log with the path, so that a damaged file can be
    // looked up by hand.
    if (!doc.parse(*bytes, &error)) {
        GlobalModule::xERROR(caller + QStringLiteral(" : the file is not valid XML (line ") + QString::number(error.line)
                             + QStringLiteral(", column ") + QString::number(error.column) + QStringLiteral("): ")
                             + error.message + QStringLiteral(" (") + file->AbsolutePath() + QStringLiteral(")"));
        return nullptr;
    }
    // Counted before anything is built from them.
    if (doc.countElements(QStringLiteral("ListData")) > kMaxUpdateItems) {
        GlobalModule::xERROR(caller + QStringLiteral(" : the file lists more than %1 items! (").arg(kMaxUpdateItems)
                             + file->AbsolutePath() + QStringLiteral(")"));
        return nullptr;
    }
    // Both objects are set up before readElements and last until the function returns, so they
    // cover the whole read. The list names the tags expected in these databases.
    XMLmodule::AcceptedClassTags accepted({kAppTag, kFilesTag, kItemTag, QStringLiteral("VariantList")});
    XMLmodule::ReadingScope scope;
    ObjectPtr result;
    // Elements of another class are passed over, and tag case is ignored. A file holding only a
    // FilesVersionData record therefore gives null when AppVersionData is asked for.
    for (const auto &[name, value] : doc.readElements(Variant())) {
        if (value.isObject() && QString::compare(XMLmodule::ClassName(value), tag, Qt::CaseInsensitive) == 0)
            result = value.toObject();
    }
    return result;
}

// The record is converted completely before the indenting, which works on the nodes already under
// the root.
QDomDocument recordDocument(const std::shared_ptr<Object> &record, const QString &tag)
{
    QDomDocument doc;
    QDomNode root = doc.appendChild(doc.createElement(QStringLiteral("Root")));
    XMLmodule::ToXML(Variant(record), root, doc, tag, 1, true);
    XMLmodule::IndentNode(root, 0, true);
    return doc;
}

bool writeRecord(const std::shared_ptr<Object> &record, const QString &tag, const FolderItemPtr &file)
{
    if (!record || !file)
        return false;
    return XMLmodule::vl_WriteXML(recordDocument(record, tag), file);
}

// Main_Data must already exist as a folder; it is not created here, and without it nothing is
// written.
bool writeLocal(const std::shared_ptr<Object> &record, const QString &tag, const QString &stem, bool beta)
{
    const FolderItemPtr folder = FileNames_PathsModule::FilesLibraryFolder(QStringLiteral("Main_Data"));
    if (!folder || !folder->Directory())
        return false;
    // The beta copy is written in addition to the plain file, which is the one
    // OpenCurrentAppVersionDatabase reads whatever the beta setting. The result returned is that
    // of the plain file.
    if (beta)
        writeRecord(record, tag, folder->Child(stem + QStringLiteral("_beta.xml")));
    return writeRecord(record, tag, folder->Child(stem + QStringLiteral(".xml")));
}

} // namespace

// Each refusal reports its own reason under the caller's name. A file of exactly kMaxDatabaseBytes
// is still accepted.
bool UsableDatabaseFile(const FolderItemPtr &file, const QString &caller)
{
    if (!file) {
        Prompts::NilFileWarning(caller);
        return false;
    }
    if (!file->Exists()) {
        Prompts::FileDoesNotExistWarning(file, caller);
        return false;
    }
    if (file->Length() > kMaxDatabaseBytes) {
        GlobalModule::xERROR(caller + QStringLiteral(" : the file is too large to be a version database! (")
                             + file->AbsolutePath() + QStringLiteral(")"));
        return false;
    }
    return true;
}

// Registers the three classes once per process. Later calls return at once, so every function that
// needs the tags can call this without minding the order.
void RegisterClassTags()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    using XMLmodule::RegisterClassTag;
    RegisterClassTag<UpdateItemClass>(kItemTag, 8, [](const Variant &) { return std::make_shared<UpdateItemClass>(); });
    RegisterClassTag<FilesVersionDataClass>(kFilesTag, 9,
                                            [](const Variant &) { return std::make_shared<FilesVersionDataClass>(); });
    RegisterClassTag<AppVersionDataClass>(kAppTag, 10,
                                          [](const Variant &) { return std::make_shared<AppVersionDataClass>(); });
}

AppVersionDataPtr ReadAppVersionDataXML(const FolderItemPtr &file)
{
    RegisterClassTags();
    // The cast gives null both for a failed read and for an object of another class, so callers
    // have one case to test.
    return std::dynamic_pointer_cast<AppVersionDataClass>(
        readRecord(file, kAppTag, QStringLiteral("Updates.ReadAppVersionDataXML")));
}

FilesVersionDataPtr ReadFilesVersionDataXML(const FolderItemPtr &file)
{
    RegisterClassTags();
    return std::dynamic_pointer_cast<FilesVersionDataClass>(
        readRecord(file, kFilesTag, QStringLiteral("Updates.ReadFilesVersionDataXML")));
}

bool WriteAppVersionDataXML(const AppVersionDataPtr &record, bool beta)
{
    RegisterClassTags();
    return writeLocal(record, kAppTag, QStringLiteral("AppVersionDatabase"), beta);
}

bool WriteFilesVersionDataXML(const FilesVersionDataPtr &record, bool beta)
{
    RegisterClassTags();
    return writeLocal(record, kFilesTag, QStringLiteral("FilesVersionDatabase"), beta);
}

// Writes to the file given and makes no beta copy, unlike the overload that takes a beta flag.
bool WriteFilesVersionDataXML(const FilesVersionDataPtr &record, const FolderItemPtr &file)
{
    RegisterClassTags();
    return writeRecord(record, kFilesTag, file);
}

bool WriteAppVersionDataXML(const AppVersionDataPtr &record, const FolderItemPtr &file)
{
    RegisterClassTags();
    return writeRecord(record, kAppTag, file);
}

AppVersionDataPtr OpenCurrentAppVersionDatabase()
{
    const FolderItemPtr folder = FileNames_PathsModule::FilesLibraryFolder(QStringLiteral("Main_Data"));
    const FolderItemPtr file = folder ? folder->Child(QStringLiteral("AppVersionDatabase.xml")) : nullptr;
    if (!file) {
        Prompts::NilFileWarning(QString());
        return nullptr;
    }
    // An absent file is not an error: a default record stands for it. A file that is there but
    // cannot be read gives null instead.
    if (!file->Exists())
        return std::make_shared<AppVersionDataClass>();
    return ReadAppVersionDataXML(file);
}

qint32 myFilesVersion()
{
    const AppVersionDataPtr record = OpenCurrentAppVersionDatabase();
    // A database that cannot be read counts as version 0, so a published files version of 7 is
    // then newer (0 < 7). Each call reads the file again, so a freshly written version is seen at
    // once.
    return record ? record->myFilesVersion : 0;
}

// Gives the text of the same document the writers would save, without touching a file.
QString DatabaseText(const std::shared_ptr<Object> &record, const QString &tag)
{
    RegisterClassTags();
    return XMLmodule::DocumentText(recordDocument(record, tag));
}

} // namespace Updates
