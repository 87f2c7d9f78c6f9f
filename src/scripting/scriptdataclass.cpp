/*
 * Holds a user script as keyed values that are saved with it, joins its libraries in front of it,
 * and guards its running and saving. GetScriptWithLibraries builds the text to compile together
 * with a map of block starts, which lets an error line be traced back to its source. Run checks
 * the required version before it hands the script on, and may rewrite the script's file
 * afterwards. The stored context decides about the header: dice-roll scripts lose theirs on
 * writing, so code that reads the header has to cope with null.
 */
#include "scripting/scriptdataclass.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "model/classtags.h"
#include "model/generalinfoclass.h"
#include "model/stringmanipulation.h"
#include "model/versioninfoclass.h"
#include "model/vl_datanotifier.h"
#include "platform/text.h"
#include "scripting/scriptinghooks.h"
#include "scripting/scriptsmodule.h"

namespace {
const QString kScript = QStringLiteral("Script");
const QString kLibraries = QStringLiteral("Librariers"); // stored files carry this spelling
const QString kContextData = QStringLiteral("ContextData");
const QString kGeneralInfo = QStringLiteral("GeneralInfo");

// The row the class-tag test order gives "ScriptFileClass".
constexpr int kScriptTagOrder = 21;

// An empty context counts as unknown.
bool isKnownContext(const QString &context)
{
    return Text::Equals(context, ScriptDataClass::kContextDiceRoll) || Text::Equals(context, ScriptDataClass::kContextMenu);
}

QString currentVersionString() { return VersionInfoClass().ToVersionString(); }
} // namespace

const QString ScriptDataClass::kMasterLibraryName = QStringLiteral("DI Duvido Doredu Voverev");
const QString ScriptDataClass::kThisScript = QStringLiteral("ThisScript");
const QString ScriptDataClass::kContextDiceRoll = QStringLiteral("DiceRoll");
const QString ScriptDataClass::kContextMenu = QStringLiteral("Menu");

// A new script gets empty text, a fresh header and no libraries, whatever its context. The run
// context stays empty until setMContextRun or SetFromString sets it.
ScriptDataClass::ScriptDataClass(const QString &context, const Variant &parent)
    : BaseXMLObj(parent), mLibraryLocations(std::make_shared<Dictionary>())
{
    SetValue(kScript, QString());
    SetValue(kGeneralInfo, Variant(newHeader()));
    SetValue(kLibraries, Variant(std::make_shared<VariantListClass>()));
    setMContextData(context);
}

ScriptDataPtr ScriptDataClass::New(const QString &context, const Variant &parent)
{
    return std::make_shared<ScriptDataClass>(context, parent);
}

void ScriptDataClass::RegisterClassTag()
{
    // A script made from its class tag starts as a dice-roll script, the same default that
    // FromXML_Post applies when no context was read.
    XMLmodule::RegisterClassTag<ScriptDataClass>(QStringLiteral("ScriptFileClass"), kScriptTagOrder,
                                                 [](const Variant &parent) -> ObjectPtr {
                                                     return New(kContextDiceRoll, parent);
                                                 });
}

GeneralinfoPtr ScriptDataClass::newHeader()
{
    auto header = std::make_shared<GeneralinfoClass>();
    header->FileType = QStringLiteral("ScriptFile");
    header->cacheType = -1;
    header->OpenContent = true;
    header->Version = 0;
    header->RequiredVersion = currentVersionString();
    return header;
}

// --- Values -------------------------------------------------------------------------

QString ScriptDataClass::mScriptText() const { return HasKey(kScript) ? Value(kScript).toString() : QString(); }
void ScriptDataClass::setMScriptText(const QString &text) { SetValue(kScript, text); }

QStringList ScriptDataClass::mLibraries() const
{
    // A missing key or a value of another type gives an empty list. The result is a copy, so a
    // change reaches the script only through setMLibraries.
    QStringList names;
    if (const auto list = HasKey(kLibraries) ? Value(kLibraries).as<VariantListClass>() : nullptr)
        for (const Variant &item : list->ListData)
            names.append(item.toString());
    return names;
}

void ScriptDataClass::setMLibraries(const QStringList &names)
{
    auto list = std::make_shared<VariantListClass>();
    list->AppendArray(names);
    SetValue(kLibraries, Variant(list));
}

QString ScriptDataClass::mContextData() const
{
    return HasKey(kContextData) ? Value(kContextData).toString() : QString();
}

void ScriptDataClass::setMContextData(const QString &context)
{
    if (isKnownContext(context)) {
        // Stored with the letter case it came in, so later comparisons must ignore case, as
        // isDiceRollStored does.
        SetValue(kContextData, context);
        return;
    }
    GlobalModule::xERROR_LogOnly(QStringLiteral("ScriptDataClass.mContextData.Set : Unknown context - ") + context);
    SetValue(kContextData, kContextMenu);
}

