/*
 * Makes, recognises and edits script cells through the class-tag registry and the base object's
 * properties, so this code needs no script type at compile time.
 */
#include "dice/sets/dicescripts.h"

#include "model/basexmlobj.h"
#include "model/classtags.h"

namespace DiceScripts {

namespace {
const QString kScriptKey = QStringLiteral("Script");
}

BaseXMLObjPtr NewScript()
{
    if (!XMLmodule::HasClassTag(kScriptTag))
        return nullptr;
    return std::dynamic_pointer_cast<BaseXMLObj>(XMLmodule::ClassObj(kScriptTag, Variant()));
}

Variant NewScriptCell()
{
    if (BaseXMLObjPtr script = NewScript())
        return Variant(script);
    return Variant(QString());
}

bool IsScript(const Variant &cell)
{
    // While the class is unregistered no cell counts as a script, whatever object it holds, and
    // ScriptText then returns empty text.
    if (!cell.isObject() || !cell.as<BaseXMLObj>() || !XMLmodule::HasClassTag(kScriptTag))
        return false;
    return XMLmodule::ClassName(cell) == kScriptTag;
}

QString ScriptText(const Variant &cell)
{
    if (!IsScript(cell))
        return QString();
    BaseXMLObjPtr script = cell.as<BaseXMLObj>();
    return script->HasKey(kScriptKey) ? script->Value(kScriptKey).toString() : QString();
}

void SetScriptText(const BaseXMLObjPtr &script, const QString &text)
{
    // Nil, which NewScript can return, is ignored.
    if (script)
        script->SetValue(kScriptKey, text);
}

} // namespace DiceScripts
