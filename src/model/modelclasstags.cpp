// The rows of the class-tag registry for the classes of this library. The
// numbers are the rows' places in the order ClassName tests them; other
// libraries fill the gaps with their own classes (2 "Note", 3 "Table",
// 4 "MultiTable", 6 "WindowInfo", 8-18, 21, 22 and 25-33).
#include "model/classtags_builtin_p.h"

#include "model/base64stringobj.h"
#include "model/dictionaryclass.h"
#include "model/generalinfoclass.h"
#include "model/pointdbl.h"
#include "model/variantlistclass.h"

namespace XMLmodule::detail {

void RegisterModelClassTags()
{
    AddClassTagRow<GeneralinfoClass>(QStringLiteral("GeneralInfo"), 5,
                                     [](const Variant &) { return std::make_shared<GeneralinfoClass>(); });
    AddClassTagRow<VariantListClass>(QStringLiteral("VariantList"), 7,
                                     [](const Variant &) { return std::make_shared<VariantListClass>(); });
    AddClassTagRow<Base64StringObj>(QStringLiteral("Base64String"), 19,
                                    [](const Variant &) { return std::make_shared<Base64StringObj>(); });
    AddClassTagRow<PointDbl>(QStringLiteral("PointDbl"), 20,
                             [](const Variant &parent) { return std::make_shared<PointDbl>(parent); });
    AddClassTagRow<DictionaryClass>(QStringLiteral("DictionaryClass"), 24,
                                    [](const Variant &parent) { return std::make_shared<DictionaryClass>(parent); });
}

} // namespace XMLmodule::detail
