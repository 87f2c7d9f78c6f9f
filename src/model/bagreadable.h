#pragma once
// Classes whose objects read their elements only as the bag reader does
// (through the FromXML hooks, without a FromXML of their own): the codec
// reads them straight from the parsed tree of a file instead of a DOM copy
// of their element, which matters for files of many thousand records.
#include <typeindex>

namespace XMLmodule {

void RegisterBagReadableClass(std::type_index type);
bool IsBagReadableClass(std::type_index type);

} // namespace XMLmodule
