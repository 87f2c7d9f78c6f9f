/*
 * Finds, reads and writes table files. GetTable looks a name up through FindTableFile, reads the
 * header and, by its FileType, hands the file to ReadTable or ReadMultiTable. Both readers share
 * readObjects, as the two writers share writeObjects; a Kind carries what differs, the tag to look
 * for and the messages. Failures come back as false or nil.
 */
#include "storage/tablefiles.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "model/classtags.h"
#include "model/generalinfoclass.h"
#include "model/xmldocuments.h"
#include "model/xmlmodule.h"
#include "platform/text.h"
#include "storage/caches.h"
#include "storage/datafolders.h"
#include "storage/fileheader.h"
#include "storage/folderwalk.h"
#include "storage/plainfilename.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"

namespace FileNames_PathsModule {

namespace {

const QString kHeaderTag = QStringLiteral("GeneralInfo");

// The wordings of one reader or writer.
struct Kind {
    QString tag;
    QString reader;
    QString invalidLocation;
    QString nilHeader;
    QString nilTable;
};

// The values follow the order of Kind's fields, which are all QString: a field moved there without
// the same move here and in multiTableKind() would still compile and mix up the messages.
const Kind &tableKind()
{
    static const Kind kind{QStringLiteral("Table"), QStringLiteral("FileNames_PathsModule.ReadTable()"),
                           QStringLiteral("Can't write a table to an invalid location"),
                           QStringLiteral("Can't send a nil GeneralinfoClass to WriteTable"),
                           QStringLiteral("Can't write a nil table in WriteTable()")};
    return kind;
}

const Kind &multiTableKind()
{
    static const Kind kind{QStringLiteral("MultiTable"), QStringLiteral("FileNames_PathsModule.ReadMultiTable()"),
                           QStringLiteral("Can't write a multi table to an invalid location"),
                           QStringLiteral("Can't send a nil GeneralinfoClass to WriteMultiTable"),
                           QStringLiteral("Can't write a nil multitable in WriteMultiTable()")};
    return kind;
}

// Reads the objects of a table file; the object of the kind's tag goes to
// table. False, after the reader's report, when the file gave no table.
bool readObjects(const FolderItemPtr &file, const Kind &kind, ObjectPtr &table, GeneralinfoPtr &generalInfo,
                 const Variant &parent)
{
    const auto fail = [&kind] {
        GlobalModule::xERROR(QStringLiteral("Unknown error in ") + kind.reader);
        return false;
    };
    if (!file || !file->Exists() || !file->IsReadable())
        return fail();
    // Read as the file is parsed: a large table never stands in memory as a tree.
    const bool loaded = XMLmodule::ReadFileValues(file, parent, false, [&](const QString &, const Variant &value) {
        // Nil values are passed over in silence, and an unknown object is reported without
        // stopping the reading. When a tag comes twice, the later object replaces the earlier.
        if (value.isNil())
            return;
        const QString tag = XMLmodule::ClassName(value);
        if (Text::Equals(tag, kind.tag))
            table = value.toObject();
        else if (Text::Equals(tag, kHeaderTag))
            generalInfo = value.as<GeneralinfoClass>();
        else
            GlobalModule::xERROR(QStringLiteral("Unknown XML field in ") + kind.reader);
    });
    if (!loaded || !table)
        return fail();
    return true;
}

FolderItemPtr writeObjects(const FolderItemPtr &folder, const Kind &kind, const ObjectPtr &table,
                           const GeneralinfoPtr &generalInfo, const QString &fileName)
{
    if (!folder || !folder->Exists() || !folder->Directory()) {
        Prompts::MsgBox_vl(kind.invalidLocation);
        return nullptr;
    }
    if (!generalInfo) {
        Prompts::MsgBox_vl(kind.nilHeader);
        return nullptr;
    }
    if (!table) {
        Prompts::MsgBox_vl(kind.nilTable);
        return nullptr;
    }
    // An empty name would stand for the folder itself: nothing is written.
    const QString plainName = PlainFileName(fileName);
    const FolderItemPtr target = plainName.isEmpty() ? nullptr : folder->Child(plainName);
    // Written straight as text: a large table is never built as a DOM.
    const std::vector<std::pair<QString, Variant>> values{{QStringLiteral("Object"), Variant(generalInfo)},
                                                          {QStringLiteral("Object"), Variant(table)}};
    if (!target || !XMLmodule::WriteValuesToFile(values, target)) {
        Prompts::MsgBox_vl(QStringLiteral("ERROR: Couldn't write table to xml in WriteTable()"));
        return nullptr;
    }
    Caches::UpdateSingleCache(generalInfo->cacheType);
    return target;
}

} // namespace

bool ReadTable(const FolderItemPtr &file, TablePtr &table, GeneralinfoPtr &generalInfo, const Variant &parent)
{
    // Starts from the caller's pointer, so that a file without a table object leaves it as it was.
    // The cast below gives nil when the object bearing the tag is of another class, and the result
    // is then false.
    ObjectPtr read = table;
    const bool ok = readObjects(file, tableKind(), read, generalInfo, parent);
    table = std::dynamic_pointer_cast<TableClass>(read);
    return ok && table;
}

bool ReadMultiTable(const FolderItemPtr &file, MultiTablePtr &multiTable, GeneralinfoPtr &generalInfo,
                    const Variant &parent)
{
    ObjectPtr read = multiTable;
    const bool ok = readObjects(file, multiTableKind(), read, generalInfo, parent);
    multiTable = std::dynamic_pointer_cast<MultiTableClass>(read);
    if (!ok || !multiTable)
        return false;
    // WriteMultiTable gets its file name from here through Name(false), so a multi-table that was
    // read goes back under its old name.
    multiTable->mFile = file;
    return true;
}

FolderItemPtr FindTableFile(const QString &name)
{
    const QString plainName = PlainFileName(name);
    if (plainName.isEmpty())
        return nullptr;
    // A name without any "." is tried again with ".xml" once both sets failed.
    // One walk per set looks for both names; the bare name outranks the other.
    QStringList names{plainName};
    if (!plainName.contains(u'.'))
        names.append(plainName + QStringLiteral(".xml"));
    QStringList withXml;
    // For "Weapons", with Weapons.xml in User_Data and a plain Weapons in Main_Data, the first
    // pass only notes the ".xml" path and the second returns the Main_Data file. "Weapons v1.5"
    // already has a dot and is searched just as it stands.
    for (const QString &set : {QStringLiteral("User_Data"), QStringLiteral("Main_Data")}) {
        const FolderItemPtr folder = TableDataFolder(set);
        if (!folder)
            continue;
        // The results answer to names by position, an empty string meaning not found; value(1)
        // below is empty too when only one name was asked for.
        const QStringList found = FolderWalk::findFiles(folder->AbsolutePath(), names);
        if (!found.first().isEmpty())
            return FolderItem::fromPath(found.first());
        withXml.append(found.value(1));
    }
    // The paths lie in the order of the walks, so User_Data comes first here as well.
    for (const QString &path : withXml) {
        if (!path.isEmpty())
            return FolderItem::fromPath(path);
    }
    return nullptr;
}

Variant GetTable(const QString &name, GeneralinfoPtr &generalInfo, FolderItemPtr &file, const Variant &parent)
{
    const FolderItemPtr found = FindTableFile(name);
    if (!found)
        return Variant();
    // Set before any reading, so the caller learns which file was found even when reading it
    // fails. When none is found, file and generalInfo keep their old values.
    file = found;
    generalInfo = FileTypeModule::GetGeneralInfo(found, false, parent);
    if (!generalInfo)
        return Variant();
    // The header read above chooses the reader, which then goes through the whole file and sets
    // generalInfo again from the header object it meets. Any other FileType gives nil without a
    // message.
    if (Text::Equals(generalInfo->FileType, QStringLiteral("MultiTableFile"))) {
        MultiTablePtr multiTable;
        if (ReadMultiTable(found, multiTable, generalInfo, parent))
            return Variant(multiTable);
    } else if (Text::Equals(generalInfo->FileType, QStringLiteral("TableFile"))) {
        TablePtr table;
        if (ReadTable(found, table, generalInfo, parent))
            return Variant(table);
    }
    return Variant();
}

Variant GetTable(const QString &name, GeneralinfoPtr &generalInfo, const Variant &parent)
{
    FolderItemPtr file;
    return GetTable(name, generalInfo, file, parent);
}

FolderItemPtr WriteTable(const FolderItemPtr &folder, const TablePtr &table, const GeneralinfoPtr &generalInfo)
{
    // writeObjects refuses a nil header, but the name is worked out before that call, hence the
    // test here.
    return writeObjects(folder, tableKind(), table, generalInfo, generalInfo ? generalInfo->Name : QString());
}

FolderItemPtr WriteMultiTable(const FolderItemPtr &folder, const MultiTablePtr &multiTable,
                              const GeneralinfoPtr &generalInfo)
{
    // Name(false) keeps the extension. It is empty while mFile is nil, as after Duplicate(), and
    // the multi-table then has no name to be written under.
    return writeObjects(folder, multiTableKind(), multiTable, generalInfo,
                        multiTable ? multiTable->Name(false) : QString());
}

} // namespace FileNames_PathsModule
