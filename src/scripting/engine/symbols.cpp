#include "scripting/engine/symbols.h"

#include "scripting/engine/nodes.h"

namespace rbs {

FunctionSym::FunctionSym() = default;
FunctionSym::~FunctionSym() = default;

FieldSym::FieldSym() = default;
FieldSym::FieldSym(FieldSym &&) noexcept = default;
FieldSym::~FieldSym() = default;

std::vector<const ClassSym *> ClassSym::chain() const
{
    std::vector<const ClassSym *> list;
    for (const ClassSym *c = this; c; c = c->base)
        list.insert(list.begin(), c);
    return list;
}

} // namespace rbs