GeneralinfoPtr ScriptDataClass::mGeneralInfo() const
{
    // Null once a dice-roll script was prepared for writing, since ToXML_Pre and WriteToFile_Pre
    // put an empty value in the header's place.
    return HasKey(kGeneralInfo) ? Value(kGeneralInfo).as<GeneralinfoClass>() : nullptr;
}

void ScriptDataClass::setMContextRun(const QString &context)
{
    if (isKnownContext(context)) {
        pContext = context;
        return;
    }
    GlobalModule::xERROR_LogOnly(QStringLiteral("ScriptDataClass.mContext.Set : Unknown context - ") + context);
    pContext = kContextMenu;
}

void ScriptDataClass::SetFromString(const QString &text, const QString &context)
{
    // The run context and the stored context get the same value here; libraries and header stay as
    // they were.
    setMScriptText(text);
    setMContextRun(context);
    setMContextData(context);
}

bool ScriptDataClass::isDiceRollStored() const { return Text::Equals(mContextData(), kContextDiceRoll); }

// --- Joining -------------------------------------------------------------------------

QString ScriptDataClass::GetScriptWithLibraries(const DictionaryPtr &lineMapIn)
{
    DictionaryPtr lineMap = lineMapIn;
    // A null argument marks the outermost call. Its new map becomes the member at once and is
    // filled while joining; inner calls pass a map of their own, so a library's mLibraryLocations
    // is left alone.
    if (!lineMap) {
        lineMap = std::make_shared<Dictionary>();
        mLibraryLocations = lineMap;
    }
    // An entry of -1 means the name is taken but has no place in the text. Entering the script's
    // own name this way keeps a library that lists this script from joining it again.
    if (!mName.isEmpty())
        lineMap->setValue(mName, qint32(-1));

    QString text;
    const QString eol = Text::EndOfLine();
    for (const QString &name : mLibraries()) {
        // Listed twice, already joined inside an earlier library, the script
        // itself, or still being joined further out (a cycle): skipped.
        if (lineMap->hasKey(name))
            continue;
        if (Text::Equals(name, kMasterLibraryName)) {
            if (text.isEmpty()) {
                lineMap->setValue(name, qint32(1));
                text = ScriptsModule::getMasterScriptLibrary();
            } else {
                lineMap->setValue(name, qint32(StringManipulation::NumberOfLines(text) + 2));
                text += eol + ScriptsModule::getMasterScriptLibrary();
            }
            continue;
        }
        // Marked before loading, so a library that can't be found stays at -1 and is not looked up
        // a second time during this joining.
        lineMap->setValue(name, qint32(-1));
        const ScriptDataPtr library = ScriptsModule::GetScript_FromFile(name, true, Variant());
        if (!library)
            continue;
        const int before = text.isEmpty() ? 0 : StringManipulation::NumberOfLines(text);
        if (!text.isEmpty())
            text += eol;
        // The inner joining writes its own entries relative to its own text;
        // shift them to lines of the whole.
        auto inner = std::make_shared<Dictionary>();
        // Names known so far are handed on as -1, which makes the inner joining skip libraries
        // that already stand in the text or are still open further out. Their real starts are left
        // out because inner values count from the library's own first line.
        for (int i = 0; i < lineMap->count(); ++i)
            inner->setValue(lineMap->key(i), qint32(-1));
        library->mName = name;
        const QString joined = library->GetScriptWithLibraries(inner);
        text += joined;
        for (int i = 0; i < inner->count(); ++i) {
            const QString key = inner->key(i);
            if (lineMap->hasKey(key) && !Text::Equals(key, name))
                continue;
            const int start = inner->valueAt(i).toInteger();
            if (Text::Equals(key, kThisScript))
                lineMap->setValue(name, qint32(before + start));
            else if (!Text::Equals(key, name))
                lineMap->setValue(key, qint32(start < 0 ? -1 : before + start));
        }
    }
    if (!text.isEmpty()) {
        lineMap->setValue(kThisScript, qint32(StringManipulation::NumberOfLines(text) + 1));
        text += eol;
    } else {
        lineMap->setValue(kThisScript, qint32(1));
    }
    return text + mScriptText();
}

// --- Running and checks ------------------------------------------------------------------

QString ScriptDataClass::GetRequiredVersion_AsString() const
{
    // Without a header the script counts as made for the running version, so RequiredVersionIsMet
    // passes it.
    const GeneralinfoPtr header = mGeneralInfo();
    return header ? header->RequiredVersion : currentVersionString();
}

void ScriptDataClass::UpdateRequiredVersionToCurrent()
{
    if (const GeneralinfoPtr header = mGeneralInfo())
        header->RequiredVersion = currentVersionString();
}

