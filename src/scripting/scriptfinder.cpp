// Finding scripts by name: a dice set's Scripts table first, then the script
// files of the data sets; and the master library's text.
#include "scripting/scriptsmodule.h"

#include "core/globalmodule.h"
#include "dice/sets/cache_dicesets.h"
#include "model/variantlistclass.h"
#include "platform/folderitem.h"
#include "platform/text.h"
#include "scripting/scriptdataclass.h"
#include "storage/datafolders.h"
#include "storage/filelookup.h"
#include "storage/plainfilename.h"

#include <QFile>
#include <QRegularExpression>

namespace ScriptsModule {

namespace {

QString &masterOverride()
{
    static QString text;
    return text;
}

// The base name of a script name: cut before ".xml", ".html" or ".htm",
// trimmed, and reduced to a plain name so that no script name leads out of
// the Scripts folders.
QString scriptFileName(const QString &name)
{
    QString base = name;
    for (const QString &extension : {QStringLiteral(".xml"), QStringLiteral(".html"), QStringLiteral(".htm")}) {
        const int at = Text::InStr(base, extension);
        if (at > 0) {
            base = base.left(at - 1);
            break;
        }
    }
    base = FileNames_PathsModule::PlainFileName(Text::Trim(base));
    return base.isEmpty() ? QString() : base + QStringLiteral(".xml");
}

QString resourceText()
{
    static const QString text = [] {
        QFile file(QStringLiteral(":/scripting/gMasterScriptLibrary.txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return text;
}

// The first file of that name in the folder path of a data set, data sets in
// their search order. A data set without the folder holds no such script:
// that is no fault, and a list of many library names must not flood the
// console with one message per data set and name.
FolderItemPtr findInDataSets(const QString &fileName, const QStringList &path)
{
    const std::shared_ptr<VariantListClass> sets = FileNames_PathsModule::GetDataSets_VariantList();
    for (const Variant &setName : sets->ListData) {
        FolderItemPtr folder = FileNames_PathsModule::DataSetFolder(setName.toString());
        for (const QString &name : path)
            folder = folder ? folder->Child(name) : nullptr;
        if (FolderItemPtr found = FileNames_PathsModule::vl_GetFile(folder, fileName))
            return found;
    }
    return nullptr;
}

} // namespace

ScriptDataPtr GetScript_FromFile(const QString &name, bool library, const Variant &parent)
{
    const QString fileName = scriptFileName(name);
    if (fileName.isEmpty())
        return nullptr;
    QStringList folder{QStringLiteral("Scripts")};
    if (library)
        folder.append(QStringLiteral("Libraries"));
    const FolderItemPtr file = findInDataSets(fileName, folder);
    if (!file || !file->Exists() || file->Directory())
        return nullptr;
    const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextMenu, parent);
    script->ReadFromFile(file, parent);
    script->mName = name;
    return script;
}

ScriptDataPtr GetScript_FromDiceSet(const QString &name, const QString &diceSet)
{
    const DiceSetPtr set = Cache_DiceSets::DiceSets_GetDiceSet(diceSet);
    Variant value;
    if (set)
        value = set->Table_Value(QStringLiteral("Scripts"), Variant(Text::Trim(name)));
    if (value.isNil())
        return GetScript_FromFile(name, false, set ? Variant(set) : Variant());
    if (value.isObject()) {
        if (const auto script = value.as<ScriptDataClass>())
            return script;
        GlobalModule::xERROR(QStringLiteral("ScriptsModule.GetScript_FromDiceSet : v is an object, but is not a ScriptDataClass"));
        return nullptr;
    }
    GlobalModule::xERROR(QStringLiteral("ScriptsModule.GetScript_FromDiceSet : Unknown returned value type - ")
                         + QString::number(int(value.type())));
    return nullptr;
}

QString getMasterScriptLibrary()
{
    static QString cached;
    if (!masterOverride().isEmpty())
        return masterOverride();
    if (!cached.isEmpty())
        return cached;
    static const QRegularExpression lineEnds(QStringLiteral("\r\n|\r|\n"));
    QString text = resourceText();
    text.replace(lineEnds, Text::EndOfLine());
    cached = text;
    return cached;
}

void SetMasterScriptLibraryForTests(const QString &text)
{
    static const QRegularExpression lineEnds(QStringLiteral("\r\n|\r|\n"));
    masterOverride() = QString(text).replace(lineEnds, Text::EndOfLine());
}

} // namespace ScriptsModule
