/*
 * Moves a file header between its fields, its XML children and a dictionary that the user can
 * edit. Both readers, ReadGeneralInfoChildren and FromDict, find the target field through
 * entryPlace, so names are matched and values converted alike. Fields missing from the input keep
 * their present values in both. The two Edit methods send out the dictionary form: the modal one
 * reads the result back itself, the other leaves that to whoever receives the token. The window
 * placement record travels in XML only and is copied and compared through its XML.
 */
#include "model/generalinfoclass.h"

#include "model/editinghooks.h"
#include "model/generalinforead_p.h"
#include "model/xmlchildren.h"
#include "model/vl_datanotifier.h"
#include "model/xmlmodule.h"

#include "core/globalmodule.h"
#include "platform/folderitem.h"
#include "platform/text.h"

namespace {

// These names serve both as XML tags and as dictionary keys, so changing one changes the file
// format and the editor's form together.
const QString kCacheType = QStringLiteral("CacheType");
const QString kFileType = QStringLiteral("FileType");
const QString kInstallMessage = QStringLiteral("InstallMessage");
const QString kName = QStringLiteral("Name");
const QString kOpenContent = QStringLiteral("OpenContent");
const QString kShortName = QStringLiteral("ShortName");
const QString kSource = QStringLiteral("Source");
const QString kType = QStringLiteral("Type");
const QString kVersion = QStringLiteral("Version");
const QString kVersionChanges = QStringLiteral("VersionChanges");
const QString kWhereSaved = QStringLiteral("WhereSaved");
const QString kRequiredVersion = QStringLiteral("RequiredVersion");
const QString kWindowInfo = QStringLiteral("WindowInfo");
// Exists in the dictionary form only; entryPlace does not know it, so FromDict must skip it by
// name.
const QString kLocked = QStringLiteral("Locked");
const QString kEditorEntry = QStringLiteral("GeneralInfo");

// The licence comment counts when it stands among the root's first children.
constexpr int kLicenceSearchDepth = 6;

// The same object, or two nulls, are equal without any conversion; one null against a record is
// unequal; otherwise the XML texts decide.
bool sameRecord(const ObjectPtr &a, const ObjectPtr &b)
{
    if (a == b)
        return true;
    return a && b && XMLmodule::ValueXMLText(Variant(a)) == XMLmodule::ValueXMLText(Variant(b));
}

} // namespace

// writeLicenceComment also searches for this text, so after a change of wording a document still
// holding the former text would get a second comment.
QString GeneralinfoClass::LicenceComment()
{
    return QStringLiteral("This file is Open Gaming Content and is distributed under the Open Gaming License 1.0a");
}

// The search looks at the root's children, but the comment is written into node. An earlier copy
// among the first six children suppresses it, so several headers written into one document do not
// repeat it.
void GeneralinfoClass::writeLicenceComment(QDomNode &node, QDomDocument &doc) const
{
    const QDomElement root = doc.documentElement();
    int looked = 0;
    for (QDomNode child = root.firstChild(); !child.isNull() && looked < kLicenceSearchDepth;
         child = child.nextSibling(), ++looked)
        if (child.isComment() && Text::Equals(child.nodeValue(), LicenceComment()))
            return;
    XMLmodule::Comment_ToXML(LicenceComment(), node, doc, 0, false);
}

void GeneralinfoClass::ToXML(QDomNode &node, QDomDocument &doc, int indentLevel)
{
    // Comes before the fields so that the comment precedes them when both go into the same node.
    if (OpenContent)
        writeLicenceComment(node, doc);
    auto put = [&](const QString &name, const Variant &value) {
        XMLmodule::ToXML(value, node, doc, name, indentLevel, false);
    };
    // Values equal to a new object's default may be left out: a fresh header read back has -1 here
    // and empty texts below. Reading into a used header would keep its old values instead.
    if (cacheType != -1)
        put(kCacheType, cacheType);
    put(kFileType, FileType);
    put(kInstallMessage, InstallMessage);
    put(kName, Name);
    put(kOpenContent, OpenContent);
    if (!ShortName.isEmpty())
        put(kShortName, ShortName);
    if (!Source.isEmpty())
        put(kSource, Source);
    if (!Type.isEmpty())
        put(kType, Type);
    put(kVersion, Version);
    put(kVersionChanges, VersionChanges);
    put(kWhereSaved, WhereSaved);
    put(kRequiredVersion, RequiredVersion);
    if (WindowInfo)
        put(kWindowInfo, Variant(WindowInfo));
}

void GeneralinfoClass::FromXML(const QDomNode &node)
{
    XMLmodule::DomChildren children(node);
    ReadGeneralInfoChildren(*this, children);
}

