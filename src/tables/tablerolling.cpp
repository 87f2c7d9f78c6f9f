/*
 * Resolves a table name to a table and hands the roll to the multi-table or single table behind
 * it. A roll by name finds the table in the cache or through the file look-up, then continues as a
 * roll by table value. Both share one module-wide state, which scope objects restore on return, so
 * rolls may nest.
 */
#include "tables/tablerolling.h"

#include "core/globalmodule.h"
#include "model/basexmlobj.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"

namespace TableRolling {

namespace {

// The depth is counted apart from the stack because a roll by name pushes its file twice, once in
// each roll function, yet counts as one level.
struct RollingState {
    QStringList stack;
    DictionaryPtr cache = std::make_shared<Dictionary>();
    int depth = 0; // table rolls under way, nested
};

RollingState &state()
{
    static RollingState s;
    return s;
}

// Brings the stack, and with it the cache, back to where they stood when the
// scope began, however the roll inside it ends.
class ParentTableScope
{
public:
    // The size is taken before the push. Entered at size 2, the scope grows the stack to 3, and
    // its destructor pops until 2 is left.
    ParentTableScope(const QString &fileName, const Variant &table) : mDepth(state().stack.size())
    {
        ParentTable_Start(fileName, table);
    }
    ~ParentTableScope()
    {
        while (state().stack.size() > mDepth)
            ParentTable_End();
    }
    ParentTableScope(const ParentTableScope &) = delete;
    ParentTableScope &operator=(const ParentTableScope &) = delete;

private:
    qsizetype mDepth;
};

class RollDepthScope
{
public:
    RollDepthScope() { ++state().depth; }
    ~RollDepthScope() { --state().depth; }
    // A copy would count down a second time for a single count up.
    RollDepthScope(const RollDepthScope &) = delete;
    RollDepthScope &operator=(const RollDepthScope &) = delete;
};

BaseXMLObjPtr emptyRoll(const TablePtr &directives, const Variant &parent)
{
    Tables::RollEngine *engine = Tables::InstalledRollEngine();
    return engine ? engine->NewRoll(directives, parent) : nullptr;
}

} // namespace

void Initialize()
{
    // The depth is left alone, since each live RollDepthScope still counts it down.
    state().stack.clear();
    state().cache = std::make_shared<Dictionary>();
}

const QStringList &ParentTableStack() { return state().stack; }

const Dictionary &TableCache() { return *state().cache; }

void ParentTable_Start(const QString &fileName, const Variant &table)
{
    state().stack.append(fileName);
    state().cache->setValue(fileName, table);
}

void ParentTable_End()
{
    if (!state().stack.isEmpty())
        state().stack.removeLast();
    // With B rolled inside A, ending B keeps both tables cached; ending A empties the stack and
    // drops them.
    if (state().stack.isEmpty())
        state().cache = std::make_shared<Dictionary>();
}

// Cuts after the last separator of either kind: "a\b/gems.xml" gives "gems.xml", and a name ending
// in a separator gives an empty one.
QString PlainTableFileName(const QString &name)
{
    const qsizetype cut = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    QString plain = name.mid(cut + 1);
    // NULs go before the dot test, so a ".." with a NUL inside is caught too.
    plain.remove(QChar(0));
    if (plain == QLatin1String(".") || plain == QLatin1String(".."))
        return {};
    return plain;
}

// The resolved plain name is handed back through fileName, and the caller pushes it on the stack.
// A cache hit leaves header untouched.
Variant GetRollTable(QString &fileName, GeneralinfoPtr &header, const Variant &parent)
{
    if (fileName.isEmpty() && !state().stack.isEmpty())
        fileName = state().stack.last();
    fileName = PlainTableFileName(fileName);
    // Asked before the empty-name test, because a table rolled on by value may be cached under an
    // empty name.
    if (state().cache->hasKey(fileName))
        return state().cache->value(fileName);
    if (fileName.isEmpty())
        return {};
    return Tables::LookUpTableFile(fileName, header, parent);
}

BaseXMLObjPtr RollOnTableByName_RollClass(const QString &fileName, const QString &subTableName,
                                          const QString &diceSet, const TablePtr &directives,
                                          const VariantListPtr &options)
{
    QString resolved = fileName;
    GeneralinfoPtr header;
    const Variant table = GetRollTable(resolved, header, Variant());
    if (table.isNil())
        return emptyRoll(directives, Variant());
    ParentTableScope scope(resolved, table);
    return RollOnTableByTable_RollClass(table, subTableName, resolved, diceSet, directives, options);
}

BaseXMLObjPtr RollOnTableByTable_RollClass(const Variant &table, const QString &subTableName,
                                           const QString &fileName, const QString &diceSet,
                                           const TablePtr &directives, const VariantListPtr &options)
{
    if (table.isNil())
        return nullptr;
    // Tested before anything is counted or pushed here: 64 nested rolls run, and the 65th finds a
    // depth of 64 and is refused.
    if (state().depth >= kMaxRollDepth) {
        GlobalModule::xERROR(QStringLiteral("Tables roll on each other more than %1 levels deep in "
                                            "TableRolling.RollOnTableByTable_RollClass() - table \"%2\"")
                                 .arg(kMaxRollDepth)
                                 .arg(fileName));
        return emptyRoll(directives, Variant());
    }
    RollDepthScope depth;
    ParentTableScope scope(fileName, table);
    if (const auto multi = table.as<MultiTableClass>())
        return multi->Roll_RollClass(subTableName, diceSet, directives, options);
    if (const auto single = table.as<TableClass>())
        return single->Roll_RollClass(diceSet, directives, options);
    // A value of neither class gets an uncalculated roll with the engine's default directives and
    // the value itself as parent.
    Tables::RollEngine *engine = Tables::InstalledRollEngine();
    return engine ? engine->NewRoll(engine->DefaultDirectives(), table) : nullptr;
}

} // namespace TableRolling
