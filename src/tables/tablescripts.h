#pragma once
// Script cells. Scripts belong to a library built on the tables; a table
// knows one by its class name and makes one through the class-tag factory.
#include "platform/variant.h"

namespace TableScripts {

// Whether the value holds a script object (a ScriptDataClass).
bool IsScript(const Variant &value);
// A new empty script of the context "DiceRoll" with that parent, or nil
// (after the factory's report) while no script class is registered.
Variant NewScript(const Variant &parent);

} // namespace TableScripts
