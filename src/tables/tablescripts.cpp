/*
 * Recognises script cells by exact class name and creates scripts by class tag, so no script
 * header is needed.
 */
#include "tables/tablescripts.h"

#include "model/classtags.h"

namespace TableScripts {

bool IsScript(const Variant &value)
{
    const ObjectPtr object = value.toObject();
    return object && object->className() == QLatin1String("ScriptDataClass");
}

Variant NewScript(const Variant &parent)
{
    return Variant(XMLmodule::ClassObj(QStringLiteral("ScriptFileClass"), parent));
}

} // namespace TableScripts
