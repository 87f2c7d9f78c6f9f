/*
 * Holds the members that need the complete node types, and prepares the per-class data used when
 * objects are made.
 */
#include "scripting/engine/symbols.h"

#include "scripting/engine/nodes.h"

namespace rbs {

FunctionSym::FunctionSym() = default;
FunctionSym::~FunctionSym() = default;

FieldSym::FieldSym() = default;
FieldSym::FieldSym(FieldSym &&) noexcept = default;
FieldSym::~FieldSym() = default;

void ClassSym::finish()
{
    lineage.clear();
    // Inserting at the front reverses the walk: C, its base B and their base A end up as A, B, C.
    for (const ClassSym *c = this; c; c = c->base)
        lineage.insert(lineage.begin(), c);
    // Needs fieldCount to be final, as it sizes the table.
    fieldDefaults.assign(size_t(fieldCount), Value());
    hasInitializers = false;
    for (const ClassSym *c : lineage) {
        for (const FieldSym &f : c->fields) {
            if (size_t(f.index) < fieldDefaults.size())
                fieldDefaults[size_t(f.index)] = defaultValue(f.type);
            hasInitializers = hasInitializers || f.init != nullptr;
        }
    }
}

} // namespace rbs
