#include "tables/tablesclasses.h"

#include "model/classtags.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"

namespace Tables {

void RegisterClasses()
{
    // The numbers are the rows' places in the order class tags are tested.
    XMLmodule::RegisterClassTag<TableClass>(QStringLiteral("Table"), 3,
                                            [](const Variant &) { return TableClass::New(0, 0); });
    XMLmodule::RegisterClassTag<MultiTableClass>(QStringLiteral("MultiTable"), 4,
                                                 [](const Variant &) { return MultiTableClass::New(); });
}

} // namespace Tables