// The entries of the dictionary form (letter case ignored), and storing one
// converted to its field's kind.
namespace {

// Gives a pointer to the matching text member, or null for keys that are not text fields. A new
// text field needs a row here and also a place in ToXML, ToDict, Copy_GeneralInfoClass and
// Equals_GeneralInfoClass.
QString GeneralinfoClass::*textFieldOf(const QString &key)
{
    static const std::pair<QString, QString GeneralinfoClass::*> fields[] = {
        {kFileType, &GeneralinfoClass::FileType},
        {kInstallMessage, &GeneralinfoClass::InstallMessage},
        {kName, &GeneralinfoClass::Name},
        {kShortName, &GeneralinfoClass::ShortName},
        {kSource, &GeneralinfoClass::Source},
        {kType, &GeneralinfoClass::Type},
        {kVersionChanges, &GeneralinfoClass::VersionChanges},
        {kWhereSaved, &GeneralinfoClass::WhereSaved},
        {kRequiredVersion, &GeneralinfoClass::RequiredVersion},
    };
    for (const auto &[name, field] : fields)
        if (Text::Equals(key, name))
            return field;
    return nullptr;
}

// Where the value of an entry goes; kind None for a key that is no entry.
struct EntryPlace {
    enum class Kind { None, CacheType, Version, OpenContent, Text };
    Kind kind = Kind::None;
    // Set only for kind Text; null for the other kinds.
    QString GeneralinfoClass::*field = nullptr;
};

// "version" gives kind Version, "Name" gives Text with the member Name, and "WindowInfo" gives
// None because the record is no dictionary entry.
EntryPlace entryPlace(const QString &key)
{
    using Kind = EntryPlace::Kind;
    if (Text::Equals(key, kCacheType))
        return {Kind::CacheType};
    if (Text::Equals(key, kVersion))
        return {Kind::Version};
    if (Text::Equals(key, kOpenContent))
        return {Kind::OpenContent};
    if (QString GeneralinfoClass::*field = textFieldOf(key))
        return {Kind::Text, field};
    return {};
}

bool entryKey(const QString &key) { return entryPlace(key).kind != EntryPlace::Kind::None; }

void assignEntryAt(GeneralinfoClass &info, const EntryPlace &place, const Variant &value)
{
    switch (place.kind) {
    case EntryPlace::Kind::CacheType: info.cacheType = value.toInteger(); break;
    case EntryPlace::Kind::Version: info.Version = value.toInteger(); break;
    case EntryPlace::Kind::OpenContent: info.OpenContent = value.toBoolean(); break;
    // The member pointer may be followed only in this case, where entryPlace has set it.
    case EntryPlace::Kind::Text: info.*place.field = value.toString(); break;
    case EntryPlace::Kind::None: break;
    }
}

void assignEntryOf(GeneralinfoClass &info, const QString &key, const Variant &value)
{
    assignEntryAt(info, entryPlace(key), value);
}

} // namespace

void ReadGeneralInfoChildren(GeneralinfoClass &info, XMLmodule::XmlChildren &children)
{
    // The lock gives null when no shared pointer owns info, for example a header on the stack; its
    // children are then read with an empty parent.
    const ObjectPtr self = info.weak_from_this().lock();
    const Variant parent = self ? Variant(self) : Variant();
    while (children.next()) {
        const QString name = children.name();
        // Must come before the entryPlace lookup, which would report this child as unknown.
        if (Text::Equals(name, kWindowInfo)) {
            info.WindowInfo = children.read(parent).toObject();
            continue;
        }
        // An unknown child is reported and passed over without being read, and the rest still
        // load. When a name occurs twice, the later child wins.
        const EntryPlace place = entryPlace(name);
        if (place.kind == EntryPlace::Kind::None) {
            GlobalModule::xERROR(QStringLiteral("Unknown xml filed in GeneralinfoClass.FromXML()"));
            continue;
        }
        assignEntryAt(info, place, children.read(parent));
    }
}

// The private members forward to file-local functions, so that ReadGeneralInfoChildren, which is
// no member, can use the same lookup.
QString GeneralinfoClass::*GeneralinfoClass::textField(const QString &key) { return textFieldOf(key); }

bool GeneralinfoClass::isEntryKey(const QString &key) { return entryKey(key); }

void GeneralinfoClass::assignEntry(const QString &key, const Variant &value) { assignEntryOf(*this, key, value); }

// Unlike ToXML, this writes empty texts and a cacheType of -1 too, so clearing a text in the
// dictionary reaches the field through FromDict.
DictionaryPtr GeneralinfoClass::ToDict(bool withLocked) const
{
    auto d = std::make_shared<Dictionary>();
    d->setValue(kCacheType, cacheType);
    d->setValue(kFileType, FileType);
    d->setValue(kInstallMessage, InstallMessage);
    d->setValue(kName, Name);
    d->setValue(kOpenContent, OpenContent);
    d->setValue(kShortName, ShortName);
    d->setValue(kSource, Source);
    d->setValue(kType, Type);
    d->setValue(kVersion, Version);
    d->setValue(kVersionChanges, VersionChanges);
    d->setValue(kWhereSaved, WhereSaved);
    d->setValue(kRequiredVersion, RequiredVersion);
    // The value is a list of entry names, "WhereSaved;FileType;CacheType", not their contents.
    if (withLocked)
        d->setValue(kLocked, kWhereSaved + u';' + kFileType + u';' + kCacheType);
    return d;
}

