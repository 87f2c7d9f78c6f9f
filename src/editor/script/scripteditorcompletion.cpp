// The pane's language knowledge: the syntax definition and the completion
// words of the shipped data set, and the rule by which Tab completes.
#include "editor/script/scripteditor_container.h"

#include "core/globalmodule.h"
#include "editor/autocompleteoptions.h"
#include "editor/gapbuffer.h"
#include "editor/patrie.h"
#include "editor/widgets/codeeditfield.h"
#include "model/stringmanipulation.h"
#include "model/variantlistclass.h"
#include "platform/text.h"
#include "scripting/scriptdataclass.h"
#include "storage/datafolders.h"
#include "storage/filelookup.h"
#include "storage/tablefiles.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"
#include "ui/shell/modifierkeys.h"

#include <QSet>

namespace {

// Feeds the editor from two data files: one method loads the colouring rules, another fills the
// trie pAutocomplete with the first-column words of the tables that suit the script's data
// context. The set-up methods therefore assign mScriptData before they call SetupAutoComplete.
// While the user types, the prefix lookup reads that same trie, and a separate test decides
// whether a Tab asks for completion at all. Failures to load are reported through xERROR and leave
// the editor without the feature in question.
const QString kMainData = QStringLiteral("Main_Data");

// Whether the table of that name is read for a script of that context; the
// last two names need the script, the first two are always read.
enum class TableUse { Never, Always, IfMenu, IfDiceRoll };

// A name not listed here gives Never, so a table added to the data file contributes no words until
// it is named in this function.
TableUse useOf(const QString &name)
{
    if (Text::Equals(name, QStringLiteral("RB_Master_List")) || Text::Equals(name, QStringLiteral("All_Scripts_List")))
        return TableUse::Always;
    if (Text::Equals(name, QStringLiteral("General_Script_List")))
        return TableUse::IfMenu;
    if (Text::Equals(name, QStringLiteral("From_Inside_Roll_Script_List")))
        return TableUse::IfDiceRoll;
    return TableUse::Never;
}

} // namespace

HighlightDefinitionPtr ScriptEditor_Container::LoadSyntaxDefinition()
{
    // A missing folder and a missing child both end as a null f, so the first check below covers
    // the two cases.
    const FolderItemPtr folder = FileNames_PathsModule::MiscDataFolder(kMainData);
    const FolderItemPtr f = folder ? folder->Child(QStringLiteral("ScriptSyntax.xml")) : nullptr;
    if (!f) {
        GlobalModule::xERROR(QStringLiteral("ScriptEditor_Container.LoadSyntaxDefinition: f was nil!"));
        return nullptr;
    }
    if (!f->Exists()) {
        GlobalModule::xERROR(QStringLiteral("ScriptEditor_Container.LoadSyntaxDefinition: f did not exist!"));
        return nullptr;
    }
    // The definition is handed out only after the load succeeded; a caller gets either a loaded
    // object or null, not a half-filled one.
    auto definition = std::make_shared<HighlightDefinition>();
    if (!definition->loadFromFile(f->AbsolutePath())) {
        GlobalModule::xERROR(
            QStringLiteral("ScriptEditor_Container.LoadSyntaxDefinition: Error Loading Syntax Defninition File!"));
        return nullptr;
    }
    return definition;
}

