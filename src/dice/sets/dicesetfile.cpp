// One dice set's file: a "Root" document holding the header ("GeneralInfo")
// and the multi-table ("Tables"), named after the set. Reading takes the name
// from the file name; older files are upgraded after reading.
#include "dice/sets/cache_dicesets.h"

#include "core/globalhelpers.h"
#include "core/globalmodule.h"
#include "core/prompts.h"
#include "dice/sets/dicescripts.h"
#include "dice/sets/dicesetcache_p.h"
#include "dice/sets/dicesetcolumns.h"
#include "dice/sets/dicesetfileseen.h"
#include "dice/sets/dicesetfilekind.h"
#include "dice/sets/dicesetwriteover.h"
#include "dice/sets/variablewrites.h"
#include "model/classtags.h"
#include "model/generalinfoclass.h"
#include "model/xmldocuments.h"
#include "model/xmlmodule.h"
#include "platform/text.h"
#include "storage/caches.h"
#include "storage/datafolders.h"
#include "storage/filenames.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"

#include <QDomDocument>
#include <QFile>
#include <QSet>

#include <optional>

using namespace DiceSetColumns;

namespace Cache_DiceSets {

namespace {

const QString kXml = QStringLiteral(".xml");

// The set name a file stands for: its name up to the first ".xml".
QString setNameOfFile(const FolderItemPtr &file)
{
    const QString fileName = file->Name();
    const int at = Text::InStr(fileName, kXml);
    return at > 0 ? fileName.left(at - 1) : fileName;
}

FolderItemPtr targetFile(const DiceSetClass &set)
{
    // A file of the set whose name differs only in letter case (Castle.XML)
    // is written in place: a second file beside it would be read back under
    // the same set name, and the stale one could win.
    if (set.HasOwnFile() && Text::Equals(set.location->Name(), set.DiceSetName() + kXml))
        return set.location;
    FolderItemPtr folder = set.location ? set.location->Parent() : FileNames_PathsModule::DiceSetsFolder();
    return folder ? folder->Child(set.DiceSetName() + kXml) : nullptr;
}

// The header and the multi-table among the values of a file, by class tag:
// the element names do not matter, and of two values of one kind the later
// wins. Every other element is kept in its place.
void takeFileValues(const std::vector<std::pair<QString, Variant>> &elements, DiceSetClass &set)
{
    using Place = DiceSetClass::KeptElement::Place;
    Place place = Place::First;
    for (const auto &[elementName, value] : elements) {
        const QString tag = XMLmodule::ClassName(value);
        if (tag == QLatin1String("MultiTable")) {
            set.tables = value.as<MultiTableClass>();
            place = Place::AfterTables;
        } else if (tag == QLatin1String("GeneralInfo")) {
            set.generalInfo = value.as<GeneralinfoClass>();
            place = Place::AfterHeader;
        } else {
            GlobalModule::xERROR(QStringLiteral("Unknown XML field in Caches.Dice_ReadSingleDiceSetFile()"));
            set.keptElements.push_back({elementName, value, place});
        }
    }
}

// The set's file text as it stands, laid out as a document of the values
// (the same characters as a DOM of them, in far less time): a set just read
// is noted by this text, so that only a change made here counts as one.
QString setText(const DiceSetClass &set)
{
    using Place = DiceSetClass::KeptElement::Place;
    std::vector<std::pair<QString, Variant>> values;
    const auto kept = [&](Place place) {
        for (const DiceSetClass::KeptElement &element : set.keptElements)
            if (element.place == place)
                values.emplace_back(element.name, element.value);
    };
    kept(Place::First);
    values.emplace_back(QStringLiteral("GeneralInfo"), Variant(set.generalInfo));
    kept(Place::AfterHeader);
    values.emplace_back(QStringLiteral("Tables"), Variant(set.tables));
    kept(Place::AfterTables);
    return XMLmodule::ValuesDocumentText(values);
}

} // namespace

void DiceSets_WriteSingleDiceSet(const DiceSetPtr &set) { WriteDiceSetFile(set); }

bool WriteDiceSetFile(const DiceSetPtr &set)
{
    if (!set) {
        Prompts::MsgBox_vl(QStringLiteral("dice set = nil in DiceSets_WriteSingleDiceSet()"));
        return false;
    }
    // The file was saved anew and its set is being read again: the set it
    // replaces is not written over it.
    if (IsReplacedSet(set)) {
        DropHeldWrite(set);
        return false;
    }
    DropHeldWrite(set); // this write takes the held changes along
    FolderItemPtr target = targetFile(*set);
    if (!target) {
        Prompts::FileDoesNotExistWarning(nullptr, QString());
        return false;
    }
    const QString text = DiceSetFileText(set);
    const QByteArray digest = DiceSetFileSeen::Digest(text.toUtf8());
    // The file holds this very set as this program last saw it, or the set
    // is unchanged here and another copy of the program wrote the file
    // since: writing would change nothing but the file's time, or put an
    // old copy over the other's change.
    if (DiceSetFileSeen::Holds(*set, target, digest))
        return true;
    // The set changed here, and another copy of the program or another
    // window wrote the file since: not written over it unasked.
    if (DiceSetFileSeen::WrittenElsewhere(*set, target) && !MayWriteOver(set, target))
        return false;
    NoteCacheChange();
    Caches::CacheChanged(set->location);
    // A file in the way that this set was not read from gave no set (it is
    // damaged, or of another kind): a copy of it is kept first.
    if (target->Exists() && !(set->HasOwnFile() && set->location->AbsolutePath() == target->AbsolutePath()))
        GlobalModule::KeepBackupCopy(target);
    const bool written = XMLmodule::WriteDocumentText(text, target);
    if (written)
        DiceSetFileSeen::NoteWritten(*set, target, digest);
    set->location = target;
    Caches::CacheChanged(target);
    return written;
}

QString DiceSetFileText(const DiceSetPtr &set)
{
    DiceSets_PrepDiceSetForXMLWrite(set);
    return setText(*set);
}

namespace {

// Whether the document element of the file holds any element; nothing when
// the file is not well-formed XML (the reader has reported it already).
std::optional<bool> holdsElements(const FolderItemPtr &file)
{
    QFile in(file->AbsolutePath());
    QDomDocument doc;
    if (!in.open(QIODevice::ReadOnly) || !XMLmodule::ParseXml(doc, in.readAll()))
        return std::nullopt;
    return !doc.documentElement().firstChildElement().isNull();
}

// Each file of another kind is named once, not at every reload.
void reportNotADiceSet(const FolderItemPtr &file)
{
    static QSet<QString> reported;
    const QString seen = file->AbsolutePath() + u'|' + QString::number(file->Length()) + u'|'
                         + QString::number(file->ModificationDate().totalSeconds());
    if (reported.contains(seen))
        return;
    reported.insert(seen);
    const QString twoLineEnds = Text::EndOfLine() + Text::EndOfLine();
    Prompts::MsgBox_vl(QStringLiteral("Error! The File is not a dice set!") + twoLineEnds
                       + QStringLiteral("The file below, among the dice sets, holds data of another kind. It is "
                                        "not read as a dice set and is left as it is:")
                       + twoLineEnds + file->NativePath());
}

} // namespace

bool IsDiceSetFileToRead(const FolderItemPtr &file)
{
    if (!file || !file->Exists() || !FileNames_PathsModule::UseFile(file))
        return false;
    if (!file->IsReadable()) {
        Prompts::FileNotReadableWarning(file, QString());
        return false;
    }
    return true;
}

DiceSetPtr DiceSets_ReadSingleDiceSetFile(const FolderItemPtr &file)
{
    if (!IsDiceSetFileToRead(file))
        return nullptr;
    // Read without a document object model.
    return DiceSetOfFile(file, XMLmodule::ReadFileElements(file, Variant()), false);
}

DiceSetPtr DiceSetOfFile(const FolderItemPtr &file, const std::vector<std::pair<QString, Variant>> &elements,
                         bool readFailed)
{
    // A file that does not parse (it is reported) gives no set, a well-formed
    // one without objects ("<Root/>") a set of the default content.
    const std::optional<bool> hasElements = readFailed          ? std::nullopt
                                            : elements.empty() ? holdsElements(file)
                                                               : std::optional<bool>(true);
    if (!hasElements)
        return nullptr;
    // A set read from a file of another kind would be written back over it.
    if (!DiceSetFileKind::IsDiceSet(elements, *hasElements)) {
        reportNotADiceSet(file);
        return nullptr;
    }

    DiceSetPtr set = DiceSetClass::NewUnfilled();
    // Not bound to any file yet, so naming moves nothing of the set's own.
    const bool cleaned = set->SetDiceSetName(setNameOfFile(file), true);
    // A file name of only "@" and blanks leaves no set name: moving the file
    // to ".xml" would hide it, so it is left alone and gives no set.
    if (set->DiceSetName().isEmpty())
        return nullptr;
    if (cleaned)
        file->SetName(set->DiceSetName() + kXml); // a failure is not reported: the next load tries again
    set->location = file;
    takeFileValues(elements, *set);
    // A file without a multi-table gets the default sub-tables, but only a
    // multi-table that lacked some of them is written back.
    const bool hadTables = bool(set->tables);
    if (!hadTables)
        set->tables = MultiTableClass::New();
    // What the set would write as read, not the file's own bytes: a file of
    // the same values in another layout (the table editor's save names its
    // elements otherwise) is no change made here, to be written at the quit
    // or over what another copy of the program wrote since.
    {
        QFile in(file->AbsolutePath());
        if (in.open(QIODevice::ReadOnly))
            DiceSetFileSeen::NoteRead(*set, file, in.readAll(), [&set] { return setText(*set); });
    }
    // Now bound: a name with text after its ".xml" moves the file to name + ".xml".
    set->SetDiceSetName(setNameOfFile(file), true);
    if (set->PostReadFromXML() && hadTables)
        DiceSets_WriteSingleDiceSet(set);
    return set;
}

void DiceSets_PrepDiceSetForXMLWrite(const DiceSetPtr &set)
{
    if (set)
        DiceSets_PrepDiceSetForXMLWrite(set->Table_Variables());
}

void DiceSets_PrepDiceSetForXMLWrite(const TablePtr &variables)
{
    if (!variables)
        return;
    const QList<Variant> keys = variables->Keys();
    for (const Variant &keyValue : keys) {
        const QString key = keyValue.toString();
        const QString trimmed = Text::Trim(key);
        if (trimmed == key)
            continue;
        const Variant value = variables->ValueForKey(key, QString());
        const int row = variables->AppendRow(true);
        variables->SetValueForKey_ByKeyPos(row, trimmed, kVariableName);
        variables->SetValueForKey_ByKeyPos(row, value, kVariableValue);
        const int old = variables->GetRowNumber(key, 0);
        if (old >= 0)
            variables->RemoveRow(old);
    }
}

void DiceSets_SizeButtonTable(int lastRow)
{
    TablePtr buttons = DiceSets_CurButtons();
    if (!buttons)
        return;
    const int columns = int(ButtonColumns().size());
    if (buttons->NumColumns() < columns)
        buttons->Resize(buttons->NumRows(), columns);
    while (buttons->thisTable.rowBound() < lastRow && buttons->thisTable.appendRow()) {
    }
    for (int row = 0; row < buttons->NumRows(); ++row)
        for (int column = 0; column < columns; ++column)
            if (buttons->thisTable.at(row, column).isNil())
                buttons->thisTable.set(row, column, QString());
}

void VersionUpdate_DiceSetColumns(const DiceSetPtr &set)
{
    TablePtr buttons = set ? set->Table_Buttons() : nullptr;
    if (!buttons)
        return;
    bool changed = false;
    if (buttons->NumColumns() < 6) {
        for (const QString &column : UpgradeStyleColumns())
            buttons->AddColumn(column);
        changed = true;
    }
    if (buttons->NumColumns() < 12) {
        for (const QString &event : UpgradeEventColumns()) {
            buttons->AddColumn(event);
            if (BaseXMLObjPtr script = DiceScripts::NewScript())
                buttons->SetColumnData(buttons->NumColumns() - 1, script);
        }
        changed = true;
    }
    if (changed)
        DiceSets_WriteSingleDiceSet(set);
}

void VersionUpdate_SetScriptColumn(const DiceSetPtr &set)
{
    TablePtr scripts = set ? set->Table_Scripts() : nullptr;
    if (!scripts) {
        GlobalModule::xERROR(QStringLiteral("Cache_DiceSets.VersionUpdate_SetScriptColumn: t was Nil!"));
        return;
    }
    if (DiceScripts::IsScript(scripts->thisTable.at(0, 1)))
        return;
    // Without the script runtime there is nothing to turn the values into.
    if (!DiceScripts::NewScript())
        return;
    for (int row = 0; row < scripts->NumRows(); ++row) {
        const Variant cell = scripts->thisTable.at(row, 1);
        if (DiceScripts::IsScript(cell))
            continue;
        BaseXMLObjPtr script = DiceScripts::NewScript();
        // An older file kept the script's source as text: carry it over.
        if (cell.isString())
            DiceScripts::SetScriptText(script, cell.toString());
        scripts->SetValueForKey_ByRowCol(row, Variant(script), 1);
    }
    DiceSets_WriteSingleDiceSet(set);
}

} // namespace Cache_DiceSets