// Only fields with an entry change; a null dictionary changes nothing, and WindowInfo is never
// touched.
void GeneralinfoClass::FromDict(const DictionaryPtr &dictionary)
{
    if (!dictionary)
        return;
    for (int i = 0; i < dictionary->count(); ++i) {
        const QString key = dictionary->key(i);
        if (Text::Equals(key, kLocked))
            continue;
        if (isEntryKey(key))
            assignEntry(key, dictionary->valueAt(i));
        else
            GlobalModule::xERROR(QStringLiteral(
                "GeneralinfoClass.FromDict: Unknown property in dictionary when converting to a GeneralinfoClass"));
    }
}

// The result is a plain GeneralinfoClass even when called on a derived object.
GeneralinfoPtr GeneralinfoClass::Duplicate() const
{
    auto copy = std::make_shared<GeneralinfoClass>();
    copy->Copy_GeneralInfoClass(*this);
    return copy;
}

void GeneralinfoClass::Copy_GeneralInfoClass(const GeneralinfoClass &source)
{
    Name = source.Name;
    ShortName = source.ShortName;
    Type = source.Type;
    WhereSaved = source.WhereSaved;
    OpenContent = source.OpenContent;
    Version = source.Version;
    Source = source.Source;
    FileType = source.FileType;
    cacheType = source.cacheType;
    InstallMessage = source.InstallMessage;
    VersionChanges = source.VersionChanges;
    RequiredVersion = source.RequiredVersion;
    // Two headers never share one placement record.
    WindowInfo = XMLmodule::DuplicateThroughXML(source.WindowInfo);
}

bool GeneralinfoClass::Equals_GeneralInfoClass(const GeneralinfoPtr &other) const
{
    return other && Equals_GeneralInfoClass(*other);
}

// The placement records come last because comparing them may build two XML texts; the && chain
// reaches them only when all other fields match.
bool GeneralinfoClass::Equals_GeneralInfoClass(const GeneralinfoClass &o) const
{
    return cacheType == o.cacheType && FileType == o.FileType && InstallMessage == o.InstallMessage
           && Name == o.Name && OpenContent == o.OpenContent && ShortName == o.ShortName && Source == o.Source
           && Type == o.Type && Version == o.Version && VersionChanges == o.VersionChanges
           && WhereSaved == o.WhereSaved && RequiredVersion == o.RequiredVersion
           && sameRecord(WindowInfo, o.WindowInfo);
}

// The header's dictionary is wrapped in an outer one under "GeneralInfo", and whoever takes the
// result back must unwrap that entry.
DictionaryPtr GeneralinfoClass::editorDictionary() const
{
    auto d = std::make_shared<Dictionary>();
    d->setValue(kEditorEntry, Variant(ToDict(true)));
    return d;
}

bool GeneralinfoClass::Edit(const QString &ownerTitle)
{
    DictionaryPtr result;
    const QString title = ownerTitle + QStringLiteral(" : ") + QStringLiteral("Edit / View General Info");
    if (!EditingHooks::EditDictionaryModal(editorDictionary(), title, result))
        return false;
    // A confirmed edit without a result, or without a usable "GeneralInfo" entry, still returns
    // true but leaves the fields as they were.
    if (result)
        FromDict(result->value(kEditorEntry).as<Dictionary>());
    return true;
}

// Does not change this header: the requester must take the "GeneralInfo" entry from the returned
// myData and pass it to FromDict.
void GeneralinfoClass::Edit(const DataNotifierPtr &token, const QString &ownerTitle)
{
    if (!token)
        return;
    // Replaces whatever the token carried, and must precede the hook call, because the editor
    // works on a copy of myData.
    token->myData = Variant(editorDictionary());
    EditingHooks::EditDictionaryWithReply(token, ownerTitle + QStringLiteral(" : ")
                                                     + QStringLiteral("Edit / View General Info"));
}

// Climbs from the file until the parent is the data folder. For VellomarData/SetA/Tables/x.xml,
// item goes from x.xml to Tables to SetA, and WhereSaved becomes "SetA". A null file is reported
// and leaves WhereSaved unchanged.
void GeneralinfoClass::GetMyDataSet(const FolderItemPtr &file)
{
    if (!file) {
        GlobalModule::xERROR(QStringLiteral("GeneralinfoClass.GetMyDataSet : file = nil"));
        return;
    }
    FolderItemPtr item = file;
    while (item) {
        const FolderItemPtr parent = item->Parent();
        // The top of the path was reached without meeting the data folder; the null item makes
        // WhereSaved empty.
        if (!parent) {
            item = nullptr;
            break;
        }
        if (Text::Equals(parent->Name(), QStringLiteral("VellomarData")) && parent->Directory())
            break;
        item = parent;
    }
    WhereSaved = item ? item->Name() : QString();
}
