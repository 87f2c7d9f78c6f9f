#pragma once
// A quick look at how big the XML of a value will be, so that a message too
// big for its channel (a roll that carries its whole tree) is refused before
// hundreds of megabytes of text are written.
#include "platform/variant.h"

namespace NetMessageSize {

// Whether the written form of value plainly passes maxBytes. The walk stops
// as soon as it does, so its cost is bounded by maxBytes, not by the value.
bool EstimateExceeds(const Variant &value, qsizetype maxBytes);

} // namespace NetMessageSize