bool ScriptDataClass::RequiredVersionIsMet() const
{
    const QString required = GetRequiredVersion_AsString();
    if (Text::Trim(required).isEmpty())
        return true;
    VersionInfoClass running;
    VersionInfoClass wanted;
    wanted.FromVersionString(required);
    // Equal versions pass; only a script that wants a later version than the running one fails.
    return wanted.Compare(running) <= 0;
}

bool ScriptDataClass::Run(const QString &name, const FolderItemPtr &file, const DictionaryPtr &parameters)
{
    mName = name;
    const bool met = RequiredVersionIsMet();
    if (!met) {
        // The question waits in an event loop of its own, which must not run
        // inside a paint: the painted button and its painter could be gone
        // when it ends.
        if (ScriptsModule::IsPainting()) {
            GlobalModule::xERROR(QStringLiteral("A paint script can not run ") + name
                                 + QStringLiteral(", a script made for a later version."));
            return false;
        }
        // The pause covers the question only; it ends with this block, before the script runs.
        ScriptsModule::RunClockPause pause;
        if (!Prompts::PromptRunScript(file != nullptr))
            return false;
    }
    // Holding a shared pointer keeps the script alive for the length of the run, even if its owner
    // lets go of it meanwhile.
    const ScriptDataPtr self = std::static_pointer_cast<ScriptDataClass>(selfPointer());
    const bool result = ScriptsModule::RunScript(self, parameters);
    // With met false, this point is reached only after the user agreed. The requirement is then
    // lowered to the running version and saved, so this version passes the check next time. After
    // a compile error, or without a file, the header stays as it is.
    if (result && !met && file) {
        UpdateRequiredVersionToCurrent();
        WriteToFile(file);
    }
    return result;
}

bool ScriptDataClass::Verify(const QString &kind, bool report)
{
    // An unknown kind is reported and passes without a search.
    if (!Text::Equals(kind, QStringLiteral("Paint"))) {
        GlobalModule::xERROR(QStringLiteral("ScriptClass_Master.Verify : unkonwn verify type - ") + kind);
        return true;
    }
    static const QStringList names = {
        QStringLiteral("SetButtonName"),  QStringLiteral("SetButtonRoll"),       QStringLiteral("SetCounterValue"),
        QStringLiteral("RefreshButton"),  QStringLiteral("SetCounterResetRoll"), QStringLiteral("SetButtonUpArrow"),
        QStringLiteral("SetButtonStyle"), QStringLiteral("SetButtonDownArrow"),  QStringLiteral("SetButtonColor")};
    // The answer does not depend on report, which only switches the message. When several of the
    // names occur, the message carries the one that comes first in this list, not first in the
    // script.
    const QString found = DoesScriptContainsMethod(names);
    if (found.isEmpty())
        return true;
    if (report)
        GlobalModule::xERROR(QStringLiteral("Paint Event Script has an unallowed method : ") + found
                             + QStringLiteral(". Remove this method from the paint event."));
    return false;
}

QString ScriptDataClass::DoesScriptContainsMethod(const QStringList &names) const
{
    // Searches the script's own text, without its libraries, for the bare characters of a name, so
    // a match inside a comment or a longer word counts too.
    const QString text = mScriptText();
    for (const QString &name : names)
        if (Text::Contains(text, name))
            return name;
    return QString();
}

// --- Writing and reading -----------------------------------------------------------------

void ScriptDataClass::ToXML_Pre()
{
    if (isDiceRollStored())
        SetValue(kGeneralInfo, Variant());
}

void ScriptDataClass::WriteToFile_Pre(const FolderItemPtr &file)
{
    if (isDiceRollStored()) {
        SetValue(kGeneralInfo, Variant());
        return;
    }
    GeneralinfoPtr header = mGeneralInfo();
    // The header can be gone when the script was last written as a dice-roll script and has since
    // become a menu script. The new one requires the running version.
    if (!header) {
        header = newHeader();
        SetValue(kGeneralInfo, Variant(header));
    }
    header->GetMyDataSet(file);
}

DictionaryPtr ScriptDataClass::OptionalWrite()
{
    DictionaryPtr mask = OptionWriteDefaults();
    if (!mask) {
        GlobalModule::xERROR(QStringLiteral("ScriptDataClass.OptionalWrite : retD = Nil from OptionWriteDefaults()"));
        return nullptr;
    }
    // True for a menu script, false for a dice-roll script, whose context FromXML_Post supplies
    // when none was read. The two defaults have to change together.
    mask->setValue(kContextData, Variant(!isDiceRollStored()));
    return mask;
}

void ScriptDataClass::FromXML_Post()
{
    if (mContextData().isEmpty())
        setMContextData(kContextDiceRoll);
}