// Words are only added here, so the trie keeps what an earlier call put in. A script whose data
// context is kContextMenu gets the words of RB_Master_List, All_Scripts_List and
// General_Script_List, while From_Inside_Roll_Script_List is skipped.
void ScriptEditor_Container::SetupAutoComplete()
{
    // Shipped in Main_Data; an earlier start-up migration of the data folder
    // may have moved it into User_Data.
    const FolderItemPtr f = FileNames_PathsModule::vl_GetFileFromDataSets(
        FileNames_PathsModule::MainAndUserDataSetNames(), QStringLiteral("ScriptsAutoCompleteList.xml"),
        QStringLiteral("TableData"));
    if (!f) {
        GlobalModule::xERROR(QStringLiteral("ScriptEditor_Container.SetupAutoComplete: f was nil!"));
        return;
    }
    MultiTablePtr mt;
    GeneralinfoPtr header;
    if (!FileNames_PathsModule::ReadMultiTable(f, mt, header, Variant())) {
        GlobalModule::xERROR(QStringLiteral(
            "ScriptEditor_Container.SetupAutoComplete: Error reading the ScriptsAutoCompleteList.xml file!"));
        return;
    }
    if (!mt) {
        GlobalModule::xERROR(QStringLiteral("ScriptEditor_Container.SetupAutoComplete: mt was Nil!"));
        return;
    }
    const VariantListPtr tables = mt->Tables();
    // A null table list is swapped for an empty one, so the loop simply does not run and the trie
    // stays as it was.
    for (const Variant &item : tables ? tables->ListData : QList<Variant>()) {
        const auto table = item.as<TableClass>();
        if (!table) {
            GlobalModule::xERROR(QStringLiteral("ScriptEditor_Container.SetupAutoComplete: Not a TableClass!"));
            continue;
        }
        const TableUse use = useOf(table->Name);
        if (use == TableUse::Never)
            continue;
        // The script is needed only for tables tied to a context. Without one the method stops at
        // the first such table, and words added from earlier tables stay.
        if (use != TableUse::Always) {
            if (!mScriptData) {
                GlobalModule::xERROR(QStringLiteral("ScriptEditor_Container.SetupAutoComplete: mScriptData was nil!"));
                return;
            }
            const QString wanted =
                use == TableUse::IfMenu ? ScriptDataClass::kContextMenu : ScriptDataClass::kContextDiceRoll;
            if (!Text::Equals(mScriptData->mContextData(), wanted))
                continue;
        }
        // The trie is created when the first table qualifies. If none does, the pointer stays
        // null, which the prefix lookup answers with null options.
        if (!pAutocomplete)
            pAutocomplete = std::make_shared<PaTrie>();
        // The set is new for each table and holds trimmed words, so a word repeated within one
        // column is added once, with or without spaces around it.
        QSet<QString> seen;
        for (const Variant &value : table->ValuesForColumn(0)) {
            const QString word = value.toString().trimmed();
            if (seen.contains(word))
                continue;
            pAutocomplete->addKey(word, Variant());
            seen.insert(word);
        }
    }
}

std::shared_ptr<AutocompleteOptions> ScriptEditor_Container::ScriptEF_AutocompleteOptionsForPrefix(const QString &prefix)
{
    if (!pAutocomplete)
        return nullptr;
    auto options = std::make_shared<AutocompleteOptions>();
    options->Prefix = prefix;
    QString longest;
    // The call fills longest as well as returning the words, so it has to come before longest is
    // copied into the options.
    options->Options = pAutocomplete->wordsForPrefix(prefix, longest);
    options->LongestCommonPrefix = longest;
    return options;
}

// Tab right after a typed word such as "pri" completes when words are on offer; Tab at the start
// of a line or after a space does not.
bool ScriptEditor_Container::ScriptEF_ShouldTriggerAutocomplete(const QString &key, bool optionsAvailable)
{
    if (key != QStringLiteral("\t"))
        return false;
    const int caret = ScriptEF->CaretPos();
    // At the start of a line the character before the caret is not part of this line. Leaving here
    // also keeps caret - 1 from going below zero at the start of the text.
    if (caret <= ScriptEF->CharPosAtLineNum(ScriptEF->LineNumAtCharPos(caret)))
        return false;
    // One character is enough: no copy of the whole text per Tab.
    const QString before = ScriptEF->TextStorage()->getText(caret - 1, 1);
    if (before.isEmpty() || StringManipulation::IsWhiteSpace(before))
        return false;
    if (!optionsAvailable)
        return false;
    // Holding Option turns completion down even though words are available.
    return !ModifierKeys::OptionDown();
}
