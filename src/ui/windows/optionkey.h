#pragma once
// The Option key (Alt here), read at the moment of the call through a
// replaceable function, so tests can hold it down.
#include <functional>

namespace OptionKey {

bool IsDown();
// Replaces the reading; an empty function restores the keyboard's state.
void SetReader(std::function<bool()> reader);

} // namespace OptionKey
