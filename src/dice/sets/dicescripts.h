#pragma once
// The script cells of a dice set: the eight button events and the values of
// the Scripts table hold script objects (the script runtime's ScriptDataClass,
// class tag "ScriptFileClass") made for the context "DiceRoll". The runtime
// registers that class with the class-tag registry; until it does, a new
// script cell holds empty text instead, as a row added later may.
#include "platform/variant.h"

#include <QString>
#include <memory>

class BaseXMLObj;
using BaseXMLObjPtr = std::shared_ptr<BaseXMLObj>;

namespace DiceScripts {

inline const QString kScriptTag = QStringLiteral("ScriptFileClass");

// A new, empty script of context "DiceRoll" without parent; nil while the
// script class is not registered.
BaseXMLObjPtr NewScript();
// What a new script cell holds: a new script, or empty text without one.
Variant NewScriptCell();
// Whether the cell holds a script object.
bool IsScript(const Variant &cell);
// The script's source text (its "Script" property); empty for anything else.
QString ScriptText(const Variant &cell);
// Sets the script's source text.
void SetScriptText(const BaseXMLObjPtr &script, const QString &text);

} // namespace DiceScripts
