// The rows of the class-tag registry for the classes of this library. The
// numbers are the rows' places in the order ClassName tests them; other
// libraries fill the gaps with their own classes.
#include "model/classtags_builtin_p.h"

#include "model/variantlistclass.h"

namespace XMLmodule::detail {

void RegisterModelClassTags()
{
    AddClassTagRow<VariantListClass>(QStringLiteral("VariantList"), 7,
                                     [](const Variant &) { return std::make_shared<VariantListClass>(); });
}

} // namespace XMLmodule::detail
