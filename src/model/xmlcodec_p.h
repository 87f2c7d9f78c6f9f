#pragma once
// Helpers shared by the codec's own files; not part of the module's interface.
#include "model/xmlmodule.h"

namespace XMLmodule::detail {

// name when XML accepts it as an element name, else its reversible form.
inline QString SafeElementName(const QString &name)
{
    return IsValidElementName(name) ? name : KeyToElementName(name);
}

// Deepest nesting of values that the codec writes or reads. Cycles (a list
// that holds itself) and hostile documents stop here instead of overflowing
// the stack.
constexpr int kMaxValueNesting = 512;

// Counts the nesting of one codec walk while it lives.
class NestingGuard
{
public:
    NestingGuard();
    ~NestingGuard();
    NestingGuard(const NestingGuard &) = delete;
    NestingGuard &operator=(const NestingGuard &) = delete;
    bool tooDeep() const;
};

} // namespace XMLmodule::detail
