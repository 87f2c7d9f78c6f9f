/*
 * Answers the expression engine's requests for the current dice set, directives, templates,
 * variables and temporary variable sets. With VL_DICE_HAS_SETS the calls go on to the dice-set,
 * directive and temporary-variable caches; without it the same functions work from fixed defaults
 * or do nothing, so callers need no condition of their own. Both builds share gSetAsItWas, which
 * overrides the name of the current set while a CurrentSetAsItWas lives.
 */
#include "dice/eval/evalservices_p.h"

#include "dice/eval/basecalcclass.h"
#include "dice/eval/dicemodule.h"
#include "platform/text.h"
#include "tables/tableclass.h"

#include <utility>

#if VL_DICE_HAS_SETS
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/cache_directives.h"
#include "dice/sets/cache_tempvariables.h"
#include "dice/sets/dicesetvariableaccess.h"
#include "dice/sets/variablewrites.h"
#include "platform/clock.h"
#include "platform/dictionary.h"
#endif

namespace EvalServices {

namespace {
// Null when no override is in force. It points at the string given to the guard and owns nothing.
const QString *gSetAsItWas = nullptr;
}

// Only the address of name is kept, so that string must outlive the guard. Each guard remembers
// the pointer it replaced, so guards may nest as long as they end in reverse order.
CurrentSetAsItWas::CurrentSetAsItWas(const QString &name) : mBefore(std::exchange(gSetAsItWas, &name)) {}
CurrentSetAsItWas::~CurrentSetAsItWas() { gSetAsItWas = mBefore; }

#if VL_DICE_HAS_SETS

QString CurrentDiceSet() { return gSetAsItWas ? *gSetAsItWas : Cache_DiceSets::DiceSets_CurDiceSetString(); }
const QString &CurrentDiceSetName() { return gSetAsItWas ? *gSetAsItWas : Cache_DiceSets::DiceSets_CurDiceSetName(); }
void ResetVariables() { Cache_DiceSets::DiceSets_Variables_Reset(); }
void LoadDirectives()
{
    // Every roll asks, but the file is looked at no more than once a second:
    // a hand edit shows on the next roll after that, and the program's own
    // writes reach the cache at once (it is told of them).
    static qint64 lastCheck = 0;
    static bool checked = false;
    const qint64 now = Clock::ticks();
    // With lastCheck 1000, a call at 1059 returns here and one at 1060 loads. A clock that has
    // gone backwards also loads, as does a cache without its general info, whatever the time.
    if (checked && now >= lastCheck && now - lastCheck < 60 && Cache_Directives::cache_Directives_GenInfo())
        return;
    checked = true;
    lastCheck = now;
    Cache_Directives::LoadCache_Directives();
}
TablePtr DefaultDirectives() { return Cache_Directives::Directives_GetDefault(); }
TablePtr BlankDirectives() { return Cache_Directives::Directives_GetBlank(); }

void SetDirectiveValue(const TablePtr &table, const QString &name, const QString &value, const Variant &node)
{
    Cache_Directives::Directives_SetDirectiveValue(table, name, value, node);
}

void HoldVariableWrites() { Cache_DiceSets::HoldVariableWrites(); }
void EndHoldingVariableWrites() { Cache_DiceSets::EndHoldingVariableWrites(); }

int AddTempSet()
{
    return Cache_TempVariables::AddEmptySet();
}

void RemoveTempSet(int id) { Cache_TempVariables::RemoveSet(id); }

QString TemplateText(const QString &diceSet, const QString &name)
{
    // The set asked for comes first. A missing set or an empty template falls through to the
    // global set, so an empty template can't hide a global one.
    for (const QString &setName : {diceSet, QStringLiteral("Global Dice Set")}) {
        if (const DiceSetPtr set = Cache_DiceSets::DiceSets_GetDiceSet(setName)) {
            const QString text = set->GetTemplate(name);
            if (!text.isEmpty())
                return text;
        }
    }
    return QString();
}

int AddTemplateVarSet(const QString &templateText) { return Cache_TempVariables::AddTemplateVarSet(templateText); }

StyledTextPtr LoadTemplateStyledText(const QString &templateText, int setID, const QString &diceSet,
                                     const TablePtr &directives, const FontInfoPtr &font)
{
    return Cache_TempVariables::LoadTemplateStyledText(templateText, setID, diceSet, true, directives, font);
}

void SetVariableValue(const QString &diceSet, const QString &name, const BaseXMLObjPtr &roll)
{
    Cache_DiceSets::DiceSets_SetVariableValue(diceSet, name, roll, true);
}

#else

namespace {

const QString kSort = QStringLiteral("Sort");
const QString kSortMulti = QStringLiteral("SortMulti");

// Brings a sort value to one of three spellings: "a" gives Ascending, while empty, "n", "u" or
// "unsorted" gives None. Whatever is not recognised ends as Descending, so "xyz" sorts downwards.
QString normalisedSort(const QString &value)
{
    for (const char *kept : {"None", "Descending", "Ascending"})
        if (Text::Equals(value, QLatin1String(kept)))
            return QLatin1String(kept);
    if (Text::Equals(value, QStringLiteral("a")))
        return QStringLiteral("Ascending");
    if (value.isEmpty() || Text::Equals(value, QStringLiteral("n")) || Text::Equals(value, QStringLiteral("u"))
        || Text::Equals(value, QStringLiteral("unsorted")))
        return QStringLiteral("None");
    return QStringLiteral("Descending");
}

} // namespace

QString CurrentDiceSet() { return CurrentDiceSetName(); }
const QString &CurrentDiceSetName()
{
    // Static because a reference to it is returned.
    static const QString name = QStringLiteral("Default Set");
    return gSetAsItWas ? *gSetAsItWas : name;
}
void ResetVariables() {}
void LoadDirectives() {}

TablePtr DefaultDirectives()
{
    // Built on the first call and then shared: a change made through the returned pointer shows to
    // every later caller. BlankDirectives makes a new table each time.
    static const TablePtr table = BlankDirectives();
    return table;
}

TablePtr BlankDirectives()
{
    TablePtr table = TableClass::New(1, 2);
    table->SetColumnName(0, QStringLiteral("Directive"));
    table->SetColumnName(1, QStringLiteral("Value"));
    table->SetValueForKey_ByRowCol(0, QString(), 0);
    table->SetValueForKey_ByRowCol(0, QString(), 1);
    table->SetValueForKey(kSort, QStringLiteral("Descending"), QString());
    table->SetValueForKey(kSortMulti, QStringLiteral("None"), QString());
    return table;
}

void SetDirectiveValue(const TablePtr &table, const QString &name, const QString &value, const Variant &node)
{
    // Only the name is trimmed; the value is passed on as given.
    const QString directive = Text::Trim(name);
    if (Text::Equals(directive, QStringLiteral("DoNotSend"))) {
        // Needs neither table nor node, and the value is not read.
        DICE::gDoNotSend().StartUpdating();
    } else if (Text::Equals(directive, QStringLiteral("Template"))) {
        // Takes effect only when node holds a BaseCalcClass and the value is more than blanks.
        if (const auto calc = node.as<BaseCalcClass>(); calc && !Text::Trim(value).isEmpty())
            calc->AddTemplate(value);
    } else if (table && (Text::Equals(directive, kSort) || Text::Equals(directive, QStringLiteral("SortRoll")))) {
        // "SortRoll" is stored under "Sort" too, so the later of the two wins.
        table->SetValueForKey(kSort, normalisedSort(value), QString());
    } else if (table && Text::Equals(directive, kSortMulti)) {
        table->SetValueForKey(kSortMulti, normalisedSort(value), QString());
    }
}

void HoldVariableWrites() {}
void EndHoldingVariableWrites() {}

int AddTempSet()
{
    // Ids start at 1 and are not handed out again after RemoveTempSet, so none meets the -1 of
    // AddTemplateVarSet.
    static int next = 0;
    return ++next;
}

void RemoveTempSet(int id) { Q_UNUSED(id); }
QString TemplateText(const QString &, const QString &) { return QString(); }
int AddTemplateVarSet(const QString &) { return -1; }

StyledTextPtr LoadTemplateStyledText(const QString &templateText, int, const QString &, const TablePtr &,
                                     const FontInfoPtr &)
{
    // The whole template becomes a single run, its text unchanged; set, directives and font play
    // no part.
    StyledTextPtr text = StyledText::create();
    text->AppendStyleRun(StyleRun(templateText));
    return text;
}

void SetVariableValue(const QString &, const QString &, const BaseXMLObjPtr &)
{
    // The roll itself is not kept in this build; only the set-variable state is told.
    DICE::gDidSetVariable().StartUpdating();
}

#endif

} // namespace EvalServices
