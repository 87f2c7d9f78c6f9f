/*
 * Decides from a document's decoded top-level values whether it is a dice set. The header is asked
 * first and can refuse or settle the matter; a header that says neither leaves it to the names of
 * the sub-tables, and with no multi-table either, to whether there was a header or any element.
 */
#include "dice/sets/dicesetfilekind.h"

#include "dice/sets/dicesetcolumns.h"
#include "model/generalinfoclass.h"
#include "model/classtags.h"
#include "tables/multitableclass.h"

namespace DiceSetFileKind {

namespace {

constexpr qint32 kDiceSetCache = 2;
constexpr qint32 kNoCache = -1;

// A header that names another kind of file or another cache.
bool headerOfAnotherKind(const GeneralinfoClass &header)
{
    const bool otherType = !header.FileType.isEmpty() && header.FileType != QLatin1String("MultiTableFile");
    // An empty type or a cache of -1 says nothing and so refuses nothing; a cache of 5 refuses.
    const bool otherCache = header.cacheType != kNoCache && header.cacheType != kDiceSetCache;
    return otherType || otherCache;
}

bool holdsADiceSetTable(const MultiTableClass &tables)
{
    using namespace DiceSetColumns;
    for (const QString &name : {kButtons, kScripts, kTemplates, kVariables})
        if (tables.HasTableNamed(name))
            return true;
    return false;
}

} // namespace

bool IsDiceSet(const std::vector<std::pair<QString, Variant>> &values, bool hasElements)
{
    std::shared_ptr<GeneralinfoClass> header;
    std::shared_ptr<MultiTableClass> tables;
    for (const auto &[name, value] : values) {
        const QString tag = XMLmodule::ClassName(value);
        if (tag == QLatin1String("GeneralInfo"))
            header = value.as<GeneralinfoClass>();
        else if (tag == QLatin1String("MultiTable"))
            tables = value.as<MultiTableClass>();
    }
    if (header && headerOfAnotherKind(*header))
        return false;
    if (header && header->cacheType == kDiceSetCache)
        return true;
    // A multi-table of the table editor holds none of a set's sub-tables.
    if (tables)
        return holdsADiceSetTable(*tables);
    // Elements without a header or a multi-table are some other kind of data.
    return header || !hasElements;
}

} // namespace DiceSetFileKind
